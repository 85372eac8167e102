// The events that reach numbered values: integers (335, 336), doubles
// (337, 338) and strings (339, 340) of the application's settings, the
// command's drawing and the option command itself, and the few numbers
// whose writing runs an action (the string list, the record file).
// COptCommand installs them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> NumberedValueEvents();

class COptCommand;
// The main frame locked for a dialog of the plug-in (`lock` 1: its view
// mode kept and set to the option dialog's, 0x7FFA) or unlocked (0: the
// kept mode back and the frame painted again).
void LockMainFrameForDialog(COptCommand& command, int lock);
inline constexpr int kOptionDialogViewMode = 0x7FFA;

}  // namespace command::optcmd
