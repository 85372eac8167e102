// The system around the application object on Qt: the screen, the work
// area, the window colour and the main window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/app_interfaces.h"

class QWidget;

namespace document {
class COrvaneDoc;
}

class QtAppHost : public AppHost {
 public:
  void set_main_window(QWidget* window) { main_window_ = window; }

  ColorValue SystemWindowColor() const override;
  ScreenMetrics Screen() const override;
  ScreenRect WorkArea() const override;
  std::string ProgramFilePath() const override;
  std::string ProgramVersion() const override;
  void RepaintMainFrame() override;
  // The print system's default printer; none when there is no printer.
  std::optional<PrinterBlocks> DefaultPrinter() const override;
  // The file browser's windows close at shutdown (set where they are made).
  void DestroyBrowserWindows() override {
    if (destroy_browser_windows) destroy_browser_windows();
  }
  std::function<void()> destroy_browser_windows;
  // The drawing of the main window's active drawing window, whose own
  // style table the text style operations use while the drawings keep
  // their own tables ("Text"/"bUseSysTextStyle" 0).
  AppDocument* ActiveChildDocument() const override;
  // The open drawings, which share the application's style table while
  // "Text"/"bUseSysTextStyle" is 1: a style's change reaches each.
  std::vector<AppDocument*> OpenDocuments() const override;

  QtAppHost();
  ~QtAppHost() override;

 private:
  class DrawingOfWindow;
  QWidget* main_window_ = nullptr;
  std::unique_ptr<DrawingOfWindow> active_drawing_;
  // One for each drawing OpenDocuments listed last.
  mutable std::vector<std::unique_ptr<DrawingOfWindow>> open_drawings_;
};
