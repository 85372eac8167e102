/*
 * Turns the primitives of a drawing into the seven-word entries of an MPP (16-bit) or MPW (32-bit)
 * converter. ExportEntries settles scale and centre from the drawing's extents, then walks the
 * records and hands the live ones to OldEntryWriter, whose methods share that scale and centre and
 * the layer, group and colour words of the current item. Both formats run through the same
 * templates, with a format struct supplying word size, range and angle unit. Finish has to come
 * last, because it adds the end entry and sets the converter's count.
 */
#include "fileio/old_native_export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "fileio/mpw_values.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_text_codes.h"
#include "platform/cp932.h"
#include "text/text_string.h"
#include "geometry/primitive_record.h"
#include "text/text_layout.h"
#include "geometry/record_walk.h"

namespace fileio {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr double kLimit = CMppConverter::kCoordinateLimit;

// What differs between the two formats' entries.
struct MppFormat {
  using Converter = CMppConverter;
  using Word = std::uint16_t;
  static constexpr double kLimit = CMppConverter::kCoordinateLimit;
  static constexpr double kAngleFactor = 100;  // hundredths of a degree
  static constexpr Word kEndWord = 0xFFFF;
  static constexpr bool kWide = false;
};

struct MpwFormat {
  using Converter = CMpwConverter;
  using Word = std::uint32_t;
  static constexpr double kLimit = CMpwConverter::kCoordinateLimit;
  static constexpr double kAngleFactor = 1000000;  // millionths of a degree
  static constexpr Word kEndWord = 0x0000FFFF;
  static constexpr bool kWide = true;
};

// Gives 0 for a point inside the rectangle or on its edge, otherwise 1 left or 2 right, combined
// with 4 below or 8 above. A NaN fails every comparison and also yields 0, which is why
// ClipLineToRect tests for finite values separately.
int OutCode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
  int code = 0;
  if (x < xmin) code |= 1;
  else if (x > xmax) code |= 2;
  if (y < ymin) code |= 4;
  else if (y > ymax) code |= 8;
  return code;
}

// Values are rounded half away from zero.
std::uint16_t Word16(double v) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))); }
std::uint32_t Word32(double v) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v)));
}

// Keeps a reference to the options and plain pointers to the drawing and converter, so all three
// must outlive the writer. Within the class, false means that an entry could not be stored, while
// an item that is left out on purpose returns true.
template <typename Format>
class OldEntryWriter {
 public:
  using Word = typename Format::Word;
  using Converter = typename Format::Converter;
  static constexpr double kRange = Format::kLimit;

  OldEntryWriter(document::COrvaneDoc* doc, const MppExportOptions& options, Converter* mpp,
                 double s, double cx, double cy)
      : doc_(doc), options_(options), mpp_(mpp), s_(s), cx_(cx), cy_(cy) {}

  // Doubles the capacity when the entries are used up, but asks for at least 1024: 0 becomes 1024
  // and 3000 becomes 6000. The array reference parameter makes the compiler insist on exactly
  // seven words.
  bool Put(const Word (&words)[7]) {
    if (at_ >= mpp_->capacity && mpp_->Grow(std::max(mpp_->capacity * 2, 1024)) == 0) return false;
    for (int column = 0; column < 7; ++column) mpp_->SetWord(at_, column, words[column]);
    ++at_;
    return true;
  }

  bool Primitive(const PrimitiveRecord* b) {
    // The option tables have 253 and 33 places, so higher numbers share the last one: colour 254
    // is looked up at 252.
    const int color = options_.colors[std::min<int>(b->color(), 252)];
    const int ltype = options_.line_types[std::min<int>(b->ltype(), 32)];
    // The low byte holds the layer and leaves the high byte free for the entry kind, which each
    // item method adds. Layer 3 in a kind 5 entry gives 0x0503. Word 2 is packed in the same way,
    // so file colour 5 with line type 2 gives 0x0502.
    word0_ = static_cast<Word>(b->layer() & 0xFF);
    group_ = b->group();
    word2_ = static_cast<Word>((color & 0xFF) << 8 | (ltype & 0xFF));
    switch (b->type()) {
      // Unless point_conversion is 1, points are dropped and count as handled. Otherwise the
      // radius 1 / s_ becomes exactly one file unit once Circle multiplies it by the scale.
      case geometry::OBJ_POINT:
        return options_.point_conversion != 1 ||
               Circle(Get(b, f::point::x), Get(b, f::point::y), 1.0 / s_, 0, 360, 0, true);
      case geometry::OBJ_LINE: {
        // MPW keeps the link to the numeric text that shows the line's
        // length, when that text exists and is such a text (item 1).
        Word word2 = word2_;
        // Line() takes its attributes from word2_, so the link is placed in the upper half for
        // this one call and removed afterwards. Link 3 on 0x0502 gives 0x00030502.
        if (Format::kWide && b->linkno() != 0) {
          const int text = doc_->FindTextByLink(b->linkno(), 0);
          if (text >= 0 && Get(doc_->RecordAt(text), f::text::item) == 1)
            word2_ = static_cast<Word>(word2_ | static_cast<Word>(b->linkno()) << 16);
        }
        const bool written = Line(Get(b, f::line::x1), Get(b, f::line::y1), Get(b, f::line::x2),
                                  Get(b, f::line::y2));
        word2_ = word2;
        return written;
      }
      case geometry::OBJ_3DLINE:
        return Line(Get(b, f::line3d::x1), Get(b, f::line3d::y1), Get(b, f::line3d::x2),
                    Get(b, f::line3d::y2));
      case geometry::OBJ_CIRCLE:
        return Circle(Get(b, f::circle::x), Get(b, f::circle::y), Get(b, f::circle::r), 0, 360,
                      Get(b, f::circle::paintmarker), false);
      case geometry::OBJ_ARC:
        return Circle(Get(b, f::circle::x), Get(b, f::circle::y), Get(b, f::circle::r),
                      Get(b, f::circle::sdeg), Get(b, f::circle::edeg), 0, false);
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        return Text(b);
      case geometry::OBJ_PROPERTY:
        return Preserved(b);
      // A type with no entry form is skipped and reported as success, since false would end the
      // whole export.
      default:
        return true;
    }
  }

  // A preserved block read from an MPP or MPW file goes back as its
  // entries, with the property's layer, group, colour and line type and
  // its length in word 1 of the second entry. MPW widens the 16-bit words
  // with their sign.
  bool Preserved(const PrimitiveRecord* b) {
    const std::string owner = geometry::GetText(b, document::property_fields::owner);
    if (owner != "MPP15" && owner != "MPW15") return true;
    document::PropertySetItem item;
    if (document::ReadPropertyRecord(b, std::max<int>(b->nrec(), 1), &item) != 1 ||
        item.data() == nullptr)
      return true;
    // Each stored entry takes 14 bytes, seven little-endian 16-bit words; a remainder is dropped,
    // so 30 bytes give two entries.
    const int entries = static_cast<int>(item.data_length / 14);
    for (int e = 0; e < entries; ++e) {
      Word words[7];
      for (int column = 0; column < 7; ++column) {
        const std::uint8_t* p = item.data() + e * 14 + column * 2;
        const std::uint16_t word = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        // For MPW the word 0xFFF6, which is -10, becomes 0xFFFFFFF6 and keeps its value; MPP takes
        // the 16 bits as they are.
        words[column] = Format::kWide
                            ? static_cast<Word>(static_cast<std::int32_t>(
                                  static_cast<std::int16_t>(word)))
                            : static_cast<Word>(word);
      }
      // An end entry kept in a block (0x0000FFFF) must not widen into the
      // word that stops every reader: the items after it would be lost.
      if (Format::kWide && words[0] == 0xFFFFFFFFu) words[0] = 0x0000FFFF;
      // The first entry gets the property's present attributes in place of the stored ones, so
      // changes made to the property since the file was read reach the new file.
      if (e == 0) {
        words[0] = static_cast<Word>(0x0F00 | word0_);
        words[1] = group_;
        words[2] = word2_;
      } else if (e == 1) {
        words[1] = static_cast<Word>(entries);
      }
      if (!Put(words)) return false;
    }
    return true;
  }

  // Whether the walk goes into the primitive's own records (a polyline of
  // lines and arcs, a face, a package) instead of stepping over it.
  static bool WrittenByMembers(const PrimitiveRecord* b) {
    // Must agree with the walk in ExportEntries: true makes it advance by a single record, so that
    // the members are met as primitives of their own. The container itself then writes nothing.
    switch (b->type()) {
      case geometry::OBJ_POLYLINE: return Get(b, f::polyline::polyid) <= 1;
      case geometry::OBJ_3DPOLY:
      case geometry::OBJ_3DHOLE:
      case geometry::OBJ_PACKAGE: return true;
      default: return false;
    }
  }

  bool Finish() {
    // The count is set only when the end entry was stored, and it includes that entry. After a
    // failure this class has left the converter's count untouched.
    return Put({Format::kEndWord, 0, 0, 0, 0, 0, 0}) && (mpp_->count = at_, true);
  }

 private:
  // One line of a text as an item: kind 5 for single-byte characters, kind
  // 6 (JIS codes, single-byte characters as their full-width forms) when
  // the line holds a double-byte one or `as_double` asks for it.
  struct TextLine {
    std::string bytes;
    int count = 0;
    bool has_double = false;
  };

  // Lengths are in drawing units and angles in degrees, with rotation brought into the range from
  // 0 up to 360. Scaling to file units is left to TextItem.
  struct TextSizes {
    double width, height, spacing, pitch, rotation, slant;
    bool vertical;
  };

  TextSizes SizesOf(const PrimitiveRecord* b) const {
    TextSizes t;
    t.height = Get(b, f::text::takasa);
    t.width = Get(b, f::text::haba);
    // A stored width of 0 means as wide as high. This has to be settled before the swap for
    // vertical text below, or the height would end up as 0.
    if (t.width == 0) t.width = t.height;
    t.spacing = Get(b, f::text::kankaku);
    t.pitch = Get(b, f::text::pitch);
    // Sizes kept in paper units are turned into drawing units.
    const double plot_scale = doc_->page_settings().drawing_scale;
    // At a drawing scale of 0.01 a height of 3 on paper becomes 300 in the drawing. A scale of 0
    // or less leaves the sizes unchanged instead of dividing by it.
    if (Get(b, f::text::scaleflag) != 0 && plot_scale > 0) {
      t.height /= plot_scale;
      t.width /= plot_scale;
      t.spacing /= plot_scale;
      t.pitch /= plot_scale;
    }
    // fmod keeps the sign of its argument, hence the correction that follows: -90 stays -90 here
    // and then becomes 270.
    t.rotation = std::fmod(Get(b, f::text::kaiten), 360.0);
    if (t.rotation < 0) t.rotation += 360.0;
    t.slant = Get(b, f::text::katamuki);
    if (Get(b, f::text::fonttype) != 0 && Get(b, f::text::italic) != 0 && t.slant == 0)
      t.slant = 15.0;
    t.vertical = Get(b, f::text::tateflag) != 0;
    if (t.vertical) std::swap(t.width, t.height);
    return t;
  }

  static std::vector<TextLine> SplitLines(const std::string& shown) {
    std::vector<TextLine> lines;
    std::size_t pos = 0;
    while (pos < shown.size()) {
      std::size_t end;
      TextLine line;
      bool has_single;
      const int length = text::SplitTextLine(std::string_view(shown).substr(pos), &end,
                                             &line.has_double, &has_single, &line.count);
      line.bytes = shown.substr(pos, static_cast<std::size_t>(length));
      lines.push_back(std::move(line));
      // Indexing a string at its own size yields a null character, so a line that reaches the end
      // of the text stops here as well.
      if (end == std::string_view::npos || shown[pos + length] == '\0') break;
      pos += static_cast<std::size_t>(length) + 1;  // the carriage return
      // A carriage return with or without a line feed counts as one break. In "AB\r\nCD" the
      // position moves from 0 to 3 and then past the line feed to 4.
      if (pos < shown.size() && shown[pos] == '\n') ++pos;
    }
    // A trailing empty line does not count.
    if (!lines.empty() && lines.back().count == 0) lines.pop_back();
    return lines;
  }

  // The JIS codes of a kind-6 line: double-byte characters as they are,
  // single-byte ones by their full-width forms.
  static std::vector<std::uint16_t> JisCodes(const std::string& bytes, bool vertical) {
    std::vector<std::uint16_t> codes;
    for (std::size_t pos = 0; pos < bytes.size();) {
      // Taking at least one byte keeps the loop moving whatever length is reported.
      const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(bytes, pos));
      const unsigned char lead = static_cast<unsigned char>(bytes[pos]);
      std::uint16_t jis;
      // A double-byte lead at the very end of the line has no second byte to read and goes through
      // FullWidthOf like a single byte.
      if (n == 2 && pos + 1 < bytes.size())
        jis = SjisToJis(static_cast<std::uint16_t>(
            lead << 8 | static_cast<unsigned char>(bytes[pos + 1])));
      else
        jis = SjisToJis(FullWidthOf(lead));
      codes.push_back(vertical && Format::kWide ? VerticalJisForWriting(jis) : jis);
      pos += n;
    }
    return codes;
  }

  bool Characters(const std::vector<Word>& words) {
    // (count div 6) + 1 entries of six characters.
    const std::size_t entries = words.size() / 6 + 1;
    for (std::size_t e = 0; e < entries; ++e) {
      Word entry[7] = {static_cast<Word>(kOldEntryContinuation << 8), 0, 0, 0, 0, 0, 0};
      for (std::size_t c = 0; c < 6 && e * 6 + c < words.size(); ++c)
        entry[1 + c] = words[e * 6 + c];
      if (!Put(entry)) return false;
    }
    return true;
  }

  // 45 degrees become 4500 in MPP and 45000000 in MPW. A negative slant wraps to two's complement,
  // so -15 degrees is 0xFA24 in MPP.
  Word Angle(double degrees) const {
    return static_cast<Word>(std::llround(degrees * Format::kAngleFactor));
  }

  // Writes one text line item with its size entry and its characters; a
  // line whose base point lies beyond the range is left out.
  bool TextItem(int kind, double x, double y, int count, Word word2, double char_width,
                const TextSizes& t, Word layout, const std::vector<Word>& characters) {
    const double X0 = X(x), Y0 = Y(y);
    if (!InRange(X0) || !InRange(Y0)) return true;
    // The order matters: the attributes stand only in the first entry, and the size and character
    // entries after it are marked merely as continuations. The count tells how many characters
    // belong to the line.
    return Put({static_cast<Word>(kind << 8 | word0_), group_, word2, Coordinate(X0),
                Coordinate(Y0), static_cast<Word>(count), 0}) &&
           Put({static_cast<Word>(kOldEntryContinuation << 8), Coordinate(char_width * s_),
                Coordinate(t.height * s_), Coordinate(t.spacing * s_), Angle(t.rotation),
                Angle(t.slant), layout}) &&
           Characters(characters);
  }

  // The character width at which a line keeps its measured length: a copy
  // of the text holding only the line is measured with the program's text
  // measurer (the one the views use; there is no separate printer measure),
  // and its length less the spacing is shared among the characters.
  double FittedCharWidth(const PrimitiveRecord* b, const TextLine& line,
                         const TextSizes& t) const {
    if (line.count <= 0) return t.width;
    // Up to three leading records are copied for the font and size values, then the line's own
    // bytes are stored over the text. The box and fit flags are cleared so that the line is
    // measured at its natural length, and a failed store falls back to the nominal width.
    std::vector<PrimitiveRecord> copy(
        static_cast<std::size_t>(geometry::TextRecordCount(line.bytes.size())));
    std::copy(b, b + std::min<std::size_t>(3, copy.size()), copy.begin());
    Set(copy.data(), f::text::rectflag, 0);
    Set(copy.data(), f::text::fitflag, 0);
    if (geometry::StoreTextString(copy.data(), line.bytes) != 0) return t.width;
    text::TextLayoutContext context;
    context.drawing_scale = doc_->page_settings().drawing_scale;
    context.half_width_ratio = doc_->text_values().single_byte_width_ratio;
    context.text_measure_mode = 1;
    double xs[5], ys[5];
    text::GetTextOutline(copy.data(), static_cast<int>(copy.size()), context, xs, ys);
    // Along the baseline; a vertical text runs along its other side.
    const int end = t.vertical ? 1 : 3;
    const double length = std::hypot(xs[end] - xs[0], ys[end] - ys[0]);
    // Solves length = count * width + (count - 1) * spacing for the width. A length of 32 with
    // four characters and a spacing of 4 gives (32 - 12) / 4 = 5. Wide spacing can make the result
    // zero or negative, and the nominal width is used then.
    const double width = (length - (line.count - 1) * t.spacing) / line.count;
    return std::isfinite(width) && width > 0 ? width : t.width;
  }

  bool Text(const PrimitiveRecord* b) {
    std::string shown;
    int breaks = 0;
    if (doc_->GetTextString(b, &shown, &breaks) <= 0) return true;
    const TextSizes t = SizesOf(b);
    const int alignment = Get(b, f::text::genten);
    const std::vector<TextLine> lines = SplitLines(shown);
    if (lines.empty()) return true;
    const double kRad = 3.14159265358979323846 / 180.0;
    // Unit vector across the baseline, pointing towards the lines above: (0, 1) at rotation 0.
    // Subtracting step times this vector moves to the next line.
    const double nx = -std::sin(t.rotation * kRad), ny = std::cos(t.rotation * kRad);
    if (Get(b, f::text::rectflag) != 0) return BoxText(b, shown, t, nx, ny);
    const double step = t.pitch + t.height;
    // Distance from the text's base point up to its first line. Three lines with a step of 10 give
    // 20 for alignments below 4, so the last line lands on the base point; 4 to 7 halve it to 10,
    // and from 8 on the first line sits on the point itself.
    double d = step * (static_cast<double>(lines.size()) - 1);
    if (alignment >= 8) d = 0;
    else if (alignment >= 4) d /= 2;
    double x = Get(b, f::text::x) + d * nx, y = Get(b, f::text::y) + d * ny;
    // MPW keeps the link of a single-line, single-byte length text whose
    // line still exists.
    Word link = 0;
    if (Format::kWide && b->linkno() != 0 && Get(b, f::text::item) == 1 && lines.size() == 1 &&
        !lines[0].has_double) {
      // The number alone is not enough, because the linked record may be gone or may not be a
      // line; in both cases the text is written without a link.
      const int line = doc_->FindRecordByLink(b->linkno(), 0);
      if (line >= 0 && doc_->RecordAt(line)->type() == geometry::OBJ_LINE) link = b->linkno();
    }
    const double half_width = doc_->text_values().single_byte_width_ratio;
    // Fitting applies only to texts of fonttype 1 with no width of their own; an explicit haba is
    // kept as given.
    const bool fit = options_.text_width == 1 && Get(b, f::text::haba) == 0 &&
                     Get(b, f::text::fonttype) == 1;
    for (const TextLine& line : lines) {
      std::vector<Word> characters;
      Word layout = static_cast<Word>(alignment & 0xFF);
      double char_width = t.width;
      int kind;
      if (line.has_double) {
        kind = kOldEntryDoubleByteText;
        for (std::uint16_t jis : JisCodes(line.bytes, t.vertical)) characters.push_back(jis);
        if (Format::kWide && t.vertical) layout |= 0x100;
      } else {
        kind = kOldEntrySingleByteText;
        for (char c : line.bytes) characters.push_back(static_cast<unsigned char>(c));
      }
      // A fitted width is already measured from the line's real characters, so the single-byte
      // ratio must not be applied on top of it. Otherwise a width of 10 with a ratio of 0.5 is
      // written as 5.
      if (fit) {
        char_width = FittedCharWidth(b, line, t);
      } else if (!line.has_double && half_width > 0) {
        char_width *= half_width;
      }
      Word word2 = word2_;
      // Link is non-zero only for MPW, so the shifts by 16 and 24 work on 32-bit words. With
      // alignment 1, textflag 3 and nodec 2, the packed bits are 5 and the layout becomes
      // 0x02050001.
      if (link != 0) {
        word2 = static_cast<Word>(word2 | link << 16);
        const int flags = Get(b, f::text::textflag);
        // Bit 16 from display bit 1, bit 17 from bit 2, bit 18 from bit 0.
        const Word packed = static_cast<Word>(((flags >> 1) & 1) | ((flags >> 1) & 2) |
                                              ((flags & 1) << 2));
        layout = static_cast<Word>(layout | packed << 16 |
                                   static_cast<Word>(static_cast<std::uint8_t>(
                                       Get(b, f::text::nodec)))
                                       << 24);
      }
      if (!TextItem(kind, x, y, line.count, word2, char_width, t, layout, characters))
        return false;
      x -= step * nx;
      y -= step * ny;
    }
    return true;
  }

  // A box text: kind-6 lines of alignment 8 (264 for a vertical MPW text),
  // broken at carriage returns and where the running width would pass the
  // box width.
  bool BoxText(const PrimitiveRecord* b, const std::string& shown, const TextSizes& t, double nx,
               double ny) {
    const double box_width = Get(b, f::text::x1);
    // Each character advances by the full width, single-byte ones included, because JisCodes turns
    // them into full-width forms.
    const double advance = t.width + t.spacing;
    const Word layout = static_cast<Word>(Format::kWide && t.vertical ? 264 : 8);
    std::vector<std::vector<Word>> lines(1);
    double running = 0;
    for (std::size_t pos = 0; pos < shown.size();) {
      if (shown[pos] == '\0') break;
      if (shown[pos] == '\r' || shown[pos] == '\n') {
        // Only the carriage return opens a line; a line feed is just skipped, so the pair breaks
        // once.
        if (shown[pos] == '\r') lines.emplace_back(), running = 0;
        ++pos;
        continue;
      }
      const std::size_t n = std::max<std::size_t>(1, platform::Cp932CharLength(shown, pos));
      // Tested before the character is added: with a box width of 25 and an advance of 10, the
      // third character starts a new line. A line that is still empty takes its character
      // regardless, so a box narrower than one character gets one per line.
      if (running + advance > box_width && !lines.back().empty()) lines.emplace_back(), running = 0;
      for (std::uint16_t jis : JisCodes(shown.substr(pos, n), t.vertical)) lines.back().push_back(jis);
      running += advance;
      pos += n;
    }
    double x = Get(b, f::text::x), y = Get(b, f::text::y);
    const double step = t.pitch + t.height;
    // An empty line writes no entry, yet the base point still moves down by one step, which keeps
    // blank lines visible as gaps.
    for (const std::vector<Word>& characters : lines) {
      if (!characters.empty() &&
          !TextItem(kOldEntryDoubleByteText, x, y, static_cast<int>(characters.size()), word2_,
                    t.width, t, layout, characters))
        return false;
      x -= step * nx;
      y -= step * ny;
    }
    return true;
  }

  double X(double x) const { return (x - cx_) * s_; }
  // The sign is turned because the file's y axis runs opposite to the drawing's: a point above the
  // centre gets a negative y.
  double Y(double y) const { return -(y - cy_) * s_; }

  bool Line(double x1, double y1, double x2, double y2) {
    double X1 = X(x1), Y1 = Y(y1), X2 = X(x2), Y2 = Y(y2);
    // Nothing of the line within the range is a normal outcome, not a failure; a partly visible
    // line is written with its cut end points.
    if (ClipLineToRect(&X1, &Y1, &X2, &Y2, -kRange, -kRange, kRange, kRange) == 0) return true;
    return Put({static_cast<Word>(kOldEntryLine << 8 | word0_), group_, word2_, Coordinate(X1),
                Coordinate(Y1), Coordinate(X2), Coordinate(Y2)});
  }

  static Word Coordinate(double v) {
    if constexpr (Format::kWide) return Word32(v);
    else return Word16(v);
  }
  static bool InRange(double v) { return v >= -kRange && v <= kRange; }

  bool Circle(double x, double y, double r, double sdeg, double edeg, int marker, bool point) {
    const double X0 = X(x), Y0 = Y(y), R = r * s_;
    const bool full = sdeg == 0 && edeg == 360;
    // 0 means no fill; paint marker 1 is written as 0x100 and marker 3 as 0x102.
    const Word fill = marker > 0 ? static_cast<Word>(0x100 + marker - 1) : 0;
    const Word full_circle = static_cast<Word>(std::lround(360 * Format::kAngleFactor));
    // A full circle is written as 0 to 360 degrees exactly, that is 36000 in MPP and 360000000 in
    // MPW.
    const Word start =
        full ? 0 : static_cast<Word>(std::llround(sdeg * Format::kAngleFactor));
    const Word end = full ? full_circle
                          : static_cast<Word>(std::llround(edeg * Format::kAngleFactor));
    if constexpr (Format::kWide) {
      // The centre may lie far beyond 32 bits: high part x 2^31 + low part.
      std::int32_t high_x, low_x, high_y, low_y;
      // The magnitude tests stand before the splitting calls, so only centres whose high part is
      // within about 2^31 reach them. What fails here falls through to the chords below.
      constexpr double kTwo31 = 2147483648.0;
      if (std::isfinite(R) && R >= 0 && R <= 4294967296.0 && std::fabs(X0 / kTwo31) <= kTwo31 &&
          std::fabs(Y0 / kTwo31) <= kTwo31 && SplitMpwCoordinate(X0, &high_x, &low_x) &&
          SplitMpwCoordinate(Y0, &high_y, &low_y)) {
        return Put({static_cast<Word>(kOldEntryCircle << 8 | word0_), group_, word2_,
                    static_cast<Word>(low_x), static_cast<Word>(low_y),
                    static_cast<Word>(std::llround(R)), fill}) &&
               Put({static_cast<Word>(kOldEntryContinuation << 8), 0, 0,
                    static_cast<Word>(high_x), static_cast<Word>(high_y), start, end});
      }
    } else if (InRange(X0) && InRange(Y0) && R <= kRange) {
      return Put({static_cast<Word>(kOldEntryCircle << 8 | word0_), group_, word2_,
                  Coordinate(X0), Coordinate(Y0), static_cast<Word>(std::lround(R)), fill}) &&
             Put({static_cast<Word>(kOldEntryContinuation << 8), 0, 0, 0, 0, start, end});
    }
    if (point) return true;  // a point outside the range is left out
    // Chords of one degree, each cut to the range.
    if (edeg <= sdeg) edeg += 360;
    // The end angle now lies above the start: an arc from 350 to 10 degrees runs to 370 and gives
    // 20 chords. A span of 90.5 degrees gives 91 chords, each slightly under one degree.
    const int steps = std::max(1, static_cast<int>(std::ceil(edeg - sdeg)));
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    for (int i = 0; i < steps; ++i) {
      // Both angles are computed from the index, not by adding up steps, so the end of one chord
      // and the start of the next come from the same expression and no rounding error builds up.
      const double a0 = (sdeg + (edeg - sdeg) * i / steps) * kRad;
      const double a1 = (sdeg + (edeg - sdeg) * (i + 1) / steps) * kRad;
      if (!Line(x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1),
                y + r * std::sin(a1)))
        return false;
    }
    return true;
  }

  document::COrvaneDoc* doc_;
  const MppExportOptions& options_;
  Converter* mpp_;
  double s_, cx_, cy_;
  int at_ = 0;
  Word word0_ = 0, group_ = 0, word2_ = 0;
};

}  // namespace

// Colours 0 to 6 and line types 0 to 5 keep their numbers; higher ones fall back to colour 5 and
// line type 1.
MppExportOptions::MppExportOptions() {
  for (int n = 0; n < 253; ++n) colors[n] = n <= 6 ? n : 5;
  for (int n = 0; n < 33; ++n) line_types[n] = n <= 5 ? n : 1;
}

MppExportOptions MpwExportOptions() {
  // Starts from the MPP defaults, so the line type table stays the same; colours up to 9 are kept
  // here.
  MppExportOptions options;
  for (int n = 0; n < 253; ++n) options.colors[n] = n <= 9 ? n : 5;
  options.arc_clip = 10.0;
  return options;
}

// Returns 1 when the line lies wholly inside and is untouched, -1 when it was cut and the end
// points were changed, and 0 when nothing remains. After a 0 the end points may already have been
// moved, so they must not be used.
int ClipLineToRect(double* x1, double* y1, double* x2, double* y2, double xmin, double ymin,
                   double xmax, double ymax) {
  int code1 = OutCode(*x1, *y1, xmin, ymin, xmax, ymax);
  int code2 = OutCode(*x2, *y2, xmin, ymin, xmax, ymax);
  if (!std::isfinite(*x1) || !std::isfinite(*y1) || !std::isfinite(*x2) || !std::isfinite(*y2))
    return 0;
  if ((code1 | code2) == 0) return 1;
  // Each pass moves one outer end onto one edge, and the bound ends the loop even if rounding
  // keeps an end just outside.
  for (int guard = 0; guard < 8; ++guard) {
    if ((code1 | code2) == 0) return -1;
    // A shared bit means that both ends lie beyond the same edge. Once this is ruled out, the
    // other end is not beyond the chosen edge, so the divisors below cannot be zero.
    if (code1 & code2) return 0;
    const int out = code1 ? code1 : code2;
    double x, y;
    // For a line from (0, 0) to (20, 10) and a range of 10 either way, the second end has code 2
    // and moves to (10, 5).
    if (out & 8) {
      x = *x1 + (*x2 - *x1) * (ymax - *y1) / (*y2 - *y1);
      y = ymax;
    } else if (out & 4) {
      x = *x1 + (*x2 - *x1) * (ymin - *y1) / (*y2 - *y1);
      y = ymin;
    } else if (out & 2) {
      y = *y1 + (*y2 - *y1) * (xmax - *x1) / (*x2 - *x1);
      x = xmax;
    } else {
      y = *y1 + (*y2 - *y1) * (xmin - *x1) / (*x2 - *x1);
      x = xmin;
    }
    if (out == code1) {
      *x1 = x, *y1 = y;
      code1 = OutCode(x, y, xmin, ymin, xmax, ymax);
    } else {
      *x2 = x, *y2 = y;
      code2 = OutCode(x, y, xmin, ymin, xmax, ymax);
    }
  }
  return (code1 | code2) == 0 ? -1 : 0;
}

namespace {

// Brings a scale down to 1, 2, 4, 5 or 10 times a power of ten.
double RoundScale(double s) {
  // Factor records the power of ten removed while s is brought between 1 and 10: 37.5 becomes 3.75
  // with factor 10, takes step 2 and returns 20. The value must be positive and finite, since 0
  // would never leave the second loop; CalcScale replaces such values first.
  double factor = 1.0;
  while (s >= 10) s /= 10, factor *= 10;
  while (s < 1) s *= 10, factor /= 10;
  const double step = s < 2 ? 1 : s < 4 ? 2 : s < 5 ? 4 : s < 10 ? 5 : 10;
  return step * factor;
}

// File units per drawing unit for the extents: the format's range over half
// the larger side, then MPP halves it when that leaves more than 5 and MPW
// caps it at 100,000.
template <typename Format>
double CalcScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  doc->CalcExtents(0, 0, arc_centre);
  const double* e = doc->extents();
  // Elements 0 and 1 are the lower corner and 3 and 4 the upper one. An empty or single-point
  // extent has no size to divide by and gets scale 1.
  const double larger = std::max(e[3] - e[0], e[4] - e[1]);
  double s = larger > 0 ? Format::kLimit / (larger / 2) : 1.0;
  if (!std::isfinite(s) || s <= 0) s = 1.0;
  if (Format::kWide) s = std::min(s, 100000.0);
  else if (2 * s > 10) s /= 2;
  return round ? RoundScale(s) : s;
}

template <typename Format>
void ChooseScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  // Setting 0 is chosen only when its scale is more than arc_clip times the other. With a limit of
  // 10, scales of 50 and 4 choose setting 0, while 50 and 8 stay with setting 1. These calls
  // recalculate the document's extents each time.
  const double a0 = CalcScale<Format>(doc, false, 0);
  const double a1 = CalcScale<Format>(doc, false, 1);
  const int mode = a0 / a1 > arc_clip ? 0 : 1;
  *largest = mode == 0 ? a0 : a1;
  *rounded = CalcScale<Format>(doc, true, mode);
}

template <typename Format>
int ExportEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                  typename Format::Converter* mpp) {
  first = std::max(first, 0);
  doc->CalcExtents(0);
  double s;
  if (options.use_converter_scale == 1 && mpp->scale != 0 && std::isfinite(mpp->scale)) {
    // The converter holds drawing units per file unit, while s is file units per drawing unit,
    // hence the inverse.
    s = 1.0 / mpp->scale;
  } else {
    double largest;
    ChooseScale<Format>(doc, options.arc_clip, &largest, &s);
  }
  // MPW exports a copied part of a drawing too: its extents count from the
  // first record written.
  doc->CalcExtents(0, Format::kWide ? first : 0);
  // Read only after the last CalcExtents, because choosing the scale has recalculated the extents
  // with other settings.
  const double* e = doc->extents();
  const double cx = (e[0] + e[3]) / 2;
  double cy = (e[1] + e[4]) / 2;
  // Small drawings sit above the file's origin.
  const double h = std::trunc((e[4] - cy) * s);
  if constexpr (Format::kWide) {
    // d is the room left between the drawing's upper edge and 2,000,000,000. Half a height of
    // 1,500,000,000 leaves 500,000,000, so the centre moves by 250,000,000 and the other
    // 250,000,000 stays free.
    const double d = 2000000000.0 - h;
    if (d > 750000000.0) cy -= 750000000.0 / s;
    else if (d > 250000000.0) cy -= (d - 250000000.0) / s;
    mpp->extents_min_x = e[0];
    mpp->extents_min_y = e[1];
    mpp->extents_max_x = e[3];
    mpp->extents_max_y = e[4];
    mpp->version = 6;
  } else {
    // The same idea in the small range: with 10000 units of room the drawing moves by 8000 and
    // keeps 2000 free, and with more than 12000 it moves by 12000.
    const double d = kLimit - h;
    if (d > 12000) cy -= 12000 / s;
    else if (d > 4000) cy -= (d - 2000) / s;
    mpp->version = 5;
  }
  // The centre is stored after the shift, so it matches the one the writer subtracts from each
  // coordinate.
  mpp->centre_x = cx;
  mpp->centre_y = cy;
  mpp->offset_x = mpp->offset_y = 0;
  if (options.use_converter_scale != 1) mpp->scale = 1.0 / s;

  if (mpp->capacity == 0 && !mpp->AllocateDefault()) return 0;
  OldEntryWriter<Format> writer(doc, options, mpp, s, cx, cy);
  for (int i = first; i < doc->used_count();) {
    const PrimitiveRecord* b = doc->RecordAt(i);
    if (b->type() == geometry::EMARK) break;
    if (b->type() == 0 || b->type() >= geometry::kFirstSystemType) {
      ++i;
      continue;
    }
    // A record count of 0 is taken as 1, so the walk moves on.
    const int step = std::max<int>(b->nrec(), 1);
    // Only a live container is entered. A deleted one is stepped over with all its records, so its
    // members are not written as separate items.
    if (geometry::IsLive(*b) && OldEntryWriter<Format>::WrittenByMembers(b)) {
      ++i;
      continue;
    }
    if (geometry::IsLive(*b) && !writer.Primitive(b)) return 0;
    i += step;
  }
  return writer.Finish() ? 1 : 0;
}

}  // namespace

double CalcMppScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  return CalcScale<MppFormat>(doc, round, arc_centre);
}

void ChooseMppScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  ChooseScale<MppFormat>(doc, arc_clip, largest, rounded);
}

// A first above 0 limits the records written, but the centre still comes from the extents of the
// whole drawing, unlike in the MPW function.
int ExportMppEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMppConverter* mpp) {
  return ExportEntries<MppFormat>(doc, first, options, mpp);
}

double CalcMpwScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  return CalcScale<MpwFormat>(doc, round, arc_centre);
}

void ChooseMpwScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  ChooseScale<MpwFormat>(doc, arc_clip, largest, rounded);
}

// Returns 1 once the end entry is stored. On 0 the converter may already hold new entries and a
// new centre, so its contents should not be used.
int ExportMpwEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMpwConverter* mpw) {
  return ExportEntries<MpwFormat>(doc, first, options, mpw);
}

}  // namespace fileio
