/*
 * Runs two dialogs in turn as the option dialog of one command. Start requests the dialog,
 * ShowOptionDialog loads Style and StyleIndex into the one mode_ names, and OptionDialogClosed
 * takes them back, then ends the command or switches mode_ and requests again.
 */
#include "commands/text/style_commands.h"

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/text_size_dialog.h"

namespace commands::text {

using ::text::CStyleListDlg;
using ::text::CTextSizeDlg;

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
CTextSave::CTextSave() = default;
CTextSave::~CTextSave() = default;

int CTextSave::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // The dialogs talk to the application, which exists by the first start.
  if (!host_) {
    command::CommandApp* app = command::TheCommandApp();
    // host_ stays null on this path, so a later start tries the setup again.
    if (!app) return End();
    host_ = std::make_unique<AppStyleDialogHost>();
    list_ = std::make_unique<CStyleListDlg>(*host_);
    size_ = std::make_unique<CTextSizeDlg>(*host_);
    app->GetDefaultTextStyle(&Style);
  }
  // The host and dialogs outlive a run, so the drawing is bound anew at each start.
  host_->drawing = document;
  mode_ = 0;
  list_result_ = 0;
  RequestOptionDialog();
  return 0;
}

int CTextSave::ShowOptionDialog() {
  if (!host_) return 0;
  ui::CCommandDialog* dialog = nullptr;
  if (mode_ == 0) {
    list_->Style = Style;
    list_->StyleIndex = StyleIndex;
    dialog = list_.get();
  } else {
    size_->Options = ::text::TSD_HIDE_PICKS | ::text::TSD_NO_FROM_DRAWING;
    size_->StyleIndex = StyleIndex;
    size_->Style = Style;
    dialog = size_.get();
  }
  if (dialog->Create(this)) dialog->ShowWindow(true);
  return 0;
}

int CTextSave::OptionDialogClosed(int result) {
  if (mode_ == 0) {
    if (result != 1) return End();
    StyleIndex = list_->StyleIndex;
    Style = list_->Style;
    list_result_ = list_->Result;
    // Style and StyleIndex are already copied, so they carry over to the next start of this
    // object.
    if (list_result_ != ::text::kEditStyleResult) return End();
    mode_ = 1;
    RequestOptionDialog();
    return 0;
  }
  if (result == 1) {
    StyleIndex = size_->StyleIndex;
    Style = size_->Style;
    // The size dialog shows no style choice: the list's style keeps its name.
    if (list_result_ == ::text::kEditStyleResult) StyleIndex = host_->UpdateTextStyle(Style);
  } else {
    // The size dialog's values are dropped: Style keeps what the list gave, and the list reopens
    // without an index.
    StyleIndex = -1;
  }
  mode_ = 0;
  RequestOptionDialog();
  return 0;
}

int CTextDisp::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  state = 0;
  return 0;
}

void RegisterTextStyleCommands() {
  RegisterCommandClass("TSTORE", [] { return std::make_unique<CTextSave>(); });
  RegisterCommandClass("textdisp", [] { return std::make_unique<CTextDisp>(); });
}

}  // namespace commands::text
