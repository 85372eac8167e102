// The geometry of a solid of revolution: a profile (lines, polylines,
// circles, arcs, 3D lines, 3D polygons, faces with holes) turned about an
// axis in steps into four-sided side faces, closed profiles capped at both
// ends, all in one package of faces (a closed solid for a closed profile
// turned all the way round or capped).
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

using command::Point3d;

// The whole angle divided into `steps` steps of `step` degrees and one
// last step of `remainder` degrees (0: none). Remainders below a tenth of
// a degree are dropped.
struct RevolveDivision {
  double step = 30.0;
  int steps = 12;
  double remainder = 0.0;
  // False when the division makes no step at all (an angle of 0, or
  // smaller than a tenth of a degree).
  bool Turns() const { return steps > 0 || remainder != 0; }
};

// `angle` the whole angle (its sign the sense), `div_type` 0 by the step
// angle `div_angle`, 1 by `div_side` steps per full turn.
RevolveDivision CalcRevolveDivision(double angle, int div_type, double div_angle, int div_side);

struct RevolveAxis {
  Point3d p1, p2;  // the turn is right-handed about p2 - p1
};

// `p` turned by `angle` degrees about the axis.
Point3d TurnAboutAxis(Point3d p, const RevolveAxis& axis, double angle);

// The profile of the primitive `source` (its `count` records) as an
// OBJ_3DPOLY (an OBJ_3DHOLE stays one) with the drawing's current
// attributes; curves divided by `divisions` per full circle. Empty for
// kinds that cannot be revolved or swept and for profiles without an edge.
// The revolution's profiles and the pipe's sections and paths.
std::vector<geometry::PrimitiveRecord> ProfilePolygonOf(const document::COrvaneDoc& doc,
                                                        const geometry::PrimitiveRecord* source,
                                                        int count, int divisions);

// A profile revolves into the drawing: where its records are.
struct Revolution {
  int first = -1;         // the package head, or the first loose face
  int end = -1;           // one past the last record added
  bool packaged = false;  // false: too many records for one package head
};

struct RevolveSettings {
  RevolveAxis axis;
  double angle = 360.0;
  RevolveDivision division;
  bool caps = true;
};

// Adds the revolution of `profile` with the drawing's current attributes,
// every record marked created in the open undo step. False when the
// drawing could not take a record: then nothing of it stays (counts and
// end marker as before). A result of 65,535 records or more is not
// packaged: its faces stand as primitives of their own.
bool RevolveProfile(document::COrvaneDoc* doc, std::vector<geometry::PrimitiveRecord> profile,
                    const RevolveSettings& settings, Revolution* result);

// Records RevolveProfile adds for a profile of `edges` edges and
// `profile_records` records.
int RevolutionRecords(int edges, int profile_records, const RevolveDivision& division, bool caps);

// True for a closed OBJ_3DPOLY profile and for an OBJ_3DHOLE.
bool IsClosedProfile(const std::vector<geometry::PrimitiveRecord>& profile);
// Indices of the profile's OBJ_3DLINE records (the loops' edges).
std::vector<int> ProfileEdgeIndices(const std::vector<geometry::PrimitiveRecord>& profile);

}  // namespace commands::model3d
