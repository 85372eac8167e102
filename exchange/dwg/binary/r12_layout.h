// The byte layout of DWG files of AC1002 to AC1009, shared by their reader
// and writer: the file header with its section addresses, the fixed places
// of the header variables, the table records and the option bits of the
// entity records. All numbers are little-endian; AC1009 adds 16-byte
// sentinels round its sections, a check sum to the header, to every table
// record and every entity, and a closing copy of the section addresses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace exchange::dwg::binary::r12 {

// Version numbers in the order of the toolkit's list.
enum Version : int { kAC1002 = 0, kAC1003, kAC1004, kAC1006, kAC1009 };

using Sentinel = std::array<std::uint8_t, 16>;

// File header: the version text, then the section addresses.
inline constexpr std::size_t kEntitiesStart = 0x14;
inline constexpr std::size_t kEntitiesEnd = 0x18;
inline constexpr std::size_t kBlocksStart = 0x1C;
inline constexpr std::size_t kBlocksSize = 0x20;
inline constexpr std::size_t kExtrasStart = 0x24;
inline constexpr std::size_t kExtrasSize = 0x28;
// The sizes carry flags in their top byte.
inline constexpr std::uint32_t kAddressMask = 0x00FFFFFF;
inline constexpr std::uint32_t kBlocksFlag = 0x40000000;
inline constexpr std::uint32_t kExtrasFlag = 0x80000000;

// The table kinds in the file's order, each with the place of its
// directory (item size u16, count u16, a u16 left 0, start u32).
enum Table : int { kBlockTable, kLayerTable, kStyleTable, kLinetypeTable, kViewTable,
                   kUcsTable, kVportTable, kAppIdTable, kDimStyleTable, kVxTable, kTableCount };
inline constexpr std::size_t kTableDirectory[kTableCount] = {0x2C, 0x36, 0x40, 0x4A, 0x54,
                                                            0x3EF, 0x500, 0x512, 0x522, 0x69F};
// The first version holding each table.
inline constexpr int kTableSince[kTableCount] = {kAC1002, kAC1002, kAC1002, kAC1002, kAC1002,
                                                 kAC1006, kAC1006, kAC1009, kAC1009, kAC1009};
// Its number in AC1009's closing directory.
inline constexpr int kTableNumber[kTableCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
// Record sizes that AC1006 and AC1009 write.
inline constexpr std::uint16_t kRecordSize1006[kTableCount] = {37, 37, 194, 187, 149, 105, 249, 0, 0, 0};
inline constexpr std::uint16_t kRecordSize1009[kTableCount] = {45, 41, 198, 191, 153, 109, 253, 37, 324, 43};

// Places of the header variables the layer reads and writes.
namespace var {
inline constexpr std::size_t kInsBase = 0x5E;      // 3 doubles
inline constexpr std::size_t kExtMin = 0x78;       // 3 doubles
inline constexpr std::size_t kExtMax = 0x90;       // 3 doubles
inline constexpr std::size_t kLimMin = 0xA8;       // 2 doubles
inline constexpr std::size_t kLimMax = 0xB8;       // 2 doubles
inline constexpr std::size_t kViewCtr = 0xC8;      // 3 doubles
inline constexpr std::size_t kViewSize = 0xE0;
inline constexpr std::size_t kSnapUnit = 0xEA;     // 2 doubles
inline constexpr std::size_t kGridUnit = 0x118;    // 2 doubles
inline constexpr std::size_t kLtScale = 0x132;
inline constexpr std::size_t kTextSize = 0x13A;
inline constexpr std::size_t kTraceWid = 0x142;
inline constexpr std::size_t kCLayer = 0x14A;      // layer index
inline constexpr std::size_t kLUnits = 0x164;
inline constexpr std::size_t kLUPrec = 0x166;
inline constexpr std::size_t kAUPrec = 0x18C;
inline constexpr std::size_t kTextStyle = 0x18E;   // style index
inline constexpr std::size_t kAttMode = 0x192;
inline constexpr std::size_t kMenu = 0x194;        // 15 bytes
inline constexpr std::size_t kDimScale = 0x1A3;    // 10 doubles from DIMSCALE to DIMTSZ
inline constexpr std::size_t kDimTol = 0x1F3;      // 7 bytes from DIMTOL to DIMTAD
inline constexpr std::size_t kElevation = 0x229;
inline constexpr std::size_t kViewDir = 0x239;     // 3 doubles
inline constexpr std::size_t kUcsXDirAlt = 0x251;  // the seven points after VIEWDIR
inline constexpr std::size_t kDimZin = 0x2E5;      // byte
inline constexpr std::size_t kDimRnd = 0x2E6;
inline constexpr std::size_t kDimDle = 0x2EE;
inline constexpr std::size_t kDimBlk = 0x2F6;      // 33 bytes
inline constexpr std::size_t kCeColor = 0x31B;
inline constexpr std::size_t kCeLtype = 0x31D;
inline constexpr std::size_t kDimAlt = 0x3A1;      // 4 bytes DIMALT, DIMALTD, DIMASO, DIMSHO
inline constexpr std::size_t kDimPost = 0x3A5;     // 16 bytes
inline constexpr std::size_t kDimAPost = 0x3B5;    // 16 bytes
inline constexpr std::size_t kDimAltF = 0x3C5;
inline constexpr std::size_t kDimLFac = 0x3CD;
inline constexpr std::size_t kCodePage = 0x3F9;
inline constexpr std::size_t kUcsXDir = 0x413;     // after UCSORG
inline constexpr std::size_t kUcsYDir = 0x42B;
inline constexpr std::size_t kDimTofl = 0x47D;     // byte
inline constexpr std::size_t kDimBlk1 = 0x47E;     // 33 bytes
inline constexpr std::size_t kDimBlk2 = 0x49F;     // 33 bytes
inline constexpr std::size_t kDimSah = 0x4C0;      // bytes DIMSAH, DIMTIX, DIMSOXD
inline constexpr std::size_t kDimTvp = 0x4C3;
inline constexpr std::size_t kHandling = 0x4EC;
inline constexpr std::size_t kHandSeed = 0x4EE;    // 8 bytes, most significant first
inline constexpr std::size_t kDimClrd = 0x531;     // 3 u16 DIMCLRD, DIMCLRE, DIMCLRT
inline constexpr std::size_t kDimTFac = 0x5DF;
inline constexpr std::size_t kPUcsXDir = 0x5FF;
inline constexpr std::size_t kPUcsYDir = 0x617;
inline constexpr std::size_t kTileMode = 0x631;
inline constexpr std::size_t kDimGap = 0x6AB;
}  // namespace var

// Where the header variables end: the entities follow at once up to
// AC1006; AC1009 has the header's check sum and a sentinel first.
inline constexpr std::size_t kHeaderEnd1006 = 0x512;
inline constexpr std::size_t kHeaderEnd1009 = 0x6BD;
inline constexpr std::int16_t kHeaderVariables1006 = 158;
inline constexpr std::int16_t kHeaderVariables1009 = 205;

// Entity record: type (bit 7: erased), flags, size (of the whole record),
// layer index, 16 option bits; then, by the flags, the colour, the line
// type index, the elevation, the thickness and the handle.
inline constexpr std::uint8_t kTypeErased = 0x80;
inline constexpr std::uint8_t kFlagColor = 0x01;
inline constexpr std::uint8_t kFlagLinetype = 0x02;
inline constexpr std::uint8_t kFlagElevation = 0x04;  // points and lines: 2D, no z
inline constexpr std::uint8_t kFlagThickness = 0x08;
inline constexpr std::uint8_t kFlagHandle = 0x20;
inline constexpr std::uint8_t kFlagExtra = 0x40;      // AC1009: the extra byte follows the options
inline constexpr std::uint8_t kFlagFollows = 0x80;    // attributes or vertices follow
// The extra byte: a paper space entity names its viewport (a u16 after the
// handle); extended data follow the extra byte at once.
inline constexpr std::uint8_t kExtraViewport = 0x04;
inline constexpr std::uint8_t kExtraXData = 0x02;
// Line type indices meaning BYBLOCK and BYLAYER.
inline constexpr int kLinetypeByBlock1009 = 0x7FFE;
inline constexpr int kLinetypeByLayer1009 = 0x7FFF;
inline constexpr int kLinetypeByBlockOld = 0xFF;
inline constexpr int kLinetypeByLayerOld = 0xFE;
// A jump entity continues the list at an address: in the extras section
// when the top byte is 0x80, else in the file.
inline constexpr int kJumpType = 18;
inline constexpr int kViewportType = 24;

inline constexpr Sentinel kEntitiesBegin = {0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30,
                                            0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01};
inline constexpr Sentinel kBlocksBegin = {0x72, 0x2B, 0x7D, 0xEC, 0x3E, 0x8C, 0x88, 0x6C,
                                          0x7A, 0x72, 0x0A, 0xFD, 0xC8, 0x6C, 0x84, 0x26};
inline constexpr Sentinel kExtrasBegin = {0xD5, 0xF9, 0xD3, 0xBB, 0x0A, 0xA9, 0x69, 0xA6,
                                          0xCD, 0x1C, 0x87, 0xC7, 0xEE, 0x80, 0x4B, 0x17};
inline constexpr Sentinel kAuxBegin = {0x29, 0x8D, 0xD1, 0x49, 0xA9, 0x73, 0x1F, 0xEA,
                                       0x99, 0xDE, 0x32, 0xF9, 0x4D, 0x0A, 0xE0, 0x19};
// The table sentinels before their records, in table order.
inline constexpr Sentinel kTableBegin[kTableCount] = {
    {0xDB, 0xEF, 0xB3, 0xF0, 0xC7, 0x3E, 0x6D, 0xA6, 0xC9, 0xB6, 0x24, 0x5C, 0x4C, 0x6F, 0x32, 0xCB},
    {0x0E, 0xC4, 0x64, 0x6F, 0xBB, 0x1D, 0xD3, 0x8B, 0x00, 0x49, 0xC2, 0xEF, 0x18, 0xEA, 0x6F, 0xFB},
    {0xE2, 0x3E, 0xC1, 0x82, 0x43, 0x9F, 0x61, 0x77, 0x50, 0xAB, 0xC7, 0x66, 0x96, 0x00, 0x06, 0x18},
    {0xAC, 0x90, 0x1A, 0xCA, 0x1C, 0xBD, 0x95, 0x15, 0x16, 0x16, 0x4C, 0x14, 0xCE, 0x18, 0x88, 0xAF},
    {0xC1, 0x3C, 0xAA, 0x56, 0x68, 0xF4, 0xB4, 0x1E, 0x4B, 0x74, 0xF4, 0x08, 0x42, 0x4D, 0xBF, 0xA5},
    {0x60, 0x4A, 0xFA, 0x3D, 0x84, 0x90, 0xCC, 0x5B, 0xEF, 0xE7, 0xD6, 0xA5, 0x7F, 0x1E, 0x61, 0xCD},
    {0xF6, 0xED, 0x44, 0x61, 0x2A, 0xDC, 0xE4, 0x7B, 0x4E, 0xB9, 0x2B, 0xBB, 0x66, 0x60, 0x63, 0x8D},
    {0xE1, 0x25, 0xC2, 0x50, 0x36, 0x68, 0x6C, 0x0C, 0x3B, 0xD3, 0x5D, 0x56, 0xC1, 0x79, 0x1C, 0x3A},
    {0xB4, 0x18, 0x3E, 0x42, 0xC9, 0x9F, 0xFF, 0xE5, 0xB6, 0xE2, 0xCB, 0xB3, 0x75, 0xC3, 0xC3, 0xB0},
    {0xE0, 0xCA, 0x36, 0x7C, 0xCE, 0xE7, 0x58, 0x6F, 0x2B, 0x7D, 0x74, 0x55, 0x05, 0xF1, 0x44, 0x7F},
};

// Every end sentinel is its begin sentinel with each byte inverted.
inline Sentinel EndOf(const Sentinel& begin) {
  Sentinel end{};
  for (std::size_t k = 0; k < end.size(); ++k) end[k] = static_cast<std::uint8_t>(~begin[k]);
  return end;
}

inline std::string_view SentinelBytes(const Sentinel& s) {
  return std::string_view(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace exchange::dwg::binary::r12
