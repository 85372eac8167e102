// What a long calculation on a worker thread needs of the window side while
// the UI thread waits for it: a window for a plain dialog model (not an
// option dialog of a command) and a way to let pending window events run.
// Headless runs have neither: MakeDialogView answers null and PumpEvents
// does nothing.
#pragma once

#include <functional>
#include <memory>

#include "ui/command_dialog.h"

namespace ui {

// A modeless window showing `model` (made by the installed view factory).
std::unique_ptr<DialogView> MakeDialogView(DialogModel& model);

// Installed by the Qt layer.
void SetEventPump(std::function<void()> pump);
// Lets pending window events run once.
void PumpEvents();

}  // namespace ui
