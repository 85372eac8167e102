// The geometry of cutting and extending figures against a boundary: the
// side tests, the split of one line at a point, the single-figure splits
// at a position, and the pair routines of the boundary pass that fill a
// PieceSplit for a line, circle, arc, ellipse or elliptic-arc target against
// a line, circle, arc, ellipse or elliptic-arc boundary. Nothing here
// touches the drawing.
//
// Angles are degrees counter-clockwise. Circles and arcs keep polar angles,
// ellipses and elliptic arcs parametric ones (the point at t is
// (a cos t, b sin t) rotated and moved to the centre).
#pragma once

#include "command/input_request.h"
#include "commands/edit/piece_split.h"
#include "geometry/intersections.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// The options a pass runs with.
struct CutOptions {
  int edit_kind = 2;  // 0 cut only, 1 extend only, 2 extend and cut
  int side = 1;       // the chosen side: 1 left or inside, 2 right or outside
  int automatic = 0;  // "Auto": only figures that meet the boundary as drawn
  int attribute = 0;  // "Attribute": removed parts and extensions are made
  // The view whose plane the side tests work in (null: the drawing plane).
  const command::CommandView* view = nullptr;
};

// Cut 1 and Stretch 0 give 0, Cut 0 and Stretch 1 give 1, both give 2;
// both 0 keep `current`. "Auto" or "Bline" forces 0.
int EditKindOf(int cut, int stretch, int automatic, int bline, int current);

// ----- Side tests.
// Of a point against a line record (0 on the line, 1 left of its direction,
// 2 right), a circle (0 on it, 1 inside, 2 outside) or an arc.
int ClassifyPointSide(const geometry::PrimitiveRecord* record, double x, double y,
                      const command::CommandView* view = nullptr);
// Of a point against a segment, both mapped into the view's plane: 1 left,
// 2 right or on its line.
int SideOfSegmentInView(const command::CommandView* view, double x1, double y1, double z1,
                        double x2, double y2, double z2, double px, double py);
// Of a point against a circle, arc, ellipse or elliptic arc run
// counter-clockwise: 1 left of every chord (inside), else 2.
int SideOfCurve(const geometry::PrimitiveRecord* record, double x, double y,
                const command::CommandView* view = nullptr);
// 1 when the point, given in the plane of the view, lies left of every
// chord of the circle, arc, ellipse or elliptic arc seen in that plane (the
// curve stepped in 360 equal angles, run counter-clockwise): inside it.
int IsInsideCurveInView(const geometry::PrimitiveRecord* record, const command::CommandView* view,
                        command::Point2d point);
// Of P against the tangent of the curve at its point A: 0 for P = A, 1 on
// the side facing the curve's centre of curvature (the tangent itself
// included), 2 beyond.
int SideOfTangent(const geometry::PrimitiveRecord* record, double ax, double ay, double px,
                  double py);

// ----- Splits of one line target (S = (x1, y1), E = (x2, y2)).
// The part from A towards B's side goes (flag 1); a line ending before A is
// lengthened to A. Flags (0, 1, 1, 1, 1).
void SplitLineAtPoint(const geometry::PrimitiveRecord* line, double ax, double ay, double bx,
                      double by, int attribute, PieceSplit* split);
// The Ctrl split: within the line, two pieces meeting at F; on its
// extension, the nearer end moves out to F.
void SplitLineAtPosition(const geometry::PrimitiveRecord* line, double fx, double fy,
                         PieceSplit* split);

// ----- Splits of one curve target in single mode (record angles).
// Piece 0 is the previewed curve from c to d.
void SplitCurveByPreview(const geometry::PrimitiveRecord* curve, double a, double b, double c,
                         double d, PieceSplit* split);
// The Ctrl split at angle p (polar; turned into the parametric angle for
// ellipses); (pick_x, pick_y) decides which end of an arc moves when p lies
// off it.
void SplitCurveAtPosition(const geometry::PrimitiveRecord* curve, double p, double pick_x,
                          double pick_y, PieceSplit* split);
// The start and end points of a circle, arc, ellipse or elliptic arc.
void GetCurveEndPoints(const geometry::PrimitiveRecord* curve, double* sx, double* sy, double* ex,
                       double* ey);

// True when a line target and a line boundary cross within both segments,
// ends included: the crossing an automatic pass needs, computed as
// PrepareLineAtLine computes it, which refuses every other line. Inline:
// the automatic pass asks it of every line of the drawing.
inline bool LinesCrossWithin(const geometry::PrimitiveRecord* target,
                             const geometry::PrimitiveRecord* boundary) {
  namespace line = geometry::fields::line;
  double x, y;
  return geometry::IntersectLineLine(Get(target, line::x1), Get(target, line::y1),
                                     Get(target, line::x2), Get(target, line::y2),
                                     Get(boundary, line::x1), Get(boundary, line::y1),
                                     Get(boundary, line::x2), Get(boundary, line::y2), &x,
                                     &y) == 1;
}

// ----- Pair routines of the boundary pass: 1 with the split filled, 0 when
// the target stays unchanged.
int PrepareLineAtLine(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                      const geometry::PrimitiveRecord* target, double* ix, double* iy,
                      double* px, double* py);
int SplitLineAtCircle(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                      const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitLineAtEllipse(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                       const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitCircleAtLine(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                      const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitEllipseAtLine(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                       const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitCircleAtCircle(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                        const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitEllipseAtCircle(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                         const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitCircleAtEllipse(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                         const geometry::PrimitiveRecord* target, PieceSplit* split);
int SplitEllipseAtEllipse(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                          const geometry::PrimitiveRecord* target, PieceSplit* split);

// The pair routine for any supported pair, a line target against a line
// boundary included (PrepareLineAtLine, then SplitLineAtPoint). 0 for
// unsupported kinds and for records with coordinates that are not finite
// or with zero radii. `split` may hold anything: each pair routine resets
// it before it fills it.
int SplitTargetAtBoundary(const CutOptions& o, const geometry::PrimitiveRecord* boundary,
                          const geometry::PrimitiveRecord* target, PieceSplit* split);

// 1 for a line, circle, arc, ellipse or elliptic arc record whose values
// are finite and whose length or radii are not below 1e-6.
int IsUsableCutFigure(const geometry::PrimitiveRecord* record);

}  // namespace commands::edit
