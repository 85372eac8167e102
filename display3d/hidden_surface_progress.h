// The progress window of the list-priority tree's build (template 30724):
// a bar and a line of text under a caption that names the stage. Its
// Cancel (Escape in the window or its close box) asks the build to stop
// and leaves the window open; the build closes it.
#pragma once

#include <functional>

#include "display3d/hidden_surface_data.h"
#include "ui/dialog_model.h"

namespace display3d {

inline constexpr int kProgressBarId = 1036;

const ui::DialogTemplate& HiddenSurfaceProgressTemplate();

class CHiddenSurfaceProgressDlg : public ui::DialogModel, public HiddenSurfaceProgress {
 public:
  CHiddenSurfaceProgressDlg();

  // What the window side provides; unset, nothing is shown or pumped.
  std::function<void(bool)> show_window;  // true shows, false closes
  std::function<void()> pump_events;      // lets waiting events through
  std::function<bool()> escape_pressed;

  void OnCancel() override { cancel_requested_ = true; }
  bool cancel_requested() const { return cancel_requested_; }

  // --- HiddenSurfaceProgress
  void Show(std::string_view caption) override;
  void SetRange(int maximum) override;
  void SetPos(int position) override;
  void StepIt() override { SetPos(position_ + 1); }
  bool PumpOne() override;
  bool EscapePressed() override { return escape_pressed && escape_pressed(); }
  void Close() override;

  int range() const { return range_; }
  int position() const { return position_; }

 private:
  void ShowBar();
  bool cancel_requested_ = false;
  int range_ = 0, position_ = 0;
};

// A count within its range as the percent the kit's bar shows: any range
// fits, counts past the range show full.
int ProgressPercent(long long position, long long range);

}  // namespace display3d
