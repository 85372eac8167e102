/*
 * Drives one round of property editing: take the selection, load its values into the page blocks,
 * let the sheet edit them, then store what changed. Start and OnSelectionDone both lead to
 * PrepareAndShow, and the closing sheet comes back through OptionDialogClosed, which applies on
 * result 1 and then goes to Finish. Command and sheet work on the same PropertyPages object, owned
 * by the command.
 */
#include "commands/edit/property/property_command.h"

#include "commands/edit/property/dimension_pages.h"

#include "app/command_dispatch.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/property_pages.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::edit::property {

// The bindings hold addresses of this object's members, so they must not be used after it is gone.
std::vector<draw::SettingBinding> PropertySettings::Bindings() {
  return {{"bChangeDimTextAtr", &bChangeDimTextAtr, 0}, {"bKeepRatio", &bKeepRatio, 1}};
}

// The blocks have no initialisers of their own, so Clear gives them defined contents before the
// first load.
CProperty::CProperty() : sheet_(std::make_unique<CEntityPropertySheet>()) { pages_.Clear(); }
CProperty::~CProperty() = default;

int CProperty::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = settings_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, "Property", bindings)) return 0;
  doc_ = document;
  if (doc_->CountSelected() > 0)
    PrepareAndShow();
  else
    RequestSelection();
  return 0;
}

int CProperty::End() {
  const std::vector<draw::SettingBinding> bindings = settings_.Bindings();
  draw::SaveSettings("Property", bindings);
  // The selection is released while doc_ is still set; doc_ is dropped last, after the base class
  // has ended.
  ReleaseSelectionAtEnd(doc_);
  const int result = command::CCommand::End();
  doc_ = nullptr;
  return result;
}

bool CProperty::PrepareSelection() {
  int first = 0, count = 0;
  if (doc_ == nullptr || doc_->MoveSelectionToEnd(&first, &count) != 1) return false;
  first_ = first;
  LoadPageData(*doc_, first_, &pages_);
  return true;
}

void CProperty::PrepareAndShow() {
  if (!PrepareSelection()) {
    // The drawing has shown why; the sheet must not open over page data
    // that was not loaded.
    End();
    return;
  }
  if (pages_.attributes.count == 0) {
    // Everything selected lies on hidden layers: no page to show.
    platform::ErrorBeep();
    Finish();
    return;
  }
  RequestOptionDialog();
}

int CProperty::ShowOptionDialog() {
  sheet_->Document = doc_;
  // The pages edit pages_ in place through this pointer, so nothing has to be copied back when the
  // sheet closes.
  sheet_->Pages = &pages_;
  sheet_->KeepRatio = settings_.bKeepRatio;
  draw::ShowCommandDialog(*this, *sheet_);
  return 0;
}

int CProperty::OptionDialogClosed(int result) {
  // The ratio setting is taken over whatever the result, so it is kept even when the changes are
  // not applied.
  settings_.bKeepRatio = sheet_->KeepRatio;
  if (result == 1 && doc_ != nullptr) {
    ApplyChanges();
    RedrawSelection(doc_, true);
  }
  Finish();
  return 1;
}

void CProperty::Finish() {
  if (KeepOrNextSelection(*this, doc_)) End();
}

int CProperty::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc == nullptr || doc->CountSelected() == 0) {
    // With nothing selected, result 2 ends the command and any other result asks for a selection
    // again.
    if (result == 2)
      End();
    else
      RequestSelection();
    return 1;
  }
  SetView(view);
  SetDocument(doc);
  doc_ = doc;
  PrepareAndShow();
  return 1;
}

void CProperty::ApplyChanges() {
  if (doc_ == nullptr || !pages_.HasChanges()) return;
  doc_->SetModifiedFlag(true);
  doc_->BeginUndoStep();
  // Copies of the selection take the changes; without room for the undo
  // copy (message 51300) the selection is changed in place.
  if (ReplaceSelectionByCopies(doc_) < 0) return;
  StorePageData(doc_, pages_, {settings_.bChangeDimTextAtr != 0});
  using A = AttributePageData;
  const std::int32_t* s = pages_.attributes.state;
  if (s[A::kColor] == kFieldChanged || s[A::kWidth] == kFieldChanged ||
      s[A::kFill] == kFieldChanged) {
    // Dimensions and leaders draw their packages in their own colours.
    const int first = doc_->FindFirstSelected();
    // The start is looked up afresh because first_ was taken before copies replaced the selection;
    // a negative index means nothing is selected.
    if (first >= 0) {
      doc_->RegenerateDimensions(first);
      doc_->RegenerateLeaders(first);
    }
  }
  doc_->CountSelected();
}

void RegisterPropertyCommand() {
  RegisterCommandClass("PROPERTY", [] { return std::make_unique<CProperty>(); });
  RegisterPropertyPages();
  RegisterDimensionPages();
}

}  // namespace commands::edit::property
