/*
 * Draws regular polygons in 3D: the options dialog fills the settings, then step_ 0 takes the
 * centre and step_ 1 the second point. The rubber band and the stored figure both get their
 * corners from Vertices(), so they follow the same geometry. A measure button closes the dialog
 * with a pick kind, which pick_ carries through the input that follows until OnInputDone() stores
 * the result and reopens the dialog. Once a polygon is stored the command returns to step 0 for
 * the next one.
 */
#include "commands/model3d/space_polygon_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/model3d/solid_kit.h"
#include "commands/model3d/space_arc_figures.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;

}  // namespace

// ----- Dialog 30848

const ui::DialogTemplate& CRPolygon3DDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "3D多角形";
    t.controls = {
        {ControlKind::Label, -1, "辺数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of sides", kRow},
        {ControlKind::Button, kSidesEval, "A", "", kRow},
        {ControlKind::GroupBegin, -1, "作図方法"},
        {ControlKind::Radio, kFixedRadius, "半径固定(&F)"},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, kRadiusEval, "A", "", kRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius", kRow | kOwner},
        {ControlKind::Radio, kRadiusByPoint, "半径指定(&D)"},
        {ControlKind::Radio, kFixedSide, "辺長固定(&L)"},
        {ControlKind::SpinEdit, kSide, "", "side length", kRow},
        {ControlKind::Button, kSideEval, "A", "", kRow},
        {ControlKind::Button, kSidePick, "図面", "measure the side length", kRow | kOwner},
        {ControlKind::GroupEnd, -1, ""},
    };
    draw::AddGroupRow(&t.controls, kGroupRow3D);
    const ui::ControlDecl rest[] = {
        // Below the part of the dialog that is shown.
        {ControlKind::CheckBox, kSideMiddle, "辺の中点方向を指示(&M)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CRPolygon3DDlg::CRPolygon3DDlg() : draw::CRPolygonDlg(Template()) {}

void CRPolygon3DDlg::OnInitDialog() {
  draw::CRPolygonDlg::OnInitDialog();
  SetVisible(kSideMiddle, false);
}

void CRPolygon3DDlg::OnCommand(int id) {
  // The pick kind noted in `pick` is what OptionDialogClosed() reads to start the right
  // measurement; other ids go to the base class.
  if (id == kGroupPick) {
    draw::CloseToMeasure(*this, &pick, draw::PolygonPick::kGroup);
    return;
  }
  draw::CRPolygonDlg::OnCommand(id);
}

// ----- The command

CRPolygon3D::CRPolygon3D() : dialog_(std::make_unique<CRPolygon3DDlg>()) {}
CRPolygon3D::~CRPolygon3D() = default;

// Ties keys to member addresses and defaults, so one list serves both reading in Start() and
// saving in OptionDialogClosed(). The save passes false, which keeps IncrementG out of what is
// written.
std::vector<draw::SettingBinding> CRPolygon3D::Settings(bool with_read_only) {
  std::vector<draw::SettingBinding> t = {
      {"Type", &method_, 0},           {"Plan", &plan_, 0},
      {"RPolygonNum", &sides_, 3},     {"IncrementN", &sides_step_, 1},
      {"RadiusA", &radius_, 1000.0},   {"Side", &side_, 1000.0},
      {"IncrementR", &radius_step_, 1.0}, {"IncrementS", &side_step_, 1.0},
      {"Group", &group_on_, 0},        {"GroupNo", &group_no_, 1},
      {"GroupCont", &group_cont_, 0}};
  // The group's spin step is read but kept in memory only.
  if (with_read_only) t.push_back({"IncrementG", &group_step_, 1});
  return t;
}

int CRPolygon3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Settings(true))) return 0;
  // Values out of range read as their defaults.
  if (method_ < 0 || method_ > 2) method_ = 0;
  // A stored count of 2, for example, becomes 3, the fewest sides that enclose an area.
  if (sides_ < 3 || sides_ > draw::CRPolygonDlg::kMaxSides) sides_ = 3;
  if (group_no_ < 0 || group_no_ > draw::kMaxGroup) group_no_ = 1;
  plan_ = 0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  pick_ = draw::PolygonPick::kNone;
  // The members above are set first because the callback, BeginStep(), reads step_ and doc_.
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CRPolygon3D::End() {
  preview_.clear();
  step_ = 0;
  pick_ = draw::PolygonPick::kNone;
  return command::CCommand::End();
}

int CRPolygon3D::ShowOptionDialog() {
  CRPolygon3DDlg& d = *dialog_;
  d.method = method_;
  d.side_middle = plan_;
  d.sides = sides_;
  d.radius = radius_;
  d.side = side_;
  d.group_on = group_on_;
  d.group_no = group_no_;
  d.group_cont = group_cont_;
  d.sides_step = sides_step_;
  d.radius_step = radius_step_;
  d.side_step = side_step_;
  d.group_step = group_step_;
  // Cleared so that a measure request from an earlier showing is not taken for a new one.
  d.pick = draw::PolygonPick::kNone;
  d.doc = doc_;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CRPolygon3D::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  CRPolygon3DDlg& d = *dialog_;
  method_ = d.method;
  // The 3D polygon has no side-middle direction: the shared key stays 0.
  plan_ = 0;
  sides_ = d.sides;
  radius_ = d.radius;
  side_ = d.side;
  group_on_ = d.group_on;
  group_no_ = d.group_no;
  group_cont_ = d.group_cont;
  sides_step_ = d.sides_step;
  radius_step_ = d.radius_step;
  side_step_ = d.side_step;
  group_step_ = d.group_step;
  // Saved before the pick is looked at, so values typed ahead of pressing a measure button are
  // kept as well.
  draw::SaveSettings(kSection, Settings(false));
  pick_ = d.pick;
  d.pick = draw::PolygonPick::kNone;
  if (pick_ == draw::PolygonPick::kGroup) {
    RequestSolidPick(*this, SolidPick::kGroup);
    return 0;
  }
  if (pick_ != draw::PolygonPick::kNone) {
    RequestSolidPick(*this, SolidPick::kLength);
    return 0;
  }
  step_ = 0;
  BeginStep();
  return 0;
}

// Takes the answer to a measurement started by OptionDialogClosed(). A length that could not be
// taken leaves radius_ and side_ as they were and the dialog still comes back; a group pick that
// returns false leaves without reopening it.
void CRPolygon3D::OnInputDone(int result, command::CommandView* view) {
  if (pick_ == draw::PolygonPick::kGroup) {
    if (!draw::TakePickedGroup(*this, result, view, &group_no_, &group_on_)) return;
  } else {
    double value = 0;
    if (pick_ != draw::PolygonPick::kNone && TakePickedLength(result, doc_, &value)) {
      if (pick_ == draw::PolygonPick::kRadius) radius_ = value;
      if (pick_ == draw::PolygonPick::kSide) side_ = value;
    }
  }
  pick_ = draw::PolygonPick::kNone;
  RequestOptionDialog();
}

// ----- Geometry

draw::PolygonSizing CRPolygon3D::Sizing() const {
  return {sides_, method_, false, radius_, side_};
}

// Maps both points into the work plane, computes the corners in 2D and maps them back with the
// centre's depth pc.z. The second point's own depth is not used, so the polygon stays parallel to
// the plane even when that point lies off it. A four-sided polygon comes back as five points.
std::vector<Point3d> CRPolygon3D::Vertices(Point3d c, Point3d d) const {
  const PlaneMap plane{view_, true};
  const Point3d pc = plane.ToPlane(c), pd = plane.ToPlane(d);
  const double drafter = view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
  const draw::PolygonSizing sizing = Sizing();
  const draw::PolygonGeometry g = draw::CRPolygon::CalcPolygonGeometry(
      sizing, {pc.x, pc.y}, {pd.x, pd.y}, draw::UnitRatio(doc_), drafter);
  const std::vector<Point2d> flat = draw::CRPolygon::PolygonVertices(sizing, {pc.x, pc.y}, g);
  std::vector<Point3d> v;
  v.reserve(flat.size());
  for (const Point2d& p : flat) v.push_back(plane.ToWorld({p.x, p.y, pc.z}));
  return v;
}

bool CRPolygon3D::CreatePolygon() {
  const std::vector<Point3d> v = Vertices(centre_, point_);
  draw::GroupScope group(doc_, group_on_ != 0, &group_no_, group_cont_ != 0);
  // The records are built here, whatever became of the preview.
  const std::vector<PrimitiveRecord> records = SpaceChainRecords(doc_, v, true);
  const int count = static_cast<int>(records.size()) - 1;  // without the end marker
  if (draw::CommitFigure(*this, doc_, records.data(), count, kMessageFull) < 0) {
    step_ = 0;
    return false;
  }
  return true;
}

// ----- Steps

void CRPolygon3D::BuildPreview() {
  const int n = sides_ >= 3 ? sides_ : 3;
  preview_.clear();
  LinePreview lines;
  for (int k = 0; k < n; ++k) lines.Add(doc_, centre_, centre_);
  preview_ = lines.lines();
  preview_.push_back(geometry::EndMarkerRecord());
}

void CRPolygon3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    preview_.clear();
    row.prompt = kPromptCentre;
  } else {
    BuildPreview();
    row.prompt = kPromptPoint;
    row.only_this_document = true;
    row.shape = command::kShapeLine3D;
    row.anchor3d = centre_;
    // The row points into preview_, so the vector must not be resized while this step waits for
    // input. The count leaves out the end marker.
    row.preview = preview_.data();
    row.preview_count = static_cast<int>(preview_.size()) - 1;
  }
  draw::PostStep(*this, &request_, row, doc_);
  // Has to follow PostStep(), which is handed the request and may rewrite it. The second point
  // then starts out equal to the centre.
  if (step_ == 1) request_.world = centre_;
}

void CRPolygon3D::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  const std::vector<Point3d> v = Vertices(centre_, request_.world);
  namespace f = geometry::fields::line3d;
  const int n = static_cast<int>(preview_.size()) - 1;
  // Edge k joins corner k to corner k + 1. For three sides v holds four points, so edge 2 ends on
  // v[3], the repeat of v[0], and closes the outline.
  for (int k = 0; k < n && k + 1 < static_cast<int>(v.size()); ++k) {
    Set(&preview_[k], f::x1, v[k].x);
    Set(&preview_[k], f::y1, v[k].y);
    Set(&preview_[k], f::z1, v[k].z);
    Set(&preview_[k], f::x2, v[k + 1].x);
    Set(&preview_[k], f::y2, v[k + 1].y);
    Set(&preview_[k], f::z2, v[k + 1].z);
  }
}

void CRPolygon3D::OnPoint(command::CommandView* view) {
  if (StepBackAnswer(request_)) {
    if (step_ == 0) {
      LeaveFirstStep(*this);
      return;
    }
    preview_.clear();
    step_ = 0;
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    centre_ = request_.world;
    // The view that gave the centre settles the work plane and the document for the whole polygon.
    view_ = view;
    doc_ = view->Document();
    step_ = 1;
    BeginStep();
    return;
  }
  point_ = request_.world;
  if (method_ == 1) {
    const PlaneMap plane{view_, true};
    const Point3d a = plane.ToPlane(centre_), b = plane.ToPlane(point_);
    if (a.x == b.x && a.y == b.y && a.z == b.z) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
  }
  preview_.clear();
  // On failure the command has ended, so no new step may be posted.
  if (!CreatePolygon()) return;
  step_ = 0;
  BeginStep();
}

}  // namespace commands::model3d
