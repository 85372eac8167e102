// Render mode 1: ray tracing whose first hits come from one Z-buffer pass.
// A sample over no face takes the background without a ray; a sample over
// a known face meets that face's plane and is shaded there; only when that
// fails does the ray search the grid.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <new>
#include <vector>

#include "display3d/zbuffer_renderer.h"
#include "document/orvane_doc.h"
#include "render/engine/item_buffer.h"
#include "render/engine/render_engine.h"

namespace render::engine {

namespace {
constexpr int kStatusZBuffer = 1, kStatusPreparing = 2, kStatusTracing = 3;

// Larger grids are refused before the renderer is asked for them.
constexpr long long kMaxItemSide = 1000000;

bool SupersamplingOn(const RenderEngine& e) {
  return (e.anti & 1) != 0 && !(e.anti_width <= 1 && e.anti_height < 2);
}

class ZBufferItemPass : public ItemBufferPass {
 public:
  bool Render(const view::ViewTransform& camera, bool cull_back_faces,
              const document::COrvaneDoc& doc) override {
    view_ = camera;
    renderer_.view = &view_;
    renderer_.back_faces_hidden = cull_back_faces ? 1 : 0;
    try {
      return renderer_.RenderForEngine(doc) != 0;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  int Item(int column, int row) const override {
    if (column < 0 || row < 0 || column > renderer_.width() || row > renderer_.height())
      return -1;
    const int* items = renderer_.GetFaceIndexRow(row);
    return items == nullptr ? -1 : items[column];
  }

 private:
  view::ViewTransform view_;
  display3d::CZBufferRenderer renderer_;
};

}  // namespace

std::unique_ptr<ItemBufferPass> MakeZBufferItemPass() {
  return std::make_unique<ZBufferItemPass>();
}

std::unique_ptr<ItemBufferPass> RenderEngine::MakeItemBufferPass() { return MakeZBufferItemPass(); }

ItemGrid PixelItemGrid(const RenderEngine& e, int hw, int hh) {
  ItemGrid g;
  g.width = e.render_right - e.render_left + 1;
  g.height = e.render_bottom - e.render_top + 2;
  g.dx = e.pixel_width;
  g.dy = e.pixel_height;
  g.x0 = (e.render_left + e.offset_x - hw) * e.pixel_width;
  // Row 0 lies one pixel above the rectangle's top row.
  g.y0 = (hh - (e.render_top - 1 - e.offset_y)) * e.pixel_height;
  return g;
}

ItemGrid SampleItemGrid(const RenderEngine& e, int hw, int hh) {
  const int aw = e.anti_width, ah = e.anti_height;
  const int step_x = (aw & 1) + aw / 2, step_y = (ah & 1) + ah / 2;
  const int w = e.render_right - e.render_left + 1, h = e.render_bottom - e.render_top + 1;
  ItemGrid g;
  g.dx = e.pixel_width / step_x;
  g.dy = e.pixel_height / step_y;
  if (aw % 2 == 1 && ah % 2 == 1) {
    g.width = aw / 2 + w * (aw / 2 + 1);
    g.height = (h + 1) + (ah / 2) * (h + 2);
  } else {
    // Even windows: the lattice of the samples alone; the pixel points
    // have a grid of their own.
    g.width = (w - 1) * step_x + aw;
    g.height = (h - 1) * step_y + ah + 2;
  }
  g.x0 = (e.render_left + e.offset_x - hw) * e.pixel_width - (aw - 1) / 2.0 * g.dx;
  // Lattice row 0 is item row 1, as in the grid of one sample per pixel.
  g.y0 = (hh - (e.render_top - e.offset_y)) * e.pixel_height + ((ah - 1) / 2.0 + 1) * g.dy;
  return g;
}

bool ItemBufferCamera(const RenderEngine& e, const ItemGrid& grid, view::ViewTransform* out) {
  // M turns camera space into the world (RenderEngine::CameraToWorld); the
  // view projects with its inverse.
  const double m[3][3] = {{e.rotation_a.x, -e.rotation_a.y, e.rotation_a.z},
                          {-e.rotation_b.x, e.rotation_b.y, e.rotation_b.z},
                          {e.rotation_c.x, e.rotation_c.y, e.rotation_c.z}};
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-15) return false;
  if (!(grid.dx > 0 && grid.dy > 0 && grid.width > 0 && grid.height > 0)) return false;
  double n[3][3];
  n[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  n[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  n[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  n[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  n[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  n[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  n[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  n[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  n[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;

  view::ViewTransform t;
  const bool perspective = e.perspective != 0;
  t.m_nProjection = perspective ? view::kPerspective : view::kAxonometric;
  t.m_EyeX = e.eye.x, t.m_EyeY = e.eye.y, t.m_EyeZ = e.eye.z;
  t.m_TargetX = e.target.x, t.m_TargetY = e.target.y, t.m_TargetZ = e.target.z;
  // The view reads its matrix with the signs of the drawing view: u from
  // (m0, −m1, m2), v from (−m3, m4, m5).
  t.m_ViewMatrix = {n[0][0], -n[0][1], n[0][2], -n[1][0], n[1][1], n[1][2],
                    n[2][0], n[2][1], n[2][2]};
  t.m_InvViewMatrix = {e.rotation_a.x, e.rotation_a.y, e.rotation_a.z,
                       e.rotation_b.x, e.rotation_b.y, e.rotation_b.z,
                       e.rotation_c.x, e.rotation_c.y, e.rotation_c.z};
  t.m_PerspA = t.m_PerspB = t.m_Proj3DScaleA = t.m_Proj3DScaleB = 1;
  // Perspective: the view divides by depth, so the camera-plane point at
  // the focal distance scales down by it. Parallel: the view measures
  // from the world origin, the engine from the eye.
  double f = 1, ex = 0, ey = 0;
  if (perspective) {
    f = e.focal_distance != 0 ? e.focal_distance : 1.0;
    t.m_FocalLength = f;
  } else {
    ex = n[0][0] * e.eye.x + n[0][1] * e.eye.y + n[0][2] * e.eye.z;
    ey = n[1][0] * e.eye.x + n[1][1] * e.eye.y + n[1][2] * e.eye.z;
  }
  // Each grid point sits in the middle of its cell, so that truncation to
  // the cell does not depend on rounding.
  t.m_ScaleX = f / grid.dx;
  t.m_ScaleY = f / grid.dy;
  t.m_UnitsPerPixelX = 1 / t.m_ScaleX;
  t.m_UnitsPerPixelY = 1 / t.m_ScaleY;
  t.m_WinXMin = ex + (grid.x0 - 0.5 * grid.dx) / f;
  t.m_WinXMax = t.m_WinXMin + grid.width / t.m_ScaleX;
  t.m_WinYMax = ey + (grid.y0 + 0.5 * grid.dy) / f;
  t.m_WinYMin = t.m_WinYMax - grid.height / t.m_ScaleY;
  t.m_WinWidth = t.m_WinXMax - t.m_WinXMin;
  t.m_WinHeight = t.m_WinYMax - t.m_WinYMin;
  t.m_WinCenterX = (t.m_WinXMin + t.m_WinXMax) / 2;
  t.m_WinCenterY = (t.m_WinYMin + t.m_WinYMax) / 2;
  t.m_ClipXMin = t.m_WinXMin, t.m_ClipXMax = t.m_WinXMax;
  t.m_ClipYMin = t.m_WinYMin, t.m_ClipYMax = t.m_WinYMax;
  t.m_ScrLeft = 0, t.m_ScrTop = 0;
  t.m_ScrRight = grid.width, t.m_ScrBottom = grid.height;
  t.m_ScrWidth = grid.width, t.m_ScrHeight = grid.height;
  t.m_ScrCenterX = grid.width / 2.0, t.m_ScrCenterY = grid.height / 2.0;
  *out = t;
  return true;
}

bool RenderEngine::IsSceneFace(int face) const {
  if (!HoldsFace(face) ||
      static_cast<std::size_t>(face) >= entered_faces.size() || !entered_faces[face])
    return false;
  // Only a face's head was converted (a face has four records at least),
  // and entered faces have a frame.
  return HeadOf(face).records >= 4 && projected[face].Dot(projected[face]) > 0;
}

int RenderEngine::ShadeKnownFace(int face, int column, int row, int* r, int* g, int* b,
                                 const CRtVector& origin, const CRtVector& direction) {
  if (!IsSceneFace(face)) return 0;
  const CRtPlane plane = FacePlane(face);
  const CRtVector n(plane.x, plane.y, plane.z);
  const double den = n.Dot(direction);
  if (den == 0 || !std::isfinite(den)) return 0;
  const double t = (n.Dot(origin) + plane.w) / den;
  const CRtVector p = origin - direction.Scaled(t);
  int cell[3];
  const double at[3] = {p.x - grid_min.x, p.y - grid_min.y, p.z - grid_min.z};
  const double size[3] = {cell_size.x, cell_size.y, cell_size.z};
  const int counts[3] = {list_x, list_y, list_z};
  for (int a = 0; a < 3; ++a) {
    const double c = at[a] / size[a];
    if (!(c >= 0 && c < counts[a])) return 0;
    cell[a] = static_cast<int>(c);
  }
  // The Z buffer places the faces' corners on whole cells, so at a face's
  // edges its items reach a cell or so beyond what the face covers: there
  // the ray meets only the face's plane, beside the face, often beneath
  // the neighbouring face (which then shadows it). Only a ray that really
  // meets the face, ahead of its origin and within its contours, is
  // shaded here; any other is searched for as in plain ray tracing.
  CRtVector local;
  if (!IsAhead(p, direction, origin) || !IsInsideFace(face, p, &local)) return 0;
  ShadeHit(column, row, r, g, b, face, p, local, direction, cell[0], cell[1], cell[2], 1.0, 0, 0);
  return 1;
}

void RenderEngine::TracePerspectiveSample(int column, int row, double px, double py,
                                          double eye2, int item, int* r, int* g, int* b) {
  *r = *g = *b = 0;
  const CRtVector d = CameraToWorld({px, py, focal_distance});
  if (item < 0) {
    BackgroundColor(eye, d, r, g, b, 1.0, true, column, row);
  } else if (ShadeKnownFace(item, column, row, r, g, b, eye, d) == 0) {
    GridWalk walk;
    int inside = 0;
    if (EnterGrid(eye, d, &walk, &inside))
      Shade(column, row, r, g, b, eye, d, d.Dot(d), eye2, walk, 1.0, 0, -1);
    else
      BackgroundColor(eye, d, r, g, b, 1.0, true, column, row);
  }
  *r = std::min(*r, 255), *g = std::min(*g, 255), *b = std::min(*b, 255);
}

void RenderEngine::TraceOrthoSample(int column, int row, double px, double py,
                                    const CRtVector& d, double d2, int item, int* r, int* g,
                                    int* b) {
  *r = *g = *b = 0;
  CRtVector o = eye + CameraToWorld({px, py, 0});
  if (item < 0 || !EnterGridParallel(&o, d)) {
    BackgroundColor(o, d, r, g, b, 1.0, true, column, row);
  } else if (ShadeKnownFace(item, column, row, r, g, b, o, d) == 0) {
    GridWalk walk;
    StartInsideGrid(o, d, &walk);
    Shade(column, row, r, g, b, o, d, d2, o.Dot(o), walk, 1.0, 0, -1);
  }
  *r = std::min(*r, 255), *g = std::min(*g, 255), *b = std::min(*b, 255);
}

void RenderEngine::TraceItemPoint(int column, int row, double px, double py, int item,
                                  int rgb[3]) {
  if (perspective != 0)
    TracePerspectiveSample(column, row, px, py, eye2_, item, &rgb[0], &rgb[1], &rgb[2]);
  else
    TraceOrthoSample(column, row, px, py, parallel_direction_, parallel_d2_, item, &rgb[0],
                     &rgb[1], &rgb[2]);
}

// The resume position within the render rectangle: one outside it starts
// the rectangle from its first pixel.
static void ClampResume(const RenderEngine& e, int* column, int* row) {
  if (*row < e.render_top || *row > e.render_bottom || *column > e.render_right) {
    *row = e.render_top;
    *column = e.render_left;
  }
  *column = std::max(*column, e.render_left);
}

bool RenderEngine::TraceItemsOnePerPixel(const ItemBufferPass& pass, const ItemGrid& grid) {
  int first_row = window->ResumeRow();
  int first_column = window->ResumeColumn();
  ClampResume(*this, &first_column, &first_row);
  return TraceBands(first_row, 1, [&](int first, int last, BandStop* stop) {
    for (int row = first; row <= last; ++row) {
      const int item_row = row - render_top + 1;
      const double py = grid.y0 - item_row * grid.dy;
      for (int column = row == first_row ? first_column : render_left; column <= render_right;
           ++column) {
        if (window->StopRequested()) {
          *stop = {column, row};
          return false;
        }
        const int item_column = column - render_left;
        int rgb[3];
        TraceItemPoint(column, row, grid.x0 + item_column * grid.dx, py,
                       pass.Item(item_column, item_row), rgb);
        StorePixel(column, row, rgb[0], rgb[1], rgb[2]);
      }
      InvalidateTracedRow(row - scroll_y);
    }
    return true;
  });
}

bool RenderEngine::TraceItemsSupersampled(const ItemBufferPass& pass, const ItemGrid& lattice,
                                          const ItemBufferPass* pixel_pass,
                                          const ItemGrid& pixel_grid) {
  const int aw = anti_width, ah = anti_height;
  const int step_x = (aw & 1) + aw / 2, step_y = (ah & 1) + ah / 2;
  // Out of memory for the weights or the buffers: nothing more is traced,
  // the picture keeps what was written and the post filter does not run.
  const std::vector<double> weights = BuildSampleWeights(aw, ah);
  if (weights.empty()) return false;
  const bool extra = aw % 2 == 0 || ah % 2 == 0;
  // The sample rows of the current pixel row's windows, across the whole
  // rectangle: the last ah − step_y rows are kept for the row below (the
  // row buffer), and within a row the columns a window shares with its
  // left neighbour are read, not traced again (the column buffer). Every
  // sample's point and item follow from its lattice position alone, so a
  // resumed rendering traces the same samples; the pixel handed on for
  // the background is the window's that traces the sample first, so a
  // band that does not begin the rendering first traces the rows the row
  // above it would have kept, as that row would.
  const std::size_t width = static_cast<std::size_t>(lattice.width);
  int first_row = window->ResumeRow();
  int first_column = window->ResumeColumn();
  ClampResume(*this, &first_column, &first_row);
  std::atomic<bool> out_of_memory{false};
  auto trace_sample = [&](int column, int row, int x, int y, int rgb[3]) {
    TraceItemPoint(column, row, lattice.x0 + x * lattice.dx, lattice.y0 - (y + 1) * lattice.dy,
                   pass.Item(x, y + 1), rgb);
  };
  const bool finished =
      TraceBands(first_row, SupersampledBandRows(), [&](int first, int last, BandStop* stop) {
        std::vector<std::array<int, 3>> samples;
        std::vector<char> traced;
        try {
          samples.resize(width * ah);
          traced.assign(samples.size(), 0);
        } catch (const std::bad_alloc&) {
          out_of_memory.store(true);
          return true;
        }
        auto next_row = [&] { KeepSharedSampleRows(&samples, &traced, width, ah, step_y); };
        if (first > first_row) {
          const int above = first - 1;
          const int lattice_row = (above - render_top) * step_y;
          for (int column = above == first_row ? first_column : render_left;
               column <= render_right; ++column) {
            if (window->StopRequested()) {
              *stop = {render_left, first};
              return false;
            }
            const int lattice_column = (column - render_left) * step_x;
            for (int j = step_y; j < ah; ++j) {
              for (int i = 0; i < aw; ++i) {
                const int x = lattice_column + i, y = lattice_row + j;
                const std::size_t at = static_cast<std::size_t>(j) * width + x;
                if (traced[at]) continue;
                int rgb[3];
                trace_sample(column, above, x, y, rgb);
                samples[at] = {rgb[0], rgb[1], rgb[2]};
                traced[at] = 1;
              }
            }
          }
          next_row();
        }
        std::vector<std::array<int, 3>> window_samples(weights.size());
        for (int row = first; row <= last; ++row) {
          const int lattice_row = (row - render_top) * step_y;
          for (int column = row == first_row ? first_column : render_left;
               column <= render_right; ++column) {
            const int lattice_column = (column - render_left) * step_x;
            std::size_t k = 0;
            for (int j = 0; j < ah; ++j) {
              for (int i = 0; i < aw; ++i) {
                if (extra && k == static_cast<std::size_t>(aw) * ah / 2) {
                  // The pixel point itself, in the middle of the row order.
                  if (window->StopRequested()) {
                    *stop = {column, row};
                    return false;
                  }
                  const int c = column - render_left, r = row - render_top + 1;
                  int rgb[3];
                  TraceItemPoint(column, row, pixel_grid.x0 + c * pixel_grid.dx,
                                 pixel_grid.y0 - r * pixel_grid.dy,
                                 pixel_pass != nullptr ? pixel_pass->Item(c, r) : -1, rgb);
                  window_samples[k++] = {rgb[0], rgb[1], rgb[2]};
                }
                const int x = lattice_column + i, y = lattice_row + j;
                const std::size_t at = static_cast<std::size_t>(j) * width + x;
                if (!traced[at]) {
                  if (window->StopRequested()) {
                    *stop = {column, row};
                    return false;
                  }
                  int rgb[3];
                  trace_sample(column, row, x, y, rgb);
                  samples[at] = {rgb[0], rgb[1], rgb[2]};
                  traced[at] = 1;
                }
                window_samples[k++] = samples[at];
              }
            }
            StoreWeightedPixel(column, row, weights, window_samples);
          }
          InvalidateTracedRow(row - scroll_y);
          next_row();
        }
        return true;
      });
  return finished && !out_of_memory.load();
}

int RenderEngine::RayTraceWithZBuffer(int hw, int hh) {
  if (document == nullptr || window == nullptr) return -1;
  window->PostStatus(kStatusZBuffer);
  const bool supersampling = SupersamplingOn(*this);
  const bool extra = supersampling && (anti_width % 2 == 0 || anti_height % 2 == 0);
  const ItemGrid pixel_grid = PixelItemGrid(*this, hw, hh);
  const ItemGrid grid = supersampling ? SampleItemGrid(*this, hw, hh) : pixel_grid;
  if (grid.width < 1 || grid.height < 1 || grid.width > kMaxItemSide ||
      grid.height > kMaxItemSide)
    return -1;
  // The camera and the passes live only inside this call.
  std::unique_ptr<ItemBufferPass> pass, pixel_pass;
  try {
    view::ViewTransform camera;
    if (!ItemBufferCamera(*this, grid, &camera)) return -1;
    pass = MakeItemBufferPass();
    if (pass == nullptr || !pass->Render(camera, draw_back == 0, *document)) return -1;
    if (extra) {
      if (!ItemBufferCamera(*this, pixel_grid, &camera)) return -1;
      pixel_pass = MakeItemBufferPass();
      if (pixel_pass == nullptr || !pixel_pass->Render(camera, draw_back == 0, *document))
        return -1;
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (window->StopRequested()) return -1;

  window->PostStatus(kStatusPreparing);
  FreeScene();
  const bool built = BuildScene() != 0;
  // The passes are drawn: from here on the scene alone is read.
  if (built) ReleaseCopiedRecords();
  if (!built || window->StopRequested() || cell_size.x == 0 || cell_size.y == 0 ||
      cell_size.z == 0)
    return -1;
  window->PostStatus(kStatusTracing);
  eye2_ = eye.Dot(eye);
  if (perspective == 0) {
    if (focal_distance == 0) focal_distance = 1.0;
    parallel_direction_ = CameraToWorld({0, 0, focal_distance});
    parallel_d2_ = parallel_direction_.Dot(parallel_direction_);
  }
  const bool finished = supersampling
                            ? TraceItemsSupersampled(*pass, grid, pixel_pass.get(), pixel_grid)
                            : TraceItemsOnePerPixel(*pass, grid);
  if (!finished) return -1;
  window->SetResumePosition(0, 0);
  return 0;
}

}  // namespace render::engine
