/*
 * Holds the scale command and the origin command, both built around a dialog that can come up more
 * than once in a run. CScaleSet fills its dialog from the drawing, checks the confirmed entries,
 * and either applies them or shows them again by way of refused_. COrigin keeps its state in an
 * OriginEdit, which lasts while the dialog is closed for a point pick and fills the next showing.
 */
#include "commands/document/scale_origin_commands.h"

#include "command/command_view.h"
#include "document/dialogs/drawing_settings.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

std::string Number(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }

std::vector<std::string> Denominators() {
  return {"1",   "2",   "3",   "4",    "5",    "10",   "20",   "30",   "40",   "50",
          "100", "200", "300", "400",  "500",  "1000", "2000", "3000", "4000", "5000"};
}

}  // namespace

// ----- SCALESET

CScaleSet::CScaleSet() = default;
CScaleSet::~CScaleSet() = default;

int CScaleSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Started where no drawing window is active (from the ray-trace
  // window's menu) it has no drawing to set: refused, rather than left
  // running with no dialog, which only Escape in a drawing window ended.
  if (this->document() == nullptr) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  doc_ = document;
  // Entries refused in an earlier run must not fill this run's dialog.
  refused_.reset();
  if (!dialog_) dialog_ = std::make_unique<ScaleSetDialog>();
  RequestOptionDialog();
  return 0;
}

int CScaleSet::ShowOptionDialog() {
  if (doc_ == nullptr) return 0;
  // After a refusal the user's own entries come back instead of the drawing's values, so they can
  // be corrected.
  const ScaleSetValues v = refused_ ? *refused_ : ScaleSetValuesFromDocument(*doc_);
  auto* dialog = static_cast<ScaleSetDialog*>(dialog_.get());
  // The flag stays set from before Create until every control has its value, and is cleared before
  // the window is shown.
  dialog->filling = true;
  dialog_->Create(this);
  dialog_->SetItems(kScaleCombo, Denominators());
  dialog_->SetItems(kAnnotationCombo, Denominators());
  // The free size takes index 0, so list index i from 1 on is the same paper as PaperSizeAt(i).
  std::vector<std::string> papers{"自由"};
  for (int i = 1; i <= kPaperSizeCount; ++i) papers.emplace_back(PaperSizeAt(i)->name);
  dialog_->SetItems(kPaperList, papers);
  dialog_->SetText(kScaleCombo, v.scale_text);
  dialog_->SetText(kAnnotationCombo, v.annotation_text);
  dialog_->SetSelection(kPaperList, v.paper_size_index);
  dialog_->SetText(kPaperWidth, Number(v.paper_width));
  dialog_->SetText(kPaperHeight, Number(v.paper_height));
  dialog_->SetChecked(kLandscape, v.orientation == 0);
  dialog_->SetChecked(kPortrait, v.orientation == 1);
  ShowPaperOrientation(*dialog_, v.paper_size_index, v.orientation);
  dialog->filling = false;
  dialog_->ShowWindow(true);
  return 0;
}

int CScaleSet::OptionDialogClosed(int result) {
  if (result != 1 || doc_ == nullptr) {
    End();
    return 0;
  }
  const auto* dialog = static_cast<const ScaleSetDialog*>(dialog_.get());
  ScaleSetValues v;
  v.scale_text = dialog_->Text(kScaleCombo);
  v.annotation_text = dialog_->Text(kAnnotationCombo);
  // A negative selection, such as -1, counts as 0, the free size.
  v.paper_size_index = std::max(0, dialog_->Selection(kPaperList));
  v.orientation = dialog_->Checked(kPortrait) ? 1 : 0;
  // Width and height come from the dialog's own members, not from the texts that Number formatted
  // for display.
  v.paper_width = dialog->paper_width;
  v.paper_height = dialog->paper_height;
  if (CheckScaleSetValues(v) != 0) {
    // A denominator that is not a positive number: beep and ask again.
    platform::ErrorBeep();
    // Kept for the next showing; the drawing is still unchanged, as ApplyScaleSet has not been
    // reached.
    refused_ = v;
    RequestOptionDialog();
    return 0;
  }
  ApplyScaleSet(*doc_, v, platform::AppProfile());
  // The paper frame and every view follow the new scale at once.
  DocumentApplication().RepaintMainFrame();
  End();
  return 0;
}

// ----- ORIGIN

COrigin::COrigin() = default;
COrigin::~COrigin() = default;

ui::CCommandDialog* COrigin::dialog() { return dialog_.get(); }

int COrigin::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (this->document() == nullptr) return 0;
  // Each run gets a new OriginEdit made from the drawing, while the dialog object is reused.
  edit_ = std::make_unique<OriginEdit>(*this->document());
  if (!dialog_) dialog_ = std::make_unique<OriginDialog>();
  RequestOptionDialog();
  return 0;
}

int COrigin::ShowOptionDialog() {
  if (!edit_) return 0;
  dialog_->Create(this);
  // Reset at each showing, since a value left from the last pick would make OK start another pick
  // instead of accepting the entries.
  dialog_->take_from_drawing = false;
  dialog_->SetText(kOriginX, Number(edit_->x()));
  dialog_->SetText(kOriginY, Number(edit_->y()));
  dialog_->SetChecked(kShowOrigin, edit_->mark() != 0);
  dialog_->ShowWindow(true);
  return 0;
}

int COrigin::OptionDialogClosed(int result) {
  if (!edit_) return 0;
  if (result != 1) {
    edit_->Cancel();
    End();
    return 0;
  }
  const double x = dialog_->x, y = dialog_->y;
  const int mark = dialog_->Checked(kShowOrigin) ? 1 : 0;
  if (!dialog_->take_from_drawing) {
    edit_->Accept(x, y, mark);
    End();
    return 0;
  }
  // The present entries are handed over because the next showing is filled from edit_, not from
  // the closed dialog.
  edit_->BeginPick(x, y, mark);
  // The point input sets its own prompt; this command's comes after it.
  RequestPoints(1, 1);
  ShowPrompt(platform::MessageText(kMessagePickOrigin));
  return 0;
}

void COrigin::OnInputDone(int result, command::CommandView* view) {
  if (!edit_) return;
  command::Point3d point;
  if (view != nullptr) point = view->LastPoint();
  // Without a view or a successful result the pick is reported as 0; the dialog comes back either
  // way.
  edit_->PickDone(result == 1 && view != nullptr ? 1 : 0, point.x, point.y);
  RequestOptionDialog();
}

}  // namespace document
