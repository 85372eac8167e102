// What the sun-shadow command hands the shadow engine from a drawing: the
// closed 3D polygons (faces, with their holes kept apart from the outline)
// as buildings, and those on the plane layer as measurement planes when the
// planes come from a layer. Symbol and overlay references count with their
// contents (the drawing's expanded copy).
#pragma once

#include <functional>
#include <vector>

#include "analysis/sunshadow/shadow_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

struct ShadowShapes {
  std::vector<BuildingPolygon> buildings;
  std::vector<Ring3> planes;
  std::vector<Point3> points;  // the chart's measurement points
};

struct ShapeCollection {
  bool planes_from_layer = false;
  int plane_layer = 1;
  // The chart's measurement points: points, polylines and 3D polylines on
  // the point layer give their vertices (they are no buildings then).
  bool points_from_layer = false;
  int point_layer = 1;
  // Hidden layers leave out what lies on them (a package's members count
  // with the package's layer and only the package is tested).
  std::function<bool(int layer)> layer_hidden;
};

// Walks `count` records (stopping at an end marker). A 3D polygon is taken
// when it is closed; a face with holes when its loops' record counts add up
// to its own; other primitives by their 3D form (document::ConvertTo3D).
// 0, or -1 when a face with holes is inconsistent (nothing is kept then).
int CollectShadowShapes(const geometry::PrimitiveRecord* records, int count,
                        const ShapeCollection& how, ShadowShapes* out);

// The same over a drawing, through its expanded copy; -1 also when the
// copy cannot be made.
int CollectShadowShapes(document::COrvaneDoc& doc, const ShapeCollection& how,
                        ShadowShapes* out);

}  // namespace analysis::sunshadow
