#include "command/optcmd/optcmd_service_events.h"

#include <new>
#include <vector>

#include "command/optcmd/opt_command.h"
#include "command/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI4 = ORV_OPTCMD_I4;
constexpr int kOutOfMemory = 52005;

std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }

bool IsBank(std::int32_t bank) { return bank >= 0 && bank < kRecordBankCount; }

// Appends `count` records of `from` starting at `start` to `to`, through a
// copy so that a store may append to itself; false (with the message) and
// `to` unchanged when it cannot grow.
bool AppendRange(const RecordStore& from, int start, int count, RecordStore& to) {
  std::vector<PrimitiveRecord> copy;
  try {
    copy.assign(from.data() + start, from.data() + start + count);
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(kOutOfMemory);
    return false;
  }
  if (static_cast<long long>(to.count()) + count > 0x7FFFFFFF - 2 * kStoreGrowthStep ||
      !to.Append(copy.data(), count)) {
    platform::ShowMessage(kOutOfMemory);
    return false;
  }
  return true;
}
bool AppendAll(const RecordStore& from, RecordStore& to) { return AppendRange(from, 0, from.count(), to); }

// Draws or erases every primitive of a store in the drawing's views.
void DrawStore(COrvaneDoc& doc, const RecordStore& store, bool on) {
  store.ForEachPrimitive([&](const PrimitiveRecord* head, int) { doc.DrawRecord(head, on ? 1 : 0); });
}

// The service of one code, its result in C. A refused argument gives -1
// in C and the refused status; a code without a service does nothing.
std::int32_t RunService(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  const std::int32_t code = I4(args, 0), a = I4(args, 1), b = I4(args, 2);
  std::int32_t& c = I4(args, 3);
  COrvaneDoc* doc = session.document_bound ? command.document() : nullptr;
  RecordStore& buffer = command.CommandRecordBuffer;
  RecordBanks& banks = command.CommandRecordBanks;
  auto refuse = [&c] {
    c = -1;
    return ORV_OPTCMD_REFUSED;
  };
  auto needs_bank = [&](std::int32_t bank) { return IsBank(bank); };

  switch (code) {
    case 2002:  // the record buffer and bank A exchange their records
      if (!needs_bank(a)) return refuse();
      buffer.Swap(banks[a]);
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2003:  // the buffer becomes a copy of bank A
    case 2004: {  // bank A appended to the buffer
      if (!needs_bank(a)) return refuse();
      if (code == 2003) {
        RecordStore fresh;
        if (!AppendAll(banks[a], fresh)) return c = -1, ORV_OPTCMD_DONE;
        buffer.Swap(fresh);
      } else if (!AppendAll(banks[a], buffer)) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = buffer.count();
      return ORV_OPTCMD_DONE;
    }
    case 2005:
      if (!needs_bank(a)) return refuse();
      banks[a].Clear();
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2006:
      if (!needs_bank(a) || !needs_bank(b)) return refuse();
      if (a != b) banks[a].Swap(banks[b]);
      c = 1;
      return ORV_OPTCMD_DONE;
    case 2007:    // bank A becomes a copy of bank B
    case 2008: {  // bank B appended to bank A
      if (!needs_bank(a) || !needs_bank(b)) return refuse();
      if (code == 2007) {
        RecordStore fresh;
        if (!AppendAll(banks[b], fresh)) return c = -1, ORV_OPTCMD_DONE;
        banks[a].Swap(fresh);
      } else if (!AppendAll(banks[b], banks[a])) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = banks[a].count();
      return ORV_OPTCMD_DONE;
    }
    case 2009: {  // C records of bank A from record B appended to the buffer
      if (!needs_bank(a)) return refuse();
      const long long count = c;
      if (b < 0 || count < 0 || b + count > banks[a].count()) return refuse();
      AppendRange(banks[a], b, static_cast<int>(count), buffer);
      return ORV_OPTCMD_DONE;
    }
    case 2011:    // bank A becomes a copy of the buffer
    case 2012: {  // the buffer appended to bank A
      if (!needs_bank(a)) return refuse();
      if (code == 2011) {
        RecordStore fresh;
        if (!AppendAll(buffer, fresh)) return c = -1, ORV_OPTCMD_DONE;
        banks[a].Swap(fresh);
      } else if (!AppendAll(buffer, banks[a])) {
        return c = -1, ORV_OPTCMD_DONE;
      }
      c = banks[a].count();
      return ORV_OPTCMD_DONE;
    }
    case 2040:
    case 2041:  // the banks drawn under and over the drawing (-1 none)
      if (a != -1 && !IsBank(a)) return refuse();
      (code == 2040 ? command.UnderBank : command.OverBank) = a;
      return ORV_OPTCMD_DONE;
    case 2042:
    case 2043:
    case 2044: {
      if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
      const int bank = code == 2042 ? command.UnderBank : code == 2043 ? command.OverBank : a;
      if (code == 2044 && !IsBank(bank)) return refuse();
      if (IsBank(bank)) DrawStore(*doc, banks[bank], (code == 2044 ? b : a) == 1);
      return ORV_OPTCMD_DONE;
    }
    default:
      break;
  }

  // The document's reference numbering and selection.
  switch (code) {
    case 2023:
    case 2024:
    case 2025:
    case 2026:
    case 2058:
    case 2059:
    case 2060:
    case 2061:
    case 2062:
    case 2069:
      if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
      break;
    default:
      return ORV_OPTCMD_DONE;  // codes without a service do nothing
  }
  // Renumbering starts at a record inside the used ones.
  if (code >= 2058 && code <= 2062 && (a < 0 || a > doc->used_count())) return refuse();
  const std::int32_t start16 = a & 0xFFFF;
  switch (code) {
    case 2023: c = doc->GetFreeCurveRefNo(start16); break;
    case 2024: c = doc->GetFreeBlockRefNo(start16); break;
    case 2025: c = doc->GetFreeDimensionRefNo(start16); break;
    case 2026: c = doc->GetFreeLeaderRefNo(start16); break;
    case 2058: c = doc->RenumberDimensionLinks(a); break;
    case 2059: c = doc->RenumberCurves(a); break;
    case 2060: c = doc->RenumberBlockReferences(a); break;
    case 2061: c = doc->RenumberDimensions(a); break;
    case 2062: c = doc->RenumberLeaders(a); break;
    case 2069: doc->SelectAll(a != 0 ? 1 : 0, b != 0 ? 1 : 0, c != 0 ? 1 : 0); break;
  }
  return ORV_OPTCMD_DONE;
}

constexpr unsigned kGeneration3 = 1u << 3, kGeneration4 = 1u << 4;

constexpr EventRow kRows[] = {
    {403, kGeneration3, "ORV_OPTCMD_EVENT_SERVICE", RunService, 4, {kI4, kI4, kI4, kI4}},
    {462, kGeneration4, "ORV_OPTCMD_EVENT_SERVICE_GEN4", RunService, 4, {kI4, kI4, kI4, kI4}},
};

}  // namespace

std::span<const EventRow> ServiceEvents() { return kRows; }

}  // namespace command::optcmd
