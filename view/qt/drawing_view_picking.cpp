/*
 * Answers the snapping, selection and hit-test requests of a view by passing them to a PickView
 * built over the same document and transform. The two share settings_ and state_: Refresh writes
 * the current window settings and the drawing's entered points there, and a snap leaves its kind
 * there to be read back. Most queries call Refresh first, so a changed setting takes effect at the
 * next one. Searches also leave their hits in the PickView's cache, which PickEntityAt and
 * NearestHits read afterwards.
 */
#include "view/qt/drawing_view_picking.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "view/input/view_host.h"
#include "view/pick/pick_view.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace view {

namespace {

// The referenced drawings as the drawing's own references load them (the
// ones the view paints).
class DocumentReferencedDrawings : public pick::ReferencedDrawings {
 public:
  explicit DocumentReferencedDrawings(document::COrvaneDoc& doc) : doc_(doc) {}
  const document::COrvaneDoc* Symbol(const geometry::PrimitiveRecord* reference, int) override {
    return Referenced(reference);
  }
  const document::COrvaneDoc* Overlay(const geometry::PrimitiveRecord* reference, int) override {
    return Referenced(reference);
  }

 private:
  // Symbols and overlays are resolved alike. The reference table is looked up on each call rather
  // than kept, and the result is null when the drawing has no table or the record is null.
  const document::COrvaneDoc* Referenced(const geometry::PrimitiveRecord* reference) {
    document::DocumentReferences* refs = document::DocumentReferences::For(doc_);
    return refs && reference ? refs->ReferencedDocument(reference) : nullptr;
  }
  document::COrvaneDoc& doc_;
};

}  // namespace

// Members are initialised in the order of their declaration, so settings_ and state_ must stay
// declared before pick_, which is given both of them.
DrawingViewPicking::DrawingViewPicking(ViewHost& host, document::COrvaneDoc& doc,
                                       ViewTransform& transform)
    : host_(host),
      doc_(doc),
      transform_(transform),
      pick_(std::make_unique<pick::PickView>(doc, transform, settings_, state_)),
      references_(std::make_unique<DocumentReferencedDrawings>(doc)) {
  pick_->set_references(references_.get());
  // Fills the settings and state once up front, because some methods, such as PickPolylineSegment,
  // do not refresh. The paper frame counts as not shown here, as its callback cannot be set yet.
  Refresh();
}

// Defined here, where PickView is a complete type that unique_ptr can delete.
DrawingViewPicking::~DrawingViewPicking() = default;

void DrawingViewPicking::Refresh() {
  const WindowSettings s = host_.ViewWindowSettings();
  // The hit tests' settings as they are now; the curve divisions are the
  // view's own.
  const int curve_divisions = settings_.curve_divisions;
  settings_ = s.pick;
  settings_.curve_divisions = curve_divisions;
  state_.snap_mode = s.SnapMode;
  state_.paper_frame_shown = paper_frame_shown && paper_frame_shown() ? 1 : 0;
  // The drawing's points, which any of its windows may have set since.
  const document::EnteredPoints& entered = doc_.entered_points();
  std::copy(entered.last.begin(), entered.last.end(), state_.last_point);
  std::copy(entered.reference.begin(), entered.reference.end(), state_.last_reference_point);
  // The pick radius follows "SearchDot" as it is now.
  if (transform_.search_dot != s.SearchDot) {
    transform_.search_dot = s.SearchDot;
    // The radius in drawing units is the dot size times the units per pixel: a SearchDot of 6 at
    // 0.5 units per pixel gives 3.0. This branch runs only when SearchDot changes, not when the
    // scale alone does.
    transform_.m_PickTolerance = transform_.search_dot * transform_.m_UnitsPerPixelX;
  }
}

// Goes to the drawing and not to state_, so its other windows see the point too; the next Refresh
// copies it into state_.
void DrawingViewPicking::SetLastReferencePoint(command::Point3d p) {
  doc_.entered_points().reference = {p.x, p.y, p.z};
}

command::Point3d DrawingViewPicking::LastReferencePoint() const {
  const auto& r = doc_.entered_points().reference;
  return {r[0], r[1], r[2]};
}

// Returns false without touching out or kind when nothing is snapped to. The coordinates start as
// the input, so one that the PickView leaves alone, such as z, keeps its given value. Both
// pointers must be valid.
bool DrawingViewPicking::SnapPoint(command::Point3d in, command::Point3d* out, int* kind) {
  Refresh();
  double x = in.x, y = in.y, z = in.z;
  if (pick_->SnapPoint(in.x, in.y, &x, &y, &z, 0, 0) == 0) return false;
  *out = {x, y, z};
  *kind = state_.snap_kind;
  return true;
}

// Follows the pattern of SnapPoint, without a kind: out is written only on success.
bool DrawingViewPicking::ConstrainCursorPoint(command::Point3d in, command::Point3d* out) {
  Refresh();
  double x = in.x, y = in.y, z = in.z;
  if (pick_->ConstrainCursorPoint(in.x, in.y, &x, &y, &z) == 0) return false;
  *out = {x, y, z};
  return true;
}

int DrawingViewPicking::Select(input::Selector selector, command::Point2d p1,
                               command::Point2d p2, int mode, int highlight) {
  Refresh();
  // The selectors count from 0 and the selection types from 1, so selector 0 is sent as type 1 and
  // selector 10 as type 11. Reordering the enumeration would change what gets selected.
  return pick_->SelectByType(static_cast<int>(selector) + 1,
                             pick::SelectRect{p1.x, p1.y, p2.x, p2.y, mode, highlight});
}

int DrawingViewPicking::PickEntityAt(double x, double y, int* member) {
  Refresh();
  *member = -1;
  // Any visible primitive, selected or not, locked or not.
  const int hit = pick_->PickEntityAt(x, y, 3, 3, 1, 0, 0, 3);
  // The first cache slot holds the part of the package that was hit as an offset from the
  // package's own index: a hit at 120 with offset 3 gives member 123. Without a part, member stays
  // -1.
  if (hit >= 0 && pick_->cache()[0].sub >= 0) *member = hit + pick_->cache()[0].sub;
  return hit;
}

int DrawingViewPicking::FindNearestEntity(std::uint32_t type_mask, command::Point2d p,
                                          int state_filter, int layer_filter) {
  Refresh();
  // The fixed 1, 0, 0 stand where ScanNearestEntity passes check_tolerance, start_index and
  // expand_mask: the tolerance is checked and the scan starts at index 0.
  return pick_->FindNearestEntity(type_mask, p.x, p.y, state_filter, layer_filter, 1, 0, 0);
}

// Does no search of its own but reads what the last one left in the cache, so call it before
// another search replaces that. The slots are filled from the front, and the first negative index
// ends the list.
std::vector<command::CommandPicks::Hit> DrawingViewPicking::NearestHits() const {
  std::vector<Hit> hits;
  for (int i = 0; i < pick::kPickSlots; ++i) {
    const pick::PickEntry& e = pick_->cache()[i];
    if (e.index < 0) break;
    hits.push_back({e.index, e.distance});
  }
  return hits;
}

int DrawingViewPicking::PickText(command::Point2d p) {
  Refresh();
  return pick_->PickText(p.x, p.y, 3, 3, 1, 0, 1);
}

int DrawingViewPicking::PickPackage(command::Point2d p) {
  Refresh();
  return pick_->PickPackage(p.x, p.y, 3, 3, 1, 0, 1);
}

int DrawingViewPicking::PickPolylineSegment(const geometry::PrimitiveRecord* polyline, double x,
                                            double y, double* distance, int* offset) {
  // A null polyline counts as no hit. There is no Refresh here, so the test uses the settings left
  // by the last call that made one.
  if (polyline == nullptr) return 0;
  return pick_->PickPolylineSegment(polyline, polyline->nrec(), x, y, distance, offset);
}

int DrawingViewPicking::PickEntityEx(const Filter& filter) {
  Refresh();
  return pick_->PickEntityEx(filter);
}

int DrawingViewPicking::PickEntityAll(command::Point2d p, int state_filter, int lock_filter,
                                      int check_tolerance, int start_index) {
  Refresh();
  return pick_->PickEntityAll(p.x, p.y, state_filter, lock_filter, check_tolerance, start_index);
}

int DrawingViewPicking::ScanNearestEntity(std::uint32_t first, command::Point2d p, int state_filter,
                                          int lock_filter, int check_tolerance, int start_index,
                                          std::uint32_t expand_mask) {
  Refresh();
  // The parameter first takes the place in which FindNearestEntity passes its type mask.
  return pick_->FindNearestEntity(first, p.x, p.y, state_filter, lock_filter, check_tolerance,
                                  start_index, expand_mask);
}

double DrawingViewPicking::PickTolerance() const { return pick_->tolerance(); }

void DrawingViewPicking::ResetPickCache() { pick_->ResetPickCache(); }

int DrawingViewPicking::HitTestPrimitive(const geometry::PrimitiveRecord* record, int available,
                                         command::Point2d p, double* distance, int* member) {
  Refresh();
  double d = 0;
  int sub = -1;
  const int hit = pick_->HitTestPrimitive(record, available, p.x, p.y, &d, -1, 0, &sub);
  // Both outputs are optional. The distance is written even on a miss, so it means something only
  // when the return value is not 0, while member is forced to -1 on a miss.
  if (distance) *distance = d;
  if (member) *member = hit ? sub : -1;
  return hit;
}

bool DrawingViewPicking::NearestPointOnEntity(const geometry::PrimitiveRecord* record,
                                              int available, int member, command::Point2d p,
                                              command::Point3d* foot) {
  Refresh();
  double x = 0, y = 0, z = 0;
  // A negative member, such as the -1 that HitTestPrimitive reports for no part, is passed on as
  // 0. foot may be null when only the success matters, and it is left alone on failure.
  if (pick_->NearestPointOnEntity(record, available, member > 0 ? member : 0, p.x, p.y, &x, &y,
                                  &z, 0) == 0)
    return false;
  if (foot) *foot = {x, y, z};
  return true;
}

bool DrawingViewPicking::RectHitTest(int mode, const geometry::PrimitiveRecord* record,
                                     int available, command::Point2d a, command::Point2d b) {
  Refresh();
  return pick_->RectHitTest(mode, record, available, a.x, a.y, b.x, b.y, 0) != 0;
}

void DrawingViewPicking::SelectByAttribute(int kind, int value, bool select, bool redraw) {
  Refresh();
  // The flag is inverted on the way: the PickView takes 0 for selecting and 1 for the opposite.
  pick_->SelectByAttribute(kind, value, select ? 0 : 1, redraw ? 1 : 0, 0);
}

bool DrawingViewPicking::SelectCrossing(command::Point2d a, command::Point2d b, bool redraw) {
  Refresh();
  // The last two fields are those Select fills with mode and highlight, so the mode is fixed at 0
  // here and redraw serves as the highlight flag.
  return pick_->SelectCrossing(pick::SelectRect{a.x, a.y, b.x, b.y, 0, redraw ? 1 : 0}) != 0;
}

}  // namespace view
