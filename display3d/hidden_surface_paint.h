// Painting of the list-priority display: the drawing's BSP tree walked back
// to front from the view's eye, each face projected, clipped to the view
// volume, flat-shaded by the view's light and filled, each open polyline
// drawn as segments. Later faces cover earlier ones, so no depth buffer is
// needed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "view/color_pens.h"
#include "display3d/bsp_tree.h"

struct AppSettings;

namespace view {
class Canvas;
struct ViewTransform;
}  // namespace view

namespace display3d {

// What the "HiddenSurface" settings ask of the painting.
enum HiddenSurfacePaintFlag : int {
  kPaintShading = 1,     // "bBspShading": faces shaded by the light direction
  kPaintColours = 2,     // "bHSColor": the primitives' colours (else white faces, black lines)
  kPaintHideBack = 4,    // "bHSBackface": faces seen from behind are left out
  kPaintEdges = 8,       // "bBspEdgeLine": the edges drawn over each face
};
int HiddenSurfacePaintFlags(const AppSettings& settings);

// The brightness of a face of normal n under light direction L:
// ((n . L / |n| + 1) / 2 + 0.2) / 1.2, within 0..1; 0 for a zero normal.
double FaceIntensity(const double normal[3], const std::array<double, 3>& light);
// Each of red, green and blue times the intensity, truncated, at most 255.
ColorValue ShadeColour(ColorValue colour, double intensity);

// A vertex in view coordinates (window units, and the depth, which grows
// away from the viewer); `edge` as in BspVertex.
struct ViewVertex {
  double u = 0, v = 0, depth = 0;
  int edge = 2;
};

// Cuts a closed face in view coordinates (a ring: the last vertex joins the
// first, which is not repeated) to the view volume: in perspective first
// to the near plane just in front of the eye (faces reaching behind the eye
// would otherwise be divided by a tiny depth and sprawl across the device),
// then to the window's left, right, bottom and top; in perspective the
// window's bounds are scaled by each point's depth. An edge that a cut
// makes along the boundary gets edge code 1 (its line is not drawn).
// Fewer than 3 vertices left: empty.
std::vector<ViewVertex> ClipFaceToView(std::vector<ViewVertex> ring, const view::ViewTransform& view);

// Paints the tree (null: nothing) in the view's projection into the canvas.
// A polygon on a layer for which `layer_hidden` is true is not painted.
// `cancel` is asked after every polygon; when it says stop the painting
// ends there, the picture stays as far as it got, and the result is false.
bool DrawHiddenSurface(const BspTreeNode* root, const view::ViewTransform& view,
                       view::Canvas& canvas, int flags,
                       const std::function<bool(int layer)>& layer_hidden,
                       const std::function<bool()>& cancel);

}  // namespace display3d
