/*
 * Works in up to two passes over the selection. CheckAndRepair moves the selected primitives to
 * the end of the records and takes those without a distorted face out of the selection; in repair
 * mode it then replaces the figures that are left by their repaired form. A run is entered from
 * Start when there is no dialog, from OptionDialogClosed, or from OnSelectionDone when figures had
 * to be picked first. The counters and the two done flags carry its result into the report of the
 * next dialog. Start forces HighLight on and End gives it back, so the two belong together.
 */
#include "commands/model3d/illegal_face_command.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/wait_cursor.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
constexpr int kKeyEscape = 27;

// The selected primitives from `first`, by their heads.
std::vector<geometry::PrimitiveSpan> SelectedFrom(const document::COrvaneDoc& doc, int first) {
  // The spans are gathered before the caller acts on the first one, because the callers clear
  // selection flags or add and delete primitives while they go through the list.
  std::vector<geometry::PrimitiveSpan> found;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), first))
    if (doc.records()[p.index].flag() & geometry::kFlagSelected) found.push_back(p);
  return found;
}

}  // namespace

// The table points into this object and must not outlive it. The third value of each entry equals
// the initial value of its member.
std::vector<draw::SettingBinding> IllegalFaceSettings::Bindings() {
  return {{"nCheckType", &nCheckType, 0}, {"nRepairType", &nRepairType, 1},
          {"bConfirm", &bConfirm, 1}};
}

// ----- Dialog 512

const ui::DialogTemplate& CIllegalFaceDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "不良面チェック";
    t.controls = {
        {ControlKind::GroupBegin, -1, "チェック", ""},
        {ControlKind::Radio, kCheckOnly, "チェックのみ(&C)", ""},
        {ControlKind::Radio, kRepair, "修復(&R)", ""},
        {ControlKind::GroupEnd, -1, "", ""},
        {ControlKind::GroupBegin, -1, "修復方法", ""},
        {ControlKind::Radio, kOntoPlane, "頂点を移動して平面にする(&P)", ""},
        {ControlKind::Radio, kTriangles, "三角形に分割する(&T)", ""},
        {ControlKind::GroupEnd, -1, "", ""},
        {ControlKind::CheckBox, kConfirm, "修復時に確認する(&F)", ""},
        {ControlKind::MultiEdit, kReport, "", "report", ui::kControlReadOnly},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return t;
  }();
  return kTemplate;
}

CIllegalFaceDlg::CIllegalFaceDlg(IllegalFaceSettings* settings) : SolidDialog(Template()) {
  // The ids stand in the order of the setting's values: kCheckOnly is nCheckType 0 and kRepair is
  // 1, which is what CheckAndRepair tests.
  radios = {{{kCheckOnly, kRepair}, &settings->nCheckType},
            {{kOntoPlane, kTriangles}, &settings->nRepairType}};
  checks = {{kConfirm, &settings->bConfirm}};
}

void CIllegalFaceDlg::OnInitDialog() {
  SolidDialog::OnInitDialog();
  // The text is the one ShowOptionDialog stored in the dialog just before opening it.
  SetText(kReport, report);
}

// ----- The command

CIllegalFace::CIllegalFace() : dialog_(std::make_unique<CIllegalFaceDlg>(&settings_)) {}
CIllegalFace::~CIllegalFace() = default;

int CIllegalFace::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = settings_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  // The figures being looked at are shown highlighted for the whole command.
  if (command::CommandApp* app = command::TheCommandApp(); app && !highlight_forced_) {
    // Saved once per command. If Start ran again without the guard, it would save the forced 1 as
    // the user's value, and End would then leave a setting of 0 switched to 1.
    saved_highlight_ = TheAppSettings()->HighLight;
    TheAppSettings()->HighLight = 1;
    highlight_forced_ = true;
  }
  // With both flags down ReportText is empty, so the first dialog opens without a report.
  check_done_ = repair_done_ = false;
  counters_ = {};
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  // Without a dialog a selection made beforehand is handled at once and the command ends; with
  // nothing selected it asks, and OnSelectionDone carries on.
  if (document->selected_count() > 0) {
    if (!CheckAndRepair()) {
      EndForMemory(*this);
      return 0;
    }
    DeselectAfterRepair();
    End();
    return 0;
  }
  RequestSelection();
  return 0;
}

// The selection is cleared before HighLight gets its old value back. Lowering highlight_forced_
// keeps a second End from restoring again and lets the next Start save afresh.
int CIllegalFace::End() {
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 1, 1);
  if (command::CommandApp* app = command::TheCommandApp(); app && highlight_forced_)
    TheAppSettings()->HighLight = saved_highlight_;
  highlight_forced_ = false;
  question_open_ = false;
  return command::CCommand::End();
}

// The message text serves as the format, so its conversions must match the three counters in this
// order: figures, polygons, faces with holes. The text is cut at 511 characters.
std::string CIllegalFace::ReportText() const {
  if (!check_done_ && !repair_done_) return "";
  const std::string format(platform::MessageText(repair_done_ ? kReportRepair : kReportCheck));
  char text[512];
  std::snprintf(text, sizeof text, format.c_str(), counters_.figures, counters_.polygons,
                counters_.hole_faces);
  return text;
}

int CIllegalFace::ShowOptionDialog() {
  dialog_->doc = document();
  dialog_->report = ReportText();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CIllegalFace::OptionDialogClosed(int result) {
  // The report has been seen by now; a new one appears only if the run below raises a flag again.
  check_done_ = repair_done_ = false;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, settings_.Bindings());
  if (!document() || document()->selected_count() <= 0) {
    RequestSelection();
    return 0;
  }
  RunAndReturn();
  return 0;
}

int CIllegalFace::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // An empty selection with result 2 goes back to the dialog, or ends the command without one; any
  // other result asks for a selection again.
  if (!doc || doc->selected_count() <= 0) {
    if (result != 2) RequestSelection();
    else draw::DialogOrEnd(*this);
    return 1;
  }
  // The run works on the document of the view in which the selection was made.
  SetView(view);
  SetDocument(doc);
  RunAndReturn();
  return 1;
}

void CIllegalFace::RunAndReturn() {
  if (!CheckAndRepair()) {
    EndForMemory(*this);
    return;
  }
  DeselectAfterRepair();
  draw::DialogOrEnd(*this);
}

// A check run keeps its selection, since the figures still selected are its findings.
void CIllegalFace::DeselectAfterRepair() {
  if (!edit::KeepSelOn() && settings_.nCheckType == 1 && document())
    document()->SelectAll(0, 1, 1);
}

int CIllegalFace::OnUndo(int) {
  // The repair loop holds record indices while it asks: nothing may move
  // the records under it.
  return edit::RefuseUndoWhileHeld(question_open_);
}

int CIllegalFace::OnRedo(int) { return edit::RefuseUndoWhileHeld(question_open_); }

// True also means that there was nothing to do; false comes only from RepairSelected, when a
// repaired figure could not be stored.
bool CIllegalFace::CheckAndRepair() {
  document::COrvaneDoc* doc = document();
  if (!doc) return true;
  const bool repair = settings_.nCheckType == 1;
  // Set before the early returns, so that a run that finds nothing still reports its zeros.
  check_done_ = !repair;
  repair_done_ = repair;
  counters_ = {};
  // Opened once, before the records are moved, so that all replacements of the run share one step.
  if (repair) doc->BeginUndoStep();
  int first = 0, count = 0;
  {
    // The block closes before RepairSelected, so the wait cursor object is gone when the questions
    // are asked.
    platform::WaitCursor busy;
    doc->Compact();
    if (doc->MoveSelectionToEnd(&first, &count) != 1) return true;
    KeepDistorted(first);
  }
  // KeepDistorted changes the flags one by one, so the count is taken anew here. A check run is
  // finished at this point.
  if (doc->CountSelected() <= 0 || !repair) return true;
  // The figures just deselected still lie among the tail records. Moving the selection again gives
  // a `first` from which the distorted ones start.
  doc->Compact();
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return true;
  // From here the counters mean figures repaired, not figures found: 5 found and 2 skipped are
  // reported as 3, if the other repairs succeed.
  counters_ = {};
  const bool highlight = edit::HighLightOn();
  if (settings_.bConfirm) {
    doc->DrawSelection(1, 0, 0, document::kR2CopyPen);
    doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  const bool stored = RepairSelected(first);
  if (settings_.bConfirm && highlight) doc->DrawSelection(1, 1, 0, document::kR2CopyPen);
  doc->CountSelected();
  doc->SetModifiedFlag(true);
  return stored;
}

// Primitives that are not face figures leave the selection too. CheckFigure adds to the counters
// it is given, while the number of figures is counted here.
void CIllegalFace::KeepDistorted(int first) {
  document::COrvaneDoc* doc = document();
  const bool highlight = edit::HighLightOn();
  for (geometry::PrimitiveSpan p : SelectedFrom(*doc, first)) {
    const PrimitiveRecord* r = doc->RecordAt(p.index);
    if (IsFaceFigure(*r) && CheckFigure(r, p.count, &counters_) != 0) {
      ++counters_.figures;
      continue;
    }
    doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
    if (highlight) {
      doc->HighlightPrimitive(p.index, 0, document::kR2CopyPen);
      doc->DrawPrimitive(p.index, 1);
    }
  }
}

bool CIllegalFace::RepairSelected(int first) {
  document::COrvaneDoc* doc = document();
  // The list is fixed before the first repair, so the figures added by Replace are not visited and
  // repaired again.
  for (geometry::PrimitiveSpan p : SelectedFrom(*doc, first)) {
    if (!IsFaceFigure(*doc->RecordAt(p.index))) continue;
    if (settings_.bConfirm) {
      const int answer = Confirm(p.index);
      // Stopping keeps the repairs already made and still counts as success; 0 passes over this
      // figure alone.
      if (answer < 0) break;
      if (answer == 0) continue;
    } else {
      doc->DrawPrimitive(p.index, 0);
    }
    std::vector<PrimitiveRecord> repaired;
    // Counted apart from the totals, which grow only after Replace has succeeded.
    FaceCounters counted;
    if (!RepairFigure(doc->RecordAt(p.index), p.count, settings_.nRepairType, &repaired,
                      &counted)) {
      // A face without a normal cannot be repaired: it stays as it was.
      if (!settings_.bConfirm) doc->DrawPrimitive(p.index, 1);
      continue;
    }
    if (!Replace(p.index, repaired)) {
      doc->DrawPrimitive(p.index, 1);
      return false;
    }
    ++counters_.figures;
    counters_.polygons += counted.polygons;
    counters_.hole_faces += counted.hole_faces;
  }
  return true;
}

int CIllegalFace::Confirm(int index) {
  document::COrvaneDoc* doc = document();
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return -1;
  doc->HighlightPrimitive(index, 1, document::kR2CopyPen);
  command::InputRequest request;
  InitInputRequest(&request);
  request.input_kind = command::kKindButtonOnly;
  request.prompt = command::PromptText(kPromptRepair);
  ShowPrompt(request.prompt);
  request.button = 0;
  request.key = 0;
  // Raised just for the modal loop, in which undo or redo could otherwise be called while
  // RepairSelected holds its indices.
  question_open_ = true;
  app->RunModalInput(&request);
  question_open_ = false;
  doc->HighlightPrimitive(index, 0, document::kR2CopyPen);
  // A loop cut short (the program quits) stops as Escape does.
  if (request.key == kKeyEscape || app->modal_button() == -1) {
    doc->DrawPrimitive(index, 1);
    return -1;
  }
  // Only button 1 repairs. Another button, or none (the 0 set above), skips the figure and draws
  // it again; after a 1 the drawing is left to Replace.
  if (request.button != 1) {
    doc->DrawPrimitive(index, 1);
    return 0;
  }
  return 1;
}

// All new primitives are stored before the old one is deleted, so a failure halfway rolls back the
// additions and leaves the old figure in place.
bool CIllegalFace::Replace(int index, const std::vector<PrimitiveRecord>& repaired) {
  document::COrvaneDoc* doc = document();
  const bool highlight = edit::HighLightOn() && !settings_.bConfirm;
  StoreCheckpoint checkpoint(*doc);
  std::vector<int> added;
  const int n = static_cast<int>(repaired.size());
  for (int i = 0; i < n;) {
    // At least 1, so that the loop moves on, and at most what is left: with 10 records, a head at
    // 7 that claims 5 gets 3.
    const int step = std::max(1, std::min(geometry::RecordStep(repaired[i]), n - i));
    const int at = doc->AddPrimitive(step, repaired.data() + i);
    if (at < 0) {
      checkpoint.Rollback();
      return false;
    }
    added.push_back(at);
    i += step;
  }
  edit::DeleteReplacedPrimitive(doc, index);
  for (int at : added) {
    // The new figures take over the selection of the old one. The selected count is not touched
    // here; CheckAndRepair recounts at its end.
    doc->SetPrimitiveFlags(at, geometry::kFlagSelected, 1);
    doc->MarkPrimitiveCreated(at, 1);
    if (highlight) doc->HighlightPrimitive(at, 1, document::kR2CopyPen);
    else doc->DrawPrimitive(at, 1);
  }
  return true;
}

}  // namespace commands::model3d
