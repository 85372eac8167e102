/*
 * Keeps the replaceable hooks through which the frame reaches a drawing window's widget. One group
 * of functions stores hooks in function-local statics, and the others call them and fall back to a
 * fixed answer when a hook is empty. Openers for other child windows are kept in a map by id.
 */
#include "app/qt/drawing_window.h"

#include <QtWidgets/QWidget>

#include <map>

#include "app/qt/document_child_window.h"
#include "command/command_view.h"

namespace {

// The static is made on first use, so a maker can be set even while other files' globals are being
// initialised.
DrawingWidgetMaker& Maker() {
  static DrawingWidgetMaker maker;
  return maker;
}

}  // namespace

void SetDrawingWidgetMaker(DrawingWidgetMaker maker) { Maker() = std::move(maker); }

QWidget* MakeDrawingWidget(document::COrvaneDoc* doc, QWidget* parent) {
  if (Maker()) {
    // A maker that returns null also ends in the placeholder, so the result is never null.
    if (QWidget* made = Maker()(doc, parent)) return made;
  }
  auto* widget = new QWidget(parent);
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  widget->setPalette(palette);
  widget->setMinimumSize(200, 150);
  return widget;
}

namespace {

DrawingWidgetProbe& Probe() {
  static DrawingWidgetProbe probe;
  return probe;
}

}  // namespace

// Replaces the whole set: hooks left empty in the new probe are gone.
void SetDrawingWidgetProbe(DrawingWidgetProbe probe) { Probe() = std::move(probe); }

int DrawingProjection(QWidget* widget) {
  return widget && Probe().projection ? Probe().projection(widget) : 0;
}

std::string DrawingProjectionName(int kind) {
  return kind != 0 && Probe().projection_name ? Probe().projection_name(kind) : std::string();
}

bool DrawingViewMenu(QWidget* widget, int id) {
  return widget && Probe().view_menu && Probe().view_menu(widget, id);
}

void FollowEditing3D(QWidget* widget, bool editing_3d) {
  if (widget && Probe().follow_3d_editing) Probe().follow_3d_editing(widget, editing_3d);
}

DrawingMenuItemState DrawingViewMenuState(QWidget* widget, int id) {
  if (!widget || !Probe().view_menu_state) return {};
  return Probe().view_menu_state(widget, id);
}

command::CommandView* DrawingCommandView(QWidget* widget) {
  if (!widget) return nullptr;
  // An installed hook has the last word, even when it answers null.
  if (Probe().command_view) return Probe().command_view(widget);
  return dynamic_cast<command::CommandView*>(widget);
}

DocumentChildWindow* AsDocumentChildWindow(QWidget* content) {
  return dynamic_cast<DocumentChildWindow*>(content);
}

namespace {
std::map<int, ChildWindowOpener>& ChildWindowOpeners() {
  static std::map<int, ChildWindowOpener> openers;
  return openers;
}
}  // namespace

void SetChildWindowOpener(int id, ChildWindowOpener opener) {
  // Erasing on an empty opener keeps empty functions out of the map, so a found one can be called.
  if (opener) ChildWindowOpeners()[id] = std::move(opener);
  else ChildWindowOpeners().erase(id);
}

// The pointer stays valid while other ids are added or removed, until this id is erased.
const ChildWindowOpener* FindChildWindowOpener(int id) {
  auto it = ChildWindowOpeners().find(id);
  return it == ChildWindowOpeners().end() ? nullptr : &it->second;
}
