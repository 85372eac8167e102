// Where the parts of a dimension go: the side of the measured points, the
// dimension line and extension lines of linear dimensions (aligned, or
// locked horizontal or vertical), the stacked line, the concentric arc of
// an arc dimension, the snapped point of radius dimensions, the sweep of a
// three-point angle, the reading angle of the value text, the text spots
// around an arc and the sector a cursor position gives. Plain functions
// over points and records, shared by the classic and the figure builders.
//
// Angles are degrees, counter-clockwise, normalised into 0..360; "360
// counts as 0" means a normalised 360 is replaced by 0.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::annotation {

using Point = command::Point2d;

// The working values every geometry rule reads (prepared from the settings
// in drawing units when a dimension begins).
struct DimensionParams {
  int Mode = 0;   // 0 classic, 1 figures
  int Kind = 0;   // 0-12
  int Type2 = 0;  // classic end-mark kind
  int LFlag1 = 1, LFlag2 = 1, LFlag3 = 1;
  int Xonly = 0, Yonly = 0;  // figures locked horizontal or vertical
  int ExtensionMode = 0;     // figures of kinds 0 and 1: extension lines from the points
  int NType = 0;             // 1: the value text reads by the drafting standard
  double DrawLength1 = 0, DrawLength2 = 0, DrawLength3 = 0;
  double DrawSize = 0, DrawRise = 0;
  double EndMarkAngle = 0;
  // The view's drafter angle (0 when the drafter is off) and
  // "General"/"DimDraft" (value texts oriented regardless of the drafter).
  double drafter_angle = 0;
  int dim_draft = 0;

  bool Locked() const { return Mode == 1 && (Xonly || Yonly); }
};

// ----- Small helpers.
Point Dir(double angle);  // the unit vector of a direction
Point Add(Point p, Point v, double scale = 1.0);
double Distance(Point a, Point b);
double AngleOf(Point v);          // direction, 0..360
double AngleOfNoFull(Point v);    // direction, 360 counting as 0
double NormalizedNoFull(double angle);
Point FootOnLine(Point p, Point a, Point b);  // p itself when a = b

// 1 when direction d lies on the arc from a - 90 to a + 90, ends included.
int IsWithinQuarterTurn(double a, double d);
// Distance of a point to the infinite line; 0 when the two points coincide.
double DistanceToLine(Point p, Point a, Point b);

// Side of Q: 0 on the line P1-P2, 1 left of P1->P2, 2 right.
int GetSideOfLine(Point p1, Point p2, Point q);
// Side of Q for a circle: 0 on it, 1 inside, 2 outside.
int GetSideOfCircle(Point centre, double radius, Point q);

// The direction in which the dimension lies away from P1-P2 (side 2 turns
// it to the right), locked to the drafter for figures with Xonly or Yonly.
double OffsetDirection(const DimensionParams& p, Point p1, Point p2, int side);

// ----- Linear dimensions.
struct LinearLines {
  Point e1, e2;  // the dimension line
  Point f1, f2;  // far ends of the extension lines (dimension line side)
  Point n1, n2;  // near ends (definition point side)
  bool has_inner = false;  // kind 0: the inner line
  Point i1, i2;
  double r = 0;  // offset direction
};
LinearLines CalcLinearLines(const DimensionParams& p, Point p1, Point p2, Point q, int side);

// The second dimension line of kind 3: G1-G2 through the points, H1-H2
// parallel to it when there is one.
struct StackedLines {
  Point g1, g2, h1, h2;
  bool has_second = false;
};
StackedLines CalcStackedLines(const DimensionParams& p, Point p1, Point p2, Point q, int side);

// ----- Arc dimensions of a circle or arc (a circle: start 0, end 360).
struct ArcLines {
  double radius = 0;     // of the dimension arc; not positive: nothing to draw
  Point ext1a, ext1b;    // extension line at the start
  Point ext2a, ext2b;    // extension line at the end
};
ArcLines CalcArcLengthLines(const DimensionParams& p, Point centre, double radius, double start,
                            double end, Point q, int side);
// Sweep of an arc for its length: 360 for a full turn.
double ArcSweep(double start, double end);

// ----- Elements.
struct ElementPoints {
  Point start, end, mid;
};
// A line or OBJ2_DIML, circle or arc record; all zero for any other.
ElementPoints GetElementPoints(const geometry::PrimitiveRecord* record);
// The point of a line, circle or arc nearest to the cursor (radius and
// diameter dimensions; locked figures take the circle's point at the
// drafter's axis nearest to the point found first).
Point SnapToElement(const DimensionParams& p, const geometry::PrimitiveRecord* element,
                    Point cursor);

// ----- Angles.
// The sweep state of a three-point angle.
struct AngleSweep {
  int SweepCounterClockwise = 0;
  double LastSweepAngle = 0;
};
// Start direction g (vertex to start point) and cursor direction h; the
// crossing of the start direction by the cursor flips the sweep.
void TrackAngleSweep(AngleSweep* sweep, Point vertex, Point start, Point cursor, double* g,
                     double* h);
// The quadrant of x seen from g: trunc((x - g) / 90 + 4) as a 16-bit
// integer, then its remainder by 4.
int SweepQuadrant(double x, double g);

// ----- Value texts.
// Reading angle of a value text on the segment a->b, 0..360 with 360
// counting as 0.
double CalcTextAngle(const DimensionParams& p, Point a, Point b);

// The six spots around an arc where a value text may stand; swapped inside
// out when `reading_angle` differs from the middle direction - 90.
struct TextSpots {
  double x[6] = {}, y[6] = {};
};
TextSpots CalcTextSpots(Point centre, double radius, double start, double end,
                        double reading_angle);
// The spot nearest to the cursor (the first of equals).
int NearestSpot(const TextSpots& spots, Point cursor);
// The sector of the cursor around the anchor, in sixths of a turn from the
// reading angle.
int TextSector(Point anchor, double reading_angle, Point cursor);
// Classic justification and figure position code of a sector.
int SectorJustification(int sector);
int SectorPositionCode(int sector);

// ----- Locked axis (figures with Xonly or Yonly).
int HasAxisLength(const DimensionParams& p, Point a, Point b);
Point ProjectToAxisLine(const DimensionParams& p, Point reference, Point x);

// ----- Chains.
// 0 when the point coincides with one of points[first..last].
int IsNewChainPoint(const std::vector<Point>& points, int first, int last, Point q);
// Sorts points and their definition points together, by y when the first
// and last points lie on a vertical, else by x.
void SortChainPoints(std::vector<Point>* points, std::vector<Point>* bases, int first, int last);

// End-mark working angle of classic dimensions from the setting "Angle".
double EndMarkAngleOf(int type2, double angle);

}  // namespace commands::annotation
