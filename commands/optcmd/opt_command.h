// The command that runs an option-command plug-in (keyword "ID_OPTCOMMAND"):
// the application sets the ProgID and the registered path before starting
// it; the command loads the plug-in for the run, passes the view's mouse and
// key events to it and ends when the plug-in or the application ends it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "text/text_style.h"
#include "platform/wait_cursor.h"
#include "commands/optcmd/debug_print_window.h"
#include "commands/optcmd/optcmd_session.h"
#include "commands/optcmd/optcmd_stores.h"

namespace command::optcmd {

// Shown when a ProgID names no generation this program hosts.
inline constexpr std::string_view kNewerProgramNeeded = "このコマンドは新しいVEL-MORで実行して下さい。";

class COptCommand : public CCommand {
 public:
  COptCommand();
  const char* GetRuntimeClass() const override { return "COptCommand"; }

  // 1 started; 0 no ProgID (ended at once); -1 unknown generation
  // (message shown); -2 no host; -3 the plug-in could not be loaded (the
  // application registers the file again and retries once).
  int Start(CommandView* view, COrvaneDoc* document, int mode) override;
  // Ends the run; while a plug-in call is on the stack the plug-in is torn
  // down when that call has returned.
  int End() override;
  // Tells the plug-in it is about to be ended or replaced (after its call
  // on the stack, if one is, has returned).
  void ExitControls();

  // The input step's answers, passed to the plug-in. A Ctrl click while the
  // drag image is on turns the image instead (by "General"/"CtrlRAngle",
  // left counter-clockwise, right clockwise) and asks for the step again.
  void OnPoint(CommandView* view) override;
  // The drag image follows the cursor, or the plug-in draws its own rubber
  // band from the step's values (eight of them for generations 1 and 3,
  // all 22 for generations 2 and 4).
  void UpdateRubberBand() override;
  int OnSelectionDone(int result, CommandView* view) override;
  void OnInputDone(int result, CommandView* view) override;
  int Resume(CommandView* view, COrvaneDoc* document, int mode) override;
  // The banks named by UnderBank and OverBank, drawn in their own colours
  // when the view shows the command's drawing.
  void DrawUnder(void* dc, CommandView* view) override { DrawBank(UnderBank, dc, view); }
  void DrawOver(void* dc, CommandView* view) override { DrawBank(OverBank, dc, view); }

  // Posts `Request` as the next input step.
  void BeginStep();
  // A line for the Debug Print window (opened by the first line of a run).
  void AddDebugLine(std::string_view text);

  int OnLButtonDown(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_LBUTTON_DOWN, flags, x, y); }
  int OnLButtonDblClk(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_LBUTTON_DBLCLK, flags, x, y); }
  int OnLButtonUp(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_LBUTTON_UP, flags, x, y); }
  int OnMButtonDown(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_MBUTTON_DOWN, flags, x, y); }
  int OnMButtonDblClk(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_MBUTTON_DBLCLK, flags, x, y); }
  int OnMButtonUp(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_MBUTTON_UP, flags, x, y); }
  int OnRButtonDown(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_RBUTTON_DOWN, flags, x, y); }
  int OnRButtonDblClk(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_RBUTTON_DBLCLK, flags, x, y); }
  int OnRButtonUp(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_RBUTTON_UP, flags, x, y); }
  int OnMouseMove(unsigned flags, int x, int y) override { return Mouse(ORV_OPTCMD_MOUSE_MOVE, flags, x, y); }
  int OnMouseWheel(unsigned flags, int delta, int x, int y) override;
  int OnChar(unsigned c, unsigned repeat, unsigned flags) override { return Key(ORV_OPTCMD_CHAR, c, repeat, flags); }
  int OnKeyDown(unsigned k, unsigned repeat, unsigned flags) override { return Key(ORV_OPTCMD_KEY_DOWN, k, repeat, flags); }
  int OnKeyUp(unsigned k, unsigned repeat, unsigned flags) override { return Key(ORV_OPTCMD_KEY_UP, k, repeat, flags); }
  int OnSysKeyDown(unsigned k, unsigned repeat, unsigned flags) override { return Key(ORV_OPTCMD_SYS_KEY_DOWN, k, repeat, flags); }
  int OnSysKeyUp(unsigned k, unsigned repeat, unsigned flags) override { return Key(ORV_OPTCMD_SYS_KEY_UP, k, repeat, flags); }

  // Set by the application before Start.
  std::string ProgId;
  std::string Path;  // the registered path; the plug-in loads from here only
  int InterfaceVersion = 0;
  // Registers the plug-in file again and gives its registered path (empty:
  // refused); a start that could not load the plug-in retries once with it.
  std::function<std::string()> Reregister;

  OptionCommandSession& session() { return session_; }
  const DebugPrintWindow& debug_window() const { return debug_window_; }

  InputRequest Request;
  int DragImageOn = 1;
  int CtrlRotates = 1;
  // The six doubles and two 32-bit values a plug-in sets beside the step's
  // anchors (event 263), kept as given for the services that read them.
  std::array<double, 6> RequestExtraDoubles{};
  std::array<int, 2> RequestExtraFields{};
  // The drag image and the plug-in's own records; both are freed when a run
  // ends. The banks and the string list outlive runs.
  RecordStore RubberBandBuffer;
  RecordStore CommandRecordBuffer;
  RecordBanks CommandRecordBanks;
  CommandPointList PointList;
  // The ray-trace view the run works on (checked against the drawing's
  // ray-trace views before each use).
  const void* CurrentRayTraceView = nullptr;
  CommandStringList StringList;
  int UnderBank = -1;
  int OverBank = -1;
  // The application's text setting as the run started: the style of the
  // texts the run builds and its number format.
  document::TextStyle TextSetting{};
  // The drag image's state: the turn still to apply (degrees) and the
  // point it was last moved to.
  // Whether the drag image is turned by the drafter angle now, and whether
  // it is to follow the view's drafter (plug-ins set both).
  int DrafterApplied = 0;
  int FollowDrafter = 0;
  // Debug lines go to DebugLogPath while DebugOutputMode is 1 (else to the
  // Debug Print window).
  // The application's view mode kept while the main frame is locked for
  // one of the plug-in's dialogs.
  int SavedViewMode = 0;
  // The busy cursors the plug-in has put up; the run's end takes them down.
  std::vector<std::unique_ptr<platform::WaitCursor>> WaitCursors;
  int DebugOutputMode = 0;
  std::filesystem::path DebugLogPath;
  double DragAngle = 0.0;
  Point3d LastDragPoint{};
  // The drawing's unit factor (generations 1 and 3) and scale factor
  // (generations 2 and 4) the drag image was last built for: when the
  // drawing's factor changes while a step runs, the image is rescaled about
  // the cursor by the ratio. A posted step takes the scale factor, and the
  // unit factor too while FollowScale is 1.
  double DragScaleA = 1.0;
  double DragScaleB = 1.0;
  int FollowScale = 0;
  // A posted step: the factors the drag image counts as built for now.
  void TakeDragScales();

 private:
  int Mouse(std::int32_t method, unsigned flags, int x, int y);
  int Key(std::int32_t method, unsigned key, unsigned repeat, unsigned flags);
  void UpdateDragImage(CommandView* view);
  void RescaleDragImage(Point3d about);
  void DrawBank(int bank, void* dc, CommandView* view);
  bool AllValuesForRubberBand() const;

  DebugPrintWindow debug_window_;

  OptionCommandSession session_;
  bool ending_ = false;
  bool started_ = false;
};

}  // namespace command::optcmd
