// The shadow engine: outlines of the buildings' shadows at given times and
// lines of equal shadow duration, on a horizontal plane or on plane polygons.
//
// A sun at or below the horizon casts no shadow. Parts of a building below
// the measurement plane (on the side away from the sun) cast none. Faces
// with non-finite vertices, or fewer than three distinct vertices, are left
// out; so are holes that degenerate.
#pragma once

#include "analysis/sunshadow/shadow_request.h"

namespace analysis::sunshadow {

// For each value (a time of day) the outline of the union of the shadows:
// closed lines on the horizontal plane; on plane polygons the parts inside
// each polygon, open where its edge cuts them.
int CalculateTimeShadow(const ShadowRequest& request, ShadowResult* result,
                        const ShadowControl& control = {});

// For each value (hours) the boundary of the area that lies in shadow for at
// least that long in total between the start and end hour. Shadows are
// sampled at most request.sample_minutes apart (midpoints of equal steps) on
// a grid of request.grid_cells along the longer side; the lines are contour
// lines of the sampled duration, closed where they close.
int CalculateEqualShadow(const ShadowRequest& request, ShadowResult* result,
                         const ShadowControl& control = {});

}  // namespace analysis::sunshadow
