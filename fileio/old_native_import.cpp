#include "fileio/old_native_import.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "fileio/mpw_values.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_text_codes.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"

namespace fileio {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// What differs between the two formats' entries.
struct MppFormat {
  using Converter = CMppConverter;
  using Signed = std::int16_t;
  static constexpr std::uint32_t kEndWord = 0xFFFF;
  static constexpr double kAngleUnit = 0.01;  // hundredths of a degree
  static constexpr std::uint32_t kFullCircle = 36000;
  static constexpr bool kWide = false;
  static constexpr int kColors = 7;
};

struct MpwFormat {
  using Converter = CMpwConverter;
  using Signed = std::int32_t;
  static constexpr std::uint32_t kEndWord = 0xFFFFFFFF;
  static constexpr double kAngleUnit = 0.000001;  // millionths of a degree
  static constexpr std::uint32_t kFullCircle = 360000000;
  static constexpr bool kWide = true;
  static constexpr int kColors = 9;
};

// Item bounds that MPW still reads: a circle or point must reach into the
// signed 32-bit range.
constexpr double kMpwReach = 2147483647.0;

template <typename Format>
class OldEntryReader {
 public:
  using Converter = typename Format::Converter;
  using Signed = typename Format::Signed;

  OldEntryReader(const Converter& mpp, const OldImportOptions& options, document::COrvaneDoc* doc)
      : mpp_(mpp), options_(options), doc_(doc) {}

  int Run() {
    int added = 0;
    for (int i = 0; i < mpp_.count; ++i) {
      const std::uint32_t word0 = mpp_.Word(i, 0);
      if (word0 == Format::kEndWord) break;
      std::vector<PrimitiveRecord> records;
      switch ((word0 >> 8) & 0xFF) {
        case kOldEntryLine: records = Line(i); break;
        case kOldEntryCircle: records = Circle(i); break;
        case kOldEntrySingleByteText: records = Text(i, false); break;
        case kOldEntryDoubleByteText: records = Text(i, true); break;
        case kOldEntryPreserved: records = Preserved(i); break;
        default: break;
      }
      if (records.empty()) continue;
      if (doc_->AddPrimitive(static_cast<int>(records.size()), records.data()) < 0) return -1;
      doc_->ExtendExtentsByRecord(records.data());
      ++added;
    }
    return added;
  }

 private:
  double SignedWord(int entry, int column) const {
    return static_cast<Signed>(mpp_.Word(entry, column));
  }
  double ToX(double file_x) const { return (file_x - mpp_.origin_x) * mpp_.scale; }
  double ToY(double file_y) const { return -(file_y - mpp_.origin_y) * mpp_.scale; }
  double X(int entry, int column) const { return ToX(SignedWord(entry, column)); }
  double Y(int entry, int column) const { return ToY(SignedWord(entry, column)); }
  // Bits 16 to 31 of word 2 of an MPW line or single-line text.
  std::uint16_t LinkNumber(int entry) const {
    return Format::kWide ? static_cast<std::uint16_t>(mpp_.Word(entry, 2) >> 16) : 0;
  }

  std::vector<PrimitiveRecord> Head(int entry, int type, int count) const {
    std::vector<PrimitiveRecord> records(static_cast<std::size_t>(count));
    PrimitiveRecord& head = records[0];
    head.set_type(static_cast<std::uint8_t>(type));
    head.set_attr(mpp_.Word(entry, 0) & 0xFF);
    head.set_group(static_cast<std::uint16_t>(mpp_.Word(entry, 1)));
    head.set_color(static_cast<std::uint8_t>(mpp_.Word(entry, 2) >> 8));
    head.set_ltype(static_cast<std::uint8_t>(mpp_.Word(entry, 2) & 0xFF));
    head.set_width(1);
    head.set_nrec(static_cast<std::uint16_t>(count));
    return records;
  }

  std::vector<PrimitiveRecord> Line(int i) const {
    auto records = Head(i, geometry::OBJ_LINE, 1);
    Set(records.data(), f::line::x1, X(i, 3));
    Set(records.data(), f::line::y1, Y(i, 4));
    Set(records.data(), f::line::x2, X(i, 5));
    Set(records.data(), f::line::y2, Y(i, 6));
    records[0].set_linkno(LinkNumber(i));
    return records;
  }

  std::vector<PrimitiveRecord> Circle(int i) const {
    if (i + 1 >= mpp_.count) return {};
    const double radius = static_cast<std::uint32_t>(mpp_.Word(i, 5));
    const std::uint32_t fill = mpp_.Word(i, 6);
    // MPP angles are unsigned hundredths, MPW angles signed millionths.
    double start, end;
    if (Format::kWide) {
      start = SignedWord(i + 1, 5);
      end = SignedWord(i + 1, 6);
    } else {
      start = static_cast<std::uint32_t>(mpp_.Word(i + 1, 5));
      end = static_cast<std::uint32_t>(mpp_.Word(i + 1, 6));
    }
    // An MPW centre beyond 32 bits is split into a high and a low part.
    double cx = SignedWord(i, 3), cy = SignedWord(i, 4);
    if (Format::kWide) {
      cx = JoinMpwCoordinate(static_cast<std::int32_t>(mpp_.Word(i + 1, 3)),
                             static_cast<std::int32_t>(mpp_.Word(i, 3)));
      cy = JoinMpwCoordinate(static_cast<std::int32_t>(mpp_.Word(i + 1, 4)),
                             static_cast<std::int32_t>(mpp_.Word(i, 4)));
    }
    const bool filled = ((fill >> 8) & 0xFF) == 1;
    if (options_.point_conversion == 1 && !filled && radius == 1 && start == 0 &&
        end == Format::kFullCircle) {
      if (Format::kWide && !Reaches(cx, cy, 1)) return {};
      auto records = Head(i, geometry::OBJ_POINT, 1);
      Set(records.data(), f::point::x, ToX(cx));
      Set(records.data(), f::point::y, ToY(cy));
      return records;
    }
    if (Format::kWide && !Reaches(cx, cy, radius)) return {};
    if (start == end) start = 0, end = Format::kFullCircle;
    const bool full = filled || (start == 0 && end == Format::kFullCircle);
    auto records = Head(i, full ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC, 2);
    PrimitiveRecord* b = records.data();
    Set(b, f::circle::x, ToX(cx));
    Set(b, f::circle::y, ToY(cy));
    Set(b, f::circle::r, radius * mpp_.scale);
    Set(b, f::circle::sdeg, full ? 0.0 : start * Format::kAngleUnit);
    Set(b, f::circle::edeg, full ? 360.0 : end * Format::kAngleUnit);
    if (filled) Set(b, f::circle::paintmarker, (fill & 0xFF) + 1);
    return records;
  }

  // A preserved block: the run of entries from a kind-15 entry, as long as
  // word 1 of the entry after it says, ending early after an entry of kind
  // 0xFF. Kept as a property record ("MPP15" or "MPW15") holding the
  // entries' words, 16 bits each, behind the prefix "MPP" or "MPW" and a
  // zero byte, so that saving writes it back.
  std::vector<PrimitiveRecord> Preserved(int i) const {
    if (i + 1 >= mpp_.count) return {};
    const std::uint32_t stated = mpp_.Word(i + 1, 1) & 0xFFFF;
    const int available = mpp_.count - i;
    int length = static_cast<int>(std::min<std::uint32_t>(std::max<std::uint32_t>(stated, 1),
                                                          static_cast<std::uint32_t>(available)));
    for (int k = 0; k < length; ++k)
      if (((mpp_.Word(i + k, 0) >> 8) & 0xFF) == kOldEntryEnd) {
        length = k + 1;
        break;
      }
    // The byte count has 16 bits: a longer block cannot be kept.
    const std::size_t bytes = static_cast<std::size_t>(length) * 14;
    if (bytes > 0xFFFF) return {};
    std::string data(bytes, '\0');
    for (int k = 0; k < length; ++k)
      for (int column = 0; column < 7; ++column) {
        const std::uint32_t word = mpp_.Word(i + k, column);
        data[k * 14 + column * 2] = static_cast<char>(word & 0xFF);
        data[k * 14 + column * 2 + 1] = static_cast<char>((word >> 8) & 0xFF);
      }
    const std::vector<PrimitiveRecord> head = Head(i, geometry::OBJ_PROPERTY, 1);
    return document::MakePropertyRecords(head[0], Format::kWide ? "MPW15" : "MPP15",
                                         document::kPropertyBytes, 0,
                                         Format::kWide ? "MPW" : "MPP", data,
                                         static_cast<std::uint16_t>(bytes), 0);
  }

  // Whether an item of the given reach around (x, y) touches the signed
  // 32-bit range.
  static bool Reaches(double x, double y, double reach) {
    return x - reach <= kMpwReach && x + reach >= -kMpwReach && y - reach <= kMpwReach &&
           y + reach >= -kMpwReach;
  }

  std::vector<PrimitiveRecord> Text(int i, bool double_byte) const {
    const double count = SignedWord(i, 5);
    if (count < 1 || i + 1 >= mpp_.count) return {};
    // Never more characters than the entries could hold.
    const int length = static_cast<int>(std::min<double>(count, 6.0 * mpp_.count));
    const int params = i + 1;
    const std::uint32_t layout = mpp_.Word(params, 6);
    const bool vertical = Format::kWide && double_byte && (layout & 0x100) != 0;
    std::string text;
    int taken = 0;
    for (int entry = i + 2; taken < length && entry < mpp_.count; ++entry) {
      if (((mpp_.Word(entry, 0) >> 8) & 0xFF) != kOldEntryContinuation) break;
      for (int column = 1; column <= 6 && taken < length; ++column, ++taken) {
        const std::uint32_t word = mpp_.Word(entry, column);
        if (double_byte) {
          std::uint16_t jis = static_cast<std::uint16_t>(word);
          if (vertical) jis = VerticalJisFromReading(jis);
          const std::uint16_t sjis = JisToSjis(jis);
          text += static_cast<char>(sjis >> 8);
          text += static_cast<char>(sjis & 0xFF);
        } else {
          text += static_cast<char>(word & 0xFF);
        }
      }
    }
    if (!double_byte && options_.ank_kanji == 1) text = WidenSingleByteText(text);
    // A zero byte would end the stored string early; it stands for a blank.
    for (char& c : text)
      if (c == '\0') c = ' ';
    if (text.empty() || text.size() > geometry::kMaxTextLength) return {};
    // A linked single-byte MPW text shows the length of the line of the
    // same link number: it becomes a numeric text again.
    const std::uint16_t link = double_byte ? 0 : LinkNumber(i);
    auto records = Head(i, link != 0 ? geometry::OBJ_NUMTEXT : geometry::OBJ_TEXT,
                        geometry::TextRecordCount(text.size()));
    PrimitiveRecord* b = records.data();
    const bool half_width = !double_byte && options_.ank_kanji != 1;
    // The font row: the single-byte row of the colour, or its double-byte
    // row behind the single-byte ones.
    int color = static_cast<int>((mpp_.Word(i, 2) >> 8) & 0xFF);
    if (color == 0 || color > Format::kColors) color = 1;
    const OldFontRow& font = options_.fonts[half_width ? color - 1 : color + Format::kColors - 1];
    const double ratio = doc_->text_values().single_byte_width_ratio;
    double width = SignedWord(params, 1) * mpp_.scale;
    double height = SignedWord(params, 2) * mpp_.scale;
    if (half_width && ratio > 0) width /= ratio;
    if (font.width0 == 1) width = 0;
    if (vertical) std::swap(width, height);
    // MPP rotation and slant are unsigned hundredths, MPW's signed millionths.
    const double rotation = Format::kWide ? SignedWord(params, 4)
                                          : static_cast<std::uint32_t>(mpp_.Word(params, 4));
    const double slant = Format::kWide ? SignedWord(params, 5)
                                       : static_cast<std::uint32_t>(mpp_.Word(params, 5));
    Set(b, f::text::x, X(i, 3));
    Set(b, f::text::y, Y(i, 4));
    Set(b, f::text::haba, width);
    Set(b, f::text::takasa, height);
    Set(b, f::text::kankaku, SignedWord(params, 3) * mpp_.scale);
    Set(b, f::text::genten, layout & 0xFF);
    Set(b, f::text::style, -1);
    Set(b, f::text::kaiten, rotation * Format::kAngleUnit);
    Set(b, f::text::katamuki, slant * Format::kAngleUnit);
    if (vertical) Set(b, f::text::tateflag, 1);
    if (font.builtin != 1) {
      Set(b, f::text::fonttype, 1);
      geometry::SetText(b, f::text::facename, platform::Utf8ToCp932(font.face));
      Set(b, f::text::charset, font.charset);
      Set(b, f::text::family, font.pitch_and_family);
      Set(b, f::text::italic, font.italic != 0 ? 1 : 0);
      Set(b, f::text::bold, font.bold != 0 ? 1 : 0);
    }
    if (link != 0) {
      const document::DrawingTextValues& values = doc_->text_values();
      b->set_linkno(link);
      Set(b, f::text::unit, 19);
      Set(b, f::text::item, 1);
      // Display flags: bit 1 from bit 16, bit 2 from bit 17, bit 0 from bit 18.
      const int flags = (layout >> 16) & 0xFF;
      Set(b, f::text::textflag, ((flags & 1) << 1) | ((flags & 2) << 1) | ((flags >> 2) & 1));
      Set(b, f::text::nodec, static_cast<std::int8_t>((layout >> 24) & 0xFF));
      Set(b, f::text::dgsymbol, values.digit_symbol);
      Set(b, f::text::decsymbol, values.decimal_symbol);
      Set(b, f::text::nodg, values.digit_count);
      Set(b, f::text::value, NumericTextValue(text, ','));
    }
    if (geometry::StoreTextString(b, text) != 0) return {};
    return records;
  }

  const Converter& mpp_;
  const OldImportOptions& options_;
  document::COrvaneDoc* doc_;
};

}  // namespace

int ImportMppEntries(const CMppConverter& mpp, const OldImportOptions& options,
                     document::COrvaneDoc* doc) {
  return OldEntryReader<MppFormat>(mpp, options, doc).Run();
}

int ImportMpwEntries(const CMpwConverter& mpw, const OldImportOptions& options,
                     document::COrvaneDoc* doc) {
  return OldEntryReader<MpwFormat>(mpw, options, doc).Run();
}

}  // namespace fileio
