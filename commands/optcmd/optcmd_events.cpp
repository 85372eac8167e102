#include "commands/optcmd/optcmd_events.h"

#include <cstring>
#include <iterator>

#include "commands/optcmd/optcmd_session.h"

namespace command::optcmd {

namespace {

// Dispid 1: the plug-in ends its own run. The teardown waits until the
// plug-in's call into which this event was fired has returned.
std::int32_t EndRun(OptionCommandSession& session, OrvOptCmdArg*) {
  session.RequestEnd();
  return ORV_OPTCMD_DONE;
}

constexpr EventRow kEvents[] = {
    {ORV_OPTCMD_EVENT_END_RUN, kAllGenerations, "ORV_OPTCMD_EVENT_END_RUN", EndRun, 0, {}},
};

// Well-formed UTF-8 without overlong forms or surrogates.
bool ValidUtf8(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    const unsigned c = *s;
    int more = 0;
    unsigned min = 0;
    if (c < 0x80) {
      ++s;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000;
    } else {
      return false;
    }
    unsigned code = c & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
      if ((s[i] & 0xC0) != 0x80) return false;
      code = code << 6 | (s[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    s += more + 1;
  }
  return true;
}

}  // namespace

std::vector<EventRow>& Rows() {
  static std::vector<EventRow> rows(std::begin(kEvents), std::end(kEvents));
  return rows;
}

namespace {

// Per generation, the row of each dispid (null where none), so that a fire
// finds its row in one step however many rows the table has. Rebuilt after
// rows are installed (the table's storage may have moved).
constexpr int kGenerationSlots = 5;
std::vector<const EventRow*>& RowIndex(int generation) {
  static std::vector<const EventRow*> index[kGenerationSlots];
  return index[generation];
}
bool g_index_built = false;

void BuildRowIndex() {
  for (int g = 0; g < kGenerationSlots; ++g) {
    std::vector<const EventRow*>& index = RowIndex(g);
    index.clear();
    for (const EventRow& row : Rows()) {
      if (!(row.generations & (1u << g)) || row.dispid < 0) continue;
      const auto at = static_cast<std::size_t>(row.dispid);
      if (index.size() <= at) index.resize(at + 1, nullptr);
      if (!index[at]) index[at] = &row;
    }
  }
  g_index_built = true;
}

}  // namespace

std::span<const EventRow> EventTable() { return Rows(); }

void InstallEventRows(std::span<const EventRow> rows) {
  for (const EventRow& row : rows) {
    bool served = false;
    for (const EventRow& present : Rows())
      served = served || (present.dispid == row.dispid && (present.generations & row.generations));
    if (!served) Rows().push_back(row);
  }
  g_index_built = false;
}

const EventRow* FindEvent(Generation generation, std::int32_t dispid) {
  const int g = static_cast<int>(generation);
  if (g < 0 || g >= kGenerationSlots || dispid < 0) return nullptr;
  if (!g_index_built) BuildRowIndex();
  const std::vector<const EventRow*>& index = RowIndex(g);
  const auto at = static_cast<std::size_t>(dispid);
  return at < index.size() ? index[at] : nullptr;
}

std::int32_t CheckEventArguments(const EventRow& row, const OrvOptCmdArg* args, std::int32_t n) {
  if (n != row.count || (n > 0 && !args)) return ORV_OPTCMD_WRONG_ARGUMENTS;
  // Most events carry no string: the second pass, which validates texts, is
  // taken only when one is there (a wrong type anywhere still wins over a
  // bad text).
  bool has_text = false;
  for (int i = 0; i < n; ++i) {
    if (args[i].type != row.types[i] || !args[i].value) return ORV_OPTCMD_WRONG_ARGUMENTS;
    has_text |= args[i].type == ORV_OPTCMD_STR;
  }
  if (!has_text) return ORV_OPTCMD_DONE;
  for (int i = 0; i < n; ++i) {
    if (args[i].type != ORV_OPTCMD_STR) continue;
    const char* text = *static_cast<char* const*>(args[i].value);
    if (!text || !ValidUtf8(text)) return ORV_OPTCMD_REFUSED;
  }
  return ORV_OPTCMD_DONE;
}

}  // namespace command::optcmd
