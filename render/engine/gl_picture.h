// Render mode 2: the picture drawn by fixed-function OpenGL. What the
// OpenGL path computes before it calls OpenGL: the matrices, the far
// distance, the lights, the material colours, the texture coordinates, the
// enlarged picture of supersampling and the samples each pixel takes from
// it. Plain values, no OpenGL here.
#pragma once

#include <array>
#include <vector>

#include "document/render_records.h"
#include "render/engine/rt_values.h"

namespace render::engine {

class RenderEngine;

namespace gl_picture {

// Column-major, as OpenGL loads it.
using Matrix4 = std::array<double, 16>;

// Azimuth (about z, from +y towards +x) and elevation of the view from
// the eye to the target, in radians; straight up or down gives azimuth 0
// and elevation ±90 degrees, no direction at all 0 and 0.
void AzimuthElevation(const CRtVector& eye, const CRtVector& target, double* azimuth,
                      double* elevation);
// A · Rx(−e) · Rz(a) · T(−eye): the view along −z with world z up.
Matrix4 PerspectiveModelView(const CRtVector& eye, const CRtVector& target);
// The rows (U.x, −U.y, U.z), (−V.x, V.y, V.z), (−W.x, −W.y, −W.z) of the
// engine's view axes, then T(−eye).
Matrix4 ParallelModelView(const CRtVector& u, const CRtVector& v, const CRtVector& w,
                          const CRtVector& eye);

// 1.1 × the largest distance from the eye to a corner of the box (min x,
// y, z, max x, y, z).
double FarClipDistance(const CRtVector& eye, const double extents[6]);

// glFrustum or glOrtho bounds.
struct Projection {
  bool perspective = true;
  double left = -1, right = 1, bottom = -1, top = 1, near_plane = 1, far_plane = 2;
};
// The points OpenGL draws: sample (c, r) of width × height lies at the
// picture's pixel position (x0 + c × step_x, y0 + r × step_y); without
// supersampling one per pixel of the render rectangle, with it the
// enlarged rectangle, aw / 2 + 1 samples a pixel, the first pixel's
// centre on sample aw / 2.
struct SampleGrid {
  double x0 = 0, y0 = 0, step_x = 1, step_y = 1;
  int width = 0, height = 0;
};
SampleGrid GLSampleGrid(const RenderEngine& e, bool supersampling);
// The camera-plane point of a picture position (pixel x, y).
CRtVector CameraPlanePoint(const RenderEngine& e, double x, double y);
// The bounds that send every sample's ray where the ray tracer sends the
// primary ray of that point: the grid's outer edges on the camera plane
// (at the focal distance, scaled to the near plane in perspective).
Projection ProjectionFor(const RenderEngine& e, const SampleGrid& grid, double far);

// The enlarged rectangle of supersampling: left and top kept, right =
// left + aw / 2 + w × (aw / 2 + 1), bottom likewise; unchanged without.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
PixelRect EnlargedRect(const PixelRect& r, bool supersampling, int aw, int ah);

// The samples of one pixel in the enlarged picture, as offsets from its
// centre sample, in the order of the weight table: the aw columns and ah
// rows nearest to the centre (the centre column or row left out when its
// size is even) row by row, and for an even size the centre sample itself
// in the middle of that order.
std::vector<std::array<int, 2>> DownsampleTaps(int aw, int ah);

// One OpenGL light.
struct Light {
  std::array<float, 4> ambient{0, 0, 0, 1}, diffuse{1, 1, 1, 1}, specular{1, 1, 1, 1};
  std::array<float, 4> position{0, 0, 1, 0};
  bool attenuation = false;  // point and spot lights
  float constant = 1, linear = 0, quadratic = 0;
  bool spot = false;
  std::array<float, 3> spot_direction{0, 0, -1};
  float cutoff = 180;
  bool has_exponent = false;
  float exponent = 0;
};
// The light of an entity whose record is `slot`, at P aimed at T. False
// for a kind other than 1, 2, 4 and for a parallel or spot light whose
// points coincide. A spot's cut-off and exponent stay within what OpenGL
// takes (0 … 90 degrees, 0 … 128).
bool LightFor(const LightRecord& slot, const CRtVector& p, const CRtVector& t, Light* out);
// The white directional light of a drawing without lights: from behind
// the eye turned by `angle_degrees`, raised by the height difference.
// `has_position` is false when that direction is zero.
Light AutomaticLight(const CRtVector& eye, const CRtVector& target, double angle_degrees,
                     bool* has_position);

// The colours of a face's material.
struct Material {
  std::array<float, 4> ambient{0, 0, 0, 1}, diffuse{1, 1, 1, 1}, specular{0, 0, 0, 1};
  float shininess = 0;
  bool texture = false;
};
// Whether a material is drawn in the second (transparent) pass.
bool IsTransparent(const MaterialRecord& m);
bool HasTexturePicture(const MaterialRecord& m);
bool HasAlphaPicture(const MaterialRecord& m);
// Material 0: the face's colour c (R, G, B bytes) with the base
// material's ambient and exponent. `ambient_light` is the engine's
// ambient light in bytes.
Material BaseMaterial(const std::array<int, 3>& ambient_light, const std::array<int, 3>& c,
                      const MaterialRecord& base);
// A material of the table; `textured` when it has a texture name.
Material TableMaterial(const std::array<int, 3>& ambient_light, const MaterialRecord& m,
                       bool transparent_pass, bool textured);

// (s, t) of a vertex for the material's texture block (tile width W,
// height H, flags F): the vertex relative to the texture origin on the
// face's two texture axes.
std::array<double, 2> ComputeTexCoord(const CRtVector& point, const CRtVector& origin,
                                      const CRtVector& u_axis, const CRtVector& w_axis,
                                      double width, double height, int flags);

// OpenGL's fog mode for the record's mode (1, 2, 4), 0 for none.
int FogMode(int mode);

}  // namespace gl_picture
}  // namespace render::engine
