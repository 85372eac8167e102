#include "display3d/gl_renderer.h"
#include "display3d/gl_tessellate.h"
#include "geometry/line3d_ends.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/app_settings.h"
#include "document/expanded_copy.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/raster/dib_image.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"
#include "platform/settings_store.h"

namespace display3d {

using geometry::PrimitiveRecord;
namespace fields = geometry::fields;

namespace {

bool Finite(const Vec3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The edge start points of one OBJ_3DPOLY (its records cut at `available`)
// and the end of its last edge; false when a coordinate is not finite.
bool EdgePoints(const PrimitiveRecord* poly, int available, std::vector<Vec3>* starts,
                Vec3* last_end) {
  const int n = std::min<int>(poly->nrec(), available);
  starts->clear();
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord* e = poly + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    const Vec3 a = geometry::Line3DStart(e), b = geometry::Line3DEnd(e);
    // x - x is 0 for every finite x and no number for an infinite one or
    // one that is no number: one test for all six coordinates.
    const double zero = ((a[0] - a[0]) + (a[1] - a[1])) + ((a[2] - a[2]) + (b[0] - b[0])) +
                        ((b[1] - b[1]) + (b[2] - b[2]));
    if (zero != 0) return false;
    starts->push_back(a);
    *last_end = b;
  }
  return !starts->empty();
}

// The unit normal of a polygon record; false when it has no direction.
bool UnitNormal(const PrimitiveRecord* poly, int available, Vec3* n) {
  double x = 0, y = 0, z = 0;
  geometry::CalcPolylineNormal(poly, available, &x, &y, &z);
  geometry::NormalizeVector3(&x, &y, &z);
  *n = {x, y, z};
  return Finite(*n) && (x != 0 || y != 0 || z != 0);
}

// The Newell vector of a closed ring of points (first not repeated): along
// the ring's normal, twice its area long.
Vec3 NewellVector(const std::vector<Vec3>& p) {
  double x = 0, y = 0, z = 0;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& a = p[i];
    const Vec3& b = p[i + 1 < n ? i + 1 : 0];
    x += (a[1] - b[1]) * (a[2] + b[2]);
    y += (a[2] - b[2]) * (a[0] + b[0]);
    z += (a[1] + b[1]) * (a[0] - b[0]);
  }
  return {x, y, z};
}

// The unit Newell normal of a closed ring; zero for a ring of no area.
Vec3 NewellNormal(const std::vector<Vec3>& p) {
  Vec3 n = NewellVector(p);
  geometry::NormalizeVector3(&n[0], &n[1], &n[2]);
  return n;
}

// True when some corner turns against the normal (straight corners are
// convex); a triangle never does.
bool IsConcave(const std::vector<Vec3>& p, const Vec3& n) {
  const std::size_t count = p.size();
  if (count <= 3) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& a = p[(i + count - 1) % count];
    const Vec3& b = p[i];
    const Vec3& c = p[(i + 1) % count];
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - b[0], vy = c[1] - b[1], vz = c[2] - b[2];
    const double turn = (uy * vz - uz * vy) * n[0] + (uz * vx - ux * vz) * n[1] +
                        (ux * vy - uy * vx) * n[2];
    if (turn < 0) return true;
  }
  return false;
}

// --- The GLU tessellator: contours in, independent triangles out. The
// edge-flag callback makes GLU give plain triangles only.
struct TessOutput {
  std::vector<Vec3>* triangles;
  bool failed = false;
};

void TessBegin(GLenum, void*) {}
void TessEnd(void*) {}
void TessEdgeFlag(GLboolean, void*) {}
void TessVertex(void* vertex, void* data) {
  static_cast<TessOutput*>(data)->triangles->push_back(*static_cast<const Vec3*>(vertex));
}
void TessError(GLenum, void* data) { static_cast<TessOutput*>(data)->failed = true; }

// The contours made fit for the tessellator, which runs for minutes on a
// ring of thousands of points lying within rounding of each other (a
// damaged file's curve of no size): points closer to the one before than a
// billionth of the face's extent are dropped, then contours of fewer than
// three points. False when nothing of area is left (no contour's area
// reaches a millionth of a millionth of the extent squared): such a face
// shows nothing anyway.
// The lowest corner of the contours' box and the box's largest side.
struct ContourBox {
  Vec3 low;
  double extent = 0;
};
ContourBox BoxOfContours(const std::vector<std::vector<Vec3>>& loops) {
  Vec3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const std::vector<Vec3>& loop : loops)
    for (const Vec3& p : loop)
      for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
  ContourBox box{low, 0};
  for (int k = 0; k < 3; ++k) box.extent = std::max(box.extent, high[k] - low[k]);
  return box;
}

bool CleanContours(std::vector<std::vector<Vec3>>& loops) {
  const double extent = BoxOfContours(loops).extent;
  if (!(extent > 0) || !std::isfinite(extent)) return false;
  const double close = 1e-9 * extent;
  const auto apart = [&](const Vec3& a, const Vec3& b) {
    return std::fabs(a[0] - b[0]) > close || std::fabs(a[1] - b[1]) > close || std::fabs(a[2] - b[2]) > close;
  };
  bool any_area = false;
  for (std::vector<Vec3>& loop : loops) {
    std::vector<Vec3> kept;
    for (const Vec3& p : loop)
      if (kept.empty() || apart(p, kept.back())) kept.push_back(p);
    while (kept.size() > 1 && !apart(kept.front(), kept.back())) kept.pop_back();
    loop.swap(kept);
    if (loop.size() < 3) {
      loop.clear();
      continue;
    }
    const Vec3 v = NewellVector(loop);
    any_area = any_area || std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) > 1e-12 * extent * extent;
  }
  loops.erase(std::remove_if(loops.begin(), loops.end(), [](const std::vector<Vec3>& l) { return l.empty(); }),
              loops.end());
  return any_area;
}

// How often a contour turns about itself, seen along `n`: 1 for a simple
// ring, either way round (a spike that runs back on itself adds half a turn
// of either sign). A ring that turns more often crosses itself, which the
// tessellator refuses only after a sweep that grows with the cube of the
// crossings: a damaged file's arc of a hundred turns ran for minutes.
int TurningCount(const std::vector<Vec3>& loop, const Vec3& n) {
  int drop = 0;  // the axis the ring is seen along
  for (int k = 1; k < 3; ++k)
    if (std::fabs(n[k]) > std::fabs(n[drop])) drop = k;
  const int u = (drop + 1) % 3, v = (drop + 2) % 3;
  const std::size_t count = loop.size();
  double turned = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& a = loop[(i + count - 1) % count];
    const Vec3& b = loop[i];
    const Vec3& c = loop[(i + 1) % count];
    const double e1u = b[u] - a[u], e1v = b[v] - a[v], e2u = c[u] - b[u], e2v = c[v] - b[v];
    turned += std::atan2(e1u * e2v - e1v * e2u, e1u * e2u + e1v * e2v);
  }
  return static_cast<int>(std::lround(std::fabs(turned) / (2 * M_PI)));
}

// Triangles of the contours under the odd winding rule (inner contours cut
// holes); false when the tessellator cannot be had or reports an error
// (self-crossing contours), or nothing of area is left of the contours
// (CleanContours), the face then being left out.
bool Tessellate(std::vector<std::vector<Vec3>>& loops, const Vec3& n,
                std::vector<Vec3>* triangles) {
  if (!CleanContours(loops)) return false;
  // The tessellator's own tolerances are absolute: on a face whose size is
  // far from a unit (a damaged file's ring of 1e-76 across) its sweep runs
  // for minutes. It is given the contours scaled into the unit box.
  for (const std::vector<Vec3>& loop : loops)
    if (TurningCount(loop, n) > 2) return false;
  const ContourBox box = BoxOfContours(loops);
  GLUtesselator* tess = gluNewTess();
  if (tess == nullptr) return false;
  TessOutput out{triangles};
  using Callback = void (*)();
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&TessBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&TessVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&TessEnd));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&TessEdgeFlag));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&TessError));
  gluTessNormal(tess, n[0], n[1], n[2]);
  gluTessBeginPolygon(tess, &out);
  for (std::vector<Vec3>& loop : loops) {
    gluTessBeginContour(tess);
    for (Vec3& p : loop) {
      // The tessellator copies the coordinates; the data handed back is the
      // point itself.
      Vec3 unit{(p[0] - box.low[0]) / box.extent, (p[1] - box.low[1]) / box.extent,
                (p[2] - box.low[2]) / box.extent};
      gluTessVertex(tess, unit.data(), p.data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (out.failed || triangles->size() % 3 != 0) {
    triangles->clear();
    return false;
  }
  return true;
}

bool LoadStoredPicture(std::string_view cp932_path, exchange::raster::CDibImage* picture) {
  picture->Clear();
  const auto local = document::FindStoredFile(cp932_path);
  return local && picture->Load(*local);
}

// Row-major 3 × 3 rotation and translation into a column-major 4 × 4.
std::array<double, 16> ColumnMajor(const double r[9], double tx, double ty, double tz) {
  return {r[0], r[3], r[6], 0, r[1], r[4], r[7], 0, r[2], r[5], r[8], 0, tx, ty, tz, 1};
}

constexpr GLbitfield kFaceAttributes = 0x0DE1;  // current, pixel mode, lighting, fog,
                                                // depth, stencil, viewport

}  // namespace

bool TessellateContours(std::vector<std::vector<Vec3>>& loops, const Vec3& n,
                        std::vector<Vec3>* triangles) {
  return Tessellate(loops, n, triangles);
}

int DepthBitsFor(int n) { return n < 24 ? 16 : n < 32 ? 24 : 32; }

GLProjection ProjectionFor(const view::ViewTransform& v, const view::Box3& e) {
  GLProjection p;
  bool finite = true;
  for (double x : e) finite = finite && std::isfinite(x);
  const bool box = finite && e[0] <= e[3] && e[1] <= e[4] && e[2] <= e[5];
  double zmin = 0, zmax = 1;
  if (v.m_nProjection == view::kPerspective) {
    // Distances from the eye along the viewing direction.
    const auto& m = v.m_ViewMatrix;
    if (box) {
      zmin = 1e308;
      zmax = -1e308;
      for (int i = 0; i < 8; ++i) {
        const double dx = (i & 1 ? e[3] : e[0]) - v.m_EyeX, dy = (i & 2 ? e[4] : e[1]) - v.m_EyeY,
                     dz = (i & 4 ? e[5] : e[2]) - v.m_EyeZ;
        const double d = m[6] * dx + m[7] * dy + m[8] * dz;
        zmin = std::min(zmin, d);
        zmax = std::max(zmax, d);
      }
    }
    const double F = v.m_FocalLength, D = v.m_PerspB;
    const double l = F < zmin ? zmin / D : D < F ? F / D : 1;
    p.perspective = true;
    p.left = l * v.m_WinXMin;
    p.right = l * v.m_WinXMax;
    p.bottom = l * v.m_WinYMin;
    p.top = l * v.m_WinYMax;
    p.near_plane = l * D;
    // A lens or factor of no size would give no frustum at all.
    if (!(p.near_plane > 0) || !std::isfinite(p.near_plane)) p.near_plane = view::kNearDepth;
    p.far_plane = zmax;
    // A drawing wholly nearer than the near plane still gets a valid
    // frustum (it shows nothing) rather than an invalid one.
    if (!(p.far_plane > p.near_plane)) p.far_plane = p.near_plane * 2 + 1;
    return p;
  }
  if (box) {
    double umax, umin, vmax, vmin;
    v.ProjectBoxExtent(e[0], e[3], e[1], e[4], e[2], e[5], &umax, &umin, &vmax, &vmin, &zmax,
                       &zmin);
  }
  p.left = v.m_WinXMin;
  p.right = v.m_WinXMax;
  p.bottom = v.m_WinYMin;
  p.top = v.m_WinYMax;
  p.near_plane = zmin - 100;
  p.far_plane = zmax + 100;
  return p;
}

std::array<double, 16> ModelViewFor(const view::ViewTransform& v) {
  // Eye x and y are the view-plane coordinates of the view's own
  // projection, eye z minus its depth. In perspective the eye is moved to
  // the origin first, the camera turned so that it looks along −z with the
  // world's up along +y and its bank about the viewing axis, as the view's
  // projection matrix holds it.
  const auto& P = v.m_ViewMatrix;
  const double r[9] = {P[0], -P[1], P[2], -P[3], P[4], P[5], -P[6], -P[7], -P[8]};
  if (v.m_nProjection != view::kPerspective) return ColumnMajor(r, 0, 0, 0);
  const double ex = v.m_EyeX, ey = v.m_EyeY, ez = v.m_EyeZ;
  return ColumnMajor(r, -(r[0] * ex + r[1] * ey + r[2] * ez), -(r[3] * ex + r[4] * ey + r[5] * ez),
                     -(r[6] * ex + r[7] * ey + r[8] * ez));
}

Vec3 ViewDirectionAt(const view::ViewTransform& v, const Vec3& p) {
  auto unit = [](double a, double b, double c) {
    geometry::NormalizeVector3(&a, &b, &c);
    return Vec3{a, b, c};
  };
  switch (v.m_nProjection) {
    case view::kEast: return {-1, 0, 0};
    case view::kSouth: return {0, 1, 0};
    case view::kWest: return {1, 0, 0};
    case view::kNorth: return {0, -1, 0};
    case view::kAxonometric:
    case view::kWorkPlaneNormal:
      return unit(v.m_TargetX - v.m_EyeX, v.m_TargetY - v.m_EyeY, v.m_TargetZ - v.m_EyeZ);
    case view::kPerspective: return unit(p[0] - v.m_EyeX, p[1] - v.m_EyeY, p[2] - v.m_EyeZ);
    default: return {0, 0, -1};
  }
}

std::array<int, 2> ViewportFor(const view::ViewTransform& v, bool printing,
                               const view::PixelRect* band, int magnify) {
  auto trunc = [](double x) {
    return std::isfinite(x) ? static_cast<int>(std::clamp(std::trunc(x), 0.0, 65536.0)) : 0;
  };
  const int w = trunc(v.m_ScrWidth), h = trunc(v.m_ScrHeight);
  if (!printing) return {w, h};
  if (band != nullptr && !band->empty()) return {band->width(), band->height()};
  const int m = magnify > 0 ? magnify : 1;
  return {w / m, h / m};
}

// ---------------------------------------------------------------------------

CGLRenderer::CGLRenderer() = default;

CGLRenderer::~CGLRenderer() { ReleaseContext(); }

void CGLRenderer::LoadSettings(const platform::Profile& profile) {
  const char* s = "OpenGL";
  wire_frame = profile.GetInt(s, "bWireFrame", wire_frame);
  double_buffer = profile.GetInt(s, "bDoubleBuffer", double_buffer);
  smooth_shading = profile.GetInt(s, "bSmoothShade", smooth_shading);
  depth_bits = DepthBitsFor(profile.GetInt(s, "nZbufDepth", depth_bits));
  light = profile.GetInt(s, "bLight", light);
  anti_aliasing = profile.GetInt(s, "bAntiAliasing", anti_aliasing);
  display_list = profile.GetInt(s, "bDiplayList", display_list);
  select_format = profile.GetInt(s, "bSelectFormat", select_format);
  if (app_settings != nullptr) {
    const AppSettings& a = *app_settings;
    back_faces_drawn = a.bHSBackface == 0 ? 1 : 0;
    colour_by_primitive = a.bHSColor;
    use_materials = a.UseMaterial;
    back_colour = a.BackColor & 0xFFFFFF;
    print_colour_bits = a.nPrintRasBitCount;
    print_magnify = a.nPrintRasMagnify;
  }
}

int CGLRenderer::CreateContext(bool printing) {
  ReleaseContext();
  printing_ = printing;
  const GLContextFactory& factory =
      context_factory ? context_factory : InstalledGLContextFactory();
  if (!factory || viewport_width <= 0 || viewport_height <= 0) return 0;
  GLContextRequest request;
  request.width = viewport_width;
  request.height = viewport_height;
  request.depth_bits = depth_bits;
  request.colour_bits = printing ? print_colour_bits : 24;
  context_ = factory(request);
  if (context_ == nullptr) return 0;
  if (!context_->MakeCurrent()) {
    ReleaseContext();
    return 0;
  }
  if (printing) {
    glClearColor(1, 1, 1, 0);
  } else {
    glClearColor(static_cast<float>((back_colour & 0xFF) / 255.0),
                 static_cast<float>(((back_colour >> 8) & 0xFF) / 255.0),
                 static_cast<float>(((back_colour >> 16) & 0xFF) / 255.0), 0);
  }
  glEnable(GL_DEPTH_TEST);
  glClearDepth(1.0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  texture_names_.clear();
  texture_state_.clear();
  return 1;
}

void CGLRenderer::ReleaseContext() {
  if (context_ != nullptr) {
    // The window system may keep the context for the next renderer: the
    // textures go now.
    if (!texture_names_.empty() && context_->MakeCurrent())
      glDeleteTextures(static_cast<GLsizei>(texture_names_.size()), texture_names_.data());
    context_->DoneCurrent();
    context_.reset();
  }
  texture_names_.clear();
  texture_state_.clear();
}

void CGLRenderer::BeginFrame() {
  glPolygonMode(GL_FRONT_AND_BACK, wire_frame ? GL_LINE : GL_FILL);
  glShadeModel(smooth_shading ? GL_SMOOTH : GL_FLAT);
  glViewport(0, 0, viewport_width, viewport_height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CGLRenderer::SetupProjection() {
  const double* e = document != nullptr ? document->extents() : nullptr;
  view::Box3 box{0, 0, 0, -1, -1, -1};
  if (e != nullptr) std::copy(e, e + 6, box.begin());
  const GLProjection p = ProjectionFor(*view, box);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (p.perspective)
    glFrustum(p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
  else
    glOrtho(p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
}

void CGLRenderer::SetupModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const std::array<double, 16> m = ModelViewFor(*view);
  glLoadMatrixd(m.data());
}

void CGLRenderer::SetupLight() {
  glEnable(GL_LIGHTING);
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  const float white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  // Set under the model-view matrix: the direction stays fixed in the world.
  const float position[4] = {static_cast<float>(light_direction[0]),
                             static_cast<float>(light_direction[1]),
                             static_cast<float>(light_direction[2]), 0};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
}

int CGLRenderer::DrawScene(view::RgbImage* frame) { return DrawFrame(frame, false); }

int CGLRenderer::DrawFrame(view::RgbImage* frame, bool measure_extents) {
  if (context_ == nullptr || view == nullptr || !context_->MakeCurrent()) {
    if (measure_extents && document != nullptr) document->CalcExtents(1);
    return 1;
  }
  // The scene is gathered first: when asked, the drawing's box, which the
  // projection needs, comes from the same walk.
  Gather(measure_extents);
  BeginFrame();
  SetupProjection();
  SetupModelView();
  SetupLight();
  DrawBuiltScene();
  return ReadFrame(frame) ? 0 : 1;
}

bool CGLRenderer::ReadFrame(view::RgbImage* frame) {
  if (context_ == nullptr) return false;
  glFinish();
  return context_->ReadFrame(frame);
}

int CGLRenderer::Render(view::Canvas& canvas) {
  if (view == nullptr || document == nullptr) return -1;
  LoadSettings(platform::AppProfile());
  const bool printing = canvas.IsPrinter();
  view::PixelRect band;
  if (printing) band = canvas.ClipBox();
  const std::array<int, 2> size = ViewportFor(*view, printing, &band, print_magnify);
  viewport_width = size[0];
  viewport_height = size[1];
  if (!CreateContext(printing)) return -1;
  view::RgbImage frame;
  if (DrawFrame(&frame, true) == 0) {
    canvas.WritePixels(printing ? band.left : 0, printing ? band.top : 0, frame);
  }
  return 0;
}

// --- The scene.

const render::MaterialRecord* CGLRenderer::Material(int index) const {
  if (index <= 0 || index >= static_cast<int>(materials_.size())) return nullptr;
  return &materials_[static_cast<std::size_t>(index)];
}

bool CGLRenderer::IsSeeThroughRecord(const PrimitiveRecord* r) const {
  if (!use_materials) return false;
  const render::MaterialRecord* m = Material(r->material());
  return m != nullptr && IsSeeThrough(*m);
}

void CGLRenderer::BuildScene() { Gather(false); }

void CGLRenderer::Gather(bool measure_extents) {
  opaque_.clear();
  see_through_.clear();
  opaque_index_.clear();
  materials_.clear();
  if (document == nullptr) return;
  if (use_materials) {
    // The drawing's table, or while references are expanded the table
    // extended by the referenced drawings' materials.
    const document::ReferenceExpansion& x = document->reference_expansion();
    const std::vector<std::uint8_t>& bytes =
        x.active && !x.extended_materials.empty() ? x.extended_materials : x.tables.materials;
    const std::size_t count = bytes.size() / render::kMaterialRecordBytes;
    try {
      materials_.resize(count);
    } catch (const std::bad_alloc&) {
      materials_.clear();
    }
    if (!materials_.empty())
      std::memcpy(static_cast<void*>(materials_.data()), bytes.data(),
                  materials_.size() * render::kMaterialRecordBytes);
    if (texture_names_.size() != materials_.size() + 1 && context_ != nullptr) {
      if (!texture_names_.empty())
        glDeleteTextures(static_cast<GLsizei>(texture_names_.size()), texture_names_.data());
      texture_names_.assign(materials_.size() + 1, 0);
      texture_state_.assign(materials_.size() + 1, 0);
      glGenTextures(static_cast<GLsizei>(texture_names_.size()), texture_names_.data());
    }
  }
  if (measure_extents) {
    see_through_pass_ = false;
    document->CalcExtentsVisiting(1, [this](const PrimitiveRecord& r, int count) {
      Filter(&r, count, false);
    });
  } else {
    Walk(false);
  }
  // Without a see-through material the second pass would find nothing.
  const bool any_see_through =
      materials_.size() > 1 && std::any_of(materials_.begin() + 1, materials_.end(),
                                           [](const auto& m) { return IsSeeThrough(m); });
  if (any_see_through) Walk(true);
}

void CGLRenderer::Walk(bool see_through_pass) {
  see_through_pass_ = see_through_pass;
  const PrimitiveRecord* records = document->records();
  const int used = document->used_count();
  for (int i = 0; records != nullptr && i < used; i += geometry::RecordStep(records[i])) {
    const PrimitiveRecord& r = records[i];
    if (!geometry::IsLive(r) || document->IsLayerHidden(r.layer())) continue;
    Filter(&r, used - i, see_through_pass);
  }
}

void CGLRenderer::Filter(const PrimitiveRecord* r, int available, bool see_through_pass) {
  using namespace geometry;
  switch (r->type()) {
    case OBJ_POLYLINE: {
      const int kind = Get(r, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return;
      [[fallthrough]];
    }
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC:
    case OBJ_3DPOLY:
    case OBJ_3DLINE:
    case OBJ_3DHOLE:
      if (IsSeeThroughRecord(r) == see_through_pass) DrawRecord(r, available);
      return;
    case OBJ_PACKAGE: {
      const int n = std::min<int>(r->nrec(), available);
      for (int i = 1; i < n; i += RecordStep(r[i])) {
        const int type = r[i].type();
        if (type >= 1 && type < kFirstSystemType) Filter(r + i, n - i, see_through_pass);
      }
      return;
    }
    default: return;
  }
}

void CGLRenderer::DrawRecord(const PrimitiveRecord* r, int available) {
  using namespace geometry;
  switch (r->type()) {
    case OBJ_POLYLINE: {
      const int kind = Get(r, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return;
      [[fallthrough]];
    }
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      const RecordBuffer form = document::ConvertTo3D(r, available, 0);
      for (int i = 0; i < form.count(); i += RecordStep(form.data()[i]))
        DrawRecord(form.data() + i, form.count() - i);
      return;
    }
    case OBJ_3DPOLY:
    case OBJ_3DHOLE: {
      const bool holes = r->type() == OBJ_3DHOLE;
      const int n = std::min<int>(r->nrec(), available);
      const PrimitiveRecord* outer = holes ? r + 1 : r;
      const int outer_available = holes ? n - 1 : n;
      if (outer_available < 2 || outer->type() != OBJ_3DPOLY) return;
      const bool closed = holes || (Get(r, fields::poly3d::polyflag) & 1);
      // The outer contour's points, read once: its normal, the back-face
      // test, the texture axes and (for a polygon) the drawing use them.
      if (!EdgePoints(outer, outer_available, &points_, &last_end_)) return;
      Vec3 normal = NewellNormal(points_);
      if (!Finite(normal) || (normal[0] == 0 && normal[1] == 0 && normal[2] == 0)) {
        // A face of no area has no side to light or to cull.
        if (closed) return;
        normal = {0, 0, 1};
      }
      const Vec3 first = points_.front();
      if (!back_faces_drawn && !IsFrontFacing(first, normal)) return;
      current_material_ = use_materials ? r->material() : 0;
      const render::MaterialRecord* m = Material(current_material_);
      if (m == nullptr) current_material_ = 0;
      current_textured_ = m != nullptr && HasTexture(*m);
      current_colour_ = 0xFFFFFF;
      if (m == nullptr && colour_by_primitive) {
        const document::AttributeEntry* colours = document->color_table();
        if (colours != nullptr)
          current_colour_ =
              colours[r->color()].Get<std::uint32_t>(document::color_entry::kColor) & 0xFFFFFF;
      }
      if (current_material_ != 0)
        axes_ = CalcTextureAxes(geometry::Line3DStart(outer + 1), geometry::Line3DEnd(outer + 1), normal);
      origin_ = first;
      if (current_textured_) {
        tex_width_ = m->Texture.TileWidth;
        tex_height_ = m->Texture.TileHeight;
        tex_flags_ = m->Texture.MapFlags;
        if (!std::isfinite(tex_width_) || !std::isfinite(tex_height_)) tex_width_ = 0;
        EnsureTexture(current_material_);
      }
      if (holes) DrawHoleFace(r, n);
      else DrawFace(normal, closed);
      return;
    }
    case OBJ_PACKAGE: {
      const int n = std::min<int>(r->nrec(), available);
      for (int i = 1; i < n; i += RecordStep(r[i])) {
        const int type = r[i].type();
        if (type >= 1 && type < kFirstSystemType) DrawRecord(r + i, n - i);
      }
      return;
    }
    default: return;
  }
}

template <class PointAt>
void CGLRenderer::AddVertices(bool lines, std::size_t count, const Vec3& n, PointAt point_at) {
  Batch* b = nullptr;
  std::size_t at = 0, st_at = 0;
  try {
    b = &BatchFor(lines);
    at = b->vertices.size();
    st_at = b->texcoords.size();
    b->vertices.resize(at + 6 * count);
    float* v = b->vertices.data() + at;
    const float nx = static_cast<float>(n[0]), ny = static_cast<float>(n[1]),
                nz = static_cast<float>(n[2]);
    for (std::size_t k = 0; k < count; ++k, v += 6) {
      const Vec3& p = point_at(k);
      v[0] = static_cast<float>(p[0]);
      v[1] = static_cast<float>(p[1]);
      v[2] = static_cast<float>(p[2]);
      v[3] = nx;
      v[4] = ny;
      v[5] = nz;
    }
    if (current_textured_) {
      b->texcoords.resize(st_at + 2 * count);
      float* t = b->texcoords.data() + st_at;
      for (std::size_t k = 0; k < count; ++k, t += 2) {
        const auto st =
            CalcTexCoord(point_at(k), origin_, axes_, tex_width_, tex_height_, tex_flags_);
        t[0] = static_cast<float>(st[0]);
        t[1] = static_cast<float>(st[1]);
      }
    }
  } catch (const std::bad_alloc&) {
    if (b != nullptr) {
      b->vertices.resize(std::min(at, b->vertices.size()));
      b->texcoords.resize(std::min(st_at, b->texcoords.size()));
    }
  }
}

void CGLRenderer::DrawFace(const Vec3& normal, bool closed) {
  std::vector<Vec3>& points = points_;
  if (!wire_frame && closed) {
    if (points.size() < 3) return;
    if (IsConcave(points, normal)) {
      std::vector<std::vector<Vec3>> loops{points};
      std::vector<Vec3> triangles;
      if (Tessellate(loops, normal, &triangles)) AddTriangles(triangles, normal);
      return;
    }
    // The fan about the first corner: corner 0, i + 1, i + 2 of triangle i.
    AddVertices(false, 3 * (points.size() - 2), normal, [&](std::size_t k) -> const Vec3& {
      const std::size_t corner = k % 3;
      return points[corner == 0 ? 0 : k / 3 + corner];
    });
    return;
  }
  points.push_back(last_end_);
  AddLineStrip(points, normal);
}

void CGLRenderer::DrawHoleFace(const PrimitiveRecord* r, int n) {
  std::vector<std::vector<Vec3>> loops;
  std::vector<Vec3> ends;
  for (int i = 1; i < n; i += geometry::RecordStep(r[i])) {
    const PrimitiveRecord* m = r + i;
    if (m->type() != geometry::OBJ_3DPOLY) continue;
    std::vector<Vec3> points;
    Vec3 last{};
    if (!EdgePoints(m, n - i, &points, &last)) {
      // A contour with a coordinate that is no number spoils the face.
      bool any_edge = false;
      for (int k = 1; k < std::min<int>(m->nrec(), n - i); ++k)
        any_edge = any_edge || m[k].type() == geometry::OBJ_3DLINE;
      if (any_edge) return;
      continue;
    }
    loops.push_back(std::move(points));
    ends.push_back(last);
  }
  if (loops.empty()) return;
  Vec3 normal;
  if (!UnitNormal(r + 1, n - 1, &normal)) return;
  if (wire_frame) {
    for (std::size_t k = 0; k < loops.size(); ++k) {
      loops[k].push_back(ends[k]);
      AddLineStrip(loops[k], normal);
    }
    return;
  }
  std::vector<Vec3> triangles;
  if (Tessellate(loops, normal, &triangles)) AddTriangles(triangles, normal);
}

int CGLRenderer::IsFrontFacing(const Vec3& p, const Vec3& n) const {
  const Vec3 d = ViewDirectionAt(*view, p);
  return d[0] * n[0] + d[1] * n[1] + d[2] * n[2] <= 0 ? 1 : 0;
}

CGLRenderer::Batch& CGLRenderer::BatchFor(bool lines) {
  const int material = current_material_;
  const std::uint32_t colour = material == 0 ? current_colour_ : 0;
  auto same = [&](const Batch& b) {
    return b.material == material && b.colour == colour && b.lines == lines;
  };
  if (see_through_pass_) {
    // Drawing order is kept: only a neighbour of the same state is joined.
    if (see_through_.empty() || !same(see_through_.back())) {
      see_through_.emplace_back();
      see_through_.back().material = material;
      see_through_.back().colour = colour;
      see_through_.back().lines = lines;
    }
    return see_through_.back();
  }
  for (int index : opaque_index_)
    if (same(opaque_[static_cast<std::size_t>(index)]))
      return opaque_[static_cast<std::size_t>(index)];
  opaque_index_.push_back(static_cast<int>(opaque_.size()));
  opaque_.emplace_back();
  // Most drawings draw in one state: the first batch is given room for
  // the whole drawing at once (untouched room costs no memory).
  if (opaque_.size() == 1 && document != nullptr)
    opaque_.back().vertices.reserve(static_cast<std::size_t>(document->used_count()) * 9);
  opaque_.back().material = material;
  opaque_.back().colour = colour;
  opaque_.back().lines = lines;
  return opaque_.back();
}

void CGLRenderer::AddTriangles(const std::vector<Vec3>& points, const Vec3& n) {
  AddVertices(false, points.size(), n, [&](std::size_t k) -> const Vec3& { return points[k]; });
}

void CGLRenderer::AddLineStrip(const std::vector<Vec3>& points, const Vec3& n) {
  // Segment i from point i to point i + 1: vertex k is point (k + 1) / 2.
  AddVertices(true, points.size() < 2 ? 0 : 2 * (points.size() - 1), n,
              [&](std::size_t k) -> const Vec3& { return points[(k + 1) / 2]; });
}

void CGLRenderer::EnsureTexture(int material) {
  if (context_ == nullptr || material <= 0 ||
      material >= static_cast<int>(texture_state_.size()) || texture_state_[material] != 0)
    return;
  texture_state_[material] = -1;
  const render::MaterialRecord& m = materials_[static_cast<std::size_t>(material)];
  auto load = load_picture ? load_picture : LoadStoredPicture;
  TexturePixels pixels;
  bool have = false;
  const bool alpha_matches = m.Alpha.On != 0 && m.Alpha.Path[0] != '\0' &&
                             m.Alpha.TileWidth == m.Texture.TileWidth &&
                             m.Alpha.TileHeight == m.Texture.TileHeight &&
                             m.Alpha.MapFlags == m.Texture.MapFlags;
  exchange::raster::CDibImage texture, alpha;
  const bool texture_loaded = load(render::FieldText(m.Texture.Path), &texture);
  if (texture_loaded && alpha_matches && load(render::FieldText(m.Alpha.Path), &alpha))
    have = TextureWithAlpha(texture, alpha, &pixels);
  if (!have && texture_loaded) have = TextureFromPicture(texture, &pixels);
  if (have && UploadTexture(texture_names_[static_cast<std::size_t>(material)], pixels))
    texture_state_[material] = 1;
}

void CGLRenderer::DrawBatch(const Batch& b) const {
  if (b.vertices.empty()) return;
  glPushAttrib(kFaceAttributes);
  const render::MaterialRecord* m = Material(b.material);
  const FaceMaterial face = MaterialFor(m, b.colour);
  const unsigned name = face.textured && b.material < static_cast<int>(texture_names_.size())
                            ? texture_names_[static_cast<std::size_t>(b.material)]
                            : 0;
  ApplyFaceMaterial(face, name);
  const GLsizei stride = 6 * sizeof(float);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, b.vertices.data());
  glNormalPointer(GL_FLOAT, stride, b.vertices.data() + 3);
  const bool textured = face.textured && b.texcoords.size() == b.vertices.size() / 3;
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, b.texcoords.data());
  }
  glDrawArrays(b.lines ? GL_LINES : GL_TRIANGLES, 0, b.vertex_count());
  if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopAttrib();
  // Texturing is not in the pushed groups: it is switched off again here.
  glDisable(GL_TEXTURE_2D);
}

void CGLRenderer::DrawBuiltScene() const {
  for (const Batch& b : opaque_) DrawBatch(b);
  glDepthMask(GL_FALSE);
  for (const Batch& b : see_through_) DrawBatch(b);
  glDepthMask(GL_TRUE);
}

int DrawOpenGLView(document::COrvaneDoc& doc, view::ViewTransform& view, view::Canvas& canvas,
                   const AppSettings& settings) {
  // A drawing already expanded (a nested call) is drawn as it stands.
  const bool expanded =
      !doc.IsReferenceExpansionActive() && doc.BeginReferenceExpansion(0, 0, 0, 0) == 1;
  int result;
  {
    CGLRenderer gl;
    gl.view = &view;
    gl.document = &doc;
    gl.app_settings = &settings;
    result = gl.Render(canvas);
  }
  if (expanded) doc.EndReferenceExpansion(0);
  return result;
}

}  // namespace display3d
