// The print range of a drawing (the rectangle printed instead of the
// paper): a free rectangle, a paper rectangle placed by one point, or the
// last range again; and moving the drawing's paper.
#pragma once

#include "fileio/native_drawing.h"

namespace platform {
class Profile;
}

namespace view::print {

// What the print-range dialog holds ("PrintRange" in the settings).
struct PrintRangeValues {
  int range_type = 0;       // 0 free rectangle, 1 paper, 2 same as last time
  double plot_scale = 100;  // denominator of the paper rectangle
  int paper_size = 3;       // paper table index, 0 free size
  int direction = 0;        // 0 landscape, 1 portrait
  double x_size = 594, y_size = 420;  // millimetres
  int origin = 0;           // row x 3 + column, row 0 the bottom
};

PrintRangeValues ReadPrintRangeValues(const platform::Profile& profile);
void WritePrintRangeValues(platform::Profile& profile, const PrintRangeValues& v);

// The dialog as it opens: with a range in force "same as last time" cannot
// be chosen, and a stored choice of it becomes the free rectangle.
// Returns whether "same as last time" is enabled.
bool OpenRangeDialog(PrintRangeValues* v, bool range_active);
// OK: false (beep, the dialog stays) when the scale or the sizes are not
// positive finite numbers, which would give an empty rectangle.
bool RangeValuesUsable(const PrintRangeValues& v);

// The paper rectangle for a point: x1, y1, x2, y2 with the point at the
// chosen origin of the rectangle. False when the values are not usable.
bool PaperRangeAt(const PrintRangeValues& v, double x, double y, double out[4]);
// Two corners as a range, x1 <= x2 and y1 <= y2; false for corners that
// leave no width or no height.
bool RangeFromCorners(double x1, double y1, double x2, double y2, double out[4]);

// Stores the range and turns it on; "same as last time" applies the stored
// one again; releasing turns it off and keeps the rectangle.
void ApplyPrintRange(fileio::DrawingSettings* s, const double range[4]);
bool ApplyLastPrintRange(fileio::DrawingSettings* s);
void ReleasePrintRange(fileio::DrawingSettings* s);

}  // namespace view::print
