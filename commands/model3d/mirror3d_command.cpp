/*
 * Mirrors the selected primitives through a plane in space, fixed by one point, a picked face, a
 * line and a point, or three points. The option dialog edits a copy of the settings; once it
 * closes with OK, the selection is cut down to primitives that can be mirrored, and step_ counts
 * the inputs from 1. BeginStep posts the request for the current step and OnPoint takes the
 * answer, filling p1_, p2_ and p3_ until MakeMirrorPlane can build the plane. Finish then edits
 * the records and either ends the command or asks for the next selection.
 */
#include "commands/model3d/mirror3d_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::model3d {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;

namespace {

// Largest group number accepted; Clamp, ExchangeData and OnOK all test against it, so the limit
// changes in one place.
constexpr int kMaxGroup = 65535;
constexpr char kSection[] = "Mirror";

namespace f = geometry::fields;

// Exact equality of two entered points: a plane needs distinct ones.
bool Same(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// The rows point into this object's own fields, so a list must not outlive the settings it came
// from. The command builds a new list from s_ for each load and save.
std::vector<draw::SettingBinding> Mirror3DSettings::Bindings() {
  return {
      {"Type3D", &Type3D, 0},           {"Leave", &Leave, 0},
      {"Group", &Group, 0},             {"GroupNo", &GroupNo, 1},
      {"IncrementG", &IncrementG, 1},   {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},     {"PolyNotReverse", &PolyNotReverse, 1},
  };
}

// An unknown kind falls back to 0 because the kinds have no nearest neighbour, while a group
// number goes to the closer limit: Type3D 9 becomes 0, GroupNo 70000 becomes 65535. OnPoint and
// BeginStep cast Type3D to the enum unchecked and rely on this.
void Mirror3DSettings::Clamp() {
  if (Type3D < 0 || Type3D > 5) Type3D = 0;
  GroupNo = std::clamp(GroupNo, 0, kMaxGroup);
}

// ----- Pictures 464-469: the letters X, Y and Z, a triangle (a face), a
// slanted line with a dot (a line and a point) and three dots.

ui::Picture Mirror3DPicture(int kind) {
  ui::Picture p(20, 20, ui::kSilver);
  const ui::Rgb ink = ui::kBlack;
  switch (kind) {
    case 0:
      p.Line(5, 4, 14, 15, ink);
      p.Line(14, 4, 5, 15, ink);
      break;
    case 1:
      p.Line(5, 4, 9, 9, ink);
      p.Line(14, 4, 9, 9, ink);
      p.Line(9, 9, 9, 15, ink);
      break;
    case 2:
      p.Line(5, 4, 14, 4, ink);
      p.Line(14, 4, 5, 15, ink);
      p.Line(5, 15, 14, 15, ink);
      break;
    case 3:
      p.Line(3, 16, 16, 16, ink);
      p.Line(16, 16, 9, 3, ink);
      p.Line(9, 3, 3, 16, ink);
      break;
    case 4:
      p.Line(3, 16, 12, 3, ink);
      p.Circle(15, 13, 1, ink, true);
      break;
    // Kind 5, and any number outside 0 to 4, gets the three dots, so there is a picture for every
    // argument.
    default:
      p.Circle(4, 15, 1, ink, true);
      p.Circle(10, 4, 1, ink, true);
      p.Circle(16, 14, 1, ink, true);
      break;
  }
  return p;
}

namespace {
// Each lambda captures its kind by value, so a picture drawn after the loop has ended still gets
// its own number.
void RegisterMirror3DPictures() {
  for (int kind = 0; kind < 6; ++kind)
    ui::RegisterPicture(kMirror3DBitmaps[kind], [kind] { return Mirror3DPicture(kind); });
}
}  // namespace

// ----- Dialog 30849

const ui::DialogTemplate& CMirror3DDlg::Template() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid for every dialog.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    static const char* const kNames[6] = {"X軸に垂直な面", "Y軸に垂直な面", "水平面",
                                          "指示した面", "線分と点", "３点"};
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ミラー(3D)";
    t.controls.push_back({ControlKind::GroupBegin, -1, "編集方法"});
    // Picture 0 starts a new row and the other five carry kRow to stand beside it. The order of
    // kNames must match the plane kinds, since the index is stored as Type3D.
    for (int i = 0; i < 6; ++i)
      t.controls.push_back({ControlKind::Picture, kKindButtons[i], "", kNames[i], i ? kRow : 0u});
    const ui::ControlDecl rest[] = {
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kLeave, "元データを残す(&N)"},
        {ControlKind::CheckBox, kGroup, "グループ変更(&G)"},
        {ControlKind::SpinEdit, kGroupNo, "", "group number", kRow},
        {ControlKind::Button, kGroupFree, "*", "the first free group number", kRow},
        {ControlKind::Button, kGroupPick, "図面", "the group of a figure", kRow | kOwner},
        {ControlKind::CheckBox, kGroupCont, "連続(&R)"},
        {ControlKind::CheckBox, kGroupEach, "個別(&P)", "", kRow},
        {ControlKind::CheckBox, kPolyNotReverse, "ポリラインの方向を反転しない(&F)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CMirror3DDlg::CMirror3DDlg() : ui::CCommandDialog(Template()) {
  place_at_cursor = 0;
  // Registration comes before the loop below, which loads the pictures by the same names.
  RegisterMirror3DPictures();
  for (int i = 0; i < 6; ++i) pictures_[i].LoadPicture(kMirror3DBitmaps[i]);
}

// Makes the six picture buttons act as one radio group: exactly the chosen one is down and
// checked. The choice stays in chosen_ and reaches the settings only when ExchangeData saves.
void CMirror3DDlg::Choose(int kind) {
  chosen_ = kind;
  for (int i = 0; i < 6; ++i) {
    pictures_[i].m_bDown = i == kind ? 1 : 0;
    SetChecked(kKindButtons[i], i == kind);
  }
}

void CMirror3DDlg::OnInitDialog() {
  // The command shows the same dialog object again after a group pick, so the flag from the last
  // showing has to be cleared.
  group_pick = false;
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementG;
  SetEnabled(kGroupFree, doc != nullptr);
  UpdateData(false);
  // ExchangeData does not load the plane kind into the buttons, so it is set here, with 0 for a
  // value out of range.
  Choose(values.Type3D >= 0 && values.Type3D <= 5 ? values.Type3D : 0);
}

// Moves values between the settings and the controls, to the settings when save is true. A group
// text that is no number from 0 to 65535 leaves the former GroupNo in place, without a message;
// OnOK does the complaining, and only while the group box is ticked.
bool CMirror3DDlg::ExchangeData(bool save) {
  Mirror3DSettings& v = values;
  ExchangeCheck(save, kLeave, &v.Leave);
  ExchangeCheck(save, kGroup, &v.Group);
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  ExchangeCheck(save, kPolyNotReverse, &v.PolyNotReverse);
  if (!save) {
    SetText(kGroupNo, platform::FormatC("%d", v.GroupNo));
    return true;
  }
  long n = 0;
  if (platform::ParseLongExact(Text(kGroupNo), &n) && n >= 0 && n <= kMaxGroup)
    v.GroupNo = static_cast<int>(n);
  v.Type3D = chosen_;
  v.IncrementG = Spin(kGroupNo).int_step;
  return true;
}

void CMirror3DDlg::OnCommand(int id) {
  for (int kind = 0; kind < 6; ++kind)
    if (id == kKindButtons[kind]) return Choose(kind);
  if (id == kGroupFree) {
    draw::TakeFreeGroup(*this, doc, {kGroup, kGroupNo, kGroupFree, kGroupPick, kGroupCont}, false);
    return;
  }
  // Picking a group from the drawing needs the dialog out of the way, so it closes as if by OK.
  // The flag is set first because OnOK reads it to skip the number check, and the command reads it
  // after closing. If the dialog is still open afterwards, the flag is taken back.
  if (id == kGroupPick) {
    group_pick = true;
    PressButton(1);
    if (is_open()) group_pick = false;
  }
}

// Touching the number or one of its two options ticks the group box too, so that the entry takes
// effect; EditCheckOn can switch this help off.
void CMirror3DDlg::OnControlChanged(int id) {
  if (!draw::EditCheckOn()) return;
  if (id == kGroupNo || id == kGroupCont || id == kGroupEach) SetChecked(kGroup, true);
}

// Returning before the base call keeps the dialog open on a bad number. An empty text is let
// through, as is any text while the group box is clear or a group is about to be picked.
void CMirror3DDlg::OnOK() {
  if (!group_pick && Checked(kGroup) && !Text(kGroupNo).empty()) {
    long n = 0;
    if (!platform::ParseLongExact(Text(kGroupNo), &n) || n < 0 || n > kMaxGroup) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageGroup, platform::kMbOk);
      return;
    }
  }
  ui::CCommandDialog::OnOK();
}

// ----- The command

CMirror3D::CMirror3D() : dialog_(std::make_unique<CMirror3DDlg>()) {}
CMirror3D::~CMirror3D() = default;

int CMirror3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  running_ = true;
  view_ = view;
  doc_ = document;
  // The bindings point into s_, so loading fills the settings in place; Clamp follows because
  // stored values may be out of range.
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (command::CommandApp* app = command::TheCommandApp())
    draw::LoadSettings(*app, kSection, bindings);
  s_.Clamp();
  step_ = 0;
  cycler_.Reset();
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  AfterSelection();
  return 1;
}

// Takes the selected flag off primitives that cannot be mirrored and tells whether any remain.
// With two lines and one unsupported primitive selected, the lines stay and the result is true.
bool CMirror3D::CheckSelection() {
  if (!doc_) return false;
  bool any = false;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc_->records(), doc_->used_count())) {
    const PrimitiveRecord& r = doc_->records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected)) continue;
    if (IsMirror3DType(r.type()))
      any = true;
    else
      doc_->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
  }
  // AfterSelection and OnSelectionDone decide by the stored count, so it is renewed after flags
  // were cleared.
  doc_->CountSelected();
  return any;
}

// Common gate to the plane input, reached from Start, from the closed dialog and from a finished
// selection. step_ becomes 1 only with something to mirror; otherwise a selection is requested and
// control comes back through OnSelectionDone.
void CMirror3D::AfterSelection() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return;
  }
  if (!CheckSelection()) {
    edit::DropSelection(doc_);
    RequestSelection();
    return;
  }
  step_ = 1;
  BeginStep();
}

// The selection is redrawn or dropped while doc_ is still set; view_ and doc_ are cleared last. A
// second call finds doc_ null and skips the drawing.
int CMirror3D::End() {
  if (doc_) {
    if (edit::KeepSelOn())
      doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    else
      edit::DropSelection(doc_);
  }
  step_ = 0;
  running_ = false;
  group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

void CMirror3D::BackToDialogOrEnd() {
  draw::DialogOrEnd(*this);
}

// The dialog works on a copy, so cancelling leaves s_ as it was.
int CMirror3D::ShowOptionDialog() {
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

// Any result but 1 ends the command. The settings are saved before the branch for a group pick, so
// choices made in the dialog are kept even if that pick is never finished.
int CMirror3D::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, kSection, bindings);
  }
  group_pick_ = dialog_->group_pick;
  // Detour for a group pick: the figure request ends in OnInputDone, which puts the group into s_
  // and asks for the dialog again. The selection is looked at only after a later OK.
  if (group_pick_) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 1;
  }
  AfterSelection();
  return 1;
}

void CMirror3D::OnInputDone(int result, command::CommandView* view) {
  // When TakePickedGroup returns false, group_pick_ stays set and the dialog stays away, so the
  // next input counts as a group pick again. Other results reopen the dialog, with the old number
  // if nothing was picked.
  if (result == 1 && group_pick_ && !edit::TakePickedGroup(*this, view, &s_.GroupNo, &s_.Group))
    return;
  group_pick_ = false;
  RequestOptionDialog();
}

int CMirror3D::OnSelectionDone(int result, command::CommandView* view) {
  // The view's document takes precedence over the one from Start, and doc_ follows it. The count
  // is tested before the result, so any result goes on as long as something is selected.
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    if (view) view_ = view;
    doc_ = doc;
    AfterSelection();
    return 1;
  }
  if (result == 2)
    BackToDialogOrEnd();
  else
    RequestSelection();
  return 1;
}

// step_ is above 0 exactly while a plane is being entered, and undo is refused then, since the
// steps depend on the present selection and records.
int CMirror3D::OnUndo(int) { return edit::RefuseUndoWhileHeld(step_ > 0); }

// Posts the request for the current step_ and plane kind without changing either, so it also
// serves to repeat a step after a refused or ignored input. With no view the plan kinds of input
// are used.
void CMirror3D::BeginStep() {
  const bool plan = !view_ || view_->IsPlan();
  const int point_kind = plan ? command::kKindPoint2D : command::kKindPoint3D;
  const int pick_kind = plan ? command::kKindSelect : 14;
  draw::StepRow row;
  row.only_this_document = true;
  int band = 0;  // rubber-band lines from rubber1 (1) or rubber1 and rubber2 (2)
  const auto kind = static_cast<MirrorPlaneKind>(s_.Type3D);
  switch (kind) {
    case MirrorPlaneKind::kX:
    case MirrorPlaneKind::kY:
    case MirrorPlaneKind::kZ:
      row.prompt = kPromptPoint;
      row.input_kind = point_kind;
      break;
    case MirrorPlaneKind::kFace:
      row.prompt = kPromptFace;
      row.input_kind = pick_kind;
      row.snap = 0;
      break;
    case MirrorPlaneKind::kLinePoint:
      if (step_ == 1) {
        row.prompt = kPromptLine;
        row.input_kind = pick_kind;
        row.snap = 0;
      } else {
        row.prompt = kPromptPoint;
        row.input_kind = point_kind;
        // The band starts at rubber1_, the spot on the line that TakeReferenceLine found.
        band = 1;
      }
      break;
    case MirrorPlaneKind::kThreePoints:
      row.prompt = step_ == 1 ? kPromptFirst : step_ == 2 ? kPromptSecond : kPromptThird;
      row.input_kind = point_kind;
      // No band at step 1, one line from the first point at step 2, and two lines from the first
      // and second points at step 3.
      band = step_ - 1;
      break;
  }
  if (band > 0) {
    row.shape = plan ? (band == 1 ? command::kShapeLine2D : command::kShapeTwoLines2D)
                     : (band == 1 ? command::kShapeLine3D : 12);
    row.anchor = {rubber1_.x, rubber1_.y};
    row.second_anchor = {rubber2_.x, rubber2_.y};
    row.anchor3d = rubber1_;
  }
  draw::PostStep(*this, &request_, row, doc_);
  request_.second_anchor3d = rubber2_;
}

// Step and earlier points are kept, so only the last input has to be given again.
void CMirror3D::Refuse() {
  platform::ErrorBeep();
  BeginStep();
}

// Returns the index of the record meant by a pick, or -1 if it cannot serve as reference. For a
// polyline or polygon that is the picked edge, index + member, not the head.
int CMirror3D::PickReference(command::CommandView* view, Point2d at, std::uint32_t mask) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return -1;
  int member = 0;
  int index = edit::PickFigureWithCycling(view, at, mask, cycler_, &member, 3, 0);
  // Each round goes one level down into nested compounds, and the depth limit ends the loop even
  // if the nesting never does.
  for (int depth = 0; index >= 0 && depth <= edit::kMaxCompoundDepth; ++depth) {
    const PrimitiveRecord* r = doc->RecordAt(index);
    const int start = edit::CompoundPickStart(*doc, index, true);
    if (start == -2) return -1;
    if (start >= 0) {
      // A block, package or face with holes: one of its members is meant.
      index = edit::PickFigureWithCycling(view, at, mask, cycler_, &member, 3, start);
      continue;
    }
    switch (r->type()) {
      case geometry::OBJ_LINE: {
        // Only x and y count here, as both ends share one height; a line shorter than 1e-6 in both
        // has no direction. As a face it also needs a height t above 0, or there is no wall to
        // take.
        const bool extent = std::fabs(Get(r, f::line::x1) - Get(r, f::line::x2)) >= 1e-6 ||
                            std::fabs(Get(r, f::line::y1) - Get(r, f::line::y2)) >= 1e-6;
        if (!extent) return -1;
        if (mask == kFaceMask && !(Get(r, f::line::t) > 0)) return -1;
        break;
      }
      case geometry::OBJ_3DLINE: {
        // The largest of the three differences is tested, so an upright line with equal x and y
        // still passes.
        const double d = std::max({std::fabs(Get(r, f::line3d::x1) - Get(r, f::line3d::x2)),
                                   std::fabs(Get(r, f::line3d::y1) - Get(r, f::line3d::y2)),
                                   std::fabs(Get(r, f::line3d::z1) - Get(r, f::line3d::z2))});
        if (d < 1e-6) return -1;
        break;
      }
      case geometry::OBJ_POLYLINE:
        // Curve control polygons are no reference.
        if (Get(r, f::polyline::polyid) > 1 || member <= 0) return -1;
        break;
      case geometry::OBJ_3DPOLY:
        // Member 0 is the head record, which is no edge.
        if (member <= 0) return -1;
        break;
      default:
        return -1;
    }
    // An arc edge is refused, since the code that follows reads straight edges by their two end
    // points.
    if (doc->RecordAt(index + member)->type() == geometry::OBJ_ARC) return -1;
    return index + member;
  }
  return -1;
}

// Sets p1_, p2_ and p3_ to three points of the picked face, or returns false. The index must come
// from PickReference, which has already ruled out arcs and lines without length.
bool CMirror3D::TakeReferenceFace(int at) {
  const PrimitiveRecord* r = doc_->RecordAt(at);
  // A free line with height is an upright wall. From (0,0) to (4,0) with h 0 and t 3 it gives
  // (0,0,0), (4,0,0) and (0,0,3).
  if (r->type() == geometry::OBJ_LINE && !(r->flag() & geometry::kFlagMember)) {
    const double h = Get(r, f::line::h), t = Get(r, f::line::t);
    if (!(t > 0)) return false;
    p1_ = {Get(r, f::line::x1), Get(r, f::line::y1), h};
    p2_ = {Get(r, f::line::x2), Get(r, f::line::y2), h};
    p3_ = {p1_.x, p1_.y, h + t};
    return true;
  }
  // A member of a polyline or a 3D polygon: find its head. The loops of a
  // face with holes are members themselves, so the walk ends at the first
  // polygon head, not at the first record that is no member.
  auto is_head = [](const PrimitiveRecord* r) {
    return r->type() == geometry::OBJ_3DPOLY || r->type() == geometry::OBJ_POLYLINE;
  };
  int head = at;
  while (head > 0 && !is_head(doc_->RecordAt(head)) &&
         (doc_->RecordAt(head)->flag() & geometry::kFlagMember))
    --head;
  const PrimitiveRecord* h = doc_->RecordAt(head);
  // A head the picked record does not belong to (a line of a package after
  // another member's polygon) gives no plane.
  if (at - head >= std::max<int>(h->nrec(), 1)) return false;
  // A polyline lies level at its height, so any three points at that z that are not in line will
  // do; the 10 is just a leg length.
  if (h->type() == geometry::OBJ_POLYLINE) {
    const double z = Get(h, f::polyline::h);
    p1_ = {0, 0, z};
    p2_ = {10, 0, z};
    p3_ = {0, 10, z};
    return true;
  }
  if (h->type() != geometry::OBJ_3DPOLY || h->nrec() < 3 || at == head) return false;
  auto start = [&](int i) {
    const PrimitiveRecord* e = doc_->RecordAt(i);
    return Point3d{Get(e, f::line3d::x1), Get(e, f::line3d::y1), Get(e, f::line3d::z1)};
  };
  auto end = [&](int i) {
    const PrimitiveRecord* e = doc_->RecordAt(i);
    return Point3d{Get(e, f::line3d::x2), Get(e, f::line3d::y2), Get(e, f::line3d::z2)};
  };
  p1_ = start(at);
  p2_ = end(at);
  // The third point comes from the neighbouring edge: the next one's end, or for the last edge the
  // previous one's start. With a triangle's head at 20 and edges 21 to 23, picking 22 uses the end
  // of 23, and picking 23 uses the start of 22. At least two edges are needed, hence the nrec test
  // above.
  p3_ = at == head + h->nrec() - 1 ? start(at - 1) : end(at + 1);
  return true;
}

// Sets p1_ and p2_ to the ends of the picked edge and rubber1_ to the point on it nearest the
// pick. In a plan view it reads plan_pick_, which OnPoint must have set before the call.
bool CMirror3D::TakeReferenceLine(command::CommandView* view, int at, Point2d pick) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!picks) return false;
  const PrimitiveRecord* r = doc_->RecordAt(at);
  const Point2d from = view->IsPlan() ? plan_pick_ : pick;
  Point3d q;
  if (!picks->NearestPointOnEntity(r, 1, 0, from, &q)) return false;
  if (r->type() == geometry::OBJ_LINE) {
    const double h = Get(r, f::line::h), t = Get(r, f::line::t);
    const double x1 = Get(r, f::line::x1), y1 = Get(r, f::line::y1);
    const double x2 = Get(r, f::line::x2), y2 = Get(r, f::line::y2);
    // The height of the nearest point tells which side of the wall was meant. With h 0 and t 3, a
    // z of 3 means the top edge, while 1.2 means an upright edge. The comparison is exact, so it
    // counts on the nearest point carrying the edge's own height.
    if (q.z == h || q.z == h + t) {
      // The bottom or top edge of the wall face.
      p1_ = {x1, y1, q.z};
      p2_ = {x2, y2, q.z};
    } else {
      // An upright edge at an end.
      const bool first = q.x == x1 && q.y == y1;
      p1_ = {first ? x1 : x2, first ? y1 : y2, h};
      p2_ = {p1_.x, p1_.y, h + t};
    }
  } else if (r->type() == geometry::OBJ_3DLINE) {
    p1_ = {Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)};
    p2_ = {Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2)};
  } else {
    return false;
  }
  rubber1_ = q;
  return true;
}

// Takes the answer to the step BeginStep posted, read from request_. Inputs that complete the
// plane leave the switch by break and reach Finish; the earlier ones raise step_, post the next
// step and return.
void CMirror3D::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    // Going back from the first step leaves the plane input: to the dialog if the selection is to
    // be kept, otherwise to a new selection. From later steps it goes down by one, and the point
    // entered anew overwrites the old one.
    if (step_ <= 1) {
      if (edit::KeepSelOn()) {
        BackToDialogOrEnd();
      } else {
        edit::DropSelection(doc_);
        step_ = 0;
        RequestSelection();
      }
      return;
    }
    --step_;
    BeginStep();
    return;
  }
  if (r.button != 1 || !doc_) {
    BeginStep();
    return;
  }
  const Point3d p = r.world;
  const Point2d pick = edit::PlanOrViewPoint(view ? view : view_, r);
  MirrorPlane plane;
  switch (static_cast<MirrorPlaneKind>(s_.Type3D)) {
    case MirrorPlaneKind::kX:
    case MirrorPlaneKind::kY:
    case MirrorPlaneKind::kZ:
      // One point is enough, as the other two are set 10 units away along the plane's axes. For
      // kind 0 and the point (5,2,0) they are (5,12,0) and (5,2,10), which gives the plane x = 5.
      p1_ = p2_ = p3_ = p;
      if (s_.Type3D == 0) p2_.y += 10, p3_.z += 10;
      if (s_.Type3D == 1) p2_.x += 10, p3_.z += 10;
      if (s_.Type3D == 2) p2_.x += 10, p3_.y += 10;
      break;
    case MirrorPlaneKind::kFace: {
      const int at = PickReference(view, pick, kFaceMask);
      if (at < 0 || !TakeReferenceFace(at)) return Refuse();
      break;
    }
    case MirrorPlaneKind::kLinePoint:
      if (step_ == 1) {
        plan_pick_ = {p.x, p.y};
        const int at = PickReference(view, pick, kLineMask);
        if (at < 0 || !TakeReferenceLine(view, at, pick)) return Refuse();
        step_ = 2;
        BeginStep();
        return;
      }
      // p1_ and p2_ are the line's ends here. Other points on the line pass this test and are
      // caught by MakeMirrorPlane.
      if (Same(p, p1_) || Same(p, p2_)) return Refuse();
      p3_ = p;
      break;
    case MirrorPlaneKind::kThreePoints:
      if (step_ == 1) {
        p1_ = rubber1_ = p;
        step_ = 2;
        BeginStep();
        return;
      }
      if (step_ == 2) {
        if (Same(p, p1_)) return Refuse();
        p2_ = rubber2_ = p;
        step_ = 3;
        BeginStep();
        return;
      }
      if (Same(p, p1_) || Same(p, p2_)) return Refuse();
      p3_ = p;
      break;
  }
  // Points in one line give no plane: it is refused like a point given twice.
  if (!MakeMirrorPlane(p1_, p2_, p3_, &plane)) return Refuse();
  Finish(plane);
}

void CMirror3D::Finish(const MirrorPlane& plane) {
  // After a failure EndWithMessage has already been called, so neither the step nor the selection
  // is touched here.
  if (!MirrorSelection(plane)) return;
  step_ = 0;
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  // The command stays running with its settings and asks for the next figures to mirror.
  edit::DropSelection(doc_);
  RequestSelection();
}

// Edits the records through the plane, working from the index BeginSelectionEdit returns to the
// end of the table. False means that call failed and nothing was mirrored here.
bool CMirror3D::MirrorSelection(const MirrorPlane& plane) {
  document::COrvaneDoc* doc = doc_;
  edit::SelectionEditOptions options;
  options.keep = s_.Leave != 0;
  options.group = {s_.Group, s_.GroupNo, s_.GroupContinue, s_.GroupEach};
  int change_groups = 1;  // every mirror renumbers when asked to
  const int first = edit::BeginSelectionEdit(doc, &options, &change_groups);
  if (first < 0) {
    edit::RedrawSelection(doc, true);
    EndWithMessage(kMessageFull);
    return false;
  }
  // The edit may have moved the number on, so it is stored for the next mirror of this run.
  s_.GroupNo = options.group.number;
  bool rebuild = false;
  // Read only after BeginSelectionEdit, so that the pointer is the one valid once that call is
  // done.
  PrimitiveRecord* rec = doc->records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(rec, doc->used_count(), first)) {
    PrimitiveRecord* r = rec + p.index;
    if (!(r->flag() & geometry::kFlagSelected)) continue;
    if (MirrorPrimitive3D(r, p.count, plane, doc)) rebuild = true;
    // Runs after the reflection, on the points already mirrored. Mirroring can turn a
    // counterclockwise outline clockwise, and this step is what keeps the direction when the
    // option is on.
    if (s_.PolyNotReverse) ReversePrimitive3D(r, p.count, plane);
  }
  doc->NoteRecordsChanged();
  // Rebuilding waits until the walk is over, because the loop holds pointers and indices into the
  // table that compacting can invalidate. The count is renewed last, from the final records.
  if (rebuild) {
    // Block references reflected get their packages built anew.
    doc->RegenerateBlockReferences(first);
    doc->Compact();
    doc->CountSelected();
  }
  if (edit::KeepSelOn())
    doc->DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    edit::RedrawSelection(doc, true);
  doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::model3d
