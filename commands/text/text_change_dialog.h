// The text size change dialog (414, "文字サイズ変更") that TMODIFY shows as
// its option dialog: three tabs (font, layout, numbers) over page models,
// OK, Cancel and "図面から(&Z)". Every value has a change box beside it and
// only ticked values are applied; editing a value ticks its box, whether
// the user types or the page fills the field itself.
//
// The values travel from the command into the dialog's members, into the
// page shown when its tab is entered, and back into the members when the
// page is left or the dialog closes. The tab shown last is kept under
// "Text"/"SizeChgDialogPage".
#pragma once

#include <array>
#include <memory>

#include "commands/draw/option_dialog.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/text_size_dialog.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace commands::text {

// Which properties a change applies (1 change, 0 keep).
struct TextChangeFlags {
  int ChangeStyle = 0, ChangeFont = 0, ChangeHeight = 0, ChangeWidth = 0, ChangePitch = 0,
      ChangeSlant = 0, ChangeLineSpace = 0, ChangeOptions = 0, ChangeRotation = 0,
      ChangeOrigin = 0, ChangeBox = 0, ChangeBoxHeight = 0, ChangeBoxWidth = 0,
      ChangeDecimals = 0, ChangeUnit = 0, ChangeNumberOptions = 0;
  // Any flag but the two box sizes (which only act with ChangeBox).
  bool AnyChange() const;
};

class CTextAtrDlg;

// Control ids of the frame (414).
enum TextChangeFrameControl : int { kTcTabs = 1300, kTcFromDrawing = 1053 };
// "すべて適用(&A)" on every page.
inline constexpr int kTcApplyAll = 1087;

// Font page (195): the text size dialog's controls with a change box each.
class CTextAtrFontPage : public ::text::CTextSizeDlg {
 public:
  static constexpr int kTemplateId = 195;
  enum ChangeBox : int {
    kStyleBox = 1058, kFontBox = 1059, kHeightBox = 1060, kWidthBox = 1061, kPitchBox = 1063,
    kSlantBox = 1064, kLineSpaceBox = 1065, kOptionBox = 1069,
  };
  static const ui::DialogTemplate& Template();

  CTextAtrFontPage(CTextAtrDlg& owner, ::text::TextSizeDialogHost& host);
  // The values back into the dialog's members.
  void ReadBack();
  bool apply_all_ticks() const { return apply_all_ticks_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnLeaveControl(int id) override;

 private:
  // Bold, italic, underline, strike-out (outline fonts only), point unit,
  // output size and vertical follow "ｵﾌﾟｼｮﾝ変更(&O)" of an individual style.
  void EnableOptionBoxes();

  CTextAtrDlg& owner_;
  bool apply_all_ticks_ = true;
};

// Layout page (196): rotation, origin, drawing range and fit.
class CTextAtrLayoutPage : public ui::DialogModel {
 public:
  static constexpr int kTemplateId = 196;
  enum ControlId : int {
    kRotation = 109, kOrigin = 1440, kKeepPosition = 1441, kBoxText = 1056, kFitWidth = 1140,
    kFitSpacing = 1141, kBoxWidth = 110, kBoxHeight = 111,
    kRotationBox = 1066, kOriginBox = 1067, kRangeBox = 1086, kBoxWidthBox = 1084,
    kBoxHeightBox = 1085,
    kZeroRotation = 1279, kSignRotation = 1280, kZeroBoxWidth = 1281, kBoxWidthFromHeight = 1282,
    kZeroBoxHeight = 1283, kBoxHeightFromWidth = 1284, kEvalRotation = 1264,
    kEvalBoxWidth = 1265, kEvalBoxHeight = 1266,
    kPickRotation = 112, kPickBoxWidth = 1308, kPickBoxHeight = 1309,
  };
  static const ui::DialogTemplate& Template();

  explicit CTextAtrLayoutPage(CTextAtrDlg& owner);
  // False when a field is refused (its message shown).
  bool ReadBack();
  bool apply_all_ticks() const { return apply_all_ticks_; }

  // The base-point picker; a click on a cell ticks "原点位置(&O)", its
  // linked button.
  class LinkedOrigin {
   public:
    explicit LinkedOrigin(CTextAtrLayoutPage& page) : page_(page), picker_(page, kOrigin) {}
    int code() const { return picker_.code(); }
    void SetCode(int code) { picker_.SetCode(code); }
    void Choose(int code);

   private:
    CTextAtrLayoutPage& page_;
    draw::FigureOrigin picker_;
  };
  LinkedOrigin& origin() { return origin_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void EnableBoxWidth();

  CTextAtrDlg& owner_;
  LinkedOrigin origin_{*this};
  bool apply_all_ticks_ = true;
  bool filling_ = false;
};

// Number page (197): the numeric text settings with their change boxes.
class CTextAtrNumberPage : public ::text::CNumTextDlg {
 public:
  static constexpr int kTemplateId = 197;
  enum ChangeBox : int { kDecimalsBox = 1073, kUnitBox = 1076, kOptionBox = 1069 };
  static const ui::DialogTemplate& Template();

  explicit CTextAtrNumberPage(CTextAtrDlg& owner);
  // False when the decimals do not read (the page stays).
  bool ReadBack();
  bool apply_all_ticks() const { return apply_all_ticks_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  CTextAtrDlg& owner_;
  bool apply_all_ticks_ = true;
};

class CTextAtrDlg : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  static constexpr int kTemplateId = 414;
  static const ui::DialogTemplate& Template();

  explicit CTextAtrDlg(::text::TextSizeDialogHost& host);
  ~CTextAtrDlg() override;

  // What the command copies in before showing and takes back after OK.
  int StyleIndex = -1;
  ::text::TextStyle Style{};
  int Origin = 0;
  int KeepPosition = 0;
  double Rotation = 0.0;
  double BoxWidth = 0.0, BoxHeight = 0.0;
  TextChangeFlags Flags;
  // 0 OK, 1 "図面から(&Z)", else the id of the pick button pressed.
  int PickRequest = 0;

  ::text::TextSizeDialogHost& host() { return host_; }
  CTextAtrFontPage* font_page() const { return font_.get(); }
  CTextAtrLayoutPage* layout_page() const { return layout_.get(); }
  CTextAtrNumberPage* number_page() const { return number_.get(); }
  // A pick button of a page: the page is read back and the dialog closes
  // with OK, `PickRequest` set to the button's id.
  void ClosePick(int request);

  void DestroyWindow() override;

  // ui::PagedDialog
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnterPage(int index);
  bool LeavePage(int index);

  ::text::TextSizeDialogHost& host_;
  std::unique_ptr<CTextAtrFontPage> font_;
  std::unique_ptr<CTextAtrLayoutPage> layout_;
  std::unique_ptr<CTextAtrNumberPage> number_;
  ui::PageSwitcher pages_;
};

}  // namespace commands::text
