/*
 * Turns a pixel position into the points of the application's current request and rebuilds the
 * overlay drawn at the cursor. A mouse move runs in a fixed order: compute the points, let a snap
 * candidate replace the world point, let the owner follow, then build the feedback from what the
 * request holds by then. Starting and resuming run shorter versions of the same path. The steps
 * share the request record, the overlay, and xor_shown_, which tells whether feedback is up and so
 * whether hiding has work to do. Selecting by rectangle stands apart and only passes two points to
 * a selector.
 */
#include "view/input/input_tracker.h"

#include <cmath>

#include "command/command.h"
#include "view/input/constraints.h"

namespace view::input {

namespace {

Point2d Rotated(const ViewTransform& t, Point2d p, bool to_view) {
  Point2d out;
  if (to_view) t.RotateToView(p.x, p.y, &out.x, &out.y);
  else t.RotateToWorld(p.x, p.y, &out.x, &out.y);
  return out;
}

// Perspective needs the divide after the projection; without it u and v would not be view-plane
// coordinates comparable with the window limits.
Point2d ProjectPoint(const ViewTransform& t, Point3d p) {
  double u, v, d;
  t.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
  if (t.m_nProjection == kPerspective) t.PerspectiveDivide(&u, &v, &d);
  return {u, v};
}

}  // namespace

// The app and window partners are used without a test and must be set; frame, snap and selection
// may be null and are tested at each use.
InputTracker::InputTracker(ViewTransform& transform, const InputPartners& partners)
    : t_(transform), p_(partners) {}

const RequestExtras& InputTracker::ExtrasOf(const InputRequest* r) const {
  // Static, because a reference to it is returned when the request has no extras of its own.
  static const RequestExtras kNone;
  const auto it = extras_.find(r);
  return it == extras_.end() ? kNone : it->second;
}

// Seeds only the pixel and the view point of the request; its world and drafter points are first
// computed by a cursor move or a resume. With the cursor outside the client area no feedback is
// built, yet the result is still true.
bool InputTracker::StartInput() {
  InputRequest* r = p_.app->CurrentRequest();
  if (!r) return false;
  xor_shown_ = false;
  input_flag_ = false;
  overlay_.marker.shown = false;
  overlay_.ClearFeedback();
  p_.app->CreateRubberBandPens(*r);
  Point2i at;
  if (p_.window->CursorInClient(&at)) {
    Point2d raw;
    t_.ScreenToWorld(at.x, at.y, &raw.x, &raw.y, 0);
    cursor_world_ = raw;
    cursor_pixel_ = at;
    r->cursor = at;
    r->view_point = raw;
    BuildFeedback(*r);
    xor_shown_ = true;
  }
  if (p_.frame) p_.frame->SetPrompt(r->prompt);
  p_.window->FeedbackChanged();
  return true;
}

// Keeps three points in step: world, the same point in the drafter frame, and cursor_world_, the
// view-plane point at which the feedback is drawn. A constraint may move one of them, and the
// others are then derived again before the request is filled.
void InputTracker::ComputePoints(InputRequest* r, unsigned flags, int x, int y, bool shift,
                                 bool full_shift_test) {
  shift_constraint_ = shift;
  cursor_pixel_ = {x, y};
  r->cursor = {x, y};
  r->flags = flags;
  Point2d raw;
  t_.ScreenToWorld(x, y, &raw.x, &raw.y, 0);
  r->view_point = raw;
  cursor_world_ = raw;
  Point3d world{raw.x, raw.y, 0}, frame = world;
  bool hit = false;
  p_.app->SetWorkPlaneHit(false);
  const bool rotated_display = t_.DrafterRotates();
  // After a constraint has moved the 3D point, the drafter point and the drawn cursor must be
  // derived from it again, or the band would still end at the raw mouse position.
  auto follow_3d = [&] {
    const Point2d f = Rotated(t_, {world.x, world.y}, true);
    frame = {f.x, f.y, world.z};
    cursor_world_ = ProjectPoint(t_, rotated_display ? frame : world);
  };
  if (Is3D()) {
    Point3d on_plane;
    // When no work plane point is found, world stays the raw view point with z 0, and the Shift
    // constraint below is skipped.
    if (t_.ViewToWorkPlane(raw.x, raw.y, &on_plane.x, &on_plane.y, &on_plane.z)) {
      hit = true;
      p_.app->SetWorkPlaneHit(true);
      world = on_plane;
      const Point2d f = Rotated(t_, {world.x, world.y}, true);
      frame = {f.x, f.y, world.z};
    }
  } else if (rotated_display) {
    const Point2d w = Rotated(t_, raw, false);
    world.x = w.x, world.y = w.y;
  } else {
    const Point2d f = Rotated(t_, raw, true);
    frame.x = f.x, frame.y = f.y;
  }

  const InputSettings s = p_.app->Settings();
  if (p_.app->SnapMode() == 99 && r->point_input) {
    const Point3d in = Is3D() ? Point3d{raw.x, raw.y, 0} : world;
    Point3d out;
    if (p_.snap && p_.snap->ConstrainCursorPoint(in, &out)) {
      world = out;
      if (Is3D()) follow_3d();
      else frame = world;
    }
  } else if (shift && !r->free_direction &&
             (!full_shift_test ||
              (!(p_.app->ViewMode() == kModeIdle && s.IdleSel == 1) && p_.app->InputMode() != 1))) {
    // The constraint starts from the last entered point unless the request's shape is a line,
    // which brings its own anchor.
    Point3d anchor = p_.window->LastPoint();
    if (r->shape == command::kShapeLine2D || r->shape == command::kShapeLine2D45) {
      anchor = {r->anchor2d.x, r->anchor2d.y, 0};
    } else if (r->shape == command::kShapeLine3D || r->shape == command::kShapeLine3D45) {
      anchor = r->anchor3d;
    }
    const bool diagonal =
        r->shape == command::kShapeLine2D45 || r->shape == command::kShapeLine3D45;
    // In plan view the constraint works on view-plane points, so the result goes to both world and
    // frame; the block after it keeps the one that matches the display and rotates the other from
    // it.
    if (!Is3D()) {
      const Point2d a{anchor.x, anchor.y};
      const Point2d c = diagonal ? Constrain45(t_, a, raw) : ConstrainOrtho(t_, a, raw);
      world = {c.x, c.y, world.z};
      frame = {c.x, c.y, frame.z};
    } else if (hit) {
      world = diagonal ? Constrain45InWorkPlane(t_, anchor, world)
                       : ConstrainOrthoInWorkPlane(t_, anchor, world);
      follow_3d();
    }
  }
  if (!Is3D()) {
    if (!rotated_display) {
      const Point2d f = Rotated(t_, {world.x, world.y}, true);
      frame.x = f.x, frame.y = f.y;
      cursor_world_ = {world.x, world.y};
    } else {
      const Point2d w = Rotated(t_, {frame.x, frame.y}, false);
      world.x = w.x, world.y = w.y;
      cursor_world_ = {frame.x, frame.y};
    }
  }
  r->world = world;
  r->drafter_point = frame;
}

void InputTracker::ShowMarker(Point3d p, int kind) {
  marker_point_ = p;
  const InputSettings s = p_.app->Settings();
  SnapMarkerItem& m = overlay_.marker;
  m = SnapMarkerItem{};
  Point2d at{p.x, p.y};
  if (Is3D()) at = ProjectPoint(t_, p);
  else if (t_.DrafterRotates()) at = Rotated(t_, at, true);
  // marker_point_ is already stored here, so it changes even when the marker lies outside the
  // window. Points exactly on the border are still shown.
  if (at.x < t_.m_WinXMin || at.x > t_.m_WinXMax || at.y < t_.m_WinYMin || at.y > t_.m_WinYMax)
    return;  // off the visible window: nothing is drawn
  m.shown = true;
  t_.WorldToScreen(at.x, at.y, &m.at.x, &m.at.y, 0);
  m.half_size = s.nSnapMarkerSize;
  // Integer division: size 10 gives a pen 3 wide, size 4 gives 1, so the width never drops to zero
  // for a small marker.
  m.pen_width = s.nSnapMarkerSize / 5 + 1;
  m.color = XorPaletteColor(Rgb(0, 0, 0), s.BackColor);
  m.name_height = 2 * s.nSnapMarkerSize;
  if (s.bDispSnapName == 1) m.name = SnapMarkerName(kind, p_.app->SnapMode());
}

void InputTracker::SearchSnap(InputRequest* r) {
  const InputSettings s = p_.app->Settings();
  if (s.bDispSnapMarker != 1 || !r->point_input) return;
  Point3d in{r->view_point.x, r->view_point.y, 0};
  if (!Is3D() && t_.DrafterRotates()) {
    const Point2d w = Rotated(t_, r->view_point, false);
    in = {w.x, w.y, 0};
  }
  Point3d found;
  int kind = 0;
  if (p_.snap && p_.snap->SnapPoint(in, &found, &kind)) {
    // Clamping comes before the marker and the request take the point, so both get the same one.
    if (s.bSnapLimitWorkPlane) t_.ClampToWorkPlane(&found.x, &found.y, &found.z);
    ShowMarker(found, kind);
    p_.app->SetSnapKind(kind);
    r->world = found;
  } else {
    overlay_.marker = SnapMarkerItem{};
    marker_point_ = {};
    p_.app->SetSnapKind(0);
  }
}

void InputTracker::BuildFeedback(const InputRequest& r) {
  overlay_.ClearFeedback();
  const InputSettings s = p_.app->Settings();
  FeedbackContext c;
  c.t = &t_;
  c.back_color = s.BackColor;
  c.cursor_color = s.CursorColor;
  c.diff_color_back = s.bDrawDiffColorBack == 1;
  const RequestExtras& extras = ExtrasOf(&r);
  cursor_shape_ = AddCursorShape(&overlay_, c, r, extras, cursor_pixel_, cursor_world_);
  p_.window->SetCursorShape(cursor_shape_);
  AddRubberBand(&overlay_, c, r, extras, cursor_world_);
  // The preview gets a callback to the window's queue, so that collecting many records can take
  // newer input into account.
  if (r.rubber_records && r.rubber_count > 0) {
    CollectPreview(r.rubber_records, r.rubber_count, s.nDragLine,
                   [this] { return p_.window->PeekPendingInput(); }, &overlay_.preview);
    overlay_.preview.color = extras.preview_color;
    overlay_.preview.style = extras.preview_style;
    overlay_.preview.width = extras.preview_width;
  }
}

// A request without an owning command belongs to the application, whose grip drag is updated
// instead.
void InputTracker::FollowCursor() {
  p_.app->CursorTrackedIn(p_.window->AsCommandView());
  if (CCommand* owner = p_.app->InputOwner()) owner->UpdateRubberBand();
  else p_.app->UpdateGripDrag();
}

void InputTracker::TrackCursor(unsigned flags, int x, int y) {
  InputRequest* r = p_.app->CurrentRequest();
  if (!r) return;
  ComputePoints(r, flags, x, y, (flags & kMkShift) != 0, true);
  SearchSnap(r);
  overlay_.ClearFeedback();
  // Cleared until the feedback is rebuilt, so a hide or erase called while the owner follows the
  // cursor does nothing.
  xor_shown_ = false;
  if (p_.app->SelectType() == 0 &&
      (p_.app->InputMode() == 1 || p_.app->ViewMode() == kModeIdle) &&
      r->shape == command::kShapeRectangle) {
    Point2d cursor = cursor_world_, anchor = r->anchor2d;
    if (t_.m_bDrafter && t_.m_nDraftMode != 0) {
      cursor = Rotated(t_, cursor, true);
      anchor = Rotated(t_, anchor, true);
    }
    // The pen announces the selection a rectangle will make when its anchor is the first point:
    // anchor y 10 and cursor y 4 give a solid line and the window selector, a cursor at y 12 a
    // dotted line and the crossing selector.
    r->pen2.style = cursor.y < anchor.y ? command::kPenSolid : command::kPenDot;
  }
  FollowCursor();
  BuildFeedback(*r);
  xor_shown_ = true;
  if (p_.frame) p_.frame->SetPrompt(r->prompt);
  p_.window->FeedbackChanged();
}

void InputTracker::ResumeInput() {
  InputRequest* r = p_.app->CurrentRequest();
  Point2i at;
  if (!r || !p_.window->CursorInClient(&at)) return;
  // There is no mouse event here, so the flags of the last one are reused and Shift is read from
  // the keyboard. The snap search is not repeated.
  ComputePoints(r, r->flags, at.x, at.y, p_.window->ShiftDown(), false);
  FollowCursor();
  BuildFeedback(*r);
  xor_shown_ = true;
  if (p_.frame) p_.frame->SetPrompt(r->prompt);
  p_.window->FeedbackChanged();
}

void InputTracker::HideRubberBand() {
  if (!xor_shown_) return;
  overlay_.ClearFeedback();
  xor_shown_ = false;
  p_.window->FeedbackChanged();
}

// Returns at once when the feedback is already hidden, so after HideRubberBand it leaves the
// marker as it is.
void InputTracker::EraseRubberBand() {
  if (!xor_shown_) return;
  overlay_.ClearFeedback();
  xor_shown_ = false;
  const InputRequest* r = p_.app->CurrentRequest();
  if (r && r->point_input) overlay_.marker.shown = false;
  p_.window->FeedbackChanged();
}

int InputTracker::SelectByRectangle(Point2d p1, Point2d p2, int mode) {
  p_.app->SetAltFlag(p_.window->AltDown());
  p_.window->SetWaitCursor(true);
  const int highlight = p_.app->Settings().HighLight;
  auto run = [&](Selector selector, Point2d a, Point2d b) {
    return p_.selection ? p_.selection->Select(selector, a, b, mode, highlight) : 0;
  };
  int result = 0;
  const int type = p_.app->SelectType();
  if (type == 0) {
    // The rotated copies only decide which selector runs; the selector itself gets the points as
    // they were passed in.
    Point2d a = p1, b = p2;
    if (t_.m_bDrafter && t_.m_nDraftMode == 1 && !Is3D()) {
      a = Rotated(t_, a, true);
      b = Rotated(t_, b, true);
    }
    // The tolerance is in pixels: at 2 pixels per unit, points 1.5 units apart on both axes are 3
    // pixels apart and count as a single click.
    if (std::fabs(a.x - b.x) * t_.m_ScaleX <= 4 && std::fabs(a.y - b.y) * std::fabs(t_.m_ScaleY) <= 4)
      result = run(Selector::kAtPoint, p1, p1);
    else if (a.y - b.y > 0)
      result = run(Selector::kWindow, p1, p2);
    else
      result = run(Selector::kCrossing, p1, p2);
  } else if (type >= 1 && type <= 11) {
    // Indexed by type minus one, so the order must follow the type numbers: type 4 is touching,
    // type 11 same material. A type outside 0 to 11 selects nothing and returns 0.
    static constexpr Selector kByType[] = {
        Selector::kAtPoint,    Selector::kWindow,       Selector::kCrossing,
        Selector::kTouching,   Selector::kSameGroup,    Selector::kSameLayer,
        Selector::kSameColor,  Selector::kSameLineType, Selector::kSameWidth,
        Selector::kSameType,   Selector::kSameMaterial};
    const Selector selector = kByType[type - 1];
    result = selector == Selector::kAtPoint ? run(selector, p1, p1) : run(selector, p1, p2);
  }
  // The wait cursor and the Alt flag are reset only here, so an early return added above would
  // leave both set.
  p_.window->SetWaitCursor(false);
  p_.app->SetAltFlag(false);
  return result;
}

}  // namespace view::input
