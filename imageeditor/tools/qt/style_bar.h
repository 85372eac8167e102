// The style bar: a tool bar showing the options of the current tool, one
// widget per template. The widget is rebuilt only when the tool needs
// another template; the bar itself stays, so its dock, float and hidden
// state carry over. Every change is stored at once (StyleBarModel).
#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QtWidgets/QToolBar>

#include "imageeditor/tools/style_bar_model.h"

class QAction;
class QComboBox;
class QLineEdit;

namespace imageeditor {

class CStyleBar : public QToolBar {
  Q_OBJECT

 public:
  CStyleBar(QrxAppState& app, QWidget* parent = nullptr,
            std::filesystem::path papers = {});

  StyleBarModel& model() { return model_; }
  // Rebuilds the controls for the tool when its template differs from the
  // one shown; true when it did. The values are filled either way.
  bool SetTool(int tool);
  // Puts the stored values into the controls; the zoom box shows `zoom_step`
  // (none: no image view). Texture lists are refilled when asked.
  void LoadValues(bool fill_textures);
  void ShowZoomStep(std::optional<int> zoom_step);

  // The control of an id in the current template, or null.
  QWidget* control(int id) const;

  // The zoom box's choice for the active view; false when the active
  // window is no image view (the box then returns to "実寸").
  std::function<bool(int step)> set_zoom;
  // The fill style's options button, with the style the list shows.
  std::function<void(int style)> fill_options;
  // The active image view's zoom step, none without one.
  std::function<std::optional<int>()> active_zoom_step;

 private:
  void Build();
  QWidget* MakeNumber(const StyleControl& control);
  QComboBox* MakeList(const StyleControl& control);

  StyleBarModel model_;
  QAction* content_ = nullptr;
  std::map<int, QWidget*> controls_;
  bool loading_ = false;  // filling the controls is no user change
};

}  // namespace imageeditor
