#include "display3d/hidden_surface_paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/app_settings.h"
#include "view/canvas.h"
#include "view/view_transform.h"

namespace display3d {

namespace {

constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0;

bool Perspective(const view::ViewTransform& t) { return t.m_nProjection == view::kPerspective; }

// Written in place: a vertex built on the stack and then copied into the
// ring is read back in wider loads than its fields were stored with, which
// the processor cannot take from the pending stores, so every copy waited
// for them to reach the cache (a fifth of the painting of a large tree).
void ProjectInto(const view::ViewTransform& t, double x, double y, double z, int edge,
                 ViewVertex* out) {
  if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
  t.ProjectToView(x, y, z, &out->u, &out->v, &out->depth);
  out->edge = edge;
}

ViewVertex ToView(const view::ViewTransform& t, double x, double y, double z, int edge) {
  ViewVertex out;
  ProjectInto(t, x, y, z, edge, &out);
  return out;
}

// How far inside one boundary of the view volume a point lies (negative:
// outside). Linear in u, v and depth, so a crossing found by interpolation
// lies exactly on the boundary.
using Boundary = double (*)(const view::ViewTransform&, const ViewVertex&);

double WidthScale(const view::ViewTransform& t, const ViewVertex& p) {
  return Perspective(t) ? p.depth / t.m_Proj3DScaleA : 1.0;
}
double HeightScale(const view::ViewTransform& t, const ViewVertex& p) {
  return Perspective(t) ? p.depth : 1.0;
}
double InsideNear(const view::ViewTransform&, const ViewVertex& p) {
  return p.depth - view::kNearDepth;
}
double InsideLeft(const view::ViewTransform& t, const ViewVertex& p) {
  return p.u - t.m_WinXMin * WidthScale(t, p);
}
double InsideRight(const view::ViewTransform& t, const ViewVertex& p) {
  return t.m_WinXMax * WidthScale(t, p) - p.u;
}
double InsideBottom(const view::ViewTransform& t, const ViewVertex& p) {
  return p.v - t.m_WinYMin * HeightScale(t, p);
}
double InsideTop(const view::ViewTransform& t, const ViewVertex& p) {
  return t.m_WinYMax * HeightScale(t, p) - p.v;
}

// One Sutherland-Hodgman pass over a ring into `spare`, which then
// becomes the ring; a ring wholly inside (the usual case) is kept as it is.
void ClipRing(std::vector<ViewVertex>& ring, std::vector<ViewVertex>& spare,
              const view::ViewTransform& t, Boundary inside) {
  if (std::all_of(ring.begin(), ring.end(),
                  [&](const ViewVertex& p) { return inside(t, p) >= 0; }))
    return;
  std::vector<ViewVertex>& out = spare;
  out.clear();
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ViewVertex& prev = ring[(i + n - 1) % n];
    const ViewVertex& cur = ring[i];
    const double gp = inside(t, prev), gc = inside(t, cur);
    auto crossing = [&](int edge) {
      const double s = gp / (gp - gc);
      out.push_back({prev.u + (cur.u - prev.u) * s, prev.v + (cur.v - prev.v) * s,
                     prev.depth + (cur.depth - prev.depth) * s, edge});
    };
    if (gc >= 0) {
      // Coming in: the way here ran along the boundary.
      if (gp < 0) crossing(1);
      out.push_back(cur);
    } else if (gp >= 0) {
      crossing(cur.edge);
    }
  }
  ring.swap(out);
}

// ClipFaceToView on the ring in place, `spare` its working list.
void ClipRingToView(std::vector<ViewVertex>& ring, std::vector<ViewVertex>& spare,
                    const view::ViewTransform& t) {
  if (!Perspective(t)) {
    // Most faces lie wholly inside the window: one pass tells.
    bool inside = true;
    for (const ViewVertex& p : ring)
      inside &= p.u >= t.m_WinXMin && p.u <= t.m_WinXMax && p.v >= t.m_WinYMin &&
                p.v <= t.m_WinYMax && std::isfinite(p.depth);
    if (inside) {
      if (ring.size() < 3) ring.clear();
      return;
    }
  }
  for (const ViewVertex& p : ring)
    if (!std::isfinite(p.u) || !std::isfinite(p.v) || !std::isfinite(p.depth)) {
      ring.clear();
      return;
    }
  if (Perspective(t) && ring.size() > 2) ClipRing(ring, spare, t, InsideNear);
  for (Boundary b : {InsideLeft, InsideRight, InsideBottom, InsideTop})
    if (ring.size() > 2) ClipRing(ring, spare, t, b);
  if (ring.size() < 3) ring.clear();
}

// The lists a face is worked out in, kept from face to face: the painting
// fills tens of thousands of small faces, and fresh lists for each would
// cost as much as the fills.
struct FaceLists {
  std::vector<ViewVertex> ring, spare;
  std::vector<view::PixelPoint> points;
};

void RingOf(const CBspPolygon& polygon, const view::ViewTransform& t,
            std::vector<ViewVertex>* ring) {
  ring->clear();
  int n = polygon.count();
  // A closed list repeats its first vertex at the end; the ring does not,
  // and its first vertex takes the closing edge's code.
  bool repeated = false;
  if (n > 1) {
    const BspVertex& a = polygon.vertex(0);
    const BspVertex& b = polygon.vertex(n - 1);
    repeated = a.x == b.x && a.y == b.y && a.z == b.z;
  }
  if (repeated) --n;
  ring->resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const BspVertex& p = polygon.vertex(i);
    ProjectInto(t, p.x, p.y, p.z, p.edge, &(*ring)[static_cast<std::size_t>(i)]);
  }
  if (repeated) ring->front().edge = polygon.vertex(n).edge;
}

// Field by field, as the ring's vertices were written (see ProjectInto).
view::PixelPoint ToPixel(const view::ViewTransform& t, const ViewVertex& p) {
  double u = p.u, v = p.v, depth = p.depth;
  if (Perspective(t)) t.PerspectiveDivide(&u, &v, &depth);
  view::PixelPoint px;
  t.WorldToScreen(u, v, &px.x, &px.y, 0);
  return px;
}

void PaintFace(const CBspPolygon& polygon, bool seen_from_behind, const view::ViewTransform& t,
               view::Canvas& canvas, int flags, FaceLists& lists) {
  std::vector<ViewVertex>& ring = lists.ring;
  RingOf(polygon, t, &ring);
  ClipRingToView(ring, lists.spare, t);
  if (ring.size() < 3) return;
  std::vector<view::PixelPoint>& points = lists.points;
  points.clear();
  for (const ViewVertex& p : ring) points.push_back(ToPixel(t, p));

  ColorValue fill = (flags & kPaintColours) ? polygon.fill_colour() : kWhite;
  if (flags & kPaintShading) {
    // A face seen from behind is lit as its other side.
    const double* n = polygon.normal();
    const double sign = seen_from_behind ? -1.0 : 1.0;
    const double normal[3] = {sign * n[0], sign * n[1], sign * n[2]};
    fill = ShadeColour(fill, FaceIntensity(normal, t.m_LightDir));
  }
  canvas.SetPen({true, view::kPenNull, 0, 0});
  canvas.SetBrush({true, MakePaletteColor(fill)});
  canvas.Polygon(points.data(), static_cast<int>(points.size()));

  if (flags & kPaintEdges) {
    const ColorValue line = (flags & kPaintColours) ? polygon.line_colour() : kBlack;
    canvas.SetPen({true, 0, 0, MakePaletteColor(line)});
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (ring[i].edge != 2) continue;
      const view::PixelPoint& from = points[(i + n - 1) % n];
      canvas.MoveTo(from.x, from.y);
      canvas.LineTo(points[i].x, points[i].y);
    }
  }
}

void PaintPolyline(const CBspPolygon& polygon, const view::ViewTransform& t, view::Canvas& canvas,
                   int flags) {
  const ColorValue line = (flags & kPaintColours) ? polygon.line_colour() : kBlack;
  canvas.SetPen({true, 0, 0, MakePaletteColor(line)});
  for (int i = 1; i < polygon.count(); ++i) {
    const BspVertex& b = polygon.vertex(i);
    if (b.edge != 2) continue;
    const BspVertex& a = polygon.vertex(i - 1);
    ViewVertex p = ToView(t, a.x, a.y, a.z, 1), q = ToView(t, b.x, b.y, b.z, 2);
    if (Perspective(t) &&
        !t.ClipPerspectiveSegment(&p.u, &p.v, &p.depth, &q.u, &q.v, &q.depth))
      continue;
    if (t.ClipSegment(&p.u, &p.v, &q.u, &q.v) == 0) continue;
    int x1, y1, x2, y2;
    t.WorldToScreen(p.u, p.v, &x1, &y1, 0);
    t.WorldToScreen(q.u, q.v, &x2, &y2, 0);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  }
}

}  // namespace

int HiddenSurfacePaintFlags(const AppSettings& s) {
  return (s.bBspShading ? kPaintShading : 0) | (s.bHSColor ? kPaintColours : 0) |
         (s.bHSBackface ? kPaintHideBack : 0) | (s.bBspEdgeLine ? kPaintEdges : 0);
}

double FaceIntensity(const double n[3], const std::array<double, 3>& light) {
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0)) return 0;
  const double cosine = (n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / length;
  const double i = ((cosine + 1) * 0.5 + 0.2) * 0.8333333333333334;
  return std::clamp(i, 0.0, 1.0);
}

ColorValue ShadeColour(ColorValue colour, double intensity) {
  auto part = [intensity](int c) { return static_cast<int>(std::min(255.0, c * intensity)); };
  return Rgb(part(RedOf(colour)), part(GreenOf(colour)), part(BlueOf(colour)));
}

std::vector<ViewVertex> ClipFaceToView(std::vector<ViewVertex> ring, const view::ViewTransform& t) {
  std::vector<ViewVertex> spare;
  ClipRingToView(ring, spare, t);
  return ring;
}

bool DrawHiddenSurface(const BspTreeNode* root, const view::ViewTransform& t, view::Canvas& canvas,
                       int flags, const std::function<bool(int)>& layer_hidden,
                       const std::function<bool()>& cancel) {
  if (root == nullptr) return true;
  // Where the viewer is, in world coordinates: the eye in perspective;
  // otherwise the direction in which the view's depth falls.
  const int perspective = Perspective(t) ? 1 : 0;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  if (perspective) {
    double ex = t.m_EyeX, ey = t.m_EyeY;
    if (t.DrafterRotates()) t.RotateToWorld(ex, ey, &ex, &ey);
    p[0] = ex; p[1] = ey; p[2] = t.m_EyeZ;
  } else {
    const double d0 = ToView(t, 0, 0, 0, 2).depth;
    const double g[3] = {ToView(t, 1, 0, 0, 2).depth - d0, ToView(t, 0, 1, 0, 2).depth - d0,
                         ToView(t, 0, 0, 1, 2).depth - d0};
    const double length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    if (!(length > 0)) return true;
    for (int k = 0; k < 3; ++k) p[k] = -g[k] / length;
  }

  const PenDescription saved_pen = canvas.pen();
  const BrushDescription saved_brush = canvas.brush();
  bool finished = true;
  FaceLists lists;
  const std::vector<const CBspPolygon*> order =
      BackToFront(root, perspective, p, q, (flags & kPaintHideBack) != 0);
  // The tree's polygons lie scattered in memory and the painter's order
  // jumps between them: each polygon is asked for a few faces ahead and its
  // vertices a little later (its header is in by then), so the painting
  // does not wait on memory face by face.
  constexpr std::size_t kHeaderAhead = 8, kVerticesAhead = 4;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k + kHeaderAhead < order.size()) __builtin_prefetch(order[k + kHeaderAhead]);
    if (k + kVerticesAhead < order.size() && order[k + kVerticesAhead]->count() > 0)
      __builtin_prefetch(&order[k + kVerticesAhead]->vertex(0));
    const CBspPolygon* polygon = order[k];
    if (!(layer_hidden && layer_hidden(polygon->layer()))) {
      if (polygon->closed())
        PaintFace(*polygon, !polygon->FacesPoint(perspective, p, q), t, canvas, flags, lists);
      else
        PaintPolyline(*polygon, t, canvas, flags);
    }
    if (cancel && cancel()) {
      finished = false;
      break;
    }
  }
  canvas.SetPen(saved_pen);
  canvas.SetBrush(saved_brush);
  return finished;
}

}  // namespace display3d
