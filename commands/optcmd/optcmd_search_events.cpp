/*
 * Answers the events that search primitives by link number, attribute or criteria, change one
 * attribute of the selected ones, and format a number as text. Each handler reads its inputs from
 * the argument list by position and writes its result back into the same list, while the return
 * code says whether the event ran. Most handlers are templates, so the drawing and the command's
 * record buffer share one walk and differ in where the records come from. The table at the end
 * ties event numbers to handlers and argument types.
 */
#include "commands/optcmd/optcmd_search_events.h"

#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_argument_list.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "text/style_record.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

// Neither accessor checks the argument's type or its pointer, so the index and width used here
// must agree with the handler's row in kRows.
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}

// The records an event walks: the drawing's used records or the buffer's.
struct Records {
  PrimitiveRecord* data = nullptr;
  int count = 0;
};
// The result borrows the store's or the drawing's memory and is fetched anew for each event; it
// must not be kept across anything that could move the records.
Records RecordsOf(OptionCommandSession& session, bool buffer) {
  if (buffer) {
    RecordStore& store = CommandOf(session).CommandRecordBuffer;
    return {store.data(), store.count()};
  }
  COrvaneDoc* doc = DrawingOf(session);
  return doc ? Records{doc->records(), doc->used_count()} : Records{};
}

// 350, 351: by link number from a start index (the drawing's own finds).
template <bool kText>
std::int32_t FindByLink(OptionCommandSession& session, OrvOptCmdArg* a) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t start = I4(a, 1);
  // A start equal to the used count is accepted and simply leaves nothing to search. Outside the
  // range the result is set to -1 before refusing, whereas with no drawing bound it is left
  // untouched.
  if (start < 0 || start > doc->used_count()) {
    I4(a, 2) = -1;
    return ORV_OPTCMD_REFUSED;
  }
  // Link numbers are unsigned 16-bit values carried in a signed argument, so -1 has to become
  // 65535 before the search.
  const int link = static_cast<std::uint16_t>(I2(a, 0));
  I4(a, 2) = kText ? doc->FindTextByLink(link, start) : doc->FindRecordByLink(link, start);
  return ORV_OPTCMD_DONE;
}

// --- One attribute by kind: 1 group, 2 byte 3, 3 layer, 4 colour, 5 line
// type, 6 width, 7 type, 8 flags, 9 material, 10 link number.

bool KnownKind(std::int32_t kind) { return kind >= 1 && kind <= 10; }

// Whether the primitive's field of the kind equals the value.
bool FieldEquals(const PrimitiveRecord& r, std::int32_t kind, std::int32_t value) {
  // The value is cut to the width of the field, so for a byte field 258 matches 2 and -1 matches
  // 255. An unknown kind equals nothing, which makes a search by it end with -1 and still report
  // done.
  const std::uint8_t low = static_cast<std::uint8_t>(value);
  switch (kind) {
    case 1: return r.group() == static_cast<std::uint16_t>(value);
    case 2: return r.bytes[3] == low;
    case 3: return r.bytes[2] == low;
    case 4: return r.color() == low;
    case 5: return r.ltype() == low;
    case 6: return r.width() == low;
    case 7: return r.type() == low;
    case 8: return r.flag() == low;
    case 9: return r.material() == low;
    case 10: return r.linkno() == static_cast<std::uint16_t>(value);
    default: return false;
  }
}

// Changes the field of the kind in a primitive of `available` readable
// records; a package's members keep theirs.
void ChangeField(PrimitiveRecord* r, int available, std::int32_t kind, std::int32_t value) {
  // Kinds that set an attribute number go on to SetRecordAttributes with the primitive's records;
  // kinds 2, 7, 8 and 10 write directly into the first record and return. The default also
  // returns, so -1 is never used as an index below.
  int attribute = -1;
  switch (kind) {
    case 1: attribute = geometry::kAttrGroup; break;
    case 3: attribute = geometry::kAttrLayer; break;
    case 4: attribute = geometry::kAttrColor; break;
    case 5: attribute = geometry::kAttrLineType; break;
    case 6: attribute = geometry::kAttrWidth; break;
    case 9: attribute = geometry::kAttrMaterial; break;
    case 2: r->bytes[3] = static_cast<std::uint8_t>(value); return;
    case 7: r->set_type(static_cast<std::uint8_t>(value)); return;
    case 8: r->set_flag(static_cast<std::uint8_t>(value)); return;
    case 10: r->set_linkno(static_cast<std::uint16_t>(value)); return;
    default: return;
  }
  int on[geometry::kAttrCount] = {}, values[geometry::kAttrCount] = {};
  on[attribute] = 1;
  values[attribute] = value;
  // One switch is on, so the other attributes stay as they are. A package passes a count of 1,
  // which limits the change to its own head record.
  geometry::SetRecordAttributes(r, r->type() == geometry::OBJ_PACKAGE ? 1 : available, on, values);
}

// 352, 353: every selected live primitive, stepping over packages whole.
template <bool kBuffer>
std::int32_t ChangeSelected(OptionCommandSession& session, OrvOptCmdArg* a) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!kBuffer && !doc) return ORV_OPTCMD_NOTHING_BOUND;
  const std::int32_t kind = I4(a, 0), value = I4(a, 1);
  if (!KnownKind(kind)) return ORV_OPTCMD_DONE;
  const Records r = RecordsOf(session, kBuffer);
  // A change of type in the drawing must leave it sound; it is taken back
  // whole otherwise.
  std::vector<PrimitiveRecord> kept;
  // The guard also implies that a drawing is bound, since the buffer variant may get here with a
  // null doc.
  const bool guard = !kBuffer && kind == 7;
  if (guard) kept.assign(r.data, r.data + r.count);
  for (int i = 0; i < r.count && r.data[i].type() != geometry::EMARK; i += geometry::RecordStep(r.data[i])) {
    PrimitiveRecord& p = r.data[i];
    if (!geometry::IsLive(p) || !(p.flag() & geometry::kFlagSelected)) continue;
    // A step may reach past the end of the records, so it is capped: a step of 4 at index 8 of 10
    // gives 2 readable records.
    ChangeField(&p, std::min(geometry::RecordStep(p), r.count - i), kind, value);
  }
  // The change stands only if two validations in a row return 0. Otherwise the copy goes back,
  // undoing the type change of all selected primitives and not just of one.
  if (guard && !(doc->ValidateRecords(0) == 0 && doc->ValidateRecords(0) == 0)) {
    std::copy(kept.begin(), kept.end(), r.data);
    return ORV_OPTCMD_REFUSED;
  }
  return ORV_OPTCMD_DONE;
}

// 356, 357: the first live primitive from the start whose field equals the
// value; packages' members are compared one by one.
template <bool kBuffer>
std::int32_t FindByAttribute(OptionCommandSession& session, OrvOptCmdArg* a) {
  if (!kBuffer && !DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const Records r = RecordsOf(session, kBuffer);
  const std::int32_t kind = I4(a, 0), value = I4(a, 1), start = I4(a, 2);
  std::int32_t& found = I4(a, 3);
  // Set before the range check, so a refused start and an unsuccessful search both leave -1.
  found = -1;
  if (start < 0 || start > r.count) return ORV_OPTCMD_REFUSED;
  // The walk trusts the start to be the first record of a primitive, because each step is worked
  // out from the record it stands on. Unlike the criteria search, it can return the index of a
  // package's member.
  for (int i = start; i < r.count && r.data[i].type() != geometry::EMARK;
       i += geometry::StepIntoPackages(r.data[i])) {
    if (geometry::IsLive(r.data[i]) && FieldEquals(r.data[i], kind, value)) {
      found = i;
      break;
    }
  }
  return ORV_OPTCMD_DONE;
}

// 358, 359: the first live primitive matching ten criteria (-1 any): type,
// flag mask, bytes 2 to 7, group, link number; packages are stepped over.
template <bool kBuffer>
std::int32_t FindByCriteria(OptionCommandSession& session, OrvOptCmdArg* a) {
  if (!kBuffer && !DrawingOf(session)) return ORV_OPTCMD_NOTHING_BOUND;
  const Records r = RecordsOf(session, kBuffer);
  const std::int32_t start = I4(a, 0);
  std::int32_t& found = I4(a, 11);
  found = -1;
  if (start < 0 || start > r.count) return ORV_OPTCMD_REFUSED;
  auto matches = [a](const PrimitiveRecord& p) {
    // Criterion k is argument k + 1, since argument 0 is the start index; the group, criterion 8,
    // is therefore argument 9.
    auto c = [a](int k) { return I4(a, 1 + k); };
    if (c(0) != -1 && p.type() != static_cast<std::uint8_t>(c(0))) return false;
    // One shared bit is enough: mask 6 accepts flags 2. A mask of 0 accepts no primitive, so -1 is
    // the way to leave flags out.
    if (c(1) != -1 && !(p.flag() & static_cast<std::uint8_t>(c(1)))) return false;
    // Here the criterion's number is also the byte's index. To look for a byte of 255 the caller
    // must pass 255, as -1 skips the test.
    for (int b = 2; b <= 7; ++b)
      if (c(b) != -1 && p.bytes[b] != static_cast<std::uint8_t>(c(b))) return false;
    if (c(8) != -1 && p.group() != static_cast<std::uint16_t>(c(8))) return false;
    if (c(9) != -1 && p.linkno() != static_cast<std::uint16_t>(c(9))) return false;
    return true;
  };
  for (int i = start; i < r.count && r.data[i].type() != geometry::EMARK; i += geometry::RecordStep(r.data[i])) {
    if (geometry::IsLive(r.data[i]) && matches(r.data[i])) {
      found = i;
      break;
    }
  }
  return ORV_OPTCMD_DONE;
}

// 360: the value in the command's number format with rounding to halves,
// grouping and trailing zeros, the digit count and the unit given for this
// one text; the setting is as it was afterwards.
std::int32_t FormatNumber(OptionCommandSession& session, OrvOptCmdArg* a) {
  namespace sf = text::style_field;
  COptCommand& command = CommandOf(session);
  // Working on a copy is what leaves the command's own setting unchanged.
  document::TextStyle setting = command.TextSetting;
  // The three switches are cleared first, so an argument other than 1 turns its option off even
  // when the command has it on; the remaining bits of the byte carry over.
  std::uint8_t flags = setting.bytes[sf::kNumericFlags] & ~(sf::kRoundToFive | sf::kGroupDigits | sf::kDropTrailingZeros);
  if (I4(a, 1) == 1) flags |= sf::kRoundToFive;
  if (I4(a, 2) == 1) flags |= sf::kGroupDigits;
  if (I4(a, 3) == 1) flags |= sf::kDropTrailingZeros;
  setting.bytes[sf::kNumericFlags] = flags;
  setting.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(I4(a, 4));
  setting.bytes[sf::kUnit] = static_cast<std::uint8_t>(I4(a, 5));
  const double value = *static_cast<double*>(a[0].value);
  const std::string text = FormatCommandNumber(value, setting);
  // The formatted text is CP932 and the plug-in's strings are UTF-8, hence the conversion. If the
  // string argument cannot be replaced, the event is refused.
  return ReplaceString(a, 6, platform::Cp932ToUtf8(text)) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}

#define I4X10 kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4
// The type list must follow the positions the handler reads. For the criteria searches that is 1
// start, 10 criteria and 1 result, making the 12 given as the count.
constexpr EventRow kRows[] = {
    {350, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_TEXT_BY_LINK", FindByLink<true>, 3, {kI2, kI4, kI4}},
    {351, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_BY_LINK", FindByLink<false>, 3, {kI2, kI4, kI4}},
    {352, kAllGenerations, "ORV_OPTCMD_EVENT_CHANGE_SELECTED", ChangeSelected<false>, 2, {kI4, kI4}},
    {353, kAllGenerations, "ORV_OPTCMD_EVENT_CHANGE_SELECTED_IN_BUFFER", ChangeSelected<true>, 2, {kI4, kI4}},
    {356, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE", FindByAttribute<false>, 4, {kI4, kI4, kI4, kI4}},
    {357, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE_IN_BUFFER", FindByAttribute<true>, 4, {kI4, kI4, kI4, kI4}},
    {358, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_BY_CRITERIA", FindByCriteria<false>, 12, {kI4, I4X10, kI4}},
    {359, kAllGenerations, "ORV_OPTCMD_EVENT_FIND_BY_CRITERIA_IN_BUFFER", FindByCriteria<true>, 12, {kI4, I4X10, kI4}},
    {360, kAllGenerations, "ORV_OPTCMD_EVENT_FORMAT_NUMBER", FormatNumber, 7, {kR8, kI4, kI4, kI4, kI4, kI4, kStr}},
};
#undef I4X10

}  // namespace

// The span points at a constant table with static storage, so it stays valid for the whole run.
std::span<const EventRow> SearchEvents() { return kRows; }

}  // namespace command::optcmd
