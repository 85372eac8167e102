/*
 * Runs commands against a fake frame, fake views and fake picking, with the test as the user. What
 * a command posts lands in the frame's queue, which RunUntilIdle empties after the test's input,
 * while Route hands clicks and keys to whichever part of the application the current mode puts in
 * charge. Steps that wait for input synchronously pull events through HasMessage and DispatchOne
 * instead, so their input has to be queued in script_ before the command starts. Point picks
 * answer from tables the test fills, whereas the hit tests compute on the records themselves.
 */
#include "command/testing/command_harness.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "text/text_layout.h"
#include "ui/page_switcher.h"

namespace command::testing {

namespace {

// Undo and redo ask the running command first.
class HarnessDocumentApplication : public document::ApplicationForDocument {
 public:
  explicit HarnessDocumentApplication(COrvaneApp* app) : app_(app) {}
  document::CommandForDocument* CurrentCommand() override { return app_->current_command(); }
  bool InSynchronousInput() const override { return app_->in_modal_input(); }
  int InputMode() const override { return app_->input_mode(); }

 private:
  COrvaneApp* app_;
};

}  // namespace

void FakeFrame::RequestOptionDialog(CCommand* command) {
  option_dialog_requests.push_back(command);
  // Sent, not posted: the dialog opens before the request returns.
  if (app) app->ShowCommandOptionDialog();
}

// Kept twice on purpose: posted_requests stays as a log, while the queue entry is consumed. An
// entry holds either a request or a command id, and a non-null request decides which one is run.
void FakeFrame::PostStartInput(InputRequest* request) {
  posted_requests.push_back(request);
  queue.push_back({request, 0});
}

void FakeFrame::PostCommand(int id) {
  posted_ids.push_back(id);
  queue.push_back({nullptr, id});
}

// Scripted answers are used up first, one per call. After that snap_finds chooses between echoing
// the input point and reporting no snap, in which case *out is left as it was.
bool FakeView::SnapPoint(Point3d in, Point3d* out) {
  if (!snap_answers.empty()) {
    *out = snap_answers.front();
    snap_answers.pop_front();
    return true;
  }
  if (!snap_finds) return false;
  *out = in;
  return true;
}

int FakeView::PickEntityAt(int x, int y) {
  auto it = picks.find({x, y});
  return it == picks.end() ? -1 : it->second;
}

// The first entry of the table's hits is returned, so a test must list them nearest first. The
// mask is logged even for a miss, and last_hits is cleared up front so that a miss does not leave
// the hits of an earlier search behind.
int FakePicks::FindNearestEntity(std::uint32_t type_mask, Point2d p, int state_filter,
                                 int layer_filter) {
  masks_asked.push_back(type_mask);
  last_hits.clear();
  auto it = nearest.find(At(p));
  if (it == nearest.end() || (it->second.types & type_mask) == 0) return -1;
  last_hits = it->second.hits;
  return last_hits.empty() ? -1 : last_hits.front().index;
}

int FakePicks::PickEntity(Point2d p, int* member) {
  auto it = entities.find(At(p));
  if (member) *member = it == entities.end() ? -1 : it->second.second;
  return it == entities.end() ? -1 : it->second.first;
}

int FakePicks::PickText(Point2d p) {
  auto it = texts.find(At(p));
  return it == texts.end() ? -1 : it->second;
}

int FakePicks::PickPackage(Point2d p) {
  auto it = packages.find(At(p));
  return it == packages.end() ? -1 : it->second;
}

// The polyline itself is not read: the segment offset comes from the table by point, with distance
// 0. On a miss both outputs keep their old values.
int FakePicks::PickPolylineSegment(const geometry::PrimitiveRecord* polyline, double x, double y,
                                   double* distance, int* offset) {
  auto it = segments.find(At({x, y}));
  if (it == segments.end()) return 0;
  if (distance) *distance = 0;
  if (offset) *offset = it->second;
  return 1;
}

// Hits below startIndex are dropped before the tolerance is looked at: with hits 4 and 9 and a
// startIndex of 5, only 9 remains. The tolerance then judges the first remaining hit alone, and
// last_hits stays filled even when that hit is too far and -1 is returned.
int FakePicks::PickEntityEx(const Filter& filter) {
  filters_asked.push_back(filter);
  last_hits.clear();
  auto it = nearest.find(At({filter.x, filter.y}));
  if (it == nearest.end() || (it->second.types & filter.typeMask) == 0) return -1;
  for (const Hit& h : it->second.hits)
    if (h.index >= filter.startIndex) last_hits.push_back(h);
  if (last_hits.empty()) return -1;
  if (filter.checkTolerance && last_hits.front().distance >= tolerance) return -1;
  return last_hits.front().index;
}

// The state and lock filters are logged in searches_asked but do not narrow the result. Going
// through PickEntityEx means that one call adds an entry to filters_asked as well.
int FakePicks::PickEntityAll(Point2d p, int state_filter, int lock_filter, int check_tolerance,
                             int start_index) {
  searches_asked.push_back({0xFFFFFFFF, p, state_filter, lock_filter, check_tolerance, start_index, 0});
  Filter filter;
  filter.x = p.x, filter.y = p.y, filter.checkTolerance = check_tolerance, filter.startIndex = start_index;
  return PickEntityEx(filter);
}

// As in PickEntityAll, the point, tolerance flag and start index steer the search; the other
// arguments are there for a test to check in searches_asked.
int FakePicks::ScanNearestEntity(std::uint32_t first, Point2d p, int state_filter, int lock_filter,
                                 int check_tolerance, int start_index, std::uint32_t expand_mask) {
  searches_asked.push_back({first, p, state_filter, lock_filter, check_tolerance, start_index, expand_mask});
  Filter filter;
  filter.x = p.x, filter.y = p.y, filter.checkTolerance = check_tolerance, filter.startIndex = start_index;
  return PickEntityEx(filter);
}

namespace {

namespace lf = geometry::fields::line;
namespace cf = geometry::fields::circle;

// Distance from p to the segment when the perpendicular foot falls within it.
bool SegmentDistance(double x1, double y1, double x2, double y2, Point2d p, double* d) {
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  // A segment of no length has no direction, and the division below would be by zero.
  if (len2 == 0) return false;
  // t is the position of the foot along the segment. From (0,0) to (10,0), the point (3,4) gives t
  // = 0.3 and distance 4, while (12,0) gives 1.2 and is a miss although the end is only 2 away.
  const double t = ((p.x - x1) * dx + (p.y - y1) * dy) / len2;
  if (t < 0 || t > 1) return false;
  *d = std::hypot(x1 + t * dx - p.x, y1 + t * dy - p.y);
  return true;
}

// Distance from p to the circle of a circle or arc record (arcs: only when
// the direction of p lies within their angles).
bool CurveDistance(const geometry::PrimitiveRecord* r, Point2d p, double* d) {
  // Callers make sure that two records are readable before they come here.
  const double cx = Get(r, cf::x), cy = Get(r, cf::y), radius = Get(r, cf::r);
  if (r->type() == geometry::OBJ_ARC &&
      !geometry::IsAngleOnArc(Get(r, cf::sdeg), Get(r, cf::edeg),
                              geometry::CalcAngleDeg(p.x - cx, p.y - cy)))
    return false;
  *d = std::fabs(std::hypot(p.x - cx, p.y - cy) - radius);
  return true;
}

}  // namespace

// Each case sets hit and d, and the compound ones also the member offset; the shared end then
// applies the tolerance. A type without a case is a miss, and *distance is written only on a hit.
int FakePicks::HitTestPrimitive(const geometry::PrimitiveRecord* r, int available, Point2d p,
                                double* distance, int* member) {
  if (member) *member = -1;
  if (!r || available < 1) return 0;
  double d = 0;
  bool hit = false;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      hit = SegmentDistance(Get(r, lf::x1), Get(r, lf::y1), Get(r, lf::x2), Get(r, lf::y2), p, &d);
      break;
    case geometry::OBJ_3DLINE: {
      // By its plan.
      namespace l3 = geometry::fields::line3d;
      hit = SegmentDistance(Get(r, l3::x1), Get(r, l3::y1), Get(r, l3::x2), Get(r, l3::y2), p, &d);
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      hit = available >= 2 && CurveDistance(r, p, &d);
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      // A box text by its frame, unturned: from its insertion point by its
      // width and down by its height; the distance is 0 inside it.
      namespace tf = geometry::fields::text;
      // A text without the frame flag is left as a miss, since there is no box to measure against.
      if (available < 2 || !Get(r, tf::rectflag)) break;
      const double x = Get(r, tf::x), y = Get(r, tf::y);
      // Each overshoot is 0 between the two edges. With x = 10 and width 20, a point at 35 gives
      // max(-25, 5, 0) = 5.
      const double out_x = std::max({x - p.x, p.x - (x + Get(r, tf::x1)), 0.0});
      const double out_y = std::max({(y - Get(r, tf::y1)) - p.y, p.y - y, 0.0});
      d = std::hypot(out_x, out_y);
      hit = true;
      break;
    }
    case geometry::OBJ_POLYLINE: {
      // Bounded by both the head's own count and what the caller can read, so the loop does not
      // run past the buffer.
      const int n = std::min<int>(r->nrec(), available);
      // The 0 is no real distance: the !hit test lets the first segment in, and later ones must be
      // strictly nearer, so of two equal segments the earlier is reported.
      double best = 0;
      for (int i = 1; i < n; ++i) {
        const geometry::PrimitiveRecord* m = r + i;
        double md = 0;
        if (m->type() == geometry::OBJ_LINE &&
            SegmentDistance(Get(m, lf::x1), Get(m, lf::y1), Get(m, lf::x2), Get(m, lf::y2), p,
                            &md) &&
            (!hit || md < best)) {
          hit = true, best = md;
          if (member) *member = i;
        }
        // An arc takes two records, hence the extra bound on i + 1.
        if (m->type() == geometry::OBJ_ARC && i + 1 < n && CurveDistance(m, p, &md) &&
            (!hit || md < best)) {
          hit = true, best = md;
          if (member) *member = i;
        }
      }
      d = best;
      break;
    }
    case geometry::OBJ_3DPOLY: {
      // Its 3D line segments, by their plan.
      namespace l3 = geometry::fields::line3d;
      const int n = std::min<int>(r->nrec(), available);
      double best = 0;
      for (int i = 1; i < n; ++i) {
        const geometry::PrimitiveRecord* m = r + i;
        double md = 0;
        if (m->type() == geometry::OBJ_3DLINE &&
            SegmentDistance(Get(m, l3::x1), Get(m, l3::y1), Get(m, l3::x2), Get(m, l3::y2), p,
                            &md) &&
            (!hit || md < best)) {
          hit = true, best = md;
          if (member) *member = i;
        }
      }
      d = best;
      break;
    }
    case geometry::OBJ_PACKAGE: {
      // By its members: the nearest one, as its record offset.
      const int n = std::min<int>(r->nrec(), available);
      double best = 0;
      // Steps over whole members, so a nested compound is tested once, from its head. If a
      // one-record member sits at offset 1 and a four-record polyline at 2, a hit on any of the
      // polyline's segments reports 2, and the next member starts at 6.
      for (int i = 1; i < n; i += geometry::RecordStep(r[i])) {
        double md = 0;
        // The recursive call has applied the tolerance already, so a member that is too far does
        // not compete. Passing nullptr discards the offset inside the member, which would be
        // relative to r + i and not to the package.
        if (HitTestPrimitive(r + i, std::min(geometry::RecordStep(r[i]), n - i), p, &md, nullptr) &&
            (!hit || md < best)) {
          hit = true, best = md;
          if (member) *member = i;
        }
      }
      d = best;
      break;
    }
    default:
      break;
  }
  // A distance equal to the tolerance is a miss. The member has to be reset here because a
  // compound case may have stored a segment before its distance was judged.
  if (!hit || d >= tolerance) {
    if (member) *member = -1;
    return 0;
  }
  if (distance) *distance = d;
  return 1;
}

bool FakePicks::NearestPointOnEntity(const geometry::PrimitiveRecord* r, int available,
                                     int member, Point2d p, Point3d* foot) {
  if (!r || available < 1) return false;
  // From here on the member is measured in place of the whole; 0 or a negative member keeps the
  // head.
  if (member > 0 && member < available) r += member;
  if (r->type() == geometry::OBJ_LINE) {
    const double x1 = Get(r, lf::x1), y1 = Get(r, lf::y1);
    const double dx = Get(r, lf::x2) - x1, dy = Get(r, lf::y2) - y1, len2 = dx * dx + dy * dy;
    if (len2 == 0) return false;
    // Unlike in SegmentDistance, t is not limited to 0..1: the foot may lie on the line's
    // extension. Arcs are likewise treated as full circles below.
    const double t = ((p.x - x1) * dx + (p.y - y1) * dy) / len2;
    *foot = {x1 + t * dx, y1 + t * dy, Get(r, lf::h)};
    return true;
  }
  if ((r->type() == geometry::OBJ_CIRCLE || r->type() == geometry::OBJ_ARC) && available >= 2) {
    const double cx = Get(r, cf::x), cy = Get(r, cf::y), radius = Get(r, cf::r);
    const double len = std::hypot(p.x - cx, p.y - cy);
    // From the centre every direction is equally near, and the division would be by zero.
    // Otherwise the offset is scaled to the radius: for centre (0,0) and radius 5, the point (6,8)
    // has len 10 and its foot is (3,4).
    if (len == 0) return false;
    *foot = {cx + (p.x - cx) * radius / len, cy + (p.y - cy) * radius / len, Get(r, cf::h)};
    return true;
  }
  return false;
}

bool FakePicks::RectHitTest(int mode, const geometry::PrimitiveRecord* r, int available,
                            Point2d a, Point2d b) {
  if (!r || !document || available < 1) return false;
  double box[6];
  document->GetRecordExtentsIn(r, available, box, 0, 0);
  const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
  const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  // Works on the extents alone, with the minima in box[0..2] and the maxima in box[3..5]. A
  // diagonal line therefore touches a rectangle that meets just an empty corner of its box. The
  // two corners a and b may come in either order.
  const bool inside = box[0] >= x1 && box[3] <= x2 && box[1] >= y1 && box[4] <= y2;
  const bool touches = box[3] >= x1 && box[0] <= x2 && box[4] >= y1 && box[1] <= y2;
  switch (mode) {
    case 0: return inside;
    case 1: return touches;
    case 2: return touches && !inside;
    default: return false;
  }
}

namespace {
// A kind without a case gives -1, so in SelectByAttribute it matches no value other than -1.
int AttributeOf(const geometry::PrimitiveRecord& r, int kind) {
  switch (kind) {
    case 1: return r.group();
    case 3: return r.layer();
    case 4: return r.color();
    case 5: return r.ltype();
    case 6: return r.width();
    case 7: return r.type();
    case 9: return r.material();
    default: return -1;
  }
}

// Live primitives on visible, unlocked layers.
template <typename F>
void ForEachSelectable(document::COrvaneDoc* d, F&& f) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(d->records(), d->used_count())) {
    const geometry::PrimitiveRecord& r = d->records()[p.index];
    if (d->IsLayerHidden(r.layer()) || d->IsLayerLocked(r.layer())) continue;
    f(p);
  }
}
}  // namespace

// Changes the flag of matching primitives and leaves the others alone, so repeated calls add up.
// The count is brought up to date once, after the walk.
void FakePicks::SelectByAttribute(int kind, int value, bool select, bool redraw) {
  if (!document) return;
  ForEachSelectable(document, [&](const geometry::PrimitiveSpan& p) {
    if (AttributeOf(document->records()[p.index], kind) == value)
      document->SetPrimitiveFlags(p.index, geometry::kFlagSelected, select ? 1 : 0);
  });
  document->CountSelected();
}

bool FakePicks::SelectCrossing(Point2d a, Point2d b, bool redraw) {
  if (!document) return false;
  bool any = false;
  ForEachSelectable(document, [&](const geometry::PrimitiveSpan& p) {
    // The readable run reaches from this primitive to the end of the used records: index 7 of 10
    // leaves 3.
    if (!RectHitTest(1, document->records() + p.index, document->used_count() - p.index, a, b))
      return;
    document->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 1);
    any = true;
  });
  document->CountSelected();
  return any;
}

// Turns by the negative drafter angle, and RotateToWorld turns back, so the signs of the two must
// be changed together. For a quarter turn (c = 0, s = 1) the world point (1,0) becomes (0,-1) in
// the view, and RotateToWorld gives (1,0) again.
Point3d FakeView::RotateToView(Point3d p) const {
  if (!drafter) return p;
  double c = 1, s = 0;
  geometry::CosSinOfTurn(drafter_angle, &c, &s);
  return {p.x * c + p.y * s, p.y * c - p.x * s, p.z};
}

bool FakeView::GetTextOutline(const geometry::PrimitiveRecord* text, int available, double xs[5],
                              double ys[5]) {
  if (!text || available < 1 ||
      (text->type() != geometry::OBJ_TEXT && text->type() != geometry::OBJ_NUMTEXT))
    return false;
  text::TextLayoutContext context;
  // Without a drawing the context keeps its default scale and width ratio.
  if (document_) {
    context.drawing_scale = document_->page_settings().drawing_scale;
    context.half_width_ratio = document_->text_values().single_byte_width_ratio;
  }
  context.text_measure_mode = 1;
  text::GetTextOutline(text, available, context, xs, ys);
  return true;
}

Point3d FakeView::RotateToWorld(Point3d p) const {
  if (!drafter) return p;
  double c = 1, s = 0;
  geometry::CosSinOfTurn(drafter_angle, &c, &s);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

void FakeView::DrawRecordsSelected(void* canvas, const geometry::PrimitiveRecord* records,
                                   int count) {
  if (records && count > 0) records_drawn.emplace_back(records, records + count);
}

bool FakeView::CheckCancel() {
  ++cancel_checks;
  // Compared for equality: with cancel_at_check at 3, just the third check is forced to cancel,
  // and those before and after it get the base class's answer.
  if (cancel_checks == cancel_at_check) return true;
  return CommandView::CheckCancel();
}

bool FakeView::SelectByRectangle(Point2d a, Point2d b, int mode) {
  // Selects the lines whose box meets the rectangle (a point counts as a
  // small box around it).
  document::COrvaneDoc* d = Document();
  // Widened by 1 on each side, so a click at (5,5) searches 4 to 6 and still finds a vertical line
  // at x = 6.
  const double x1 = std::min(a.x, b.x) - 1, x2 = std::max(a.x, b.x) + 1;
  const double y1 = std::min(a.y, b.y) - 1, y2 = std::max(a.y, b.y) + 1;
  bool hit = false;
  namespace f = geometry::fields::line;
  // Goes record by record, not primitive by primitive, so a line inside a polyline is tested and
  // flagged on its own.
  for (int i = 0; i < d->used_count(); ++i) {
    geometry::PrimitiveRecord* r = d->RecordAt(i);
    if (r->type() != geometry::OBJ_LINE) continue;
    const double lx1 = std::min(Get(r, f::x1), Get(r, f::x2));
    const double lx2 = std::max(Get(r, f::x1), Get(r, f::x2));
    const double ly1 = std::min(Get(r, f::y1), Get(r, f::y2));
    const double ly2 = std::max(Get(r, f::y1), Get(r, f::y2));
    if (lx2 < x1 || lx1 > x2 || ly2 < y1 || ly1 > y2) continue;
    hit = true;
    const std::uint8_t flag = r->flag();
    // Mode 1 deselects and other modes select; the remaining flag bits are kept.
    r->set_flag(mode == 1 ? (flag & ~geometry::kFlagSelected) : (flag | geometry::kFlagSelected));
  }
  d->CountSelected();
  return hit;
}

CommandHarness::CommandHarness() {
  profile_ = std::make_unique<platform::Profile>(store_, std::string(kAppRegistryPath));
  app_ = std::make_unique<COrvaneApp>();
  app_->set_profile(profile_.get());
  doc_.InitDrawingData(2000);
  view_ = std::make_unique<FakeView>(&doc_);
  other_doc_.InitDrawingData(2000);
  other_view_ = std::make_unique<FakeView>(&other_doc_);
  frame_.app = app_.get();
  app_->SetFrame(&frame_);
  app_->SetActiveCommandView(view_.get());
  // Makes this harness the source of events for synchronous input, which is how HasMessage and
  // DispatchOne come to be called.
  app_->SetEventSource(this);
  doc_app_ = std::make_unique<HarnessDocumentApplication>(app_.get());
  doc_app_scope_ = std::make_unique<document::ScopedDocumentApplication>(doc_app_.get());
}

CommandHarness::~CommandHarness() {
  // The document application holds a plain pointer to app_, so it is uninstalled first. The
  // commands are destroyed here in the body, while the frame, views and drawings they were given
  // still exist.
  doc_app_scope_.reset();
  app_->DestroyCommands();
}

// The result is that of the start message itself; whatever the queue does afterwards does not
// change it.
bool CommandHarness::Start(int id) {
  const bool started = app_->OnCommandMessage(id);
  RunUntilIdle();
  return started;
}

bool CommandHarness::StartFromToolBar(int id, int button) {
  app_->set_tool_bar_button(button);
  const bool started = app_->OnCommandMessage(id);
  // Reset before the queue runs, so the button counts for this start only and not for commands
  // posted by it.
  app_->set_tool_bar_button(0);
  RunUntilIdle();
  return started;
}

void CommandHarness::Route(unsigned flags, int x, int y, int button, int key,
                           std::string_view text, bool release) {
  FakeView* view = routed_view_ ? routed_view_ : view_.get();
  // Set before anything is dispatched, because code such as PickedPrimitiveAtCursor takes its
  // point from the view's cursor and not from arguments.
  view->cursor = {x, y};
  CCommand* command = app_->current_command();
  // The running command has first claim on a left press; if it returns false, the press goes on to
  // the mode handling below.
  if (command && command->forward_mouse && button == 1 && !release &&
      command->OnLButtonDown(flags, x, y)) {
    return;
  }
  // A command that holds the mouse for a right button's release gets it,
  // as the view offers it.
  if (command && command->forward_mouse && button == 2 && release && command->OnRButtonUp(flags, x, y)) return;
  const int mode = app_->view_mode();
  if (mode == ui::kViewModeOptionDialog) {
    // A left press closes the dialog with 1, as DialogOk does. Anything else closes it with 2, a
    // key included, since keys arrive with button 0.
    if (!release) app_->CloseCommandOptionDialog(button == 1 ? 1 : 2);
    return;
  }
  if (mode == kViewModeRequest) {
    InputRequest* request = app_->current_request();
    // A dragging request needs both halves of the click: the press begins the drag and the release
    // ends it. Keys skip this and answer like any other input.
    if (request && request->drag && key == 0) {
      if (!release) app_->BeginViewDrag(view, flags, x, y, button, 0, {});
      else app_->EndViewDrag(view, flags, x, y, button, 0, {});
      return;
    }
    // Other requests were answered by the press, so the release must not count as a second answer.
    if (release) return;
    app_->OnViewInput(view, flags, x, y, button, key, text);
    return;
  }
  // The left release of a held grip ends the drag, as the view sends it.
  if (mode == kViewModeIdle && release && button == 1 && app_->grip_dragging()) {
    app_->OnSelectInput(view, flags, x, y, 1, 0, {});
    return;
  }
  if (mode == kViewModeIdle && !release) {
    if (key != 0 && !text.empty()) {
      app_->DeliverTypedInput(key, text);
    } else {
      app_->OnSelectInput(view, flags, x, y, button, key, text);
    }
  }
}

void CommandHarness::Click(int x, int y, int button, unsigned flags) {
  Route(flags, x, y, button, 0, {}, false);
  // What the press posted is handled before the release is sent, so the release can meet another
  // mode or request than the press did.
  RunUntilIdle();
  Route(flags, x, y, button, 0, {}, true);
  RunUntilIdle();
}

void CommandHarness::ClickAt(double x, double y, int button, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  Click(p.x, p.y, button, flags);
}

void CommandHarness::ClickAtIn(FakeView& view, double x, double y, int button, unsigned flags) {
  routed_view_ = &view;
  app_->SetActiveCommandView(&view);
  ClickAt(x, y, button, flags);
  // The main view is made active again and routing returns to it, so later clicks are unaffected.
  app_->SetActiveCommandView(view_.get());
  routed_view_ = nullptr;
}

void CommandHarness::MoveAtIn(FakeView& view, double x, double y, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  view.cursor = p;
  app_->SetCursorView(&view);
  InputRequest* request = app_->current_request();
  if (!request) return;
  // The old values have to be saved before the new position overwrites them.
  request->prev_cursor = request->cursor;
  request->prev_world = request->world;
  request->prev_flags = request->flags;
  request->cursor = p;
  request->flags = flags;
  // Taken back from the pixel instead of using x and y, so the request sees the whole-pixel
  // position a real cursor would give.
  const Point2d w = view.ScreenToWorld(p.x, p.y);
  request->view_point = w;
  request->world = {w.x, w.y, 0};
  // With an input owner the move belongs to its request; without one it can only be moving a held
  // grip.
  if (CCommand* owner = app_->input_owner()) owner->UpdateRubberBand();
  else app_->UpdateGripDrag();
}

void CommandHarness::Drag(double x1, double y1, double x2, double y2, unsigned flags) {
  const Point2i a = FakeView::WorldToScreen(x1, y1), b = FakeView::WorldToScreen(x2, y2);
  Route(flags, a.x, a.y, 1, 0, {}, false);
  RunUntilIdle();
  Route(flags, b.x, b.y, 1, 0, {}, true);
  RunUntilIdle();
}

void CommandHarness::Key(int key, std::string_view text) {
  // Text typed during a request is delivered directly. Other keys go through Route at the main
  // view's cursor, where a command, dialog or selection can take them.
  if (!text.empty() && app_->view_mode() == kViewModeRequest) {
    app_->DeliverTypedInput(key, text);
  } else {
    const Point2i c = view_->cursor;
    Route(0, c.x, c.y, 0, key, text, false);
  }
  RunUntilIdle();
}

void CommandHarness::PickListItem(int index) {
  // The choice must be in place before the empty input below arrives, since that input carries no
  // index itself.
  if (CCommand* command = app_->current_command()) command->menu_choice = index;
  app_->OnViewInput(nullptr, 0, 0, 0, 0, 0, {});
  RunUntilIdle();
}

void CommandHarness::DialogOk(const std::map<int, std::string>& values) {
  if (ui::CCommandDialog* dialog = app_->CurrentOptionDialog()) {
    for (const auto& [id, text] : values) dialog->UserSetText(id, text);
  }
  // Closing comes after the fields are filled, so the dialog is accepted with the new values. With
  // no dialog open the values are dropped.
  app_->CloseCommandOptionDialog(1);
  RunUntilIdle();
}

void CommandHarness::DialogCancel() {
  app_->CloseCommandOptionDialog(2);
  RunUntilIdle();
}

namespace {
ui::PagedDialog* Paged(AppCommandCore& app) {
  // The cast of a null dialog is null too, so callers get one answer for "no dialog" and "a dialog
  // without pages".
  return dynamic_cast<ui::PagedDialog*>(app.CurrentOptionDialog());
}
}  // namespace

bool CommandHarness::DialogSelectTab(int index) {
  ui::PagedDialog* paged = Paged(*app_);
  if (!paged) return false;
  app_->CurrentOptionDialog()->UserSelect(paged->page_switcher().tab_id(), index);
  RunUntilIdle();
  return true;
}

bool CommandHarness::DialogPageSetText(int id, std::string_view text) {
  ui::PagedDialog* paged = Paged(*app_);
  ui::DialogModel* page = paged ? paged->ShownPage() : nullptr;
  if (!page) return false;
  page->UserSetText(id, text);
  return true;
}

bool CommandHarness::DialogPageSetChecked(int id, bool checked) {
  ui::PagedDialog* paged = Paged(*app_);
  ui::DialogModel* page = paged ? paged->ShownPage() : nullptr;
  if (!page) return false;
  page->UserSetChecked(id, checked);
  return true;
}

bool CommandHarness::DialogPagePress(int id) {
  ui::PagedDialog* paged = Paged(*app_);
  ui::DialogModel* page = paged ? paged->ShownPage() : nullptr;
  if (!page) return false;
  page->PressButton(id);
  RunUntilIdle();
  return true;
}

void CommandHarness::RunUntilIdle() {
  // The limit ends the loop for a command that keeps posting to itself.
  for (int guard = 0; guard < 100000 && !frame_.queue.empty(); ++guard) {
    // Copied and removed before it is run, because handling it may add further entries to the same
    // queue.
    const FakeFrame::Posted posted = frame_.queue.front();
    frame_.queue.pop_front();
    if (posted.request) {
      app_->BeginCommandInput(posted.request->owner, posted.request);
    } else {
      app_->OnCommandMessage(posted.id);
    }
  }
}

void CommandHarness::QueueClickAt(double x, double y, int button, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  // The first field is the kind DispatchOne switches on: 0 press, 1 key, 2 quit, 3 release, 4
  // cursor move. A release carries button 0.
  script_.push_back({0, p.x, p.y, button, 0, flags});
  script_.push_back({3, p.x, p.y, 0, 0, flags});
}

void CommandHarness::QueueClickIn(FakeView& view, double x, double y, int button) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  // The view travels with the event so that DispatchOne can ask whether the waiting step accepts
  // input from it.
  script_.push_back({0, p.x, p.y, button, 0, 0, &view});
  script_.push_back({3, p.x, p.y, 0, 0, 0, &view});
}

void CommandHarness::QueuePressAt(double x, double y, int button, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  script_.push_back({0, p.x, p.y, button, 0, flags});
}

void CommandHarness::QueueReleaseAt(double x, double y, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  script_.push_back({3, p.x, p.y, 0, 0, flags});
}

void CommandHarness::QueueMoveAt(double x, double y, unsigned flags) {
  const Point2i p = FakeView::WorldToScreen(x, y);
  script_.push_back({4, p.x, p.y, 0, 0, flags});
}

void CommandHarness::QueueKey(int key) { script_.push_back({1, 0, 0, 0, key, 0}); }
void CommandHarness::QueueQuit() { script_.push_back({2, 0, 0, 0, 0, 0}); }

bool CommandHarness::HasMessage() const { return !script_.empty() || !frame_.queue.empty(); }

bool CommandHarness::DispatchOne() {
  // Posted work goes before scripted input, so a request started by the last event is in place
  // when the next event arrives. One item is handled per call.
  if (!frame_.queue.empty()) {
    const FakeFrame::Posted posted = frame_.queue.front();
    frame_.queue.pop_front();
    if (posted.request) app_->BeginCommandInput(posted.request->owner, posted.request);
    else app_->OnCommandMessage(posted.id);
    return true;
  }
  if (script_.empty()) {
    // Nothing more will come: the loop is ended as if the program quit.
    script_exhausted_ = true;
    return false;
  }
  const Scripted event = script_.front();
  // Removed before the view is checked, so an event the step does not accept is used up and the
  // loop goes on.
  script_.pop_front();
  // As the drawing views do: a view the synchronous step does not accept
  // is not its answer.
  if (!app_->AnswersModalInput(event.view ? event.view : view_.get())) return true;
  switch (event.kind) {
    case 0:
      view_->cursor = {event.x, event.y};
      app_->ModalViewEvent(event.flags, event.x, event.y, event.button, 0);
      return true;
    case 1:
      // A key has no position of its own and takes the one left by the last press or move.
      app_->ModalViewEvent(0, view_->cursor.x, view_->cursor.y, 0, event.key);
      return true;
    case 3:
      app_->ModalViewEvent(event.flags, event.x, event.y, 0, 0);
      return true;
    case 4:
      view_->cursor = {event.x, event.y};
      app_->ModalCursorMoved(event.flags, event.x, event.y);
      return true;
    // A queued quit ends here. It returns false like an empty script but leaves script_exhausted_
    // unset, which tells the two apart.
    default:
      return false;
  }
}

}  // namespace command::testing
