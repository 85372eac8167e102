// The text editor (30814, "記入文字ｴﾃﾞｨﾀ") that the text entry dialog opens
// modally: the same text in a large edit, read from and written to text
// files. Closing it keeps the text and the window's place ("LargeEdit*");
// Escape leaves both as they were.
//
// Also the two questions the text dialogs put to the window side: a file to
// open or save, and a choice from a popup menu. Without a window side
// (tests, batch runs) nothing is chosen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace commands::text {

struct FileQuestion {
  bool save = false;
  int filter = 0;           // message-table string of the filter
  std::string default_ext;  // without the dot
};
// The path chosen (UTF-8); false when cancelled or not installed.
using TextFileChooser = std::function<bool(const FileQuestion&, std::string* path)>;
TextFileChooser& InstalledTextFileChooser();

// Items of a popup menu: command id and text (UTF-8); an id of 0 is a
// separator. The id chosen, or 0.
using PopupMenuItems = std::vector<std::pair<int, std::string>>;
using PopupMenuChooser = std::function<int(const PopupMenuItems& items)>;
PopupMenuChooser& InstalledPopupMenuChooser();

// The message shown when a file cannot be read or written.
inline constexpr int kFileNotOpenedMessage = 47053;
// The filter of text files.
inline constexpr int kTextFileFilter = 44020;

// Reads a text file into `text` (UTF-8). A file that cannot be read shows
// the message and leaves `text` as it was; false then.
bool ReadTextFileInto(const std::string& path, std::string* text);

class CTextEditorDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30814;
  static constexpr int kEdit = 1070;
  static constexpr int kFileOpen = 57601, kFileClose = 57602, kFileSaveAs = 57604;
  static const ui::DialogTemplate& Template();

  CTextEditorDlg();

  std::string Text;  // UTF-8
  // The window's screen rectangle: where it opens (the settings, else as
  // given) and where it was when closed.
  ui::Rect WindowRect;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
};

}  // namespace commands::text
