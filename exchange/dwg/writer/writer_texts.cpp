// Texts as TEXT entities: one per line, one per wrapped line of a box text.
// Outlines come from the text layout in its measure mode for stored
// results, so the file does not depend on any window.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/text_layout.h"
#include "text/text_string.h"

namespace exchange::dwg {
namespace {

using geometry::Get;
using geometry::PrimitiveRecord;
using toolkit::GroupValue;
namespace tf = geometry::fields::text;

constexpr char kVerticalVectorStyle[] = "VEZUDARAZA";

// The values every TEXT of one primitive shares.
struct TextCommon {
  double h = 0, w = 0, s = 0, g = 0;  // drawing units; w is h when 0
  double rotation = 0;                // the written one (vertical: less 270)
  // Used for placing lines and working out offsets, whereas rotation goes to group 50 alone.
  double angle = 0;                   // the primitive's own
  double width_factor = 1;
  double oblique = 0;
  bool vertical = false;
  std::string style;
};

}  // namespace

// Styles 0 and 1 are fixed places for texts with fonttype 0, horizontal and vertical. Other texts
// are matched by face name from index 2 on, and a face that is not in the table falls back to
// style 0.
int CDwgWriter::FindTextStyleIndex(const PrimitiveRecord* r) const {
  if (Get(r, tf::fonttype) == 0) return Get(r, tf::tateflag) ? 1 : 0;
  const std::string face = geometry::GetText(r, tf::facename);
  for (std::size_t i = 2; i < tables_.styles.size(); ++i)
    if (tables_.styles[i].drawing == face) return static_cast<int>(i);
  return 0;
}

// Must run before any text or leader is written: it replaces each style's output with the name
// really entered in the table, and the entities refer to that name.
void CDwgWriter::WriteTextStyles() {
  const char* big_fonts[] = {"", "bigfont", "extfont"};
  // A setting outside 0 to 2 is moved to the nearest end, so 5 picks the last font.
  const std::string big_font = big_fonts[std::clamp(settings_.big_font, 0, 2)];
  for (DwgOutName& style : tables_.styles) {
    const std::string& face = style.drawing;
    // A style needs a name: one left empty keeps its face's.
    const std::string name = UniqueEntryName("STYLE", style.output.empty() ? face : style.output);
    // A leading '@' is the Windows mark of a face for vertical writing. Such a face gets flag 4 in
    // the STYLE entry.
    const bool vertical = face == kVerticalVectorStyle || (!face.empty() && face[0] == '@');
    // Height 0 in group 40 leaves the size open, so each TEXT sets its own.
    toolkit::AddTableEntry(&Drawing(), "STYLE", name, vertical ? 4 : 0,
                           {GroupValue::Real(40, 0), GroupValue::Real(41, 1), GroupValue::Real(50, 0),
                            GroupValue::Integer(71, 0), GroupValue::Real(42, 0),
                            GroupValue::Text(3, "txt"), GroupValue::Text(4, big_font)});
    style.output = name;
  }
}

// One of three paths places the lines: a box text is wrapped here, a one-line text is measured
// whole, and a text with breaks is split and each line measured. All of them collect into run,
// which is added once at the end.
int CDwgWriter::WriteText(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                          const toolkit::EntityHeader& header) {
  if (count < 4) return 0;
  std::string shown;
  int breaks = 0;
  if (doc_->GetTextString(r, &shown, &breaks) <= 0) return 0;
  // One break at the very end starts no visible line. "AB" followed by a break becomes plain "AB"
  // with no breaks and takes the one-line path.
  if (breaks > 0 && !shown.empty() && shown.back() == '\r') {
    shown.pop_back();
    --breaks;
  }
  if (shown.empty()) return 0;

  const double scale = doc_->page_settings().drawing_scale;
  const double ratio = doc_->text_values().single_byte_width_ratio;
  TextCommon c;
  c.h = Get(r, tf::takasa);
  c.w = Get(r, tf::haba);
  c.s = Get(r, tf::kankaku);
  c.g = Get(r, tf::pitch);
  if (Get(r, tf::scaleflag) && scale > 0) c.h /= scale, c.w /= scale, c.s /= scale, c.g /= scale;
  if (c.w == 0) c.w = c.h;
  // The height is a divisor further down, so it must be above 0; this form of the test also
  // refuses NaN.
  if (!(c.h > 0) || !std::isfinite(c.h + c.w + c.s + c.g)) {
    ++skipped_;
    return 0;
  }
  // TEXT has no letter spacing of its own, so the spacing is folded into the width: height 4,
  // width 4 and spacing 1 give 1.25.
  c.width_factor = (c.w + c.s) / c.h;
  c.vertical = Get(r, tf::tateflag) != 0;
  c.angle = Get(r, tf::kaiten);
  c.rotation = c.angle;
  if (c.vertical) {
    // An upright vertical text has the angle 270, which becomes 0 here; an angle of 0 becomes 90.
    c.rotation -= 270;
    geometry::NormalizeAngleDeg(&c.rotation);
  }
  c.oblique = Get(r, tf::fonttype) != 0 && Get(r, tf::italic) ? settings_.italic_oblique : Get(r, tf::katamuki);
  const int style = FindTextStyleIndex(r);
  c.style = style < static_cast<int>(tables_.styles.size()) ? tables_.styles[style].output : "STANDARD";
  const bool fit = settings_.text_fit == 1;
  const int alignment = Get(r, tf::genten);
  const double z = Get(r, tf::h);

  std::vector<Pending> run;
  // One TEXT from its two alignment points, justification and width.
  const auto add = [&](const std::string& line, double x1, double y1, double x2, double y2,
                       int horizontal, int vertical, double width_factor, bool has_double) {
    // The correction applies to fitted horizontal lines that hold at least one double-byte
    // character.
    if (has_double && !c.vertical && fit) width_factor *= kWidthCorrection;
    // Groups 11 and 21 count only when 72 or 73 is not 0; a plain left baseline text is placed by
    // the first point.
    run.push_back({toolkit::kText,
                   {GroupValue::Real(10, x1), GroupValue::Real(20, y1), GroupValue::Real(30, z),
                    GroupValue::Real(40, c.h), GroupValue::Text(1, line), GroupValue::Real(50, c.rotation),
                    GroupValue::Real(41, width_factor), GroupValue::Real(51, c.oblique),
                    GroupValue::Text(7, c.style), GroupValue::Integer(71, 0),
                    GroupValue::Integer(72, horizontal), GroupValue::Real(11, x2), GroupValue::Real(21, y2),
                    GroupValue::Real(31, z), GroupValue::Integer(73, vertical)}});
  };
  // One line placed at (x, y) as a one-line text with that string.
  const auto write_line = [&](const std::string& line, double x, double y) {
    std::size_t end = 0;
    bool has_double = false, has_single = false;
    int characters = 0;
    text::SplitTextLine(line, &end, &has_double, &has_single, &characters);
    // The copy has room for this line's string, and its first three records come from the source,
    // which the count check at the top guarantees. The box flag is cleared so that the outline is
    // that of a single line.
    std::vector<PrimitiveRecord> copy(static_cast<std::size_t>(geometry::TextRecordCount(line.size())));
    std::copy(r, r + 3, copy.begin());
    geometry::Set(copy.data(), tf::rectflag, 0);
    geometry::Set(copy.data(), tf::x, x);
    geometry::Set(copy.data(), tf::y, y);
    // A line that cannot be stored is left out; the others still go ahead.
    if (geometry::StoreTextString(copy.data(), line) != 0) return;
    text::TextLayoutContext context;
    context.drawing_scale = scale;
    context.half_width_ratio = ratio;
    context.text_measure_mode = 1;
    context.fields = doc_->field_codes();
    double xs[5], ys[5];
    text::GetTextOutline(copy.data(), static_cast<int>(copy.size()), context, xs, ys);
    const int horizontal = alignment & 3, vertical = (alignment >> 2) & 3;
    if (c.vertical) {
      // A vertical line is placed on its centre line, so the points are midpoints of outline
      // corners rather than corners.
      const double mx = (xs[0] + xs[1]) / 2, my = (ys[0] + ys[1]) / 2;
      if (horizontal == 1) add(line, mx, my, (xs[0] + xs[2]) / 2, (ys[0] + ys[2]) / 2, 1, 0, c.width_factor, has_double);
      else if (horizontal == 2) add(line, mx, my, (xs[2] + xs[3]) / 2, (ys[2] + ys[3]) / 2, 2, 0, c.width_factor, has_double);
      else add(line, mx, my, mx, my, 0, 0, c.width_factor, has_double);
      return;
    }
    if (fit && characters > 0) {
      const double width = std::hypot(xs[3] - xs[0], ys[3] - ys[0]) / characters / c.h;
      add(line, xs[0], ys[0], xs[3], ys[3], 5, 0, width, has_double);
      return;
    }
    // The text's own point is the alignment point. Vertical places 1 and 2 become the TEXT values
    // 2 (middle) and 3 (top); the rest stay on the baseline.
    add(line, xs[0], ys[0], x, y, horizontal == 1 || horizontal == 2 ? horizontal : 0,
        vertical == 1 ? 2 : vertical == 2 ? 3 : 0, c.width_factor, has_double);
  };

  const double x = Get(r, tf::x), y = Get(r, tf::y);
  const double sin_a = std::sin(c.angle * geometry::kDegToRad), cos_a = std::cos(c.angle * geometry::kDegToRad);
  if (Get(r, tf::rectflag)) {
    // A box text: lines broken at the box width, each a TEXT of its own.
    double h = c.h, w = c.w;
    if (c.vertical && Get(r, tf::haba) != 0) std::swap(h, w);
    const double box = Get(r, tf::x1);
    std::string line;
    double width = 0;
    int characters = 0, index = 0;
    bool has_double = false;
    const auto flush = [&] {
      if (!line.empty()) {
        // The distance from the box's top to the line: with height 4 and pitch 2 the lines lie at
        // 4, 10 and 16. A vertical line moves back by half its size, onto its centre.
        const double d = h + index * (c.g + h) - (c.vertical ? h / 2 : 0);
        const double x1 = x + d * sin_a, y1 = y - d * cos_a;
        if (!c.vertical && fit && characters > 0) {
          const double x2 = x1 + width * cos_a, y2 = y1 + width * sin_a;
          add(line, x1, y1, x2, y2, 5, 0, std::hypot(x2 - x1, y2 - y1) / characters / c.h, has_double);
        } else {
          add(line, x1, y1, x1, y1, 0, 0, c.width_factor, has_double);
        }
      }
      line.clear();
      width = 0;
      characters = 0;
      has_double = false;
      // The index also rises for an empty line, so a blank line keeps its space.
      ++index;
    };
    // The loop runs one step past the last character so that the last line is flushed too.
    for (std::size_t i = 0; i <= shown.size();) {
      if (i == shown.size()) {
        flush();
        break;
      }
      const std::size_t length = text::TextCharLength(shown, i);
      if (length == 0) break;
      const unsigned char b = static_cast<unsigned char>(shown[i]);
      const bool wide = length == 2;
      // The second range is the half-width katakana of CP932. Other single bytes have no width and
      // are not copied into the line.
      const bool printable = (b >= 0x20 && b < 0x7F) || (b >= 0xA1 && b <= 0xDF);
      const double advance = wide ? w : printable ? w * ratio : 0;
      if (shown[i] == '\r') {
        flush();
        ++i;
        continue;
      }
      // With a box of 10 and characters of 4, the third would reach 12 and starts a new line. An
      // empty line is not flushed, so a character wider than the box still gets its own line.
      if (!line.empty() && width + advance > box) flush();
      if (wide || printable) {
        line.append(shown, i, length);
        width += advance + c.s;
        ++characters;
        has_double |= wide;
      }
      i += length;
    }
  } else if (breaks == 0) {
    write_line(shown, x, y);
  } else {
    double h = c.h, w = c.w;
    if (c.vertical && Get(r, tf::haba) != 0) std::swap(h, w);
    // With three lines of height 4 and pitch 2, total is 16. The first line then lies at -12 for
    // bottom, -6 for middle and 0 for top, measured downwards from the text's point.
    const double total = (breaks + 1) * h + breaks * c.g;
    const int vertical = (alignment >> 2) & 3;
    const double first = vertical == 0 ? h - total : vertical == 1 ? (h - total) / 2 : 0;
    std::size_t start = 0;
    for (int i = 0; i <= breaks && start <= shown.size(); ++i) {
      std::size_t end = shown.find('\r', start);
      if (end == std::string::npos) end = shown.size();
      const std::string line = shown.substr(start, end - start);
      const double u = first + i * (h + c.g);
      // An empty line is left out, but its place stays free because the offset comes from i.
      if (!line.empty()) write_line(line, x + u * sin_a, y - u * cos_a);
      start = end + 1;
    }
  }
  if (run.empty()) return 0;
  toolkit::EntityHeader own = header;
  own.thickness = 0;
  return AddAll(block, own, run);
}

}  // namespace exchange::dwg
