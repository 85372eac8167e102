// The widget inside a drawing window. The drawing view installs its own
// maker; until then a plain placeholder stands in for it.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

using DrawingWidgetMaker = std::function<QWidget*(document::COrvaneDoc* doc, QWidget* parent)>;

// Replaces the maker (an empty function restores the placeholder).
void SetDrawingWidgetMaker(DrawingWidgetMaker maker);
QWidget* MakeDrawingWidget(document::COrvaneDoc* doc, QWidget* parent);

// What the frame asks of a drawing window's widget: the projection kind its
// view shows (0 the 2D plan) and the name a title shows for a kind (empty:
// no suffix). Without a view every window is 2D.
// A menu item as the view shows it: enabled and ticked, -1 where the view
// has no rule for the item.
struct DrawingMenuItemState {
  int enabled = -1, checked = -1;
};

struct DrawingWidgetProbe {
  std::function<int(QWidget* widget)> projection;
  std::function<std::string(int kind)> projection_name;
  // The command view of the window's view (without: the widget itself
  // when it is one).
  std::function<command::CommandView*(QWidget* widget)> command_view;
  // The view's own menu commands (redraw, zooms, pans, projections ...):
  // true when the view handled the id.
  std::function<bool(QWidget* widget, int id)> view_menu;
  std::function<DrawingMenuItemState(QWidget* widget, int id)> view_menu_state;
  // 3D editing was switched: the view's projection follows it.
  std::function<void(QWidget* widget, bool editing_3d)> follow_3d_editing;
};
void SetDrawingWidgetProbe(DrawingWidgetProbe probe);
int DrawingProjection(QWidget* widget);
std::string DrawingProjectionName(int kind);
command::CommandView* DrawingCommandView(QWidget* widget);
bool DrawingViewMenu(QWidget* widget, int id);
DrawingMenuItemState DrawingViewMenuState(QWidget* widget, int id);
void FollowEditing3D(QWidget* widget, bool editing_3d);
