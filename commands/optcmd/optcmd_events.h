// The events a running option command fires into the program: one table of
// rows (dispid, generations that have it, argument types, handler) from
// which each generation's dispatch is looked up, and the argument check
// every event passes before its handler reads anything.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "commands/optcmd/plugin_file.h"
#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

using EventHandler = std::int32_t (*)(OptionCommandSession& session, OrvOptCmdArg* args);

constexpr int kMaxEventArguments = 64;

struct EventRow {
  std::int32_t dispid;
  unsigned generations;  // bit (1 << generation number)
  const char* sdk_name;  // the constant's name in the plug-in header
  EventHandler handler;
  int count;
  std::int32_t types[kMaxEventArguments];
};

constexpr unsigned kAllGenerations = 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4;

// Every row the program serves: the run's own rows and the rows the
// command library installs.
std::span<const EventRow> EventTable();

// Adds rows to the table (a dispid already served in one of the row's
// generations is kept as it was).
void InstallEventRows(std::span<const EventRow> rows);

// The row serving `dispid` in `generation`, or null.
const EventRow* FindEvent(Generation generation, std::int32_t dispid);

// ORV_OPTCMD_DONE when `args` is the row's list (count, types, pointers
// and UTF-8 of every string), else the status to give back.
std::int32_t CheckEventArguments(const EventRow& row, const OrvOptCmdArg* args, std::int32_t n);

}  // namespace command::optcmd
