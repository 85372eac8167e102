/*
 * Keeps one program-wide maker in a function-local static; installing replaces it, and each
 * request calls it for a window.
 */
#include "ui/progress_window.h"

#include <utility>

namespace ui {

namespace {
ProgressWindowMaker& Maker() {
  static ProgressWindowMaker maker;
  return maker;
}
}  // namespace

void SetProgressWindowMaker(ProgressWindowMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<ProgressWindow> MakeProgressWindow() {
  return Maker() ? Maker()() : nullptr;
}

}  // namespace ui
