/*
 * Copies the selection to a file or pastes such a file at picked points, with an option dialog at
 * every start. OptionDialogClosed chooses the way: mode 0 goes through the selection to CopyAt,
 * other modes read the file into source_ first and go on to PasteAt. step_ is 0 while a base point
 * is awaited and 1 while a paste point is; BeginStep posts the request and OnPoint handles the
 * answer. preview_ is a placed copy of source_ that UpdateRubberBand keeps at the cursor. counter_
 * numbers the files and travels through the dialog as text.
 */
#include "commands/edit/copy_paste_command.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

// The room the preview keeps behind the source records.
constexpr int kPreviewSpare = 10;

int ShowWithText(int message, const std::string& line, unsigned style) {
  std::string text(platform::MessageText(message));
  text += line;
  return platform::UserServices().MessageBox(text, "", style);
}

}  // namespace

CCopyPaste::CCopyPaste() : dialog_(std::make_unique<CCopyPasteDlg>()) {}
CCopyPaste::~CCopyPaste() = default;

int CCopyPaste::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // This check precedes the base class start, so a refused start leaves the running state as it
  // was.
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  FreeSource();
  // The dialog comes at every start.
  RequestOptionDialog();
  return 1;
}

int CCopyPaste::End() {
  FreeSource();
  step_ = 0;
  return command::CCommand::End();
}

// Both go together, because the preview is built from the source's records.
void CCopyPaste::FreeSource() {
  source_.Close();
  preview_.Release();
}

void CCopyPaste::BackToDialog() { RequestOptionDialog(); }

// ----- The dialog

int CCopyPaste::ShowOptionDialog() {
  if (!doc_) return 0;
  if (COrvaneApp* app = TheApp()) s_.Load(*app);
  s_.Clamp();
  // The running counter replaces the number loaded from the settings, so the dialog shows the
  // value that serial copying or pasting has reached.
  s_.FileNumber = std::to_string(counter_);
  CCopyPasteDlg& d = *dialog_;
  d.values = s_;
  d.doc = doc_;
  const document::AttributeEntry* layers = doc_->layer_table();
  const document::AttributeEntry* widths = doc_->width_table();
  // The tables are indexed by the numbers themselves, so entry 0 is not filled. Names are
  // converted from CP932 because the dialog holds UTF-8.
  for (int n = 1; n <= 255; ++n)
    d.layer_names[static_cast<std::size_t>(n)] =
        layers ? platform::Cp932ToUtf8(layers[n].name()) : std::string();
  for (int n = 1; n <= 16; ++n)
    d.widths[static_cast<std::size_t>(n)] = widths ? widths[n].Get<std::uint16_t>(2) : 0;
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CCopyPaste::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  // A source read earlier is dropped, as the new options may name another file.
  FreeSource();
  s_ = dialog_->values;
  s_.Clamp();
  // Text without leading digits gives 0 and "12a" gives 12. An empty number also gives 0, which is
  // why OptionsUsable tests the text and not only the counter.
  counter_ = std::atoll(s_.FileNumber.c_str());
  ctrl_angle_ = 0;
  // Saving comes before the checks. ShowOptionDialog loads the settings again, so entries that are
  // refused below are still there for the user to correct.
  if (COrvaneApp* app = TheApp()) s_.Save(*app);
  if (!OptionsUsable()) {
    BackToDialog();
    return 1;
  }
  if (s_.Mode == 0) {
    const std::filesystem::path path = CopyPastePathOf(s_, counter_);
    std::error_code error;
    // The error_code form does not throw: a path that cannot be examined counts as absent and no
    // question is asked.
    if (std::filesystem::exists(path, error) &&
        ShowWithText(kMessageOverwrite, "\n[" + path.string() + "]",
                     platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) {
      BackToDialog();
      return 1;
    }
    // An existing selection is used at once; otherwise the command asks for one and goes on in
    // OnSelectionDone.
    if (doc_ && doc_->selected_count() > 0) {
      step_ = 0;
      BeginStep();
    } else {
      RequestSelection();
    }
    return 1;
  }
  // The file is read before a point is asked for, since the preview of the paste step needs its
  // records.
  if (ReadSourceFile(CopyPastePathOf(s_, counter_), s_.nFileType, &source_) != ReadResult::kRead) {
    BackToDialog();
    return 1;
  }
  step_ = 1;
  BeginStep();
  return 1;
}

// Reports the first problem found and stops there, so the user sees one message at a time. The
// folder is needed in both naming ways; the file name is checked only when files are not numbered.
bool CCopyPaste::OptionsUsable() {
  if (s_.Directory.empty()) {
    platform::ShowMessage(kMessageNoFolder, platform::kMbOk);
    return false;
  }
  std::error_code error;
  const std::filesystem::path folder = CopyPasteFolder(s_.Directory);
  if (!std::filesystem::is_directory(folder, error)) {
    ShowWithText(kMessageFolderMissing, "\n" + folder.string(), platform::kMbOk);
    return false;
  }
  if (s_.bUseNumber) {
    if (s_.FileNumber.empty()) {
      platform::ShowMessage(kMessageNoNumber, platform::kMbOk);
      return false;
    }
    if (counter_ < 0) {
      platform::ShowMessage(kMessageNegativeNumber, platform::kMbOk);
      return false;
    }
  } else if (s_.FileName.empty()) {
    platform::ShowMessage(kMessageNoName, platform::kMbOk);
    return false;
  }
  return true;
}

int CCopyPaste::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  // The selected count is looked at before the result: with something selected the command goes on
  // whatever the result. With nothing selected, result 2 leads back to the dialog and other
  // results ask again.
  if (!doc || doc->selected_count() <= 0) {
    if (result == 2)
      BackToDialog();
    else
      RequestSelection();
    return 1;
  }
  view_ = view ? view : view_;
  doc_ = doc;
  step_ = 0;
  BeginStep();
  return 1;
}

// ----- Steps

void CCopyPaste::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint2D;
  if (step_ == 0) {
    row.prompt = kPromptBase;
    // The selection being copied belongs to this document, so its base point must too. The paste
    // step leaves this unset, and PasteAt takes the document of the view that was clicked.
    row.only_this_document = true;
  } else if (step_ == 1) {
    row.prompt = kPromptPaste;
    row.ctrl_accepts_unsnapped = true;
    // These three values are what the preview depends on besides the options and the cursor.
    // UpdateRubberBand compares against them to tell whether moving the preview is enough.
    snapshot_ratio_ = EntryScaleRatio(doc_);
    snapshot_drafter_ = view_ && view_->DrafterOn();
    snapshot_drafter_angle_ = view_ ? view_->DrafterAngle() : 0.0;
    BuildPreview();
    if (!preview_.empty()) {
      row.preview = preview_.data();
      row.preview_count = preview_.count();
    }
  } else {
    return;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CCopyPaste::BuildPreview() {
  preview_.Release();
  const int n = source_.count();
  // Without room for the preview the paste runs without one.
  if (n < 1 || !preview_.Reallocate(n + kPreviewSpare)) return;
  preview_.Append(source_.records.data(), n);
  preview_.AppendEndMarker();
  // The drafter's angle counts only while the drafter is on; otherwise 0 is passed.
  const double angle =
      PasteAngle(s_, ctrl_angle_, snapshot_drafter_ ? snapshot_drafter_angle_ : 0.0);
  PlaceRecords(preview_.data(), n, PlacementOf(s_, snapshot_ratio_, angle, preview_at_));
}

void CCopyPaste::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  // The old position is kept because the preview's records already stand there and are moved by
  // the difference.
  const command::Point2d old = preview_at_;
  preview_at_ = {request_.world.x, request_.world.y};
  // The cursor may have entered another drawing's view, whose entry scale and drafter then decide
  // how the preview looks.
  if (COrvaneApp* app = TheApp()) {
    if (command::CommandView* active = app->ActiveCommandView()) {
      if (active->Document()) {
        view_ = active;
        doc_ = active->Document();
      }
    }
  }
  const double ratio = EntryScaleRatio(doc_);
  const bool drafter = view_ && view_->DrafterOn();
  const double drafter_angle = view_ ? view_->DrafterAngle() : 0.0;
  // With the scale and drafter unchanged the records are only shifted: from (10, 5) to (12, 9)
  // they move by (2, 4). Exact comparison fits, as the values are kept copies and not results of
  // further arithmetic.
  if (ratio == snapshot_ratio_ && drafter == snapshot_drafter_ &&
      drafter_angle == snapshot_drafter_angle_) {
    geometry::MovePrimitives(preview_.data(), preview_.count(), preview_at_.x - old.x,
                             preview_at_.y - old.y, 0);
    return;
  }
  snapshot_ratio_ = ratio;
  snapshot_drafter_ = drafter;
  snapshot_drafter_angle_ = drafter_angle;
  BuildPreview();
  // The rebuild released the old buffer, so the posted request must be given the new pointer and
  // count.
  request_.rubber_records = preview_.data();
  request_.rubber_count = preview_.count();
}

void CCopyPaste::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point2d p{r.world.x, r.world.y};
  const bool ctrl = draw::CtrlHeld(r);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      if (KeepSelOn()) {
        End();
        return;
      }
      if (doc_) doc_->SelectAll(0, 1, 1);
      BackToDialog();
      return;
    }
    // Ctrl turns the paste instead of leaving the step. The angle is normalized so that repeated
    // turns do not pile up, and BeginStep builds the preview again with it.
    if (ctrl) {
      ctrl_angle_ = CtrlTurn(ctrl_angle_, true);
      geometry::NormalizeAngleDeg(&ctrl_angle_);
      BeginStep();
      return;
    }
    FreeSource();
    BackToDialog();
    return;
  }
  // Any other button leaves the state alone, but the request has been used up and must be posted
  // again.
  if (r.button != 1) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    CopyAt(p);
    return;
  }
  if (ctrl) {
    ctrl_angle_ = CtrlTurn(ctrl_angle_, false);
    geometry::NormalizeAngleDeg(&ctrl_angle_);
    BeginStep();
    return;
  }
  PasteAt(p, view);
}

// ----- Copy

void CCopyPaste::CopyAt(command::Point2d base) {
  if (!doc_) return;
  const WriteResult written =
      WriteSelectionFile(*doc_, base, s_.bMagFactor != 0, CopyPastePathOf(s_, counter_));
  // With KeepSelOn the command ends here, before the selection is cleared or the counter advanced.
  if (KeepSelOn()) {
    End();
    return;
  }
  if (written != WriteResult::kWritten) {
    // The selection and the counter stay as they were: nothing was written.
    BackToDialog();
    return;
  }
  doc_->SelectAll(0, HighLightOn() ? 1 : 0, 1);
  doc_->set_selected_count(0);
  // In a series the dialog is skipped: after file 7 the counter is 8 and the next selection is
  // asked for directly.
  if (s_.bUseNumber && s_.bSerial) {
    ++counter_;
    RequestSelection();
    return;
  }
  BackToDialog();
}

// ----- Paste

void CCopyPaste::PasteAt(command::Point2d at, command::CommandView* view) {
  if (view && view->Document()) {
    view_ = view;
    doc_ = view->Document();
  }
  const int n = source_.count();
  if (!doc_ || n < 1) {
    BeginStep();
    return;
  }
  document::COrvaneDoc& doc = *doc_;
  doc.Compact();
  first_pasted_ = doc.used_count();
  // The groups in use are noted before the append; taken later, the map would hold the pasted
  // records' own groups as well.
  used_groups_.assign(kGroupMapBytes, 0);
  doc.GetUsedGroups(used_groups_.data(), 0);
  const int first = doc.AddPrimitive(n, source_.records.data());
  if (first < 0) {
    EndWithMessage(45050);
    return;
  }
  first_pasted_ = first;
  document::ClearCopiedRecordState(doc.records() + first, n);
  FixUpPastedRecords(doc, first);
  doc.BeginUndoStep();
  const double angle = PasteAngle(s_, ctrl_angle_, view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0);
  // The count is taken from the document and not from n, because the fix-ups before it may have
  // changed the number of records.
  PlaceRecords(doc.records() + first, doc.used_count() - first,
               PlacementOf(s_, EntryScaleRatio(&doc), angle, at));
  doc.MarkCreatedFrom(first);
  if (source_.has_items && source_.drawing) CloneOleItems(*source_.drawing->doc, doc, first);
  ApplyAttributeChanges(doc, first, s_, used_groups_.data());
  DrawPasted(doc, first);
  doc.SetModifiedFlag(true);
  // The next file of the series is read right away: after file 3 comes file 4. If it cannot be
  // read, the dialog opens with 4 already entered. Without a series the same source stays loaded
  // and can be pasted again at the next point.
  if (s_.bUseNumber && s_.bSerial) {
    FreeSource();
    ++counter_;
    if (ReadSourceFile(CopyPastePathOf(s_, counter_), s_.nFileType, &source_) !=
        ReadResult::kRead) {
      BackToDialog();
      return;
    }
  }
  BeginStep();
}

void CCopyPaste::DrawPasted(document::COrvaneDoc& doc, int first) {
  // The walk starts at the first pasted record, so what was in the drawing before is not drawn
  // again.
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), first)) {
    // A primitive on a hidden layer is added but not drawn.
    if (doc.IsLayerHidden(doc.records()[p.index].layer())) continue;
    doc.DrawPrimitive(p.index, 1);
  }
}

}  // namespace commands::edit
