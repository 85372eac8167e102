/*
 * Offers one fixed popup list and turns the id picked from it into a change of the dialog's edit,
 * made through TextSourceTarget. The list doubles as the check on ids: RunTextSourceItem refuses
 * an id that is not in it before it looks at the actions. Picked templates and field codes arrive
 * as CP932 and are converted to UTF-8, while editor text, file text and paths are passed on as
 * they come.
 */
#include "commands/text/text_source_menu.h"

#include <algorithm>

#include "platform/cp932.h"
#include "text/dialogs/text_templates.h"
#include "text/field_codes.h"

namespace commands::text {

namespace {

// The drawing-file filter of the open dialog.
constexpr int kDrawingFileFilter = 40000;

}  // namespace

const PopupMenuItems& TextSourceMenuItems() {
  static const PopupMenuItems items = {
      {kSourceEditor, "記入エディタ表示(&E)..."},
      {0, ""},
      {kSourceFromDrawing, "図面から(&D)..."},
      {kSourceTemplate, "テンプレートから(&T)..."},
      {kSourceTextFile, "テキストファイルから(&F)..."},
      {0, ""},
      {kSourceJumpFile, "ジャンプファイル名(&N)..."},
      {0, ""},
      // The field codes ("テキストコード(&C)").
      {33233, "ユーザー名(&U)"},
      {33234, "会社名(&C)"},
      {33239, "日付(&D)"},
      {33240, "現在時刻(&T)"},
      {0, ""},
      {33241, "図面名(&Z)"},
      {33242, "コメント(&C)"},
      {33247, "用紙サイズ名称(&Y)"},
      {33248, "図面縮尺(&P)"},
      {33249, "記入縮尺(&R)"},
      {33250, "データ数(&N)"},
      {0, ""},
      {33243, "ファイル名(&F)"},
      {33244, "パス名(&A)"},
      {33245, "フルパス名(&L)"},
      {33237, "作成日時(&E)"},
      {33238, "更新日時(&M)"},
      {33246, "ファイルサイズ(&I)"},
      {0, ""},
      {33235, "ORVANEバージョン(&V)"}};
  return items;
}

bool IsTextSourceItem(int id) {
  // Separators are stored with the id 0, so without this test 0 would be found in the list and
  // count as an item.
  if (id == 0) return false;
  const PopupMenuItems& items = TextSourceMenuItems();
  return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.first == id; });
}

void ShowTextSourceMenu(TextSourceTarget& target) {
  const PopupMenuChooser& choose = InstalledPopupMenuChooser();
  // Without an installed chooser the result is 0, the same as when nothing was picked, and no item
  // runs.
  const int chosen = choose ? choose(TextSourceMenuItems()) : 0;
  if (chosen != 0) RunTextSourceItem(chosen, target);
}

bool RunTextSourceItem(int id, TextSourceTarget& target) {
  // The default case below takes whatever id is left for a field code, so ids from outside the
  // menu have to be turned away here.
  if (!IsTextSourceItem(id)) return false;
  const TextFileChooser& choose = InstalledTextFileChooser();
  std::string path;
  switch (id) {
    case kSourceEditor: {
      CTextEditorDlg editor;
      editor.Text = target.WholeText();
      // An editor closed with OK but left empty does not clear the edit; its old text stays.
      if (editor.DoModal() == 1 && !editor.Text.empty()) target.ReplaceWholeText(editor.Text);
      return true;
    }
    case kSourceFromDrawing:
      target.CloseForDrawingPick();
      return true;
    case kSourceTemplate: {
      std::string chosen;
      const ::text::TemplatePicker& pick = ::text::InstalledTemplatePicker();
      if (pick && pick("TextTemplate", &chosen) && !chosen.empty())
        target.ReplaceSelection(platform::Cp932ToUtf8(chosen));
      return true;
    }
    case kSourceTextFile: {
      if (!choose || !choose({false, kTextFileFilter, "txt"}, &path)) return true;
      // A file that cannot be read keeps the text being edited.
      std::string read;
      if (ReadTextFileInto(path, &read)) target.ReplaceWholeText(read);
      return true;
    }
    case kSourceJumpFile:
      if (choose && choose({false, kDrawingFileFilter, "mpz"}, &path) && !path.empty())
        target.ReplaceSelection(path);
      return true;
    default: {
      // A field code that is empty inserts nothing.
      const std::string code = ::text::GetTextCodeForCommand(id);
      if (!code.empty()) target.ReplaceSelection(platform::Cp932ToUtf8(code));
      return true;
    }
  }
}

}  // namespace commands::text
