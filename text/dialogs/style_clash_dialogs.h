// The two questions asked while a drawing's styles are merged into the
// application's table and a style of the drawing has a registered name but
// other values: the load options (30840) and a new name (30841).
#pragma once

#include <string>
#include <string_view>

#include "text/text_size_dialog.h"
#include "ui/command_dialog.h"

namespace text {

class CStyleLoadOptionDlg : public ui::CCommandDialog {
 public:
  CStyleLoadOptionDlg();

  int Choice = -1;          // 0 ask each time, 1 a unique name, 2 the same name
  int ShowAgain = 0;        // the dialog is shown for the next clash
  std::string ClashingName;  // CP932

 protected:
  bool ExchangeData(bool save) override;
};

class CStyleRenameDlg : public ui::CCommandDialog {
 public:
  // The table asked whether the new name is registered.
  explicit CStyleRenameDlg(const TextSizeDialogHost& styles);

  std::string OldName;  // CP932
  std::string NewName;  // CP932; empty after Escape

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  const TextSizeDialogHost& styles_;
};

// The answers the document's load merge asks for. The load options: true
// when the dialog was closed with OK (`convert_type` and `ask` then hold
// the answers). The rename: the new name (CP932, at most 31 bytes), or
// empty.
bool AskStyleLoadOptions(std::string_view name, int* convert_type, bool* ask);
std::string AskStyleRename(const TextSizeDialogHost& styles, std::string_view name);

}  // namespace text
