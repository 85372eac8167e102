// The shapes of columns: the plan outline of a 2D column (a rectangle placed
// by one of nine reference points, with an optional figure inside, offset
// and turned about the clicked point) and the corners of a 3D column box on
// the work plane.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::arch {

// The settings of the 2D column ("Column"); sizes and offsets in drawing
// units, the rotation in degrees.
struct ColumnSettings {
  int PolyLineChk = 0, Figure = 0, RotateChk = 0, OffsetXChk = 0, OffsetYChk = 0;
  double Rotate = 0, OffsetX = 0, OffsetY = 0, SizeX = 0, SizeY = 0;
  int Origin = 0;  // 0-8: a 3 x 3 grid from lower left to upper right
  int GroupChk = 0;
  // Read and shown, never written back nor used.
  int GroupNo = 1, GroupContinue = 0, IncrementGroup = 1;

  // The keys written when the dialog closes with OK.
  std::vector<draw::SettingBinding> Bindings();
  // Those and the keys that are only read.
  std::vector<draw::SettingBinding> ReadBindings();
};

// The buffer of one outline: at most 9 records and the end marker.
inline constexpr int kColumnOutlineRecords = 10;

// The outline for a click at (x, y): the rectangle's lower-left corner is
// the offset point less the position of `Origin` in the rectangle; the four
// sides (a closed polyline with `PolyLineChk`), then the figure; all turned
// by `Rotate` (with `RotateChk`) plus `extra_angle` degrees about the
// clicked point. Sizes of 0 give zero-length sides. Returns the record
// count written before the end marker; 0 for values that are not finite.
int BuildOutline(const ColumnSettings& s, double x, double y, double extra_angle,
                 geometry::PrimitiveRecord* out);

// The records of the outline the cursor drags: the sides and the figure,
// with the polyline head when there is one.
int OutlinePreviewCount(const ColumnSettings& s);

// The 3 x 3 origin code of the column and the code of the box dialog's
// picker (column + 4 x row), both ways; codes out of range read as 0.
int ColumnOriginToPicker(int origin);
int PickerToColumnOrigin(int code);

// An angle measured from p0 to p1 for the column: folded into 0-90 degrees.
double FoldedAngle(command::Point3d p0, command::Point3d p1);

// ----- 3D column
// The corners of a 3D column, world points: b[0..3] the bottom b1-b4 and
// t[0..3] the top t1-t4; h the height along the work-plane normal.
struct ColumnBox {
  command::Point3d b[4], t[4];
  double h = 0;
};

// The box over the rectangle spanned on the work plane by p1 and p2, its
// sides moved inwards by `inset` (drawing units) when `inset_on`, of height
// `fixed_height` (drawing units) or, when `use_fixed` is false, from p1's
// level to p3's. When the height is negative b2/b4 and t2/t4 change places
// so that the faces still face outwards. False when the inset leaves no
// positive width or depth. `view` gives the work plane (none: the world).
bool ColumnCorners(const command::CommandView* view, command::Point3d p1, command::Point3d p2,
                   command::Point3d p3, bool use_fixed, double fixed_height, bool inset_on,
                   double inset, ColumnBox* box);

}  // namespace commands::arch
