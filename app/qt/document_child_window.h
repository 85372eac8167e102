// A window of a drawing that is not a drawing view (the ray-trace window):
// the main frame asks it before closing, offers it the commands first and
// takes the enabled state of commands from it while it is active. Windows
// of other kinds are opened by commands through openers the programs
// register, so the frame needs no knowledge of them.
#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

class CMainFrame;
class QWidget;
namespace document {
class COrvaneDoc;
}

class DocumentChildWindow {
 public:
  virtual ~DocumentChildWindow() = default;
  // May the window close? It may ask the user, and may stop its work.
  virtual bool QueryClose() = 0;
  // True when the window handled the command.
  virtual bool HandleCommand(int id) = 0;
  // The command's enabled state while the window is active; nullopt when
  // the window has no rule for it.
  virtual std::optional<bool> CommandEnabled(int id) const = 0;
  // Top-level menus of drawing work are greyed while it is active.
  virtual bool GreysDrawingMenus() const { return true; }
  // The drawing's name as this window's title starts with it: numbered
  // ("PLAN.MPX:2") while the drawing has more than one window.
  virtual void SetDrawingTitle(const QString& title) {}
};

// The window of a frame's MDI child, or null for a drawing window.
DocumentChildWindow* AsDocumentChildWindow(QWidget* content);

// Opens a window for command `id` from the active window's content on its
// drawing; true when the command was taken.
using ChildWindowOpener =
    std::function<bool(CMainFrame& frame, QWidget* active_content, document::COrvaneDoc* doc)>;
void SetChildWindowOpener(int id, ChildWindowOpener opener);
const ChildWindowOpener* FindChildWindowOpener(int id);
