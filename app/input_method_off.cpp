/*
 * Keeps one replaceable callback and runs it after a dialog when the setting allows.
 */
#include "app/input_method_off.h"

#include <utility>

#include "app/orvane_app.h"

namespace {

std::function<void()>& Closer() {
  static std::function<void()> closer;
  return closer;
}

}  // namespace

void SetInputMethodCloser(std::function<void()> closer) { Closer() = std::move(closer); }

void CloseInputMethodAfterDialog() {
  const COrvaneApp* app = TheApp();
  // Calling an empty std::function would throw, hence the Closer() test.
  if (app && app->settings.bAutoIMEOff != 0 && Closer()) Closer()();
}
