// The text source menu (378) that the text entry dialog and the text modify
// dialog both offer behind their "文字列 >>" button: the text editor, a
// string picked from the drawing, a template, a text file, the path of a
// drawing file and the field codes. Each dialog says how its edit takes
// what an item gives; the items and their actions live only here.
#pragma once

#include <string>

#include "commands/text/text_editor_dialog.h"

namespace commands::text {

enum TextSourceItem : int {
  kSourceEditor = 33112,
  kSourceFromDrawing = 33104,
  kSourceTemplate = 33101,
  kSourceTextFile = 33102,
  kSourceJumpFile = 33103,
};

// What an item does to the dialog's edit (texts in UTF-8).
class TextSourceTarget {
 public:
  virtual ~TextSourceTarget() = default;
  virtual std::string WholeText() const = 0;
  virtual void ReplaceWholeText(const std::string& text) = 0;
  // Puts the text where the edit's selection (or caret) is.
  virtual void ReplaceSelection(const std::string& text) = 0;
  // "図面から(&D)...": the dialog closes so the command can pick a text.
  virtual void CloseForDrawingPick() = 0;
};

// The menu's items in order (0: a separator), the field codes included.
const PopupMenuItems& TextSourceMenuItems();
// Whether `id` is one of them.
bool IsTextSourceItem(int id);
// Shows the menu through the installed popup chooser and runs the item
// chosen; nothing when none is.
void ShowTextSourceMenu(TextSourceTarget& target);
// Runs one item. A cancelled editor, template or file dialog changes
// nothing; a text file that cannot be read keeps the edit's text (the
// reader shows why). False for an id that is no item of the menu.
bool RunTextSourceItem(int id, TextSourceTarget& target);

}  // namespace commands::text
