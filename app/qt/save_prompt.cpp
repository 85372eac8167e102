/*
 * Runs the save dialog for one drawing. The dialog starts from the drawing's comment, the save
 * options in the profile and the recent attribute tables; on acceptance the path, the table list
 * and the choices flow back to the caller, the application settings and the drawing.
 */
#include "app/qt/save_prompt.h"

#include <cstring>

#include "app/orvane_app.h"
#include "fileio/dialogs/qt/comment_file_dialogs.h"
#include "fileio/document_file.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace {
constexpr int kSaveAsTitleMessage = 40127;  // "名前をつけて保存"
}  // namespace

bool QtSavePathPrompt::Prompt(std::filesystem::path* path, bool replace,
                              document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  fileio::PrepareSaveDialog(doc, state);
  const platform::Profile& profile = platform::AppProfile();
  fileio::SaveDialogChoice choice;
  choice.comment = fileio::CommentOf(*state);
  choice.compatible = profile.GetInt("Save", "bSave31", 0) != 0;
  choice.conversion_table = profile.GetInt("Save", "bAttribTable", 0) != 0;
  choice.table_file = profile.GetString("Save", "AttribTableFileName", "");
  choice.continue_options = profile.GetInt("Save", "bContinueSaveOption", 0) != 0;
  COrvaneApp* app = TheApp();
  fileio::RecentTables recent;
  // Without an application object the dialog starts with an empty list, and nothing is stored back
  // below.
  if (app) recent = app->settings.AttribTableFileNames;

  fileio::QtSaveOptionsServices services(parent_);
  fileio::CommentSaveDialog dialog(parent_, std::string(platform::MessageText(40003)), *path,
                                   fileio::SaveFilterIndex(*path), choice, recent, &services);
  const std::string_view save_as = platform::MessageText(kSaveAsTitleMessage);
  // Here `replace` decides only the title. The message is a string view, so its length is passed
  // instead of relying on a closing null.
  dialog.setWindowTitle(replace ? QString::fromUtf8(save_as.data(), qsizetype(save_as.size()))
                                : QStringLiteral("別名で保存"));
  // Everything written back comes after this test, so a cancelled dialog leaves the path and the
  // recent tables as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = std::filesystem::path(dialog.selectedFiles().front().toStdString());
  if (app) app->settings.AttribTableFileNames = dialog.recent();
  fileio::TakeSaveDialogChoice(dialog.choice(), doc, state);
  return true;
}
