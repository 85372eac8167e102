/*
 * Keeps a range and a position as raw counts and shows them on the bar as a percentage. SetRange,
 * SetPos and StepIt all end in ShowBar; PumpOne lets events through first, so a cancel made in
 * them is answered at once.
 */
#include "display3d/hidden_surface_progress.h"

#include <algorithm>

namespace display3d {

const ui::DialogTemplate& HiddenSurfaceProgressTemplate() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t{
      kHiddenSurfaceProgressTemplate,
      "隠面除去表示",
      {
          {K::Progress, kProgressBarId, "Progress1", "", 0, 40, 0},
          {K::Label, -1, std::string(kProgressText), "", 0, 0, 0},
      }};
  return t;
}

CHiddenSurfaceProgressDlg::CHiddenSurfaceProgressDlg()
    : ui::DialogModel(HiddenSurfaceProgressTemplate()) {}

// Multiplies before dividing, in long long, so small counts keep their share: 1 of 3 gives 33.
int ProgressPercent(long long position, long long range) {
  if (range <= 0 || position <= 0) return 0;
  if (position >= range) return 100;
  return static_cast<int>(position * 100 / range);
}

void CHiddenSurfaceProgressDlg::Show(std::string_view caption) {
  SetCaption(caption);
  if (!is_open()) Open();
  if (show_window) show_window(true);
}

void CHiddenSurfaceProgressDlg::SetRange(int maximum) {
  range_ = std::max(0, maximum);
  ShowBar();
}

void CHiddenSurfaceProgressDlg::SetPos(int position) {
  position_ = position;
  ShowBar();
}

// Sets the control only when the whole percentage changes: with a range of 1000, one step in ten.
void CHiddenSurfaceProgressDlg::ShowBar() {
  const int percent = ProgressPercent(position_, range_);
  if (Control(kProgressBarId).position != percent) SetPosition(kProgressBarId, percent);
}

bool CHiddenSurfaceProgressDlg::PumpOne() {
  if (pump_events) pump_events();
  return cancel_requested_;
}

void CHiddenSurfaceProgressDlg::Close() {
  if (show_window) show_window(false);
}

}  // namespace display3d
