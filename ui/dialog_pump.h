// What a long calculation on a worker thread needs of the window side while
// the UI thread waits for it: a window for a plain dialog model (not an
// option dialog of a command) and a way to let pending window events run.
// Headless runs have neither: MakeDialogView answers null and PumpEvents
// does nothing and no key is ever seen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/command_dialog.h"

namespace ui {

// A modeless window showing `model` (made by the installed view factory).
std::unique_ptr<DialogView> MakeDialogView(DialogModel& model);

// Makes a window of MakeDialogView take all input of the program while it
// is shown (the other windows wait); called before it is first shown.
void BlockProgramWhileShown(DialogView& view);

// Installed by the Qt layer.
void SetProgramBlocker(std::function<void(DialogView&)> blocker);
void SetEventPump(std::function<void()> pump);
// Lets pending window events run once.
void PumpEvents();
// Whether PumpEvents is running them: whatever they do, a calculation
// waits beneath it (also one that shows no window).
bool PumpingEvents();

// Watches the application's key presses while it lives, whichever window
// has the focus, so that a calculation can stop on a key alone.
class KeyWatch {
 public:
  virtual ~KeyWatch() = default;
  // Whether one of the watched keys went down since the last call or is
  // still held (a quick tap between two polls counts too).
  virtual bool Pressed() = 0;
};
// `virtual_keys`: Windows virtual-key codes (27 Escape, 'A'-'Z' letters).
// Headless: a watch that never sees a key.
std::unique_ptr<KeyWatch> WatchKeys(std::vector<int> virtual_keys);
void SetKeyWatchFactory(std::function<std::unique_ptr<KeyWatch>(std::vector<int>)> factory);

}  // namespace ui
