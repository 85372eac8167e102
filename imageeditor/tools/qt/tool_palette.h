// The tool palette: a dockable tool bar of the sixteen tools, one checked
// at a time, whose choice sets the tool dispatch's current tool.
#pragma once

#include <QtWidgets/QToolBar>

#include "imageeditor/tools/tool_dispatch.h"

class QAction;
class QMouseEvent;

namespace imageeditor {

struct ToolButtonInfo {
  int id;
  const char* tooltip;
};
// In the order of the buttons.
extern const ToolButtonInfo kToolButtons[16];

class CToolPalette : public QToolBar {
  Q_OBJECT

 public:
  CToolPalette(ToolDispatch& dispatch, QWidget* parent = nullptr);

  int current_tool() const { return dispatch_.current_tool(); }
  // Nothing happens when the id is current already; else the button is
  // checked and toolChanged is emitted (the style bar is rebuilt on it).
  void SetCurrentTool(int id);
  QAction* action(int id) const;

 signals:
  void toolChanged(int id);
  // A double-click on the palette (the numeric range selection).
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  ToolDispatch& dispatch_;
};

}  // namespace imageeditor
