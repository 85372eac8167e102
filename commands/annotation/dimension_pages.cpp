/*
 * Builds the option pages of the dimension commands: a size page and an attribute page for each of
 * two modes, classic and figure. Constant tables describe rows, buttons and columns; the shared
 * page classes walk them, and the concrete classes supply the tables and the rules that differ by
 * mode. Values live in one settings struct: OnInitDialog fills the controls from it, and
 * SaveValues writes them back, including edits and spin steps that ExchangeData doesn't cover.
 * Buttons that need work outside the page set flags in requests.
 */
#include "commands/annotation/dimension_pages.h"

#include "commands/annotation/dimension_templates.h"
#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace commands::annotation {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using S = DimensionSettings;
using R = DimensionRequests;
constexpr unsigned kRow = ui::kControlSameRow;

// Used by the classic size page and the figure attribute page: the group controls sit on a
// different page in each mode.
constexpr draw::GroupRowIds kGroupRow{kPageGroup, kPageGroupNo, kPageFreeGroup, kPagePickGroup,
                                      kPageGroupCont};

// ----- Size pages
constexpr ValueRow kClassicRows[] = {
    {kPageLFlag1, "長さ &1", 1255, 0, kPageLength1, 1266, kPagePickLength1, 1, true},
    {kPageLFlag2, "長さ &2", 1256, 0, kPageLength2, 1267, kPagePickLength2, 1, true},
    {kPageLFlag3, "長さ &3", 1257, 0, kPageLength3, 1268, kPagePickLength3, 1, true},
    {-1, "ｻｲｽﾞ &A", 1258, 0, kPageSize, 1265, kPagePickSize, 1, true},
    {-1, "角度 &B", 1259, 0, kPageAngle, 1270, kPagePickAngle, 2, false},
    {-1, "数値浮き(&F)", 1443, 1444, kPageRise, 1271, kPagePickRise, 1, false},
};
// The order is fixed by other code: Steps lists its fields in the same order, EnableForKind
// addresses rows 0 to 2, and OnEndChanged rows 3 and 4. The same holds for the classic rows. A
// first id of -1 means the row has no check box in front.
constexpr ValueRow kFigureRows[] = {
    {kPageLFlag1, "長さ &1", 1255, 0, kPageLength1, 1266, kPagePickLength1, 1, true},
    {kPageLFlag2, "長さ &2", 1256, 0, kPageLength2, 1267, kPagePickLength2, 1, true},
    {kPageLFlag3, "長さ &3", 1257, 0, kPageLength3, 1268, kPagePickLength3, 1, true},
    {-1, "ｻｲｽﾞ1(&A)", 2038, 0, kPageSize1, 2030, kPagePickSize1, 1, true},
    {-1, "ｻｲｽﾞ2(&B)", 2039, 0, kPageSize2, 2031, kPagePickSize2, 1, true},
    {-1, "数値浮き(&R)", 1443, 1444, kPageRise, 1271, kPagePickRise, 1, false},
};

// These edits show one of two stored values, depending on whether the chosen kind is a circle
// kind. They are therefore filled by OnKindChanged and saved by SaveValues, while the second
// length, which has a single value, goes through ExchangeData.
constexpr KindField kClassicKindFields[] = {
    {kPageLength1, &S::Length1, &S::Length1C},
    {kPageLength3, &S::Length3, &S::Length3C},
    {kPageSize, &S::Size, &S::SizeC},
};
constexpr KindField kFigureKindFields[] = {
    {kPageLength1, &S::Length1, &S::Length1C},
    {kPageLength3, &S::Length3, &S::Length3C},
    {kPageSize1, &S::Size1, &S::Size1C},
    {kPageSize2, &S::Size2, &S::Size2C},
};

constexpr RequestButton<R> kClassicSizeRequests[] = {
    {kPagePickLength1, &R::PickLength1}, {kPagePickLength2, &R::PickLength2},
    {kPagePickLength3, &R::PickLength3}, {kPagePickSize, &R::PickSize},
    {kPagePickAngle, &R::PickAngle},     {kPagePickRise, &R::PickRise},
    {kPagePickGroup, &R::PickGroup},
};
// Has no group button, because in figure mode the group row is on the attribute page.
constexpr RequestButton<R> kFigureSizeRequests[] = {
    {kPagePickLength1, &R::PickLength1}, {kPagePickLength2, &R::PickLength2},
    {kPagePickLength3, &R::PickLength3}, {kPagePickSize1, &R::PickSize1},
    {kPagePickSize2, &R::PickSize2},     {kPagePickRise, &R::PickRise},
};
constexpr RequestButton<R> kClassicAttributeRequests[] = {
    {kPagePickLineAttributes, &R::PickLineAttributes},
    {kPagePickMarkAttributes, &R::PickMarkAttributes},
    {kPagePickTextAttributes, &R::PickTextAttributes},
    {kPageListLineAttributes, &R::ListLineAttributes},
    {kPageListMarkAttributes, &R::ListMarkAttributes},
    {kPageListTextAttributes, &R::ListTextAttributes},
};
constexpr RequestButton<R> kFigureAttributeRequests[] = {
    {kPagePickGroup, &R::PickGroup},
    {kPagePickLineAttributes, &R::PickLineAttributes},
    {kPagePickFigureTextAttributes, &R::PickFigureTextAttributes},
    {kPageListLineAttributes, &R::ListLineAttributes},
    {kPageListFigureTextAttributes, &R::ListFigureTextAttributes},
};

// Pairs an edit with the check box that typing in it ticks, so an entered length or group number
// also takes effect. TickOnUserEdit applies the rules once the page is filled.
constexpr TickRule kClassicTicks[] = {
    {kPageLength1, kPageLFlag1}, {kPageLength2, kPageLFlag2}, {kPageLength3, kPageLFlag3},
    {kPageGroupNo, kPageGroup},  {kPageGroupCont, kPageGroup, true},
};
constexpr TickRule kFigureTicks[] = {
    {kPageLength1, kPageLFlag1}, {kPageLength2, kPageLFlag2}, {kPageLength3, kPageLFlag3}};

// Columns are matched by position with the entries of ColumnValues, so both must change together.
// An id of -1 marks a box the column doesn't have; the text column has no line type, and its value
// pointer is null there.
const AttributeColumn kClassicColumns[] = {
    {kPageAtribL, "線分(&A)", kPageListLineAttributes, kPagePickLineAttributes,
     ColumnBoxes(kPageLineLayer, kPageLineFreeLayer, kPageLineColor, kPageLineType, kPageLineWidth)},
    {kPageAtribP, "丸止(&B)", kPageListMarkAttributes, kPagePickMarkAttributes,
     ColumnBoxes(kPageMarkLayer, kPageMarkFreeLayer, 174, 178, 1731)},
    {kPageAtribT, "文字(&C)", kPageListTextAttributes, kPagePickTextAttributes,
     ColumnBoxes(kPageTextLayer, kPageTextFreeLayer, 175, -1, kPageTextWidth)},
};
// The dimension text of a figure has no layer boxes and no line type, just color and width.
const AttributeColumn kFigureColumns[] = {
    {kPageAtribL, "寸法線(&A)", kPageListLineAttributes, kPagePickLineAttributes,
     ColumnBoxes(kPageLineLayer, kPageLineFreeLayer, kPageLineColor, kPageLineType, kPageLineWidth)},
    {kPageAtribC, "寸法文字(&B)", kPageListFigureTextAttributes, kPagePickFigureTextAttributes,
     ColumnBoxes(-1, -1, kPageFigureTextColor, -1, kPageFigureTextWidth)},
};

void AddShapeButtons(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::Picture, kPageKindButton, "", "the dimension kind", 0, 18, 3});
  c->push_back({ControlKind::Button, kPageChooseKind, "選択", "choose the kind from all", kRow});
  c->push_back({ControlKind::Picture, kPageEndButton, "", "the end mark", kRow, 18, 3});
  c->push_back({ControlKind::Button, kPageChooseEnd, "選択", "choose the end mark from all", kRow});
}

// The two radio buttons don't rely on the group for exclusion; OnControlChanged clears one when
// the other is checked.
void AddDirection(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::Button, kPageTemplates, "ﾃﾝﾌﾟﾚｰﾄ(&T)", "the dimension templates"});
  c->push_back({ControlKind::GroupBegin, -1, "寸法数値の方向", ""});
  c->push_back({ControlKind::Radio, kPageNType1, "ﾀｲﾌﾟ１（寸法線の上側）(&U)", ""});
  c->push_back({ControlKind::Radio, kPageNType2, "ﾀｲﾌﾟ２（製図通則に従う）(&D)", ""});
  c->push_back({ControlKind::GroupEnd, -1, "", ""});
}

// Controls appear in the order they are added, and those marked kRow continue the row of the
// control before them. The sign button fits the decimals' range, which OnInitDialog sets from -10
// to 10.
void AddNumberFormat(std::vector<ControlDecl>* c) {
  c->push_back({ControlKind::GroupBegin, -1, "数値の形態", ""});
  c->push_back({ControlKind::CheckBox, kPageComma, "カンマを付ける(&K)", ""});
  c->push_back({ControlKind::CheckBox, kPageMarume, "最下位の位を「0」または「5」に丸める(&L)", ""});
  c->push_back({ControlKind::CheckBox, kPageZero, "小数点以下が「0」の場合は表示しない(&N)", ""});
  c->push_back({ControlKind::Label, -1, "小数点以下桁数(&D)", ""});
  c->push_back({ControlKind::SpinEdit, kPageDecimal, "", "number of decimals", kRow, 6});
  c->push_back({ControlKind::Button, kPageDecimalZero, "0", "no decimals", kRow});
  c->push_back({ControlKind::Button, kPageDecimalSign, "+-", "change the sign", kRow});
  c->push_back({ControlKind::Label, -1, "単位(&U)", "", kRow});
  c->push_back({ControlKind::ComboBox, kPageUnit, "", "unit of the value", kRow, 8});
  c->push_back({ControlKind::GroupEnd, -1, "", ""});
}

ui::DialogTemplate ClassicSizeTemplate() {
  ui::DialogTemplate t{kClassicSizePage, "ｻｲｽﾞ", {}};
  AddShapeButtons(&t.controls);
  AddValueRows(&t.controls, kClassicRows);
  AddDirection(&t.controls);
  draw::AddGroupRow(&t.controls, kGroupRow);
  t.controls.push_back({ControlKind::CheckBox, kPagePlotsize, "出力サイズ指定(&O)", ""});
  return t;
}

ui::DialogTemplate FigureSizeTemplate() {
  ui::DialogTemplate t{kFigureSizePage, "ｻｲｽﾞ", {}};
  AddShapeButtons(&t.controls);
  AddValueRows(&t.controls, kFigureRows);
  AddDirection(&t.controls);
  auto& c = t.controls;
  c.push_back({ControlKind::CheckBox, kPageXonly, "水平(&X)", ""});
  c.push_back({ControlKind::CheckBox, kPageYonly, "垂直(&Y)", "", kRow});
  c.push_back({ControlKind::CheckBox, kPageExtPos, "補助線の基点を指示点に合わせる(&E)", ""});
  c.push_back({ControlKind::CheckBox, kPagePlotsize, "出力サイズ指定(&O)", ""});
  c.push_back({ControlKind::CheckBox, kPageNoAssociate, "寸法連動なし(&E)", ""});
  c.push_back({ControlKind::CheckBox, kPageFreeTextPos, "寸法文字位置自由(&F)", ""});
  return t;
}

// Both modes share the number format; the id decides the columns, and the group row is added for
// the figure page alone.
ui::DialogTemplate AttributeTemplate(int id) {
  ui::DialogTemplate t{id, "属性", {}};
  AddNumberFormat(&t.controls);
  if (id == kClassicAttributePage) {
    AddAttributeColumns(&t.controls, kClassicColumns);
  } else {
    AddAttributeColumns(&t.controls, kFigureColumns);
    draw::AddGroupRow(&t.controls, kGroupRow);
  }
  return t;
}

// The framework's exchange of a real: an empty text reads as 0.
bool ExchangeReal(ui::DialogModel& page, bool save, int id, double* value,
                  const std::function<bool(bool, int, double*)>& exchange) {
  // Applies to saving only: when the page is being filled, the value goes to the exchange function
  // even if the box is empty.
  if (save && page.Text(id).empty()) {
    *value = 0;
    return true;
  }
  return exchange(save, id, value);
}

}  // namespace

// The templates are built on the first call and then kept, so the returned references stay valid
// while pages use them. An id outside the first three cases gives the figure attribute page.
const ui::DialogTemplate& DimensionPageTemplate(int id) {
  static const ui::DialogTemplate classic_size = ClassicSizeTemplate();
  static const ui::DialogTemplate classic_attributes = AttributeTemplate(kClassicAttributePage);
  static const ui::DialogTemplate figure_size = FigureSizeTemplate();
  static const ui::DialogTemplate figure_attributes = AttributeTemplate(kFigureAttributePage);
  switch (id) {
    case kClassicSizePage: return classic_size;
    case kClassicAttributePage: return classic_attributes;
    case kFigureSizePage: return figure_size;
    default: return figure_attributes;
  }
}

DimensionPage::DimensionPage(int template_id, int page_mode)
    : OptionPage(DimensionPageTemplate(template_id)), mode(page_mode) {}

// ----- Size pages

std::function<void(CDimTemplateDlg&)>& DimensionSizePage::PrepareTemplateDialog() {
  // One hook shared by all size pages; it stays empty until a caller assigns it, and OnTemplates
  // tests it before the call.
  static std::function<void(CDimTemplateDlg&)> prepare;
  return prepare;
}

int DimensionSizePage::RunModal(ui::DialogModel& dialog) {
  // The main frame stays disabled while the modal dialog runs.
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (frame) frame->EnableFrame(false);
  // A set run_modal takes the place of the real dialog loop. The callers in this class treat a
  // result of 1 as accepted and drop the choice otherwise.
  const int result = run_modal ? run_modal(dialog) : ui::RunModalDialog(dialog);
  if (frame) frame->EnableFrame(true);
  return result;
}

void DimensionSizePage::UpdatePictures() {
  const bool figure = mode == kFigureMode;
  // Sets 0 and 1 hold the classic kinds and end marks, 2 and 3 those of figures. SetIndex is then
  // called with the index already held, so that the button takes its picture from the set just
  // chosen.
  m_btnKind.PictureSet = figure ? 2 : 0;
  m_btnEnd.PictureSet = figure ? 3 : 1;
  m_btnKind.SetIndex(m_btnKind.Index);
  m_btnEnd.SetIndex(m_btnEnd.Index);
  // The buttons on screen draw the pictures loaded now.
  Redraw(kPageKindButton);
  Redraw(kPageEndButton);
}

void DimensionSizePage::OnInitDialog() {
  // While this is 0, changes made by the code don't tick the boxes in front of the rows.
  // OnKindChanged sets it to 1 once its edits are filled.
  m_bFilled = 0;
  DimensionPage::OnInitDialog();
  m_btnKind.Index = Kind();
  m_btnEnd.Index = End();
  // A previous index of -1 tells OnKindChanged that the edits hold nothing to save yet; otherwise
  // it would store their text before the first fill.
  m_btnKind.PrevIndex = m_btnEnd.PrevIndex = -1;
  m_btnKind.OnKindChanged = [this] { OnKindChanged(); };
  m_btnEnd.OnEndChanged = [this] { OnEndChanged(); };
  UpdatePictures();
  OnKindChanged();
  const std::span<const ValueRow> rows = Rows();
  const auto steps = Steps();
  // Each spin gets its step from the field at the same position in Steps.
  for (std::size_t i = 0; i < rows.size(); ++i) SetUpValueRow(*this, rows[i], values.*steps[i]);
}

void DimensionSizePage::OnKindChanged() {
  const int k = m_btnKind.Index;
  const int p = m_btnKind.PrevIndex;
  // The typed values are stored under the kind being left before those of the new kind are shown.
  // Going from a plain kind to a circle kind with 25 in the first length stores 25 in Length1 and
  // then shows Length1C. An empty edit leaves the stored value alone here.
  if (p >= 0) {
    for (const KindField& f : KindFields()) {
      const std::string text = Text(f.edit);
      if (!text.empty()) values.*(IsCircleKind(p) ? f.circle : f.plain) = LeadingNumber(text);
    }
  }
  m_bFilled = 0;
  for (const KindField& f : KindFields())
    SetText(f.edit, ui::FormatDoubleStripped(values.*(IsCircleKind(k) ? f.circle : f.plain)));
  m_bFilled = 1;
  EnableForKind(k);
  // On the classic page the size and angle rows depend on the kind as well as the end mark, so the
  // end rules run again after each change of kind.
  OnEndChanged();
}

void DimensionSizePage::ExchangeNType(bool save) {
  if (save) {
    // With neither button checked the stored type is kept. Filling the page from a value other
    // than 0 or 1 leaves both unchecked.
    if (Checked(kPageNType1)) {
      values.NType = 0;
    } else if (Checked(kPageNType2)) {
      values.NType = 1;
    }
    return;
  }
  SetChecked(kPageNType1, values.NType == 0);
  SetChecked(kPageNType2, values.NType == 1);
}

bool DimensionSizePage::SaveValues() {
  // A failed exchange doesn't stop the saving: kind-dependent edits, shapes and steps are still
  // stored, and the failure is reported through the result.
  const bool ok = UpdateData(true);
  const int k = m_btnKind.Index;
  for (const KindField& f : KindFields()) {
    const std::string text = Text(f.edit);
    // Unlike a change of kind, saving reads an empty edit as 0. The value goes to the field of the
    // kind chosen now; the other field keeps what it had.
    values.*(IsCircleKind(k) ? f.circle : f.plain) = text.empty() ? 0 : LeadingNumber(text);
  }
  Kind() = m_btnKind.Index;
  End() = m_btnEnd.Index;
  const std::span<const ValueRow> rows = Rows();
  const auto steps = Steps();
  for (std::size_t i = 0; i < rows.size(); ++i) values.*steps[i] = Spin(rows[i].edit).real_step;
  return ok;
}

void DimensionSizePage::ChooseShape(bool kind) {
  CDimShapeDlg picker;
  picker.PictureSet = kind ? m_btnKind.PictureSet : m_btnEnd.PictureSet;
  picker.Selection = kind ? m_btnKind.Index : m_btnEnd.Index;
  if (RunModal(picker) != 1) return;
  // Set for a new end mark too, since OnKindChanged runs in both cases. With the previous kind
  // equal to the current one, the typed lengths are stored and shown again instead of being
  // overwritten by older values.
  m_btnKind.PrevIndex = m_btnKind.Index;
  if (kind) {
    m_btnKind.Index = picker.Selection;
  } else {
    m_btnEnd.PrevIndex = m_btnEnd.Index;
    m_btnEnd.Index = picker.Selection;
  }
  UpdatePictures();
  OnKindChanged();
}

void DimensionSizePage::OnTemplates() {
  CDimTemplateDlg templates;
  templates.FigureMode = mode == kFigureMode ? 1 : 0;
  const std::span<const ValueRow> rows = Rows();
  for (std::size_t i = 0; i < rows.size() && i < 6; ++i) {
    const ValueRow& row = rows[i];
    // Passes on the text of rows in use: enabled and, where there is a box in front, ticked. Other
    // entries keep the dialog's initial state.
    if (Enabled(row.edit) && (row.lead < 0 || Checked(row.lead)))
      templates.Values[i] = Text(row.edit);
  }
  if (PrepareTemplateDialog()) PrepareTemplateDialog()(templates);
  if (RunModal(templates) != 1) return;
  // What the templates dialog writes counts as the user's typing.
  for (std::size_t i = 0; i < rows.size() && i < 6; ++i)
    if (!templates.Values[i].empty()) UserSetText(rows[i].edit, templates.Values[i]);
}

void DimensionSizePage::OnCommand(int id) {
  // Row buttons are tried first, then request buttons; an id taken by either doesn't reach the
  // switch.
  if (PressValueRowButton(*this, id, Rows())) return;
  if (PressRequestButton(*this, &requests, id, Requests())) return;
  switch (id) {
    case kPageChooseKind:
      ChooseShape(true);
      break;
    case kPageChooseEnd:
      ChooseShape(false);
      break;
    case kPageTemplates:
      OnTemplates();
      break;
    default:
      break;
  }
}

void DimensionSizePage::OnControlChanged(int id) {
  // The button being cleared is no longer checked if its own change is reported, so the two rules
  // don't set each other off.
  if (id == kPageNType1 && Checked(id)) SetChecked(kPageNType2, false);
  if (id == kPageNType2 && Checked(id)) SetChecked(kPageNType1, false);
  TickOnUserEdit(*this, id, m_bFilled != 0, Ticks());
}

// ----- Classic size page

CDimSizePage::CDimSizePage() : DimensionSizePage(kClassicSizePage, kClassicMode) {}

std::span<const ValueRow> CDimSizePage::Rows() const { return kClassicRows; }
std::span<const KindField> CDimSizePage::KindFields() const { return kClassicKindFields; }
std::span<const RequestButton<R>> CDimSizePage::Requests() const { return kClassicSizeRequests; }
std::span<const TickRule> CDimSizePage::Ticks() const { return kClassicTicks; }
// Same order as the classic rows: three lengths, size, angle, rise.
std::array<double S::*, 6> CDimSizePage::Steps() const {
  return {&S::IncrementL1, &S::IncrementL2, &S::IncrementL3,
          &S::IncrementS,  &S::IncrementA,  &S::IncrementRI};
}

void CDimSizePage::OnInitDialog() {
  // The shared setup runs first; the group number is not one of the value rows, so its spin is set
  // up separately here.
  DimensionSizePage::OnInitDialog();
  ui::SpinEditState& group = Spin(kPageGroupNo);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = values.IncrementG;
  group.minimum = 0;
}

bool CDimSizePage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kPageLFlag1, &v.LFlag1);
  ExchangeCheck(save, kPageLFlag2, &v.LFlag2);
  ExchangeCheck(save, kPageLFlag3, &v.LFlag3);
  ExchangeCheck(save, kPagePlotsize, &v.Plotsize);
  ExchangeCheck(save, kPageGroup, &v.Group);
  ExchangeCheck(save, kPageGroupCont, &v.GroupCont);
  ExchangeNType(save);
  const auto real = [this](bool s, int id, double* value) { return ExchangeDouble(s, id, value); };
  // The chain stops at the first value that can't be exchanged, and the group number is then left
  // out too. The first and third lengths and the size are absent because they depend on the kind.
  bool ok = ExchangeReal(*this, save, kPageLength2, &v.Length2, real) &&
            ExchangeReal(*this, save, kPageAngle, &v.Angle, real) &&
            ExchangeReal(*this, save, kPageRise, &v.Rise, real);
  if (ok) {
    if (save && Text(kPageGroupNo).empty()) {
      v.GroupNo = 0;
    } else {
      ok = ExchangeInt(save, kPageGroupNo, &v.GroupNo);
    }
  }
  // The step is stored even when an exchange above failed.
  if (save) v.IncrementG = Spin(kPageGroupNo).int_step;
  return ok;
}

void CDimSizePage::EnableForKind(int k) {
  // An index out of range leaves the rows as they are.
  if (k < 0 || k > 11) return;
  // Kinds 0, 1, 2, 5, 6 and 7 use the first and third lengths; kinds 0 and 3 use the second. Kind
  // 0 thus has all three enabled, kind 3 just the second, and kind 4 none.
  const bool outer = k == 0 || k == 1 || k == 2 || k == 5 || k == 6 || k == 7;
  const bool middle = k == 0 || k == 3;
  EnableValueRow(*this, kClassicRows[0], outer);
  EnableValueRow(*this, kClassicRows[1], middle);
  EnableValueRow(*this, kClassicRows[2], outer);
  // Kinds 10 and 11 have no end mark: its controls are hidden here, and OnEndChanged disables the
  // size and angle rows.
  const bool marks = k != 10 && k != 11;
  SetVisible(kPageEndButton, marks);
  SetVisible(kPageChooseEnd, marks);
}

void CDimSizePage::OnEndChanged() {
  const int k = m_btnKind.Index;
  const int e = m_btnEnd.Index;
  if (k == 10 || k == 11) {
    EnableValueRow(*this, kClassicRows[3], false, false);
    EnableValueRow(*this, kClassicRows[4], false, false);
    return;
  }
  if (e < 0 || e > 7) return;
  EnableValueRow(*this, kClassicRows[3], true, false);
  // End marks 2, 3 and 7 take no angle: with mark 3 the size row is enabled and the angle row
  // disabled.
  EnableValueRow(*this, kClassicRows[4], !(e == 2 || e == 3 || e == 7), false);
}

void CDimSizePage::OnCommand(int id) {
  // Handled before the shared code because the group row exists on this size page but not on the
  // figure one.
  if (id == kPageFreeGroup) {
    draw::TakeFreeGroup(*this, Document, kGroupRow, false);
    return;
  }
  DimensionSizePage::OnCommand(id);
}

// ----- Figure size page

CDimFigureSizePage::CDimFigureSizePage() : DimensionSizePage(kFigureSizePage, kFigureMode) {}

std::span<const ValueRow> CDimFigureSizePage::Rows() const { return kFigureRows; }
std::span<const KindField> CDimFigureSizePage::KindFields() const { return kFigureKindFields; }
std::span<const RequestButton<R>> CDimFigureSizePage::Requests() const { return kFigureSizeRequests; }
std::span<const TickRule> CDimFigureSizePage::Ticks() const { return kFigureTicks; }
// Positions 3 and 4 are the steps of the two sizes, where the classic page has size and angle.
std::array<double S::*, 6> CDimFigureSizePage::Steps() const {
  return {&S::IncrementL1, &S::IncrementL2, &S::IncrementL3,
          &S::IncrementS1, &S::IncrementS2, &S::IncrementRI};
}

bool CDimFigureSizePage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kPageLFlag1, &v.LFlag1);
  ExchangeCheck(save, kPageLFlag2, &v.LFlag2);
  ExchangeCheck(save, kPageLFlag3, &v.LFlag3);
  ExchangeCheck(save, kPagePlotsize, &v.Plotsize);
  ExchangeCheck(save, kPageXonly, &v.Xonly);
  ExchangeCheck(save, kPageYonly, &v.Yonly);
  ExchangeCheck(save, kPageExtPos, &v.ExtPos);
  ExchangeCheck(save, kPageNoAssociate, &v.NoAssociate);
  ExchangeCheck(save, kPageFreeTextPos, &v.FreeTextPos);
  ExchangeNType(save);
  const auto real = [this](bool s, int id, double* value) { return ExchangeDouble(s, id, value); };
  // Angle and group don't appear here: this page has no angle row, and the group is exchanged by
  // the figure attribute page.
  return ExchangeReal(*this, save, kPageLength2, &v.Length2, real) &&
         ExchangeReal(*this, save, kPageRise, &v.Rise, real);
}

void CDimFigureSizePage::EnableForKind(int k) {
  if (k < 0 || k > 12) return;
  // Figure mode has one more kind than classic, 12, which uses the outer lengths but neither the
  // axis boxes nor the base point box. The base point box is enabled for kinds 0 and 1.
  const bool outer = k == 0 || k == 1 || k == 2 || k == 5 || k == 6 || k == 7 || k == 12;
  const bool middle = k == 0 || k == 3;
  const bool axes = k != 5 && k != 10 && k != 11 && k != 12;
  const bool base = k == 0 || k == 1;
  EnableValueRow(*this, kFigureRows[0], outer);
  EnableValueRow(*this, kFigureRows[1], middle);
  EnableValueRow(*this, kFigureRows[2], outer);
  // Greyed check boxes keep their state.
  SetEnabled(kPageXonly, axes);
  SetEnabled(kPageYonly, axes);
  SetEnabled(kPageExtPos, base);
}

void CDimFigureSizePage::OnEndChanged() {
  const int e = m_btnEnd.Index;
  if (e < 0 || e > 11) return;
  EnableValueRow(*this, kFigureRows[3], true, false);
  // The second size is enabled for end marks 0, 1, 2 and 9, whatever the kind is; mark 5, for
  // example, leaves just the first size open.
  EnableValueRow(*this, kFigureRows[4], e == 0 || e == 1 || e == 2 || e == 9, false);
}

void CDimFigureSizePage::OnControlChanged(int id) {
  // Horizontal and vertical exclude each other, but unlike the direction buttons both may be off.
  if (id == kPageXonly && Checked(id)) SetChecked(kPageYonly, false);
  if (id == kPageYonly && Checked(id)) SetChecked(kPageXonly, false);
  DimensionSizePage::OnControlChanged(id);
}

// ----- Attribute pages

DimensionAttributePage::DimensionAttributePage(int template_id, int page_mode)
    : DimensionPage(template_id, page_mode) {}

bool DimensionAttributePage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kPageComma, &v.Comma);
  ExchangeCheck(save, kPageMarume, &v.Marume);
  ExchangeCheck(save, kPageZero, &v.Zero);
  if (save) {
    // Without a selected entry the old unit stays. The list index is the stored unit itself, so
    // the order mm, cm, m, km must not change.
    if (Selection(kPageUnit) >= 0) v.Unit = Selection(kPageUnit);
  } else {
    // The list has to be there before an entry can be selected, and it is added once, not at each
    // fill.
    if (Control(kPageUnit).items.empty()) SetItems(kPageUnit, {"mm", "cm", "m", "km"});
    SetSelection(kPageUnit, v.Unit);
  }
  const std::span<const AttributeColumn> columns = Columns();
  // The vector is temporary, but its pointers lead into values, so checking a column while saving
  // changes the settings themselves.
  std::vector<AttributeColumnValues> column_values = ColumnValues();
  for (std::size_t i = 0; i < columns.size(); ++i)
    ExchangeCheck(save, columns[i].check, column_values[i].enabled);
  if (save && Text(kPageDecimal).empty()) {
    v.Decimal = 0;
    return true;
  }
  return ExchangeInt(save, kPageDecimal, &v.Decimal);
}

void DimensionAttributePage::OnInitDialog() {
  DimensionPage::OnInitDialog();
  ui::SpinEditState& decimal = Spin(kPageDecimal);
  decimal.SetValueType(ui::kSpinInteger);
  decimal.int_step = values.IncrementD;
  decimal.template_kind = draw::kCountTemplates;
  decimal.SetRange(-10, 10);
  // Without a document the boxes are filled from empty tables.
  const layer::AttributeBoxTables tables =
      Document ? layer::AttributeBoxTables::FromDocument(*Document) : layer::AttributeBoxTables{};
  const std::span<const AttributeColumn> columns = Columns();
  std::vector<AttributeColumnValues> column_values = ColumnValues();
  // Cleared so that opening the page again doesn't add a second set; the position in boxes_ must
  // equal the column's position.
  boxes_.clear();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    boxes_.push_back(std::make_unique<layer::AttributeBoxes>(*this, columns[i].boxes));
    boxes_.back()->document = Document;
    FillAttributeColumn(*boxes_.back(), tables, column_values[i]);
  }
}

bool DimensionAttributePage::SaveValues() {
  const bool ok = UpdateData(true);
  std::vector<AttributeColumnValues> column_values = ColumnValues();
  // Goes by the boxes that exist, so saving before the page was initialized takes nothing from the
  // columns.
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    TakeAttributeColumn(*this, *boxes_[i], column_values[i]);
  values.IncrementD = Spin(kPageDecimal).int_step;
  return ok;
}

void DimensionAttributePage::OnCommand(int id) {
  // The decimals' own buttons come first, then the attribute boxes, then the request buttons; the
  // first taker ends the search.
  const draw::FieldButtons decimal[] = {{kPageDecimal, 0, 0, kPageDecimalZero, kPageDecimalSign, 0}};
  if (draw::PressFieldButton(*this, id, decimal)) return;
  for (auto& boxes : boxes_)
    if (boxes->Command(id)) return;
  PressRequestButton(*this, &requests, id, Requests());
}

void DimensionAttributePage::OnControlChanged(int id) {
  // A change goes to each column's boxes in turn, unlike a command, which stops at the first that
  // accepts it.
  for (auto& boxes : boxes_) boxes->Changed(id);
}

void DimensionAttributePage::OnLeaveControl(int id) {
  for (auto& boxes : boxes_) boxes->Leave(id);
}

// ----- Classic attribute page

CDimAttrPage::CDimAttrPage() : DimensionAttributePage(kClassicAttributePage, kClassicMode) {}

std::span<const AttributeColumn> CDimAttrPage::Columns() const { return kClassicColumns; }
std::span<const RequestButton<R>> CDimAttrPage::Requests() const { return kClassicAttributeRequests; }

// Each entry gives the check box, layer, color, line type and width, followed by the steps of the
// last four. The text column has null for line type in both places, matching the -1 in its control
// ids.
std::vector<AttributeColumnValues> CDimAttrPage::ColumnValues() {
  S& v = values;
  return {
      {&v.AtribL, &v.LLayer, &v.LColor, &v.LLtype, &v.LWidth, &v.IncrementLL, &v.IncrementLC,
       &v.IncrementLLt, &v.IncrementLW},
      {&v.AtribP, &v.PLayer, &v.PColor, &v.PLtype, &v.PWidth, &v.IncrementPL, &v.IncrementPC,
       &v.IncrementPLt, &v.IncrementPW},
      {&v.AtribT, &v.TLayer, &v.TColor, nullptr, &v.TWidth, &v.IncrementTL, &v.IncrementTC,
       nullptr, &v.IncrementTW},
  };
}

// ----- Figure attribute page

CDimFigureAttrPage::CDimFigureAttrPage() : DimensionAttributePage(kFigureAttributePage, kFigureMode) {}

std::span<const AttributeColumn> CDimFigureAttrPage::Columns() const { return kFigureColumns; }
std::span<const RequestButton<R>> CDimFigureAttrPage::Requests() const { return kFigureAttributeRequests; }

// The line column has its own values but shares its steps with the classic page, so a step changed
// in one mode also applies in the other.
std::vector<AttributeColumnValues> CDimFigureAttrPage::ColumnValues() {
  S& v = values;
  return {
      {&v.AtribL_O, &v.LLayer_O, &v.LColor_O, &v.LLtype_O, &v.LWidth_O, &v.IncrementLL,
       &v.IncrementLC, &v.IncrementLLt, &v.IncrementLW},
      {&v.AtribC, nullptr, &v.CColor, nullptr, &v.CWidth, nullptr, &v.IncrementCC, nullptr,
       &v.IncrementCW},
  };
}

bool CDimFigureAttrPage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kPageGroup, &v.Group);
  ExchangeCheck(save, kPageGroupCont, &v.GroupCont);
  bool ok = DimensionAttributePage::ExchangeData(save);
  // The group number is exchanged only after the shared part succeeded; an unreadable decimal
  // count leaves it untouched.
  if (ok) {
    if (save && Text(kPageGroupNo).empty()) {
      v.GroupNo = 0;
    } else {
      ok = ExchangeInt(save, kPageGroupNo, &v.GroupNo);
    }
  }
  return ok;
}

void CDimFigureAttrPage::OnInitDialog() {
  // Held at 0 until the group spin is ready, so filling the page doesn't tick the group box
  // through OnControlChanged.
  m_bFilled = 0;
  DimensionAttributePage::OnInitDialog();
  ui::SpinEditState& group = Spin(kPageGroupNo);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = values.IncrementG;
  group.minimum = 0;
  m_bFilled = 1;
}

bool CDimFigureAttrPage::SaveValues() {
  const bool ok = DimensionAttributePage::SaveValues();
  // The group step belongs to this page in figure mode, so it is stored in addition to what the
  // shared page saves.
  values.IncrementG = Spin(kPageGroupNo).int_step;
  return ok;
}

void CDimFigureAttrPage::OnCommand(int id) {
  if (id == kPageFreeGroup) {
    draw::TakeFreeGroup(*this, Document, kGroupRow, false);
    return;
  }
  DimensionAttributePage::OnCommand(id);
}

void CDimFigureAttrPage::OnControlChanged(int id) {
  // Takes the place of the group entries in the classic tick rules; the attribute boxes still get
  // the change afterwards.
  if (m_bFilled) draw::TickGroupOnEdit(*this, kGroupRow, id);
  DimensionAttributePage::OnControlChanged(id);
}

}  // namespace commands::annotation
