// What long operations of the cores see of a progress window: shown with a
// message, moved on, given a new message, closed. The Qt progress dialog
// implements it; tests record the calls.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace ui {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Shows the window with its message (UTF-8) and the bar at 0.
  virtual void OpenProgress(std::string_view message) = 0;
  virtual void SetProgressMessage(std::string_view message) = 0;
  // Lets pending events run once and moves the bar to done of total.
  virtual void StepProgress(double done, double total) = 0;
  virtual void CloseProgress() = 0;
};

// Where long operations get their progress window: the program installs a
// maker of its progress dialog over the main window; headless runs have
// none, and tests install recorders.
using ProgressWindowMaker = std::function<std::unique_ptr<ProgressWindow>()>;
void SetProgressWindowMaker(ProgressWindowMaker maker);
// A new progress window, or null while no maker is installed.
std::unique_ptr<ProgressWindow> MakeProgressWindow();

}  // namespace ui
