/*
 * Translates between primitives stored as runs of 64-byte records and the flat list of 58 typed
 * arguments that a plug-in hands over in an event. To read, a handler checks the index with
 * IsHeadIn and ReadPrimitive copies the fields out; to add, BuildRecords makes the records from
 * the list and AddToDrawing or AppendToBuffer stores them. RewriteEvent writes over an existing
 * primitive through the same WriteLayoutFields. The plain text events fill a local list and then
 * take the adding path, while kRows ties event numbers to handlers and argument types. The
 * command's TextSetting is shared state that number formatting also changes.
 */
#include "commands/optcmd/optcmd_argument_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "command/command_app.h"
#include "text/text_services.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "geometry/format_double.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "text/font_list.h"
#include "text/number_format.h"
#include "text/style_record.h"
#include "text/units.h"

namespace command::optcmd {

namespace {

namespace f = geometry::fields;
namespace sf = text::style_field;
using document::COrvaneDoc;
using document::TextStyle;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;
constexpr int kOutOfMemory = 52005;
// Names of block references, packages, cameras and lights: 31 bytes and a zero.
constexpr int kNameBytes = 32;

// Position 1 first: type and header (1-12), nine doubles (13-21), two
// 32-bit values (22, 23), the text (24), two 16-bit values (25, 26), ten
// doubles (27-36), twenty-one 16-bit values (37-57) and the face (58).
constexpr std::array<std::int32_t, kPrimitiveArgumentCount> MakeTypes() {
  std::array<std::int32_t, kPrimitiveArgumentCount> types{};
  for (int p = 1; p <= kPrimitiveArgumentCount; ++p) {
    // The 32-bit type is the default, which leaves it to positions 1-12, 22 and 23; the tests
    // below only override it.
    std::int32_t t = kI4;
    if ((p >= 13 && p <= 21) || (p >= 27 && p <= 36)) t = kR8;
    if (p == 24 || p == 58) t = kStr;
    if (p == 25 || p == 26 || (p >= 37 && p <= 57)) t = kI2;
    types[static_cast<std::size_t>(p - 1)] = t;
  }
  return types;
}
// The one source of the argument types: MakeListRow copies it into the event rows and
// BuildTextPrimitive lays out its local list by it. PrimitiveArgs casts by the same scheme, so a
// position that changes type here must also change accessor wherever it is used.
constexpr std::array<std::int32_t, kPrimitiveArgumentCount> kTypes = MakeTypes();

// The list by its positions (1-58) over the event's arguments.
class PrimitiveArgs {
 public:
  // `first` is the argument that holds position 1, not necessarily the event's first: events that
  // begin with an index pass args + 1. The accessors give references into the plug-in's own
  // variables, so assigning to one is how a result is returned. They cast without looking at the
  // argument's type.
  explicit PrimitiveArgs(OrvOptCmdArg* first) : a_(first) {}
  std::int32_t& I4(int p) const { return *static_cast<std::int32_t*>(a_[p - 1].value); }
  std::int16_t& I2(int p) const { return *static_cast<std::int16_t*>(a_[p - 1].value); }
  double& R8(int p) const { return *static_cast<double*>(a_[p - 1].value); }
  char*& Str(int p) const { return *static_cast<char**>(a_[p - 1].value); }
  // Byte and Word do look at the type, so they serve both integer widths, and they keep only the
  // low bits. Byte turns 300 into 44; Word turns a 16-bit -1 and a 32-bit 65535 into the same
  // 0xFFFF.
  std::uint8_t Byte(int p) const { return static_cast<std::uint8_t>(a_[p - 1].type == kI2 ? I2(p) : I4(p)); }
  std::uint16_t Word(int p) const {
    return static_cast<std::uint16_t>(a_[p - 1].type == kI2 ? I2(p) : I4(p));
  }
  // Replaces the plug-in's string (program-allocated); false, the old one
  // kept, when no memory is left.
  bool Put(int p, const std::string& utf8) const { return ReplaceString(a_, p - 1, utf8); }

 private:
  OrvOptCmdArg* a_;
};

// The session's owner must be a COptCommand, since the cast is unchecked.
COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
// Null when no document is bound. Handlers that need a drawing answer ORV_OPTCMD_NOTHING_BOUND
// then; appending to the record buffer goes on without one.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}

// --- Walking to a primitive. A plug-in reads primitive after primitive, so
// the last head found is kept and the next walk starts there: reading a
// whole drawing walks each record once.
struct HeadWalk {
  // A remembered head counts only for the same array and the same number of used records. The -1
  // matches no real count, so the first walk starts at record 0.
  const PrimitiveRecord* records = nullptr;
  int used = -1;
  int head = 0;
};

// Whether `index` is the first record of a primitive of `records[0..used)`.
bool IsHeadIn(const PrimitiveRecord* records, int used, int index, HeadWalk& walk) {
  if (!records || index < 0 || index >= used) return false;
  int i = 0;
  // Starting at the remembered head is possible only when it does not lie behind `index`, as the
  // walk goes forward only. With heads at 0, 4 and 6 and 4 remembered, asking for 6 takes one
  // step; asking for 0 starts over.
  if (walk.records == records && walk.used == used && walk.head <= index) i = walk.head;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  // Stepping from head to head lands exactly on `index` only if a primitive begins there. With
  // heads at 4 and 6, asking for 5 ends at 6 and fails, so an index into the middle of a primitive
  // is refused. The end marker is no head either. A failed walk leaves the remembered head as it
  // was.
  if (i != index || records[i].type() == geometry::EMARK) return false;
  walk = {records, used, index};
  return true;
}

// The records each type's layout reads and writes (0: no layout).
int LayoutRecords(int type) {
  // The number is a lower bound when reading and rewriting, so that no field is taken from beyond
  // the primitive, and the exact size to build for everything but texts, which grow with their
  // string.
  switch (type) {
    case geometry::OBJ_POINT: case geometry::OBJ_LINE: case geometry::OBJ_POLYGON: case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY: case geometry::OBJ_3DLINE: case geometry::OBJ_3DHOLE: case geometry::OBJ_RECTITEM:
    case geometry::OBJ_PACKAGE:
      return 1;
    case geometry::OBJ_CIRCLE: case geometry::OBJ_ARC:
      return 2;
    case geometry::OBJ_BLOCK: case geometry::OBJ_CAMERA: case geometry::OBJ_LIGHT:
      return 3;
    case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT:
      return 4;
    default:
      return 0;
  }
}

// --- Reading.

// A text's characters as the list gives them: double-byte characters
// whole, carriage return, tab and printable single-byte characters kept,
// every other control character dropped.
std::string GatherTextCharacters(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto c = static_cast<unsigned char>(stored[i]);
    if (c == 0) break;
    if (platform::IsCp932LeadByte(c)) {
      // A lead byte with no second byte is dropped, so that half a character never reaches the
      // conversion to UTF-8.
      if (i + 1 < stored.size() && stored[i + 1] != 0) out.append(stored.substr(i, 2));
      ++i;
    } else if (c == '\r' || c == '\t' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// With offset 32 and 32 bytes, the name fills the head record exactly to its end at byte 64.
std::string NameAt(const PrimitiveRecord* head, int offset) {
  return platform::Cp932ToUtf8(geometry::GetText(head, geometry::RecordText{0, offset, kNameBytes}));
}

void ReadHeader(const PrimitiveRecord* head, const PrimitiveArgs& L) {
  L.I4(1) = head->type();
  // Positions 2 to 8 are the head's bytes 1 to 7, one position per byte; WriteHeader reverses
  // this.
  for (int p = 2; p <= 8; ++p) L.I4(p) = head->bytes[p - 1];
  L.I4(9) = head->nrec();
  L.I4(10) = head->group();
  L.I4(11) = head->Get<std::uint16_t>(12);
  L.I4(12) = head->linkno();
}

// Writes the positions the primitive's type uses (none for a type without
// a layout); the refused status when the primitive is shorter than its
// layout.
std::int32_t ReadPrimitive(const PrimitiveRecord* head, int span, const PrimitiveArgs& L) {
  const int type = head->type();
  const int needed = LayoutRecords(type);
  // A type without a layout is answered as done with not even position 1 written, so the plug-in's
  // variables keep whatever they held before.
  if (needed == 0) return ORV_OPTCMD_DONE;
  // Checked before the first write, so this refusal leaves the list untouched. A refusal further
  // down, when a string cannot be replaced, comes after the header and numbers have been written.
  if (span < needed) return ORV_OPTCMD_REFUSED;
  ReadHeader(head, L);
  // Offsets count from the start of the primitive and run on over its records: 88 is byte 24 of
  // the second record, and 194 is byte 2 of the fourth. A field must not straddle two records,
  // because it is read from one record alone.
  auto r8 = [head](int offset) { return head[offset / 64].Get<double>(offset % 64); };
  auto byte = [head](int offset) { return head[offset / 64].bytes[offset % 64]; };
  auto word = [head](int offset) { return head[offset / 64].Get<std::uint16_t>(offset % 64); };
  switch (type) {
    case geometry::OBJ_POINT:
      L.R8(13) = r8(16), L.R8(14) = r8(24), L.R8(17) = r8(48), L.R8(18) = r8(56);
      break;
    case geometry::OBJ_LINE:
      for (int p = 13; p <= 18; ++p) L.R8(p) = r8(16 + 8 * (p - 13));
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      L.R8(13) = r8(16), L.R8(14) = r8(24), L.R8(17) = r8(48), L.R8(18) = r8(56), L.R8(19) = r8(80);
      // Positions 20 and 21 are written for arcs only; for a circle they keep the plug-in's old
      // values.
      if (type == geometry::OBJ_ARC) L.R8(20) = r8(88), L.R8(21) = r8(96);
      L.I4(22) = byte(112);
      L.I4(23) = static_cast<std::int32_t>(head[1].Get<std::uint32_t>(52));
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      L.R8(13) = r8(16), L.R8(14) = r8(24), L.R8(17) = r8(32);
      L.R8(33) = r8(40), L.R8(32) = r8(48), L.R8(34) = r8(56);
      L.I2(37) = byte(72);
      for (int p = 38; p <= 42; ++p) L.I2(p) = byte(73 + (p - 38));
      // This byte is signed: a stored 0xFF comes back as -1, not 255.
      L.I2(25) = static_cast<std::int8_t>(byte(78));
      L.I2(26) = static_cast<std::int16_t>(word(82));
      L.R8(36) = r8(88);
      for (int p = 27; p <= 30; ++p) L.R8(p) = r8(96 + 8 * (p - 27));
      for (int p = 49; p <= 53; ++p) L.I2(p) = byte(130 + (p - 49));
      L.I2(43) = byte(136), L.I2(44) = byte(137);
      for (int p = 45; p <= 48; ++p) L.I2(p) = byte(138 + (p - 45));
      L.R8(31) = r8(144), L.R8(35) = r8(152);
      L.I2(54) = byte(194), L.I2(55) = byte(195), L.I2(56) = byte(196), L.I2(57) = byte(197);
      std::string face = geometry::GetText(head, f::text::facename);
      // A text stored without a face name is reported with the vector font's name. ResolveFaceName
      // treats the empty name and that name alike, so the list can be handed back for adding with
      // the same result.
      if (face.empty()) face = std::string(text::kVectorFontFace);
      // A numeric text gives its value, not the characters shown in the drawing. Seventeen
      // significant digits are enough to get the same double back when the string is parsed again,
      // so 0.1 is given as 0.10000000000000001.
      const std::string characters =
          type == geometry::OBJ_NUMTEXT ? platform::FormatC("%.17g", Get(head, f::text::value))
                                        : GatherTextCharacters(geometry::ReadTextString(head, span));
      // The face is replaced first; when the second replacement fails, the plug-in already holds
      // the new face but still the old text.
      if (!L.Put(58, platform::Cp932ToUtf8(face)) || !L.Put(24, platform::Cp932ToUtf8(characters)))
        return ORV_OPTCMD_REFUSED;
      break;
    }
    case geometry::OBJ_BLOCK:
      L.I2(37) = byte(16), L.I2(38) = byte(17), L.I2(40) = static_cast<std::int16_t>(word(20));
      L.R8(13) = r8(80), L.R8(14) = r8(88), L.R8(32) = r8(96), L.R8(15) = r8(104), L.R8(16) = r8(112);
      L.R8(19) = r8(120);
      if (!L.Put(24, NameAt(head, 32))) return ORV_OPTCMD_REFUSED;
      break;
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      L.I2(37) = byte(16), L.I2(38) = byte(17), L.I4(22) = byte(18), L.I2(39) = byte(19);
      L.I2(40) = static_cast<std::int16_t>(word(20));
      if (type == geometry::OBJ_POLYLINE) {
        L.I4(23) = static_cast<std::int32_t>(head->Get<std::uint32_t>(24));
        L.R8(17) = r8(48), L.R8(18) = r8(56);
      }
      break;
    case geometry::OBJ_3DLINE:
      L.R8(13) = r8(16), L.R8(14) = r8(24), L.R8(32) = r8(32), L.R8(15) = r8(40), L.R8(16) = r8(48);
      L.R8(33) = r8(56);
      break;
    case geometry::OBJ_3DHOLE:
      L.I2(41) = static_cast<std::int16_t>(word(16));
      break;
    case geometry::OBJ_RECTITEM:
      for (int p = 13; p <= 16; ++p) L.R8(p) = r8(16 + 8 * (p - 13));
      L.I2(37) = static_cast<std::int16_t>(head->Get<std::uint32_t>(48) & 0xFFFF);
      break;
    case geometry::OBJ_PACKAGE: {
      L.I2(37) = byte(16), L.I2(38) = byte(17), L.I2(40) = static_cast<std::int16_t>(word(20));
      const std::int32_t pid1 = head->Get<std::int32_t>(24), pid2 = head->Get<std::int32_t>(28);
      // Each 32-bit number is split over two 16-bit positions to the base 32767, which keeps the
      // remainder within a signed 16-bit value. 100000 becomes 3 and 1699, and WriteLayoutFields
      // rebuilds it as 3 * 32767 + 1699.
      L.I2(43) = static_cast<std::int16_t>(pid1 / 32767), L.I2(44) = static_cast<std::int16_t>(pid1 % 32767);
      L.I2(45) = static_cast<std::int16_t>(pid2 / 32767), L.I2(46) = static_cast<std::int16_t>(pid2 % 32767);
      if (!L.Put(24, NameAt(head, 32))) return ORV_OPTCMD_REFUSED;
      break;
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      L.I2(37) = byte(16), L.I2(38) = byte(17), L.I2(42) = byte(18), L.I2(40) = static_cast<std::int16_t>(word(20));
      L.R8(13) = r8(80), L.R8(14) = r8(88), L.R8(32) = r8(96), L.R8(15) = r8(104), L.R8(16) = r8(112);
      L.R8(33) = r8(120);
      if (type == geometry::OBJ_CAMERA)
        for (int p = 27; p <= 30; ++p) L.R8(p) = r8(160 + 8 * (p - 27));
      if (!L.Put(24, NameAt(head, 32))) return ORV_OPTCMD_REFUSED;
      break;
    default:  // the polygon: its header only
      break;
  }
  return ORV_OPTCMD_DONE;
}

// --- Building.

enum class Into { kDrawing, kBuffer };

// The plug-in's string in CP932, cut at a character boundary to `bytes`;
// false for text the code page cannot hold.
bool Cp932Of(const char* utf8, std::size_t bytes, std::string* out) {
  // A null string is refused like text that does not convert. The limit counts CP932 bytes, so it
  // can only be applied after the conversion, and text that is too long is shortened, not refused.
  if (!utf8 || !platform::TryUtf8ToCp932(utf8, out)) return false;
  if (out->size() > bytes) *out = std::string(platform::TruncateCp932(*out, bytes));
  return true;
}

// The style whose numeric settings numeric texts added to the drawing take:
// the application's current text setting.
TextStyle ApplicationNumberStyle() {
  command::CommandApp* app = command::TheCommandApp();
  // Returned by value: formatting may change the style it is given, and this way the application's
  // setting stays as it is.
  return app ? app->CurrentTextSetting().style : TextStyle{};
}

// The header of positions 1-8 and 10-12 (the record count is the
// caller's).
void WriteHeader(const PrimitiveArgs& L, PrimitiveRecord* head) {
  // Only the low byte of position 1 is the type. BuildRecords, RewriteCount and the events mask it
  // in the same way, so that they all decide on the type that is stored here.
  head->set_type(static_cast<std::uint8_t>(L.I4(1) & 0xFF));
  for (int p = 2; p <= 8; ++p) head->bytes[p - 1] = L.Byte(p);
  head->set_group(L.Word(10));
  head->Set<std::uint16_t>(12, L.Word(11));
  head->set_linkno(L.Word(12));
}

// The fields the type carries, from the positions of the list, into a
// primitive that has the type's records; a text's characters are the
// caller's. False for a name or face the program's code page cannot hold.
bool WriteLayoutFields(const PrimitiveArgs& L, Into into, const COrvaneDoc* doc, PrimitiveRecord* head,
                       double numeric_value) {
  // The type comes from the head, not from the list, so WriteHeader must have run before. The
  // records must reach as far as LayoutRecords gives for the type, since the offsets below are not
  // checked.
  const int type = head->type();
  auto r8 = [head](int offset, double v) { head[offset / 64].Set<double>(offset % 64, v); };
  auto byte = [head](int offset, std::uint8_t v) { head[offset / 64].bytes[offset % 64] = v; };
  auto word = [head](int offset, std::uint16_t v) { head[offset / 64].Set<std::uint16_t>(offset % 64, v); };
  auto name = [&L, head](int p) {
    std::string cp932;
    // One byte less than the field holds, so that the closing zero fits.
    if (!Cp932Of(L.Str(p), kNameBytes - 1, &cp932)) return false;
    geometry::SetText(head, geometry::RecordText{0, 32, kNameBytes}, cp932);
    return true;
  };
  switch (type) {
    case geometry::OBJ_POINT:
      r8(16, L.R8(13)), r8(24, L.R8(14));
      // The drawing takes the height from 32 and no t; the buffer both from 17 and 18.
      if (into == Into::kDrawing) r8(48, L.R8(32)), r8(56, 0.0);
      else r8(48, L.R8(17)), r8(56, L.R8(18));
      break;
    case geometry::OBJ_LINE:
      for (int p = 13; p <= 18; ++p) r8(16 + 8 * (p - 13), L.R8(p));
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      r8(16, L.R8(13)), r8(24, L.R8(14)), r8(48, L.R8(17)), r8(56, L.R8(18)), r8(80, L.R8(19));
      // A circle gets 0 and 360 here whatever positions 20 and 21 hold, so the plug-in need not
      // fill them.
      r8(88, type == geometry::OBJ_ARC ? L.R8(20) : 0.0);
      r8(96, type == geometry::OBJ_ARC ? L.R8(21) : 360.0);
      byte(112, L.Byte(22));
      head[1].Set<std::uint32_t>(52, static_cast<std::uint32_t>(L.I4(23)));
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      r8(16, L.R8(13)), r8(24, L.R8(14)), r8(32, L.R8(17));
      r8(40, L.R8(33)), r8(48, L.R8(32)), r8(56, L.R8(34));
      std::string face;
      if (!Cp932Of(L.Str(58), f::text::facename.size - 1, &face)) return false;
      // The font kind, character set and pitch and family follow from the face name, so positions
      // 37, 43 and 44, though filled in when reading, are ignored when writing.
      const ResolvedFace resolved = ResolveFaceName(face);
      byte(72, static_cast<std::uint8_t>(resolved.kind));
      for (int p = 38; p <= 42; ++p) byte(73 + (p - 38), L.Byte(p));
      byte(78, L.Byte(25));
      word(82, L.Word(26));
      r8(88, L.R8(36));
      for (int p = 49; p <= 53; ++p) byte(130 + (p - 49), L.Byte(p));
      if (resolved.kind == 1) {
        byte(136, resolved.charset), byte(137, resolved.pitch_and_family);
        for (int p = 45; p <= 48; ++p) byte(138 + (p - 45), L.Byte(p));
      } else {
        // Clears the six bytes that belong to fonts of kind 1, so that a text rewritten in place
        // from such a font does not keep its old font's values.
        for (int offset = 136; offset <= 141; ++offset) byte(offset, 0);
      }
      r8(144, L.R8(31)), r8(152, L.R8(35));
      geometry::SetText(head, f::text::facename, face);
      // Positions 54 to 56 are not used either: the digit symbols and the digit count come from
      // the drawing's own values, or are a comma, a point and 3 when the records go to the buffer
      // or there is no drawing.
      if (into == Into::kDrawing && doc) {
        const document::DrawingTextValues& values = doc->text_values();
        byte(194, values.digit_symbol), byte(195, values.decimal_symbol);
        byte(196, static_cast<std::uint8_t>(values.digit_count));
      } else {
        byte(194, ','), byte(195, '.'), byte(196, 3);
      }
      byte(197, L.Byte(57));
      // Type-specific: for a plain text the caller's value is not stored.
      if (type == geometry::OBJ_NUMTEXT) Set(head, f::text::value, numeric_value);
      break;
    }
    case geometry::OBJ_BLOCK:
      byte(16, L.Byte(37)), byte(17, L.Byte(38)), word(20, L.Word(40));
      r8(80, L.R8(13)), r8(88, L.R8(14)), r8(96, L.R8(32)), r8(104, L.R8(15)), r8(112, L.R8(16));
      r8(120, L.R8(19));
      if (!name(24)) return false;
      break;
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      byte(16, L.Byte(37)), byte(17, L.Byte(38)), byte(18, L.Byte(22)), byte(19, L.Byte(39));
      word(20, L.Word(40));
      if (type == geometry::OBJ_POLYLINE) {
        head->Set<std::uint32_t>(24, static_cast<std::uint32_t>(L.I4(23)));
        r8(48, L.R8(17)), r8(56, L.R8(18));
      }
      break;
    case geometry::OBJ_3DLINE:
      r8(16, L.R8(13)), r8(24, L.R8(14)), r8(32, L.R8(32)), r8(40, L.R8(15)), r8(48, L.R8(16));
      r8(56, L.R8(33));
      break;
    case geometry::OBJ_3DHOLE:
      word(16, L.Word(41));
      break;
    case geometry::OBJ_RECTITEM:
      for (int p = 13; p <= 16; ++p) r8(16 + 8 * (p - 13), L.R8(p));
      head->Set<std::int32_t>(48, L.I2(40));
      break;
    case geometry::OBJ_PACKAGE: {
      byte(16, L.Byte(37)), byte(17, L.Byte(38)), word(20, L.Word(40));
      const long long pid1 = 32767LL * L.I2(43) + L.I2(44), pid2 = 32767LL * L.I2(45) + L.I2(46);
      head->Set<std::int32_t>(24, static_cast<std::int32_t>(pid1));
      head->Set<std::int32_t>(28, static_cast<std::int32_t>(pid2));
      if (!name(24)) return false;
      break;
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      byte(16, L.Byte(37)), byte(17, L.Byte(38)), byte(18, L.Byte(42)), word(20, L.Word(40));
      r8(80, L.R8(13)), r8(88, L.R8(14)), r8(96, L.R8(32)), r8(104, L.R8(15)), r8(112, L.R8(16));
      r8(120, L.R8(33));
      if (type == geometry::OBJ_CAMERA)
        for (int p = 27; p <= 30; ++p) r8(160 + 8 * (p - 27), L.R8(p));
      if (!name(24)) return false;
      break;
  }
  return true;
}

// The records of the primitive the list describes, or a status: refused
// for a type without a layout (none is built) or text the program's code
// page cannot hold. `members_follow` tells a head whose members the plug-in
// is still to add as further primitives.
struct Built {
  // Texts take as many records as their string needs; every other layout
  // fits in the few records kept here, so that building one costs no
  // allocation.
  std::array<PrimitiveRecord, 3> fixed;
  std::vector<PrimitiveRecord> text;
  // Points into `fixed` or into `text` of this same object. A copy would still point into the
  // original, so a Built is filled in place through a reference and must outlive the use of its
  // records.
  PrimitiveRecord* records = nullptr;
  int count = 0;
  bool members_follow = false;
  // Tells a failed allocation from a list that cannot be built; both make BuildRecords return
  // false.
  bool memory = true;
};

// Returns false without having stored anything in the drawing or buffer, since all work is done on
// `out`. The caller then has only to set its result to -1.
bool BuildRecords(const PrimitiveArgs& L, Into into, const COrvaneDoc* doc, TextStyle& command_setting, Built& out) {
  const int type = L.I4(1) & 0xFF;
  const int layout = LayoutRecords(type);
  // A polygon has a layout for reading its header, but it cannot be built from a list, so it is
  // turned away here together with the types that have none.
  if (layout == 0 || type == geometry::OBJ_POLYGON) return false;
  std::string characters;
  double numeric_value = 0.0;
  int count = layout;
  if (type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) {
    if (!Cp932Of(L.Str(24), geometry::kMaxTextLength, &characters)) return false;
    if (type == geometry::OBJ_NUMTEXT) {
      numeric_value = platform::ParseDouble(characters);
      // Infinity and not-a-number are refused before they can reach the formatting or the stored
      // value.
      if (!std::isfinite(numeric_value)) return false;
      std::string formatted;
      if (into == Into::kDrawing) {
        TextStyle style = ApplicationNumberStyle();
        // For the drawing, the text is formatted with a copy of the application's setting; if that
        // fails, the characters the plug-in gave are kept. For the buffer, the command's own
        // setting is used, and FormatCommandNumber changes its item byte.
        if (text::FormatNumberText(numeric_value, &formatted, &style) != 0) formatted = characters;
      } else {
        formatted = FormatCommandNumber(numeric_value, command_setting);
      }
      characters = std::string(platform::TruncateCp932(formatted, geometry::kMaxTextLength));
    }
    // The size follows from the final CP932 bytes, so it must be computed after formatting and
    // shortening. The same string is stored further down.
    count = geometry::TextRecordCount(characters.size());
  }
  // The choice depends on the count, not on the type. The array is cleared first, so that fields
  // the layout does not write are zero.
  if (count <= static_cast<int>(out.fixed.size())) {
    out.fixed = {};
    out.records = out.fixed.data();
  } else {
    try {
      out.text.assign(static_cast<std::size_t>(count), PrimitiveRecord{});
    } catch (const std::bad_alloc&) {
      out.memory = false;
      return false;
    }
    out.records = out.text.data();
  }
  out.count = count;
  PrimitiveRecord* head = out.records;
  // Every record behind the head is marked as a continuation, so that a walk does not take it for
  // a primitive of its own.
  for (int k = 1; k < count; ++k) head[k].set_type(geometry::CMARK);
  WriteHeader(L, head);
  // Position 9 is not trusted for the size: the count is that of the records really built. Heads
  // with members replace it at the end.
  head->set_nrec(static_cast<std::uint16_t>(count));
  if (!WriteLayoutFields(L, into, doc, head, numeric_value)) return false;
  if ((type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) && geometry::StoreTextString(head, characters) != 0)
    return false;
  // Polyline, 3D polyline and package heads count the members the plug-in
  // adds behind them as further primitives.
  if (type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY || type == geometry::OBJ_PACKAGE) {
    // Now the head announces its members although only the head itself has been built. A polyline
    // with 5 in position 9 is one record whose count says 5, and members_follow becomes true; with
    // 1 it is complete and is checked when added.
    head->set_nrec(L.Word(9));
    out.members_follow = head->nrec() > 1;
  }
  return true;
}

// 104's path: the index in the drawing, or -1. A primitive that does not
// pass the drawing's record checks is taken back (a head whose members
// are still to come is checked when they are there).
void AddToDrawing(COrvaneDoc& doc, const PrimitiveArgs& L, TextStyle& setting, std::int32_t* result) {
  Built built;
  if (!BuildRecords(L, Into::kDrawing, &doc, setting, built)) {
    *result = -1;
    return;
  }
  // The mark must be taken before the addition, because KeepSoundAddition needs the state from
  // before it to go back to.
  const DrawingMark mark = MarkDrawing(doc);
  const int index = doc.AddPrimitive(built.count, built.records);
  // A head whose members are still to come would announce records that are not there yet, so the
  // soundness check is skipped for it.
  if (index < 0 || (!built.members_follow && !KeepSoundAddition(doc, mark))) {
    *result = -1;
    return;
  }
  doc.SetModifiedFlag();
  *result = index;
}

// 142's path: the index in the record buffer, or -1 (the buffer as it
// was). The end marker goes right behind the records written.
void AppendToBuffer(COptCommand& command, const COrvaneDoc* doc, const PrimitiveArgs& L, std::int32_t* result) {
  RecordStore& buffer = command.CommandRecordBuffer;
  Built built;
  if (!BuildRecords(L, Into::kBuffer, doc, command.TextSetting, built)) {
    // Only a lack of memory is shown to the user; a type or text that cannot be built is reported
    // through the -1 alone.
    if (!built.memory) platform::ShowMessage(kOutOfMemory);
    *result = -1;
    return;
  }
  // The index of the new primitive is the count before appending, so it has to be read first.
  const int index = buffer.count();
  *result = buffer.Append(built.records, built.count) ? index : -1;
}

// --- The events.

HeadWalk g_drawing_walk, g_buffer_walk;

// 103 and 141: I4 index, then the list.
std::int32_t ReadFromDrawing(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t index = *static_cast<std::int32_t*>(args[0].value);
  if (!IsHeadIn(doc->records(), doc->used_count(), index, g_drawing_walk)) return ORV_OPTCMD_REFUSED;
  const PrimitiveRecord* head = doc->records() + index;
  // The step is capped at the used records, so that a last primitive claiming more than the
  // drawing holds is not read past the end. The index takes the first argument, which puts
  // position p at args[p].
  return ReadPrimitive(head, std::min(geometry::RecordStep(*head), doc->used_count() - index), PrimitiveArgs(args + 1));
}
// Reading the buffer needs no bound drawing, unlike event 103.
std::int32_t ReadFromBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  const RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  const std::int32_t index = *static_cast<std::int32_t*>(args[0].value);
  if (!IsHeadIn(buffer.data(), buffer.count(), index, g_buffer_walk)) return ORV_OPTCMD_REFUSED;
  const PrimitiveRecord* head = buffer.data() + index;
  return ReadPrimitive(head, std::min(geometry::RecordStep(*head), buffer.count() - index), PrimitiveArgs(args + 1));
}

// 104 and 142: the list, then I4 result. Type 51 builds nothing: 104
// leaves the result, 142 gives the index it would have taken.
constexpr int kPropertyType = geometry::OBJ_PROPERTY;
std::int32_t AddEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const PrimitiveArgs L(args);
  // In the adding events the list comes first, so the result is the 59th argument, right behind
  // position 58.
  std::int32_t& result = *static_cast<std::int32_t*>(args[kPrimitiveArgumentCount].value);
  if ((L.I4(1) & 0xFF) == kPropertyType) return ORV_OPTCMD_DONE;
  // The event answers done even when nothing could be added; the plug-in learns of that from the
  // index -1.
  AddToDrawing(*doc, L, CommandOf(session).TextSetting, &result);
  return ORV_OPTCMD_DONE;
}
std::int32_t AppendEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  const PrimitiveArgs L(args);
  std::int32_t& result = *static_cast<std::int32_t*>(args[kPrimitiveArgumentCount].value);
  if ((L.I4(1) & 0xFF) == kPropertyType) {
    // The buffer does not grow here, so the next primitive appended gets this same index.
    result = command.CommandRecordBuffer.count();
    return ORV_OPTCMD_DONE;
  }
  // The drawing may be null here: what is written for the buffer does not use it.
  AppendToBuffer(command, DrawingOf(session), L, &result);
  return ORV_OPTCMD_DONE;
}

// 354 and 355: I4 index, then the list. The primitive is rewritten in
// place from 104's positions: no record is added, removed or moved, so the
// record count the list gives must lie within the records the primitive
// already spans; a text keeps its characters. In the drawing a rewrite
// that leaves the primitive unsound is taken back.
int RewriteCount(const PrimitiveArgs& L) {
  // The count the rewritten primitive will have. Fixed types ignore position 9, types of variable
  // size take it from there, and 0 means that only the header is rewritten, as for a polygon.
  switch (L.I4(1) & 0xFF) {
    case geometry::OBJ_POINT: case geometry::OBJ_LINE: case geometry::OBJ_RECTITEM:
      return 1;
    case geometry::OBJ_CIRCLE: case geometry::OBJ_ARC:
      return 2;
    case geometry::OBJ_TEXT: case geometry::OBJ_BLOCK: case geometry::OBJ_POLYLINE: case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DLINE: case geometry::OBJ_NUMTEXT: case geometry::OBJ_3DHOLE: case geometry::OBJ_PACKAGE:
    case geometry::OBJ_CAMERA: case geometry::OBJ_LIGHT:
      return L.Word(9);
    default:
      return 0;  // the header alone
  }
}
template <bool kBuffer>
std::int32_t RewriteEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  // The buffer form needs a drawing too: it takes the digit symbols from it and sets its modified
  // flag at the end.
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  PrimitiveRecord* records = kBuffer ? buffer.data() : doc->records();
  const int used = kBuffer ? buffer.count() : doc->used_count();
  const std::int32_t index = *static_cast<std::int32_t*>(args[0].value);
  if (!IsHeadIn(records, used, index, kBuffer ? g_buffer_walk : g_drawing_walk)) return ORV_OPTCMD_REFUSED;
  PrimitiveRecord* head = records + index;
  const int span = std::min(geometry::RecordStep(*head), used - index);
  const PrimitiveArgs L(args + 1);
  const int type = L.I4(1) & 0xFF;
  const int count = RewriteCount(L);
  // The count must also cover the fields of the new type. For a text in a primitive of 5 records,
  // a 7 in position 9 is refused as reaching into the next primitive, and a 3 because the layout
  // needs 4.
  if (count > span || (count > 0 && count < LayoutRecords(type))) return ORV_OPTCMD_REFUSED;
  double value = 0.0;
  if (type == geometry::OBJ_NUMTEXT) {
    std::string cp932;
    if (!Cp932Of(L.Str(24), geometry::kMaxTextLength, &cp932)) return ORV_OPTCMD_REFUSED;
    // The number is checked before anything is written, so a refusal here needs no taking back.
    value = platform::ParseDouble(cp932);
    if (!std::isfinite(value)) return ORV_OPTCMD_REFUSED;
  }
  // A copy of the whole span, taken before the first write, since WriteLayoutFields can fail after
  // changing fields and a refused rewrite must leave the primitive as it was.
  const std::vector<PrimitiveRecord> kept(head, head + span);
  auto take_back = [&] {
    std::copy(kept.begin(), kept.end(), head);
    return ORV_OPTCMD_REFUSED;
  };
  WriteHeader(L, head);
  if (count > 0) {
    head->set_nrec(static_cast<std::uint16_t>(count));
    // The primitive may have had another type before, so its second record is marked again as a
    // continuation.
    if (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) head[1].set_type(geometry::CMARK);
    if (type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) {
      head[1].set_type(geometry::CMARK);
      head[2].set_type(geometry::CMARK);
    }
    // Both forms write as for the drawing. A point rewritten in the buffer therefore takes its
    // height from position 32, whereas event 142 takes it from 17.
    if (!WriteLayoutFields(L, Into::kDrawing, doc, head, value)) return take_back();
  } else {
    // With the header alone rewritten, position 9 is ignored and the primitive keeps its old
    // count, so the walk to the next primitive still works.
    head->set_nrec(kept[0].nrec());
  }
  if (!kBuffer && !(doc->ValidateRecords(0, index) == 0 && doc->ValidateRecords(0, index) == 0)) return take_back();
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}

// 111 and 149: BSTR text, x, y, h, kaiten, I4 genten, I4 index out.
std::int32_t TextEvent(OptionCommandSession& session, OrvOptCmdArg* args, TextTarget target) {
  COrvaneDoc* doc = DrawingOf(session);
  if (target == TextTarget::kDrawing && !doc) return ORV_OPTCMD_NOTHING_BOUND;
  const char* utf8 = *static_cast<char**>(args[0].value);
  auto r8 = [args](int i) { return *static_cast<double*>(args[i].value); };
  // The two zeros are the link and the item. The returned bool is not needed: it is false only for
  // a drawing target without a drawing, which was answered above. Any other failure shows as -1 in
  // the index.
  BuildTextPrimitive(CommandOf(session), doc, geometry::OBJ_TEXT, target, 0, utf8, r8(1), r8(2), r8(3), r8(4),
                     *static_cast<std::int32_t*>(args[5].value), 0, static_cast<std::int32_t*>(args[6].value));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddTextEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  return TextEvent(session, args, TextTarget::kDrawing);
}
std::int32_t AppendTextEvent(OptionCommandSession& session, OrvOptCmdArg* args) {
  return TextEvent(session, args, TextTarget::kRecordBuffer);
}

// 237, 238: the command's text setting as five doubles (height, width,
// spacing, slant, line spacing), the 21 bytes from the font kind on (72-92)
// and the face; the first I2 is not read. Setting it takes the font kind,
// character set and pitch and family from the face and, with a drawing,
// makes it the text setting new texts take.
constexpr int kSettingBytes = 21;
std::int32_t GetTextSetting(OptionCommandSession& session, OrvOptCmdArg* args) {
  const TextStyle& s = CommandOf(session).TextSetting;
  for (int k = 0; k < 5; ++k) *static_cast<double*>(args[1 + k].value) = text::StyleDouble(s, sf::kHeight + 8 * k);
  // Each byte is widened without its sign, so 0xFF is given as 255. On the way back SetTextSetting
  // keeps the low byte, so both 255 and -1 store 0xFF.
  for (int k = 0; k < kSettingBytes; ++k)
    *static_cast<std::int16_t*>(args[6 + k].value) = s.bytes[sf::kFontKind + k];
  return ReplaceString(args, 27, platform::Cp932ToUtf8(text::StyleFaceName(s))) ? ORV_OPTCMD_DONE
                                                                                 : ORV_OPTCMD_REFUSED;
}
std::int32_t SetTextSetting(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  std::string face;
  // Converted before the setting is touched, so a face that the code page cannot hold leaves the
  // old setting whole.
  if (!Cp932Of(*static_cast<char**>(args[27].value), sf::kFaceSize - 1, &face)) return ORV_OPTCMD_REFUSED;
  TextStyle& s = command.TextSetting;
  for (int k = 0; k < 5; ++k) text::SetStyleDouble(&s, sf::kHeight + 8 * k, *static_cast<double*>(args[1 + k].value));
  for (int k = 0; k < kSettingBytes; ++k)
    s.bytes[sf::kFontKind + k] = static_cast<std::uint8_t>(*static_cast<std::int16_t*>(args[6 + k].value));
  text::SetStyleFaceName(&s, face);
  // Must follow the loop, which has just copied the plug-in's own font kind; the values found for
  // the face then replace it.
  const ResolvedFace resolved = ResolveFaceName(face);
  s.bytes[sf::kFontKind] = static_cast<std::uint8_t>(resolved.kind);
  s.bytes[sf::kCharset] = resolved.charset;
  s.bytes[sf::kPitchAndFamily] = resolved.pitch_and_family;
  if (DrawingOf(session))
    if (command::CommandApp* app = command::TheCommandApp()) app->CurrentTextSetting().style = s;
  return ORV_OPTCMD_DONE;
}

// Builds a row of 59 types. With the index first, position 13 has its type at types[13]; with the
// result last, at types[12]. As the table is constexpr, writing past the end of `types` would fail
// to compile.
constexpr EventRow MakeListRow(std::int32_t dispid, const char* name, EventHandler handler, bool index_first) {
  EventRow row{dispid, kAllGenerations, name, handler, kPrimitiveArgumentCount + 1, {}};
  const int first = index_first ? 1 : 0;
  for (int p = 0; p < kPrimitiveArgumentCount; ++p) row.types[first + p] = kTypes[static_cast<std::size_t>(p)];
  row.types[index_first ? 0 : kPrimitiveArgumentCount] = kI4;
  return row;
}

// The handlers cast their arguments by the types given here and do not check them, so a row and
// its handler must be changed together.
constexpr EventRow kRows[] = {
    MakeListRow(103, "ORV_OPTCMD_EVENT_READ_PRIMITIVE", ReadFromDrawing, true),
    MakeListRow(104, "ORV_OPTCMD_EVENT_ADD_PRIMITIVE", AddEvent, false),
    {111, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_TEXT", AddTextEvent, 7, {kStr, kR8, kR8, kR8, kR8, kI4, kI4}},
    MakeListRow(141, "ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE", ReadFromBuffer, true),
    MakeListRow(142, "ORV_OPTCMD_EVENT_APPEND_PRIMITIVE", AppendEvent, false),
    {149, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_TEXT", AppendTextEvent, 7, {kStr, kR8, kR8, kR8, kR8, kI4, kI4}},
    {237, kAllGenerations, "ORV_OPTCMD_EVENT_GET_TEXT_SETTING", GetTextSetting, 28,
     {kI2, kR8, kR8, kR8, kR8, kR8, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2,
      kI2, kI2, kI2, kI2, kI2, kStr}},
    {238, kAllGenerations, "ORV_OPTCMD_EVENT_SET_TEXT_SETTING", SetTextSetting, 28,
     {kI2, kR8, kR8, kR8, kR8, kR8, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2, kI2,
      kI2, kI2, kI2, kI2, kI2, kStr}},
    MakeListRow(354, "ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE", RewriteEvent<false>, true),
    MakeListRow(355, "ORV_OPTCMD_EVENT_REWRITE_BUFFER_PRIMITIVE", RewriteEvent<true>, true),
};

}  // namespace

std::span<const std::int32_t, kPrimitiveArgumentCount> PrimitiveArgumentTypes() { return kTypes; }

std::span<const EventRow> PrimitiveListEvents() { return kRows; }

ResolvedFace ResolveFaceName(std::string_view face) {
  ResolvedFace resolved;
  if (face.empty() || face == text::kVectorFontFace) return resolved;
  // A name that is neither empty nor the vector font's counts as kind 1 even if the font list does
  // not know it; the character set and pitch then keep their default values.
  resolved.kind = 1;
  text::FontListEntry found;
  if (text::LookupFont(face, &found) == 1) {
    resolved.charset = found.charset;
    resolved.pitch_and_family = found.pitch_and_family;
  }
  return resolved;
}

// The value is converted to the setting's unit, rounded, printed, grouped, and given its suffix.
// As a side effect the unit's kind is written into the setting's item byte, which
// BuildNumericTextRecords relies on.
std::string FormatCommandNumber(double value, TextStyle& setting) {
  const int unit = setting.bytes[sf::kUnit];
  double v = text::ConvertUnitValue(value, unit);
  std::string suffix;
  text::GetUnitSuffix(unit, &suffix);
  setting.bytes[sf::kItem] = static_cast<std::uint8_t>(text::GetUnitKind(unit));
  if (setting.bytes[sf::kUnitDisplay] == 0) suffix.clear();
  // Read as a signed byte, so a negative count is possible and rounds to the left of the decimal
  // point: with -1, 127 becomes 130.
  const int digits = static_cast<std::int8_t>(setting.bytes[sf::kDecimalCount]);
  const std::uint8_t flags = setting.bytes[sf::kNumericFlags];
  // Rounds half away from zero at the digit count.
  const double scale = std::pow(10.0, digits);
  double whole = 0.0;
  // modf keeps the sign on both parts, so the step away from zero works for negative values too.
  // With two digits, 2.375 gives 237 and 0.5 and becomes 2.38, and -2.375 becomes -2.38.
  double fraction = std::modf(v * scale, &whole);
  if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1.0 : -1.0;
  v = whole / scale;
  if (flags & sf::kRoundToFive) {
    // Halves of the place before the last.
    const double coarse = std::pow(10.0, digits - 1);
    // Makes the last digit 0 or 5. With two digits, 2.37 is scaled to 23.7; a fraction from 0.25
    // up to 0.75 becomes a half, giving 2.35. 2.32 goes down to 2.30, and 2.38 goes up to 2.40.
    fraction = std::modf(v * coarse, &whole);
    const double magnitude = std::fabs(fraction), sign = fraction < 0 ? -1.0 : 1.0;
    if (magnitude >= 0.75) whole += sign;
    else if (magnitude >= 0.25) whole += 0.5 * sign;
    v = whole / coarse;
  }
  std::string number = geometry::FormatDoubleString(v, digits > 0 ? digits : geometry::kDecimalsWhole);
  // Zeros are removed only behind a decimal point, otherwise 100 would turn into 1. 2.50 becomes
  // 2.5, and 3.00 loses its point as well and becomes 3.
  if ((flags & sf::kDropTrailingZeros) && number.find('.') != std::string::npos) {
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
  }
  // Without a decimal point the whole string is the integer part.
  const std::size_t point = std::min(number.find('.'), number.size());
  std::string out;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    // A comma goes in wherever a multiple of three digits is left before the point, but not at the
    // start or right behind a sign. In -123456.78 the point is at 7, so the comma falls at 4,
    // giving -123,456.78, while position 1 is skipped.
    if (i < point && (flags & sf::kGroupDigits) && i > 0 && (point - i) % 3 == 0 && number[i - 1] != '-' &&
        number[i - 1] != '+')
      out.push_back(',');
    out.push_back(c);
  }
  return out + suffix;
}

bool BuildTextPrimitive(COptCommand& command, COrvaneDoc* doc, int kind, TextTarget target, int link,
                        std::string_view utf8, double x, double y, double h, double kaiten, int genten, int item,
                        std::int32_t* index) {
  if (target == TextTarget::kDrawing && !doc) return false;
  // A list of the plug-in's shape over local values, so that the text
  // takes exactly 104's or 142's path.
  std::int32_t i4[kPrimitiveArgumentCount + 1] = {};
  std::int16_t i2[kPrimitiveArgumentCount] = {};
  double r8[kPrimitiveArgumentCount] = {};
  // The list needs a zero-terminated string that can be addressed through a char pointer, which a
  // view does not promise. This copy and `face` own the memory the list points to, so both must
  // live until the records are built.
  std::string text(utf8);
  char* strings[kPrimitiveArgumentCount] = {};
  const TextStyle& s = command.TextSetting;
  std::string face = platform::Cp932ToUtf8(text::StyleFaceName(s));
  // Index 23 is position 24, the text, and index 57 is position 58, the face.
  strings[23] = text.data();
  strings[57] = face.data();
  OrvOptCmdArg list[kPrimitiveArgumentCount];
  for (int p = 0; p < kPrimitiveArgumentCount; ++p) {
    const std::int32_t type = kTypes[static_cast<std::size_t>(p)];
    void* value = type == kI4 ? static_cast<void*>(&i4[p]) : type == kI2 ? static_cast<void*>(&i2[p])
                  : type == kR8 ? static_cast<void*>(&r8[p]) : static_cast<void*>(&strings[p]);
    list[p] = {type, 0, value};
  }
  // Positions not set below stay zero. Position 9 is one of them, since a text's record count is
  // worked out from its string.
  const PrimitiveArgs L(list);
  L.I4(1) = kind;
  PrimitiveRecord current{};
  if (doc) {
    doc->GetCurrentAttributes(&current);
  } else {
    current.set_attr(1), current.set_color(1), current.set_ltype(1), current.set_width(1), current.set_group(1);
  }
  // The layer is spread over two positions, the low eight bits and the next four: layer 0x123
  // gives 0x23 and 1.
  L.I4(3) = current.layer() & 0xFF, L.I4(4) = (current.layer() >> 8) & 0x0F;
  L.I4(5) = current.color(), L.I4(6) = current.ltype(), L.I4(7) = current.width();
  L.I4(10) = current.group();
  L.I4(12) = link;
  L.R8(13) = x, L.R8(14) = y, L.R8(17) = h, L.R8(31) = kaiten;
  L.I2(26) = static_cast<std::int16_t>(genten & 0xFFFF);
  L.I2(51) = static_cast<std::int16_t>(item & 0xFFFF);
  // Stored as the byte 0xFF, which ReadPrimitive gives back as -1.
  L.I2(25) = 255;
  L.R8(32) = text::StyleDouble(s, sf::kHeight), L.R8(33) = text::StyleDouble(s, sf::kWidth);
  L.R8(34) = text::StyleDouble(s, sf::kSpacing), L.R8(35) = text::StyleDouble(s, sf::kSlant);
  L.R8(36) = text::StyleDouble(s, sf::kLineSpacing);
  for (int p = 38; p <= 42; ++p) L.I2(p) = s.bytes[sf::kBoxText + (p - 38)];
  for (int p = 45; p <= 48; ++p) L.I2(p) = s.bytes[sf::kItalic + (p - 45)];
  L.I2(49) = s.bytes[sf::kUnit], L.I2(50) = s.bytes[sf::kUnitDisplay];
  L.I2(52) = s.bytes[sf::kHi5], L.I2(53) = s.bytes[sf::kNumericFlags];
  L.I2(57) = s.bytes[sf::kDecimalCount];
  if (target == TextTarget::kDrawing)
    AddToDrawing(*doc, L, command.TextSetting, index);
  else
    AppendToBuffer(command, doc, L, index);
  return true;
}

}  // namespace command::optcmd

namespace command::optcmd {

// Gives the number of records, or -1 when memory runs out or the string cannot be stored;
// `records` must not be used then. Nothing is added to the drawing or the buffer, which is left to
// the caller. The command's setting is changed on the way: its item, its box flag and, if missing,
// its height.
int BuildNumericTextRecords(COptCommand& command, COrvaneDoc* doc, double value, std::string_view prefix, double x,
                            double y, double h, double kaiten, int genten, std::vector<PrimitiveRecord>* records) {
  TextStyle& s = command.TextSetting;
  const std::string characters(
      platform::TruncateCp932(std::string(prefix) + FormatCommandNumber(value, s), geometry::kMaxTextLength));
  const int count = geometry::TextRecordCount(characters.size());
  try {
    records->assign(static_cast<std::size_t>(count), PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  PrimitiveRecord* head = records->data();
  if (doc) {
    doc->GetCurrentAttributes(head);
  } else {
    head->set_attr(1), head->set_color(1), head->set_ltype(1), head->set_width(1), head->set_group(1);
  }
  head->set_type(geometry::OBJ_NUMTEXT);
  Set(head, f::text::x, x), Set(head, f::text::y, y), Set(head, f::text::h, h);
  Set(head, f::text::kaiten, kaiten);
  Set(head, f::text::genten, static_cast<std::uint16_t>(genten & 0xFFFF));
  Set(head, f::text::value, value);
  // A setting without a height takes the default style's.
  if (!(text::StyleDouble(s, sf::kHeight) > 0)) {
    TextStyle fallback{};
    if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&fallback);
    text::SetStyleDouble(&s, sf::kHeight, text::StyleDouble(fallback, sf::kHeight));
  }
  const fileio::DrawingSettings* file = DrawingFileSettings(doc);
  // Sizes are multiplied by the file's unit factor unless the setting is independent of scale or
  // there are no file settings. With a factor of 10, a height of 3 is stored as 30. The slant is
  // stored without the factor.
  const double factor = s.bytes[sf::kScaleIndependent] != 0 || !file ? 1.0 : file->unit_factor;
  Set(head, f::text::takasa, text::StyleDouble(s, sf::kHeight) * factor);
  Set(head, f::text::haba, text::StyleDouble(s, sf::kWidth) * factor);
  Set(head, f::text::kankaku, text::StyleDouble(s, sf::kSpacing) * factor);
  Set(head, f::text::pitch, text::StyleDouble(s, sf::kLineSpacing) * factor);
  Set(head, f::text::katamuki, text::StyleDouble(s, sf::kSlant));
  // Numeric texts are never box texts.
  s.bytes[sf::kBoxText] = 0;
  const std::uint8_t font_kind = s.bytes[sf::kFontKind];
  Set(head, f::text::fonttype, font_kind);
  Set(head, f::text::rectflag, 0);
  Set(head, f::text::pitchflag, s.bytes[sf::kPitchFlag]);
  Set(head, f::text::pointflag, s.bytes[sf::kPointUnit]);
  Set(head, f::text::scaleflag, s.bytes[sf::kScaleIndependent]);
  Set(head, f::text::tateflag, s.bytes[sf::kVertical]);
  Set(head, f::text::style, -1);
  // Fonts of other kinds have no use for these fields, so no face name is stored for them;
  // ReadPrimitive reports an empty face as the vector font.
  if (font_kind == 1) {
    Set(head, f::text::charset, s.bytes[sf::kCharset]);
    Set(head, f::text::family, s.bytes[sf::kPitchAndFamily]);
    Set(head, f::text::italic, s.bytes[sf::kItalic]);
    Set(head, f::text::bold, s.bytes[sf::kBold]);
    Set(head, f::text::underline, s.bytes[sf::kUnderline]);
    Set(head, f::text::strikeout, s.bytes[sf::kStrikeout]);
    geometry::SetText(head, f::text::facename, text::StyleFaceName(s));
  }
  Set(head, f::text::unit, s.bytes[sf::kUnit]);
  Set(head, f::text::unitdisp, s.bytes[sf::kUnitDisplay]);
  Set(head, f::text::item, s.bytes[sf::kItem]);  // the unit's kind, set by the number format
  Set(head, f::text::hi5, s.bytes[sf::kHi5]);
  Set(head, f::text::textflag, s.bytes[sf::kNumericFlags]);
  // The same fixed symbols and digit count that WriteLayoutFields gives to texts bound for the
  // buffer, even when a drawing is at hand.
  Set(head, f::text::dgsymbol, ','), Set(head, f::text::decsymbol, '.'), Set(head, f::text::nodg, 3);
  Set(head, f::text::nodec, static_cast<std::int8_t>(s.bytes[sf::kDecimalCount]));
  if (geometry::StoreTextString(head, characters) != 0) return -1;
  return count;
}

}  // namespace command::optcmd
