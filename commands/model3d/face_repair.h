// ILFACE's work on one figure: the check of a closed 3D polygon, a face
// with holes or a package of faces (entered down to its nested packages),
// and its repair into new records, either onto one plane or into
// triangles. Pure functions over records; the command adds the result.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace commands::model3d {

// The counters of one run: distorted (or repaired) figures, polygons and
// faces with holes.
struct FaceCounters {
  int figures = 0;
  int polygons = 0;
  int hole_faces = 0;
};

// Whether the primitive at `head` is a figure ILFACE looks at: a closed
// OBJ_3DPOLY, an OBJ_3DHOLE, or a user package marked as faces.
bool IsFaceFigure(const geometry::PrimitiveRecord& head);

// The distortion bits of a figure (see face_distortion.h), those of a
// package's members combined. Each distorted polygon raises `polygons`,
// each distorted face with holes `hole_faces` (counters may be null).
int CheckFigure(const geometry::PrimitiveRecord* head, int available, FaceCounters* counters);

// How a distorted face is repaired.
inline constexpr int kRepairOntoPlane = 0, kRepairIntoTriangles = 1;

// The repair of a figure appended to `out` as a run of whole primitives
// (a package stays one package; a polygon split into triangles becomes a
// primitive per triangle). A face without distortion is copied unchanged;
// a package keeps every member that is not a face unchanged. False, with
// `out` as it was, when a face has no normal: the figure cannot be
// repaired. The repaired faces raise `polygons` / `hole_faces`.
bool RepairFigure(const geometry::PrimitiveRecord* head, int available, int repair_type,
                  std::vector<geometry::PrimitiveRecord>* out, FaceCounters* counters);

}  // namespace commands::model3d
