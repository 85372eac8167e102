#include "render/raytrace/raytrace_camera.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::CRtVector;
using engine::RenderEngine;

PixelBox PixelBox::Normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

PictureLayout LayoutPicture(int client_width, int client_height, const PictureRequest& request) {
  PictureLayout out;
  const double e = request.reduction > 0 && std::isfinite(request.reduction) ? request.reduction : 1.0;
  const int cw = std::max(client_width, 1), ch = std::max(client_height, 1);
  double scale = e;
  int right = 0, bottom = 0;
  if (request.screen_check) {
    right = static_cast<int>(std::max(request.screen_width - 1, 1) * e);
    bottom = static_cast<int>(std::max(request.screen_height - 1, 1) * e);
    right = std::max(right, 1);
    bottom = std::max(bottom, 1);
    // The source's window widened about its centre to the picture's aspect.
    scale = std::min(static_cast<double>(right) / cw, static_cast<double>(bottom) / ch);
    out.map.x0 = cw / 2.0 - right / 2.0 / scale;
    out.map.y0 = ch / 2.0 - bottom / 2.0 / scale;
  } else {
    right = static_cast<int>(cw * e);
    bottom = static_cast<int>(ch * e);
  }
  out.map.scale = scale;
  out.width = right + 1;
  out.height = bottom + 1;
  out.render = {0, 0, right, bottom};

  // A section dragged in any direction is the same rectangle, limited to
  // the client area; one left empty renders the whole view.
  PixelBox s = request.section.Normalized();
  s.left = std::max(s.left, 0);
  s.top = std::max(s.top, 0);
  s.right = std::min(s.right, cw);
  s.bottom = std::min(s.bottom, ch);
  if (s.empty()) return out;
  auto to_x = [&](double x) { return static_cast<int>((x - out.map.x0) * scale); };
  auto to_y = [&](double y) { return static_cast<int>((y - out.map.y0) * scale); };
  PixelBox p{std::max(to_x(s.left), 0), std::max(to_y(s.top), 0), std::min(to_x(s.right), right),
             std::min(to_y(s.bottom), bottom)};
  if (p.empty()) return out;
  if (request.section_window) {
    // The picture is the section alone; each pixel keeps its ray.
    out.map.x0 += p.left / scale;
    out.map.y0 += p.top / scale;
    out.width = p.right - p.left;
    out.height = p.bottom - p.top;
    out.render = {0, 0, out.width - 1, out.height - 1};
  } else {
    out.render = p;
  }
  return out;
}

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

bool Invert(const Matrix& m, Matrix* out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  Matrix& r = *out;
  r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

// The engine's rotation rows for a camera-to-world matrix W: CameraToWorld
// reads the second component of A and the first of B negated.
void SetRotation(const Matrix& w, RenderEngine* e) {
  e->rotation_a.Set(w[0][0], -w[0][1], w[0][2]);
  e->rotation_b.Set(-w[1][0], w[1][1], w[1][2]);
  e->rotation_c.Set(w[2][0], w[2][1], w[2][2]);
  const CRtVector right(w[0][0], w[1][0], w[2][0]), up(w[0][1], w[1][1], w[2][1]);
  e->axis_u.Set(right.x, -right.y, right.z);
  e->axis_v.Set(-up.x, up.y, up.z);
  e->axis_w.Set(w[0][2], w[1][2], w[2][2]);
}

CRtVector Apply(const Matrix& m, double x, double y, double z) {
  return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
          m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

}  // namespace

bool CameraFromView(const view::ViewTransform& t, const PictureLayout& layout,
                    const view::Box3& extents, RenderEngine* e) {
  const bool perspective = t.m_nProjection == view::kPerspective;
  // R maps a world vector to the view's camera space: x to the right and y
  // up on the screen, z along the view. The perspective measures from the
  // eye and scales x and y by its lens factors before dividing by z.
  Matrix r{};
  double kx = 1, ky = 1;
  if (perspective) {
    const auto& m = t.m_ViewMatrix;
    r = {{{m[0], -m[1], m[2]}, {-m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
    kx = t.m_PerspA * t.m_Proj3DScaleA;
    ky = t.m_PerspB;
  } else {
    for (int k = 0; k < 3; ++k) {
      double u, v, d;
      t.ProjectToView(k == 0, k == 1, k == 2, &u, &v, &d);
      if (t.DrafterRotates()) {
        const double ru = t.m_DraftCos * u + t.m_DraftSin * v;
        const double rv = t.m_DraftCos * v - t.m_DraftSin * u;
        u = ru, v = rv;
      }
      r[0][k] = u, r[1][k] = v, r[2][k] = d;
    }
  }
  Matrix w{};
  if (!Invert(r, &w) || !(kx != 0 && ky != 0 && std::isfinite(kx) && std::isfinite(ky)) ||
      !(t.m_ScaleX > 0 && t.m_ScaleY > 0))
    return false;

  const double s = layout.map.scale;
  const int hw = static_cast<int>(layout.width * 0.5), hh = static_cast<int>(layout.height * 0.5);
  SetRotation(w, e);
  e->perspective = perspective ? 1 : 0;
  e->focal_distance = 1.0;
  // Pixel i lies at client x0 + i / s, which the view shows at camera-plane
  // x' = WinXMin + (client − ScrLeft) / ScaleX; the engine's camera-plane
  // point of a pixel is (i + offset − hw) × pixel width.
  e->pixel_width = 1.0 / (kx * t.m_ScaleX * s);
  e->pixel_height = 1.0 / (ky * t.m_ScaleY * s);
  e->offset_x = hw + s * (t.m_ScaleX * t.m_WinXMin + layout.map.x0 - t.m_ScrLeft);
  e->offset_y = s * (t.m_ScaleY * t.m_WinYMax - layout.map.y0 + t.m_ScrTop) - hh;
  e->horizontal_scale = t.m_ScaleX * s;
  e->vertical_scale = t.m_ScaleY * s;
  e->view_left = t.m_WinXMin, e->view_right = t.m_WinXMax;
  e->view_top = t.m_WinYMax, e->view_bottom = t.m_WinYMin;
  e->view_center_x = t.m_WinCenterX, e->view_center_y = t.m_WinCenterY;
  e->view_width = t.m_WinWidth, e->view_height = t.m_WinHeight;
  e->projection[0] = kx, e->projection[1] = ky, e->projection[2] = 1.0;
  if (perspective) {
    e->eye.Set(t.m_EyeX, t.m_EyeY, t.m_EyeZ);
    e->target.Set(t.m_TargetX, t.m_TargetY, t.m_TargetZ);
  } else {
    // A parallel ray starts on the plane of the eye, which lies in front of
    // the whole drawing, and runs along the view.
    double near = 0, far = 0;
    for (int i = 0; i < 8; ++i) {
      const CRtVector c = Apply(r, extents[i & 1 ? 3 : 0], extents[i & 2 ? 4 : 1],
                                extents[i & 4 ? 5 : 2]);
      if (i == 0 || c.z < near) near = c.z;
      if (i == 0 || c.z > far) far = c.z;
    }
    if (!std::isfinite(near) || !std::isfinite(far)) near = far = 0;
    const double back = near - (far - near) - 1;
    e->eye = Apply(w, 0, 0, back);
    e->target = Apply(w, 0, 0, back + 1);
  }
  e->render_left = layout.render.left, e->render_top = layout.render.top;
  e->render_right = layout.render.right, e->render_bottom = layout.render.bottom;
  return true;
}

void CameraFromEngine(const RenderEngine& source, double reduction, RenderEngine* e) {
  const double s = reduction > 0 && std::isfinite(reduction) ? reduction : 1.0;
  e->view_center_x = source.view_center_x, e->view_center_y = source.view_center_y;
  e->view_width = source.view_width, e->view_height = source.view_height;
  e->view_left = source.view_left, e->view_right = source.view_right;
  e->view_top = source.view_top, e->view_bottom = source.view_bottom;
  for (int i = 0; i < 3; ++i) e->projection[i] = source.projection[i];
  e->eye = source.eye, e->target = source.target;
  e->axis_u = source.axis_u, e->axis_v = source.axis_v, e->axis_w = source.axis_w;
  e->rotation_a = source.rotation_a, e->rotation_b = source.rotation_b;
  e->rotation_c = source.rotation_c;
  e->focal_distance = source.focal_distance;
  e->perspective = source.perspective;
  e->horizontal_scale = source.horizontal_scale * s;
  e->vertical_scale = source.vertical_scale * s;
  e->pixel_width = source.pixel_width / s;
  e->pixel_height = source.pixel_height / s;
  // The source's pixel i sat at (i + offset − hw); the copy's pixel i·s
  // must land on the same point with its own half width.
  const int hw = static_cast<int>(source.screen_width * 0.5);
  const int hh = static_cast<int>(source.screen_height * 0.5);
  const int width = static_cast<int>((source.render_right - source.render_left) * s) + 1;
  const int height = static_cast<int>((source.render_bottom - source.render_top) * s) + 1;
  const int new_hw = static_cast<int>(width * 0.5), new_hh = static_cast<int>(height * 0.5);
  e->offset_x = (source.offset_x - hw + source.render_left) * s + new_hw;
  e->offset_y = (source.offset_y + hh - source.render_top) * s - new_hh;
  e->render_left = 0, e->render_top = 0;
  e->render_right = width - 1, e->render_bottom = height - 1;
}

void SetupFrameView(RenderEngine* e, const CRtVector& eye, const CRtVector& target, double roll,
                    double focal_mm, bool parallel, const view::Box3& extents) {
  e->perspective = parallel ? 0 : 1;
  const double dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
  double az = 0, el = 0;
  if (dx != 0 || dy != 0) {
    az = std::atan2(dx, dy);
    el = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
  } else {
    el = dz != 0 ? std::atan2(dz, 0.0) : 0;
  }
  const double w = e->render_right - e->render_left, h = e->render_bottom - e->render_top;
  if (w == 0 || h == 0 || e->document == nullptr) return;
  const CRtVector d(std::cos(el) * std::sin(az), std::cos(el) * std::cos(az), std::sin(el));
  const CRtVector right0(std::cos(az), -std::sin(az), 0);
  const CRtVector up0(-std::sin(az) * std::sin(el), -std::cos(az) * std::sin(el), std::cos(el));
  const double cr = std::cos(roll), sr = std::sin(roll);
  const CRtVector right = right0.Scaled(cr) + up0.Scaled(sr);
  const CRtVector up = up0.Scaled(cr) - right0.Scaled(sr);
  const Matrix m{{{right.x, up.x, d.x}, {right.y, up.y, d.y}, {right.z, up.z, d.z}}};
  SetRotation(m, e);
  e->eye = eye;
  e->target = target;

  const double a = w / h;
  const double focal = std::sqrt(w * w + h * h) * focal_mm / (kHalfFilmDiagonal * h);
  e->focal_distance = focal;
  e->projection[0] = a, e->projection[1] = focal / a, e->projection[2] = focal;
  double left = -a, right_edge = a, bottom = -1, top = 1;
  // The target in camera space (dot products with right, up and view).
  const CRtVector target_cam(target.Dot(right), target.Dot(up), target.Dot(d));
  if (parallel) {
    double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    for (int i = 0; i < 8; ++i) {
      const CRtVector p(extents[i & 1 ? 3 : 0], extents[i & 2 ? 4 : 1], extents[i & 4 ? 5 : 2]);
      const double x = p.Dot(right), y = p.Dot(up);
      if (i == 0 || x < lo_x) lo_x = x;
      if (i == 0 || x > hi_x) hi_x = x;
      if (i == 0 || y < lo_y) lo_y = y;
      if (i == 0 || y > hi_y) hi_y = y;
    }
    double cx = (lo_x + hi_x) / 2, cy = (lo_y + hi_y) / 2;
    double ww = hi_x - lo_x, wh = hi_y - lo_y;
    if (!(ww > 0) && !(wh > 0)) ww = wh = 1;
    if (ww > wh * a) wh = ww / a;
    else ww = wh * a;
    ww *= 1.1, wh *= 1.1;
    left = cx - ww / 2, right_edge = cx + ww / 2, bottom = cy - wh / 2, top = cy + wh / 2;
  }
  e->view_left = left, e->view_right = right_edge, e->view_top = top, e->view_bottom = bottom;
  e->view_center_x = (left + right_edge) / 2, e->view_center_y = (top + bottom) / 2;
  e->view_width = right_edge - left, e->view_height = top - bottom;
  e->horizontal_scale = w / e->view_width;
  e->vertical_scale = h / e->view_height;
  e->pixel_width = 1 / e->horizontal_scale;
  e->pixel_height = 1 / e->vertical_scale;
  if (parallel) {
    e->offset_x = (e->view_center_x - target_cam.x) * e->horizontal_scale;
    e->offset_y = (e->view_center_y - target_cam.y) * e->vertical_scale;
  } else {
    e->offset_x = e->horizontal_scale * e->view_center_x;
    e->offset_y = e->vertical_scale * e->view_center_y;
  }
}

}  // namespace render
