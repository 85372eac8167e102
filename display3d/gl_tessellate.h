// The GLU tessellator as both OpenGL paths use it: the contours of a face
// (the outer one and its holes, odd winding) cut into triangles.
#pragma once

#include <vector>

#include "display3d/gl_material.h"

namespace display3d {

// Triangles (three points each) of the contours seen along the normal n;
// false when the tessellator cannot be had or reports an error
// (self-crossing contours), or the contours hold nothing of area once
// points within a billionth of the face's extent of the one before are
// dropped, the face then being left out. The contours are left cleaned.
bool TessellateContours(std::vector<std::vector<Vec3>>& loops, const Vec3& n,
                        std::vector<Vec3>* triangles);

}  // namespace display3d
