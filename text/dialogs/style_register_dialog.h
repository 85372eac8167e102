// Style registration (191, "スタイル登録"): asks for a name. The style list,
// the text size dialog, the import's rename and the user-profile dialog
// (with its own caption and label) use it; it checks nothing itself.
#pragma once

#include <string>
#include <string_view>

#include "ui/command_dialog.h"

namespace text {

class CStyleRegisterDlg : public ui::CCommandDialog {
 public:
  CStyleRegisterDlg();

  std::string EnteredName;  // CP932; preset by the caller, read after OK
  std::string Caption;      // UTF-8; replaces the title when not empty
  std::string Label;        // UTF-8; replaces the label when not empty

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

// A style name as typed (CP932): blanks trimmed and cut to the 31 bytes a
// style holds, at a character boundary.
std::string StyleNameFromInput(std::string_view cp932);

// Runs the registration dialog with a caption and a preset name; the name
// entered (StyleNameFromInput), or empty when cancelled or left empty.
std::string AskStyleName(std::string_view caption_utf8, std::string_view preset_cp932);

}  // namespace text
