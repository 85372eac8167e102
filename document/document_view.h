// What the document asks of each view that shows it.
//
// A drawing can be shown in several views at once. When a command changes a
// primitive the document does not repaint anything: it hands that primitive
// (by index into its array, or by record address) to every drawing view,
// which draws, erases or highlights it in its window and, where it keeps
// one, in its off-screen copy. Views that are not drawing views (the
// ray-trace view) are skipped. The drawing view implements this interface;
// tests use RecordingDocumentView.
#pragma once

namespace geometry {
struct PrimitiveRecord;
}

namespace document {

// Raster operations of the drawing surface, with their traditional values;
// the document passes them through unchanged.
enum RasterOp : int {
  kR2Black = 1,
  kR2NotMergePen = 2,
  kR2MaskNotPen = 3,
  kR2NotCopyPen = 4,
  kR2MaskPenNot = 5,
  kR2Not = 6,
  kR2XorPen = 7,
  kR2NotMaskPen = 8,
  kR2MaskPen = 9,
  kR2NotXorPen = 10,
  kR2Nop = 11,
  kR2MergeNotPen = 12,
  kR2CopyPen = 13,
  kR2MergePenNot = 14,
  kR2MergePen = 15,
  kR2White = 16,
};

// Where a view draws: its window, or the off-screen copy that mirrors it.
enum class DrawTarget { kWindow, kOffscreen };

// The view's own drawing arguments, handed through by the document as they
// came from the caller.
struct ViewDrawArgs {
  int mode = 0;
  int flags = 0;
};

class DocumentView {
 public:
  virtual ~DocumentView() = default;

  // False for views that show the document without drawing primitives (the
  // ray-trace view); the document skips them.
  virtual bool IsDrawingView() const = 0;
  // True when the view keeps an off-screen copy of its window.
  virtual bool HasOffscreenCopy() const = 0;
  // True while the view shows its work plane.
  virtual bool ShowsWorkPlane() const = 0;
  // True while a ray-trace view renders (undo and redo wait for it).
  virtual bool IsRendering() const { return false; }
  // True while a ray-trace view renders continuously.
  virtual bool IsRenderingContinuously() const { return false; }

  // Draws the primitive at `index` of the document's array (or the one at
  // `record`) under the raster operation with a transparent background.
  virtual void DrawPrimitiveAt(int index, const ViewDrawArgs& args, int rop) = 0;
  virtual void DrawPrimitive(const geometry::PrimitiveRecord* record, const ViewDrawArgs& args,
                             int rop) = 0;
  // on: draws the primitive in its own colour; off: erases it in the
  // background colour; in the window and in the off-screen copy.
  virtual void DrawOrEraseAt(int index, bool on) = 0;
  virtual void DrawOrErase(const geometry::PrimitiveRecord* record, bool on) = 0;
  // Draws a record of the undo buffer the way primitives on locked layers
  // are drawn.
  virtual void DrawUndoRecord(const geometry::PrimitiveRecord* record) = 0;
  // Draws the primitive as selected (on) or erases it, under the raster op.
  virtual void DrawSelectedAt(int index, bool on, int rop) = 0;
  virtual void DrawSelected(const geometry::PrimitiveRecord* record, bool on, int rop) = 0;
  // Draws or erases the selection marks of a primitive on the target.
  virtual void DrawMarksAt(DrawTarget target, int index, bool on, int rop) = 0;
  virtual void DrawMarks(DrawTarget target, const geometry::PrimitiveRecord* record, bool on,
                         int rop) = 0;
  // Every selected live primitive on a visible layer from `start` on: as
  // selected (highlight) or in its own colour; drawn (on) or erased.
  virtual void DrawSelection(DrawTarget target, bool highlight, bool on, int start, int rop) = 0;
  // Draws (mode 1) or erases the outline of a box.
  virtual void DrawBoxMarker(double xmin, double ymin, double zmin, double xmax, double ymax,
                             double zmax, int mode) = 0;
  // Draws the work plane (the grid) in a colour.
  virtual void DrawGrid(unsigned color) = 0;
  // Draws (on) or erases the primitives of one layer on the target.
  virtual void DrawLayer(DrawTarget target, int layer, bool on) = 0;
  // The box of a text from its drawn outline; false when the view cannot
  // measure it (the document then uses the text frame).
  virtual bool GetTextExtents(const geometry::PrimitiveRecord* text, double& xmin, double& ymin,
                              double& zmin, double& xmax, double& ymax, double& zmax) = 0;
};

}  // namespace document
