/*
 * Draws a floor slab: the user clicks the corners of a polygon, the thickness comes from the
 * settings or from one more point, and the solid's records are added to the drawing. The steps are
 * 0 for the first corner, 1 for further corners and 2 for the top point; after a slab is built the
 * command returns to step 0. The fixed corners are points_[0] to points_[count_ - 1], and
 * points_[count_] is a spare entry that follows the cursor. Two previews share this state:
 * outline_ holds the edges between fixed corners, band_ those that move with the cursor. request_
 * points into band_, so the two must be reset together.
 */
#include "commands/arch/floor_command.h"

#include <cmath>
#include <new>

#include "command/command_view.h"
#include "commands/arch/column_command.h"
#include "commands/arch/solid_faces.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::arch {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;

// Keeps infinite or undefined coordinates out of the corners and the previews.
bool Finite(Point3d p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

CFloor::CFloor() : dialog_(std::make_unique<CFloorDlg>()) {}
CFloor::~CFloor() = default;

int CFloor::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = settings_.Bindings(false);
  for (const draw::SettingBinding& b : settings_.StepBindings(false)) bindings.push_back(b);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  count_ = 0;
  pick_ = SolidPick::kNone;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CFloor::End() {
  // Must come first: erasing needs both outline_ and doc_, which are cleared below.
  DrawOutlinePreview(false);
  outline_.clear();
  band_.clear();
  points_.clear();
  points_.shrink_to_fit();
  count_ = 0;
  step_ = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  pick_ = SolidPick::kNone;
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CFloor::ShowOptionDialog() {
  ShowSolidDialog(*this, *dialog_, settings_, doc_);
  return 0;
}

int CFloor::OptionDialogClosed(int result) {
  if (CloseSolidDialog(*this, *dialog_, result, kSection, false, &settings_, &pick_)) BeginStep();
  return 0;
}

void CFloor::OnInputDone(int result, command::CommandView* view) {
  AnswerSolidPick(*this, &pick_, result, view, doc_, &settings_);
}

// ----- Geometry of the previews

double CFloor::Thickness(bool with_top) const {
  // A fixed height is converted to drawing units. Otherwise the thickness is the signed height
  // difference in the work plane: a first corner at 100 and a top point at 350 give 250, a top
  // point at 40 gives -60. Before the top step it is 0, which keeps the previews flat.
  if (settings_.bHeightCheck == 1) return draw::UnitRatio(doc_) * settings_.Height;
  if (!with_top || count_ == 0) return 0.0;
  return ToWorkPlane(view_, top_).z - ToWorkPlane(view_, points_[0]).z;
}

Point3d CFloor::TopOf(Point3d p, double thickness) const {
  // The shift is made in work plane coordinates, so on a tilted work plane the top moves along
  // that plane's normal and not along the world's z.
  Point3d q = ToWorkPlane(view_, p);
  q.z += thickness;
  return FromWorkPlane(view_, q);
}

// Joins the cursor entry to the last corner and to the first, showing the polygon as it would
// close now. With a thickness and two corners this gives 5 edges: two below, two above and one
// upright at the cursor.
void CFloor::BuildRubberBand() {
  if (count_ == 0 || !doc_) return;
  const int n = count_;
  const Point3d c = points_[n], p0 = points_[0];
  const double t = Thickness(step_ == 2);
  band_.clear();
  if (n >= 2) band_.push_back(Edge3D(*doc_, points_[n - 1], c));
  band_.push_back(Edge3D(*doc_, c, p0));
  if (t != 0 && !LooksAlongWorkPlaneNormal(view_)) {
    const Point3d top_c = TopOf(c, t), top_0 = TopOf(p0, t);
    if (n > 1) band_.push_back(Edge3D(*doc_, TopOf(points_[n - 1], t), top_c));
    band_.push_back(Edge3D(*doc_, top_c, top_0));
    band_.push_back(Edge3D(*doc_, c, top_c));
    // With a single corner outline_ is still empty, so the upright edge at the first corner is
    // drawn here; from two corners on the outline preview supplies it.
    if (n == 1) band_.push_back(Edge3D(*doc_, p0, top_0));
  }
  // Counted before the end marker is added, so the marker is not part of the count.
  const int count = static_cast<int>(band_.size());
  band_.push_back(geometry::EndMarkerRecord());
  // Set again after each rebuild, because growing the vector can move its data.
  request_.rubber_records = band_.data();
  request_.rubber_count = count;
}

// The polygon stays open here, as the closing edge belongs to the rubber band. Three corners with
// a thickness give 2 lower, 2 upper and 3 upright edges.
void CFloor::BuildOutlinePreview() {
  outline_.clear();
  if (count_ < 2 || !doc_) return;
  const double t = Thickness(step_ == 2);
  for (int i = 1; i < count_; ++i) outline_.push_back(Edge3D(*doc_, points_[i - 1], points_[i]));
  if (t != 0) {
    for (int i = 1; i < count_; ++i)
      outline_.push_back(Edge3D(*doc_, TopOf(points_[i - 1], t), TopOf(points_[i], t)));
    for (int i = 0; i < count_; ++i)
      outline_.push_back(Edge3D(*doc_, points_[i], TopOf(points_[i], t)));
  }
}

// Draws or erases exactly what outline_ holds now, so it has to be called with false before
// outline_ is rebuilt or cleared; otherwise the old edges stay on the screen.
void CFloor::DrawOutlinePreview(bool on) {
  if (!doc_) return;
  for (const PrimitiveRecord& r : outline_) doc_->DrawRecord(&r, on ? 1 : 0);
}

void CFloor::DrawOver(void* dc, command::CommandView* view) {
  if (!view || !doc_ || view->Document() != doc_ || outline_.empty()) return;
  view->DrawRecordsSelected(dc, outline_.data(), static_cast<int>(outline_.size()));
}

// ----- Steps

void CFloor::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else {
    row.only_this_document = true;
    row.prompt = step_ == 2 ? kPromptTop : settings_.bHeightCheck == 1 ? kPromptNext : 0;
    if (step_ == 2) {
      row.shape = command::kShapeLine3D;
      row.anchor3d = points_[0];
    }
    BuildRubberBand();
    row.preview = request_.rubber_records;
    row.preview_count = request_.rubber_count;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CFloor::UpdateRubberBand() {
  if (!request_.rubber_records || step_ == 0 || count_ == 0) return;
  const Point3d cursor = request_.world;
  if (!Finite(cursor)) return;
  // The corner is not fixed yet: count_ stays as it is and the next move overwrites the entry.
  if (step_ == 1) points_[count_] = cursor;
  if (step_ == 2) top_ = cursor;
  BuildRubberBand();
}

// OnPoint fills the entry after the new corner before it calls this, which relies on the spare
// entries left by the previous call. After false the command has been ended with a message, so
// callers return at once.
bool CFloor::EnsureRoom() {
  try {
    if (points_.empty()) points_.resize(kPointBlock);
    if (static_cast<int>(points_.size()) < count_ + 20) points_.resize(points_.size() + kPointBlock);
  } catch (const std::bad_alloc&) {
    EndWithMessage(kMessageMemory);
    return false;
  }
  return true;
}

void CFloor::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    // Cleared before the choice is carried out, so it cannot be taken a second time.
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  if (draw::StepsBack(request_)) {
    if (step_ == 0) {
      band_.clear();
      outline_.clear();
      draw::BackFromFirstStep(*this, true);
      return;
    }
    if (step_ == 1 && view) {
      const draw::ListMenu menu(platform::MessageText(kMenu));
      menu.Show(*this, view->ClientToScreen(request_.cursor));
    }
    // Stepping back from the top point returns to the corners, which are all kept.
    if (step_ == 2) step_ = 1;
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  // Input that cannot be used changes nothing; the same step is posted again.
  if (!view || request_.button != 1 || !view->Document() || !Finite(p) ||
      (step_ > 0 && view->Document() != doc_)) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    count_ = 0;
    if (!EnsureRoom()) return;
    // The first corner decides which view and drawing the floor belongs to; later points from
    // another drawing are refused above.
    view_ = view;
    doc_ = view->Document();
    SetView(view);
    SetDocument(doc_);
    // Entry 1 is the cursor entry and starts on the corner, so the rubber band has no length until
    // the cursor moves.
    points_[0] = points_[1] = p;
    count_ = 1;
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    // With 2 corners the click fixes entry 2, count_ becomes 3 and entry 3 follows the cursor.
    points_[count_] = p;
    ++count_;
    points_[count_] = p;
    if (!EnsureRoom()) return;
    DrawOutlinePreview(false);
    BuildOutlinePreview();
    DrawOutlinePreview(true);
    BeginStep();
    return;
  }
  DrawOutlinePreview(false);
  outline_.clear();
  band_.clear();
  top_ = p;
  BuildAndRestart();
}

void CFloor::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuBack: RemoveLastPoint(); break;
    case kMenuRestart: Restart(); break;
    // Returns instead of breaking because Finish posts the next step itself, or ends the command.
    case kMenuFinish: Finish(); return;
    default: break;
  }
  BeginStep();
}

void CFloor::Finish() {
  // Up to one corner simply starts over, two beep and keep the corners, and three or more make a
  // polygon.
  if (count_ <= 1) {
    Restart();
    BeginStep();
    return;
  }
  if (count_ == 2) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // The polygon is closed: the entry after the last point is the first.
  points_[count_] = points_[0];
  if (settings_.bHeightCheck != 1) {
    step_ = 2;
    // Starts the top at the first corner, so the thickness is 0 until the cursor moves.
    top_ = points_[0];
    BeginStep();
    return;
  }
  DrawOutlinePreview(false);
  outline_.clear();
  band_.clear();
  BuildAndRestart();
}

void CFloor::BuildAndRestart() {
  if (!BuildFloor()) {
    EndWithMessage(kMessageMemory);
    return;
  }
  count_ = 0;
  step_ = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  BeginStep();
}

void CFloor::RemoveLastPoint() {
  DrawOutlinePreview(false);
  if (count_ > 0) --count_;
  if (count_ == 0) {
    step_ = 0;
    band_.clear();
    request_.rubber_records = nullptr;
    request_.rubber_count = 0;
  } else {
    // The cursor entry falls back onto the new last corner: going from 3 corners to 2, entry 2
    // takes the value of entry 1.
    points_[count_] = points_[count_ - 1];
    if (view_) view_->SetLastPoint(points_[count_ - 1]);
    BuildRubberBand();
  }
  BuildOutlinePreview();
  DrawOutlinePreview(true);
}

// Posts no step, so the caller has to call BeginStep afterwards.
void CFloor::Restart() {
  DrawOutlinePreview(false);
  outline_.clear();
  band_.clear();
  count_ = 0;
  step_ = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
}

int CFloor::OnUndo(int) {
  // Before the first corner 0 is returned and nothing is done; from then on the answer is 1, and
  // at the top step undo just beeps.
  if (step_ == 0) return 0;
  if (step_ == 1) {
    RemoveLastPoint();
    BeginStep();
  } else {
    platform::ErrorBeep();
  }
  return 1;
}

int CFloor::OnRedo(int) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

bool CFloor::BuildFloor() {
  if (!doc_ || count_ < 3) return false;
  try {
    // Copies one entry more than there are corners, the last being the closing point: 4 corners
    // give 5 points.
    std::vector<Point3d> polygon(points_.begin(), points_.begin() + count_ + 1);
    polygon[count_] = polygon[0];
    const double t = Thickness(true);
    int group = settings_.Group;
    // The scope holds a pointer to group, which is declared first and so outlives it, and it stays
    // open until AddSolid has returned.
    draw::GroupScope scope(doc_, settings_.bGroupChange == 1, &group, settings_.bGroupCont == 1);
    const std::vector<PrimitiveRecord> records =
        SolidRecords(*doc_, SlabFromPolygon(view_, std::move(polygon), t));
    return AddSolid(doc_, records) >= 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace commands::arch
