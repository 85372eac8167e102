// What a command needs of the application object: ending, calling other
// commands, its input services and the flags its start reads. The
// application implements it and installs itself with SetCommandApp.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Profile;
}
namespace document {
class COrvaneDoc;
struct CurrentTextSetting;
struct TextStyle;
}  // namespace document

namespace command {

class CCommand;
class CommandFrame;
class CommandView;
struct InputRequest;
struct Point2d;
struct Point3d;

// The attributes an attribute set (1-255) gives: layer, colour, line type
// and width, and the group when "AtrList"/"bUseGroup" is on.
struct AttributeSetValues {
  std::string name;  // UTF-8; the set is looked up by it as well
  int layer = 0, color = 0, ltype = 0, width = 0, group = 0;
  bool use_group = false;
};

class CommandApp {
 public:
  virtual ~CommandApp() = default;

  virtual int OnCommandEnd(CCommand* command) = 0;
  virtual bool CallCommand(CCommand* caller, int id, int replace, int mode) = 0;
  virtual bool CallCommandByName(CCommand* caller, std::string_view keyword, int replace,
                                 int mode) = 0;
  virtual void InitInputRequest(InputRequest* request) = 0;
  virtual void BeginPointInput(CCommand* command, int count, int kind) = 0;
  virtual void BeginSelection(CCommand* command) = 0;
  // The main frame, or null when the program has no main window.
  virtual CommandFrame* Frame() = 0;
  // The view the cursor is in: the view whose mouse move runs the current
  // request's rubber band, which may show another drawing than the one the
  // command works in (a preview follows it there). The active view until a
  // view has tracked the cursor; null when there is none.
  virtual CommandView* CursorView() const = 0;
  // The active view of the active drawing window, or null.
  virtual CommandView* ActiveCommandView() const = 0;

  // What the input gave: the points of the last point request (in the
  // drawing's world), and the two points of the last selection by
  // rectangle or line, in the plane the view shows.
  virtual Point3d entered_point(int i) const = 0;
  virtual Point2d last_selection_start() const = 0;
  virtual Point2d last_selection_end() const = 0;
  // The synchronous input: runs `request` until it is answered or
  // cancelled; the button the loop last saw (1 left, 2 right, 0 none or
  // released, -1 cancelled).
  virtual int RunModalInput(InputRequest* request) = 0;
  virtual int modal_button() const = 0;
  // Asks the user to confirm the selection made in `document`, shown as
  // "SelectKakunin" says: false when nothing is selected or the user turns
  // it down.
  virtual bool ConfirmSelection(document::COrvaneDoc* document) = 0;
  // The prompts of the next point request (message numbers; 0 keeps the
  // default). Every point request puts all three back to the default.
  virtual void SetReferencePrompts(int first, int second, int third = 0) = 0;

  // The current text setting (the style, angle and alignment of new
  // texts), and a copy of the default text style into `buffer` (0 when it
  // is null).
  virtual document::CurrentTextSetting& CurrentTextSetting() = 0;
  virtual int GetDefaultTextStyle(document::TextStyle* buffer) const = 0;
  // Saves the current text setting (1 when the stack of 5 is full) and
  // brings the saved one back.
  virtual int PushTextSetting() = 0;
  virtual void PopTextSetting() = 0;

  // "ToolBar"/"bNoDialogExec" and "nNoDialogExecButton".
  virtual bool NoDialogExec() const = 0;
  virtual int NoDialogExecButton() const = 0;
  // 1 / 2 while a tool-bar button pressed with the left / right button sends
  // its command; 0 otherwise.
  virtual int ToolBarButtonCode() const = 0;
  // The one-shot request of an assigned key to start without dialog: true
  // when it was set; it is cleared.
  virtual bool TakeRunWithoutDialog() = 0;

  // The settings profile of the program.
  virtual platform::Profile& CommandProfile() = 0;
  // A number of the profile kept as decimal text: the default when the key
  // is missing, 0 for text that is no number.
  virtual double GetProfileDouble(std::string_view section, std::string_view key,
                                  double default_value) = 0;
  virtual void WriteProfileDouble(std::string_view section, std::string_view key, double value) = 0;
  // "General"/"CtrlRAngle": the turn of a figure per Ctrl+click, degrees.
  virtual double CtrlRAngle() const = 0;
  // False for a set number outside 1-255.
  virtual bool GetAttributeSet(int number, AttributeSetValues* values) = 0;
};

CommandApp* TheCommandApp();
void SetCommandApp(CommandApp* app);

}  // namespace command
