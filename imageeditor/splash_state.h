// The start-up picture's rules: it is shown when allowed, stays at least
// three seconds and at least until the main window is ready, and while it is
// shown it swallows key and mouse presses (so a click meant for it does not
// reach a window behind); a press after the main window is ready also
// closes it. A window that waits for an answer closes it at once.
#pragma once

namespace imageeditor {

class SplashState {
 public:
  // At start-up: whether the picture may be shown ("General", "SSS", and
  // not in runs without a person).
  void Enable(bool allowed) {
    allowed_ = allowed;
    ready_ = false;
  }
  // True when the picture is to be shown now (allowed, none shown yet);
  // the caller then shows it and starts the 3-second timer.
  bool Show() {
    if (!allowed_ || showing_) return false;
    showing_ = true;
    return true;
  }
  // The 3 seconds are over: true when the picture goes now.
  bool TimerExpired() { return Ready(); }
  // The main window finished its start-up: true when the picture goes now.
  bool MainWindowReady() { return Ready(); }
  // A message or dialog that waits for the person shows: the picture goes
  // at once, so it neither hides the question nor swallows its answer.
  // True when the picture goes now.
  bool ModalWindowShown() {
    if (!showing_) return false;
    showing_ = false;
    return true;
  }
  // A key or mouse press while the picture is shown is swallowed (true);
  // `close` is set when the picture goes with it.
  bool FilterPress(bool* close) {
    *close = false;
    if (!showing_) return false;
    if (ready_) {
      showing_ = false;
      *close = true;
    }
    return true;
  }
  bool showing() const { return showing_; }
  static constexpr int kMinimumMilliseconds = 3000;

 private:
  bool Ready() {
    if (!showing_) return false;
    if (!ready_) {
      ready_ = true;
      return false;
    }
    showing_ = false;
    return true;
  }

  bool allowed_ = false;
  bool ready_ = false;
  bool showing_ = false;
};

}  // namespace imageeditor
