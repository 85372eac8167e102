// The system around the application object on Qt: the screen, the work
// area, the window colour and the main window.
#pragma once

#include <functional>

#include "app/app_interfaces.h"

class QWidget;

class QtAppHost : public AppHost {
 public:
  void set_main_window(QWidget* window) { main_window_ = window; }

  ColorValue SystemWindowColor() const override;
  ScreenMetrics Screen() const override;
  ScreenRect WorkArea() const override;
  std::string ProgramFilePath() const override;
  void RepaintMainFrame() override;
  // The print system's default printer; none when there is no printer.
  std::optional<PrinterBlocks> DefaultPrinter() const override;
  // The file browser's windows close at shutdown (set where they are made).
  void DestroyBrowserWindows() override {
    if (destroy_browser_windows) destroy_browser_windows();
  }
  std::function<void()> destroy_browser_windows;

 private:
  QWidget* main_window_ = nullptr;
};
