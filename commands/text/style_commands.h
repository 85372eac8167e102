// Two commands of the text menu. TSTORE (32807, "スタイル登録(&S)...") is the
// frame in which the user manages the registered styles: it shows the
// style list as its option dialog and, when asked to set up a style's
// values there, the text size dialog on that style, then replaces the
// registered style and shows the list again. textdisp (32809) only binds to
// the view and the drawing: it shows nothing and changes nothing.
#pragma once

#include <memory>

#include "command/command.h"
#include "text/style_record.h"

class AppStyleDialogHost;

namespace text {
class CStyleListDlg;
class CTextSizeDlg;
}  // namespace text

namespace commands::text {

class CTextSave : public command::CCommand {
 public:
  CTextSave();
  ~CTextSave() override;
  const char* GetRuntimeClass() const override { return "CTextSave"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  // The style handed between the two dialogs and its table index (-1 none).
  int StyleIndex = -1;
  ::text::TextStyle Style{};
  // Which dialog is the option dialog: 0 the list, 1 the size dialog.
  int dialog_mode() const { return mode_; }
  ::text::CStyleListDlg* list_dialog() const { return list_.get(); }
  ::text::CTextSizeDlg* size_dialog() const { return size_.get(); }

 private:
  std::unique_ptr<AppStyleDialogHost> host_;
  std::unique_ptr<::text::CStyleListDlg> list_;
  std::unique_ptr<::text::CTextSizeDlg> size_;
  int mode_ = 0;
  int list_result_ = 0;
};

class CTextDisp : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CTextDisp"; }
  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
};

// Puts TSTORE and textdisp into the application's command table.
void RegisterTextStyleCommands();

}  // namespace commands::text
