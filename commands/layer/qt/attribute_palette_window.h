// The attribute palette's floating tool window over the frame: created
// hidden at the stored position, shown bound to the active drawing or
// hidden by the frame's command, its position stored when the frame closes.
#pragma once

#include <QtCore/QPointer>

#include <functional>

#include "app/frame_palette.h"
#include "commands/layer/attribute_palette.h"

class QWidget;
namespace ui {
class DialogWidget;
}

namespace commands::layer {

class AttributePaletteWindow : public FramePalette {
 public:
  // `attributes_changed` runs after each change the palette writes into its
  // drawing (the frame repaints its attribute panes).
  AttributePaletteWindow(QWidget* frame, std::function<void()> attributes_changed);
  ~AttributePaletteWindow() override;

  bool IsShown() const override;
  void Toggle(document::COrvaneDoc* active) override;
  void Refresh() override;
  void DocumentClosing(const document::COrvaneDoc* doc) override;
  void SavePosition() override;

  CAttribPalette& palette() { return palette_; }
  ui::DialogWidget* window() const { return window_; }

 private:
  CAttribPalette palette_;
  QPointer<ui::DialogWidget> window_;
};

}  // namespace commands::layer
