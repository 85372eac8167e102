// Paper sizes, the sheet outline, fitting the scale or the paper to the
// drawing, and the logic of the scale-and-paper and origin commands.
#pragma once

#include <string>

namespace platform {
class Profile;
}

namespace document {

class COrvaneDoc;

inline constexpr int kPaperSizeCount = 16;  // indices 1-16; 0 is the free size

struct PaperSize {
  const char* name;
  double long_side;
  double short_side;
};

// The table entry of index 1-16, or null (the free size and others).
const PaperSize* PaperSizeAt(int index);
// Width and height of a table size by orientation (0 landscape: long x
// short; 1 portrait: short x long); 0 for an index without an entry.
int PaperDimensions(int index, int orientation, double* width, double* height);

// Rebuilds the four frame lines from the page settings with the current
// attributes.
void UpdatePaperFrame(COrvaneDoc& doc);
// Moves the paper's top-left corner by (dx, dy), rebuilds the frame and
// marks the drawing modified.
void MovePaper(COrvaneDoc& doc, double dx, double dy);

// Sets the largest of 1, 2 and 5 times a power of ten at which the stored
// extents fit the paper (1 % margin with `shrink`); 1. Without extents of
// positive width or height the scale is kept and the result is 0.
int FitScaleToPaper(COrvaneDoc& doc, int shrink);
// Takes the smallest of A6 .. A0 (by the current orientation) that holds the
// extents at the drawing scale; 1, or 0 when A0 was taken as none fits.
int FitPaperToExtents(COrvaneDoc& doc, int shrink);

// Sets the annotation ratio from the two denominators, and from it the
// annotation factor and the unit ratio (both the ratio over the length-unit
// factor).
void SetAnnotationScale(COrvaneDoc& doc, double annotation_ratio);
// The entry-scale ratio by which figures are scaled between drawings; 0,
// negative or not finite counts as 1, and so does no drawing.
double EntryScaleRatio(const COrvaneDoc* doc);
// The coordinate divisor (the page's unit ratio): the entry-scale factor
// over the length-unit factor. Typed coordinates and option lengths are
// multiplied by it to become drawing coordinates, and shown coordinates and
// measured lengths are divided by it; 0, negative or not finite counts as 1.
double CoordinateDivisor(const COrvaneDoc& doc);

// What the scale-and-paper dialog shows and gives back.
struct ScaleSetValues {
  std::string scale_text;       // drawing scale denominator
  std::string annotation_text;  // annotation scale denominator
  int paper_size_index = 0;
  int orientation = 0;
  double paper_width = 0;
  double paper_height = 0;
};

// Control ids of the two denominator combos, named by CheckScaleSetValues.
inline constexpr int kScaleCombo = 160;
inline constexpr int kAnnotationCombo = 164;

ScaleSetValues ScaleSetValuesFromDocument(const COrvaneDoc& doc);
// 0 when both denominators are positive finite numbers whose drawing scale
// and annotation ratio are finite too, and at whose scale the paper's sides
// are finite in drawing units, else the control id of the first that is not
// (it gets the focus and the error beep).
int CheckScaleSetValues(const ScaleSetValues& values);
// Applies accepted values: scale, annotation ratio and factor, paper; with
// "PropertyDrawing"/"bPaperOrgUL" 0 the sheet keeps its lower edge, else its
// upper-left corner. Rebuilds the frame and marks the document modified. 1,
// or 0 (nothing changed) when CheckScaleSetValues refuses the values.
int ApplyScaleSet(COrvaneDoc& doc, const ScaleSetValues& values, const platform::Profile& profile);

// The origin command's state: keeps the origin and mark switch for Cancel,
// shows the mark while it runs.
class OriginEdit {
 public:
  explicit OriginEdit(COrvaneDoc& doc);
  double x() const { return x_; }
  double y() const { return y_; }
  int mark() const { return mark_; }
  bool picking() const { return picking_; }
  // OK without taking from the drawing: stores origin and mark switch.
  void Accept(double x, double y, int mark);
  // OK with "図面(&Z)": the dialog's values are kept, a point is to be picked.
  void BeginPick(double x, double y, int mark);
  // A point was entered (entered = 1) or the input ended; the origin moves
  // to the point at once.
  void PickDone(int entered, double x, double y);
  // Restores the origin and mark switch the command began with.
  void Cancel();

 private:
  COrvaneDoc* doc_;
  double x_, y_, kept_x_, kept_y_;
  int mark_, kept_mark_;
  bool picking_ = false;
};

// Message shown while the origin is picked from the drawing.
inline constexpr int kMessagePickOrigin = 51424;

}  // namespace document
