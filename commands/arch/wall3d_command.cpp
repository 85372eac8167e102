/*
 * Collects base points one click at a time, shows the growing wall as preview lines, and turns the
 * points into solid pieces. step_ drives it: 0 waits for the first point, 1 for further points, 2
 * for a top point, which is asked for only when no fixed height is set. OnPoint sorts out menu
 * choices, step-back answers and clicks, and BeginStep posts the input for the step that results.
 * points_ holds world coordinates, while heights are added and measured along z of the work plane.
 * outline_ shows the segments already entered and preview_ the one at the cursor.
 */
#include "commands/arch/wall3d_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::arch {

namespace {
using model3d::kGroupRow;
using H = model3d::HeightRowIds;
// PutMeasured tells measurements apart by these tags, so they must differ from each other and from
// kPickGroup, which shares the picks table.
constexpr int kPickHeight = model3d::kPickLength, kPickWidth = model3d::kPickLength + 1;
}  // namespace

const ui::DialogTemplate& CWall3D::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "壁(3D)";
    model3d::AddHeightRow(&t.controls, "高さ(&H)");
    const ui::ControlDecl width[] = {
        {ControlKind::Label, -1, "幅(&W)"},
        {ControlKind::SpinEdit, kWidth, "", "wall width", kRow},
        {ControlKind::Button, kWidthZero, "0", "", kRow},
        {ControlKind::Button, kWidthEval, "A", "", kRow},
        {ControlKind::Button, kWidthPick, "図面", "measure the width", kRow | ui::kControlOwnerDrawn},
        {ControlKind::CheckBox, kWidthCheck, "幅(&W)", "", ui::kControlDisabled | ui::kControlHidden},
    };
    t.controls.insert(t.controls.end(), std::begin(width), std::end(width));
    draw::AddGroupRow(&t.controls, kGroupRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::CheckBox, kEachPackage, "要素ごとのパッケージ化(&P)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

// The tables tie control ids to the addresses of this object's members, so the members must stay
// where they are for as long as the dialog uses the tables.
CWall3D::CWall3D() : SolidCommand(kSection, Template()) {
  model3d::SolidDialog& d = dialog();
  d.reals = {{H::kField, &height, &height_step}, {kWidth, &width, &width_step}};
  d.checks = {{H::kCheck, &height_on}, {kWidthCheck, &width_on}, {kEachPackage, &each_package}};
  d.picks = {{H::kPick, kPickHeight}, {kWidthPick, kPickWidth}, {kGroupRow.pick, model3d::kPickGroup}};
  d.buttons = {{H::kField, 0, 0, H::kZero, H::kSign, H::kEval},
               {kWidth, 0, 0, kWidthZero, 0, kWidthEval}};
  d.ticks = {{H::kField, H::kCheck}, {kWidth, kWidthCheck}};
}

std::vector<draw::SettingBinding> CWall3D::Values() {
  std::vector<draw::SettingBinding> t = {{"Height", &height, 1000.0},
                                         {"bHeightCheck", &height_on, 1},
                                         {"Width", &width, 200.0},
                                         {"bWidthCheck", &width_on, 1}};
  group_.AddBindings(&t);
  t.push_back({"bEachPackage", &each_package, 1});
  return t;
}

std::vector<draw::SettingBinding> CWall3D::Steps() {
  return {{"HeightInc", &height_step, 1.0},
          {"WidthInc", &width_step, 1.0},
          {"GroupInc", &group_.step, 1}};
}

// The width is kept as its absolute value, however it was stored or typed.
bool CWall3D::CheckValues() {
  width = std::fabs(width);
  return true;
}

void CWall3D::ResetPoints() {
  width = std::fabs(width);
  points_.clear();
  closed_ = false;
  top_ = moving_ = {};
  outline_.Clear();
}

void CWall3D::PutMeasured(int tag, double value) {
  if (tag == kPickHeight) draw::PutMeasuredValue(value, &height, &height_on);
  if (tag == kPickWidth) draw::PutMeasuredValue(value, &width, &width_on);
}

int CWall3D::End() {
  points_.clear();
  outline_.Clear();
  Redraw();
  return SolidCommand::End();
}

// In step 2 the height runs from the first base point, not the last: with plane z 100 there and
// 2600 at the top point it is 2500. BuildWall measures the same way, so preview and wall agree.
double CWall3D::DrawingHeight() const {
  if (step_ == 2 && !points_.empty()) {
    const model3d::PlaneMap plane = Plane(true);
    return plane.ToPlane(top_).z - plane.ToPlane(points_.front()).z;
  }
  return height_on ? height * LengthFactor() : 0.0;
}

// The point goes through plane coordinates so that e acts along the plane's normal, also when the
// work plane is tilted in the world.
Point3d CWall3D::Raised(Point3d p, double e) const {
  const model3d::PlaneMap plane = Plane(true);
  Point3d q = plane.ToPlane(p);
  q.z += e;
  return plane.ToWorld(q);
}

void CWall3D::MakeRubberBand() {
  preview_.Clear();
  if (points_.empty()) return;
  const Point3d last = points_.back();
  preview_.Add(document(), last, moving_);
  const double e = DrawingHeight();
  // Seen along the normal, the raised lines would fall on the base lines, so only the base line is
  // shown.
  if (e == 0 || model3d::LooksAlongPlaneNormal(view())) return;
  preview_.Add(document(), Raised(last, e), Raised(moving_, e));
  preview_.Add(document(), moving_, Raised(moving_, e));
  // With one point the outline is still empty, so the upright at the start has to come from here;
  // later MakeOutline draws it.
  if (points_.size() == 1) preview_.Add(document(), points_[0], Raised(points_[0], e));
}

// Three points with a height give seven lines: two at the base, two at the top and three uprights.
void CWall3D::MakeOutline() {
  outline_.Clear();
  if (points_.size() < 2) return;
  const double e = DrawingHeight();
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    outline_.Add(document(), points_[i], points_[i + 1]);
    if (e != 0) outline_.Add(document(), Raised(points_[i], e), Raised(points_[i + 1], e));
  }
  if (e != 0)
    for (const Point3d& p : points_) outline_.Add(document(), p, Raised(p, e));
}

void CWall3D::Redraw() {
  if (view()) view()->InvalidateView();
}

void CWall3D::DrawOver(void* dc, command::CommandView* view) {
  if (!view || view->Document() != document() || outline_.empty()) return;
  view->DrawRecordsSelected(dc, outline_.lines().data(), outline_.count());
}

void CWall3D::BeginStep() {
  if (step_ == 0) {
    preview_.Clear();
    Post(kPromptFirst, false);
    return;
  }
  MakeRubberBand();
  Post(step_ == 2 ? kPromptTop : height_on ? kPromptNext : 0, true, true);
}

// Only the point the current step asks for follows the cursor. top_ feeds DrawingHeight, so in
// step 2 the raised lines move with it.
void CWall3D::UpdateRubberBand() {
  if (request_.rubber_records == nullptr) return;
  if (step_ == 1) moving_ = request_.world;
  if (step_ == 2) top_ = request_.world;
  MakeRubberBand();
  RefreshPreview();
}

int CWall3D::OnUndo(int) {
  if (step_ == 0) return 0;
  if (step_ == 1) {
    StepBack();
    return 1;
  }
  platform::ErrorBeep();
  return 1;
}

int CWall3D::OnRedo(int) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

// Taking the only point back returns to step 0. Otherwise moving_ is put on the new last point, so
// the rubber band starts there with no length until the cursor moves.
void CWall3D::StepBack() {
  if (!points_.empty()) points_.pop_back();
  if (points_.empty()) {
    step_ = 0;
  } else {
    moving_ = points_.back();
    if (view()) view()->SetLastPoint(points_.back());
  }
  MakeOutline();
  Redraw();
  BeginStep();
}

void CWall3D::Restart() {
  points_.clear();
  MakeOutline();
  Redraw();
  step_ = 0;
  BeginStep();
}

bool CWall3D::BuildWall() {
  const double f = LengthFactor();
  const model3d::PlaneMap plane = Plane(true);
  Wall3DShape shape;
  // Only the typed height takes the length factor; one measured between picked points is in
  // drawing units already.
  shape.height = height_on ? height * f
                           : plane.ToPlane(top_).z - plane.ToPlane(points_.front()).z;
  shape.width = std::fabs(width) * f;
  shape.closed = closed_;
  shape.each_package = each_package != 0;
  // WallPieces raises along z, so it gets plane coordinates, and its faces are turned back to
  // world coordinates before they are placed.
  std::vector<Point3d> in_plane;
  for (const Point3d& p : points_) in_plane.push_back(plane.ToPlane(p));
  std::optional<std::vector<Piece>> pieces = WallPieces(in_plane, shape);
  if (!pieces) return false;
  for (Piece& piece : *pieces)
    for (Loop& face : piece.faces) face = plane.ToWorld(face);
  return model3d::PlacePieces(document(), group_, *pieces);
}

void CWall3D::AfterBuild(bool built) {
  preview_.Clear();
  outline_.Clear();
  Redraw();
  if (!built) {
    model3d::EndForMemory(*this);
    return;
  }
  points_.clear();
  closed_ = false;
  step_ = 0;
  BeginStep();
}

void CWall3D::Finish() {
  if (height_on) {
    AfterBuild(BuildWall());
    return;
  }
  step_ = 2;
  // The height shown first is that of the last base point above the first one, so 0 on a level
  // base line.
  top_ = moving_ = points_.back();
  BeginStep();
}

void CWall3D::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0 && request_.button == 0 && request_.key != command::kKeyEscape) {
    const int choice = menu_choice;
    // The choice is used up before it is acted on, or the next call without a view would carry it
    // out again. Clearing closed_ leaves it set only by the close entry.
    menu_choice = -1;
    closed_ = false;
    switch (choice) {
      case kMenuBack: StepBack(); return;
      case kMenuRestart: Restart(); return;
      case kMenuClose:
        // Closing needs at least three points, since two would only lead back along the same
        // segment.
        if (points_.size() <= 2) {
          platform::ErrorBeep();
          BeginStep();
          return;
        }
        closed_ = true;
        Finish();
        return;
      case kMenuFinish:
        // A single point makes no segment, so finishing there starts the entry again instead of
        // building.
        if (points_.size() <= 1) {
          Restart();
          return;
        }
        Finish();
        return;
      default: BeginStep(); return;
    }
  }
  // Stepping back leaves the command from step 0, opens the menu in step 1, and from step 2
  // returns to step 1 with the base points kept.
  if (model3d::StepBackAnswer(request_)) {
    if (step_ == 0) {
      preview_.Clear();
      outline_.Clear();
      model3d::LeaveFirstStep(*this);
    } else if (step_ == 1) {
      command::CommandView* v = this->view();
      const command::Point2i at = v ? v->ClientToScreen(request_.cursor) : command::Point2i{};
      draw::ListMenu(platform::MessageText(kMenuText)).Show(*this, at);
      BeginStep();
    } else {
      step_ = 1;
      BeginStep();
    }
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  if (step_ == 0) {
    TakeOver(view);
    points_.assign(1, p);
    moving_ = p;
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    const Point3d last = points_.back();
    // A repeat of the last point is dropped without a beep; one that differs from it only along
    // the normal gets the beep below.
    if (p.x == last.x && p.y == last.y && p.z == last.z) {
      BeginStep();
      return;
    }
    // A segment of no length in the work plane cannot be raised.
    const model3d::PlaneMap plane = Plane(true);
    if (SamePlanPoint(plane.ToPlane(p), plane.ToPlane(last))) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    points_.push_back(p);
    moving_ = p;
    MakeOutline();
    Redraw();
    BeginStep();
    return;
  }
  top_ = p;
  AfterBuild(BuildWall());
}

}  // namespace commands::arch
