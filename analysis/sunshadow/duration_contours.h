// Contour lines of a sampled field on a regular grid (marching squares).
#pragma once

#include <vector>

#include "analysis/sunshadow/shadow_region.h"

namespace analysis::sunshadow {

// Node (i, j) of an (nx + 1) x (ny + 1) grid stands at (x0 + i * step,
// y0 + j * step); values are stored row by row (j major). The lines bound
// the nodes whose value is at least `level`, that side on their left; every
// line closes (nodes on the grid's border are read as below any level).
// A saddle cell joins its high corners when the mean of its four values
// reaches the level.
std::vector<Ring2> TraceContours(const std::vector<double>& values, int nx, int ny, double x0,
                                 double y0, double step, double level);

}  // namespace analysis::sunshadow
