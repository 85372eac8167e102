/*
 * Builds the lines that follow the cursor during point input, collects the preview records and
 * paints the whole overlay in XOR. The cursor shape and rubber band builders turn a request into
 * overlay lines through one pen helper, which takes view-frame points or raw pixels. Nothing
 * reaches a canvas until the paint step, which reads the overlay without changing it. The builders
 * append to the line list and leave clearing to their caller. Shapes that must follow the turned
 * drafter axes are computed in the drafter frame and turned back before they are stored.
 */
#include "view/input/feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/messages.h"
#include "view/render/primitive_painter.h"

namespace view::input {

namespace {

constexpr int kRopXor = 7;

// Both flags must be set. This decides whether shapes follow the drafter axes; it is a separate
// question from DrafterRotates, which AddRubberBand asks before it turns the 2D anchors.
bool TurnedCrossHair(const ViewTransform& t) { return t.m_bDrafter != 0 && t.m_nDraftMode != 0; }

// ToFrame and ToWorld are used as a pair: a shape goes into the drafter frame, is built there with
// sides parallel to the axes, and comes back through ToWorld.
Point2d ToFrame(const ViewTransform& t, Point2d p) {
  Point2d out;
  t.RotateToView(p.x, p.y, &out.x, &out.y);
  return out;
}
Point2d ToWorld(const ViewTransform& t, Point2d p) {
  Point2d out;
  t.RotateToWorld(p.x, p.y, &out.x, &out.y);
  return out;
}

// A 3D point on the view plane (perspective-divided in kind 7).
Point2d Project(const ViewTransform& t, Point3d p) {
  double u, v, d;
  t.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
  if (t.m_nProjection == kPerspective) t.PerspectiveDivide(&u, &v, &d);
  return {u, v};
}

// Lines of one pen into the overlay.
class Pen {
 public:
  Pen(Overlay* overlay, const FeedbackContext& c, ColorValue color, int style, int width = 1)
      : overlay_(overlay), t_(*c.t) {
    // The colour is combined with the background once, here, so the stored value is already an XOR
    // pen and PaintOverlay must not combine it again.
    line_.color = XorPaletteColor(color, c.back_color);
    // Styles outside 0 to 4, including a negative one for "none", become style 0.
    line_.style = style >= 0 && style <= 4 ? style : 0;
    line_.width = width;
  }
  // A segment in view-frame world units, clipped to the window.
  void Segment(Point2d a, Point2d b) {
    // Clipping moves the ends, which are copies, so the caller's points stay as they were. A
    // segment that lies wholly outside adds no line.
    if (!t_.ClipSegment(&a.x, &a.y, &b.x, &b.y)) return;
    int x1, y1, x2, y2;
    t_.WorldToScreen(a.x, a.y, &x1, &y1, 0);
    t_.WorldToScreen(b.x, b.y, &x2, &y2, 0);
    Pixels({x1, y1}, {x2, y2});
  }
  // Takes pixels as they are, without clipping; the cross-hairs rely on this to pass ends outside
  // the window.
  void Pixels(PixelPoint a, PixelPoint b) {
    OverlayLine line = line_;
    line.a = a;
    line.b = b;
    overlay_->lines.push_back(line);
  }
  // A closed run of view-frame points.
  void Loop(const Point2d* p, int n) {
    // The modulus joins the last point to the first: with n = 4 the final segment runs from p[3]
    // to p[0].
    for (int i = 0; i < n; ++i) Segment(p[i], p[(i + 1) % n]);
  }
  // A rectangle between two corners; its sides follow the drafter axes
  // when `turned`.
  void Rect(Point2d a, Point2d b, bool turned) {
    if (!turned) {
      const Point2d c[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
      Loop(c, 4);
      return;
    }
    // Two opposite corners do not fix a turned rectangle until the direction of its sides is
    // known, so the other two corners are formed in the drafter frame and all four are turned
    // back.
    const Point2d fa = ToFrame(t_, a), fb = ToFrame(t_, b);
    const Point2d c[4] = {ToWorld(t_, {fa.x, fa.y}), ToWorld(t_, {fb.x, fa.y}),
                          ToWorld(t_, {fb.x, fb.y}), ToWorld(t_, {fa.x, fb.y})};
    Loop(c, 4);
  }

 private:
  Overlay* overlay_;
  const ViewTransform& t_;
  OverlayLine line_;
};

// The screen directions (pixels, y down) of the drafter's x and y axes.
void DrafterAxes(const ViewTransform& t, bool turned, double ex[2], double ey[2]) {
  Point2d dx{1, 0}, dy{0, 1};
  if (turned) {
    dx = ToWorld(t, dx);
    dy = ToWorld(t, dy);
  }
  // The y parts change sign because screen y grows downwards. Unturned, ex is (1, 0) and ey is (0,
  // -1).
  ex[0] = dx.x, ex[1] = -dx.y;
  ey[0] = dy.x, ey[1] = -dy.y;
}

// The point a pixels along ex and b along ey from p, rounded once on the final sum. Unturned, with
// p = (100, 50), a = 15 and b = -10, the result is (115, 60).
PixelPoint Along(Point2i p, const double ex[2], const double ey[2], double a, double b) {
  return {static_cast<int>(std::lround(p.x + a * ex[0] + b * ey[0])),
          static_cast<int>(std::lround(p.y + a * ex[1] + b * ey[1]))};
}

void FullCrossHair(Pen& pen, const ViewTransform& t, Point2i p, bool turned) {
  const int left = static_cast<int>(t.m_ScrLeft), right = static_cast<int>(t.m_ScrRight);
  const int top = static_cast<int>(t.m_ScrTop), bottom = static_cast<int>(t.m_ScrBottom);
  if (!turned) {
    pen.Pixels({left, p.y}, {right, p.y});
    pen.Pixels({p.x, top}, {p.x, bottom});
    return;
  }
  double ex[2], ey[2];
  DrafterAxes(t, true, ex, ey);
  // Each arm is as long as the longer side of the window, measured from the cursor in both
  // directions.
  const double reach = std::max(right - left, bottom - top);
  pen.Pixels(Along(p, ex, ey, -reach, 0), Along(p, ex, ey, reach, 0));
  pen.Pixels(Along(p, ex, ey, 0, -reach), Along(p, ex, ey, 0, reach));
}

void SmallCross(Pen& pen, const ViewTransform& t, Point2i p, bool turned) {
  double ex[2], ey[2];
  DrafterAxes(t, turned, ex, ey);
  pen.Pixels(Along(p, ex, ey, -15, 0), Along(p, ex, ey, 15, 0));
  pen.Pixels(Along(p, ex, ey, 0, -15), Along(p, ex, ey, 0, 15));
}

// The screen directions of the world axes X, Y, Z as (-sin θ, cos θ).
void ProjectedAxes(const ViewTransform& t, double axes[3][2]) {
  if (t.m_nProjection == kPerspective) {
    // In the (-sin, cos) form, (1, 0) gives a vertical line and (0, 1) a horizontal one, so
    // perspective shows a plain cross. The third entry (0, 0) means no line.
    const double fixed[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    std::copy(&fixed[0][0], &fixed[0][0] + 6, &axes[0][0]);
    return;
  }
  const double unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    double x = unit[i][0], y = unit[i][1];
    // Only x and y turn with the drafter; the Z axis has zero in both and stays upright.
    if (TurnedCrossHair(t)) t.RotateToWorld(unit[i][0], unit[i][1], &x, &y);
    double u0, v0, d0, u1, v1, d1;
    // The projected origin is subtracted below, so that only the direction of the axis is left and
    // the position of the view drops out.
    t.ProjectToView(0, 0, 0, &u0, &v0, &d0);
    t.ProjectToView(x, y, unit[i][2], &u1, &v1, &d1);
    const double u = u1 - u0, v = v1 - v0;
    // An axis seen end-on projects to a point and has no direction. The zero pair tells
    // AxisCrossHair to skip it.
    if (std::fabs(u) < 1e-12 && std::fabs(v) < 1e-12) {
      axes[i][0] = axes[i][1] = 0;
      continue;
    }
    const double theta = std::atan2(v, u);
    axes[i][0] = -std::sin(theta);
    axes[i][1] = std::cos(theta);
  }
}

void AxisCrossHair(Pen& pen, const ViewTransform& t, Point2i p) {
  double axes[3][2];
  ProjectedAxes(t, axes);
  // Twice the longer side exceeds the window's diagonal, so from a cursor inside the window each
  // line crosses it completely at any angle.
  const double reach =
      2.0 * std::max(t.m_ScrRight - t.m_ScrLeft, t.m_ScrBottom - t.m_ScrTop);
  for (int i = 0; i < 3; ++i) {
    if (axes[i][0] == 0 && axes[i][1] == 0) continue;
    bool repeated = false;
    // Drawing the same line twice with XOR would cancel it, so an axis with the same direction
    // values as an earlier one is left out.
    for (int j = 0; j < i; ++j)
      repeated = repeated || (axes[j][0] == axes[i][0] && axes[j][1] == axes[i][1]);
    if (repeated) continue;
    // Recovers cosine and sine from the stored pair. The sine is applied to y with the opposite
    // sign to x because screen y grows downwards.
    const double cos_t = axes[i][1], sin_t = -axes[i][0];
    pen.Pixels({static_cast<int>(std::lround(p.x - reach * cos_t)),
                static_cast<int>(std::lround(p.y + reach * sin_t))},
               {static_cast<int>(std::lround(p.x + reach * cos_t)),
                static_cast<int>(std::lround(p.y - reach * sin_t))});
  }
}

// Without `centred`, c is the upper left corner and the box extends right and down. With it, c =
// (10, 10), w = 4 and h = 2 give corners from (8, 11) to (12, 9). When turned, the offsets are
// applied in the drafter frame, so the box keeps its size and turns as a whole.
void CursorBox(Pen& pen, const ViewTransform& t, Point2d c, double w, double h, bool centred,
               bool turned) {
  Point2d f = turned ? ToFrame(t, c) : c;
  if (centred) {
    f.x -= w / 2;
    f.y += h / 2;
  }
  Point2d corners[4] = {{f.x, f.y}, {f.x + w, f.y}, {f.x + w, f.y - h}, {f.x, f.y - h}};
  if (turned)
    for (Point2d& p : corners) p = ToWorld(t, p);
  pen.Loop(corners, 4);
}

// The rectangle of the client's aspect from `a` towards `c`, computed in
// the frame the points are given in.
Point2d AspectCorner(const ViewTransform& t, Point2d a, Point2d c) {
  const double width = t.m_ScrRight - t.m_ScrLeft, height = t.m_ScrBottom - t.m_ScrTop;
  // A client without width would cause a division by zero; it is treated as square.
  const double ratio = width > 0 ? height / width : 1.0;
  const double dx = c.x - a.x;
  const bool same_side = dx * (c.y - a.y) >= 0;  // up-right or down-left
  // The cursor's x sets the size and its y only chooses the side. In an 800 by 600 client the
  // ratio is 0.75, so a = (0, 0) and c = (4, -1) give the corner (4, -3).
  return {c.x, same_side ? a.y + dx * ratio : a.y - dx * ratio};
}

// The four corners between a 3D anchor and the cursor on a work plane,
// projected. False when the cursor misses the plane.
bool PlaneRectangle(ViewTransform t, Point3d anchor, Point2d cursor, bool horizontal_z0,
                    Point2d out[4]) {
  // `t` is passed by value, so replacing the grid block here affects this calculation and not the
  // view's own work plane.
  if (horizontal_z0) {
    t.grid = GridBlock{};
    t.grid.kind = 1;
    t.grid.on = 1;
  }
  Point3d hit;
  if (!t.ViewToWorkPlane(cursor.x, cursor.y, &hit.x, &hit.y, &hit.z)) return false;
  double u1, v1, w1, u2, v2, w2;
  t.WorldToWorkPlane(anchor.x, anchor.y, anchor.z, &u1, &v1, &w1, 1);
  t.WorldToWorkPlane(hit.x, hit.y, hit.z, &u2, &v2, &w2, 1);
  // The corners use the anchor's u and v and those of the hit point, but WorkPlaneToWorld below
  // gets the anchor's w1 for all four, so the rectangle stays at the anchor's height above the
  // plane.
  const double corners[4][2] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
  for (int i = 0; i < 4; ++i) {
    Point3d w;
    t.WorkPlaneToWorld(corners[i][0], corners[i][1], w1, &w.x, &w.y, &w.z, 1);
    out[i] = Project(t, w);
  }
  return true;
}

}  // namespace

// NaN, infinity, zero and negative ratios fall back to 1.5. The wheel zoom divides by the result,
// so it must be finite and above zero.
double UsableZoomRatio(double ratio) {
  return std::isfinite(ratio) && ratio > 0 ? ratio : 1.5;
}

// Kinds that draw their own lines return kNone, so that no system cursor lies over them; the
// others add no lines and return a system shape. Kinds 0 and 99 show neither.
CursorShape AddCursorShape(Overlay* overlay, const FeedbackContext& c, const InputRequest& r,
                           const RequestExtras& extras, Point2i pixel, Point2d cursor) {
  const ViewTransform& t = *c.t;
  const bool turned = TurnedCrossHair(t);
  Pen pen(overlay, c, r.pen1.color, r.pen1.style);
  switch (r.input_kind) {
    case 0:
    case 99:
      return CursorShape::kNone;
    case 1:
      FullCrossHair(pen, t, pixel, turned);
      return CursorShape::kNone;
    case 2:
    case 14:
      if (!turned) return CursorShape::kCross;
      SmallCross(pen, t, pixel, true);
      return CursorShape::kNone;
    case 3:
    case 4:
    case 10:
    case 11:
      // Kinds 4 and 11 centre the box on the cursor. Kinds 3 and 4 turn it with the drafter, while
      // 10 and 11 stay parallel to the view.
      CursorBox(pen, t, cursor, extras.box_width, extras.box_height,
                r.input_kind == 4 || r.input_kind == 11,
                turned && (r.input_kind == 3 || r.input_kind == 4));
      return CursorShape::kNone;
    case 5:
      return CursorShape::kResource106;
    case 6:
      return CursorShape::kResource107;
    case 7:
      return CursorShape::kArrow;
    case 8:
      FullCrossHair(pen, t, pixel, false);
      return CursorShape::kNone;
    case 9:
      return CursorShape::kCross;
    case 12: {
      SmallCross(pen, t, pixel, turned);
      double ex[2], ey[2];
      DrafterAxes(t, turned, ex, ey);
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          // Each of the four corners sits 15 pixels out on both axes, with two short strokes that
          // run back to 10 pixels along one axis each.
          const PixelPoint corner = Along(pixel, ex, ey, 15 * sx, 15 * sy);
          pen.Pixels(corner, Along(pixel, ex, ey, 10 * sx, 15 * sy));
          pen.Pixels(corner, Along(pixel, ex, ey, 15 * sx, 10 * sy));
        }
      }
      return CursorShape::kNone;
    }
    case 13:
      if (t.m_nProjection != kPlan2D) AxisCrossHair(pen, t, pixel);
      else FullCrossHair(pen, t, pixel, turned);
      return CursorShape::kNone;
    default:
      return CursorShape::kCross;
  }
}

void AddRubberBand(Overlay* overlay, const FeedbackContext& c, const InputRequest& r,
                   const RequestExtras& extras, Point2d cursor) {
  const ViewTransform& t = *c.t;
  ColorValue color = r.pen2.color;
  // A band in the background colour would be invisible, so the cursor colour replaces it. Only the
  // low 24 bits are compared; flag bits above them do not count.
  if (c.diff_color_back && (color & 0xFFFFFF) == (c.back_color & 0xFFFFFF))
    color = c.cursor_color;
  Pen pen(overlay, c, color, r.pen2.style);
  const bool plan = t.m_nProjection == kPlan2D;
  const bool turned = TurnedCrossHair(t);
  Point2d a1 = r.anchor2d, a2 = r.second_anchor2d;
  // Under the rotated display the stored anchors must be turned to match the cursor, which already
  // arrives in the view frame.
  if (t.DrafterRotates()) {
    a1 = ToFrame(t, a1);
    a2 = ToFrame(t, a2);
  }
  const Point2d cur = cursor;
  // Points of the shapes that are computed in the drafter frame.
  auto in_frame = [&](Point2d p) { return turned ? ToFrame(t, p) : p; };
  // Undoes in_frame; both leave the point alone when the cross-hair is not turned, so the shapes
  // below need no second branch.
  auto out_frame = [&](Point2d p) { return turned ? ToWorld(t, p) : p; };
  switch (r.shape) {
    case 1:
      pen.Segment(plan ? a1 : Project(t, {r.anchor2d.x, r.anchor2d.y, 0}), cur);
      break;
    case 2:
      if (plan) {
        pen.Rect(a1, cur, turned);
      } else {
        Point2d corners[4];
        if (PlaneRectangle(t, {r.anchor2d.x, r.anchor2d.y, 0}, cur, true, corners))
          pen.Loop(corners, 4);
      }
      break;
    case 3:
    case 15:
    case 9: {
      // Shape 9 keeps its sides parallel to the view even under the turned cross-hair.
      const bool drafter = r.shape != 9 && turned;
      const Point2d fa = drafter ? ToFrame(t, a1) : a1, fc = drafter ? ToFrame(t, cur) : cur;
      const Point2d corner = AspectCorner(t, fa, fc);
      if (!drafter) {
        pen.Rect(a1, corner, false);
      } else {
        const Point2d p[4] = {ToWorld(t, fa), ToWorld(t, {corner.x, fa.y}), ToWorld(t, corner),
                              ToWorld(t, {fa.x, corner.y})};
        pen.Loop(p, 4);
      }
      break;
    }
    case 4:
    case 5:
    case 6: {
      const Point2d fa = in_frame(a1), fc = in_frame(cur);
      // Shape 4 is vertical, 5 horizontal, and 6 follows the larger distance. From (0, 0), a
      // cursor at (3, 5) gives the end (0, 5), while the tie (4, 4) gives the horizontal end (4,
      // 0). This matches OrthoRule.
      bool vertical = r.shape == 4;
      if (r.shape == 6) vertical = std::fabs(fa.y - fc.y) > std::fabs(fa.x - fc.x);
      const Point2d end = vertical ? Point2d{fa.x, fc.y} : Point2d{fc.x, fa.y};
      pen.Segment(out_frame(fa), out_frame(end));
      break;
    }
    case 7:
      pen.Segment(a1, cur);
      pen.Segment(a2, cur);
      break;
    case 8:
      pen.Rect(a1, cur, false);
      break;
    case 10:
      pen.Segment(Project(t, r.anchor3d), cur);
      break;
    case 11: {
      Point2d corners[4];
      if (PlaneRectangle(t, r.anchor3d, cur, false, corners)) pen.Loop(corners, 4);
      break;
    }
    case 12:
      pen.Segment(Project(t, r.anchor3d), cur);
      pen.Segment(Project(t, r.second_anchor3d), cur);
      break;
    case 13:
      // Uses the anchor as stored, not the copy turned for the rotated display.
      pen.Segment(r.anchor2d, cur);
      break;
    case 14:
      pen.Rect(a1, cur, plan && turned);
      break;
    default:
      break;
  }
}

void CollectPreview(const geometry::PrimitiveRecord* records, int count, int limit,
                    const std::function<PendingInput()>& pending, PreviewItem* out) {
  // Resets the records and counters first, so null records or a negative count leave an empty
  // preview. The colour, style and width overrides are the caller's and stay.
  out->records.clear();
  out->primitives = 0;
  out->interrupted = false;
  if (!records || count < 0) return;
  int i = 0;
  while (i < count) {
    const geometry::PrimitiveRecord& r = records[i];
    if (r.type() == 255) break;
    if (r.type() >= 64) {
      ++i;
      continue;
    }
    const int n = std::max<int>(r.nrec(), 1);
    if (n > count - i) break;  // its records run past the stated count
    out->records.insert(out->records.end(), records + i, records + i + n);
    ++out->primitives;
    i += n;
    // Tested after the primitive is stored, so a limit of 5 keeps up to 6 primitives.
    if (limit > 0 && out->primitives > limit) break;
    // With i at count everything has been collected, so the question is not asked and a complete
    // preview is not marked as interrupted.
    if (out->primitives % 11 == 0 && i < count && pending) {
      if (pending() != PendingInput::kNone) {
        out->interrupted = true;
        break;
      }
    }
  }
}

// Maps the kind to a message, for example kind 3 to 32856, and takes the text after its first line
// break up to the word in message 40182. Kind 0 has a name only in mode 9; unknown kinds and
// messages without a line break give an empty string.
std::string SnapMarkerName(int snap_kind, int snap_mode) {
  int id = 0;
  if (snap_kind == 0 && snap_mode == 9) id = 32853;
  else if (snap_kind >= 1 && snap_kind <= 7) id = 32853 + snap_kind;
  else if (snap_kind == 10) id = 33272;
  else if (snap_kind == 11) id = 33270;
  else if (snap_kind == 12) id = 33271;
  else if (snap_kind == 13) id = 33060;
  if (id == 0) return {};
  std::string_view text = platform::MessageText(id);
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return {};
  text.remove_prefix(newline + 1);
  const std::string_view word = platform::MessageText(40182);
  // An empty word would be found at position 0 and cut the whole name away.
  if (!word.empty()) {
    const std::size_t at = text.find(word);
    if (at != std::string_view::npos) text = text.substr(0, at);
  }
  return std::string(text);
}

void PaintOverlay(Canvas& canvas, const Overlay& o, PrimitivePainter* painter) {
  if (o.empty()) return;
  // Pen and raster operation are saved here and put back at the end; a return added in between
  // would leave the canvas in XOR.
  const PenDescription old_pen = canvas.pen();
  const int old_rop = canvas.SetRop(kRopXor);
  auto line = [&](PixelPoint a, PixelPoint b) {
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
  };
  for (const OverlayLine& l : o.lines) {
    canvas.SetPen({true, l.style, l.width, l.color});
    line(l.a, l.b);
  }
  if (painter && o.preview.primitives > 0) {
    // The exclusive-or partner of the cursor colour against the background
    // (mode 9): XOR with the cursor colour itself would leave a black
    // cursor on a white background invisible.
    DrawArgs args;
    args.mode = kModeSystem9;
    // Each override applies only when it is not negative; otherwise the defaults of DrawArgs stay,
    // and the colour mode stays at the system one.
    if (o.preview.color >= 0) {
      args.mode = kModeRgb;
      args.color_arg = static_cast<std::uint32_t>(o.preview.color);
    }
    if (o.preview.style >= 0) {
      args.ltype_source = 3;
      args.ltype_arg = o.preview.style;
    }
    if (o.preview.width >= 0) {
      args.width_source = 3;
      args.width_arg = o.preview.width;
    }
    const int total = static_cast<int>(o.preview.records.size());
    for (int i = 0; i < total;) {
      const geometry::PrimitiveRecord* r = &o.preview.records[i];
      painter->DrawPrimitive(canvas, r, total - i, args);
      // The same step as in CollectPreview: a record count of 0 moves on by one, which keeps the
      // loop from standing still.
      i += std::max<int>(r->nrec(), 1);
    }
    // Set again so that the marker and zoom box do not depend on the raster operation the painter
    // leaves behind.
    canvas.SetRop(kRopXor);
  }
  if (o.marker.shown) {
    const SnapMarkerItem& m = o.marker;
    canvas.SetPen({true, 0, m.pen_width, m.color});
    line({m.at.x - m.half_size, m.at.y}, {m.at.x + m.half_size + 1, m.at.y});
    line({m.at.x, m.at.y - m.half_size}, {m.at.x, m.at.y + m.half_size + 1});
  }
  if (o.zoom_box) {
    const PixelRect& z = o.zoom_rect;
    canvas.SetPen({true, 0, 1, MakePaletteColor(0xFFFFFF)});
    line({z.left, z.top}, {z.right, z.top});
    line({z.right, z.top}, {z.right, z.bottom});
    line({z.right, z.bottom}, {z.left, z.bottom});
    line({z.left, z.bottom}, {z.left, z.top});
  }
  canvas.SetRop(old_rop);
  canvas.SetPen(old_pen);
}

}  // namespace view::input
