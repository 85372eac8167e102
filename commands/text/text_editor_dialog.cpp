/*
 * Moves text between the UTF-8 member Text, a multi-line edit and CP932 files on disk. Opening
 * fills the edit from Text and the rectangle from the settings; the file buttons work on the edit
 * alone, and OnOK carries edit and rectangle back. File picking goes through a replaceable
 * function kept here, as does the popup menu choice of the text entry dialog.
 */
#include "commands/text/text_editor_dialog.h"

#include <filesystem>

#include "commands/text/command_profile.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/string_utils.h"

namespace commands::text {

namespace {

using ui::ControlKind;
constexpr char kSection[] = "Text";
constexpr unsigned kBeside = ui::kControlSameRow;

}  // namespace

// The slot starts empty and is returned by reference, so assigning to the result installs a
// chooser. Calling an empty std::function throws, hence the tests in OnCommand.
TextFileChooser& InstalledTextFileChooser() {
  static TextFileChooser chooser;
  return chooser;
}

PopupMenuChooser& InstalledPopupMenuChooser() {
  static PopupMenuChooser chooser;
  return chooser;
}

bool ReadTextFileInto(const std::string& path, std::string* text) {
  std::string bytes;
  // The path is UTF-8, and a plain narrow string would not be read as that on every platform, so
  // it goes through u8path.
  if (::text::ReadTextFile(std::filesystem::u8path(path), &bytes) != 0) {
    // What was typed stays.
    platform::ShowMessage(kFileNotOpenedMessage);
    return false;
  }
  *text = platform::Cp932ToUtf8(bytes);
  return true;
}

const ui::DialogTemplate& CTextEditorDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "記入文字ｴﾃﾞｨﾀ",
      {
          {ControlKind::Button, kFileOpen, "開く(&O)...", "read a text file"},
          {ControlKind::Button, kFileSaveAs, "名前を付けて保存(&A)...", "write a text file",
           kBeside},
          {ControlKind::Button, kFileClose, "閉じる(&C)", "keep the text and close", kBeside},
          {ControlKind::MultiEdit, kEdit, "", "the text", 0, 60, 16},
      }};
  return kTemplate;
}

// The base gets the address of the member, so the object must stay in place while the dialog uses
// it.
CTextEditorDlg::CTextEditorDlg() : ui::CCommandDialog(Template()) { window_rect = &WindowRect; }

void CTextEditorDlg::OnInitDialog() {
  SetText(kEdit, Text);
  // Each edge falls back on its own to the value the caller left in WindowRect.
  const platform::Profile& profile = CommandProfile();
  WindowRect = {profile.GetInt(kSection, "LargeEditLeft", WindowRect.left),
                profile.GetInt(kSection, "LargeEditTop", WindowRect.top),
                profile.GetInt(kSection, "LargeEditRight", WindowRect.right),
                profile.GetInt(kSection, "LargeEditBottom", WindowRect.bottom)};
}

void CTextEditorDlg::OnCommand(int id) {
  const TextFileChooser& choose = InstalledTextFileChooser();
  std::string path;
  switch (id) {
    case kFileClose: return OnOK();
    case kFileOpen: {
      if (!choose || !choose({false, kTextFileFilter, "txt"}, &path)) return;
      std::string read;
      if (ReadTextFileInto(path, &read)) SetText(kEdit, read);
      return;
    }
    case kFileSaveAs:
      if (!choose || !choose({true, kTextFileFilter, "txt"}, &path)) return;
      // The member Text hides the base function of that name, so reading the edit needs the
      // qualified call.
      if (::text::WriteTextFile(std::filesystem::u8path(path),
                                platform::Utf8ToCp932(CCommandDialog::Text(kEdit))) != 0)
        platform::ShowMessage(kFileNotOpenedMessage);
      return;
    default: return;
  }
}

void CTextEditorDlg::OnOK() {
  Text = CCommandDialog::Text(kEdit);
  platform::Profile& profile = CommandProfile();
  profile.WriteInt(kSection, "LargeEditLeft", WindowRect.left);
  profile.WriteInt(kSection, "LargeEditTop", WindowRect.top);
  profile.WriteInt(kSection, "LargeEditRight", WindowRect.right);
  profile.WriteInt(kSection, "LargeEditBottom", WindowRect.bottom);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::text
