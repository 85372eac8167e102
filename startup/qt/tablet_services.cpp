/*
 * Fills in the tablet command's services with a Qt source, a dialog maker and two functions that
 * find the drawing view behind a command's input and use its transform.
 */
#include "startup/qt/tablet_services.h"

#include <QtGui/QCursor>
#include <QtWidgets/QWidget>

#include "startup/qt/drawing_views.h"
#include "commands/tablet/digitize_command.h"
#include "commands/tablet/qt/qt_tablet.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

void InstallTabletServices(QWidget* main_window) {
  using namespace commands::tablet;
  // Static, since the services hold its address after the return.
  static QtTabletSource source;
  TabletServices& services = InstalledTabletServices();
  services.source = &source;
  // The window is captured as a pointer, so it must still exist whenever a dialog is made.
  services.make_dialog = [main_window](CWintablet& command) {
    return MakeQtTabletDialog(command, main_window);
  };
  services.visible_window = [](command::CommandView* input, double window[4]) {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (shown == nullptr) return false;
    const view::ViewTransform& t = shown->transform();
    window[0] = t.m_WinXMin, window[1] = t.m_WinYMin;
    window[2] = t.m_WinXMax, window[3] = t.m_WinYMax;
    return true;
  };
  // Where the system allows programs to move the cursor.
  services.move_cursor = [](command::CommandView* input, command::Point2d world) {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (shown == nullptr) return;
    // World to view pixels first, then view to screen, because the cursor is set in screen
    // coordinates.
    int px = 0, py = 0;
    shown->transform().WorldToScreen(world.x, world.y, &px, &py, 1);
    QCursor::setPos(shown->mapToGlobal(QPoint(px, py)));
  };
}
