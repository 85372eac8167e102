/*
 * Stands flat drawing data upright about a picked base point by converting it to 3D records and
 * mapping their line ends through RaiseUprightPoint. The clicks run through step_: 0 takes the
 * base point and raises, 1 moves the result, and 2 and 3 take two reference points for a turn
 * about Z, which only the free direction has. RaiseUpright makes two passes over the selection,
 * PrepareSelection before RaisePrimitive, and leaves the raised primitives selected. The later
 * steps act on that selection, so it must survive between clicks. The preview is a separate copy
 * of the selected records and is dragged without touching the drawing.
 */
#include "commands/model3d/wakeup_command.h"

#include <cmath>
#include <new>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;

constexpr double kDegree = 0.017453292519943295;
// A package head counts at most this many records of a rebuilt package.
constexpr int kMaxRebuiltRecords = 65534;

bool IsRaisedAsConverted(const PrimitiveRecord& r) {
  switch (r.type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return true;
    case geometry::OBJ_POLYLINE:
      return Get(&r, geometry::fields::polyline::polyid) <= 1;
    default:
      return false;
  }
}

bool IsRaisedAsCopy(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DPOLY || r.type() == geometry::OBJ_3DLINE ||
         r.type() == geometry::OBJ_3DHOLE;
}

bool IsPlainPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, geometry::fields::package::packageid) == 0;
}

// The kinds pass 1 lets through: raised, or (a curve's control polygon)
// replaced by the raise of its generated polyline.
bool CanBeRaised(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_CIRCLE ||
         r.type() == geometry::OBJ_ARC || r.type() == geometry::OBJ_ELLIPSE ||
         r.type() == geometry::OBJ_EARC || r.type() == geometry::OBJ_POLYLINE ||
         IsRaisedAsCopy(r);
}

bool LiveSelected(const PrimitiveRecord& r) {
  return geometry::IsLive(r) && (r.flag() & geometry::kFlagSelected);
}

void ShowMemoryMessage() {
  platform::ShowMessage(CWakeup::kMessageMemory, platform::kMbOk);
}

}  // namespace

// The offset from the base is permuted and given signs, so the base itself stays fixed. With base
// (10, 0, 0), point (13, 4, 0) becomes (10, 3, 4) for east, (10, -3, 4) for west, (7, 0, 4) for
// north, (7, 4, 0) for down and (13, 0, 4) by default. The signs make each case a pure rotation;
// changing a single one would mirror the result.
Point3d RaiseUprightPoint(Point3d p, Point3d base, int direction) {
  const double dx = p.x - base.x, dy = p.y - base.y, dz = p.z - base.z;
  Point3d d;
  switch (direction) {
    case kWakeupEast: d = {dz, dx, dy}; break;
    case kWakeupWest: d = {-dz, -dx, dy}; break;
    case kWakeupNorth: d = {-dx, dz, dy}; break;
    case kWakeupDown: d = {-dx, dy, -dz}; break;
    default: d = {dx, -dz, dy}; break;  // free, south, and any stored value out of range
  }
  return {base.x + d.x, base.y + d.y, base.z + d.z};
}

// ----- Dialog 392

const ui::DialogTemplate& CWakeupDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "立て起こし";
    t.controls = {
        {ControlKind::Label, -1, "方向(&H)"},
        {ControlKind::ComboBox, kDirection, "", "raise direction", ui::kControlSameRow, 10},
        {ControlKind::CheckBox, kMove, "立て起こした後、移動(&M)"},
        {ControlKind::CheckBox, kRemain, "選択されたデータを残す(&R)"},
        {ControlKind::CheckBox, kDrag, "ドラッギング(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CWakeupDlg::CWakeupDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CWakeupDlg::OnInitDialog() {
  // The position in this list is stored directly as the direction, so the order must agree with
  // the kWakeup constants used by RaiseUprightPoint.
  SetItems(kDirection, {"自由", "東立面", "南立面", "西立面", "北立面", "下向き"});
  UpdateData(false);
}

bool CWakeupDlg::ExchangeData(bool save) {
  if (save) {
    direction = Selection(kDirection);
  } else {
    SetSelection(kDirection, direction);
  }
  ExchangeCheck(save, kMove, &move);
  ExchangeCheck(save, kRemain, &remain);
  ExchangeCheck(save, kDrag, &drag);
  return true;
}

// ----- The command

CWakeup::CWakeup() : dialog_(std::make_unique<CWakeupDlg>()) {}
CWakeup::~CWakeup() = default;

std::vector<draw::SettingBinding> CWakeup::Settings() {
  return {{"bDrag", &drag, 1}, {"bMove", &move, 1}, {"bRemain", &remain, 0},
          {"nDirection", &direction, 0}};
}

int CWakeup::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  if (!no_dialog()) {
    // The step is not begun here; OptionDialogClosed carries on once the dialog has been answered.
    RequestOptionDialog();
  } else if (doc_->selected_count() > 0) {
    BeginStep();
  } else {
    RequestSelection();
  }
  return 0;
}

int CWakeup::End() {
  FreePreview();
  // The selection is released only when the keep-selection setting is off.
  if (doc_ && !edit::KeepSelOn()) doc_->SelectAll(0, 0, 1);
  step_ = 0;
  return CCommand::End();
}

int CWakeup::ShowOptionDialog() {
  CWakeupDlg& d = *dialog_;
  // The dialog edits copies of the settings. They are taken back and saved only on result 1, so
  // cancelling leaves the command's values as they were.
  d.direction = direction;
  d.move = move;
  d.drag = drag;
  d.remain = remain;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CWakeup::OptionDialogClosed(int result) {
  step_ = 0;
  if (result == 1) {
    const CWakeupDlg& d = *dialog_;
    direction = d.direction;
    move = d.move;
    drag = d.drag;
    remain = d.remain;
    draw::SaveSettings(kSection, Settings());
    if (doc_ && doc_->selected_count() > 0) BeginStep();
    else RequestSelection();
    return 0;
  }
  if (result == 2) End();
  return 0;
}

void CWakeup::RequestSelection() {
  if (doc_) doc_->SelectAll(0, 1, 1);
  CCommand::RequestSelection();
}

int CWakeup::OnSelectionDone(int result, command::CommandView* view) {
  step_ = 0;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // An empty selection leads back to the dialog on result 2 and otherwise asks again. When
  // something is selected, the result code is not consulted and the raise begins.
  if (!doc || doc->CountSelected() == 0) {
    if (result == 2) {
      draw::DialogOrEnd(*this);
    } else {
      RequestSelection();
    }
    return 1;
  }
  view_ = view;
  doc_ = doc;
  BeginStep();
  return 1;
}

// ----- Steps

void CWakeup::FreePreview() {
  // Swapping with an empty vector gives the memory back at once, whereas clear() would keep the
  // capacity.
  std::vector<PrimitiveRecord>().swap(preview_);
  preview_count_ = 0;
}

void CWakeup::BuildPreview() {
  FreePreview();
  if (!drag || !doc_) return;
  const int s = doc_->selected_count();
  try {
    // The buffer has room beyond the selected count: for s = 20 it holds 520 records, and the copy
    // below is limited to 518, so at least two zeroed records remain behind the copied ones.
    preview_.assign(static_cast<std::size_t>(s) + 500, PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    FreePreview();  // the step runs without a preview
    return;
  }
  preview_count_ = doc_->CopySelectedRecords(preview_.data(), s + 498);
}

void CWakeup::BeginStep() {
  static constexpr int kPrompts[4] = {kPromptBase, kPromptMove, kPromptRef1, kPromptRef2};
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.only_this_document = true;
  // A step outside 0 to 3 falls back to the base point prompt instead of reading past the table.
  row.prompt = kPrompts[step_ >= 0 && step_ < 4 ? step_ : 0];
  if (step_ == 1) {
    row.shape = command::kShapeLine3D;
    row.anchor3d = base_;
    // The preview is copied from the selection as it stands now, and the matching position or
    // angle is reset with it. UpdateRubberBand applies differences against these values, so the
    // two must be renewed together.
    BuildPreview();
    preview_position_ = base_;
  } else if (step_ >= 2) {
    row.shape = command::kShapeLine3D;
    row.anchor3d = moved_base_;
    if (step_ == 3) {
      BuildPreview();
      preview_angle_ = 0;
    }
  }
  if (preview_count_ > 0 && (step_ == 1 || step_ == 3)) {
    // The row only points into preview_, so the vector must not be resized or released while the
    // posted step still uses it.
    row.preview = preview_.data();
    row.preview_count = preview_count_;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CWakeup::UpdateRubberBand() {
  // Without a preview there is nothing to drag, and the points are then set by OnPoint alone.
  if (preview_count_ <= 0) return;
  if (step_ == 1) {
    moved_base_ = request_.world;
    // The preview has already been moved to preview_position_, so only the difference is applied.
    // If the cursor is at x = 5 and then at x = 8, starting from 0, the moves are 5 and 3.
    geometry::MovePrimitives(preview_.data(), preview_count_, moved_base_.x - preview_position_.x,
                             moved_base_.y - preview_position_.y,
                             moved_base_.z - preview_position_.z);
    preview_position_ = moved_base_;
  } else if (step_ == 3) {
    ref2_ = request_.world;
    const double t = geometry::CalcAngleDeg(ref2_.x - moved_base_.x, ref2_.y - moved_base_.y) -
                     geometry::CalcAngleDeg(ref1_.x - moved_base_.x, ref1_.y - moved_base_.y);
    // The turn is incremental as well: if t goes from 30 to 45 degrees, the preview is turned by
    // another 15.
    const double turn = t - preview_angle_;
    geometry::RotatePrimitivesZ(preview_.data(), preview_count_, moved_base_.x, moved_base_.y,
                                moved_base_.z, turn, std::cos(turn * kDegree),
                                std::sin(turn * kDegree));
    preview_angle_ = t;
  }
}

// One round is over: the command ends if the selection is to be kept, otherwise the next selection
// is requested.
void CWakeup::Finish() {
  FreePreview();
  step_ = 0;
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  RequestSelection();
}

void CWakeup::OnPoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    switch (step_) {
      case 0:
        Finish();
        return;
      case 1:
        Finish();
        return;
      case 2:
        // Step 1 exists only when moving is enabled, so stepping back from the first reference
        // point skips it otherwise.
        step_ = move ? 1 : 0;
        break;
      default:
        FreePreview();
        step_ = 2;
        break;
    }
    BeginStep();
    return;
  }
  // A button other than 1, or an answer without a view, posts the same step again.
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  const bool hl = edit::HighLightOn();
  switch (step_) {
    case 0:
      // Both points start out equal, so the later turn has its pivot even when no move step takes
      // place.
      base_ = moved_base_ = p;
      if (!RaiseUpright()) {
        End();
        return;
      }
      // Moving comes before the free turn because the turn is made about the moved base. The fixed
      // directions are finished without a turn.
      if (move) {
        step_ = 1;
        BeginStep();
      } else if (direction == kWakeupFree) {
        step_ = 2;
        BeginStep();
      } else {
        Finish();
      }
      return;
    case 1:
      FreePreview();
      moved_base_ = p;
      // The selection is drawn once before the move and once after it, since the first drawing
      // needs the coordinates that MoveSelection overwrites.
      doc_->DrawSelection(hl ? 1 : 0, 0, 0, document::kR2CopyPen);
      doc_->MoveSelection(moved_base_.x - base_.x, moved_base_.y - base_.y,
                          moved_base_.z - base_.z, 0);
      doc_->DrawSelection(hl ? 1 : 0, 1, 0, document::kR2CopyPen);
      if (direction == kWakeupFree) {
        step_ = 2;
        BeginStep();
      } else {
        Finish();
      }
      return;
    case 2:
      ref1_ = ref2_ = p;
      step_ = 3;
      BeginStep();
      return;
    default: {
      FreePreview();
      ref2_ = p;
      const double a = geometry::CalcAngleDeg(ref1_.x - moved_base_.x, ref1_.y - moved_base_.y);
      const double b = geometry::CalcAngleDeg(ref2_.x - moved_base_.x, ref2_.y - moved_base_.y);
      // The turn is the angle from the first reference point to the second, as seen from the moved
      // base. With the first at 0 degrees and the second at 90, the selection turns by 90.
      const double turn = b - a;
      doc_->DrawSelection(hl ? 1 : 0, 0, 0, document::kR2CopyPen);
      doc_->RotateSelectionZ(moved_base_.x, moved_base_.y, moved_base_.z, turn,
                             std::cos(turn * kDegree), std::sin(turn * kDegree), 0);
      doc_->DrawSelection(hl ? 1 : 0, 1, 0, document::kR2CopyPen);
      Finish();
      return;
    }
  }
}

int CWakeup::OnUndo(int flag) {
  // While a later step waits for a point, undo is refused with a beep: the selection, base points
  // and preview all refer to the records as the raise left them. OnRedo follows the same rule.
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

int CWakeup::OnRedo(int flag) {
  if (step_ == 0) return 0;
  platform::ErrorBeep();
  return 1;
}

// ----- The raise

void CWakeup::RaiseLines(PrimitiveRecord* run, int count) const {
  for (int i = 0; i < count; ++i) {
    PrimitiveRecord* r = run + i;
    // Only 3D line records are changed; other records in the run, such as the head of a polygon,
    // pass through as they are.
    if (r->type() != geometry::OBJ_3DLINE) continue;
    const Point3d a = RaiseUprightPoint({Get(r, line3d::x1), Get(r, line3d::y1), Get(r, line3d::z1)},
                                        base_, direction);
    const Point3d b = RaiseUprightPoint({Get(r, line3d::x2), Get(r, line3d::y2), Get(r, line3d::z2)},
                                        base_, direction);
    Set(r, line3d::x1, a.x);
    Set(r, line3d::y1, a.y);
    Set(r, line3d::z1, a.z);
    Set(r, line3d::x2, b.x);
    Set(r, line3d::y2, b.y);
    Set(r, line3d::z2, b.z);
  }
}

// First pass: sorts out what cannot be raised, before the second pass deletes or rebuilds
// anything. A false result means the drawing could not take a copy, and the message has then been
// shown.
bool CWakeup::PrepareSelection(int index, bool nested) {
  const PrimitiveRecord& r = *doc_->RecordAt(index);
  const int n = std::max<int>(1, r.nrec());
  if (IsPlainPackage(r)) {
    if (n < 2) return true;
    // Members are walked on the records as they stand; copies go behind.
    const int end = index + n;
    for (int i = index + 1; i < end && i < doc_->used_count();) {
      // The step is read before the recursive call, which may append records to the drawing.
      const int step = geometry::RecordStep(*doc_->RecordAt(i));
      if (!PrepareSelection(i, true)) return false;
      i += step;
    }
    return true;
  }
  if (CanBeRaised(r)) return true;
  int shown = index;
  // Deleting the package in the second pass would take this member along, so with remain off it is
  // first copied out to the end of the drawing.
  if (nested) {
    if (remain) return true;  // the package stays, and so does its member
    // The package is replaced: its member survives as a primitive of its own.
    const geometry::RecordBuffer copy =
        geometry::RecordBuffer::CopyOf(doc_->RecordAt(index),
                                       std::min(n, doc_->used_count() - index));
    const int added = copy.empty() ? -1 : doc_->AddPrimitive(copy.count(), copy.data());
    if (added < 0) {
      ShowMemoryMessage();
      return false;
    }
    doc_->MarkPrimitiveCreated(added, 1);
    shown = added;
  }
  // Once deselected, the primitive is passed over by the second pass and takes no part in the
  // later move and turn.
  doc_->SetPrimitiveFlags(shown, geometry::kFlagSelected, 0);
  doc_->DrawPrimitive(shown, 1);
  return true;
}

// Builds the raised form in out and leaves the drawing untouched. Packages recurse with a vector
// of their own, so their head can be counted after the members are known. Curve control polygons
// add nothing and still return true; false means that a conversion produced no 3D form.
bool CWakeup::RaiseInto(int index, bool nested, std::vector<PrimitiveRecord>* out, bool* told) {
  const PrimitiveRecord* r = doc_->RecordAt(index);
  const int available = doc_->used_count() - index;
  const int n = std::min<int>(std::max<int>(1, r->nrec()), available);
  if (IsRaisedAsConverted(*r)) {
    geometry::RecordBuffer form = document::ConvertTo3D(r, available, 0);
    if (form.empty()) return false;  // no 3D form could be made
    const int count = std::min<int>(std::max<int>(1, form[0].nrec()), form.count());
    RaiseLines(form.data(), count);
    out->insert(out->end(), form.data(), form.data() + count);
    return true;
  }
  if (IsRaisedAsCopy(*r)) {
    // The start is remembered as an index because the insert may reallocate the vector; the
    // pointer for RaiseLines is taken only afterwards.
    const std::size_t at = out->size();
    out->insert(out->end(), r, r + n);
    RaiseLines(out->data() + at, n);
    return true;
  }
  if (IsPlainPackage(*r)) {
    std::vector<PrimitiveRecord> package(1, *r);
    package[0].set_nrec(1);
    if (r->nrec() >= 2) {
      const int end = index + n;
      for (int i = index + 1; i < end;) {
        const int step = geometry::RecordStep(*doc_->RecordAt(i));
        if (!RaiseInto(i, true, &package, told)) return false;
        i += step;
      }
    }
    const int k = static_cast<int>(package.size());
    // With 7 raised records behind the head, k is 8 and becomes the head's count. A k of 1 means
    // nothing was raised, and the head is then dropped.
    if (k >= 2 && k <= kMaxRebuiltRecords) {
      package[0].set_nrec(static_cast<std::uint16_t>(k));
      out->insert(out->end(), package.begin(), package.end());
    } else {
      // Nothing raised into it, or more than a head can count: the raised
      // members stand as primitives of their own.
      out->insert(out->end(), package.begin() + 1, package.end());
    }
    return true;
  }
  // A curve's control polygon and anything without a 3D form add nothing.
  return true;
}

// Second pass: replaces one selected primitive, or adds the raised form beside it when remain is
// set.
bool CWakeup::RaisePrimitive(int index) {
  const PrimitiveRecord& r = *doc_->RecordAt(index);
  if (!CanBeRaised(r) && !IsPlainPackage(r)) {
    doc_->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
    if (!remain) doc_->DrawPrimitive(index, 1);
    return true;
  }
  // The whole result is collected before the first append, so a failed conversion adds nothing for
  // this primitive.
  std::vector<PrimitiveRecord> raised;
  bool told = false;
  try {
    if (!RaiseInto(index, false, &raised, &told)) return false;
  } catch (const std::bad_alloc&) {
    ShowMemoryMessage();
    return false;
  }
  // Each whole primitive of the result enters the drawing selected.
  const int total = static_cast<int>(raised.size());
  // The result can hold several primitives when a package was dissolved, so each is cut out by its
  // own record count and added separately.
  for (int i = 0; i < total;) {
    const int count = std::min(geometry::RecordStep(raised[i]), total - i);
    const int added = doc_->AddPrimitive(count, raised.data() + i);
    if (added < 0) {
      ShowMemoryMessage();
      return false;
    }
    doc_->SetPrimitiveFlags(added, geometry::kFlagSelected, 1);
    doc_->DrawPrimitive(added, 1);
    doc_->MarkPrimitiveCreated(added, 1);
    i += count;
  }
  // The original is dealt with last, after its raised form is in the drawing. With remain set it
  // is merely deselected, so the following move and turn act on the raised copies alone.
  if (remain) doc_->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  else doc_->DeletePrimitive(index, 1);
  return true;
}

bool CWakeup::RaiseUpright() {
  if (!doc_) return true;
  // Compacting comes before any index is taken, as it may shift records.
  doc_->Compact();
  doc_->BeginUndoStep();
  const bool hl = edit::HighLightOn();
  if (!remain || hl) doc_->DrawSelection(hl ? 1 : 0, 0, 0, document::kR2CopyPen);
  if (remain && hl) doc_->DrawSelection(0, 1, 0, document::kR2CopyPen);
  // Nothing appended during the raise is visited.
  const int bound = doc_->used_count();
  // Both passes run over the full range in turn: members that must outlive their package have to
  // be copied out before the second pass deletes it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < bound;) {
      const PrimitiveRecord& r = *doc_->RecordAt(i);
      if (r.type() == geometry::EMARK) break;
      // The step is taken while the record is still as found, because the calls below may delete
      // the primitive or append to the drawing.
      const int step = geometry::RecordStep(r);
      if (LiveSelected(r)) {
        const bool ok = pass == 0 ? PrepareSelection(i, false) : RaisePrimitive(i);
        if (!ok) {
          doc_->CountSelected();
          return false;
        }
      }
      i += step;
    }
  }
  // Flags were set and cleared one by one during the passes, so the selected count is renewed
  // before the result is drawn and the next step relies on it.
  doc_->CountSelected();
  doc_->DrawSelection(hl ? 1 : 0, 1, 0, document::kR2CopyPen);
  doc_->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::model3d
