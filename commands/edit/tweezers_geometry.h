// The figure rules of the tweezers command that need no drawing: which part
// of a text frame, item rectangle or image a click grabbed, the three-point
// arc test, the arc rebuilt through three points in the polyline's
// direction of travel, the halves of a split arc, the ellipse reshaped by a
// point, and item rectangles and images stretched by their grips.
#pragma once

#include "geometry/primitive_record.h"

namespace commands::edit {

// Three points of an arc in one direction of travel: 0 the far end, 1 the
// end at the vertex concerned (or where two halves meet), 2 the middle.
struct ArcPointSet {
  double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
};

// The grip of a rectangle from (x1, y1) to (x2, y2), turned by `angle`
// degrees about (x1, y1), clicked at (px, py): 1-9 row by row from the top
// left (5 the middle third both ways); with `left_right_only` only 4, 5 and
// 6 by the thirds of its width. *gx, *gy receive the grabbed corner or edge
// middle (left as they are for 5).
int ClassifyFrameGrip(double x1, double y1, double x2, double y2, double angle, double px,
                      double py, bool left_right_only, double* gx, double* gy);

// 1 when an arc can run from p1 to p2 through p3: p3 on p1 counts as
// valid, p3 on p2 (1e-6 on squared distances), three points on a line, a
// radius beyond the largest coordinate, or equal end angles do not.
int IsValidThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3);

// The halves of an arc or circle record (or of an arc segment, in the
// polyline's direction of travel): `first` from the entering end to the
// middle, `second` from the leaving end back to the middle, each with its
// own middle point.
void SplitArcPoints(const geometry::PrimitiveRecord* arc, ArcPointSet* first,
                    ArcPointSet* second);

// Rebuilds an arc record through the set (from point 0 to point 1 through
// point 2). With `traveled_from_far` the polyline enters the arc at point 0,
// else at point 1; the direction bit follows. False when the points are on
// one line: the radius becomes 0.
bool MakeArcFromPoints(geometry::PrimitiveRecord* arc, const ArcPointSet& set,
                       bool traveled_from_far, bool segment);

// The ellipse or elliptic arc reshaped through a point: part 0 both axes in
// proportion, 1 the first axis, 2 the second. Nothing changes for a zero
// radius or a point on the centre.
void StretchEllipseAxes(geometry::PrimitiveRecord* ellipse, int part, double px, double py);

// The elliptic arc reshaped through a point: part 0 both axes in
// proportion (its middle taken), 1 its start and 2 its end moved to the
// parametric angle that points at the point; the other end stays.
void StretchEllipticArc(geometry::PrimitiveRecord* arc, int part, double px, double py);

// A box text or fitted text frame stretched by grip `grip` to the point
// (px, py), from the frame as picked: corner (x, y) (the insertion point),
// extents w, h, rotation in degrees; `d` is the displacement since the pick
// (grip 5 moves the frame). The new corner and extents come back; crossed
// edges are exchanged, never giving a negative size.
struct TextFrame {
  double x = 0, y = 0, w = 0, h = 0;
};
TextFrame StretchTextFrame(const TextFrame& picked, double rotation, bool fitted, int grip,
                           double px, double py, double dx, double dy);

// An OLE item's rectangle (left x, top y, width w, height h, running down)
// stretched by grip `grip` to (px, py) from the rectangle as picked: edges
// move as for box texts, grip 5 moves the whole rectangle by (dx, dy). With
// `keep_proportion` a corner grip keeps the proportion of height to width
// as picked. Crossed edges are exchanged.
struct ItemRect {
  double x = 0, y = 0, w = 0, h = 0;
};
ItemRect StretchItemRect(const ItemRect& picked, int grip, double px, double py, double dx,
                         double dy, bool keep_proportion);

// The grip (1-9 as for frames) of an image clicked at (px, py): the
// image's frame from its insertion point by its size (mirrored where a
// scale factor is negative), turned by its rotation. *gx, *gy receive the
// grabbed corner or edge middle.
int ClassifyImageGrip(const geometry::PrimitiveRecord* image, double px, double py, double* gx,
                      double* gy);

// The image `picked` reshaped into `image` by grip `grip` to (px, py): a
// corner goes to the point with the opposite corner fixed, an edge moves
// alone, grip 5 puts the image's centre on the point. With
// `keep_proportion` a corner keeps the image's proportion (the larger
// relative change wins). The scale factors and the size follow the
// relative change of width and height; the insertion point follows its
// corner.
void ReshapeImage(const geometry::PrimitiveRecord* picked, geometry::PrimitiveRecord* image,
                  int grip, double px, double py, bool keep_proportion);

}  // namespace commands::edit
