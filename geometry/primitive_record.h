// The 64-byte primitive record: the unit of every drawing array, undo
// buffer, block definition, clipboard format and native drawing file.
//
// A primitive is a run of consecutive records: a head record with the common
// attributes and the type code, then the records with the rest of its data.
// Records are raw bytes with a fixed little-endian layout; fields are read
// and written through accessors and named as the record dump prints them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace geometry {

inline constexpr int kRecordSize = 64;

// Type codes (byte 0). 1-63 are primitives, 64-127 system sub-records.
enum : std::uint8_t {
  OBJ_FREE = 0,  // a freed primitive; its record count stays valid
  OBJ_POINT = 1,
  OBJ_LINE = 2,
  OBJ_CIRCLE = 3,
  OBJ_ARC = 4,
  OBJ_TEXT = 5,
  OBJ_BLOCK = 6,
  OBJ_ELLIPSE = 7,
  OBJ_EARC = 8,
  OBJ_POLYGON = 9,
  OBJ_POLYLINE = 10,
  OBJ_3DPOLY = 18,
  OBJ_3DLINE = 19,
  OBJ_NUMTEXT = 20,
  OBJ_3DHOLE = 22,
  OBJ_SYMBOL = 23,
  OBJ_OVERLAY = 24,
  OBJ_IMAGE = 25,
  OBJ_DIM = 26,
  OBJ_LEADER = 27,
  OBJ_RECTITEM = 32,
  OBJ_PACKAGE = 48,
  OBJ_CAMERA = 49,
  OBJ_LIGHT = 50,
  OBJ_PROPERTY = 51,
  OBJ2_DIML = 65,
  OBJ2_DIMA = 66,
  OBJ2_EXTL = 67,
  OBJ2_ARRP = 68,
  OBJ2_TEXT = 69,
  OBJ2_LEADL = 70,
  OBJ2_RECT = 71,
  OBJ2_ELLIPSE = 72,
  OBJ2_EXTLAYER = 73,
  OBJ2_EXTPATH = 74,
  CMARK = 254,  // continuation record of a multi-record primitive
  EMARK = 255,  // end marker, right behind the last used record
};

inline constexpr std::uint8_t kFirstSystemType = 64;

// Flag bits (byte 1).
enum : std::uint8_t {
  kFlagSelected = 0x01,
  kFlagMember = 0x08,    // segment sub-records of polylines
  kFlagReversed = 0x10,  // arc traversed clockwise
  kFlagTaken = 0x20,     // work mark of the chain operations, never stored
};

// Attribute word (bytes 2-3): layer in bits 0-11, S value in bits 12-15.
inline constexpr std::uint16_t kLayerMask = 0x0FFF;
inline constexpr std::uint16_t kSValueMask = 0xF000;

namespace le {
// On a little-endian host a field is one plain load or store; the byte loop
// (which the compiler does not merge into one load) keeps the layout on any
// other host.
template <typename T>
inline T Load(const std::uint8_t* p) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::endian::native == std::endian::little) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
  } else if constexpr (std::is_same_v<T, double>) {
    std::uint64_t bits = Load<std::uint64_t>(p);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  } else {
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      value = static_cast<decltype(value)>(value | static_cast<decltype(value)>(p[i]) << (8 * i));
    return static_cast<T>(value);
  }
}
template <typename T>
inline void Store(std::uint8_t* p, T value) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &value, sizeof(T));
  } else if constexpr (std::is_same_v<T, double>) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Store<std::uint64_t>(p, bits);
  } else {
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}
}  // namespace le

struct PrimitiveRecord {
  std::uint8_t bytes[kRecordSize];

  template <typename T>
  T Get(int offset) const { return le::Load<T>(bytes + offset); }
  template <typename T>
  void Set(int offset, T value) { le::Store<T>(bytes + offset, value); }

  // Common header of a head record.
  std::uint8_t type() const { return bytes[0]; }
  void set_type(std::uint8_t v) { bytes[0] = v; }
  std::uint8_t flag() const { return bytes[1]; }
  void set_flag(std::uint8_t v) { bytes[1] = v; }
  std::uint16_t attr() const { return Get<std::uint16_t>(2); }
  void set_attr(std::uint16_t v) { Set<std::uint16_t>(2, v); }
  int layer() const { return attr() & kLayerMask; }
  int svalue() const { return attr() >> 12; }
  std::uint8_t color() const { return bytes[4]; }
  void set_color(std::uint8_t v) { bytes[4] = v; }
  std::uint8_t ltype() const { return bytes[5]; }
  void set_ltype(std::uint8_t v) { bytes[5] = v; }
  std::uint8_t width() const { return bytes[6]; }
  void set_width(std::uint8_t v) { bytes[6] = v; }
  std::uint8_t material() const { return bytes[7]; }
  void set_material(std::uint8_t v) { bytes[7] = v; }
  std::uint16_t nrec() const { return Get<std::uint16_t>(8); }
  void set_nrec(std::uint16_t v) { Set<std::uint16_t>(8, v); }
  std::uint16_t group() const { return Get<std::uint16_t>(10); }
  void set_group(std::uint16_t v) { Set<std::uint16_t>(10, v); }
  std::int8_t delundo() const { return static_cast<std::int8_t>(bytes[12]); }
  void set_delundo(std::int8_t v) { bytes[12] = static_cast<std::uint8_t>(v); }
  std::int8_t creundo() const { return static_cast<std::int8_t>(bytes[13]); }
  void set_creundo(std::int8_t v) { bytes[13] = static_cast<std::uint8_t>(v); }
  std::uint16_t linkno() const { return Get<std::uint16_t>(14); }
  void set_linkno(std::uint16_t v) { Set<std::uint16_t>(14, v); }

  void Clear() { std::memset(bytes, 0, sizeof bytes); }
  bool operator==(const PrimitiveRecord& other) const {
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
  }
};
static_assert(sizeof(PrimitiveRecord) == kRecordSize);
static_assert(std::is_trivially_copyable_v<PrimitiveRecord>);

// A record made zero, or an end marker.
inline PrimitiveRecord ZeroRecord() { return PrimitiveRecord{}; }
inline PrimitiveRecord EndMarkerRecord() {
  PrimitiveRecord r{};
  r.set_type(EMARK);
  return r;
}

// A field of a primitive: record number within the primitive and offset.
template <typename T>
struct RecordField {
  int record;
  int offset;
};

// A zero-terminated Shift-JIS text field of fixed size.
struct RecordText {
  int record;
  int offset;
  int size;
};

template <typename T>
inline T Get(const PrimitiveRecord* head, RecordField<T> field) {
  return le::Load<T>(head[field.record].bytes + field.offset);
}
template <typename T, typename V>
inline void Set(PrimitiveRecord* head, RecordField<T> field, V value) {
  le::Store<T>(head[field.record].bytes + field.offset, static_cast<T>(value));
}

// The bytes of a text field up to its terminator, never beyond its size.
std::string GetText(const PrimitiveRecord* head, RecordText field);
// Stores a text field, cut to size - 1 bytes without splitting a double-byte
// character, zero-filled to the end.
void SetText(PrimitiveRecord* head, RecordText field, std::string_view cp932);

// Field layouts of the plain primitives, by the record dump's names.
namespace fields {
using u8 = RecordField<std::uint8_t>;
using i8 = RecordField<std::int8_t>;
using u16 = RecordField<std::uint16_t>;
using u32 = RecordField<std::uint32_t>;
using f64 = RecordField<double>;

namespace point {  // OBJ_POINT, 1 record
inline constexpr f64 x{0, 16}, y{0, 24}, h{0, 48}, t{0, 56};
inline constexpr u8 kind{0, 32};  // 0 ordinary, 1 written by the dimension builder
}  // namespace point

namespace line {  // OBJ_LINE, 1 record
inline constexpr f64 x1{0, 16}, y1{0, 24}, x2{0, 32}, y2{0, 40}, h{0, 48}, t{0, 56};
}  // namespace line

namespace circle {  // OBJ_CIRCLE and OBJ_ARC, 2 records
inline constexpr f64 x{0, 16}, y{0, 24}, h{0, 48}, t{0, 56};
inline constexpr f64 r{1, 16}, sdeg{1, 24}, edeg{1, 32};
inline constexpr u8 fillcolor{1, 48}, paintmarker{1, 49}, tp{1, 50};
inline constexpr u32 fillrgb{1, 52};
}  // namespace circle

namespace ellipse {  // OBJ_ELLIPSE and OBJ_EARC, 2 records
inline constexpr f64 x{0, 16}, y{0, 24}, xr{0, 32}, yr{0, 40}, h{0, 48}, t{0, 56};
inline constexpr f64 rotate{1, 16}, sdeg{1, 24}, edeg{1, 32};
inline constexpr u8 fillcolor{1, 48}, tp{1, 50};
inline constexpr u32 fillrgb{1, 52};
}  // namespace ellipse

namespace text {  // OBJ_TEXT and OBJ_NUMTEXT, length / 48 + 4 records
inline constexpr f64 x{0, 16}, y{0, 24}, h{0, 32}, haba{0, 40}, takasa{0, 48}, kankaku{0, 56};
inline constexpr u8 fonttype{1, 8}, rectflag{1, 9}, pitchflag{1, 10}, pointflag{1, 11},
    scaleflag{1, 12}, tateflag{1, 13}, fitflag{1, 15};
inline constexpr i8 style{1, 14};  // -1 for none
inline constexpr u16 nmoji{1, 16}, genten{1, 18}, ds1{1, 20}, ds2{1, 22};
inline constexpr f64 pitch{1, 24}, x1{1, 32}, y1{1, 40}, x2{1, 48}, y2{1, 56};
inline constexpr u8 unit{2, 2}, unitdisp{2, 3}, item{2, 4}, hi5{2, 5}, textflag{2, 6},
    charset{2, 8}, family{2, 9}, italic{2, 10}, bold{2, 11}, underline{2, 12},
    strikeout{2, 13};
inline constexpr f64 kaiten{2, 16}, katamuki{2, 24};
inline constexpr RecordText facename{2, 32, 32};
inline constexpr u8 dgsymbol{3, 2}, decsymbol{3, 3};
inline constexpr i8 nodg{3, 4}, nodec{3, 5};
inline constexpr f64 value{3, 8};
inline constexpr int kFirstStringRecord = 3;
inline constexpr int kStringOffset = 16;
inline constexpr int kBytesPerRecord = 48;
}  // namespace text

namespace package {  // OBJ_PACKAGE head: the kind (0 plain, 1 block, 3 dimension, 4 leader)
inline constexpr u8 packageid{0, 16};
inline constexpr u16 refno{0, 20};  // the owner's reference number
}  // namespace package

namespace polyline {  // OBJ_POLYLINE head, then line and arc segment sub-records
inline constexpr u8 polyid{0, 16}, polyflag{0, 17}, fillcolor{0, 18}, ndivide{0, 19}, tp{0, 22};
inline constexpr u16 refno{0, 20};
inline constexpr u32 fillrgb{0, 24};
inline constexpr f64 h{0, 48}, t{0, 56};
inline constexpr std::uint8_t kClosed = 0x01;  // polyflag bit 0
}  // namespace polyline

namespace poly3d {  // OBJ_3DPOLY head, then one OBJ_3DLINE per pair of points
inline constexpr u8 polyid{0, 16}, polyflag{0, 17}, fillcolor{0, 18}, ndivide{0, 19}, tp{0, 22};
inline constexpr u16 refno{0, 20};
}  // namespace poly3d

namespace line3d {  // OBJ_3DLINE, 1 record
inline constexpr f64 x1{0, 16}, y1{0, 24}, z1{0, 32}, x2{0, 40}, y2{0, 48}, z2{0, 56};
}  // namespace line3d

namespace hole3d {  // OBJ_3DHOLE head, outer boundary and holes as OBJ_3DPOLY
inline constexpr u16 nHole{0, 16};
}  // namespace hole3d

namespace rectitem {  // OBJ_RECTITEM: left, top, width, height, item number
inline constexpr f64 x1{0, 16}, y1{0, 24}, x2{0, 32}, y2{0, 40};
inline constexpr u32 no{0, 48};
}  // namespace rectitem

namespace camera {  // OBJ_CAMERA, 3 records
inline constexpr u8 cameraid{0, 16}, cameraflag{0, 17}, cameratype{0, 18};
inline constexpr u16 refno{0, 20};
inline constexpr RecordText Name{0, 32, 32};
inline constexpr f64 ex{1, 16}, ey{1, 24}, ez{1, 32}, tx{1, 40}, ty{1, 48}, tz{1, 56};
inline constexpr f64 fv{2, 32}, he{2, 40}, pi{2, 48}, ba{2, 56};
}  // namespace camera

namespace light {  // OBJ_LIGHT, 3 records
inline constexpr u16 refno{0, 20};
inline constexpr f64 x0{1, 16}, y0{1, 24}, z0{1, 32}, x1{1, 40}, y1{1, 48}, z1{1, 56};
}  // namespace light
}  // namespace fields

// Records of a text or numeric text of `length` bytes: head, two settings
// records and the string records with the terminating zero.
inline int TextRecordCount(std::size_t length) {
  return static_cast<int>(length / fields::text::kBytesPerRecord) + 4;
}

// Longest string a text record can hold (nmoji is 16 bits).
inline constexpr std::size_t kMaxTextLength = 0xFFFF;

// Stores the Shift-JIS string of a text whose head is `head` and which has
// room for TextRecordCount(text.size()) records: 48 bytes per record from
// byte 16 of record 3 on, then one zero byte; records 1 onwards become
// continuation records; sets nmoji and the head's record count. 0, or -1 for
// a null record or a string longer than kMaxTextLength (nothing written).
int StoreTextString(PrimitiveRecord* head, std::string_view text);

// The stored string of a text, read only within the primitive: at most
// nmoji bytes, stopped by a zero byte and by the end of the primitive's
// records, where the primitive has min(nrec, available_records) records.
std::string ReadTextString(const PrimitiveRecord* head, int available_records);

}  // namespace geometry
