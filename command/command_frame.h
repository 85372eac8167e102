// The main frame as commands and the application's input code reach it.
// Prompt, option dialog and list menu are answered at once; input starts and
// command ids are posted and run after the current handler returns.
#pragma once

#include <string_view>

namespace command {

class CCommand;
class CommandView;
struct InputRequest;

class CommandFrame {
 public:
  virtual ~CommandFrame() = default;
  // Shows a text on the prompt line.
  virtual void SetPrompt(std::string_view text) = 0;
  // Asks the application to open the command's option dialog.
  virtual void RequestOptionDialog(CCommand* command) = 0;
  // Shows a popup menu of newline-separated items at a screen point; the
  // choice reaches the command as its MenuChoice. Returns the frame's answer.
  virtual int ShowListMenu(int screen_x, int screen_y, std::string_view items) = 0;
  // Posted: the application begins the request after the current handler.
  virtual void PostStartInput(InputRequest* request) = 0;
  // Posted: the command message of a menu item, tool-bar button or key.
  virtual void PostCommand(int id) = 0;
  // The frame repaints itself (after an option dialog closed, attributes).
  virtual void Refresh() {}
  // The attribute displays refresh.
  virtual void RefreshAttributes() {}
  // Checks or clears the tool-bar buttons of command `id`.
  virtual void CheckToolButton(int id, bool checked) {}
  // Shows one cursor coordinate (axis 1, 2, 3) in the status bar.
  virtual void ShowCoordinate(int axis, double value) {}
  // Shows the command name of an id in the status bar; 0 clears it.
  virtual void ShowCommandName(int id) {}
  // The right-button popup menu at a screen point.
  virtual void ShowPopupMenu(int screen_x, int screen_y) {}
  // Shows page 0-63 of the command popup window.
  virtual void ShowPopupPage(int page) {}
  // Hides the floating tool bars while a command repaints the view
  // directly, and shows those it hid again.
  virtual void ShowFloatingBars(bool show) {}
  // The prompt line runs a typed text as if Enter was pressed on it.
  virtual void RunPromptText(std::string_view text) {}
  // Activates the next drawing window, as the window menu's "next" does,
  // and answers its active view; null when no drawing window is active.
  virtual CommandView* ActivateNextDrawingView() { return nullptr; }
  // The menu bar shows the menu of the kind of view the active window shows
  // (2D or 3D).
  virtual void ShowMenuForActiveWindow() {}
};

}  // namespace command
