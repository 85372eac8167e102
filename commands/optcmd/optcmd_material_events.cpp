#include "commands/optcmd/optcmd_material_events.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_access.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"

namespace command::optcmd {

namespace {

using namespace event_access;
using document::COrvaneDoc;

// Where each argument after the material number travels in the 1360-byte
// record: a 32-bit word, a double, a colour (three bytes, the low three
// bytes of the argument) or a NUL-terminated CP932 string of `size` bytes.
enum class Field { kWord, kDouble, kColour, kString };
struct MaterialField {
  Field kind;
  int offset;
  int size = 0;  // strings: the field's bytes, its NUL included
};
constexpr MaterialField kFields[] = {
    {Field::kWord, 0},       {Field::kString, 4, 32},   {Field::kColour, 37},    {Field::kColour, 41},
    {Field::kDouble, 48},    {Field::kDouble, 56},      {Field::kColour, 65},    {Field::kDouble, 72},
    {Field::kDouble, 80},    {Field::kWord, 88},        {Field::kDouble, 96},    {Field::kWord, 104},
    {Field::kDouble, 112},   {Field::kDouble, 120},     {Field::kDouble, 128},   {Field::kWord, 136},
    {Field::kString, 140, 268},
    {Field::kDouble, 408},   {Field::kDouble, 416},     {Field::kDouble, 424},   {Field::kDouble, 432},
    {Field::kWord, 440},     {Field::kWord, 444},       {Field::kString, 448, 264},
    {Field::kDouble, 712},   {Field::kDouble, 720},     {Field::kDouble, 728},   {Field::kDouble, 736},
    {Field::kWord, 744},     {Field::kWord, 748},       {Field::kString, 752, 264},
    {Field::kDouble, 1016},  {Field::kDouble, 1024},    {Field::kDouble, 1032},  {Field::kDouble, 1040},
    {Field::kWord, 1048},    {Field::kWord, 1052},      {Field::kString, 1056, 264},
    {Field::kDouble, 1320},  {Field::kDouble, 1328},    {Field::kDouble, 1336},  {Field::kDouble, 1344},
    {Field::kWord, 1352},
};
static_assert(std::size(kFields) == 43, "the material number and 43 fields");

std::uint8_t* MaterialBytes(OptionCommandSession& session, std::int32_t number) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc || number < 0 || number >= document::kMaterialSlots) return nullptr;
  return doc->reference_expansion().tables.material(number);
}

// 459 (generation 2: 458): the record's fields into the arguments. A string
// the plug-in cannot be given (no memory) keeps what it held.
std::int32_t ReadMaterial(OptionCommandSession& session, OrvOptCmdArg* args) {
  const std::uint8_t* m = MaterialBytes(session, I4(args, 0));
  if (!m) return ORV_OPTCMD_DONE;
  for (int k = 0; k < static_cast<int>(std::size(kFields)); ++k) {
    const MaterialField& f = kFields[k];
    const int arg = k + 1;
    switch (f.kind) {
      case Field::kWord: std::memcpy(&I4(args, arg), m + f.offset, 4); break;
      case Field::kDouble: std::memcpy(&R8(args, arg), m + f.offset, 8); break;
      case Field::kColour:
        I4(args, arg) = m[f.offset] | m[f.offset + 1] << 8 | m[f.offset + 2] << 16;
        break;
      case Field::kString: {
        const char* text = reinterpret_cast<const char*>(m + f.offset);
        ReplaceString(args, arg, platform::Cp932ToUtf8(std::string_view(text, strnlen(text, f.size))));
        break;
      }
    }
  }
  return ORV_OPTCMD_DONE;
}

// 460 (generation 2: 459): the arguments into the record. A name or picture
// path longer than its field is cut at a whole CP932 character; the rest of
// the field is cleared so that nothing of an older, longer string stays.
std::int32_t WriteMaterial(OptionCommandSession& session, OrvOptCmdArg* args) {
  std::uint8_t* m = MaterialBytes(session, I4(args, 0));
  if (!m) return ORV_OPTCMD_DONE;
  for (int k = 0; k < static_cast<int>(std::size(kFields)); ++k) {
    const MaterialField& f = kFields[k];
    const int arg = k + 1;
    switch (f.kind) {
      case Field::kWord: std::memcpy(m + f.offset, &I4(args, arg), 4); break;
      case Field::kDouble: std::memcpy(m + f.offset, &R8(args, arg), 8); break;
      case Field::kColour: {
        const auto colour = static_cast<std::uint32_t>(I4(args, arg));
        m[f.offset] = colour & 0xFF, m[f.offset + 1] = colour >> 8 & 0xFF, m[f.offset + 2] = colour >> 16 & 0xFF;
        break;
      }
      case Field::kString: {
        const std::string cp932 = platform::Utf8ToCp932(Str(args, arg));
        const std::string_view kept = platform::TruncateCp932(cp932, static_cast<std::size_t>(f.size - 1));
        std::memset(m + f.offset, 0, static_cast<std::size_t>(f.size));
        std::memcpy(m + f.offset, kept.data(), kept.size());
        break;
      }
    }
  }
  return ORV_OPTCMD_DONE;
}

// 461 (generation 2: 460): the first material number from Start on that no
// live primitive uses, or -1.
std::int32_t FreeMaterial(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  I4(args, 1) = doc->GetFreeMaterial(I4(args, 0));
  return ORV_OPTCMD_DONE;
}

}  // namespace

std::int32_t GetMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return ReadMaterial(session, args); }
std::int32_t SetMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return WriteMaterial(session, args); }
std::int32_t FreeMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args) { return FreeMaterial(session, args); }

}  // namespace command::optcmd
