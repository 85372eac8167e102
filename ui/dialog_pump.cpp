#include "ui/dialog_pump.h"

namespace ui {
namespace {

std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

}  // namespace

void SetEventPump(std::function<void()> pump) { Pump() = std::move(pump); }

void PumpEvents() {
  if (Pump()) Pump()();
}

}  // namespace ui
