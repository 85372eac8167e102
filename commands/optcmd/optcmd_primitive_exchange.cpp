/*
 * Copies one primitive between its packed records and a flat array of arguments, in either
 * direction. ExchangePrimitive chooses by mode: 0 and 2 read from the drawing or the command's
 * record buffer, 1 and 3 add to them, 4 and 5 replace a primitive in place. Read and Build both
 * follow kLayouts, which says for each type where every numbered slot lies in the record bytes, so
 * one table entry serves both directions. Build composes into a vector of its own, and the drawing
 * or buffer changes after it has succeeded. Strings are CP932 in the records and UTF-8 in the
 * arguments.
 */
#include "commands/optcmd/optcmd_primitive_exchange.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "text/style_record.h"

namespace command::optcmd {

using namespace event_access;

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
namespace g = geometry;
// Names the record, offset and size of the face name; Read and Build both take them from here, so
// they cannot drift apart.
constexpr g::RecordText kFace = g::fields::text::facename;

// Argument positions.
constexpr int kMode = 0, kIndex = 1, kHeader = 2, kCountArg = 9, kFirstInt = 13, kFirstReal = 37, kS1 = 55,
              kS2 = 56;
// I1 to I19 take argument positions 13 to 31 and R1 to R14 take 37 to 50, so neither group runs
// into the next.
constexpr int kIntSlots = 19, kRealSlots = 14;
// The most records a build makes.
constexpr int kMaxBuiltRecords = 100;
// A record has 64 bytes, of which the first 16 are its header.
constexpr int kPayloadBytes = 48;   // bytes 16-63 of a continuation record
constexpr int kTextRecord = 3;      // the text starts at byte 16 of the fourth record (208)
constexpr int kTextLength = 80;     // its length, a 16-bit word
constexpr char kNulStandIn = 19;    // a NUL inside a path payload travels as this


// --- The per-type slot table.

enum class Field : std::uint8_t { kByte, kSignedByte, kWord, kInt, kDouble };
// Ties one numbered argument to a place in the record bytes. Numbering from 1 leaves 0 free as the
// end of a list, which unused array entries hold by themselves.
struct Slot {
  std::int8_t slot;  // I1-I19 or R1-R14 (1-based); 0 ends a list
  Field field;
  std::int16_t offset;  // from the primitive's first byte
};

// How many records a type's build writes into its record count.
enum class Records : std::uint8_t { kFixed, kCountArgument, kText, kBlock, kProperty };
// What its strings carry.
enum class Strings : std::uint8_t { kNone, kText, kBlockName, kPath208, kPath272, kName32, kProperty };

// One entry describes how a group of types is packed. fixed_records matters with Records::kFixed
// alone, and the others derive the count in Build. Both slot arrays have one entry more than there
// are slots, so even a full list ends in a 0.
struct TypeLayout {
  std::uint8_t types[3];  // the type codes sharing this layout (0 ends)
  Records records;
  int fixed_records;
  Strings strings;
  Slot ints[kIntSlots + 1];
  Slot reals[kRealSlots + 1];
};

constexpr Field B = Field::kByte, SB = Field::kSignedByte, W = Field::kWord, I = Field::kInt, D = Field::kDouble;

// The header, slot and record places of every type the event exchanges.
// Text slot I1 (b72) and I19 (b136, b137) are read here; building them
// follows the font rule of BuildText.
const TypeLayout kLayouts[] = {
    {{g::OBJ_POINT}, Records::kFixed, 1, Strings::kNone, {{1, B, 32}},
     {{1, D, 16}, {2, D, 24}, {3, D, 48}, {4, D, 56}, {5, D, 40}}},
    {{g::OBJ_LINE, g::OBJ2_DIML}, Records::kFixed, 1, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}, {5, D, 48}, {6, D, 56}}},
    {{g::OBJ_CIRCLE}, Records::kFixed, 2, Strings::kNone,
     {{1, B, 112}, {2, B, 113}, {3, B, 114}, {4, I, 116}, {5, B, 115}},
     {{1, D, 16}, {2, D, 24}, {3, D, 48}, {4, D, 56}, {5, D, 80}, {6, D, 88}, {7, D, 96}}},
    {{g::OBJ_ARC}, Records::kFixed, 2, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 48}, {4, D, 56}, {5, D, 80}, {6, D, 88}, {7, D, 96}}},
    {{g::OBJ_TEXT, g::OBJ_NUMTEXT, g::OBJ2_TEXT}, Records::kText, 0, Strings::kText,
     {{1, B, 72}, {2, B, 73}, {3, B, 74}, {4, B, 75}, {5, B, 76}, {6, B, 77}, {7, SB, 78}, {8, W, 82},
      {9, B, 130}, {10, B, 131}, {11, B, 132}, {12, B, 133}, {13, B, 134}, {14, B, 138}, {15, B, 139},
      {16, B, 140}, {17, B, 141}, {18, SB, 197}},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}, {5, D, 48}, {6, D, 56}, {7, D, 88}, {8, D, 96},
      {9, D, 104}, {10, D, 112}, {11, D, 120}, {12, D, 144}, {13, D, 152}, {14, D, 200}}},
    {{g::OBJ_BLOCK}, Records::kBlock, 0, Strings::kBlockName, {{1, B, 16}, {2, B, 17}, {3, W, 20}},
     {{1, D, 80}, {2, D, 88}, {3, D, 96}, {4, D, 104}, {5, D, 112}, {6, D, 120}, {7, D, 144}, {8, D, 152},
      {9, D, 160}}},
    {{g::OBJ_ELLIPSE}, Records::kFixed, 2, Strings::kNone,
     {{1, B, 112}, {2, B, 113}, {3, B, 114}, {4, I, 116}, {5, B, 115}},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}, {5, D, 48}, {6, D, 56}, {7, D, 80}, {8, D, 88}, {9, D, 96}}},
    {{g::OBJ_EARC}, Records::kFixed, 2, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}, {5, D, 48}, {6, D, 56}, {7, D, 80}, {8, D, 88}, {9, D, 96}}},
    {{g::OBJ_POLYLINE}, Records::kCountArgument, 0, Strings::kNone,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, B, 19}, {5, W, 20}, {6, B, 22}, {7, I, 24}}, {{1, D, 48}, {2, D, 56}}},
    {{11}, Records::kCountArgument, 0, Strings::kNone,
     {{1, W, 16}, {2, B, 18}, {3, B, 19}, {4, W, 20}, {5, B, 22}, {6, I, 24}}, {}},
    {{g::OBJ_3DPOLY}, Records::kCountArgument, 0, Strings::kNone,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, B, 19}, {5, W, 20}, {6, B, 22}}, {}},
    {{g::OBJ_3DLINE}, Records::kFixed, 1, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 40}, {4, D, 48}, {5, D, 32}, {6, D, 56}}},
    {{g::OBJ_3DHOLE}, Records::kCountArgument, 0, Strings::kNone, {{1, W, 16}}, {}},
    {{g::OBJ_SYMBOL, g::OBJ_OVERLAY}, Records::kFixed, 5, Strings::kPath272,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, W, 20}, {5, I, 208}, {6, I, 212}, {7, I, 216}, {8, I, 220},
      {9, I, 224}, {10, I, 228}, {11, I, 232}, {12, I, 236}, {13, I, 240}, {14, I, 244}, {15, I, 248},
      {16, I, 252}},
     {{1, D, 80}, {2, D, 88}, {3, D, 96}, {4, D, 104}, {5, D, 112}, {6, D, 120}, {7, D, 144}, {8, D, 152},
      {9, D, 160}}},
    {{g::OBJ_IMAGE}, Records::kFixed, 4, Strings::kPath208,
     {{1, B, 16}, {2, B, 17}, {3, W, 20}, {4, B, 22}, {5, I, 24}},
     {{1, D, 80}, {2, D, 88}, {3, D, 96}, {4, D, 104}, {5, D, 112}, {6, D, 120}, {7, D, 144}, {8, D, 152},
      {9, D, 160}}},
    {{g::OBJ_DIM}, Records::kCountArgument, 0, Strings::kNone,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, B, 19}, {5, B, 20}, {6, B, 21}, {7, B, 22}, {8, B, 23}, {9, W, 24},
      {10, W, 26}},
     {{1, D, 48}, {2, D, 56}, {3, D, 40}}},
    {{g::OBJ_LEADER}, Records::kCountArgument, 0, Strings::kNone,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, B, 19}, {5, B, 20}, {6, B, 21}, {7, W, 24}, {8, W, 26}},
     {{1, D, 48}, {2, D, 56}}},
    {{g::OBJ_RECTITEM}, Records::kFixed, 1, Strings::kNone, {{1, I, 48}},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}}},
    {{g::OBJ_PACKAGE}, Records::kCountArgument, 0, Strings::kName32,
     {{1, B, 16}, {2, B, 17}, {3, W, 20}, {4, I, 24}, {5, I, 28}}, {}},
    {{g::OBJ_CAMERA}, Records::kFixed, 3, Strings::kBlockName, {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, W, 20}},
     {{1, D, 80}, {2, D, 88}, {3, D, 96}, {4, D, 104}, {5, D, 112}, {6, D, 120}, {7, D, 160}, {8, D, 168},
      {9, D, 176}, {10, D, 184}}},
    {{g::OBJ_LIGHT}, Records::kFixed, 3, Strings::kBlockName,
     {{1, B, 16}, {2, B, 17}, {3, B, 18}, {4, W, 20}, {5, I, 176}, {6, I, 180}, {7, I, 184}, {8, I, 188}},
     {{1, D, 80}, {2, D, 88}, {3, D, 96}, {4, D, 104}, {5, D, 112}, {6, D, 120}, {7, D, 136}, {8, D, 144},
      {9, D, 152}, {10, D, 160}, {11, D, 168}}},
    {{g::OBJ_PROPERTY}, Records::kProperty, 0, Strings::kProperty,
     {{1, B, 16}, {2, B, 17}, {3, W, 20}, {4, W, 22}}, {}},
    {{g::OBJ2_DIMA, g::OBJ2_RECT, g::OBJ2_ELLIPSE}, Records::kFixed, 1, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}, {5, D, 48}}},
    {{g::OBJ2_EXTL, g::OBJ2_ARRP, g::OBJ2_LEADL}, Records::kFixed, 1, Strings::kNone, {},
     {{1, D, 16}, {2, D, 24}, {3, D, 32}, {4, D, 40}}},
};

// Returns a pointer into the static table, or null for a type it does not list. The test for 0
// keeps the padding in types from matching a record of type 0.
const TypeLayout* LayoutOf(int type) {
  for (const TypeLayout& layout : kLayouts)
    for (std::uint8_t t : layout.types)
      if (t != 0 && t == type) return &layout;
  return nullptr;
}

// --- Bytes of a run of records.

// The bytes of `n` records, bounded: reads and writes outside them do nothing.
class RecordBytes {
 public:
  // A view that owns nothing: the records must outlive it and must not move while it is used. Two
  // records give 128 bytes, so a double at 120 fits and one at 144 does not.
  RecordBytes(PrimitiveRecord* records, int n)
      : bytes_(reinterpret_cast<unsigned char*>(records)), size_(static_cast<std::size_t>(n) * g::kRecordSize) {}
  std::size_t size() const { return size_; }
  bool Has(std::size_t at, std::size_t n) const { return at + n <= size_; }
  // Not bounded, unlike the reads and writes below; callers must check with Has or keep to the
  // records they allocated.
  unsigned char* at(std::size_t offset) { return bytes_ + offset; }

  // The field decides how the bytes widen: 0xFF is 255 as kByte and -1 as kSignedByte, and a kWord
  // of 0xFFFF is 65535. A place outside the run reads as 0. The copies through memcpy make
  // alignment irrelevant.
  std::int64_t ReadInt(Field f, int offset) const {
    const auto at = static_cast<std::size_t>(offset);
    switch (f) {
      case Field::kByte: return Has(at, 1) ? bytes_[at] : 0;
      case Field::kSignedByte: return Has(at, 1) ? static_cast<std::int8_t>(bytes_[at]) : 0;
      case Field::kWord: {
        std::uint16_t v = 0;
        if (Has(at, 2)) std::memcpy(&v, bytes_ + at, 2);
        return v;
      }
      default: {
        std::int32_t v = 0;
        if (Has(at, 4)) std::memcpy(&v, bytes_ + at, 4);
        return v;
      }
    }
  }
  // Values are cut to the width of the field without a report: 300 written to a byte leaves 44,
  // and -1 written to a word reads back as 65535.
  void WriteInt(Field f, int offset, std::int32_t value) {
    const auto at = static_cast<std::size_t>(offset);
    if (f == Field::kByte || f == Field::kSignedByte) {
      if (Has(at, 1)) bytes_[at] = static_cast<unsigned char>(value & 0xFF);
    } else if (f == Field::kWord) {
      const auto v = static_cast<std::uint16_t>(value & 0xFFFF);
      if (Has(at, 2)) std::memcpy(bytes_ + at, &v, 2);
    } else if (Has(at, 4)) {
      std::memcpy(bytes_ + at, &value, 4);
    }
  }
  double ReadDouble(int offset) const {
    double v = 0;
    if (Has(static_cast<std::size_t>(offset), 8)) std::memcpy(&v, bytes_ + offset, 8);
    return v;
  }
  void WriteDouble(int offset, double v) {
    if (Has(static_cast<std::size_t>(offset), 8)) std::memcpy(bytes_ + offset, &v, 8);
  }
  // The NUL-terminated string at `offset`, at most `max` bytes.
  std::string ReadString(int offset, int max) const {
    std::string out;
    // Three things end the string: a NUL, the limit, and the end of the records.
    for (int i = 0; i < max && Has(static_cast<std::size_t>(offset + i), 1) && bytes_[offset + i]; ++i)
      out.push_back(static_cast<char>(bytes_[offset + i]));
    return out;
  }
  // Writes `text` (cut to max - 1 bytes at a character boundary) and a NUL.
  void WriteString(int offset, int max, const std::string& text) {
    const std::string_view cut = platform::TruncateCp932(text, static_cast<std::size_t>(max - 1));
    if (!Has(static_cast<std::size_t>(offset), static_cast<std::size_t>(max))) return;
    // The whole field is cleared first, which supplies the closing NUL and wipes what is left of a
    // longer old string. With a max of 32 at most 31 bytes of text are kept.
    std::memset(bytes_ + offset, 0, static_cast<std::size_t>(max));
    std::memcpy(bytes_ + offset, cut.data(), cut.size());
  }

 private:
  unsigned char* bytes_;
  std::size_t size_;
};

// Header fields in argument order: Type, Flags, Layer, Colour, LineType,
// Width, Material, Count, Group, UndoLevels, Link.
constexpr Slot kHeaderFields[] = {{0, B, 0}, {0, B, 1}, {0, W, 2}, {0, B, 4}, {0, B, 5}, {0, B, 6},
                                  {0, B, 7}, {0, W, 8}, {0, W, 10}, {0, W, 12}, {0, W, 14}};

// Strings kept 48 bytes a record, in bytes 16-63 of the records from
// `first_record` up to `records`, ended by a NUL or `max` bytes.
std::string ReadPieces(const RecordBytes& bytes, int first_record, int records, std::size_t max) {
  std::string out;
  for (int r = first_record; r < records; ++r)
    for (int i = 16; i < g::kRecordSize; ++i) {
      // Skipping the first 16 bytes of each record joins the pieces: after byte 255 of the run
      // comes byte 272.
      const auto c = static_cast<char>(bytes.ReadInt(B, r * g::kRecordSize + i));
      if (c == '\0' || out.size() >= max) return out;
      out.push_back(c);
    }
  return out;
}
void WritePieces(RecordBytes& bytes, int first_record, int records, const std::string& text) {
  // Clearing every payload first puts NULs behind the text. The record range must lie inside the
  // run, since at() does not check it.
  for (int r = first_record; r < records; ++r)
    std::memset(bytes.at(static_cast<std::size_t>(r) * g::kRecordSize + 16), 0, kPayloadBytes);
  // Byte i goes to record first_record + i / 48, at 16 + i % 48. Starting at record 3, byte 47
  // lands at 255 and byte 48 at 272.
  for (std::size_t i = 0; i < text.size(); ++i)
    bytes.WriteInt(B, (first_record + static_cast<int>(i) / kPayloadBytes) * g::kRecordSize + 16 +
                          static_cast<int>(i) % kPayloadBytes,
                   static_cast<unsigned char>(text[i]));
}

// The text from byte 208 on through the following records, up to its length
// or its first NUL; double-byte characters whole, carriage returns and tabs
// kept, other control characters left out.
std::string ReadText(const RecordBytes& bytes, int records) {
  const auto length = static_cast<std::size_t>(bytes.ReadInt(W, kTextLength));
  const std::string raw = ReadPieces(bytes, kTextRecord, records, length);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    // The pair is taken together, so that its second byte is not judged as a character of its own.
    // A lead byte at the very end has no partner and is kept by the branch below.
    if (platform::IsCp932LeadByte(c) && i + 1 < raw.size()) {
      out += raw.substr(i, 2);
      ++i;
    } else if (c >= 0x20 || c == '\r' || c == '\t') {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// A path payload of 48 bytes holding several NUL-separated names: a NUL
// followed by a name travels as character 19, so that the string keeps them.
std::string ReadPayload(const RecordBytes& bytes, int offset) {
  std::string payload(kPayloadBytes, '\0');
  for (int i = 0; i < kPayloadBytes; ++i) payload[static_cast<std::size_t>(i)] = static_cast<char>(bytes.ReadInt(B, offset + i));
  // A single NUL between names becomes 19, so A, NUL, B comes out as A, 19, B. In a run of two
  // NULs the first one stays, and the string ends there.
  for (int i = 0; i + 1 < kPayloadBytes; ++i)
    if (payload[static_cast<std::size_t>(i)] == '\0' && payload[static_cast<std::size_t>(i) + 1] != '\0')
      payload[static_cast<std::size_t>(i)] = kNulStandIn;
  // With no NUL left, find gives npos and all 48 bytes are returned.
  return payload.substr(0, payload.find('\0'));
}

void WritePayload(RecordBytes& bytes, int offset, const std::string& text) {
  // Cut to the full 48 bytes, not 47: a payload may fill its space without a closing NUL.
  const std::string_view cut = platform::TruncateCp932(text, kPayloadBytes);
  std::string payload(cut);
  // Undoes the replacement made in ReadPayload. A 19 followed by a byte of 16 is left as it is.
  for (std::size_t i = 0; i < payload.size(); ++i)
    if (payload[i] == kNulStandIn && !(i + 1 < payload.size() && payload[i + 1] == 16)) payload[i] = '\0';
  payload.resize(kPayloadBytes, '\0');
  if (bytes.Has(static_cast<std::size_t>(offset), kPayloadBytes))
    std::memcpy(bytes.at(static_cast<std::size_t>(offset)), payload.data(), kPayloadBytes);
}

bool GiveString(OrvOptCmdArg* args, int i, const std::string& cp932) {
  return ReplaceString(args, i, platform::Cp932ToUtf8(cp932));
}

// --- Reading (modes 0 and 2).

std::int32_t Read(PrimitiveRecord* head, int records, OrvOptCmdArg* args) {
  RecordBytes bytes(head, records);
  // Fills positions 2 to 12. This comes before the layout lookup, so a type that is not in the
  // table still gives its header and ends as done.
  for (int k = 0; k < 11; ++k) I4(args, kHeader + k) = static_cast<std::int32_t>(bytes.ReadInt(kHeaderFields[k].field, kHeaderFields[k].offset));
  const TypeLayout* layout = LayoutOf(head->type());
  if (!layout) return ORV_OPTCMD_DONE;
  // A block of two records has 128 bytes, while R7 to R9 lie at 144, 152 and 160. Those arguments
  // are then left as the plug-in passed them, where ReadDouble would have given 0.
  const bool short_block = layout->records == Records::kBlock && records < 3;
  for (const Slot& s : layout->ints) {
    if (s.slot == 0) break;
    I4(args, kFirstInt + s.slot - 1) = static_cast<std::int32_t>(bytes.ReadInt(s.field, s.offset));
  }
  // I19 packs two bytes into one number: 1 and 2 give 258, which Build splits again by division
  // and remainder.
  if (layout->strings == Strings::kText)
    I4(args, kFirstInt + 18) = static_cast<std::int32_t>(bytes.ReadInt(B, 136) * 256 + bytes.ReadInt(B, 137));
  for (const Slot& s : layout->reals) {
    if (s.slot == 0) break;
    if (short_block && s.slot >= 7) break;  // the third record is not there
    R8(args, kFirstReal + s.slot - 1) = bytes.ReadDouble(s.offset);
  }
  // A string that cannot be handed back makes the event refused, although the numbers are already
  // written. The && skips the second string once the first has failed.
  bool given = true;
  switch (layout->strings) {
    case Strings::kText: {
      std::string face = bytes.ReadString(kFace.record * g::kRecordSize + kFace.offset,
                                          kFace.size);
      if (face.empty()) face = std::string(text::kVectorFontFace);
      given = GiveString(args, kS1, face) && GiveString(args, kS2, ReadText(bytes, records));
      break;
    }
    case Strings::kBlockName: given = GiveString(args, kS1, bytes.ReadString(32, 48)); break;
    case Strings::kName32: given = GiveString(args, kS1, bytes.ReadString(32, 32)); break;
    case Strings::kPath208: given = GiveString(args, kS1, ReadPayload(bytes, 208)); break;
    case Strings::kPath272: given = GiveString(args, kS1, ReadPayload(bytes, 272)); break;
    case Strings::kProperty:
      given = GiveString(args, kS1, bytes.ReadString(32, 32));
      // When byte 16 is 4, S2 keeps what the plug-in passed. Otherwise the value is read to its
      // first NUL or the end of the records, as no length is stored for it.
      if (given && bytes.ReadInt(B, 16) != 4) given = GiveString(args, kS2, ReadPieces(bytes, 1, records, std::string::npos));
      break;
    case Strings::kNone: break;
  }
  return given ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}

// --- Building (modes 1, 3, 4 and 5).

struct Built {
  std::vector<PrimitiveRecord> records;  // the records written
  // False from the start, so that every early return in Build reports failure.
  bool ok = false;
};

// The plug-in's string in CP932; false when it holds a character CP932 lacks.
bool Cp932(const char* utf8, std::string* out) { return utf8 && platform::TryUtf8ToCp932(utf8, out); }

// Builds over `start` (the target records, or none for a new primitive).
// Fails (ok false) for a type the event does not exchange, a string CP932
// cannot hold, and a text or value needing more than 100 records.
Built Build(const COrvaneDoc& doc, OrvOptCmdArg* args, const PrimitiveRecord* start, int start_count) {
  Built built;
  const int type = I4(args, kHeader) & 0xFF;
  const TypeLayout* layout = LayoutOf(type);
  if (!layout) return built;
  std::string s1, s2;
  // S1 is asked for when the layout carries a string and S2 for texts and properties alone; a null
  // pointer for a string that is needed fails the build.
  if (layout->strings != Strings::kNone && !Cp932(Str(args, kS1), &s1)) return built;
  if ((layout->strings == Strings::kText || layout->strings == Strings::kProperty) && !Cp932(Str(args, kS2), &s2))
    return built;
  // Counted in CP932 bytes after conversion, because these are what fills the records: a
  // double-byte character takes 2.
  const int s2_length = static_cast<int>(s2.size());
  int count = 0;  // the record count written into the head
  switch (layout->records) {
    case Records::kFixed: count = layout->fixed_records; break;
    case Records::kCountArgument: count = I4(args, kCountArg) & 0xFFFF; break;
    // Three records precede the text, and the division leaves room for a NUL: 47 bytes need 4
    // records, 48 need 5 and 100 need 6.
    case Records::kText: count = s2_length / kPayloadBytes + 4; break;
    // Argument I2, stored at byte 17, decides whether the block has the third record that holds R7
    // to R9.
    case Records::kBlock: count = I4(args, kFirstInt + 1) == 1 ? 3 : 2; break;
    // The same rule with one record before the value: 47 bytes need 2 records and 48 need 3.
    case Records::kProperty: count = s2_length / kPayloadBytes + 2; break;
  }
  // Heads whose count comes from the argument are written alone.
  const int written = layout->records == Records::kCountArgument ? 1 : count;
  // The limit of 100 records allows 4655 bytes of text (96 * 48 + 47) or 4751 of a property value.
  // A count taken from the argument escapes both tests, since its head is the one record written
  // here.
  if (written > kMaxBuiltRecords || (layout->records != Records::kCountArgument && count < 1)) return built;
  built.records.assign(static_cast<std::size_t>(written), PrimitiveRecord{});
  // Starting from the old records keeps the bytes that no slot covers. The smaller of the two
  // counts stops the copy from reading past the target or writing past the new records.
  if (start) std::copy(start, start + std::min(start_count, written), built.records.begin());
  RecordBytes bytes(built.records.data(), written);

  for (int k = 0; k < 11; ++k) {
    // The count argument is not copied like the other fields; the count worked out above is
    // written instead, so a wrong Count does no harm to types that derive it.
    if (k == kCountArg - kHeader) continue;
    bytes.WriteInt(kHeaderFields[k].field, kHeaderFields[k].offset, I4(args, kHeader + k));
  }
  bytes.WriteInt(W, 8, count);
  // Marks what follows the head as continuation records. This must precede the string step, which
  // gives some of these records another type.
  for (int r = 1; r < written; ++r) built.records[static_cast<std::size_t>(r)].bytes[0] = g::CMARK;
  for (const Slot& s : layout->ints) {
    if (s.slot == 0) break;
    if (layout->strings == Strings::kText && s.slot == 1) continue;  // b72 follows the font
    if (type == g::OBJ_DIM && s.slot == 10) continue;                // the word at 26 keeps its content
    bytes.WriteInt(s.field, s.offset, I4(args, kFirstInt + s.slot - 1));
  }
  for (const Slot& s : layout->reals) {
    if (s.slot == 0) break;
    // Mirrors the short block in Read: with two records there is no place for R7 to R9.
    if (layout->records == Records::kBlock && count < 3 && s.slot >= 7) break;
    bytes.WriteDouble(s.offset, R8(args, kFirstReal + s.slot - 1));
  }

  switch (layout->strings) {
    case Strings::kText: {
      // The text from byte 208 on, a NUL behind it, its length at 80.
      WritePieces(bytes, kTextRecord, written, s2);
      bytes.WriteInt(W, kTextLength, s2_length);
      const document::DrawingTextValues& values = doc.text_values();
      // These three bytes have no slots: they come from the drawing's current text values, also
      // when an existing text is replaced.
      bytes.WriteInt(B, 194, values.digit_symbol);
      bytes.WriteInt(B, 195, values.decimal_symbol);
      bytes.WriteInt(B, 196, values.digit_count);
      bytes.WriteString(kFace.record * g::kRecordSize + kFace.offset,
                        kFace.size, s1);
      const std::int32_t font = I4(args, kFirstInt + 18);
      const ResolvedFace face = ResolveFaceName(s1);
      // An I19 of 1 or more takes precedence over what the face name resolves to: 258 stores 1 at
      // byte 136 and 2 at 137. At 0 or below, the resolved face decides.
      if (font >= 1) {
        bytes.WriteInt(B, 72, 1);
        bytes.WriteInt(B, 136, font / 256);
        bytes.WriteInt(B, 137, font % 256);
      } else if (face.kind == 1) {
        bytes.WriteInt(B, 72, 1);
        bytes.WriteInt(B, 136, face.charset);
        bytes.WriteInt(B, 137, face.pitch_and_family);
      } else {
        // Bytes 139 to 141 were just filled from I15 to I17, so this clears them again and has to
        // come after the slot loop.
        for (int at : {72, 136, 137, 139, 140, 141}) bytes.WriteInt(B, at, 0);
      }
      break;
    }
    case Strings::kBlockName: bytes.WriteString(32, 48, s1); break;
    case Strings::kName32: bytes.WriteString(32, 32, s1); break;
    case Strings::kPath208:
      WritePayload(bytes, 208, s1);
      // Byte 208 lies in record 3, which exists because this layout has 4 fixed records; the new
      // type replaces the continuation mark set above.
      built.records[3].bytes[0] = g::OBJ2_EXTPATH;
      break;
    case Strings::kPath272:
      WritePayload(bytes, 272, s1);
      // Record 3 holds the integers at 208 to 252 and record 4 the payload at 272, so each gets a
      // type of its own.
      built.records[3].bytes[0] = g::OBJ2_EXTLAYER;
      built.records[4].bytes[0] = g::OBJ2_EXTPATH;
      break;
    case Strings::kProperty:
      bytes.WriteString(32, 32, s1);
      // The value in 48-byte pieces, one record each, a NUL behind it.
      WritePieces(bytes, 1, written, s2);
      break;
    case Strings::kNone: break;
  }
  // A circle spans 0 to 360 whatever R6 and R7 say; the slot loop has just written them to these
  // two places.
  if (type == g::OBJ_CIRCLE) {
    bytes.WriteDouble(88, 0.0);
    bytes.WriteDouble(96, 360.0);
  }
  built.ok = true;
  return built;
}

}  // namespace

std::int32_t ExchangePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* bound = DrawingOf(session);
  // A bound drawing is needed even for the buffer modes, as Build takes text values from it and a
  // change there marks it modified.
  if (!bound) return ORV_OPTCMD_NOTHING_BOUND;
  COptCommand& command = CommandOf(session);
  COrvaneDoc& doc = *bound;
  RecordStore& buffer = command.CommandRecordBuffer;
  const std::int32_t mode = I4(args, kMode);
  const std::int32_t index = I4(args, kIndex);
  switch (mode) {
    case 0:
      if (!IsDrawingPrimitiveHead(doc, index)) return ORV_OPTCMD_REFUSED;
      return Read(doc.records() + index, g::RecordStep(doc.records()[index]), args);
    case 2: {
      if (!IsPrimitiveHead(buffer, index)) return ORV_OPTCMD_REFUSED;
      // Clipped to the end of the buffer: a head at 4 with a step of 5 in a buffer of 6 records is
      // read as 2 records.
      const int records = std::min(g::RecordStep(buffer.data()[index]), buffer.count() - index);
      return Read(buffer.data() + index, records, args);
    }
    case 1:
    case 3: {
      const Built built = Build(doc, args, nullptr, 0);
      // Set before anything can fail, so an unsuccessful build or append ends as done with index
      // -1, not as refused.
      I4(args, kIndex) = -1;
      if (!built.ok) return ORV_OPTCMD_DONE;
      const int n = static_cast<int>(built.records.size());
      if (mode == 1) {
        I4(args, kIndex) = doc.AddPrimitive(n, built.records.data());
      } else {
        // The count before the append is the index that the new head receives.
        const int at = buffer.count();
        if (buffer.Append(built.records.data(), n)) I4(args, kIndex) = at;
      }
      // An addition to the command's buffer marks the drawing modified too.
      if (I4(args, kIndex) >= 0) doc.SetModifiedFlag();
      return ORV_OPTCMD_DONE;
    }
    case 4:
    case 5: {
      // In place only over a primitive of as many records as the built one.
      const bool in_drawing = mode == 4;
      if (in_drawing ? !IsDrawingPrimitiveHead(doc, index) : !IsPrimitiveHead(buffer, index)) return ORV_OPTCMD_REFUSED;
      PrimitiveRecord* target = (in_drawing ? doc.records() : buffer.data()) + index;
      const int used = in_drawing ? doc.used_count() : buffer.count();
      const int old_count = std::min(g::RecordStep(*target), used - index);
      // Passing the target lets the bytes without a slot survive the replacement.
      const Built built = Build(doc, args, target, old_count);
      // Compares the span the new head claims, not the number of records built. A polyline of 6
      // records is rebuilt as its head alone, so its Count must again give a step of 6, and the 5
      // records behind it stay. Another span would make later walks miss the next head.
      const bool same_span = built.ok && g::RecordStep(built.records[0]) == old_count;
      if (!same_span) {
        I4(args, kIndex) = -1;
        return ORV_OPTCMD_DONE;
      }
      // The drawing is changed through SetRecords, the buffer directly; target is still valid,
      // since nothing was appended after it was taken.
      if (in_drawing)
        doc.SetRecords(index, static_cast<int>(built.records.size()), built.records.data());
      else
        std::copy(built.records.begin(), built.records.end(), target);
      doc.SetModifiedFlag();
      return ORV_OPTCMD_DONE;
    }
    // An unknown mode is refused with all arguments untouched.
    default: return ORV_OPTCMD_REFUSED;
  }
}

}  // namespace command::optcmd
