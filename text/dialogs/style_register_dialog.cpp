/*
 * Asks for a name in a single field, which holds UTF-8 while callers give and get CP932, and turns
 * typed text into a name of valid length.
 */
#include "text/dialogs/style_register_dialog.h"

#include "platform/cp932.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/string_utils.h"
#include "text/text_size_dialog.h"

namespace text {

CStyleRegisterDlg::CStyleRegisterDlg() : ui::CCommandDialog(TextDialogTemplate(kStyleRegisterDialog)) {
  place_at_cursor = 4;
}

void CStyleRegisterDlg::OnInitDialog() {
  if (!Caption.empty()) SetCaption(Caption);
  if (!Label.empty()) SetText(kSrLabel, Label);
  UpdateData(false);
}

bool CStyleRegisterDlg::ExchangeData(bool save) {
  if (save) {
    EnteredName = platform::Utf8ToCp932(Text(kSrName));
  } else {
    SetText(kSrName, platform::Cp932ToUtf8(EnteredName));
  }
  return true;
}

std::string StyleNameFromInput(std::string_view cp932) {
  // Trimming first keeps leading blanks from using up the 31 bytes. Thirty letters and a two-byte
  // kanji make 32, so the kanji is dropped whole.
  return std::string(platform::TruncateCp932(TrimBlanks(cp932), kStyleNameMaxBytes));
}

std::string AskStyleName(std::string_view caption_utf8, std::string_view preset_cp932) {
  CStyleRegisterDlg dialog;
  dialog.Caption = std::string(caption_utf8);
  dialog.EnteredName = std::string(preset_cp932);
  if (dialog.DoModal() != 1) return {};
  return StyleNameFromInput(dialog.EnteredName);
}

}  // namespace text
