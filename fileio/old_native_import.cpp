#include "fileio/old_native_import.h"

#include <cstdint>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_text_codes.h"
#include "geometry/primitive_record.h"

namespace fileio {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr std::uint16_t kEndWord = 0xFFFF;

class MppReader {
 public:
  MppReader(const CMppConverter& mpp, const OldImportOptions& options, document::COrvaneDoc* doc)
      : mpp_(mpp), options_(options), doc_(doc) {}

  int Run() {
    int added = 0;
    for (int i = 0; i < mpp_.count; ++i) {
      const std::uint16_t word0 = mpp_.Word(i, 0);
      if (word0 == kEndWord) break;
      std::vector<PrimitiveRecord> records;
      switch (word0 >> 8) {
        case kOldEntryLine: records = Line(i); break;
        case kOldEntryCircle: records = Circle(i); break;
        case kOldEntrySingleByteText: records = Text(i, false); break;
        case kOldEntryDoubleByteText: records = Text(i, true); break;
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
  double X(int entry, int column) const {
    return (static_cast<std::int16_t>(mpp_.Word(entry, column)) - mpp_.origin_x) * mpp_.scale;
  }
  double Y(int entry, int column) const {
    return -(static_cast<std::int16_t>(mpp_.Word(entry, column)) - mpp_.origin_y) * mpp_.scale;
  }

  std::vector<PrimitiveRecord> Head(int entry, int type, int count) const {
    std::vector<PrimitiveRecord> records(static_cast<std::size_t>(count));
    PrimitiveRecord& head = records[0];
    head.set_type(static_cast<std::uint8_t>(type));
    head.set_attr(mpp_.Word(entry, 0) & 0xFF);
    head.set_group(mpp_.Word(entry, 1));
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
    return records;
  }

  std::vector<PrimitiveRecord> Circle(int i) const {
    if (i + 1 >= mpp_.count) return {};
    const unsigned radius = mpp_.Word(i, 5);
    const std::uint16_t fill = mpp_.Word(i, 6);
    unsigned start = mpp_.Word(i + 1, 5), end = mpp_.Word(i + 1, 6);
    const bool filled = (fill >> 8) == 1;
    if (options_.point_conversion == 1 && !filled && radius == 1 && start == 0 && end == 36000) {
      auto records = Head(i, geometry::OBJ_POINT, 1);
      Set(records.data(), f::point::x, X(i, 3));
      Set(records.data(), f::point::y, Y(i, 4));
      return records;
    }
    if (start == end) start = 0, end = 36000;
    const bool full = filled || (start == 0 && end == 36000);
    auto records = Head(i, full ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC, 2);
    PrimitiveRecord* b = records.data();
    Set(b, f::circle::x, X(i, 3));
    Set(b, f::circle::y, Y(i, 4));
    Set(b, f::circle::r, radius * mpp_.scale);
    Set(b, f::circle::sdeg, full ? 0.0 : start * 0.01);
    Set(b, f::circle::edeg, full ? 360.0 : end * 0.01);
    if (filled) Set(b, f::circle::paintmarker, (fill & 0xFF) + 1);
    return records;
  }

  std::vector<PrimitiveRecord> Text(int i, bool double_byte) const {
    const int length = static_cast<std::int16_t>(mpp_.Word(i, 5));
    if (length < 1 || i + 1 >= mpp_.count) return {};
    const int params = i + 1;
    std::string text;
    int taken = 0;
    for (int entry = i + 2; taken < length && entry < mpp_.count; ++entry) {
      if ((mpp_.Word(entry, 0) >> 8) != kOldEntryContinuation) break;
      for (int column = 1; column <= 6 && taken < length; ++column, ++taken) {
        const std::uint16_t word = mpp_.Word(entry, column);
        if (double_byte) {
          const std::uint16_t sjis = JisToSjis(word);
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
    auto records = Head(i, geometry::OBJ_TEXT, geometry::TextRecordCount(text.size()));
    PrimitiveRecord* b = records.data();
    const bool half_width = !double_byte && options_.ank_kanji != 1;
    const double ratio = doc_->text_values().single_byte_width_ratio;
    double width = static_cast<std::int16_t>(mpp_.Word(params, 1)) * mpp_.scale;
    if (half_width && ratio > 0) width /= ratio;
    Set(b, f::text::x, X(i, 3));
    Set(b, f::text::y, Y(i, 4));
    Set(b, f::text::haba, width);
    Set(b, f::text::takasa, static_cast<std::int16_t>(mpp_.Word(params, 2)) * mpp_.scale);
    Set(b, f::text::kankaku, static_cast<std::int16_t>(mpp_.Word(params, 3)) * mpp_.scale);
    Set(b, f::text::genten, mpp_.Word(params, 6) & 0xFF);
    Set(b, f::text::style, -1);
    Set(b, f::text::kaiten, mpp_.Word(params, 4) * 0.01);
    Set(b, f::text::katamuki, mpp_.Word(params, 5) * 0.01);
    if (geometry::StoreTextString(b, text) != 0) return {};
    return records;
  }

  const CMppConverter& mpp_;
  const OldImportOptions& options_;
  document::COrvaneDoc* doc_;
};

}  // namespace

int ImportMppEntries(const CMppConverter& mpp, const OldImportOptions& options,
                     document::COrvaneDoc* doc) {
  return MppReader(mpp, options, doc).Run();
}

}  // namespace fileio
