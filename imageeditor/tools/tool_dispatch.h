// The tool palette's dispatch: what a mouse button, a double-click or a
// mouse move over an image view does with the current tool. It decides
// which action runs, with which document, point and colour, and what is
// checked first; the view (trackers, zoom, drags), the engines (strokes,
// fills, wand, text, shapes) and the application (colours, beeps,
// messages, settings) are reached through the small interfaces below so
// that the whole table runs without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

class CQRXDoc;

// Tool ids: the palette's buttons and the menu items (no tool 10006).
enum ToolId : int {
  kToolNone = 0,
  kToolZoom = 10001,
  kToolPan = 10002,
  kToolSelect = 10003,
  kToolFreehand = 10004,
  kToolWand = 10005,
  kToolPicker = 10007,
  kToolPaintbrush = 10008,
  kToolRetouch = 10009,
  kToolEraser = 10010,
  kToolAirbrush = 10011,
  kToolFill = 10012,
  kToolText = 10013,
  kToolLine = 10014,
  kToolShape = 10015,
  kToolClone = 10016,
  kToolReplacer = 10017,
};

enum class ToolButton { kLeft, kRight };

struct ToolKeys {
  bool shift = false, ctrl = false, alt = false;
};

// The first Alt line starts here until a line has been drawn.
inline constexpr int kNoLineEnd = -32767;

// The next zoom step of the zoom tool: one step in or out, skipping the
// steps -1 and 0 that do not exist (from -2 in goes to 1, from 1 out to -2).
int NextZoomStep(int step, bool zoom_in);

// What the dispatch asks of the image view. The trackers and drags run
// while the button is held and hand their result to `done` when the button
// is let go; a cancelled drag does not call it.
class ToolView {
 public:
  virtual ~ToolView() = default;
  virtual int zoom_step() const = 0;
  virtual bool SetZoom(int step, ViewPoint image_anchor) = 0;
  virtual ViewPoint ClientToImage(ViewPoint client) const = 0;
  virtual ViewPoint ImageToClient(ViewPoint image) const = 0;
  // Repaints an image rectangle of this view (no erasing).
  virtual void InvalidateImageRect(const DibRect& image_rect) = 0;
  // Redraws every view of the document (no hint: all of it).
  virtual void UpdateAllViews(const DibRect* hint) = 0;
  virtual void Pan(ViewPoint client) = 0;
  // Rectangle or ellipse (selection type 0-3) in image coordinates.
  virtual void TrackSelectionShape(ViewPoint client, int type,
                                   std::function<void(const DibRect&)> done) = 0;
  virtual void TrackFreehand(ViewPoint client,
                             std::function<void(const DibRect&, const std::vector<ViewPoint>&)>
                                 done) = 0;
  // A line (kind 4) or shape (0-3) from `client`; image start and end.
  virtual void TrackShape(ViewPoint client, int kind, bool constrain,
                          std::function<void(ViewPoint, ViewPoint)> done) = 0;
  // Drags the selection (the floating picture or the outline); the new
  // rectangle in image coordinates.
  virtual void DragSelection(ViewPoint client, bool floating,
                             std::function<void(const DibRect&)> done) = 0;
};

// A paint stroke to start: the engine prepares the tool's brush tip and
// runs the stroke until the button is let go.
struct StrokeRequest {
  int tool = 0;
  ViewPoint image_point;
  bool foreground = true;
  bool shift = false;  // a straight line from the last stroke's end
};

// The engines the tools run.
class ToolEngines {
 public:
  virtual ~ToolEngines() = default;
  virtual void Stroke(CQRXDoc& doc, ToolView& view, const StrokeRequest& request) = 0;
  virtual void PickCloneSource(CQRXDoc& doc, ToolView& view, ViewPoint image_point) = 0;
  virtual Status FloodFill(CQRXDoc& doc, ViewPoint image_point, RgbColour first,
                           RgbColour second) = 0;
  virtual Status TextClick(CQRXDoc& doc, ViewPoint image_point, bool shift) = 0;
  // The wand's finished (feathered, cropped) mask and its rectangle.
  virtual Status MagicWand(CQRXDoc& doc, ViewPoint image_point, int feather, HDIB* mask,
                           DibRect* rect) = 0;
  // Shape 0 rectangle, 1 ellipse, 2 polygon; the rectangle of the mask made.
  virtual Status BuildShapeMask(CQRXDoc& doc, int shape, const DibRect& rect, int feather,
                                const std::vector<ViewPoint>& points, HDIB* mask,
                                DibRect* mask_rect) = 0;
  // Kind 0-3 shapes, 4 line, into the image itself.
  virtual Status DrawShape(HDIB& image, ViewPoint start, ViewPoint end, int width, int kind,
                           RgbColour colour) = 0;
};

// What the dispatch asks of the application and the main frame.
class ToolApp {
 public:
  virtual ~ToolApp() = default;
  virtual void Beep() = 0;
  virtual void ShowMessage(int id) = 0;
  virtual void ReportError(Status status) = 0;
  virtual void RecountHistogram() = 0;
  virtual void PickColour(CQRXDoc& doc, ViewPoint image_point, bool background) = 0;
  virtual RgbColour foreground() const = 0;
  virtual RgbColour background() const = 0;
  virtual int selection_type() const = 0;
  virtual int selection_feather() const = 0;
  virtual int Setting(const char* section, const char* key, int fallback) const = 0;
  virtual void WriteSetting(const char* section, const char* key, int value) = 0;
  // The colour bar's "colour under the cursor": the document's colour at
  // the image point, or cleared when `doc` is none.
  virtual void ShowColourUnderCursor(const CQRXDoc* doc, ViewPoint image_point) = 0;
  // The status bar's position and image panes for the image point under
  // the pointer in `doc`, or both cleared when `doc` is none.
  virtual void ShowPointerPanes(const CQRXDoc* doc, ViewPoint image_point) {}
};

// The cursor over an image: a tool's own (its id, or 104 and 105 for the
// rectangle and ellipse selection), or one of these.
enum ToolCursorId : int {
  kCursorDefault = 0,   // the view chooses
  kCursorHidden = -1,   // no tool (full-screen display)
  kCursorBusy = -2,     // the document's job runs
  kCursorSizeAll = -3,  // over what a press would move
  kCursorRectangleSelect = 104,
  kCursorEllipseSelect = 105,
};
int ToolCursorFor(int tool, ToolKeys keys, const CQRXDoc& doc, ViewPoint image_point,
                  int selection_type);

// How a new selection shape meets the old selection.
enum class SelectionCombine { kReplace, kAdd, kSubtract };

// Combines the old selection (mask at rect) with a new shape (mask at
// shape_rect): the union's mask with the shape painted in or cut out; a
// subtraction crops the result to what is left, no mask at all when
// nothing is. 101 when a mask cannot be made.
Status CombineSelection(SelectionCombine mode, HDIB* mask, DibRect* rect, HDIB shape_mask,
                        const DibRect& shape_rect);

class ToolDispatch {
 public:
  ToolDispatch(ToolApp& app, ToolEngines& engines) : app_(&app), engines_(&engines) {}

  int current_tool() const { return tool_; }
  // False when the id is already current (nothing to rebuild).
  bool SetCurrentTool(int tool);
  ViewPoint last_line_end() const { return last_line_end_; }

  // True when the tool took the event.
  bool ButtonDown(CQRXDoc& doc, ToolView& view, ToolButton button, ToolKeys keys,
                  ViewPoint client);
  bool DoubleClick(CQRXDoc& doc, ToolView& view, ToolButton button, ToolKeys keys,
                   ViewPoint client);
  // A mouse move over a view (`doc` none over the empty MDI area): the
  // picker shows the colour under the cursor and picks while a button is
  // held; every other case clears the display.
  void MouseMove(CQRXDoc* doc, ToolView* view, bool left_down, bool right_down,
                 ViewPoint client);
  // The cursor over a view (ToolCursorFor); with Ctrl, the six tools that
  // pick also show the colour under the cursor (cleared outside the image).
  int CursorAt(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client);

  // The palette's double-click with the selection tool: the numeric range
  // dialog ("Selections" "DlgLeft"/"DlgTop"/"DlgRight"/"DlgBottom") and, on
  // OK with a non-empty rectangle, a new whole selection of it. False when
  // another tool is current.
  bool SelectRange(CQRXDoc& doc, ToolView& view);

  // The selection drag of the selection tools, the pan tool's right button
  // and the text tool: floats the selection first unless only the outline
  // moves; the vacated area takes the background colour unless copying.
  void MoveSelection(CQRXDoc& doc, ToolView& view, ViewPoint client, bool copy,
                     bool outline_only);

 private:
  void Left(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client, ViewPoint image,
            bool inside);
  void Right(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client, ViewPoint image,
             bool inside);
  void Select(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client, ViewPoint image,
              bool inside);
  void FinishSelection(CQRXDoc& doc, ToolView& view, ToolKeys keys, const DibRect& old_rect,
                       Status status, HDIB shape_mask, const DibRect& shape_rect);
  void RemoveSelection(CQRXDoc& doc, ToolView& view);
  void LineOrShape(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client,
                   RgbColour colour);
  void SetCloneSource(CQRXDoc& doc, ToolView& view, ViewPoint image);
  void CloneStroke(CQRXDoc& doc, ToolView& view, ViewPoint image);
  void ReplaceThroughout(CQRXDoc& doc, ToolView& view, bool left);

  ToolApp* app_;
  ToolEngines* engines_;
  int tool_ = kToolZoom;
  ViewPoint last_line_end_{kNoLineEnd, kNoLineEnd};
};

}  // namespace imageeditor
