/*
 * Reverses the vertex order of selected 3D polylines and faces with holes, also inside plain
 * packages. The option dialog, or the standing selection when dialogs are off, leads to
 * ReverseSelection, which first deselects what cannot be reversed, then clones the rest for undo
 * and walks it with ReverseRecord. With bCheck on, each figure goes through a modal question in
 * ReverseOrConfirm. During that question marks_shown_ and marked_ tell DrawOver which figure's
 * marks to draw again on a repaint.
 */
#include "commands/edit/reverse_command.h"

#include <cmath>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/direction_marks.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using geometry::PrimitiveSpan;
namespace f = geometry::fields;

// Packages with a nonzero packageid are neither entered nor reversed.
bool IsPlainPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, f::package::packageid) == 0;
}

// A plain package that holds a 3D polyline or a face with holes, entering
// plain packages inside it.
bool HoldsReversible(const PrimitiveRecord* records, int head, int bound, int depth) {
  // Bounds the recursion: anything nested more than 32 packages below the first counts as not
  // found.
  if (depth > 32) return false;
  for (PrimitiveSpan m : geometry::WalkMembers(records, head, bound)) {
    const PrimitiveRecord& r = records[m.index];
    if (r.type() == geometry::OBJ_3DPOLY || r.type() == geometry::OBJ_3DHOLE) return true;
    if (IsPlainPackage(r) && HoldsReversible(records, m.index, m.index + m.count, depth + 1))
      return true;
  }
  return false;
}

}  // namespace

// The bindings point into this object, so they must not outlive it. The third value of each equals
// the member's initial value in the struct.
std::vector<draw::SettingBinding> ReverseSettings::Bindings() {
  return {{"bCheck", &bCheck, 0}, {"b3DPolygon", &b3DPolygon, 1}, {"b3DPolyline", &b3DPolyline, 1}};
}

// ----- Dialog 465

const ui::DialogTemplate& CReverseDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "反転";
    t.controls = {
        {ControlKind::Label, -1, "反転させる図形："},
        {ControlKind::CheckBox, kOpen, "閉じていない３次元ポリライン(&O)"},
        {ControlKind::CheckBox, kClosed, "閉じた３次元ポリライン(&C)"},
        {ControlKind::CheckBox, kCheck, "面・線の向きを確認する(ESCでキャンセル)(&K)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CReverseDlg::CReverseDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// Works both ways: `save` false fills the boxes from `values`, true reads them back. The box for
// closed polylines also governs faces with holes, as ReverseRecord tests b3DPolygon for both.
bool CReverseDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kOpen, &values.b3DPolyline);
  ExchangeCheck(save, kClosed, &values.b3DPolygon);
  ExchangeCheck(save, kCheck, &values.bCheck);
  return true;
}

// ----- Direction marks

std::vector<PrimitiveRecord> DirectionMarks(const document::COrvaneDoc& doc,
                                            const PrimitiveRecord* head, int available,
                                            double mark_radius) {
  // Seen from above the plan, the circle `mark_radius` wide.
  draw::MarkView view;
  // The marks use a circle of 10 pixels, so a radius of 50 needs a pixel of 5 drawing units.
  view.pixel = mark_radius / 10;
  return draw::MarkRecords(doc, draw::PolygonDirection(head, available, false, view));
}

// ----- The command

CReverse::CReverse() : dialog_(std::make_unique<CReverseDlg>()) {}
CReverse::~CReverse() = default;

int CReverse::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  // On failure view_ and doc_ are left as they were, so nothing of this run has begun.
  if (!draw::StartWithSettings(*this, view, document, mode, "Reverse", bindings)) return 0;
  view_ = view;
  doc_ = document;
  state = 0;
  marks_shown_ = false;
  marked_ = -1;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  // Without the dialog a standing selection is reversed at once. The command then ends if the
  // selection is to be kept, and otherwise asks for the next one.
  if (doc_->selected_count() > 0) {
    ReverseSelection();
    if (KeepSelOn()) {
      End();
      return 1;
    }
  }
  RequestSelection();
  return 1;
}

// The selection is released while doc_ is still set; the pointers are cleared last, after the base
// class has ended the command.
int CReverse::End() {
  ReleaseSelectionAtEnd(doc_);
  marks_shown_ = false;
  marked_ = -1;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

// The dialog edits a copy, so cancelling it leaves s_ unchanged.
int CReverse::ShowOptionDialog() {
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CReverse::OptionDialogClosed(int result) {
  state = 0;
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Reverse", bindings);
  }
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return 1;
  }
  ReverseAndGoOn();
  return 1;
}

// With nothing selected, result 2 goes back to the dialog, or ends the command when there is none;
// other results ask for a selection again.
int CReverse::OnSelectionDone(int result, command::CommandView* view) {
  state = 0;
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    if (view) view_ = view;
    doc_ = doc;
    ReverseAndGoOn();
    return 1;
  }
  if (result != 2) {
    RequestSelection();
  } else if (no_dialog()) {
    End();
  } else {
    RequestOptionDialog();
  }
  return 1;
}

void CReverse::ReverseAndGoOn() {
  ReverseSelection();
  if (KeepSelOn())
    End();
  else
    RequestSelection();
}

// The order matters: filter the selection, clone it for undo, and only then change vertices.
// Cloning later would store the reversed figures as the old state.
void CReverse::ReverseSelection() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return;
  doc->CountSelected();
  doc->BeginUndoStep();
  if (HighLightOn()) RedrawSelection(doc, true);
  // KeepReversible changes flags only, so the walk over the records stays valid.
  for (PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count()))
    if (doc->records()[p.index].flag() & geometry::kFlagSelected) KeepReversible(p.index);
  // Leaves before any record is cloned or reversed.
  if (doc->CountSelected() == 0) {
    platform::ShowMessage(kMessageNothing, platform::kMbOk);
    return;
  }
  doc->Compact();
  // When the selection cannot be cloned, the user is told, the undo data is cleared, and the
  // reversal still goes on.
  if (doc->CloneSelectionForEdit() < 0) {
    platform::ShowMessage(kMessageUndoLost, platform::kMbOk);
    doc->ClearUndo();
  }
  // A new walk with a fresh count, as compacting and cloning may have moved records since the
  // first one.
  for (PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    if (!(doc->records()[p.index].flag() & geometry::kFlagSelected)) continue;
    // Escape stops only the walk. Figures already reversed stay so, and the redraw and modified
    // flag below still follow.
    if (ReverseRecord(p.index) == 0) break;
  }
  doc->NoteRecordsChanged();
  doc->CountSelected();
  if (KeepSelOn())
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc);
  doc->SetModifiedFlag(true);
}

// Looks at the kind only, not at the settings: an open polyline stays selected with b3DPolyline
// off, and ReverseRecord then passes over it.
void CReverse::KeepReversible(int index) {
  const PrimitiveRecord* rec = doc_->records();
  const PrimitiveRecord& r = rec[index];
  if (r.type() == geometry::OBJ_3DPOLY || r.type() == geometry::OBJ_3DHOLE) return;
  if (IsPlainPackage(r) &&
      HoldsReversible(rec, index, index + geometry::RecordStep(r), 0))
    return;
  doc_->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
}

// Figures that are skipped return 1 as well, so that the walk goes on to the next; 0 is kept for
// stopping.
int CReverse::ReverseRecord(int index) {
  const PrimitiveRecord& r = doc_->records()[index];
  switch (r.type()) {
    case geometry::OBJ_3DPOLY: {
      const bool closed = Get(&r, f::poly3d::polyflag) & f::polyline::kClosed;
      return (closed ? s_.b3DPolygon : s_.b3DPolyline) ? ReverseOrConfirm(index) : 1;
    }
    case geometry::OBJ_3DHOLE:
      return s_.b3DPolygon ? ReverseOrConfirm(index) : 1;
    case geometry::OBJ_PACKAGE: {
      if (!IsPlainPackage(r) || r.nrec() <= 1) return 1;
      const int bound = index + geometry::RecordStep(r);
      // A 0 from a member is handed up through every enclosing package and ends the whole run.
      for (PrimitiveSpan m : geometry::WalkMembers(doc_->records(), index, bound))
        if (ReverseRecord(m.index) == 0) return 0;
      return 1;
    }
    default:
      return 1;
  }
}

// Without bCheck the figure is reversed directly. With it the question repeats until the left
// button or a stop: each right click reverses once more, so two restore the first direction.
int CReverse::ReverseOrConfirm(int index) {
  PrimitiveRecord* head = doc_->records() + index;
  const int count = geometry::RecordStep(*head);
  if (!s_.bCheck) {
    geometry::ReversePolyline(head, count);
    return 1;
  }
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return 0;
  // Set before the modal loop, since a repaint during it calls for the marks through DrawOver.
  marks_shown_ = true;
  marked_ = index;
  int result = 1;
  for (;;) {
    command::InputRequest request;
    InitInputRequest(&request);
    request.input_kind = command::kKindButtonOnly;
    request.prompt = command::PromptText(kPromptConfirm);
    ShowPrompt(request.prompt);
    request.button = 0;
    request.key = 0;
    ShowDirection(index, true);
    app->RunModalInput(&request);
    // The marks go before the answer is acted on, so they are erased as drawn; the next round
    // shows the new direction.
    ShowDirection(index, false);
    // A loop cut short (the program quits) stops like Escape.
    if (request.key == command::kKeyEscape || app->modal_button() == -1) {
      // Reversals already made on this figure by right clicks are not taken back.
      result = 0;
      break;
    }
    if (request.button == 1) break;
    // Fetches the record again, as the array may have moved while the modal loop ran.
    if (request.button == 2) geometry::ReversePolyline(doc_->records() + index, count);
  }
  marks_shown_ = false;
  marked_ = -1;
  return result;
}

void CReverse::ShowDirection(int index, bool on) {
  doc_->HighlightPrimitive(index, on ? 1 : 0, document::kR2CopyPen);
  if (!on) doc_->DrawPrimitive(index, 1);
  if (!view_) return;
  if (on) {
    // A circle of 10 pixels around the start, as the view shows it.
    const PrimitiveRecord* head = doc_->records() + index;
    const std::vector<PrimitiveRecord> marks = draw::MarkRecords(
        *doc_, draw::PolygonDirection(head, geometry::RecordStep(*head), false,
                                      draw::MarkViewOf(view_)));
    if (!marks.empty())
      view_->DrawRecordsSelected(nullptr, marks.data(), static_cast<int>(marks.size()));
  } else {
    // The repaint draws the view without the marks.
    view_->InvalidateView();
  }
}

// Draws only in views of the command's own document. The marks are worked out anew from the
// current vertices and this view's scale, so they hold their pixel size after a zoom.
void CReverse::DrawOver(void* dc, command::CommandView* view) {
  if (!marks_shown_ || marked_ < 0 || !view || !doc_ || view->Document() != doc_) return;
  const PrimitiveRecord* head = doc_->records() + marked_;
  const std::vector<PrimitiveRecord> marks = draw::MarkRecords(
      *doc_, draw::PolygonDirection(head, geometry::RecordStep(*head), false,
                                    draw::MarkViewOf(view)));
  if (!marks.empty()) view->DrawRecordsSelected(dc, marks.data(), static_cast<int>(marks.size()));
}

}  // namespace commands::edit
