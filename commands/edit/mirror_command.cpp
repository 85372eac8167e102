/*
 * Runs the interactive mirror command, from option dialog and selection through the picked axis to
 * the changed records. Start loads the settings and opens the dialog or goes straight to the
 * selection, and AfterSelection then asks for the axis. BeginStep posts the request, and OnPoint
 * turns the answer into a MirrorLine, tries it on the selection and hands it to MirrorSelection.
 * They share step_: 0 while no axis is asked, 1 for the first point or the segment, 2 for the
 * second point. The dialog edits its own copy of the settings, which the command takes back on OK.
 */
#include "commands/edit/mirror_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_attributes.h"
#include "geometry/curve_points.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

// Upper bound of a group number, used by Clamp for stored values and by the dialog for typed ones,
// so that both accept the same range.
constexpr int kMaxGroup = 65535;
// How far the second point of a mirror line through one point lies.
constexpr double kLineLength = 10000.0;


}  // namespace

// The entries point into this object, so the list must not outlive it. The third values equal the
// member initialisers in the header; change both together.
std::vector<draw::SettingBinding> MirrorSettings::Bindings() {
  return {
      {"Type", &Type, 0},          {"Detail", &Detail, 0},
      {"TKaiten", &TKaiten, 0},    {"TXGenten", &TXGenten, 0},
      {"TYGenten", &TYGenten, 0},  {"TBlock", &TBlock, 0},
      {"Leave", &Leave, 0},        {"Group", &Group, 0},
      {"GroupNo", &GroupNo, 1},    {"IncrementG", &IncrementG, 1},
      {"GroupContinue", &GroupContinue, 0}, {"GroupEach", &GroupEach, 0},
      {"PolyNotReverse", &PolyNotReverse, 1},
  };
}

// Runs after loading and again after the dialog. OnPoint treats a type other than 0 to 2 as a
// picked segment, so a stray 7 must become 0 here. A group number of 70000 becomes 65535.
void MirrorSettings::Clamp() {
  if (Type < 0 || Type > 3) Type = 0;
  GroupNo = std::clamp(GroupNo, 0, kMaxGroup);
}

// Filled by position, so the order must follow the fields of MirrorOptions: text angle,
// left-right, top-bottom, block upside.
MirrorOptions MirrorSettings::options() const {
  return {TKaiten != 0, TXGenten != 0, TYGenten != 0, TBlock != 0};
}

// ----- Dialog 141

const ui::DialogTemplate& CMirrorDlg::Template() {
  // Built on the first call and shared by later dialogs.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ミラー";
    t.controls = {
        {ControlKind::GroupBegin, -1, "編集方法"},
        {ControlKind::Button, kTypeButtons[0], "水平", "mirror about a horizontal line"},
        {ControlKind::Button, kTypeButtons[1], "垂直", "mirror about a vertical line", kRow},
        {ControlKind::Button, kTypeButtons[2], "２点", "mirror about a line through two points",
         kRow},
        {ControlKind::Button, kTypeButtons[3], "線分", "mirror about a picked segment", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kLeave, "元データを残す(&R)"},
        {ControlKind::CheckBox, kGroup, "グループ変更(&G)"},
        {ControlKind::SpinEdit, kGroupNo, "", "group number", kRow},
        {ControlKind::Button, kGroupFree, "*", "the first free group number", kRow},
        {ControlKind::Button, kGroupPick, "図面", "the group of a figure", kRow | kOwner},
        {ControlKind::CheckBox, kGroupCont, "連続(&C)", "", kRow},
        {ControlKind::CheckBox, kGroupEach, "個別(&P)", "", kRow},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>"},
        {ControlKind::GroupBegin, kTextFrame, "文字の配置"},
        {ControlKind::CheckBox, kTextAngle, "文字の角度を考慮(&K)"},
        {ControlKind::CheckBox, kTextX, "横方向原点位置の反転(&H)"},
        {ControlKind::CheckBox, kTextY, "縦方向原点位置の反転(&V)"},
        {ControlKind::CheckBox, kBlock, "ブロック内部の文字の上下を反転(&B)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kPolyNotReverse, "ポリラインの方向を反転しない(&F)"},
    };
    return t;
  }();
  return kTemplate;
}

CMirrorDlg::CMirrorDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CMirrorDlg::ShowDetail(bool open) {
  // A closed detail part is hidden and disabled, but its boxes keep their state, and ExchangeData
  // reads them either way.
  for (int id : {kTextFrame, kTextAngle, kTextX, kTextY, kBlock, kPolyNotReverse}) {
    SetVisible(id, open);
    SetEnabled(id, open);
  }
  SetText(kDetail, platform::MessageText(open ? kDetailOpen : kDetailClosed));
  // Written at once, not in ExchangeData, because the detail button decides from this value which
  // way to toggle.
  values.Detail = open ? 1 : 0;
}

void CMirrorDlg::OnInitDialog() {
  group_pick = false;
  // The pushed button is held apart from values.Type, which follows when ExchangeData saves. The
  // range is tested again because values is public and can be set without Clamp.
  pushed_ = values.Type >= 0 && values.Type <= 3 ? values.Type : 0;
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementG;
  SetEnabled(kGroupFree, doc != nullptr);
  UpdateData(false);
  ShowDetail(values.Detail != 0);
}

bool CMirrorDlg::ExchangeData(bool save) {
  MirrorSettings& v = values;
  ExchangeCheck(save, kLeave, &v.Leave);
  ExchangeCheck(save, kGroup, &v.Group);
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  ExchangeCheck(save, kTextAngle, &v.TKaiten);
  ExchangeCheck(save, kTextX, &v.TXGenten);
  ExchangeCheck(save, kTextY, &v.TYGenten);
  ExchangeCheck(save, kBlock, &v.TBlock);
  ExchangeCheck(save, kPolyNotReverse, &v.PolyNotReverse);
  if (!save) {
    SetText(kGroupNo, platform::FormatC("%d", v.GroupNo));
    return true;
  }
  // A number that does not parse or is out of range leaves the former one in place, and the save
  // still succeeds. OnOK has already refused such a text if the group box is ticked, so this
  // matters when the box is off or a figure is to be picked.
  long n = 0;
  if (platform::ParseLongExact(Text(kGroupNo), &n) && n >= 0 && n <= kMaxGroup)
    v.GroupNo = static_cast<int>(n);
  v.Type = pushed_;
  v.IncrementG = Spin(kGroupNo).int_step;
  return true;
}

void CMirrorDlg::OnCommand(int id) {
  for (int t = 0; t < 4; ++t) {
    if (id == kTypeButtons[t]) {
      pushed_ = t;
      SetEnabled(id, true);  // drawn again
      return;
    }
  }
  if (id == kDetail) return ShowDetail(values.Detail == 0);
  if (id == kGroupFree) {
    draw::TakeFreeGroup(*this, doc, {kGroup, kGroupNo, kGroupFree, kGroupPick, kGroupCont}, false);
    return;
  }
  // Picking a figure closes the dialog through OK, so that the other entries are saved too. The
  // flag is set first because OnOK reads it to skip the number check; if the dialog stays open
  // after all, it is taken back.
  if (id == kGroupPick) {
    group_pick = true;
    PressButton(1);
    if (is_open()) group_pick = false;
  }
}

void CMirrorDlg::OnControlChanged(int id) {
  if (!draw::EditCheckOn()) return;
  // Changing the number, or ticking one of the two boxes, implies that a group is wanted.
  // Unticking them leaves the group box as it is.
  if (id == kGroupNo || ((id == kGroupCont || id == kGroupEach) && Checked(id)))
    SetChecked(kGroup, true);
}

void CMirrorDlg::OnOK() {
  // The number is checked when it will be used: not with the group box off, and not when a picked
  // figure is about to supply it. Returning before the base call keeps the dialog open for
  // correction.
  if (!group_pick && Checked(kGroup)) {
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

CMirror::CMirror() : dialog_(std::make_unique<CMirrorDlg>()) {}
CMirror::~CMirror() = default;

int CMirror::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  running_ = true;
  view_ = view;
  doc_ = document;
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  // Defaults go in before loading, so values left from an earlier run of this object do not remain
  // when there is no application object to load from.
  draw::ResetSettings(bindings);
  if (command::CommandApp* app = command::TheCommandApp())
    draw::LoadSettings(*app, "Mirror", bindings);
  s_.Clamp();
  step_ = 0;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  AfterSelection();
  return 1;
}

// Reached from Start, from the closed dialog and from a finished selection, so it must cope with
// an empty selection itself: it asks for one and is entered again through OnSelectionDone.
void CMirror::AfterSelection() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return;
  }
  // Figures that cannot be mirrored leave the selection.
  bool any = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc_->records(), doc_->used_count())) {
    geometry::PrimitiveRecord& r = doc_->records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected)) continue;
    if (IsMirrorable(r.type()))
      any = true;
    else
      doc_->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
  }
  // Flags were cleared above, so the count is taken anew. Of five selected figures with two that
  // cannot be mirrored, the command goes on with three; with none left it asks again.
  doc_->CountSelected();
  if (!any) {
    DropSelection(doc_);
    RequestSelection();
    return;
  }
  step_ = 1;
  BeginStep();
}

int CMirror::End() {
  // The selection is handled while doc_ is still set, and the pointers are cleared last. The test
  // covers a call without a document.
  if (doc_) {
    if (KeepSelOn())
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    else
      DropSelection(doc_);
  }
  step_ = 0;
  running_ = false;
  group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

void CMirror::BackToDialogOrEnd() {
  draw::DialogOrEnd(*this);
}

int CMirror::ShowOptionDialog() {
  // The dialog gets a copy, so closing it without OK leaves s_ untouched.
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CMirror::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  // The settings are clamped before they are saved, so the store receives values in range.
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Mirror", bindings);
  }
  group_pick_ = dialog_->group_pick;
  // The figure is picked with the dialog closed; OnInputDone opens it again afterwards, and no
  // mirroring starts on this path.
  if (group_pick_) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 1;
  }
  AfterSelection();
  return 1;
}

void CMirror::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && group_pick_) {
    // The picked number goes into s_, which ShowOptionDialog copies into the dialog when it
    // reopens. On false the flag stays set and the dialog stays closed, so the pick is still in
    // progress.
    if (!TakePickedGroup(*this, view, &s_.GroupNo, &s_.Group)) return;
  }
  group_pick_ = false;
  RequestOptionDialog();
}

int CMirror::OnSelectionDone(int result, command::CommandView* view) {
  // The selection may have been finished in another view, so view and document are taken from
  // there when given.
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    if (view) view_ = view;
    doc_ = doc;
    AfterSelection();
    return 1;
  }
  // Looked at only when nothing is selected: result 2 goes back to the dialog or ends, while other
  // results ask for a selection again.
  if (result == 2)
    BackToDialogOrEnd();
  else
    RequestSelection();
  return 1;
}

int CMirror::OnUndo(int) {
  // A step above 0 means that a selection is held and waits for its axis. Redo comes through here
  // as well.
  return RefuseUndoWhileHeld(step_ > 0);
}

// Posts the request that fits the type and step_, without changing either. OnPoint therefore calls
// it again after a refused input to repeat the same question.
void CMirror::BeginStep() {
  draw::StepRow row;
  if (s_.Type == 3) {
    row.prompt = kPromptLine;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
  } else if (s_.Type == 2 && step_ == 2) {
    row.prompt = kPromptSecond;
    row.input_kind = command::kKindSelect;
    // The second point is shown with a line drawn from the first one, so first_ must be set before
    // step_ becomes 2.
    row.shape = command::kShapeLine2D;
    row.anchor = {first_.x, first_.y};
    row.only_this_document = true;
  } else {
    row.prompt = s_.Type == 2 ? kPromptFirst : kPromptPoint;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

bool CMirror::FindMirrorLine(command::CommandView* view, command::Point2d p, MirrorLine* line) {
  // The pick accepts polylines too, but the record found must itself be a line or a 3D line; for
  // other types the result is false and OnPoint asks again.
  const int index = draw::PickFigureAt(view, p, command::kPickLines | command::kPickPolylines);
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (index < 0 || !doc) return false;
  const geometry::PrimitiveRecord* r = doc->RecordAt(index);
  namespace f = geometry::fields;
  if (r->type() == geometry::OBJ_LINE) {
    const double x1 = Get(r, f::line::x1), y1 = Get(r, f::line::y1), x2 = Get(r, f::line::x2),
                 y2 = Get(r, f::line::y2);
    // With both differences below 1e-6 the segment gives no usable direction for an axis.
    if (std::fabs(x2 - x1) < 1e-6 && std::fabs(y2 - y1) < 1e-6) return false;
    *line = MakeMirrorLine(x1, y1, x2, y2);
    return true;
  }
  if (r->type() == geometry::OBJ_3DLINE) {
    *line = MakeMirrorLine(Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::x2),
                           Get(r, f::line3d::y2));
    return true;
  }
  return false;
}

void CMirror::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // Stepping back from the second point returns to the first. From the first it returns to the
  // dialog if the selection is to be kept, and otherwise drops the selection and asks for a new
  // one.
  if (draw::StepsBack(r)) {
    if (step_ == 2) {
      step_ = 1;
      BeginStep();
    } else if (KeepSelOn()) {
      BackToDialogOrEnd();
    } else {
      DropSelection(doc_);
      step_ = 0;
      RequestSelection();
    }
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point3d p = r.world;
  MirrorLine line;
  switch (s_.Type) {
    case 0:
    case 1: {
      // The axis follows the drafter if it is on. With the drafter at 30 degrees, type 0 gives an
      // axis at 30 and type 1 one at 120.
      double angle = view && view->DrafterOn() ? view->DrafterAngle() : 0.0;
      if (s_.Type == 1) angle += 90.0;
      geometry::NormalizeAngleDeg(&angle);
      double x2 = 0, y2 = 0;
      // One point and an angle fix the axis; the second point, 10000 units along it, just gives
      // MakeMirrorLine its two points.
      geometry::CalcPointOnCircle(p.x, p.y, kLineLength, angle, &x2, &y2);
      line = MakeMirrorLine(p.x, p.y, x2, y2);
      break;
    }
    case 2:
      if (step_ == 1) {
        first_ = p;
        step_ = 2;
        BeginStep();
        return;
      }
      // Two equal points define no line. step_ stays 2, so the second point is asked again and the
      // first is kept.
      if (p.x == first_.x && p.y == first_.y && p.z == first_.z) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      line = MakeMirrorLine(first_.x, first_.y, p.x, p.y);
      break;
    default:
      if (!FindMirrorLine(view, {p.x, p.y}, &line)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      break;
  }
  // An axis so far off that a figure would lose itself (a short line's ends
  // rounding into one point, a coordinate past the largest number), which
  // the save would drop: nothing is mirrored, and the axis is asked again.
  const MirrorOptions options = s_.options();
  // The trial uses the same line and options as the real run and comes before MirrorSelection
  // opens its undo step, so a refusal leaves no step behind.
  if (doc_ && !SelectionKeepsItsFigures(*doc_, [&](geometry::PrimitiveRecord* run, int count) {
        MirrorPrimitive(run, count, line, options);
      })) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // On false the command has already ended and doc_ is null, so nothing more may be done here.
  if (!MirrorSelection(line)) return;
  AfterMirror();
}

void CMirror::AfterMirror() {
  // With the selection kept the command ends, and End draws it; otherwise the command stays active
  // and asks for the next figures, with the same settings.
  step_ = 0;
  if (KeepSelOn()) {
    End();
    return;
  }
  DropSelection(doc_);
  RequestSelection();
}

bool CMirror::MirrorSelection(const MirrorLine& line) {
  document::COrvaneDoc* doc = doc_;
  std::vector<std::uint8_t> used(kGroupMapBytes);
  // The groups in use are noted before copies exist, so that the renumbering below can tell old
  // numbers from new ones.
  if (s_.Group && s_.GroupEach) doc->GetUsedGroups(used.data(), 1);
  int first = 0;
  if (s_.Leave) {
    RedrawSelection(doc, true);
    doc->BeginUndoStep();
    int count = 0;
    // Duplicating needs the selection gathered behind the other records.
    first = doc->MoveSelectionToEnd(&first, &count) == 1 ? doc->DuplicateFrom(first) : -1;
    if (first >= 0) {
      CloneOleItems(*doc, *doc, first);
      doc->MarkSelectionCreated();
    }
  } else {
    RedrawSelection(doc, false);
    doc->BeginUndoStep();
    doc->Compact();
    // The clone keeps the drawing's live-record count as it was.
    first = doc->CloneSelectionForEdit();
  }
  // Both branches report failure by a negative index. No record has been mirrored at this point;
  // the originals are drawn again and the command ends with a message.
  if (first < 0) {
    RedrawSelection(doc, true);
    EndWithMessage(kMessageFull);
    return false;
  }
  if (s_.Group) {
    if (s_.GroupEach) {
      RenumberGroupsAfterCopy(*doc, used.data(), first);
      // The records from first on are flagged selected again, and the number flagged becomes the
      // selected count.
      doc->set_selected_count(doc->SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1));
    } else {
      if (s_.GroupContinue) {
        // The free number is written back to s_, so the next mirror in this run searches from
        // there. A result of 0 or less keeps the present number.
        const int free = doc->GetFreeGroup(s_.GroupNo);
        if (free > 0) s_.GroupNo = free;
      }
      SetSelectionAttribute(doc, geometry::kAttrGroup, s_.GroupNo);
    }
  }
  const MirrorOptions options = s_.options();
  bool rebuilt = false;
  // Fetched after the copying and group changes, just before the loop works on the records
  // directly.
  geometry::PrimitiveRecord* rec = doc->records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(rec, doc->used_count(), first)) {
    geometry::PrimitiveRecord* r = rec + p.index;
    if (!(r->flag() & geometry::kFlagSelected)) continue;
    if (MirrorPrimitive(r, p.count, line, options)) rebuilt = true;
    // Mirroring turns the sense of a polyline round. The corners (0,0), (1,0), (1,1) run
    // counter-clockwise; about the y axis they become (0,0), (-1,0), (-1,1), which runs clockwise,
    // and reversing their order restores the sense.
    if (s_.PolyNotReverse &&
        (r->type() == geometry::OBJ_POLYLINE || r->type() == geometry::OBJ_3DPOLY))
      geometry::ReversePolyline(r, p.count);
  }
  doc->NoteRecordsChanged();
  // Blocks, dimensions and leaders carry geometry derived from their own values, so they are
  // rebuilt once all figures have been mirrored. Compacting and counting follow because the
  // rebuild changes the records.
  if (rebuilt) {
    doc->RegenerateBlockReferences(first);
    doc->RegenerateDimensions(first);
    doc->RegenerateLeaders(first);
    doc->Compact();
    doc->CountSelected();
  }
  if (KeepSelOn())
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    RedrawSelection(doc, true);
  doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::edit
