// What option commands reach of the program's windows beyond a drawing and
// its view: the open drawings and their views (to open, close, save, find
// and bind them), the frame's tool bars, typed text, key state and
// messages, and the command popup window. The windowed program installs
// it; without it those events answer "nothing bound".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace command::optcmd {

class OptionCommandProgramWindows {
 public:
  virtual ~OptionCommandProgramWindows() = default;

  // The user's open drawings in the order the program keeps them, hidden
  // ones (symbol and overlay sources) left out.
  virtual std::vector<document::COrvaneDoc*> OpenDrawings() = 0;
  // The drawing views of a drawing, in window order.
  virtual std::vector<CommandView*> DrawingViews(document::COrvaneDoc& doc) = 0;
  // The view the drawing was opened in, or null.
  virtual CommandView* MainView(document::COrvaneDoc& doc) = 0;
  // Title and path (UTF-8; empty while the drawing has no file).
  virtual std::string Title(document::COrvaneDoc& doc) = 0;
  virtual std::string PathName(document::COrvaneDoc& doc) = 0;
  // The caption of the frame window around the view.
  virtual std::string Caption(CommandView& view) = 0;
  virtual bool ViewVisible(CommandView& view) = 0;
  virtual void ActivateFrame(CommandView& view) = 0;
  virtual void HideView(CommandView& view) = 0;
  // The application's active drawing and view (either may be null).
  virtual document::COrvaneDoc* ActiveDrawing() = 0;
  virtual CommandView* ActiveView() = 0;

  // Opens the drawing at `path` (UTF-8; empty: the open dialog) with the
  // two values the plug-in passes; null when nothing was opened.
  virtual document::COrvaneDoc* OpenDrawing(const std::string& path, int first, int second) = 0;
  // A further window on the active drawing, made like the active child
  // window (shown when `visible`); false when none could be made.
  virtual bool OpenFurtherWindow(bool visible) { return (void)visible, false; }
  // Destroys the frame window of one drawing view.
  virtual void CloseView(CommandView& view) { (void)view; }
  // Closes the drawing and its windows as the window's close does.
  virtual void CloseDrawing(document::COrvaneDoc& doc) = 0;
  // Saves under `path`, renaming the drawing and adding it to the recent
  // files (an embedded drawing is saved as a copy); false on failure.
  virtual bool SaveDrawing(document::COrvaneDoc& doc, const std::string& path) = 0;
  virtual bool SaveDrawingCopy(document::COrvaneDoc& doc, const std::string& path) = 0;
  // Gives the drawing a new path (its title follows), optionally adding it
  // to the recent files.
  virtual void SetPathName(document::COrvaneDoc& doc, const std::string& path, bool add_to_recent) = 0;
  // The links dialog of a drawing holding linked items; views updated after.
  virtual void EditLinks(document::COrvaneDoc& doc) = 0;

  // The tool bars' button images are built again.
  virtual void RebuildToolbarBitmaps() = 0;
  // Whether the key (virtual-key code 1-145) is down, from the key state
  // the main window keeps of its own key events.
  virtual bool KeyDown(int key) = 0;
  // The text typed on the command line bar is emptied.
  virtual void ClearTypedText() = 0;
  // A message whose parameters are plain values, handled before returning.
  virtual void SendFrameMessage(std::uint32_t message, std::int32_t wparam, std::int32_t lparam) = 0;
  virtual void ShowCommandPopup(bool show) = 0;

  // The view's transform: its drafter mode (angle and on/off kept), the
  // unrounded conversions between drawing points and client coordinates
  // (with `drafter` the drafter rotation applies when it is on in mode 0),
  // and its client rectangle.
  virtual void SetDrafterMode(CommandView& view, int mode) = 0;
  virtual void WorldToClient(CommandView& view, double x, double y, double* cx, double* cy, bool drafter) = 0;
  virtual void ClientToWorld(CommandView& view, double cx, double cy, double* x, double* y, bool drafter) = 0;
  virtual void SetClientRect(CommandView& view, int left, int top, int right, int bottom) = 0;
  // The view draws its drawing into a picture of 32-bit pixels (rows
  // `stride` bytes apart) as it paints itself.
  virtual void DrawInto(CommandView& view, void* pixels, int width, int height, int stride) = 0;
  // The view's selections by a rectangle of the drawing: `how` 0 window,
  // 1 crossing, 2 touching; `mode` and `redraw` go to the selection as
  // given. The result is the selection's.
  virtual int SelectInRectangle(CommandView& view, int how, double x1, double y1, double x2, double y2, int mode,
                                bool redraw) = 0;
  // The rectangle selection driven by three flags (x, y, z of the first
  // point of the command's point list, each non-zero or not).
  virtual int SelectInRectangleByFlags(CommandView& view, double x1, double y1, double x2, double y2,
                                       const bool flags[3], int mode, bool redraw) = 0;
};

// The installed windows (null when there are none).
OptionCommandProgramWindows* TheOptionCommandProgramWindows();
void SetOptionCommandProgramWindows(OptionCommandProgramWindows* windows);

// The running 32-bit identities of drawings and views: 0 stands for none,
// and a handle is never given again once its drawing or view has gone.
std::int32_t DrawingIdentity(const document::COrvaneDoc* doc);
std::int32_t ViewIdentity(const CommandView* view);
// The drawing or view a handle names, or null for an unknown or gone one.
document::COrvaneDoc* DrawingOfIdentity(std::int32_t handle);
CommandView* ViewOfIdentity(std::int32_t handle);
// A drawing or view has gone: its handle names nothing any more.
void ForgetIdentity(const void* drawing_or_view);

}  // namespace command::optcmd
