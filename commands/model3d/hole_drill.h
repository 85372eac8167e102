// The geometry of HOLE: a closed outline pushed along a direction through
// faces. A face the outline passes through completely (seen along the
// direction: their extents overlap, no edges cross, the outline lies
// inside the face and clear of its holes) becomes a face with holes; a
// package marked as a closed solid also gets the tube walls that join the
// holes of its faces in pairs along the direction.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

using command::Point3d;

class HoleDriller {
 public:
  // `outline` a closed OBJ_3DPOLY (`count` records), `direction` a unit
  // vector not parallel to its plane.
  HoleDriller(const geometry::PrimitiveRecord* outline, int count, Point3d direction);

  // The drilled form of the primitive at `head` appended to `out` as whole
  // primitives (other kinds, and faces the outline does not pass through,
  // as unchanged copies). False when a package would count more records
  // than its head can.
  bool Drill(const geometry::PrimitiveRecord* head, int count,
             std::vector<geometry::PrimitiveRecord>* out);

  // Whether the outline passes through the face (a closed OBJ_3DPOLY or an
  // OBJ_3DHOLE) seen along the direction.
  bool PassesThrough(const geometry::PrimitiveRecord* face, int count) const;

 private:
  struct DrilledPlane {
    Point3d normal;  // unit
    Point3d point;   // first vertex of the outer loop
    double position = 0;
  };
  // A loop seen along the direction: its records in the plane frame and
  // their vertices (x, y).
  struct Loop2 {
    std::vector<geometry::PrimitiveRecord> records;
    std::vector<std::pair<double, double>> points;
    std::size_t size() const { return points.size(); }
    const std::pair<double, double>& operator[](std::size_t i) const { return points[i]; }
  };

  bool DrillPackage(const geometry::PrimitiveRecord* head, int count,
                    std::vector<geometry::PrimitiveRecord>* out);
  void DrillFace(const geometry::PrimitiveRecord* head, int count,
                 std::vector<geometry::PrimitiveRecord>* out);
  // The outline moved along the direction onto the plane (point p, unit
  // normal m), turned against m, with the face's attributes.
  std::vector<geometry::PrimitiveRecord> OutlineOn(Point3d p, Point3d m,
                                                   const geometry::PrimitiveRecord& face,
                                                   bool against) const;
  // The loops of a primitive seen along the direction (plane frame x, y).
  std::vector<Loop2> Seen(const geometry::PrimitiveRecord* head, int count) const;
  bool EdgesCross(const std::vector<Loop2>& loops) const;

  std::vector<geometry::PrimitiveRecord> outline_;
  Point3d d_;
  Point3d n_;       // the outline's unit normal
  Point3d origin_;  // its first vertex
  Loop2 seen_;      // the outline seen along the direction
  bool collecting_ = false;
  std::vector<DrilledPlane> planes_;
};

}  // namespace commands::model3d
