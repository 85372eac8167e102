/*
 * Works out, with no OpenGL call, the numbers that the fixed-function drawing feeds to OpenGL.
 * GLSampleGrid lays out the sample positions, and ProjectionFor turns that grid's outer edges into
 * clipping bounds through CameraPlanePoint. EnlargedRect gives the grid its size, so the two must
 * keep the same aw / 2 + 1 spacing, or pixel centres and samples drift apart. The matrix functions
 * multiply row-major tables and transpose them at the very end. Light and material functions turn
 * records into floats held within the ranges OpenGL takes, and nothing is remembered between
 * calls.
 */
#include "render/engine/gl_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/engine/render_engine.h"

namespace render::engine::gl_picture {

namespace {

// Row-major 4 × 4 product a · b.
using Rows = std::array<std::array<double, 4>, 4>;
Rows Multiply(const Rows& a, const Rows& b) {
  Rows out{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) out[i][j] += a[i][k] * b[k][j];
  return out;
}
Rows Identity() {
  Rows m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1;
  return m;
}
Rows Translation(const CRtVector& t) {
  Rows m = Identity();
  m[0][3] = t.x, m[1][3] = t.y, m[2][3] = t.z;
  return m;
}
// Element (i, j) goes to index j × 4 + i, so a translation held in column 3 ends up at indices 12,
// 13 and 14, where OpenGL looks for it.
Matrix4 ColumnMajor(const Rows& m) {
  Matrix4 out{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[j * 4 + i] = m[i][j];
  return out;
}

std::array<float, 4> Colour(const ColorBlock& c, double alpha) {
  return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, static_cast<float>(alpha)};
}

// The size is tested first, so a zero-length field is never read.
bool Named(const char* path, std::size_t size) { return size > 0 && path[0] != '\0'; }

}  // namespace

void AzimuthElevation(const CRtVector& eye, const CRtVector& target, double* azimuth,
                      double* elevation) {
  // From (0, 0, 0) to (1, 1, √2) the azimuth is atan2(1, 1) = 45 degrees and the elevation
  // atan2(√2, √2) = 45 degrees.
  const CRtVector d = target - eye;
  // With both parts zero, atan2 would follow the signs of the zeros and could return π, so the
  // azimuth is fixed at 0 here.
  if (d.x == 0 && d.y == 0) {
    *azimuth = 0;
    *elevation = d.z == 0 ? 0 : std::atan2(d.z, 0.0);
    return;
  }
  *azimuth = std::atan2(d.x, d.y);
  *elevation = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
}

Matrix4 PerspectiveModelView(const CRtVector& eye, const CRtVector& target) {
  double a, e;
  AzimuthElevation(eye, target, &a, &e);
  // A: (x, y, z) → (x, z, −y).
  Rows axes{};
  // After the two turns the target lies along +y; this swap sends +y to −z, the direction OpenGL
  // looks in, and world z to screen up.
  axes[0][0] = 1, axes[1][2] = 1, axes[2][1] = -1, axes[3][3] = 1;
  Rows rx = Identity();
  const double ce = std::cos(-e), se = std::sin(-e);
  rx[1][1] = ce, rx[1][2] = -se, rx[2][1] = se, rx[2][2] = ce;
  Rows rz = Identity();
  const double ca = std::cos(a), sa = std::sin(a);
  rz[0][0] = ca, rz[0][1] = -sa, rz[1][0] = sa, rz[1][1] = ca;
  // Read from the right: the eye moves to the origin, the heading turns onto +y, the pitch is
  // taken out, then the axes are swapped. Rotating before the translation would turn the drawing
  // about the world origin instead of the eye.
  return ColumnMajor(
      Multiply(Multiply(Multiply(axes, rx), rz), Translation(eye.Scaled(-1))));
}

Matrix4 ParallelModelView(const CRtVector& u, const CRtVector& v, const CRtVector& w,
                          const CRtVector& eye) {
  Rows m = Identity();
  m[0] = {u.x, -u.y, u.z, 0};
  m[1] = {-v.x, v.y, v.z, 0};
  m[2] = {-w.x, -w.y, -w.z, 0};
  return ColumnMajor(Multiply(m, Translation(eye.Scaled(-1))));
}

double FarClipDistance(const CRtVector& eye, const double extents[6]) {
  double largest = 0;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose minimum or maximum per axis: i = 5 takes maximum x, minimum y and
    // maximum z.
    const CRtVector corner(extents[i & 1 ? 3 : 0], extents[i & 2 ? 4 : 1],
                           extents[i & 4 ? 5 : 2]);
    largest = std::max(largest, (corner - eye).Length());
  }
  // The extra tenth keeps the farthest corner off the clipping plane. A box shrunk onto the eye
  // gives 0, which ProjectionFor replaces with 1.
  return largest * 1.1;
}

SampleGrid GLSampleGrid(const RenderEngine& e, bool supersampling) {
  SampleGrid g;
  g.x0 = e.render_left, g.y0 = e.render_top;
  g.width = e.render_right - e.render_left + 1;
  g.height = e.render_bottom - e.render_top + 1;
  if (supersampling) {
    const int aw = e.anti_width, ah = e.anti_height;
    // For aw = 3 the step is 1/2 and x0 moves left by 1/2, so sample 1 falls exactly on the first
    // pixel's position.
    g.step_x = 1.0 / (aw / 2 + 1);
    g.step_y = 1.0 / (ah / 2 + 1);
    g.x0 -= (aw / 2) * g.step_x;
    g.y0 -= (ah / 2) * g.step_y;
    const PixelRect r = EnlargedRect({e.render_left, e.render_top, e.render_right, e.render_bottom},
                                     true, aw, ah);
    g.width = r.width();
    g.height = r.height();
  }
  return g;
}

CRtVector CameraPlanePoint(const RenderEngine& e, double x, double y) {
  // Half the screen is cut to whole pixels, 641 giving 320. The y term is subtracted from hh
  // because picture rows run downwards and the camera plane upwards.
  const int hw = static_cast<int>(e.screen_width * 0.5);
  const int hh = static_cast<int>(e.screen_height * 0.5);
  return {(x + e.offset_x - hw) * e.pixel_width, (hh - (y - e.offset_y)) * e.pixel_height, 0};
}

Projection ProjectionFor(const RenderEngine& e, const SampleGrid& g, double far) {
  Projection p;
  p.perspective = e.perspective != 0;
  // OpenGL samples at pixel centres, so the bounds lie half a step outside the first and last
  // samples; the last one is at width − 1, hence width − 0.5 below.
  const CRtVector top_left =
      CameraPlanePoint(e, g.x0 - g.step_x / 2, g.y0 - g.step_y / 2);
  const CRtVector bottom_right = CameraPlanePoint(e, g.x0 + (g.width - 0.5) * g.step_x,
                                                  g.y0 + (g.height - 0.5) * g.step_y);
  double left = top_left.x, top = top_left.y, right = bottom_right.x, bottom = bottom_right.y;
  p.far_plane = far > 0 && std::isfinite(far) ? far : 1;
  if (p.perspective) {
    const double focal = e.focal_distance != 0 ? e.focal_distance : 1.0;
    // Depth buffer precision: the near plane as far out as the drawing
    // allows.
    p.near_plane = p.far_plane / 4096;
    // Similar triangles carry the edges from the focal distance to the near plane: far 4096 gives
    // near 1, and at focal distance 50 an edge at 10 becomes 0.2.
    const double s = p.near_plane / focal;
    left *= s, right *= s, top *= s, bottom *= s;
  } else {
    // A parallel view reaches equally far behind the eye, so geometry there is still drawn.
    p.near_plane = -p.far_plane;
  }
  p.left = left, p.right = right, p.top = top, p.bottom = bottom;
  return p;
}

PixelRect EnlargedRect(const PixelRect& r, bool supersampling, int aw, int ah) {
  if (!supersampling) return r;
  PixelRect out = r;
  // Ten pixels with aw = 3 end at left + 1 + 10 × 2, which makes 22 samples across.
  out.right = r.left + aw / 2 + (r.right - r.left + 1) * (aw / 2 + 1);
  out.bottom = r.top + ah / 2 + (r.bottom - r.top + 1) * (ah / 2 + 1);
  return out;
}

std::vector<std::array<int, 2>> DownsampleTaps(int aw, int ah) {
  auto offsets = [](int n) {
    std::vector<int> out;
    // Gives n offsets either way: 3 yields −1, 0, 1 and 4 yields −2, −1, 1, 2.
    for (int k = -(n / 2); k <= n / 2; ++k)
      if (!(k == 0 && n % 2 == 0)) out.push_back(k);
    return out;
  };
  const std::vector<int> columns = offsets(aw), rows = offsets(ah);
  std::vector<std::array<int, 2>> taps;
  const bool extra = aw % 2 == 0 || ah % 2 == 0;
  // For 2 × 2 the middle is 2, so the centre sample comes third among five taps.
  const std::size_t middle = static_cast<std::size_t>(aw) * ah / 2;
  for (int dy : rows)
    for (int dx : columns) {
      if (extra && taps.size() == middle) taps.push_back({0, 0});
      taps.push_back({dx, dy});
    }
  // Reached with no taps at all when a size is 0; the centre sample then stands alone.
  if (extra && taps.size() == middle) taps.push_back({0, 0});
  return taps;
}

bool LightFor(const LightRecord& slot, const CRtVector& p, const CRtVector& t, Light* out) {
  if (slot.Kind != 1 && slot.Kind != 2 && slot.Kind != 4) return false;
  // A point light, kind 2, has no direction and may have both points equal.
  if (slot.Kind != 2 && p.x == t.x && p.y == t.y && p.z == t.z) return false;
  Light l;
  l.ambient = {0, 0, 0, 1};
  l.diffuse = Colour(slot.Diffuse, 1);
  l.specular = Colour(slot.Specular, 1);
  if (slot.Kind == 1) {
    CRtVector d = p - t;
    const double length = d.Length();
    // Points that differ can still give a length that underflows to 0 or overflows, and dividing
    // by it would spoil the direction.
    if (!(length > 0) || !std::isfinite(length)) return false;
    d.Scale(1 / length);
    // The last component 0 marks a direction towards the light; the 1 in the other branch marks a
    // place, which attenuation needs.
    l.position = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z), 0};
  } else {
    l.position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1};
    l.attenuation = true;
    l.constant = static_cast<float>(slot.Kc);
    l.linear = static_cast<float>(slot.Kl);
    l.quadratic = static_cast<float>(slot.Kq);
  }
  if (slot.Kind == 4) {
    CRtVector d = t - p;
    d.Scale(1 / d.Length());
    l.spot = true;
    l.spot_direction = {static_cast<float>(d.x), static_cast<float>(d.y),
                        static_cast<float>(d.z)};
    // OpenGL refuses a cut-off outside 0 … 90 (other than 180) and an
    // exponent above 128: a wider cone is drawn as a half space, a narrow
    // one with the sharpest fall-off OpenGL has.
    const double cutoff = std::isfinite(slot.ConeB) ? std::clamp(slot.ConeB, 0.0, 90.0) : 90.0;
    l.cutoff = static_cast<float>(cutoff);
    // The exponent is chosen so that the light falls to a fifth at the cone's edge: at 60 degrees,
    // log 0.2 / log 0.5 ≈ 2.32. A cut-off of 0 makes the logarithm 0, and no exponent is set.
    const double log_cos = std::log(std::cos(cutoff * std::numbers::pi / 180));
    if (log_cos != 0) {
      l.has_exponent = true;
      const double exponent = std::log(0.2) / log_cos;
      l.exponent = static_cast<float>(std::isfinite(exponent) ? std::clamp(exponent, 0.0, 128.0)
                                                              : 0.0);
    }
  }
  *out = l;
  return true;
}

Light AutomaticLight(const CRtVector& eye, const CRtVector& target, double angle_degrees,
                     bool* has_position) {
  Light l;
  l.ambient = {0, 0, 0, 1};
  l.diffuse = l.specular = {1, 1, 1, 1};
  const CRtVector d = target - eye;
  const double th = angle_degrees * std::numbers::pi / 180;
  // Reverses the horizontal view direction and turns it clockwise seen from above: looking along
  // +y with 90 degrees gives (−1, 0, 0). The absolute height keeps the light from coming from
  // below.
  CRtVector p(-(d.x * std::cos(th) + d.y * std::sin(th)),
              -(d.y * std::cos(th) - d.x * std::sin(th)), std::fabs(d.z));
  const double length = p.Length();
  *has_position = length > 0 && std::isfinite(length);
  if (*has_position) {
    p.Scale(1 / length);
    l.position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0};
  }
  return l;
}

bool HasTexturePicture(const MaterialRecord& m) {
  return m.Texture.On != 0 && Named(m.Texture.Path, sizeof m.Texture.Path);
}
bool HasAlphaPicture(const MaterialRecord& m) {
  return m.Alpha.On != 0 && Named(m.Alpha.Path, sizeof m.Alpha.Path);
}
bool IsTransparent(const MaterialRecord& m) { return m.Transparency != 0 || HasAlphaPicture(m); }

Material BaseMaterial(const std::array<int, 3>& a, const std::array<int, 3>& c,
                      const MaterialRecord& base) {
  Material out;
  for (int ch = 0; ch < 3; ++ch) {
    const double colour = c[ch] / 255.0;
    // An ambient light of 128 on a full colour channel with Ambient 0.5 gives 128 × 1 × 0.5 / 255
    // ≈ 0.25.
    out.ambient[ch] = static_cast<float>(a[ch] * colour * base.Ambient / 255);
    out.diffuse[ch] = static_cast<float>(colour);
  }
  out.ambient[3] = out.diffuse[3] = 1;
  out.specular = {0, 0, 0, 1};
  out.shininess = static_cast<float>(std::clamp(base.SpecularExponent, 0.0, 128.0));
  return out;
}

Material TableMaterial(const std::array<int, 3>& a, const MaterialRecord& m, bool transparent_pass,
                       bool textured) {
  Material out;
  const double k = m.Ambient;
  // Only the transparent pass lets the material's transparency through;
  // an alpha picture alone carries its own.
  const double alpha =
      transparent_pass && !(textured && !HasTexturePicture(m)) ? 1 - m.Transparency : 1.0;
  const std::array<int, 3> d = {m.Diffuse.R, m.Diffuse.G, m.Diffuse.B};
  // A textured face leaves out its diffuse colour, because the picture's texels are multiplied
  // into the lit colour later.
  for (int ch = 0; ch < 3; ++ch) {
    out.ambient[ch] =
        static_cast<float>(textured ? a[ch] * k / 255 : a[ch] * (d[ch] / 255.0) * k / 255);
    out.diffuse[ch] = textured ? 1.0f : static_cast<float>(d[ch] / 255.0);
  }
  out.specular = Colour(m.Specular, alpha);
  out.ambient[3] = out.diffuse[3] = static_cast<float>(alpha);
  out.shininess = static_cast<float>(std::clamp(m.SpecularExponent, 0.0, 128.0));
  out.texture = textured;
  return out;
}

std::array<double, 2> ComputeTexCoord(const CRtVector& point, const CRtVector& origin,
                                      const CRtVector& u_axis, const CRtVector& w_axis,
                                      double width, double height, int flags) {
  if ((flags & 0x80) != 0 || width == 0 || height == 0) return {0, 0};
  double u = 0, v = 0;
  // If one of bits 0x10 to 0x40 is set, u and v stay 0 and all vertices share one texel position.
  if ((flags & 0xF0) == 0) {
    const CRtVector r = point - origin;
    u = r.Dot(u_axis);
    v = r.Dot(w_axis);
  }
  double s, t;
  // Flag 4 turns the picture by a quarter: u = 2, v = 1 on a 4 × 2 tile gives s = 0.25, t = −1.
  // The mirror flags act after the turn, on the final s and t.
  if (flags & 4) {
    s = v / width;
    t = -u / height;
  } else {
    s = u / width;
    t = v / height;
  }
  if (flags & 2) s = -s;
  if (flags & 1) t = -t;
  return {s, t};
}

// On 0 the caller sets no mode, and OpenGL keeps its initial GL_EXP.
int FogMode(int mode) {
  switch (mode) {
    case 1: return 0x2601;  // GL_LINEAR
    case 2: return 0x0800;  // GL_EXP
    case 4: return 0x0801;  // GL_EXP2
    default: return 0;
  }
}

}  // namespace render::engine::gl_picture
