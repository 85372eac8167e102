/*
 * Holds the layouts of the text style dialogs as constant tables with one row per control, and
 * hands them out by dialog number. The order of the rows is the layout, because a flag places a
 * control beside the one listed before it. A dialog takes its table through TextDialogTemplate
 * when it is constructed and then addresses its controls by id, so the ids in these rows have to
 * agree with those the dialog code uses.
 */
#include "text/dialogs/text_dialog_templates.h"

#include <cstdlib>

#include "text/text_size_dialog.h"

namespace text {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using ui::DialogTemplate;

// A row without this flag starts a new line of the dialog. Inserting, moving or removing a row
// therefore also moves the flagged rows that follow it.
constexpr unsigned kBeside = ui::kControlSameRow;

// Flags come before the size, so a sized control that starts a new line has to spell out the 0:
// the description label of the style list ends in 0, 48, 3, which is no flags, width 48, height 3.
ControlDecl Row(ControlKind kind, int id, const char* text, const char* role, unsigned flags = 0,
                int width = 0, int height = 0) {
  // The values are matched to the members of ControlDecl by position. Width and height are both
  // int, so the compiler does not notice if they are swapped.
  return ControlDecl{kind, id, text, role, flags, width, height};
}

// Control ids are unique only within one dialog: 1036 is the list box here, but the style combo
// box of the text size dialog and a check box of the numeric text dialog. Use the constants of one
// dialog's enum with that dialog only.
const DialogTemplate kStyleList{
    kStyleListDialog,
    "文字スタイルの設定",
    {
        Row(ControlKind::ListBox, kSlList, "", "registered styles (Ctrl+D duplicates, F2 renames)",
            0, 32, 12),
        Row(ControlKind::Button, kSlSettings, "設定(&C)...", "edit the style's values", kBeside),
        Row(ControlKind::Button, kSlNew, "新規(&N)...", "register a new style"),
        Row(ControlKind::Button, kSlDelete, "削除(&D)", "delete the selected styles", kBeside),
        Row(ControlKind::Button, kSlRename, "変更(&R)...", "rename the style", kBeside),
        Row(ControlKind::Button, kSlImport, "ｲﾝﾎﾟｰﾄ(&I)...", "copy styles from a drawing",
            kBeside),
        Row(ControlKind::Label, kSlDescription, "Current Style : Font, Size, Options", "", 0, 48,
            3),
        Row(ControlKind::Button, 1, "閉じる(&X)", "", ui::kControlDefault),
    }};

// Each number has a label, an edit, a "0" button and a pick button; the slant has no "=" button,
// and the spacing also has a sign button. The dialog code repeats these ids in kValueRows and
// kCopyButtons, so a new number needs a row there too, or it is neither shown, read back nor
// enabled. Labels and group marks share the id -1, which cannot single one of them out. Each
// GroupBegin needs its GroupEnd before the next group or button row.
const DialogTemplate kTextSize{
    kTextSizeDialog,
    "文字サイズ設定",
    {
        Row(ControlKind::Label, -1, "ｽﾀｲﾙ名称(&S)", ""),
        Row(ControlKind::ComboBox, kTsStyleList, "", "registered style or 個別設定", kBeside, 24),
        Row(ControlKind::Label, -1, "ﾌｫﾝﾄ名(&F)", ""),
        Row(ControlKind::EditCombo, kTsFont, "", "font face", kBeside, 24),
        Row(ControlKind::Label, -1, "高さ(&H)", ""),
        Row(ControlKind::SpinEdit, kTsHeight, "", "character height", kBeside, 12),
        Row(ControlKind::Button, kTsZeroHeight, "0", "height 0", kBeside),
        Row(ControlKind::Button, kTsCopyWidthToHeight, "=", "the width as height", kBeside),
        Row(ControlKind::Button, kPickHeight, "図面", "take the height from the drawing", kBeside),
        Row(ControlKind::Label, -1, "幅(&W)", ""),
        Row(ControlKind::SpinEdit, kTsWidth, "", "character width", kBeside, 12),
        Row(ControlKind::Button, kTsZeroWidth, "0", "width 0", kBeside),
        Row(ControlKind::Button, kTsCopyHeightToWidth, "=", "the height as width", kBeside),
        Row(ControlKind::Button, kPickWidth, "図面", "take the width from the drawing", kBeside),
        Row(ControlKind::Label, -1, "間隔(&P)", ""),
        Row(ControlKind::SpinEdit, kTsSpacing, "", "character spacing", kBeside, 12),
        Row(ControlKind::Button, kTsZeroSpacing, "0", "spacing 0", kBeside),
        Row(ControlKind::Button, kTsCopyWidthToSpacing, "=", "the width as spacing", kBeside),
        Row(ControlKind::Button, kTsSpacingSign, "+-", "change the sign", kBeside),
        Row(ControlKind::Button, kPickSpacing, "図面", "take the spacing from the drawing",
            kBeside),
        Row(ControlKind::Label, -1, "傾き(&K)", ""),
        Row(ControlKind::SpinEdit, kTsSlant, "", "slant in degrees", kBeside, 12),
        Row(ControlKind::Button, kTsZeroSlant, "0", "slant 0", kBeside),
        Row(ControlKind::Button, kPickSlant, "図面", "take the slant from the drawing", kBeside),
        Row(ControlKind::Label, -1, "改行幅(&L)", ""),
        Row(ControlKind::SpinEdit, kTsLineSpacing, "", "line spacing", kBeside, 12),
        Row(ControlKind::Button, kTsZeroLineSpacing, "0", "line spacing 0", kBeside),
        Row(ControlKind::Button, kTsCopyHeightToLineSpacing, "=", "the height as line spacing",
            kBeside),
        Row(ControlKind::Button, kPickLineSpacing, "図面", "take the line spacing from the drawing",
            kBeside),
        Row(ControlKind::GroupBegin, -1, "ｻｲｽﾞﾌﾟﾚﾋﾞｭｰ", ""),
        Row(ControlKind::Picture, kTsSample, "", "sample of the font", 0, 36, 3),
        Row(ControlKind::GroupEnd, -1, "", ""),
        Row(ControlKind::GroupBegin, -1, "ｵﾌﾟｼｮﾝ", ""),
        Row(ControlKind::CheckBox, kTsBold, "ﾎﾞｰﾙﾄﾞ(&B)", "bold"),
        Row(ControlKind::CheckBox, kTsItalic, "ｲﾀﾘｯｸ(&I)", "italic", kBeside),
        Row(ControlKind::CheckBox, kTsUnderline, "下線(&U)", "underline", kBeside),
        Row(ControlKind::CheckBox, kTsStrikeout, "取消し線(&X)", "strike-out", kBeside),
        Row(ControlKind::CheckBox, kTsOutputSize, "出力ｻｲｽﾞ指定(&D)", "sizes on paper"),
        Row(ControlKind::CheckBox, kTsPointUnit, "ﾎﾟｲﾝﾄ指定(&T)", "sizes in points", kBeside),
        Row(ControlKind::CheckBox, kTsDrawingRange, "作図範囲指定(&C)", "text in a box"),
        Row(ControlKind::CheckBox, kTsVertical, "縦書き文字(&@)", "vertical writing", kBeside),
        Row(ControlKind::CheckBox, kTsFitWidth, "幅固定均等割付(&J)", "evenly spaced, fixed width"),
        Row(ControlKind::CheckBox, kTsFitSpacing, "間隔固定均等割付(&O)",
            "evenly spaced, fixed spacing", kBeside),
        Row(ControlKind::GroupEnd, -1, "", ""),
        Row(ControlKind::Button, kTsFromDrawing, "図面から(&Z)", "take the style of a text"),
        Row(ControlKind::Button, kTsNumericText, "数値文字(&N)", "numeric text settings", kBeside),
        Row(ControlKind::Button, kTsRegister, "ｽﾀｲﾙ登録(&R)...", "register as a style", kBeside),
        Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
        Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""),
    }};

// The label has an id of its own here instead of -1, so that code can address it, for example to
// change its text.
const DialogTemplate kStyleRegister{
    kStyleRegisterDialog,
    "スタイル登録",
    {
        Row(ControlKind::Label, kSrLabel, "新規スタイル名称(&N)", ""),
        Row(ControlKind::Edit, kSrName, "", "style name", kBeside, 24),
        Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
        Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""),
    }};

const DialogTemplate kNumText{
    kNumTextDialog,
    "数値文字の設定",
    {
        Row(ControlKind::Label, -1, "小数点以下桁数(&D)", ""),
        Row(ControlKind::SpinEdit, kNtDecimals, "", "decimals (-128 to 127)", kBeside, 8),
        Row(ControlKind::Label, -1, "単位(&U)", ""),
        Row(ControlKind::ComboBox, kNtUnit, "", "unit", kBeside, 10),
        Row(ControlKind::CheckBox, kNtUnitDisplay, "単位を表示(&T)", "show the unit"),
        Row(ControlKind::CheckBox, kNtDropZeros, "末尾の 0 を削除(&R)", "drop trailing zeros"),
        Row(ControlKind::CheckBox, kNtRoundToFive, "数値を 0 と 5 に丸める(&L)",
            "round the last digit to 0 or 5"),
        Row(ControlKind::CheckBox, kNtGroupDigits, "桁区切り記号を表示(&K)",
            "digit-group separators"),
        Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
        Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""),
    }};

// The two captions share one line, and the source list, copy button and registered list share the
// next, which gives two columns with the button between them.
const DialogTemplate kStyleImport{
    kStyleImportDialog,
    "文字スタイルのインポート",
    {
        Row(ControlKind::Button, kSiOpen, "ファイルを開く(&O)...", "choose a drawing"),
        Row(ControlKind::Label, kSiFileName, "Import file name", "", kBeside, 40),
        Row(ControlKind::Label, kSiSourceLabel, "コピー元スタイル(&S)：", ""),
        Row(ControlKind::Label, kSiRegisteredLabel, "現在のスタイル(&D)：", "", kBeside, 20),
        Row(ControlKind::ListBox, kSiSource, "", "the drawing's styles", 0, 20, 10),
        Row(ControlKind::Button, kSiCopy, ">> コピー(&C) >>", "copy the style", kBeside),
        Row(ControlKind::ListBox, kSiRegistered, "", "registered styles", kBeside, 20, 10),
        Row(ControlKind::Label, kSiDescription, "", "", 0, 56, 3),
        Row(ControlKind::Button, 1, "閉じる", "", ui::kControlDefault),
    }};

// The name label starts out empty and has its own id, so the clashing name can be put in when the
// question is shown. The three radio buttons are listed without a break, as they are alternatives.
const DialogTemplate kStyleLoadOption{
    kStyleLoadOptionDialog,
    "文字スタイルの読み込みオプション",
    {
        Row(ControlKind::Label, -1, "既存の図面ファイルの中に,システムにある文字スタイルと同名のものがあります.", ""),
        Row(ControlKind::Label, kLoName, "", "", 0, 32),
        Row(ControlKind::Label, -1, "以下の処理から選択してください：", ""),
        Row(ControlKind::Radio, kLoAsk, "随時、問い合わせる(&T)", "ask for a new name"),
        Row(ControlKind::Radio, kLoUnique, "自動的に重複しないスタイル名を割り当てる(&A)",
            "name~number"),
        Row(ControlKind::Radio, kLoSameName, "同じ名前をそのまま使う(&O)",
            "the registered style"),
        Row(ControlKind::CheckBox, kLoShowAgain, "次回もこのダイアログを表示(&D)", ""),
        Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
    }};

// Title and first sentence are the same as in kStyleLoadOption, so only the id tells the two apart
// in code. The old name is a read-only edit; the new one is typed below it.
const DialogTemplate kStyleRename{
    kStyleRenameDialog,
    "文字スタイルの読み込みオプション",
    {
        Row(ControlKind::Label, -1, "既存の図面ファイルの中に,システムにある文字スタイルと同名のものがあります.", ""),
        Row(ControlKind::Edit, kRnOldName, "", "the drawing's style name", ui::kControlReadOnly,
            32),
        Row(ControlKind::Label, -1, "新しいスタイル名を入力してください：", ""),
        Row(ControlKind::Edit, kRnNewName, "", "new style name", 0, 32),
        Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
    }};

}  // namespace

const std::vector<const ui::DialogTemplate*>& TextDialogTemplates() {
  // Built on the first call and kept until the program ends. It holds pointers to the constants
  // above, not copies, so a new template has to be added here as well before it can be found by
  // id.
  static const std::vector<const ui::DialogTemplate*> templates{
      &kStyleList, &kTextSize, &kStyleRegister, &kNumText, &kStyleImport, &kStyleLoadOption,
      &kStyleRename};
  return templates;
}

// A linear search: 189 passes over the style list (188) and stops at the second entry. The
// reference stays valid after the call, since it names a constant of this file.
const ui::DialogTemplate& TextDialogTemplate(int template_id) {
  for (const ui::DialogTemplate* t : TextDialogTemplates())
    if (t->id == template_id) return *t;
  // A reference cannot say "not found", so an id without a template ends the program.
  std::abort();
}

}  // namespace text
