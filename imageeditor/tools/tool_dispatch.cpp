/*
 * Turns mouse presses, moves and double-clicks into the action of the current tool. A press is
 * refused while the document is busy; otherwise it is converted to image coordinates and sent to
 * the left or right handler, which calls an engine, picks a colour or starts a tracker on the
 * view. Trackers report through callbacks that finish the work, and the three selection tools
 * share one such ending. A selection is a mask plus its rectangle in image coordinates, and the
 * two have to fit each other after each change.
 */
#include "imageeditor/tools/tool_dispatch.h"

#include <utility>

#include "imageeditor/engine_status.h"
#include "imageeditor/image_dialogs.h"
#include "ui/modal_dialog.h"
#include "imageeditor/qrx_doc.h"

namespace imageeditor {
namespace {

constexpr int kMsgGreyOr24Only = 1467;
constexpr Status kNoMemory = 101;

bool IsGreyOr24(const CQRXDoc& doc) { return doc.bits == 24 || (doc.bits == 8 && doc.grey); }

// The six tools whose buttons pick a colour while Ctrl is down.
bool PicksWithCtrl(int tool) {
  switch (tool) {
    case kToolPaintbrush: case kToolAirbrush: case kToolFill:
    case kToolLine: case kToolShape: case kToolReplacer:
      return true;
    default:
      return false;
  }
}

bool IsSelectionTool(int tool) {
  return tool == kToolSelect || tool == kToolFreehand || tool == kToolWand;
}

// Looks at the rectangle only, so an unselected corner of it counts as inside. Right and bottom
// are exclusive: {2,2,6,6} contains (5,5) but not (6,6).
bool InSelectionRect(const CQRXDoc& doc, ViewPoint p) {
  const DibRect& r = doc.selection_rect;
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The undo of a selection change: a floating selection is recorded with the
// image and put down first.
void TakeSelectionUndo(CQRXDoc& doc) {
  if (doc.floating) {
    doc.SaveUndo(false, &doc.selection_rect, kUndoImage | kUndoSelection | kUndoFloating);
    doc.DefloatSelection(false);
  } else {
    doc.SaveUndo(false, &doc.selection_rect, kUndoSelection);
  }
}

// Makes an all-zero mask, in which nothing is selected. Empty or reversed rectangles are turned
// away first, because the casts would make a huge number out of a negative size.
Status NewMask(HDIB* mask, const DibRect& rect) {
  if (RectWidth(rect) <= 0 || RectHeight(rect) <= 0) return kNoMemory;
  return CreateDIB(mask, static_cast<std::uint32_t>(RectWidth(rect)),
                   static_cast<std::uint32_t>(RectHeight(rect)), 8, true, 0, 0, 0);
}

}  // namespace

// Steps 0 and -1 are skipped in both directions, so 1 and -2 are neighbours. No upper or lower
// limit is applied here.
int NextZoomStep(int step, bool zoom_in) {
  if (zoom_in) return step == -2 ? 1 : step + 1;
  return step == 1 ? -2 : step - 1;
}

// Takes over shape_mask and updates *mask and *rect together. Adding and subtracting build their
// result in a separate mask, so both keep their old values when a step fails.
Status CombineSelection(SelectionCombine mode, HDIB* mask, DibRect* rect, HDIB shape_mask,
                        const DibRect& shape_rect) {
  if (mode == SelectionCombine::kReplace) {
    *mask = std::move(shape_mask);
    *rect = shape_rect;
    return 0;
  }
  // Both masks are painted into one that covers the union, each shifted by its distance from the
  // union's corner. With {2,2,10,10} and {20,4,24,8} the union is {2,2,24,10}, and the second mask
  // goes to (18,2).
  const DibRect u = UnionRects(*rect, shape_rect);
  HDIB combined;
  if (const Status s = NewMask(&combined, u); Failed(s)) return s;
  const int rx = rect->left - u.left, ry = rect->top - u.top;
  const int sx = shape_rect.left - u.left, sy = shape_rect.top - u.top;
  if (mode == SelectionCombine::kAdd) {
    if (shape_mask) FillDIBThroughMask(combined, shape_mask, 255, 255, 255, sx, sy, false);
    if (*mask) FillDIBThroughMask(combined, *mask, 255, 255, 255, rx, ry, false);
    *mask = std::move(combined);
    *rect = u;
    return 0;
  }
  // The order matters: the old selection is painted white first, then the shape cuts black out of
  // it. The other way round the old selection would cover the cut.
  if (*mask) FillDIBThroughMask(combined, *mask, 255, 255, 255, rx, ry, false);
  if (shape_mask) FillDIBThroughMask(combined, shape_mask, 0, 0, 0, sx, sy, false);
  // Counts from the union's corner, not the image's, so it is offset by that corner at the end.
  DibRect left_over;
  GetMaskBoundingRect(combined, &left_over);
  if (RectWidth(left_over) <= 0 || RectHeight(left_over) <= 0) {
    // Nothing remains: the rectangle stays, the mask goes.
    mask->reset();
    *rect = u;
    return 0;
  }
  // What is left lies within the union, so equal size means that nothing has to be cropped.
  // Otherwise the mask is cut down to fit the smaller rectangle.
  if (RectWidth(left_over) != RectWidth(u) || RectHeight(left_over) != RectHeight(u)) {
    HDIB cropped;
    if (const Status s = CopyDIBRect(combined, &cropped, left_over.left, left_over.top,
                                     left_over.right, left_over.bottom);
        Failed(s))
      return s;
    combined = std::move(cropped);
  }
  *mask = std::move(combined);
  *rect = OffsetRect(left_over, u.left, u.top);
  return 0;
}

bool ToolDispatch::SetCurrentTool(int tool) {
  if (tool == tool_) return false;
  tool_ = tool;
  return true;
}

// False means only that no tool is chosen. A press without effect, such as one outside the image
// or on a busy document, still counts as handled.
bool ToolDispatch::ButtonDown(CQRXDoc& doc, ToolView& view, ToolButton button, ToolKeys keys,
                              ViewPoint client) {
  if (tool_ == kToolNone) return false;
  if (doc.IsBusy()) {
    app_->Beep();
    return true;
  }
  const ViewPoint image = view.ClientToImage(client);
  const bool inside = image.x >= 0 && image.y >= 0 && image.x < static_cast<int>(doc.width) &&
                      image.y < static_cast<int>(doc.height);
  if (button == ToolButton::kLeft)
    Left(doc, view, keys, client, image, inside);
  else
    Right(doc, view, keys, client, image, inside);
  return true;
}

void ToolDispatch::Left(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client,
                        ViewPoint image, bool inside) {
  // The order of the checks decides what a key means. Selection tools come first because Ctrl and
  // Shift combine selections there instead of picking a colour, and text comes before the inside
  // test because it accepts clicks outside the image.
  if (IsSelectionTool(tool_)) return Select(doc, view, keys, client, image, inside);
  if (tool_ == kToolText) {
    if (doc.selection_mask && InSelectionRect(doc, image))
      return MoveSelection(doc, view, client, keys.alt, false);
    if (const Status s = engines_->TextClick(doc, image, keys.shift); Failed(s))
      app_->ReportError(s);
    else
      app_->RecountHistogram();
    return;
  }
  if (!inside) return;
  if (tool_ == kToolLine || tool_ == kToolShape) {
    if (keys.ctrl) return app_->PickColour(doc, image, false);
    return LineOrShape(doc, view, keys, client, app_->foreground());
  }
  if (keys.ctrl && PicksWithCtrl(tool_)) return app_->PickColour(doc, image, false);
  switch (tool_) {
    case kToolZoom:
      view.SetZoom(NextZoomStep(view.zoom_step(), true), image);
      break;
    case kToolPan:
      view.Pan(client);
      break;
    case kToolPicker:
      app_->PickColour(doc, image, false);
      break;
    case kToolRetouch:
      if (!IsGreyOr24(doc)) return app_->ShowMessage(kMsgGreyOr24Only);
      engines_->Stroke(doc, view, {tool_, image, true, keys.shift});
      break;
    case kToolPaintbrush: case kToolEraser: case kToolAirbrush: case kToolReplacer:
      engines_->Stroke(doc, view, {tool_, image, true, keys.shift});
      break;
    case kToolFill:
      if (const Status s = engines_->FloodFill(doc, image, app_->foreground(), app_->background());
          Failed(s))
        app_->ReportError(s);
      else
        app_->RecountHistogram();
      break;
    case kToolClone:
      if (keys.shift)
        SetCloneSource(doc, view, image);
      else
        engines_->Stroke(doc, view, {tool_, image, true});
      break;
    default:
      break;
  }
}

void ToolDispatch::Right(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client,
                         ViewPoint image, bool inside) {
  // Removing a selection does not depend on where the press was, so this comes before the inside
  // test, as does moving the selection with the pan tool.
  if (IsSelectionTool(tool_) || tool_ == kToolText) return RemoveSelection(doc, view);
  if (tool_ == kToolPan) {
    if (!IsEmptyRect(doc.selection_rect)) MoveSelection(doc, view, client, keys.alt, true);
    return;
  }
  if (!inside) return;
  if (tool_ == kToolLine || tool_ == kToolShape) {
    if (keys.ctrl) return app_->PickColour(doc, image, true);
    return LineOrShape(doc, view, keys, client, app_->background());
  }
  if (keys.ctrl && PicksWithCtrl(tool_)) return app_->PickColour(doc, image, true);
  switch (tool_) {
    case kToolZoom:
      view.SetZoom(NextZoomStep(view.zoom_step(), false), image);
      break;
    case kToolPicker:
      app_->PickColour(doc, image, true);
      break;
    case kToolPaintbrush: case kToolAirbrush: case kToolReplacer:
      engines_->Stroke(doc, view, {tool_, image, false, keys.shift});
      break;
    case kToolFill:
      if (const Status s = engines_->FloodFill(doc, image, app_->background(), app_->foreground());
          Failed(s))
        app_->ReportError(s);
      else
        app_->RecountHistogram();
      break;
    case kToolClone:
      SetCloneSource(doc, view, image);
      break;
    default:
      break;
  }
}

void ToolDispatch::SetCloneSource(CQRXDoc& doc, ToolView& view, ViewPoint image) {
  // The engine checks the depth (1467), records the source and beeps.
  engines_->PickCloneSource(doc, view, image);
}

void ToolDispatch::Select(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client,
                          ViewPoint image, bool inside) {
  // Any mask value above zero counts as inside, so partly selected pixels can be grabbed too. With
  // Shift or Ctrl a press on the selection starts a new shape to be combined with it.
  if (doc.selection_mask && doc.GetSelectionMaskAt(image.x, image.y) > 0 && !keys.ctrl &&
      !keys.shift)
    return MoveSelection(doc, view, client, keys.alt, false);
  if (!inside) return;
  TakeSelectionUndo(doc);
  const DibRect old_rect = doc.selection_rect;
  if (tool_ == kToolWand) {
    HDIB mask;
    DibRect rect;
    const Status s = engines_->MagicWand(doc, image, app_->selection_feather(), &mask, &rect);
    return FinishSelection(doc, view, keys, old_rect, s, std::move(mask), rect);
  }
  const int feather = app_->selection_feather();
  if (tool_ == kToolFreehand) {
    // The callback does not rely on running before this function returns: the keys, rectangle and
    // feather are copied, while doc and view are references that must still be alive.
    view.TrackFreehand(client, [this, &doc, &view, keys, old_rect, feather](
                                   const DibRect& rect, const std::vector<ViewPoint>& points) {
      HDIB mask;
      DibRect mask_rect;
      Status s = 0;
      // An empty rectangle builds no mask and leaves the status at 0, which FinishSelection then
      // takes as a click.
      if (!IsEmptyRect(rect)) s = engines_->BuildShapeMask(doc, 2, rect, feather, points, &mask, &mask_rect);
      FinishSelection(doc, view, keys, old_rect, s, std::move(mask), mask_rect);
    });
    return;
  }
  const int type = app_->selection_type();
  view.TrackSelectionShape(client, type, [this, &doc, &view, keys, old_rect, feather,
                                          type](const DibRect& rect) {
    HDIB mask;
    DibRect mask_rect;
    Status s = 0;
    if (!IsEmptyRect(rect))
      s = engines_->BuildShapeMask(doc, type >= 2 ? 1 : 0, rect, feather, {}, &mask, &mask_rect);
    FinishSelection(doc, view, keys, old_rect, s, std::move(mask), mask_rect);
  });
}

// Common ending for wand, freehand and shapes. A failed status is reported and leaves the
// selection as it is; a missing mask means a click; any other result is combined with the
// selection according to the keys.
void ToolDispatch::FinishSelection(CQRXDoc& doc, ToolView& view, ToolKeys keys,
                                   const DibRect& old_rect, Status status, HDIB shape_mask,
                                   const DibRect& shape_rect) {
  if (Failed(status)) return app_->ReportError(status);
  if (IsEmptyRect(shape_rect) || !shape_mask) {
    // A click without dragging: removes the selection unless Shift or Ctrl
    // asked to add or subtract.
    if (keys.ctrl || keys.shift) return;
    doc.selection_mask.reset();
    doc.selection_rect = {};
    doc.ClipSelectionToImage();
    view.InvalidateImageRect(old_rect);
    return;
  }
  // Ctrl wins when both keys are down. Shift without a selection simply starts one, while Ctrl
  // without a selection has nothing to cut from and changes nothing.
  SelectionCombine mode = SelectionCombine::kReplace;
  if (doc.selection_mask) {
    if (keys.ctrl)
      mode = SelectionCombine::kSubtract;
    else if (keys.shift)
      mode = SelectionCombine::kAdd;
  } else if (keys.ctrl) {
    return;
  }
  if (mode == SelectionCombine::kReplace) {
    doc.selection_mask.reset();
    doc.selection_rect = {};
  }
  if (const Status s = CombineSelection(mode, &doc.selection_mask, &doc.selection_rect,
                                        std::move(shape_mask), shape_rect);
      Failed(s))
    app_->ReportError(s);
  doc.selection_changed = true;
  // Clipping comes before the repaint, so that the second rectangle is the final one. Both
  // rectangles are needed, since the new selection may lie away from the old one.
  doc.ClipSelectionToImage();
  view.InvalidateImageRect(old_rect);
  view.InvalidateImageRect(doc.selection_rect);
}

void ToolDispatch::RemoveSelection(CQRXDoc& doc, ToolView& view) {
  // All three are tested because they can differ: subtracting everything leaves a rectangle
  // without a mask. When there is nothing to remove, no undo is recorded.
  if (IsEmptyRect(doc.selection_rect) && !doc.selection_mask && !doc.floating) return;
  const DibRect old = doc.selection_rect;
  TakeSelectionUndo(doc);
  doc.selection_mask.reset();
  doc.selection_rect = {};
  doc.selection_changed = true;
  view.InvalidateImageRect(old);
}

void ToolDispatch::MoveSelection(CQRXDoc& doc, ToolView& view, ViewPoint client, bool copy,
                                 bool outline_only) {
  bool just_floated = false;
  if (!doc.floating && !outline_only) {
    // Undo has to be recorded before the pixels are lifted. A selection that already floats is
    // dragged on without a new record.
    doc.SaveUndo(false, &doc.selection_rect, kUndoImage | kUndoSelection | kUndoFloating);
    if (const Status s = doc.FloatSelection(); Failed(s)) return app_->ReportError(s);
    just_floated = true;
  }
  const DibRect r = doc.selection_rect;
  view.DragSelection(client, doc.floating, [this, &doc, &view, r, copy,
                                            just_floated](const DibRect& n) {
    if (n == r) return;
    const DibRect u = UnionRects(r, n);
    // Only the drag that lifted the selection fills its old place, and it does so at r, the
    // position before the drag. Moving an already floating piece leaves no new gap, and with copy
    // set the image keeps its pixels.
    if (just_floated && !copy && doc.selection_mask) {
      const RgbColour bg = app_->background();
      FillDIBThroughMask(doc.image, doc.selection_mask, bg.red, bg.green, bg.blue, r.left, r.top,
                         false);
      doc.SetModifiedFlag(true);
    }
    doc.selection_rect = n;
    doc.ClipSelectionToImage();
    view.UpdateAllViews(&u);
  });
}

void ToolDispatch::LineOrShape(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client,
                               RgbColour colour) {
  int kind, width;
  bool constrain;
  ViewPoint from = client;
  if (tool_ == kToolLine) {
    kind = 4;
    // Only the low 8 bits count, so a setting of 0x105 gives width 5.
    width = app_->Setting("Objects", "LineWidth", 1) & 0xFF;
    constrain = keys.shift;
    // The last end is kept in image coordinates, so it still fits after zooming and has to be
    // converted for the view in use.
    if (keys.alt) from = view.ImageToClient(last_line_end_);
  } else {
    width = app_->Setting("Objects", "OutlineWidth", 1) & 0xFF;
    const int type = app_->Setting("Objects", "Type", 0);
    const int style = app_->Setting("Objects", "Style", 0) != 0 ? 1 : 0;
    // Style gives 0 or 1 and a type of 2 or more adds 2, so type 3 with style 1 gives kind 3. Kind
    // 4 is left to the line tool.
    kind = style + (type >= 2 ? 2 : 0);
    constrain = (type & 1) != 0;
  }
  const bool line = tool_ == kToolLine;
  view.TrackShape(from, kind, constrain, [this, &doc, &view, kind, width, colour,
                                          line](ViewPoint a, ViewPoint b) {
    // Set before the drawing, so it is kept even if that fails. Shapes do not touch it and so do
    // not move the start of the next Alt line.
    if (line) last_line_end_ = b;
    // The rectangle has to allow for the stroke's thickness, because it bounds both the undo,
    // saved before DrawShape changes the image, and the repaint. With width 5 a line is inflated
    // by 3 and a shape by 2, so a shape from (3,4) to (13,8) gives {1,2,15,10}.
    const DibRect undo =
        InflateRect(NormalisedRect({a.x, a.y, b.x, b.y}), line ? width / 2 + 1 : width / 2);
    doc.SaveUndo(false, &undo, kUndoImage);
    if (const Status s = engines_->DrawShape(doc.image, a, b, width, kind, colour); Failed(s))
      return app_->ReportError(s);
    doc.SetModifiedFlag(true);
    view.UpdateAllViews(&undo);
    app_->RecountHistogram();
  });
}

void ToolDispatch::MouseMove(CQRXDoc* doc, ToolView* view, bool left_down, bool right_down,
                             ViewPoint client) {
  // The panes follow the pointer from one view to the next, whatever the tool.
  if (!doc || !view) app_->ShowPointerPanes(nullptr, {});
  else app_->ShowPointerPanes(doc, view->ClientToImage(client));
  if (!doc || !view || tool_ != kToolPicker) return app_->ShowColourUnderCursor(nullptr, {});
  const ViewPoint image = view->ClientToImage(client);
  if (image.x < 0 || image.y < 0 || image.x >= static_cast<int>(doc->width) ||
      image.y >= static_cast<int>(doc->height))
    return app_->ShowColourUnderCursor(nullptr, {});
  app_->ShowColourUnderCursor(doc, image);
  if (left_down)
    app_->PickColour(*doc, image, false);
  else if (right_down)
    app_->PickColour(*doc, image, true);
}

// Also updates the colour display when Ctrl turns another tool into the picker. With the picker
// itself MouseMove does this, so it is left out here.
int ToolDispatch::CursorAt(CQRXDoc& doc, ToolView& view, ToolKeys keys, ViewPoint client) {
  const ViewPoint image = view.ClientToImage(client);
  const int cursor = ToolCursorFor(tool_, keys, doc, image, app_->selection_type());
  if (cursor == kToolPicker && tool_ != kToolPicker) {
    const bool inside = image.x >= 0 && image.y >= 0 && image.x < static_cast<int>(doc.width) &&
                        image.y < static_cast<int>(doc.height);
    app_->ShowColourUnderCursor(inside ? &doc : nullptr, image);
  }
  return cursor;
}

// Follows the Ctrl rule and the selection test of the press handlers, so that the cursor announces
// what a press would do. Tool numbers double as cursor numbers where a tool has its own cursor.
int ToolCursorFor(int tool, ToolKeys keys, const CQRXDoc& doc, ViewPoint p, int selection_type) {
  if (doc.IsBusy()) return kCursorBusy;
  switch (tool) {
    case kToolNone:
      return kCursorHidden;
    case kToolZoom: case kToolPan: case kToolPicker: case kToolRetouch: case kToolEraser:
    case kToolClone:
      return tool;
    case kToolPaintbrush: case kToolAirbrush: case kToolFill: case kToolLine: case kToolShape:
    case kToolReplacer:
      return keys.ctrl ? kToolPicker : tool;
    case kToolSelect: case kToolFreehand: case kToolWand:
      if (!keys.shift && !keys.ctrl && doc.GetSelectionMaskAt(p.x, p.y) > 0) return kCursorSizeAll;
      if (tool != kToolSelect) return tool;
      return selection_type >= 2 ? kCursorEllipseSelect : kCursorRectangleSelect;
    case kToolText:
      return InSelectionRect(doc, p) ? kCursorSizeAll : kToolText;
    default:
      return kCursorDefault;
  }
}

bool ToolDispatch::SelectRange(CQRXDoc& doc, ToolView& view) {
  if (tool_ != kToolSelect) return false;
  CRangeSelectDlg dialog;
  dialog.left = app_->Setting("Selections", "DlgLeft", 0);
  dialog.top = app_->Setting("Selections", "DlgTop", 0);
  dialog.right = app_->Setting("Selections", "DlgRight", 100);
  dialog.bottom = app_->Setting("Selections", "DlgBottom", 100);
  dialog.image_width = static_cast<int>(doc.width);
  dialog.image_height = static_cast<int>(doc.height);
  if (ui::RunModalDialog(dialog) != 1 || IsEmptyRect(dialog.rect)) return true;
  const DibRect rect = dialog.rect;
  if (doc.floating) {
    doc.DefloatSelection(true);
  } else if (!IsEmptyRect(doc.selection_rect) || doc.selection_mask) {
    const DibRect old = doc.selection_rect;
    doc.SaveUndo(false, &doc.selection_rect, kUndoSelection);
    doc.selection_rect = {};
    view.UpdateAllViews(&old);
  }
  doc.selection_mask.reset();
  doc.selection_rect = {};
  doc.ClipSelectionToImage();
  HDIB mask;
  if (const Status s = CreateDIB(&mask, static_cast<std::uint32_t>(RectWidth(rect)),
                                 static_cast<std::uint32_t>(RectHeight(rect)), 8, true, 255, 255,
                                 255);
      Failed(s)) {
    app_->ReportError(s);
    return true;
  }
  doc.selection_mask = std::move(mask);
  doc.selection_rect = rect;
  doc.selection_changed = true;
  // This may change selection_rect. The values stored below come from rect instead, so the dialog
  // next offers the numbers as they were confirmed.
  doc.ClipSelectionToImage();
  view.UpdateAllViews(&doc.selection_rect);
  app_->WriteSetting("Selections", "DlgLeft", rect.left);
  app_->WriteSetting("Selections", "DlgTop", rect.top);
  app_->WriteSetting("Selections", "DlgRight", rect.right);
  app_->WriteSetting("Selections", "DlgBottom", rect.bottom);
  return true;
}

bool ToolDispatch::DoubleClick(CQRXDoc& doc, ToolView& view, ToolButton button, ToolKeys keys,
                               ViewPoint client) {
  const ViewPoint image = view.ClientToImage(client);
  if (image.x < 0 || image.y < 0 || image.x >= static_cast<int>(doc.width) ||
      image.y >= static_cast<int>(doc.height))
    return false;
  if (tool_ == kToolZoom) {
    // The press before has already zoomed one step, so this adds the second one.
    view.SetZoom(NextZoomStep(view.zoom_step(), button == ToolButton::kLeft), image);
    return true;
  }
  if (tool_ == kToolReplacer && !keys.ctrl && !doc.IsBusy()) {
    ReplaceThroughout(doc, view, button == ToolButton::kLeft);
    return true;
  }
  return false;
}

// The left button replaces the background colour with the foreground, the right button the other
// way round.
void ToolDispatch::ReplaceThroughout(CQRXDoc& doc, ToolView& view, bool left) {
  const int tolerance = app_->Setting("Brushes", "ReplacerTolerance", 20);
  const RgbColour from = left ? app_->background() : app_->foreground();
  const RgbColour to = left ? app_->foreground() : app_->background();
  // Packs red into the lowest byte, then green, then blue: (1,2,3) becomes 1 + 512 + 196608 =
  // 197121.
  auto colour = [](RgbColour c) {
    return static_cast<std::uint32_t>(c.red) | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue) << 16;
  };
  Status s;
  // The target follows the selection. Without one it is the whole image, with the mask channel, if
  // there is one, as its mask; a floating selection is changed alone; otherwise the image is
  // changed through the selection mask, placed at the rectangle's corner.
  if (IsEmptyRect(doc.selection_rect))
    s = ReplaceDIBColor(nullptr, &doc.image, doc.mask_channel ? &doc.mask_channel : nullptr, 0, 0,
                        colour(from), colour(to), tolerance, 0);
  else if (doc.floating)
    s = ReplaceDIBColor(nullptr, &doc.floating_image, nullptr, 0, 0, colour(from), colour(to),
                        tolerance, 0);
  else
    s = ReplaceDIBColor(nullptr, &doc.image, doc.selection_mask ? &doc.selection_mask : nullptr,
                        doc.selection_rect.left, doc.selection_rect.top, colour(from), colour(to),
                        tolerance, 0);
  if (Failed(s)) return app_->ReportError(s);
  doc.UpdateImageState();
  view.UpdateAllViews(nullptr);
}

}  // namespace imageeditor
