// The JWC drawing file: its layout in memory, and the byte-exact reader and
// writer of ".jwc" files.
//
// A JWC file is four text header blocks of 200 bytes, a binary header (the
// extended layout the writer uses, or the short one older files carry), the
// line, arc and text records, the string area of the texts, the point
// records, 256 layer names and 16 group names. Numbers are little-endian;
// texts are CP932. The reader checks every count and size against the file,
// so a damaged file is refused whole with a message instead of giving half
// a drawing.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "platform/fresh_memory.h"

namespace exchange::jwc {

inline constexpr char kJwcIdentification[] = "jw_cad(c)data.......a.f.m...............";
inline constexpr std::size_t kJwcHeaderBlockSize = 200;
inline constexpr std::size_t kJwcBinaryHeaderOffset = 800;
inline constexpr std::size_t kJwcExtendedRecordsOffset = 2421;
inline constexpr std::size_t kJwcShortRecordsOffset = 2389;
inline constexpr std::size_t kJwcCommentSize = 64;
inline constexpr std::size_t kJwcLayerNameSize = 8;
inline constexpr std::size_t kJwcGroupNameSize = 16;
inline constexpr int kJwcLayers = 256;
inline constexpr int kJwcGroups = 16;
inline constexpr int kJwcTextTypes = 11;
inline constexpr int kJwcDefaultUnits = 518;
// The string area's size travels as four hexadecimal digits.
inline constexpr std::size_t kJwcMaxStringArea = 0xFFFF;

inline constexpr std::size_t kJwcLineRecordSize = 22;
inline constexpr std::size_t kJwcArcRecordSize = 32;
inline constexpr std::size_t kJwcTextRecordSize = 24;
inline constexpr std::size_t kJwcPointRecordSize = 12;

// Flag bits of the records.
inline constexpr std::uint8_t kJwcLineDimension = 0x20;   // line byte 21
inline constexpr std::uint8_t kJwcArcDimension = 0x40;    // arc byte 30
inline constexpr std::uint8_t kJwcPointDimension = 0x40;  // point byte 10
inline constexpr std::uint8_t kJwcTextVertical = 0x20;    // text byte 22
inline constexpr std::uint8_t kJwcTextDimension = 0x10;   // text byte 22, with 0x40 in byte 23
inline constexpr std::uint8_t kJwcTextDimension2 = 0x40;  // text byte 23
inline constexpr std::uint8_t kJwcAuxiliaryLineType = 9;

// Sizes of a text type: tenths of a millimetre on paper.
struct JwcTextType {
  std::uint16_t pen = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t spacing = 0;
  bool operator==(const JwcTextType&) const = default;
};

struct JwcLineRecord {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint8_t line_type = 1, pen = 1, layer = 0;
  std::uint8_t reserved19 = 0, reserved20 = 0;
  std::uint8_t flags = 0;
  bool operator==(const JwcLineRecord&) const = default;
};

// Circles, arcs, ellipses and elliptic arcs. Angles are degrees x 65536.
struct JwcArcRecord {
  float cx = 0, cy = 0, radius = 0;
  std::int16_t flatness = 10000;  // second semi-axis / first x 10000; 0 and 10000 are circular
  std::uint32_t start = 0, end = 0, rotation = 0;
  std::uint8_t line_type = 1, pen = 1, layer = 0;
  std::uint8_t reserved29 = 0;
  std::uint8_t flags = 0;
  std::uint8_t reserved31 = 0;
  bool operator==(const JwcArcRecord&) const = default;
};

struct JwcTextRecord {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end of the baseline
  std::uint32_t offset = 0;              // of the string in the string area
  std::uint8_t type = 0, layer = 0;
  std::uint8_t flags = 0, flags2 = 0;
  bool operator==(const JwcTextRecord&) const = default;
};

struct JwcPointRecord {
  float x = 0, y = 0;
  std::uint8_t layer = 0, pen = 1, flags = 0, reserved11 = 0;
  bool operator==(const JwcPointRecord&) const = default;
};

// One record decoded from its bytes in the file, and their size.
template <typename Record>
Record DecodeJwcRecord(const unsigned char* p);
template <typename Record>
inline constexpr std::size_t kJwcRecordSize = 0;
template <>
inline constexpr std::size_t kJwcRecordSize<JwcLineRecord> = kJwcLineRecordSize;
template <>
inline constexpr std::size_t kJwcRecordSize<JwcArcRecord> = kJwcArcRecordSize;
template <>
inline constexpr std::size_t kJwcRecordSize<JwcTextRecord> = kJwcTextRecordSize;
template <>
inline constexpr std::size_t kJwcRecordSize<JwcPointRecord> = kJwcPointRecordSize;

template <>
inline JwcLineRecord DecodeJwcRecord<JwcLineRecord>(const unsigned char* p) {
  JwcLineRecord r;
  r.x1 = platform::LoadF32(p);
  r.y1 = platform::LoadF32(p + 4);
  r.x2 = platform::LoadF32(p + 8);
  r.y2 = platform::LoadF32(p + 12);
  r.line_type = p[16];
  r.pen = p[17];
  r.layer = p[18];
  r.reserved19 = p[19];
  r.reserved20 = p[20];
  r.flags = p[21];
  return r;
}

template <>
inline JwcArcRecord DecodeJwcRecord<JwcArcRecord>(const unsigned char* p) {
  JwcArcRecord r;
  r.cx = platform::LoadF32(p);
  r.cy = platform::LoadF32(p + 4);
  r.radius = platform::LoadF32(p + 8);
  r.flatness = static_cast<std::int16_t>(platform::LoadU16(p + 12));
  r.start = platform::LoadU32(p + 14);
  r.end = platform::LoadU32(p + 18);
  r.rotation = platform::LoadU32(p + 22);
  r.line_type = p[26];
  r.pen = p[27];
  r.layer = p[28];
  r.reserved29 = p[29];
  r.flags = p[30];
  r.reserved31 = p[31];
  return r;
}

template <>
inline JwcTextRecord DecodeJwcRecord<JwcTextRecord>(const unsigned char* p) {
  JwcTextRecord r;
  r.x1 = platform::LoadF32(p);
  r.y1 = platform::LoadF32(p + 4);
  r.x2 = platform::LoadF32(p + 8);
  r.y2 = platform::LoadF32(p + 12);
  r.offset = platform::LoadU32(p + 16);
  r.type = p[20];
  r.layer = p[21];
  r.flags = p[22];
  r.flags2 = p[23];
  return r;
}

template <>
inline JwcPointRecord DecodeJwcRecord<JwcPointRecord>(const unsigned char* p) {
  JwcPointRecord r;
  r.x = platform::LoadF32(p);
  r.y = platform::LoadF32(p + 4);
  r.layer = p[8];
  r.pen = p[9];
  r.flags = p[10];
  r.reserved11 = p[11];
  return r;
}

// The records of one kind where they lie in a file's bytes, decoded one at
// a time as they are asked for: an open takes each record once, straight
// into the drawing, instead of through a copy of all of them.
template <typename Record>
class JwcRecordsInBytes {
 public:
  JwcRecordsInBytes() = default;
  JwcRecordsInBytes(const unsigned char* first, std::size_t count) : first_(first), count_(count) {}
  std::size_t size() const { return count_; }
  Record operator[](std::size_t i) const {
    return DecodeJwcRecord<Record>(first_ + i * kJwcRecordSize<Record>);
  }

 private:
  const unsigned char* first_ = nullptr;
  std::size_t count_ = 0;
};

struct JwcRecordsInPlace {
  JwcRecordsInBytes<JwcLineRecord> lines;
  JwcRecordsInBytes<JwcArcRecord> arcs;
  JwcRecordsInBytes<JwcTextRecord> texts;
  JwcRecordsInBytes<JwcPointRecord> points;
};

// Paper codes of header block 2 field 11 and their size in millimetres
// (codes outside the list read as A1).
struct JwcPaper {
  int code;
  double width, height;
};
JwcPaper JwcPaperOfCode(int code);

// The records of one kind. A drawing's worth of them is megabytes, filled
// right after it is reserved: the block is mapped with large pages instead
// of being faulted in small page by small page.
template <typename Record>
using JwcRecords = std::vector<Record, platform::FreshAllocator<Record>>;

struct JwcFile {
  // Byte 22 of block 1 is 'f': the extended binary header.
  bool extended_layout = true;
  std::string comment;  // CP932, at most 64 bytes

  // Header block 2.
  double scale_denominator = 1;  // 100 for 1:100
  int current_layer = 0;
  int paper_code = 1;
  double units = kJwcDefaultUnits;  // JWC units across the paper width
  // Header block 3: position of the base point of every text, 0-2 each;
  // -1 writes the field empty.
  int base_horizontal = 0;
  int base_vertical = 0;

  std::array<JwcTextType, kJwcTextTypes> text_types{};
  std::array<bool, kJwcLayers> layer_editable{};
  std::array<bool, kJwcLayers> layer_visible{};
  std::array<bool, kJwcGroups> group_editable{};
  std::array<bool, kJwcGroups> group_visible{};

  JwcRecords<JwcLineRecord> lines;
  JwcRecords<JwcArcRecord> arcs;
  JwcRecords<JwcTextRecord> texts;
  std::string string_area;  // S bytes
  JwcRecords<JwcPointRecord> points;
  std::array<std::string, kJwcLayers> layer_names;  // CP932, at most 8 bytes
  std::array<std::string, kJwcGroups> group_names;  // CP932, at most 16 bytes

  JwcFile();

  // The string of a text record: the NUL-terminated text at its offset (low
  // 16 bits, as the format's readers have always taken it); nothing when the
  // offset lies outside the area or the string has no NUL inside it.
  std::optional<std::string_view> TextString(const JwcTextRecord& text) const;

  // Appends a string and its NUL to the string area; returns its offset.
  std::uint32_t AppendString(std::string_view cp932);
};

// "%c-%c": the group's and the layer's hexadecimal digit, upper case.
std::string JwcLayerDisplayName(int jwc_layer);

// Value of the last four characters of a block 4 token as hexadecimal, read
// from the end; characters that are no hexadecimal digit count 0.
unsigned JwcHexTail(std::string_view token);

// The width of a CP932 string at character width `width`: double-byte
// characters take the full width, single-byte ones half of it. A lead byte
// at the very end counts as a single-byte character; the walk never passes
// the string's end.
struct JwcTextMeasure {
  int full = 0;  // double-byte characters
  int half = 0;  // single-byte characters
  double width = 0;
  int count() const { return full + half; }
};
JwcTextMeasure MeasureJwcText(std::string_view cp932, double width);

struct JwcReadResult {
  bool ok = false;
  std::string error;  // UTF-8 message for the user when !ok
};

// Drawing millimetres in one JWC unit: the paper's width over the units
// across it, at the scale denominator.
double JwcUnitLength(const JwcFile& file);

// Whether every coordinate and radius of the records (a JwcFile's lists or
// a JwcRecordsInPlace), taken to the drawing by `unit`, stays a number: a
// damaged record, a header whose units make one unit nearly the largest
// number, or a figure too far out for the file's floats would put NaNs or
// infinities into a drawing.
template <typename Records>
bool JwcCoordinatesWithinNumbers(const Records& records, double unit) {
  const double limit = std::numeric_limits<double>::max() / unit;
  const auto within = [limit](const auto& list, auto coordinates) {
    for (std::size_t i = 0; i < list.size(); ++i)
      for (const float v : coordinates(list[i]))
        if (!(std::fabs(v) <= limit)) return false;  // NaN too
    return true;
  };
  using Four = std::array<float, 4>;
  return within(records.lines, [](const JwcLineRecord& r) { return Four{r.x1, r.y1, r.x2, r.y2}; }) &&
         within(records.arcs, [](const JwcArcRecord& r) { return Four{r.cx, r.cy, r.radius, 0}; }) &&
         within(records.texts, [](const JwcTextRecord& r) { return Four{r.x1, r.y1, r.x2, r.y2}; }) &&
         within(records.points, [](const JwcPointRecord& r) { return Four{r.x, r.y, 0, 0}; });
}

// Reads a whole file from its bytes. On failure *file is left unspecified
// and the result says why.
JwcReadResult ReadJwcBytes(std::string_view bytes, JwcFile* file);
// The same, with every check, but the records are left where they lie:
// *records points into `bytes`, which must outlive it, and the file's
// record lists stay empty.
JwcReadResult ReadJwcBytesInPlace(std::string_view bytes, JwcFile* file,
                                  JwcRecordsInPlace* records);

// Serialises the file in the extended layout. Refuses (false, message in
// *error) a string area of 65,536 bytes or more, whose size and offsets the
// format cannot carry.
bool WriteJwcBytes(const JwcFile& file, std::string* bytes, std::string* error);

// Messages of the reader and writer.
inline constexpr char kJwcTooShortMessage[] =
    "JWCファイルではないか、ファイルが途中で切れています。";
inline constexpr char kJwcTruncatedMessage[] =
    "JWCファイルが途中で切れています。図形の数がファイルの大きさに合いません。";
inline constexpr char kJwcBadCountMessage[] = "JWCファイルの図形の数が正しくありません。";
inline constexpr char kJwcBadScaleMessage[] = "JWCファイルの縮尺が正しくありません。";
inline constexpr char kJwcBadUnitsMessage[] = "JWCファイルの用紙の単位が正しくありません。";
inline constexpr char kJwcBadCoordinateMessage[] = "JWCファイルの図形の座標が正しくありません。";
inline constexpr char kJwcCoordinateTooLargeMessage[] =
    "図形の座標が大きすぎるため、JWCファイルに保存できません。";
inline constexpr char kJwcStringAreaTooLargeMessage[] =
    "文字の量が多すぎるため、JWCファイルに保存できません。(文字領域は65535バイトまでです)";

}  // namespace exchange::jwc
