// What the drawing view's input handling needs of the world around it: the
// application's input state and services, the main frame, the window that
// shows the view, the snap search and the selectors. The program answers
// them with the application object and the Qt widget; tests with fakes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/color_pens.h"
#include "command/input_request.h"
#include "view/view_transform.h"

namespace command {
class CCommand;
class CommandView;
}  // namespace command
namespace document {
class COrvaneDoc;
}

namespace view::input {

using command::CCommand;
using command::CommandView;
using command::InputRequest;
using command::Point2d;
using command::Point2i;
using command::Point3d;

// Mouse-key flags of an event.
inline constexpr unsigned kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04,
                          kMkControl = 0x08, kMkMButton = 0x10;

// The application's input word.
inline constexpr int kModeIdle = 0;
inline constexpr int kModeRequest = 0x7FFF;
inline constexpr int kModeOptionDialog = 32762;
inline constexpr int kModeItemTracker = 32764;

// The command id and keyword of the attribute pick.
inline constexpr int kAttributeCommandId = 32833;

// The settings the input handling reads, taken afresh for every event.
struct InputSettings {
  int nWheelClick = 1, nWheelRotate = 1, bWheelReverse = 0;
  double ZoomRatio = 1.5;
  int IdleSel = 0, RButtonPMenu = 0;
  int nDragLine = 1000;
  int bDispSnapMarker = 0, nSnapMarkerSize = 10, bDispSnapName = 1;
  int bSnapLimitWorkPlane = 0;
  int bDrawDiffColorBack = 1;
  int HighLight = 0;
  ColorValue BackColor = 0x02FFFFFF, CursorColor = 0x02000000;
};

// A usable wheel zoom factor: "ZoomRatio" when it is a finite number above
// zero, else the default 1.5 (0 would divide by zero, a negative value turn
// the window inside out).
double UsableZoomRatio(double ratio);

// Where a modal loop's event came from.
enum class ModalEvent { kPress, kRelease, kMove, kKey };

// The application object as the view's handlers reach it.
class ViewInputApp {
 public:
  virtual ~ViewInputApp() = default;
  virtual InputSettings Settings() const = 0;

  virtual int ViewMode() const = 0;
  virtual int InputMode() const = 0;
  virtual CCommand* CurrentCommand() const = 0;
  // The command that owns the current request (null: the application's own).
  virtual CCommand* InputOwner() const = 0;
  virtual InputRequest* CurrentRequest() const = 0;
  // Makes the application's own request the current one and returns it.
  virtual InputRequest* UseOwnRequest() = 0;
  virtual void CreateRubberBandPens(const InputRequest& request) = 0;

  // The synchronous input loop: while it runs the handlers only record.
  virtual bool InModalInput() const = 0;
  virtual void RecordModalEvent(ModalEvent kind, CommandView* view, unsigned flags, int x, int y,
                                int button, int key) = 0;

  virtual void OnViewInput(CommandView* view, unsigned flags, int x, int y, int button, int key,
                           std::string_view text) = 0;
  virtual void OnSelectInput(CommandView* view, unsigned flags, int x, int y, int button,
                             int key, std::string_view text) = 0;
  virtual void BeginViewDrag(CommandView* view, unsigned flags, int x, int y, int button,
                             int key, std::string_view text) = 0;
  virtual void EndViewDrag(CommandView* view, unsigned flags, int x, int y, int button, int key,
                           std::string_view text) = 0;
  virtual void UpdateGripDrag() = 0;
  virtual bool GripDragging() const = 0;
  // The idle selection's rectangle is being dragged from its press: the
  // release gives its second corner.
  virtual bool IdleRectangleDragging() const = 0;
  virtual void EndGripDrag() = 0;
  virtual void RestartModeInput() = 0;

  // The modeless option dialog of the running command.
  virtual bool OptionDialogShown() const = 0;
  virtual void OptionDialogOk() = 0;
  virtual void OptionDialogCancel() = 0;

  virtual int SnapMode() const = 0;
  virtual void SetSnapMode(int mode) = 0;
  virtual int SelectType() const = 0;
  virtual void SetSelectType(int type) = 0;
  virtual int SnapKind() const = 0;
  virtual void SetSnapKind(int kind) = 0;
  virtual void SetWorkPlaneHit(bool hit) = 0;
  virtual void SetAltFlag(bool on) = 0;

  // The text typed on the command line (empty: nothing typed).
  virtual std::string TypedText() const = 0;
  // Home: the typed text is emptied and the prompt shown again.
  virtual void ClearTypedText() = 0;
  // The arrows: the typed text is kept as the previous text.
  virtual void KeepTypedTextAsPrevious() = 0;
  virtual void SetModifierFlags(bool shift, bool ctrl, bool alt) = 0;
  virtual bool OnAssignedKey(int key, bool shift, bool ctrl) = 0;
  virtual bool ShowAssignedKeyName(int key, bool shift, bool ctrl) = 0;

  // Prepares, finds and starts the attribute pick ("ATRBACT") with the
  // picked primitive and package member; a missing command shows
  // "ATRBACT Command Error !!".
  virtual void StartAttributePick(CommandView* view, int picked, int member) = 0;

  // A view of the given kind became the active one; `other_view` false when
  // it is the view that was active before, getting the activation back.
  virtual void ViewActivated(bool plan_view, bool other_view) {}
  // The view tracking the cursor, told before the owner of the request
  // updates its rubber band (a preview follows the cursor into it).
  virtual void CursorTrackedIn(CommandView* view) {}
};

// The main frame.
class ViewInputFrame {
 public:
  virtual ~ViewInputFrame() = default;
  virtual void SetPrompt(std::string_view text) = 0;
  // A character for the command line.
  virtual void SendChar(unsigned character, unsigned repeat, unsigned flags) = 0;
  // The command line's own key handling (arrows).
  virtual void CommandLineKey(int key) = 0;
  virtual void SnapModeChanged() = 0;
  virtual void SelectTypeChanged() = 0;
  // Moves the floating command window to a screen point.
  virtual void MoveCommandWindow(int screen_x, int screen_y) = 0;
};

// The system cursor the view shows.
enum class CursorShape { kNone, kCross, kArrow, kResource106, kResource107 };

// What a newer event waiting in the queue means for a preview being built.
enum class PendingInput { kNone, kMouseMove, kButtonPress, kCursorLeft };

// The window that shows the view.
class ViewInputWindow {
 public:
  virtual ~ViewInputWindow() = default;
  virtual CommandView* AsCommandView() = 0;
  virtual document::COrvaneDoc* Document() = 0;
  virtual bool HasFocus() const = 0;
  virtual void CaptureMouse(bool on) = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // The cursor in client pixels; false when it is outside the client area.
  virtual bool CursorInClient(Point2i* at) const = 0;
  virtual bool ShiftDown() const = 0;
  virtual bool CtrlDown() const = 0;
  virtual bool AltDown() const = 0;
  virtual Point2i ClientToScreen(Point2i p) const = 0;
  // A full repaint of the drawing, and a repaint of the feedback only.
  virtual void InvalidateView() = 0;
  virtual void FeedbackChanged() = 0;
  // The whole drawing at once, over the background (real-time navigation).
  virtual void DrawAllNow() = 0;
  // The snapshot of the picture while the middle button drags it.
  virtual void BeginPictureDrag() = 0;
  virtual void MovePicture(int dx, int dy) = 0;
  virtual void EndPictureDrag() = 0;
  // What waits in the queue while a preview is built.
  virtual PendingInput PeekPendingInput() = 0;
  virtual Box3 DrawingExtent() const = 0;
  // The primitive under a world point, or -1; `member` gets the index of
  // the package member that was hit (-1 when the pick was no package).
  virtual int PickEntityAt(double x, double y, int* member) = 0;
  // The last point entered in the view's drawing.
  virtual Point3d LastPoint() const = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // The embedded-item and in-place editing steps of Escape; true when one
  // of them took the key.
  virtual bool CancelInPlaceEditing() { return false; }
};

// The snap search: a point near `in` by the current snap mode.
class SnapService {
 public:
  virtual ~SnapService() = default;
  virtual bool SnapPoint(Point3d in, Point3d* out, int* kind) = 0;
  // Snap mode 99: the cursor point forced by the snap rules; false refuses.
  virtual bool ConstrainCursorPoint(Point3d in, Point3d* out) { return false; }
};

// The selectors the selection types dispatch to.
enum class Selector {
  kAtPoint, kWindow, kCrossing, kTouching, kSameGroup, kSameLayer, kSameColor,
  kSameLineType, kSameWidth, kSameType, kSameMaterial
};
class SelectionService {
 public:
  virtual ~SelectionService() = default;
  virtual int Select(Selector selector, Point2d p1, Point2d p2, int mode, int highlight) = 0;
};

// The embedded-item tracker of ViewMode 32764.
class ItemTracker {
 public:
  virtual ~ItemTracker() = default;
  virtual void Press(unsigned flags, int x, int y) {}
  virtual void Release(unsigned flags, int x, int y) {}
  virtual void DoubleClick(unsigned flags, int x, int y) {}
  virtual void RightPress(unsigned flags, int x, int y) {}
  virtual void Move(unsigned flags, int x, int y) {}
};

}  // namespace view::input
