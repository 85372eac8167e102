/*
 * Answers the text dialogs by passing style lookups and edits on to the application object,
 * prompts to the platform message box and the file choice to a chooser installed from outside. Two
 * answers are worked out here. The paper scale is read from the drawing the caller has set, and a
 * file's styles are copied out of its document, whether that was already open or is opened just
 * for the copy.
 */
#include "app/style_dialog_host.h"

#include <cmath>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/user_services.h"

AppStyleDialogHost::AppStyleDialogHost() : app_(TheApp()) {}

// A function-local static, so all hosts share one chooser. The reference lets the window side
// assign it; until then it is empty.
std::function<bool(const std::string&, std::string*)>& AppStyleDialogHost::FileChooser() {
  static std::function<bool(const std::string&, std::string*)> chooser;
  return chooser;
}

void AppStyleDialogHost::GetDefaultTextStyle(text::TextStyle* style) const {
  app_->GetDefaultTextStyle(style);
}

int AppStyleDialogHost::GetTextStyle(int index, text::TextStyle* style) const {
  return app_->GetTextStyle(index, style);
}

int AppStyleDialogHost::TextStyleCount() const { return app_->GetTextStyleCount(); }

int AppStyleDialogHost::FindTextStyle(std::string_view name) const {
  return app_->FindTextStyleIndex(name);
}

int AppStyleDialogHost::AddTextStyle(const text::TextStyle& style) {
  return app_->AddTextStyle(style);
}

int AppStyleDialogHost::UpdateTextStyle(const text::TextStyle& style) {
  return app_->UpdateTextStyle(style);
}

int AppStyleDialogHost::RenameTextStyle(std::string_view old_name, std::string_view new_name) {
  return app_->RenameTextStyle(old_name, new_name);
}

int AppStyleDialogHost::DeleteTextStyle(std::string_view name) {
  return app_->DeleteTextStyle(name);
}

// On false `*scale` is left untouched, so a caller must test the result before using it.
bool AppStyleDialogHost::ActivePaperScale(double* scale) const {
  if (!drawing) return false;
  const double paper = drawing->page_settings().drawing_scale;
  // A broken scale converts nothing rather than making sizes infinite.
  if (!std::isfinite(paper) || paper <= 0) return false;
  *scale = paper;
  return true;
}

void AppStyleDialogHost::ShowMessage(int string_id) { platform::ShowMessage(string_id); }

// Only the Yes button counts as agreement; any other result of the box gives false.
bool AppStyleDialogHost::AskYesNo(int string_id) {
  return platform::ShowMessage(string_id, platform::kMbYesNo | platform::kMbIconQuestion) ==
         platform::kIdYes;
}

bool AppStyleDialogHost::ChooseDrawingFile(const std::string& folder, std::string* path) {
  // Without a chooser this reads as a cancelled dialog; calling an empty std::function would
  // throw.
  return FileChooser() && FileChooser()(folder, path);
}

bool AppStyleDialogHost::ReadDrawingStyles(const std::string& path, text::DrawingStyles* styles) {
  fileio::DrawingDocuments& documents = app_->drawing_documents();
  // Slots 1-31 are the drawing's styles (slot 0, its current style, is
  // kept with the file state and never listed).
  auto copy = [styles](document::COrvaneDoc& doc) {
    *styles = text::DrawingStyles{};
    // A slot for which the document returns null keeps the blank value from the reset above, so
    // nothing of an earlier import remains.
    for (int slot = 1; slot < static_cast<int>(styles->size()); ++slot)
      if (const text::TextStyle* style = doc.GetTextStyle(slot)) (*styles)[slot] = *style;
  };
  // An open drawing is read where it stands and stays open, since it belongs to the user.
  if (fileio::OpenedDrawing* open = documents.FindUserDrawing(path)) {
    copy(*open->doc);
    return true;
  }
  // Opened without the user and without a window: its styles stay out of
  // the application's table, and it is closed again at once.
  fileio::OpenedDrawing* hidden = app_->OpenDocumentByPath(path, false, false, false, 0);
  // The reset happens inside `copy`, so a failed open leaves the caller's styles as they were.
  if (!hidden || !hidden->doc) return false;
  // Copy before closing: the styles are taken by value and do not depend on the document
  // afterwards.
  copy(*hidden->doc);
  documents.CloseDrawing(hidden->doc.get());
  return true;
}
