// Splitting a text into one-line texts: at its line breaks, or by wrapping
// a framed text inside its frame width with fixed character widths or with
// widths measured in its font.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "text/text_services.h"
#include "platform/cp932.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/text_string.h"

namespace document {
namespace {

using namespace geometry;
namespace tf = fields::text;

constexpr double kPi = 3.14159265358979323846;

// The source's displayed string with CR LF pairs made single CRs.
std::string DisplayedLines(const std::string& shown) {
  std::string s;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The minimum of 1 keeps the loop moving should the character length come back as 0.
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(shown, i));
    // This drops a lone LF too, so an LF without a CR makes no line break.
    if (n == 1 && shown[i] == '\n') continue;
    s.append(shown, i, n);
    i += n - 1;
  }
  return s;
}

// Appends a one-line copy of `source` holding `line` at (x, y).
void AppendLine(const PrimitiveRecord* source, std::string_view line, double x, double y,
                std::vector<PrimitiveRecord>* block) {
  // Expanded field codes may make a line longer than a text can hold.
  line = platform::TruncateCp932(line, kMaxTextLength);
  const int n = TextRecordCount(line.size());
  const std::size_t first = block->size();
  // `source` must not point into `block`, since resize may move the records. The head pointer is
  // taken after it for the same reason.
  block->resize(first + n);
  PrimitiveRecord* head = block->data() + first;
  for (int i = 0; i < 3; ++i) head[i] = source[i];
  for (int i = 3; i < n; ++i) {
    head[i].Clear();
    // From the fourth record on, just the bytes ahead of the string are copied; StoreTextString
    // fills in the line. The source therefore needs a fourth record, which SplitTextIntoLines
    // checks.
    std::memcpy(head[i].bytes, source[3].bytes, tf::kStringOffset);
  }
  StoreTextString(head, line);
  Set(head, tf::x, x);
  Set(head, tf::y, y);
}

// Turns the insertion point of every line about (x0, y0) by `degrees`.
void RotateLines(std::vector<PrimitiveRecord>* block, std::size_t from, double x0, double y0,
                 double degrees) {
  if (degrees == 0) return;
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  for (std::size_t i = from; i < block->size(); i += RecordStep((*block)[i])) {
    PrimitiveRecord* head = block->data() + i;
    const double dx = Get(head, tf::x) - x0, dy = Get(head, tf::y) - y0;
    Set(head, tf::x, x0 + dx * c - dy * s);
    Set(head, tf::y, y0 + dx * s + dy * c);
  }
}

// The count stored and returned is in records, not lines.
int Finish(std::vector<PrimitiveRecord>* block, int* count) {
  *count = static_cast<int>(block->size());
  return *count;
}

// Width of one character when widths are fixed: a double-byte character
// `double_width`, a printable single-byte one (half-width katakana
// included) `single_width`, anything else 0.
double FixedCharWidth(std::string_view ch, double double_width, double single_width) {
  if (ch.size() == 2) return double_width;
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) return single_width;
  return 0.0;
}

// Wraps `s` into lines no wider than `frame`. Every line takes at least one
// character, so a character wider than the frame makes a line of its own.
void WrapLines(const PrimitiveRecord* source, const std::string& s, double frame, double spacing,
               double advance, const std::function<double(std::string_view)>& width,
               std::vector<PrimitiveRecord>* block) {
  const double x0 = Get(source, tf::x);
  double y = Get(source, tf::y);
  std::string line;
  int chars = 0;
  double running = 0.0;
  // Also called for an empty line, so a CR with nothing before it still moves y down by one
  // advance.
  auto emit = [&]() {
    const std::size_t before = block->size();
    AppendLine(source, line, x0, y, block);
    const int records = static_cast<int>(block->size() - before);
    PrimitiveRecord* head = block->data() + block->size() - records;
    // The line is no longer framed: with rectflag left set, SplitTextIntoLines would wrap it
    // again.
    Set(head, tf::genten, 8);
    Set(head, tf::rectflag, 0);
    y -= advance;
    line.clear();
    chars = 0;
    running = 0.0;
  };
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(s, pos));
    const std::string_view ch(s.data() + pos, n);
    pos += n;
    if (n == 1 && ch[0] == '\r') {
      emit();
      continue;
    }
    const double w = width(ch);
    // `running` holds the spacing after earlier characters but none after this one. With frame 25,
    // width 10 and spacing 2, the second character ends at 22 and fits; the third would end at 34
    // and starts a new line.
    if (chars > 0 && running + w > frame) emit();
    line.append(ch);
    ++chars;
    running += w + spacing;
  }
  // A CR at the very end has already emitted its line, so no blank one follows, and an empty
  // string gives no lines.
  if (chars > 0) emit();
}

}  // namespace

// Returns -1 for unusable input, 0 when there is nothing to split, else the number of records in
// `block`. A framed text goes to wrapping even without breaks, as its frame width can still divide
// it.
int COrvaneDoc::SplitTextIntoLines(const PrimitiveRecord* t, int* count,
                                   std::vector<PrimitiveRecord>* block, bool use_view) const {
  *count = 0;
  if (t == nullptr || block == nullptr) return -1;
  if (AvailableRecords(t) < 4) return -1;
  if (Get(t, tf::rectflag)) return SplitFramedText(t, count, block, use_view);
  std::string shown;
  int breaks = 0;
  if (GetTextString(t, &shown, &breaks) < 0) return -1;
  if (breaks == 0) return 0;
  return SplitTextAtBreaks(t, count, block);
}

int COrvaneDoc::SplitTextAtBreaks(const PrimitiveRecord* t, int* count,
                                  std::vector<PrimitiveRecord>* block) const {
  *count = 0;
  std::string shown;
  int breaks = 0;
  if (GetTextString(t, &shown, &breaks) < 0) return -1;
  std::string s = DisplayedLines(shown);
  // One closing break ends the last line and does not open another: A CR is a single line and
  // gives 0, while A CR CR gives two lines.
  if (!s.empty() && s.back() == '\r') s.pop_back();
  std::vector<std::string> lines(1);
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(s, pos));
    if (n == 1 && s[pos] == '\r')
      lines.emplace_back();
    else
      lines.back().append(s, pos, n);
    pos += n;
  }
  // Returns before `block` is cleared, so the caller's records stay as they were.
  if (lines.size() < 2) return 0;

  double height = Get(t, tf::takasa), pitch = Get(t, tf::pitch);
  // Lines of vertical text lie side by side, so the character width, when set, takes the place of
  // the height in the advance.
  if (Get(t, tf::tateflag) && Get(t, tf::haba) != 0) height = Get(t, tf::haba);
  // Sizes with scaleflag are divided by the drawing scale to match the coordinates: height 5 and
  // pitch 2.5 at scale 50 advance by 0.15.
  if (Get(t, tf::scaleflag) && page_.drawing_scale != 0) {
    height /= page_.drawing_scale;
    pitch /= page_.drawing_scale;
  }
  const double advance = height + pitch;
  const double x0 = Get(t, tf::x), y0 = Get(t, tf::y);
  // The quotient tells which line sits on the insertion point: 0 the last, 1 the middle, others
  // the first. Three lines at an advance of 10 are lifted by 20, 10 or 0.
  const int vertical = Get(t, tf::genten) / 4;
  const double lift = vertical == 0   ? (lines.size() - 1) * advance
                      : vertical == 1 ? (lines.size() - 1) * advance / 2
                                      : 0.0;
  block->clear();
  for (std::size_t i = 0; i < lines.size(); ++i)
    AppendLine(t, lines[i], x0, y0 - static_cast<double>(i) * advance + lift, block);
  const double angle = Get(t, tf::kaiten);
  // The lines are stacked as if unrotated and then turned together about the source's point, which
  // keeps their distances at any angle.
  RotateLines(block, 0, x0, y0, angle);

  const int fit = Get(t, tf::fitflag);
  // Each line of a fitted text is fitted anew to the full source length, from its turned position
  // along the same angle. A line that cannot be fitted, such as a blank one, keeps the sizes
  // copied from the source.
  if (fit) {
    TextStyle style;
    text::TextPrimitiveToStyle(t, &style, 1.0, DocumentTextStyles());
    const double length = Get(t, tf::x1), a = angle * kPi / 180.0;
    std::size_t i = 0;
    for (const std::string& line : lines) {
      PrimitiveRecord* head = block->data() + i;
      const double x = Get(head, tf::x), y = Get(head, tf::y);
      TextStyle fitted;
      if (CalcFittedTextSize(fit, line, x, y, x + length * std::cos(a), y + length * std::sin(a),
                             style, &fitted) == 0) {
        namespace sf = text::style_field;
        Set(head, tf::takasa, text::StyleDouble(fitted, sf::kHeight));
        Set(head, tf::haba, text::StyleDouble(fitted, sf::kWidth));
        Set(head, tf::kankaku, text::StyleDouble(fitted, sf::kSpacing));
      }
      // Lines can differ in record count, so the next head is found from nrec; `lines` and `block`
      // have the same order.
      i += head->nrec();
    }
  }
  return Finish(block, count);
}

int COrvaneDoc::SplitFramedText(const PrimitiveRecord* t, int* count,
                                std::vector<PrimitiveRecord>* block, bool use_view) const {
  // Widths are measured in the font just when the text has no character width of its own and its
  // fonttype is not 0.
  if (Get(t, tf::haba) != 0 || Get(t, tf::fonttype) == 0) return WrapFramedTextFixed(t, count, block);
  return WrapFramedTextByFont(t, count, block, use_view);
}

namespace {

// Sizes of a framed text in drawing units, roles exchanged for vertical
// writing.
struct FrameSizes {
  double cell, height, spacing, pitch, frame;
};

FrameSizes FrameSizesOf(const PrimitiveRecord* t, double drawing_scale) {
  FrameSizes f{Get(t, tf::haba), Get(t, tf::takasa), Get(t, tf::kankaku), Get(t, tf::pitch),
               Get(t, tf::x1)};
  // The frame width is left out, as it is already in drawing units.
  if (Get(t, tf::scaleflag) && drawing_scale != 0) {
    f.cell /= drawing_scale;
    f.height /= drawing_scale;
    f.spacing /= drawing_scale;
    f.pitch /= drawing_scale;
  }
  if (Get(t, tf::tateflag)) std::swap(f.cell, f.height);
  return f;
}

std::string FramedString(const std::string& shown) {
  std::string s = DisplayedLines(shown);
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

}  // namespace

int COrvaneDoc::WrapFramedTextFixed(const PrimitiveRecord* t, int* count,
                                    std::vector<PrimitiveRecord>* block) const {
  *count = 0;
  std::string shown;
  int breaks = 0;
  if (GetTextString(t, &shown, &breaks) < 0) return -1;
  const std::string s = FramedString(shown);
  const FrameSizes f = FrameSizesOf(t, page_.drawing_scale);
  // A zero width means characters as wide as they are high. With a cell of 10 and a ratio of 0.5,
  // a single-byte character takes 5.
  const double cell = f.cell != 0 ? f.cell : f.height;
  const double ratio = text_values_.single_byte_width_ratio;
  block->clear();
  WrapLines(t, s, f.frame, f.spacing, f.height + f.pitch,
            [&](std::string_view ch) { return FixedCharWidth(ch, cell, cell * ratio); }, block);
  RotateLines(block, 0, Get(t, tf::x), Get(t, tf::y), Get(t, tf::kaiten));
  return Finish(block, count);
}

int COrvaneDoc::WrapFramedTextByFont(const PrimitiveRecord* t, int* count,
                                     std::vector<PrimitiveRecord>* block, bool use_view) const {
  *count = 0;
  std::string shown;
  int breaks = 0;
  if (GetTextString(t, &shown, &breaks) < 0) return -1;
  const std::string s = FramedString(shown);
  const FrameSizes f = FrameSizesOf(t, page_.drawing_scale);
  const double record_height = Get(t, tf::takasa);
  // The height is a divisor below; the negated test turns away NaN as well as zero and negative
  // values.
  if (!(record_height > 0)) return -1;
  // Drawing units to font units at a font height of 500.
  double factor = 500.0 / record_height;
  // A height of 5 gives 100 font units per drawing unit. With scaleflag at scale 50 that height is
  // 0.1 drawing units, hence 5000.
  if (Get(t, tf::scaleflag)) factor *= page_.drawing_scale;
  text::FontRequest font;
  font.face = GetText(t, tf::facename);
  font.height = 500.0;
  font.bold = Get(t, tf::bold) != 0;
  font.italic = Get(t, tf::italic) != 0;
  font.underline = Get(t, tf::underline) != 0;
  font.charset = Get(t, tf::charset);
  font.pitch_and_family = Get(t, tf::family);
  const text::TextMeasurer& measurer = text::CurrentTextMeasurer();
  const double cell = f.cell != 0 ? f.cell : f.height;
  const double ratio = text_values_.single_byte_width_ratio;
  block->clear();
  // Frame, spacing and character widths are compared with one another, so all are in font units.
  // The advance moves y and stays in drawing units.
  WrapLines(t, s, f.frame * factor, f.spacing * factor, f.height + f.pitch,
            [&](std::string_view ch) {
              // Only the character width (0 here) gives single-byte
              // characters a fixed width; the font measures them.
              const double fixed = FixedCharWidth(ch, cell, f.cell * ratio) * factor;
              if (fixed != 0) return fixed;
              double w = 0.0;
              // The plain width is the fallback when the ABC width fails; a character that neither
              // call can measure counts as 0 wide.
              if (measurer.CharAbcWidth(font, ch, &w) || measurer.CharWidth(font, ch, &w)) return w;
              return 0.0;
            },
            block);
  RotateLines(block, 0, Get(t, tf::x), Get(t, tf::y), Get(t, tf::kaiten));
  return Finish(block, count);
}

}  // namespace document
