/*
 * Keeps the installed pump, blocker and key watch factory in function-local statics, which the
 * setters replace and the other functions consult on each call, falling back to doing nothing or
 * to a watch without keys.
 */
#include "ui/dialog_pump.h"

namespace ui {
namespace {

std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

// How many PumpEvents run, one inside another.
int& PumpDepth() {
  static int depth = 0;
  return depth;
}

std::function<void(DialogView&)>& Blocker() {
  static std::function<void(DialogView&)> blocker;
  return blocker;
}

using KeyWatchFactory = std::function<std::unique_ptr<KeyWatch>(std::vector<int>)>;

KeyWatchFactory& WatchFactory() {
  static KeyWatchFactory factory;
  return factory;
}

class NoKeys : public KeyWatch {
 public:
  bool Pressed() override { return false; }
};

}  // namespace

void BlockProgramWhileShown(DialogView& view) {
  if (Blocker()) Blocker()(view);
}

void SetProgramBlocker(std::function<void(DialogView&)> blocker) { Blocker() = std::move(blocker); }

void SetEventPump(std::function<void()> pump) { Pump() = std::move(pump); }

void PumpEvents() {
  if (!Pump()) return;
  // The destructor lowers the depth again even when the pump throws, and nested calls count up.
  // Without a pump the function has already returned, so a headless PumpEvents never makes
  // PumpingEvents true.
  struct Depth {
    Depth() { ++PumpDepth(); }
    ~Depth() { --PumpDepth(); }
  } inside;
  Pump()();
}

bool PumpingEvents() { return PumpDepth() > 0; }

std::unique_ptr<KeyWatch> WatchKeys(std::vector<int> virtual_keys) {
  if (WatchFactory()) return WatchFactory()(std::move(virtual_keys));
  return std::make_unique<NoKeys>();
}

void SetKeyWatchFactory(KeyWatchFactory factory) { WatchFactory() = std::move(factory); }

}  // namespace ui
