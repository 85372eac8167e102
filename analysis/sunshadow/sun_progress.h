// The progress window of a shadow calculation (206 "計算中 ..."): which
// calculation runs, the time of day or duration in work, a caption that
// blinks once a second, and the button "計算中止(&Q)" (Escape too) that
// stops the calculation.
#pragma once

#include <functional>

#include "analysis/sunshadow/shadow_request.h"
#include "ui/dialog_model.h"

namespace analysis::sunshadow {

class CSunProgressDlg : public ui::DialogModel {
 public:
  static constexpr int kTemplateId = 206;
  static constexpr int kStatus = 1059;
  static const ui::DialogTemplate& Template();

  // Mode 0 time shadows, 1 equal-time lines, 2 the shadow chart.
  explicit CSunProgressDlg(int mode);

  // The value in work (a time of day or a duration, hours); the status
  // text is rewritten only when it changes.
  void ShowValue(double value);
  // The one-second timer: the caption shows its title and blanks by turns.
  void Tick();
  bool cancel_requested() const { return cancel_requested_; }
  int status_writes() const { return status_writes_; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  int mode_;
  double last_value_ = -1.0;
  int caption_state_ = 0;
  int status_writes_ = 0;
  bool cancel_requested_ = false;
};

// Runs `calculate` on a worker thread while the UI thread shows the
// progress window of `mode`, keeps window events flowing and passes a
// cancel on (its button, Escape, or `escape_pressed` answering true).
// Returns the calculation's answer. Without `show_window` the window stays
// hidden (a short chart): Escape still cancels.
int RunWithProgress(int mode, const std::function<int(const ShadowControl&)>& calculate,
                    const std::function<bool()>& escape_pressed, bool show_window = true);

}  // namespace analysis::sunshadow
