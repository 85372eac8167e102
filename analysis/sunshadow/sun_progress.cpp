/*
 * Runs a shadow calculation on a worker thread while the calling thread keeps a small dialog alive
 * that can cancel it. The calling thread polls about every 10 ms: the wish to cancel reaches the
 * worker through one atomic, and the value in work and the end of the work come back through two
 * others. Only the calling thread touches the dialog, so the dialog's fields need no lock.
 */
#include "analysis/sunshadow/sun_progress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "ui/dialog_pump.h"

namespace analysis::sunshadow {
namespace {

constexpr int kMsgCaptionTime = 49200, kMsgPreparing = 49203, kMsgTimePrefix = 49204,
              kMsgDurationPrefix = 49205, kMsgChartStatus = 49206;

}  // namespace

const ui::DialogTemplate& CSunProgressDlg::Template() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "計算中 ...";
    t.controls = {
        {K::Label, kStatus, "", "what is being computed", 0, 28},
        {K::Label, 1060, "", ""},
        {K::Button, 2, "計算中止(&Q)", "stop the calculation"},
    };
    return t;
  }();
  return t;
}

CSunProgressDlg::CSunProgressDlg(int mode) : ui::DialogModel(Template()), mode_(mode) {}

void CSunProgressDlg::OnInitDialog() {
  // The polling loop passes on only values from 0 up, so -1 makes sure that the first one counts
  // as a change.
  last_value_ = -1.0;
  caption_state_ = 0;
  cancel_requested_ = false;
  SetText(kStatus, std::string(platform::MessageText(kMsgPreparing)));
  SetCaption(platform::MessageText(kMsgCaptionTime + std::clamp(mode_, 0, 2)));
}

void CSunProgressDlg::ShowValue(double value) {
  if (value == last_value_) return;
  last_value_ = value;
  if (mode_ == 2) {
    // The chart tells only what runs.
    if (status_writes_ == 0) {
      SetText(kStatus, std::string(platform::MessageText(kMsgChartStatus)));
      ++status_writes_;
    }
    return;
  }
  std::string shown;
  if (mode_ == 0) {
    const int h = static_cast<int>(value);
    // The fraction is cut to whole minutes: 9.5 shows as 9:30.
    const int m = static_cast<int>((value - h) * 60);
    shown = platform::FormatC("  %2d:%02d", h, m);
  } else {
    shown = platform::FormatC("  %.1f", value);
  }
  SetText(kStatus, std::string(platform::MessageText(mode_ == 0 ? kMsgTimePrefix
                                                                : kMsgDurationPrefix)) +
                       shown);
  ++status_writes_;
}

// State 0 means that the title comes next. The dialog starts with its title in state 0, so the
// first tick sets it again and the second blanks it.
void CSunProgressDlg::Tick() {
  if (caption_state_ == 0) {
    SetCaption(platform::MessageText(kMsgCaptionTime + std::clamp(mode_, 0, 2)));
    caption_state_ = 1;
  } else {
    SetCaption("");
    caption_state_ = 0;
  }
}

// Only leaves a mark for the polling loop; the calculation ends when the worker acts on it.
void CSunProgressDlg::OnCancel() { cancel_requested_ = true; }

int RunWithProgress(int mode, const std::function<int(const ShadowControl&)>& calculate,
                    const std::function<bool()>& escape_pressed, bool show_window) {
  CSunProgressDlg dialog(mode);
  dialog.Open();
  std::unique_ptr<ui::DialogView> window;
  if (show_window) window = ui::MakeDialogView(dialog);
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (window) {
    // Only the progress window takes the user's input while the worker
    // calculates: the command draws into its drawing once it has ended, so
    // the drawing must neither close nor change commands meanwhile.
    ui::BlockProgramWhileShown(*window);
    window->Show(true);
  }
  if (frame) frame->EnableFrame(false);

  std::atomic<bool> cancel{false}, done{false};
  // The value in work; the sampling phase of equal-time lines reports
  // times of day, which the window does not show as durations.
  std::atomic<double> value{-1.0};
  // A plain int is enough: the worker writes it before it ends, and it is read only after the
  // join.
  int answer = 0;
  std::thread worker([&] {
    ShadowControl control;
    control.cancel = &cancel;
    control.progress = [&](const ShadowProgress& p) {
      if (p.phase != ShadowProgress::kSampling) value = p.value;
    };
    answer = calculate(control);
    done = true;
  });
  auto tick = std::chrono::steady_clock::now();
  while (!done) {
    ui::PumpEvents();
    // The flag is never cleared, so one press is enough. The loop still waits for calculate to
    // return, and its answer is passed on after a cancel too.
    if (dialog.cancel_requested() || (escape_pressed && escape_pressed())) cancel = true;
    // Until the worker reports a value outside the sampling phase this is -1, and the preparing
    // text stays.
    if (value >= 0) dialog.ShowValue(value);
    const auto now = std::chrono::steady_clock::now();
    if (now - tick >= std::chrono::seconds(1)) {
      dialog.Tick();
      tick = now;
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The worker holds references to the locals above, so it must have ended before they go.
  worker.join();
  if (frame) frame->EnableFrame(true);
  if (window) window->Show(false);
  return answer;
}

}  // namespace analysis::sunshadow
