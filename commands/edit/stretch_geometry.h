// The geometry of the stretch commands: the window closed over part of the
// drawing, the window test that gives every record of a primitive a flag
// byte (which of its points lie inside), the deformation that moves the
// points inside by one displacement and leaves the others, and the clean-up
// of the pieces that collapse. The tweezers command reuses the point turn.
#pragma once

#include <cstdint>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// Bits of a stretch flag byte. The first and second point of a record (for
// records with a bottom and a top level: at the bottom) are bits 1 and 2,
// the same points at the top level bits 4 and 8; rectangles use the four
// bits for their top-left, top-right, bottom-left and bottom-right corners.
inline constexpr std::uint8_t kStretchFirst = 1, kStretchSecond = 2, kStretchFirstTop = 4,
                              kStretchSecondTop = 8, kStretchWhole = 16;

// Adds the displacement to a point held in three doubles, in place.
void DisplacePoint(double* x, double* y, double* z, double dx, double dy, double dz);
// Turns the point about (cx, cy) by `angle` degrees counter-clockwise:
// x' = cx + (x - cx) cos a - (y - cy) sin a, y' = cy + (x - cx) sin a + (y - cy) cos a.
void RotatePointAbout(double cx, double cy, double* x, double* y, double angle);
// Start (0), end (1) and middle (2) point of an arc or circle record (or of
// an arc segment of a polyline), and its bottom and top level.
void GetArcRecordPoints(const geometry::PrimitiveRecord* arc, double xs[3], double ys[3],
                        double zs[2]);
// Start and end point of an elliptic arc and its bottom and top level.
void GetEllipticArcRecordPoints(const geometry::PrimitiveRecord* arc, double xs[2], double ys[2],
                                double zs[2]);
// Writes the arc from xs/ys[0] to xs/ys[1] through xs/ys[2] into the arc
// record. False when the three points are collinear: the radius becomes 0
// and nothing else changes.
bool RefitArc(geometry::PrimitiveRecord* arc, const double xs[3], const double ys[3]);

// The stretch window and the tests against it. The corners are in the
// frame of the view the window was closed in: the drafter's frame in the
// plan view, the view plane in the other views.
class StretchWindow {
 public:
  StretchWindow() = default;
  // `a` and `b` are the corners in the view's frame, in any order. `ctrl`:
  // the Ctrl key was held as the window was closed.
  StretchWindow(command::CommandView* view, command::Point2d a, command::Point2d b, bool ctrl);

  // A world point into the frame the window corners are in.
  static command::Point2d ToWindowFrame(const command::CommandView* view, command::Point3d p);
  // Whether a world point lies inside (edges included).
  bool Contains(double x, double y, double z) const;
  // Whether the whole primitive lies inside (the view's rectangle test).
  bool WhollyInside(const geometry::PrimitiveRecord* primitive, int available) const;

  command::Point2d low() const { return low_; }
  command::Point2d high() const { return high_; }
  bool ctrl() const { return ctrl_; }
  // Texts are tested by their insertion point alone.
  bool text_origin = false;
  // The text of a linear dimension follows its dimension line ("DimNT").
  bool dim_nt = false;

 private:
  command::CommandView* view_ = nullptr;
  command::Point2d low_, high_;
  bool ctrl_ = false;
};

// The window test of one primitive of `count` records: fills one flag byte
// per record (flags[0] the head's) and answers whether any part of it lies
// in the window. Types the stretch does not deform get 0 everywhere.
bool ClassifyRecord(const StretchWindow& window, const geometry::PrimitiveRecord* primitive,
                    int count, std::uint8_t* flags);

// Deforms the primitive by its flag bytes (the clean-up is separate).
// Dimensions that are not moved whole need the drawing for their value
// text: StretchDimension (stretch_annotations.h).
// With `apply` the change is for good: collapsed lines and 3D lines, and
// cameras whose eye meets the target, are freed; a rectangle item whose
// edges meet stays as it was. Without it the change shows a preview.
void StretchRecord(geometry::PrimitiveRecord* primitive, int count, const std::uint8_t* flags,
                   double dx, double dy, double dz, bool apply);

// The clean-up of a leader (OBJ_LEADER run, in place): its segment
// records whose ends lie within 1e-6 in both coordinates are removed, the
// later records moving down; the head's record and segment counts follow
// and the freed tail is zeroed, the whole run when fewer than 5 records
// remain. The new record count (0 when cleared).
int RemoveZeroSegments(geometry::PrimitiveRecord* leader);

}  // namespace commands::edit
