/*
 * Moves text values and change ticks between the dialog's members, its tab pages and the stored
 * settings. The frame creates the pages when it opens and deletes them when its window goes. Its
 * page switcher calls back into EnterPage, which opens a page to be filled from the frame, and
 * LeavePage, whose ReadBack returns values, flags and settings and may refuse. A page takes its
 * ticks from the settings on opening, so ReadBack must store them before the tab is entered again.
 * All pages share the frame's Style, so the layout and number pages write back only the bytes they
 * edit.
 */
#include "commands/text/text_change_dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/draw/option_dialog.h"
#include "commands/text/command_profile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "text/dialogs/text_dialog_templates.h"
#include "ui/spin.h"

namespace commands::text {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
namespace sf = ::text::style_field;
using Font = CTextAtrFontPage;
using Layout = CTextAtrLayoutPage;
using Number = CTextAtrNumberPage;

constexpr char kSection[] = "Text";
constexpr unsigned kBeside = ui::kControlSameRow;
constexpr int kApplyAllText = 44080, kClearAllText = 44081;
// In page order: the position here is the index that PageModel and LeavePage switch on, so a new
// or moved tab has to change in all three places.
constexpr int kTabTexts[3] = {44082, 44083, 44084};

ControlDecl Row(ControlKind kind, int id, const char* text, const char* role = "",
                unsigned flags = 0, int width = 0) {
  return ControlDecl{kind, id, text, role, flags, width, 0};
}

// "すべて適用(&A)" ticks a page's boxes and then reads "すべて解除(&A)"; the
// next click clears them.
void ToggleApplyAll(ui::DialogModel& page, bool* ticks, std::initializer_list<int> boxes) {
  // The boxes follow the toggle and not their present state: with every box already ticked by
  // hand, the first click still ticks them and only the second clears them.
  for (int id : boxes) page.SetChecked(id, *ticks);
  *ticks = !*ticks;
  // Uses the flipped value, since the caption names what the next click will do. On the first
  // click *ticks is true: the boxes are ticked, *ticks becomes false and the caption reads from
  // kClearAllText.
  page.SetText(kTcApplyAll, platform::MessageText(*ticks ? kApplyAllText : kClearAllText));
}

// ----- Font page

// A value edit, its change box, its "A" button and its pick button.
struct FontValue {
  int edit, box, eval, pick;
};
// One row ties a value to everything that acts on it: OnControlChanged finds the box through the
// edit, and OnCommand finds the edit through the "A" button. A value missing here would neither
// tick its box nor answer those buttons.
constexpr FontValue kFontValues[] = {
    {::text::kTsHeight, Font::kHeightBox, 1552, ::text::kPickHeight},
    {::text::kTsWidth, Font::kWidthBox, 1555, ::text::kPickWidth},
    {::text::kTsSpacing, Font::kPitchBox, 1559, ::text::kPickSpacing},
    {::text::kTsSlant, Font::kSlantBox, 1567, ::text::kPickSlant},
    {::text::kTsLineSpacing, Font::kLineSpaceBox, 1564, ::text::kPickLineSpacing},
};
// The change boxes of the font page with their keys, in flag order.
struct FontBox {
  int id;
  // Name of the tick in the settings. Renaming it drops the choice a user has stored, and the page
  // then starts from the flag in the dialog's members.
  const char* key;
  // Pointer to member, so that one loop can load, read and store all the flags without naming them
  // one by one.
  int TextChangeFlags::*flag;
};
constexpr FontBox kFontBoxes[] = {
    {Font::kStyleBox, "StyleChange", &TextChangeFlags::ChangeStyle},
    {Font::kFontBox, "FontChange", &TextChangeFlags::ChangeFont},
    {Font::kHeightBox, "HeightChange", &TextChangeFlags::ChangeHeight},
    {Font::kWidthBox, "WidthChange", &TextChangeFlags::ChangeWidth},
    {Font::kPitchBox, "PitchChange", &TextChangeFlags::ChangePitch},
    {Font::kSlantBox, "SlantChange", &TextChangeFlags::ChangeSlant},
    {Font::kLineSpaceBox, "LSpaceChange", &TextChangeFlags::ChangeLineSpace},
    {Font::kOptionBox, "OptionChange1", &TextChangeFlags::ChangeOptions},
};
// The buttons of the text size dialog that act on the page's own fields.
constexpr int kFontFieldButtons[] = {
    ::text::kTsZeroHeight, ::text::kTsZeroWidth, ::text::kTsZeroSpacing, ::text::kTsZeroSlant,
    ::text::kTsZeroLineSpacing, ::text::kTsCopyWidthToHeight, ::text::kTsCopyHeightToWidth,
    ::text::kTsCopyWidthToSpacing, ::text::kTsCopyHeightToLineSpacing, ::text::kTsSpacingSign};

// ----- Layout page

struct LayoutBox {
  int id;
  const char* key;
  // Applied as owner_.Flags.*flag, both as the default when the setting is absent and as the
  // target in ReadBack.
  int TextChangeFlags::*flag;
};
constexpr LayoutBox kLayoutBoxes[] = {
    {Layout::kRotationBox, "RotateChange", &TextChangeFlags::ChangeRotation},
    {Layout::kOriginBox, "OriginChange", &TextChangeFlags::ChangeOrigin},
    {Layout::kRangeBox, "BoxChange", &TextChangeFlags::ChangeBox},
    {Layout::kBoxWidthBox, "BoxWChange", &TextChangeFlags::ChangeBoxWidth},
};
// Each row names the edit first, then its copy button with the edit it copies from, then its zero,
// sign and evaluate buttons. A 0 stands for a button the value does not have: the rotation has
// nothing to copy, and the box sizes have no sign button.
constexpr draw::FieldButtons kLayoutButtons[] = {
    {Layout::kRotation, 0, 0, Layout::kZeroRotation, Layout::kSignRotation, Layout::kEvalRotation},
    {Layout::kBoxWidth, Layout::kBoxWidthFromHeight, Layout::kBoxHeight, Layout::kZeroBoxWidth, 0,
     Layout::kEvalBoxWidth},
    {Layout::kBoxHeight, Layout::kBoxHeightFromWidth, Layout::kBoxWidth, Layout::kZeroBoxHeight, 0,
     Layout::kEvalBoxHeight},
};
// The whole-unit spin steps of the layout page.
constexpr std::pair<int, const char*> kLayoutSteps[] = {
    {Layout::kRotation, "RotateInc"}, {Layout::kBoxWidth, "BoxWidthInc"},
    {Layout::kBoxHeight, "BoxHeightInc"}};
// ----- Number page

struct NumberBox {
  int id;
  const char* key;
  int TextChangeFlags::*flag;
};
constexpr NumberBox kNumberBoxes[] = {
    {Number::kDecimalsBox, "DecimalNumChange", &TextChangeFlags::ChangeDecimals},
    {Number::kUnitBox, "UnitChange", &TextChangeFlags::ChangeUnit},
    {Number::kOptionBox, "OptionChange3", &TextChangeFlags::ChangeNumberOptions},
};

// Fifteen significant digits keep a stored double readable in its edit: 0.1 shows as 0.1, where 17
// digits would show 0.10000000000000001. A value such as 1/3 is cut to 0.333333333333333, and that
// is what a later ReadBack takes over.
std::string Number15(double value) { return platform::FormatC("%.*g", 15, value); }

}  // namespace

bool TextChangeFlags::AnyChange() const {
  // With ChangeBoxWidth as the only flag set the result is false, because a box size has no effect
  // until ChangeBox is set as well.
  return ChangeStyle || ChangeFont || ChangeHeight || ChangeWidth || ChangePitch || ChangeSlant ||
         ChangeLineSpace || ChangeOptions || ChangeRotation || ChangeOrigin || ChangeBox ||
         ChangeDecimals || ChangeUnit || ChangeNumberOptions;
}

// ===== Templates

const ui::DialogTemplate& CTextAtrDlg::Template() {
  // Built on the first call and shared from then on, so every dialog instance refers to the same
  // table. The ids 1 and 2 are the standard OK and Cancel ids.
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字サイズ変更",
      {
          Row(ControlKind::Picture, kTcTabs, "", "the pages of the change", 0, 64),
          Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
          Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""),
          Row(ControlKind::Button, kTcFromDrawing, "図面から(&Z)", "take everything from a text"),
      }};
  return kTemplate;
}

const ui::DialogTemplate& CTextAtrFontPage::Template() {
  using namespace ::text;
  // The kTs ids belong to CTextSizeDlg, whose code fills and reads these controls, so they have to
  // keep its numbering. The change boxes, "A" buttons and pick buttons are this page's own and are
  // handled in its OnCommand and OnControlChanged.
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "フォント",
      {
          Row(ControlKind::CheckBox, kStyleBox, "ｽﾀｲﾙ名称(&S)", "change the style"),
          Row(ControlKind::ComboBox, kTsStyleList, "", "registered style or 個別設定", kBeside, 24),
          Row(ControlKind::CheckBox, kFontBox, "ﾌｫﾝﾄ名(&F)", "change the font"),
          Row(ControlKind::EditCombo, kTsFont, "", "font face", kBeside, 24),
          Row(ControlKind::CheckBox, kHeightBox, "高さ(&H)", "change the height"),
          Row(ControlKind::SpinEdit, kTsHeight, "", "character height", kBeside, 12),
          Row(ControlKind::Button, kTsZeroHeight, "0", "height 0", kBeside),
          Row(ControlKind::Button, kTsCopyWidthToHeight, "=", "the width as height", kBeside),
          Row(ControlKind::Button, 1552, "A", "evaluate the height", kBeside),
          Row(ControlKind::Button, kPickHeight, "図面", "take the height from the drawing", kBeside),
          Row(ControlKind::CheckBox, kWidthBox, "幅(&W)", "change the width"),
          Row(ControlKind::SpinEdit, kTsWidth, "", "character width", kBeside, 12),
          Row(ControlKind::Button, kTsZeroWidth, "0", "width 0", kBeside),
          Row(ControlKind::Button, kTsCopyHeightToWidth, "=", "the height as width", kBeside),
          Row(ControlKind::Button, 1555, "A", "evaluate the width", kBeside),
          Row(ControlKind::Button, kPickWidth, "図面", "take the width from the drawing", kBeside),
          Row(ControlKind::CheckBox, kPitchBox, "間隔(&P)", "change the spacing"),
          Row(ControlKind::SpinEdit, kTsSpacing, "", "character spacing", kBeside, 12),
          Row(ControlKind::Button, kTsZeroSpacing, "0", "spacing 0", kBeside),
          Row(ControlKind::Button, kTsCopyWidthToSpacing, "=", "the width as spacing", kBeside),
          Row(ControlKind::Button, kTsSpacingSign, "+-", "change the sign", kBeside),
          Row(ControlKind::Button, 1559, "A", "evaluate the spacing", kBeside),
          Row(ControlKind::Button, kPickSpacing, "図面", "take the spacing from the drawing",
              kBeside),
          Row(ControlKind::CheckBox, kSlantBox, "傾き(&K)", "change the slant"),
          Row(ControlKind::SpinEdit, kTsSlant, "", "slant in degrees", kBeside, 12),
          Row(ControlKind::Button, kTsZeroSlant, "0", "slant 0", kBeside),
          Row(ControlKind::Button, 1567, "A", "evaluate the slant", kBeside),
          Row(ControlKind::Button, kPickSlant, "図面", "take the slant from the drawing", kBeside),
          Row(ControlKind::CheckBox, kLineSpaceBox, "改行幅(&L)", "change the line spacing"),
          Row(ControlKind::SpinEdit, kTsLineSpacing, "", "line spacing", kBeside, 12),
          Row(ControlKind::Button, kTsZeroLineSpacing, "0", "line spacing 0", kBeside),
          Row(ControlKind::Button, kTsCopyHeightToLineSpacing, "=", "the height as line spacing",
              kBeside),
          Row(ControlKind::Button, 1564, "A", "evaluate the line spacing", kBeside),
          Row(ControlKind::Button, kPickLineSpacing, "図面",
              "take the line spacing from the drawing", kBeside),
          Row(ControlKind::GroupBegin, -1, "ｵﾌﾟｼｮﾝ"),
          Row(ControlKind::CheckBox, kOptionBox, "ｵﾌﾟｼｮﾝ変更(&O)", "change the options"),
          Row(ControlKind::CheckBox, kTsBold, "ﾎﾞｰﾙﾄﾞ(&B)", "bold"),
          Row(ControlKind::CheckBox, kTsItalic, "ｲﾀﾘｯｸ(&I)", "italic", kBeside),
          Row(ControlKind::CheckBox, kTsUnderline, "下線(&U)", "underline", kBeside),
          Row(ControlKind::CheckBox, kTsStrikeout, "取消し線(&X)", "strike-out", kBeside),
          Row(ControlKind::CheckBox, kTsOutputSize, "出力ｻｲｽﾞ指定(&D)", "sizes on paper"),
          Row(ControlKind::CheckBox, kTsPointUnit, "ﾎﾟｲﾝﾄ指定(&T)", "sizes in points", kBeside),
          Row(ControlKind::CheckBox, kTsVertical, "縦書き文字(&@)", "vertical writing", kBeside),
          Row(ControlKind::GroupEnd, -1, ""),
          Row(ControlKind::Button, kTcApplyAll, "すべて適用(&A)", "tick or clear every box"),
      }};
  return kTemplate;
}

const ui::DialogTemplate& CTextAtrLayoutPage::Template() {
  // The box height controls must stay declared although they are not shown: OnInitDialog fills
  // kBoxHeight, and ReadBack parses it along with the visible fields.
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "配置",
      {
          Row(ControlKind::CheckBox, kRotationBox, "回転角度(&R)", "change the rotation"),
          Row(ControlKind::SpinEdit, kRotation, "", "rotation in degrees", kBeside, 12),
          Row(ControlKind::Button, kZeroRotation, "0", "rotation 0", kBeside),
          Row(ControlKind::Button, kSignRotation, "+-", "change the sign", kBeside),
          Row(ControlKind::Button, kEvalRotation, "A", "evaluate the rotation", kBeside),
          Row(ControlKind::Button, kPickRotation, "図面", "take the rotation from the drawing",
              kBeside),
          Row(ControlKind::GroupBegin, -1, "文字原点"),
          Row(ControlKind::CheckBox, kOriginBox, "原点位置(&O)", "change the base point"),
          Row(ControlKind::Picture, kOrigin, "", "the base point of the text", kBeside, 6),
          Row(ControlKind::CheckBox, kKeepPosition, "原点座標を移動(&M)",
              "move the insertion point so that the text stays"),
          Row(ControlKind::GroupEnd, -1, ""),
          Row(ControlKind::CheckBox, kRangeBox, "作図範囲変更(&C)", "change the drawing range"),
          Row(ControlKind::CheckBox, kBoxText, "作図範囲指定(&C)", "text in a box"),
          Row(ControlKind::CheckBox, kFitWidth, "幅固定均等割付(&J)", "evenly spaced, fixed width"),
          Row(ControlKind::CheckBox, kFitSpacing, "間隔固定均等割付(&P)",
              "evenly spaced, fixed spacing", kBeside),
          Row(ControlKind::CheckBox, kBoxWidthBox, "範囲幅(&W)", "change the box width"),
          Row(ControlKind::SpinEdit, kBoxWidth, "", "box width", kBeside, 12),
          Row(ControlKind::Button, kZeroBoxWidth, "0", "box width 0", kBeside),
          Row(ControlKind::Button, kBoxWidthFromHeight, "=", "the box height", kBeside),
          Row(ControlKind::Button, kEvalBoxWidth, "A", "evaluate the box width", kBeside),
          Row(ControlKind::Button, kPickBoxWidth, "図面", "take the box width from the drawing",
              kBeside),
          // The box height row is kept hidden and disabled.
          Row(ControlKind::CheckBox, kBoxHeightBox, "範囲高さ：", "change the box height",
              ui::kControlDisabled),
          Row(ControlKind::SpinEdit, kBoxHeight, "", "box height", kBeside | ui::kControlDisabled,
              12),
          Row(ControlKind::Button, kZeroBoxHeight, "0", "box height 0",
              kBeside | ui::kControlDisabled),
          Row(ControlKind::Button, kBoxHeightFromWidth, "=", "the box width",
              kBeside | ui::kControlDisabled),
          Row(ControlKind::Button, kEvalBoxHeight, "A", "evaluate the box height",
              kBeside | ui::kControlDisabled),
          Row(ControlKind::Button, kPickBoxHeight, "図面", "take the box height from the drawing",
              kBeside | ui::kControlDisabled),
          Row(ControlKind::Button, kTcApplyAll, "すべて適用(&A)", "tick or clear every box"),
      }};
  return kTemplate;
}

const ui::DialogTemplate& CTextAtrNumberPage::Template() {
  using namespace ::text;
  // The kNt ids are those CNumTextDlg works with; only the three change boxes and the apply-all
  // button are added by this page.
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "数値設定",
      {
          Row(ControlKind::CheckBox, kDecimalsBox, "小数点以下桁数(&D)", "change the decimals"),
          Row(ControlKind::SpinEdit, kNtDecimals, "", "decimals", kBeside, 8),
          Row(ControlKind::CheckBox, kUnitBox, "単位(&U)", "change the unit"),
          Row(ControlKind::ComboBox, kNtUnit, "", "unit", kBeside, 10),
          Row(ControlKind::GroupBegin, -1, "ｵﾌﾟｼｮﾝ"),
          Row(ControlKind::CheckBox, kOptionBox, "数値ｵﾌﾟｼｮﾝ変更(&C)",
              "change the number options"),
          Row(ControlKind::CheckBox, kNtUnitDisplay, "単位を表示(&T)", "show the unit"),
          Row(ControlKind::CheckBox, kNtDropZeros, "末尾の 0 を削除(&R)", "drop trailing zeros"),
          Row(ControlKind::CheckBox, kNtRoundToFive, "数値を 0 と 5 に丸める(&L)",
              "round the last digit to 0 or 5"),
          Row(ControlKind::CheckBox, kNtGroupDigits, "桁区切り記号を表示(&K)",
              "digit-group separators"),
          Row(ControlKind::GroupEnd, -1, ""),
          Row(ControlKind::Button, kTcApplyAll, "すべて適用(&A)", "tick or clear every box"),
      }};
  return kTemplate;
}

// ===== Font page

CTextAtrFontPage::CTextAtrFontPage(CTextAtrDlg& owner, ::text::TextSizeDialogHost& host)
    : CTextSizeDlg(host, Template()), owner_(owner) {
  // The style list is offered; the numeric options live on their own page.
  Options = ::text::TSD_STYLE_CHOICE | ::text::TSD_NUMERIC_TEXT;
}

void CTextAtrFontPage::OnInitDialog() {
  // The base class works on its own StyleIndex and Style, so both are copied in before its
  // OnInitDialog runs. Taking them anew on every opening also brings in what the other pages have
  // written to the shared Style since this one was last shown.
  StyleIndex = owner_.StyleIndex;
  Style = owner_.Style;
  CTextSizeDlg::OnInitDialog();
  // This page's millimetre steps start at 100.
  steps().Load(CommandProfile(), 100000);
  ShowCore();
  // The boxes come from the settings, whatever the filling ticked.
  for (const FontBox& box : kFontBoxes)
    SetChecked(box.id, CommandProfile().GetInt(kSection, box.key, owner_.Flags.*box.flag) != 0);
  // Every opening starts with "tick all", whatever the toggle was when the page was left, so the
  // caption is reset together with it.
  apply_all_ticks_ = true;
  SetText(kTcApplyAll, platform::MessageText(kApplyAllText));
  EnableOptionBoxes();
}

void CTextAtrFontPage::EnableOptionBoxes() {
  // Locked values mean that a registered style is chosen. Its options belong to the style, so
  // neither they nor their change box can be edited.
  const bool individual = !controls().values_locked;
  const bool e = individual && Checked(kOptionBox);
  // The vector font has no bold, italic, underline or strike-out to offer, so these four stay
  // disabled even with the option box ticked. Point unit, output size and vertical writing do not
  // depend on the face.
  const bool vector_font = controls().face == ::text::kVectorFontFace;
  for (int id : {::text::kTsBold, ::text::kTsItalic, ::text::kTsUnderline, ::text::kTsStrikeout})
    SetEnabled(id, e && !vector_font);
  for (int id : {::text::kTsPointUnit, ::text::kTsOutputSize, ::text::kTsVertical})
    SetEnabled(id, e);
  SetEnabled(kOptionBox, individual);
}

void CTextAtrFontPage::OnControlChanged(int id) {
  // Any change of a value's field ticks its box, the page's own filling too.
  for (const FontValue& v : kFontValues)
    if (id == v.edit) SetChecked(v.box, true);
  // Taken before the base class is called, so that the whole method judges by the state in which
  // the change arrived. While the page fills itself, showing() is true and the option, style and
  // font boxes are left alone.
  const bool user = !showing();
  switch (id) {
    case ::text::kTsBold:
    case ::text::kTsItalic:
    case ::text::kTsUnderline:
    case ::text::kTsStrikeout:
    case ::text::kTsPointUnit:
    case ::text::kTsOutputSize:
    case ::text::kTsVertical:
      if (user) SetChecked(kOptionBox, true);
      break;
    case ::text::kTsStyleList:
      if (user) {
        SetChecked(kStyleBox, true);
        // The five fields are filled anew from the style.
        for (const FontValue& v : kFontValues) SetChecked(v.box, true);
      }
      break;
    case ::text::kTsFont:
      // Only a face that is an entry of the list ticks the box here; with no entry selected the
      // index is negative and the box keeps its state.
      if (user && Selection(id) >= 0) SetChecked(kFontBox, true);
      break;
    default:
      break;
  }
  // Comes before the check of values_locked below, because the base class handles the new style
  // choice first and the lock is to be read for that choice, not for the previous one.
  CTextSizeDlg::OnControlChanged(id);
  if (id == ::text::kTsStyleList && user && controls().values_locked) {
    // A registered style brings its face and options along.
    SetChecked(kFontBox, true);
    // An individual style skips this: it locks nothing, so font and options remain for the user to
    // tick.
    SetChecked(kOptionBox, true);
  }
  if (user) EnableOptionBoxes();
}

void CTextAtrFontPage::OnLeaveControl(int id) {
  CTextSizeDlg::OnLeaveControl(id);
  // Runs after the base class has dealt with the field that was left, since the face it may have
  // taken over decides whether bold and the other three are available.
  EnableOptionBoxes();
}

void CTextAtrFontPage::OnCommand(int id) {
  for (const FontValue& v : kFontValues) {
    // Returns at once, because ClosePick goes through the read-back and the OK path of the whole
    // dialog, and DestroyWindow deletes this page.
    if (id == v.pick) return owner_.ClosePick(id);
    if (id == v.eval) return draw::EvaluateField(*this, v.edit);
  }
  if (id == kTcApplyAll) {
    ToggleApplyAll(*this, &apply_all_ticks_,
                   {kStyleBox, kFontBox, kHeightBox, kWidthBox, kPitchBox, kSlantBox,
                    kLineSpaceBox, kOptionBox});
    // The toggle may have changed the option box, on which the enabling of the seven option
    // controls depends.
    EnableOptionBoxes();
    return;
  }
  // Only the listed buttons reach the base class; every other id ends here without effect.
  for (int button : kFontFieldButtons)
    if (id == button) return CTextSizeDlg::OnCommand(id);
}

void CTextAtrFontPage::ReadBack() {
  ReadCore();
  GetStyleFromControls();
  const int selection = Selection(::text::kTsStyleList);
  // No selected entry in the style list means an individual style, whatever index the base class
  // still holds.
  if (selection < 0) StyleIndex = -1;
  // An individual style must not carry the name of a registered one, so the name is emptied
  // whenever the index is negative.
  if (StyleIndex < 0) Style.set_name(std::string());
  owner_.StyleIndex = StyleIndex;
  // The whole record is written back, unlike on the other pages. Their bytes are not lost by it,
  // as this page started from the frame's current Style when it was opened.
  owner_.Style = Style;
  for (const FontBox& box : kFontBoxes) {
    owner_.Flags.*box.flag = Checked(box.id) ? 1 : 0;
    // Both places are needed: the command works from the flag, while the next OnInitDialog prefers
    // the stored setting and would show the old tick without this write.
    CommandProfile().WriteInt(kSection, box.key, owner_.Flags.*box.flag);
  }
  steps().Save(CommandProfile());
}

// ===== Layout page

CTextAtrLayoutPage::CTextAtrLayoutPage(CTextAtrDlg& owner)
    : ui::DialogModel(Template()), owner_(owner) {}

void CTextAtrLayoutPage::OnInitDialog() {
  // Keeps OnControlChanged quiet while the fields are set; otherwise filling the rotation or a box
  // size would tick its change box.
  filling_ = true;
  for (const auto& [id, key] : kLayoutSteps) {
    ui::SpinEditState& spin = Spin(id);
    spin.SetValueType(ui::kSpinReal);
    spin.real_step = CommandProfile().GetInt(kSection, key, 1);
    spin.template_kind = id == kRotation ? draw::kAngleTemplates : draw::kLengthTemplates;
  }
  SetText(kRotation, Number15(owner_.Rotation));
  SetText(kBoxHeight, Number15(owner_.BoxHeight));
  SetText(kBoxWidth, Number15(owner_.BoxWidth));
  // Fit kind 1 is fixed width, 2 is fixed spacing and 0 is neither. ReadBack writes the same three
  // codes.
  const std::uint8_t fit = owner_.Style.bytes[sf::kFitKind];
  SetChecked(kFitWidth, fit == 1);
  SetChecked(kFitSpacing, fit == 2);
  SetChecked(kBoxText, owner_.Style.bytes[sf::kBoxText] != 0);
  // Has to follow the three range boxes set above, since it reads them to decide whether the width
  // can be edited.
  EnableBoxWidth();
  apply_all_ticks_ = true;
  SetText(kTcApplyAll, platform::MessageText(kApplyAllText));
  for (const LayoutBox& box : kLayoutBoxes)
    SetChecked(box.id, CommandProfile().GetInt(kSection, box.key, owner_.Flags.*box.flag) != 0);
  SetChecked(kBoxHeightBox, owner_.Flags.ChangeBoxHeight != 0);
  for (int id : {kBoxHeightBox, kBoxHeight, kZeroBoxHeight, kBoxHeightFromWidth, kEvalBoxHeight,
                 kPickBoxHeight}) {
    SetVisible(id, false);
    SetEnabled(id, false);
  }
  // SetCode shows the origin without ticking its change box; only Choose, the path of a click,
  // does that.
  origin_.SetCode(owner_.Origin);
  SetChecked(kKeepPosition, owner_.KeepPosition != 0);
  filling_ = false;
}

void CTextAtrLayoutPage::LinkedOrigin::Choose(int code) {
  // A click that arrives while the page is closed is dropped, so neither the picker nor the tick
  // can change outside an opening.
  if (!page_.is_open()) return;
  picker_.Choose(code);
  page_.SetChecked(kOriginBox, true);
}

void CTextAtrLayoutPage::EnableBoxWidth() {
  // A width is meaningful for a text box and for both kinds of even spacing. With none of the
  // three ticked, the edit, its change box and all its buttons are disabled together.
  const bool any = Checked(kBoxText) || Checked(kFitWidth) || Checked(kFitSpacing);
  for (int id : {kBoxWidth, kBoxWidthBox, kZeroBoxWidth, kBoxWidthFromHeight, kEvalBoxWidth,
                 kPickBoxWidth})
    SetEnabled(id, any);
}

void CTextAtrLayoutPage::OnControlChanged(int id) {
  if (filling_) return;
  switch (id) {
    case kRotation: SetChecked(kRotationBox, true); break;
    case kBoxWidth:
      // The width flag acts only together with the range flag, so editing the width has to tick
      // both; its own box alone would change nothing.
      SetChecked(kRangeBox, true);
      SetChecked(kBoxWidthBox, true);
      break;
    case kBoxHeight:
      SetChecked(kRangeBox, true);
      SetChecked(kBoxHeightBox, true);
      break;
    case kKeepPosition:
      SetChecked(kOriginBox, true);
      break;
    case kBoxText:
    case kFitWidth:
    case kFitSpacing:
      // One drawing-range way at a time.
      if (Checked(id)) {
        // With "text in a box" ticked, ticking fixed width clears the first box, and ReadBack then
        // stores box text 0 and fit kind 1. Unticking the active box clears nothing else, so all
        // three may be off, which stores 0 and 0.
        for (int other : {kBoxText, kFitWidth, kFitSpacing})
          if (other != id) SetChecked(other, false);
      }
      SetChecked(kRangeBox, true);
      EnableBoxWidth();
      break;
    default: break;
  }
}

void CTextAtrLayoutPage::OnCommand(int id) {
  // The pick buttons close the dialog and are therefore sorted out before the buttons that only
  // alter a field.
  if (id == kPickRotation || id == kPickBoxWidth || id == kPickBoxHeight)
    return owner_.ClosePick(id);
  if (id == kTcApplyAll)
    return ToggleApplyAll(*this, &apply_all_ticks_, {kRotationBox, kOriginBox, kRangeBox});
  draw::PressFieldButton(*this, id, kLayoutButtons);
}

bool CTextAtrLayoutPage::ReadBack() {
  // An angle or a size that is no finite number is refused with its
  // message; the page stays, and no text takes it.
  double rotation = 0, box_height = 0, box_width = 0;
  // All three fields are read into locals before anything is stored. With a good rotation and an
  // unreadable box width, the method returns false and the frame still holds its old rotation. The
  // chain stops at the first refused field, so the user is told of one at a time.
  if (!ExchangeDouble(true, kRotation, &rotation) || !ExchangeDouble(true, kBoxHeight, &box_height) ||
      !ExchangeDouble(true, kBoxWidth, &box_width))
    return false;
  owner_.Rotation = rotation;
  owner_.BoxHeight = box_height;
  owner_.BoxWidth = box_width;
  owner_.Origin = origin_.code();
  owner_.KeepPosition = Checked(kKeepPosition) ? 1 : 0;
  // Reached only when every number has been read, so a refused page leaves flags and stored ticks
  // as they were.
  for (const LayoutBox& box : kLayoutBoxes) {
    owner_.Flags.*box.flag = Checked(box.id) ? 1 : 0;
    CommandProfile().WriteInt(kSection, box.key, owner_.Flags.*box.flag);
  }
  owner_.Style.bytes[sf::kBoxText] = Checked(kBoxText) ? 1 : 0;
  // Fixed width is tested first. The boxes exclude each other, so the order matters only if both
  // were ever ticked, and then fixed width wins.
  owner_.Style.bytes[sf::kFitKind] = Checked(kFitWidth) ? 1 : Checked(kFitSpacing) ? 2 : 0;
  // Whole-unit steps: a step of 0.5 is stored as 0.
  for (const auto& [id, key] : kLayoutSteps)
    CommandProfile().WriteInt(kSection, key, static_cast<int>(Spin(id).real_step));
  return true;
}

// ===== Number page

CTextAtrNumberPage::CTextAtrNumberPage(CTextAtrDlg& owner)
    : CNumTextDlg(Template()), owner_(owner) {}

void CTextAtrNumberPage::OnInitDialog() {
  // The base class edits a copy. The frame's Style is touched only through single bytes, here for
  // the unit and in ReadBack for all the numeric settings.
  Style = owner_.Style;
  CNumTextDlg::OnInitDialog();
  // A unit the list does not offer became millimetres on opening.
  owner_.Style.bytes[sf::kUnit] = Style.bytes[sf::kUnit];
  // Follows the filling by the base class, because OnControlChanged has no guard on this page and
  // ticks a box for any change reported to it. Setting the boxes last lets the stored choice win.
  for (const NumberBox& box : kNumberBoxes)
    SetChecked(box.id, CommandProfile().GetInt(kSection, box.key, owner_.Flags.*box.flag) != 0);
  apply_all_ticks_ = true;
  SetText(kTcApplyAll, platform::MessageText(kApplyAllText));
}

void CTextAtrNumberPage::OnControlChanged(int id) {
  switch (id) {
    case ::text::kNtDecimals: SetChecked(kDecimalsBox, true); break;
    case ::text::kNtUnit: SetChecked(kUnitBox, true); break;
    case ::text::kNtUnitDisplay:
    case ::text::kNtHi5:
    case ::text::kNtRoundToFive:
    case ::text::kNtDropZeros:
    case ::text::kNtGroupDigits:
      // The display options share a single change box, so touching one of them marks them all for
      // change.
      SetChecked(kOptionBox, true);
      break;
    default: break;
  }
}

void CTextAtrNumberPage::OnCommand(int id) {
  if (id == kTcApplyAll)
    ToggleApplyAll(*this, &apply_all_ticks_, {kDecimalsBox, kUnitBox, kOptionBox});
}

bool CTextAtrNumberPage::ReadBack() {
  // The base class moves the controls into its Style and reports whether they could be read. On
  // failure nothing has been copied yet, and LeavePage passes the refusal on.
  if (!UpdateData(true)) return false;
  // Copies just the numeric settings, so that name, sizes, face, box text and fit in the frame's
  // Style stay as the other pages left them.
  for (int offset : {sf::kUnit, sf::kNumericFlags, sf::kUnitDisplay, sf::kHi5, sf::kDecimalCount})
    owner_.Style.bytes[offset] = Style.bytes[offset];
  for (const NumberBox& box : kNumberBoxes) {
    owner_.Flags.*box.flag = Checked(box.id) ? 1 : 0;
    CommandProfile().WriteInt(kSection, box.key, owner_.Flags.*box.flag);
  }
  return true;
}

// ===== The frame

CTextAtrDlg::CTextAtrDlg(::text::TextSizeDialogHost& host)
    : ui::CCommandDialog(Template()), host_(host), pages_(*this, kTcTabs) {
  // At the mouse cursor, kept on the screen.
  place_at_cursor = 0;
  // Gives Style defined contents from the start, until the command puts its own values in.
  host_.GetDefaultTextStyle(&Style);
  // Both callbacks hold a pointer to this dialog. They live in its own member, so they cannot
  // outlast it, but the dialog must stay at its address.
  pages_.leave = [this](int index) { return LeavePage(index); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

CTextAtrDlg::~CTextAtrDlg() = default;

ui::DialogModel* CTextAtrDlg::PageModel(int index) {
  switch (index) {
    case 0: return font_.get();
    case 1: return layout_.get();
    case 2: return number_.get();
    // Gives null for any index outside the three tabs; before OnInitDialog and after DestroyWindow
    // the pages themselves are null as well.
    default: return nullptr;
  }
}

void CTextAtrDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The pages must exist before pages_.Show below, since showing a tab opens its page through
  // EnterPage and PageModel. New objects are made on each opening, and what has to survive lives
  // in the frame's members and the settings.
  font_ = std::make_unique<CTextAtrFontPage>(*this, host_);
  layout_ = std::make_unique<CTextAtrLayoutPage>(*this);
  number_ = std::make_unique<CTextAtrNumberPage>(*this);
  pages_.Reset();
  std::vector<std::string> tabs;
  for (int id : kTabTexts) tabs.emplace_back(platform::MessageText(id));
  pages_.SetTabs(std::move(tabs));
  // A saved page outside the three tabs shows the first.
  pages_.Show(CommandProfile().GetInt(kSection, "SizeChgDialogPage", 0));
}

void CTextAtrDlg::EnterPage(int index) {
  // Opening the page is what fills it from the frame's members, so values set by another tab show
  // up here without any direct link between the pages.
  if (ui::DialogModel* page = PageModel(index)) page->Open();
}

bool CTextAtrDlg::LeavePage(int index) {
  switch (index) {
    // The font page has no way to refuse, so leaving it succeeds in every case; the other two can
    // hold the user on their tab.
    case 0: font_->ReadBack(); return true;
    case 1: return layout_->ReadBack();
    case 2: return number_->ReadBack();
    default: return true;
  }
}

void CTextAtrDlg::OnControlChanged(int id) {
  if (id == kTcTabs) pages_.OnTabChanged();
}

void CTextAtrDlg::OnCommand(int id) {
  if (id == kTcFromDrawing) ClosePick(1);
}

void CTextAtrDlg::ClosePick(int request) {
  // Set before OnOK because the command looks at it once the dialog has closed. If the page
  // refuses to be left, OnOK takes it back to 0.
  PickRequest = request;
  OnOK();
}

void CTextAtrDlg::OnOK() {
  // Example: the box width pick button sets PickRequest to 1308, but the rotation cannot be read.
  // LeavePage returns false, PickRequest returns to 0 and the dialog stays open, so a later plain
  // OK is not mistaken for a pick.
  if (!pages_.LeaveCurrent()) {
    PickRequest = 0;
    return;
  }
  // The index is held at 0 or above, so a negative one, meaning no current page, is stored as the
  // first tab.
  CommandProfile().WriteInt(kSection, "SizeChgDialogPage", std::max(0, pages_.current()));
  ui::CCommandDialog::OnOK();
}

void CTextAtrDlg::OnCancel() {
  // The result is ignored on purpose of closing: a field that does not read cannot keep the user
  // from cancelling. If the page does read, its ticks and spin steps are stored here too.
  pages_.LeaveCurrent();
  ui::CCommandDialog::OnCancel();
}

void CTextAtrDlg::DestroyWindow() {
  // Reads the open page back while its controls still exist. The checks skip this when there is no
  // window or no current page, where LeavePage could find null page pointers.
  if (window_exists() && pages_.current() >= 0) pages_.LeaveCurrent();
  ui::CCommandDialog::DestroyWindow();
  // The switcher forgets its current page before the page objects are deleted, so it cannot call
  // LeavePage for one that is gone.
  pages_.Reset();
  font_.reset();
  layout_.reset();
  number_.reset();
}

}  // namespace commands::text
