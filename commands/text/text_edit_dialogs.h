// The dialogs of the text edit command (TEDIT): the edit mode dialog
// (30797, "文字編集"), in which the user chooses what the command does to the
// texts it picks, and the modify dialog (202, "文字の修正"), a resizable
// window with one large edit in which a text's string is edited, with the
// text source menu the text entry dialog offers too.
#pragma once

#include <string>

#include "commands/text/text_source_menu.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace commands::text {

class CTextEditModeDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30797;
  static constexpr int kConfirm = 1514;
  // The radio buttons of the modes 0 to 5, in mode order.
  static constexpr int kModeRadios[6] = {1502, 1503, 1504, 1506, 1505, 1507};
  static const ui::DialogTemplate& Template();

  CTextEditModeDlg();

  // -1 until a mode is set: no radio button is checked.
  int Mode = -1;
  int Confirm = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  // The confirmation belongs to split and merge only.
  void EnableConfirm(int mode);
};

// Where the controls of the modify dialog go when its client area is cx by
// cy pixels: the buttons keep their left edge and height, their top at
// cy - height - U / 2 (U: vertical pixels per dialog unit, integer
// division); the edit fills the width and stands above them.
struct ModifyDialogLayout {
  int button_top = 0;
  int edit_width = 0, edit_height = 0;
};
ModifyDialogLayout LayoutModifyDialog(int cx, int cy, int button_height, int unit_y);

// A saved window rectangle that lies off the work area moves back inside
// it, keeping its size (a rectangle larger than the area keeps its left
// top corner on it).
ui::Rect KeepRectOnScreen(const ui::Rect& rect, const ui::Rect& work_area);

class CTextModifyDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 202;
  static constexpr int kEdit = 1070, kSourceButton = 1548;
  // The template's size in dialog units.
  static constexpr int kWidthUnits = 242, kHeightUnits = 155;
  static constexpr int kButtonHeightUnits = 14;
  static const ui::DialogTemplate& Template();

  CTextModifyDlg();

  // UTF-8. Shown on opening; on OK the edit's whole text and the parts
  // before the start and after the end of its selection.
  std::string Text;
  std::string TextBeforeCaret, TextAfterCaret;
  // kSourceFromDrawing when the dialog closed to fetch a string from the
  // drawing, else 0.
  int PickRequest = 0;
  // The window's screen rectangle ("ModifyDialogX/Y/W/H"); empty leaves
  // the place to the window system.
  ui::Rect WindowRect;
  // Where a rectangle may lie; the application's work area by default.
  ui::Rect WorkArea() const;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  class SourceTarget;
  void SaveRect();
};

}  // namespace commands::text
