/*
 * Describes the two option dialogs and their pages as templates and moves the settings between
 * dialog, pages and controls. StreetDialogBase makes a size page and an attribute page and gives
 * each a full copy of the values; CopyFromPage takes back just the fields that page owns. A pick
 * or list button marks a request on its page and presses the owner's button 1, after which
 * TakeRequests gathers the marks for the command. The style, held as mode, selects templates,
 * captions and the set of attribute fields throughout.
 */
#include "commands/arch/street_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "commands/draw/option_dialog.h"
#include "text/style_record.h"
#include "ui/load_dialog_template.h"
#include "ui/spin.h"

namespace commands::arch {
namespace {

using annotation::AttributeColumn;
using annotation::AttributeColumnValues;
using ui::ControlDecl;
using ui::ControlKind;
using S = StreetSettings;
// Puts a control on the row of the one declared before it, so the order of the declarations below
// is also the layout.
constexpr unsigned kRow = ui::kControlSameRow;
constexpr int kLengthTemplates = 1, kRateTemplates = 4, kCountTemplates = 5;

// Lists settings fields as member pointers, so that one loop can copy a chosen part of the
// structure.
struct Members {
  std::initializer_list<int S::*> ints;
  std::initializer_list<double S::*> doubles;
  std::initializer_list<std::string S::*> strings;
};

// The fields owned by the size page, its spin steps included. A field added to that page must be
// listed here too, or its edit is lost when the dialog collects the page.
const Members kSizeMembers = {
    {&S::XNum, &S::YNum, &S::PitchFlag, &S::MagnifyFlag, &S::MPaint, &S::MPaint_O, &S::MWhite_O,
     &S::Plotsize, &S::NoAssociate, &S::FreeTextPos, &S::Left, &S::Right, &S::Top, &S::Bottom,
     &S::Type, &S::IncrementX, &S::IncrementY},
    {&S::Radius, &S::Rise, &S::Pitch, &S::Magnify, &S::IncrementR, &S::IncrementRI, &S::IncrementP,
     &S::IncrementM},
    {&S::SpanX, &S::SpanY}};
// The fields owned by the attribute page, for both styles. The two lists share no field: one in
// both would be overwritten by the copy of the page that did not edit it.
const Members kAttrMembers = {
    {&S::Comma, &S::Marume, &S::Zero, &S::Decimal, &S::Unit, &S::IncrementD,
     &S::LLayer, &S::LColor, &S::LWidth, &S::PLayer, &S::PColor, &S::PWidth, &S::TLayer,
     &S::TColor, &S::TWidth, &S::AtribL, &S::AtribP, &S::AtribT, &S::LLayer_O, &S::LColor_O,
     &S::LWidth_O, &S::PLayer_O, &S::PColor_O, &S::PWidth_O, &S::TLayer_O, &S::TColor_O,
     &S::TWidth_O, &S::CColor, &S::CWidth, &S::AtribL_O, &S::AtribP_O, &S::AtribT_O, &S::AtribC,
     &S::IncrementLL, &S::IncrementLC, &S::IncrementLW, &S::IncrementPL, &S::IncrementPC,
     &S::IncrementPW, &S::IncrementTL, &S::IncrementTC, &S::IncrementTW, &S::IncrementCC,
     &S::IncrementCW},
    {},
    {}};

void Copy(const Members& which, const S& from, S* to) {
  for (int S::*m : which.ints) to->*m = from.*m;
  for (double S::*m : which.doubles) to->*m = from.*m;
  for (std::string S::*m : which.strings) to->*m = from.*m;
}

// The value rows of the size page: label or check box, the field and its
// buttons (0: none).
struct Row {
  // The check box in front of the field, or a negative value for a plain label.
  int lead;
  const char* caption;
  // The field and its buttons; a button with id 0 is left out by AddRow.
  int edit, zero, sign, eval, pick;
};
const Row kRadiusRow = {-1, "丸止直径(&D)", kRadius, kRadiusZero, 0, kRadiusEval, 0};
const Row kPitchRow = {kPitchFlag, "寸法線間隔(&P)", kPitch, kPitchZero, 0, kPitchEval, kPickPitch};
const Row kMagnifyRow = {kMagnifyFlag, "通り符号倍率(&B)", kMagnify, 0, 0, kMagnifyEval, 0};

// Builds a row from left to right: kMagnifyRow has neither a zero, a sign nor a pick button, so it
// becomes a check box, the field and "A".
void AddRow(std::vector<ControlDecl>* c, const Row& r) {
  if (r.lead >= 0) c->push_back({ControlKind::CheckBox, r.lead, r.caption, "use this value"});
  else c->push_back({ControlKind::Label, -1, r.caption, ""});
  c->push_back({ControlKind::SpinEdit, r.edit, "", "the value", kRow, 10});
  if (r.zero) c->push_back({ControlKind::Button, r.zero, "0", "set the value to 0", kRow});
  if (r.sign) c->push_back({ControlKind::Button, r.sign, "+-", "change the sign", kRow});
  if (r.eval) c->push_back({ControlKind::Button, r.eval, "A", "evaluate the expression", kRow});
  if (r.pick)
    c->push_back({ControlKind::Button, r.pick, "図面", "take the value from the drawing", kRow});
}

// Serves both styles from one description; the figure style adds the white dots, the association
// and the free text position.
ui::DialogTemplate SizeTemplate(int id) {
  const bool figure = id == kStreetFigureSizePage;
  ui::DialogTemplate t{id, "ｻｲｽﾞ", {}};
  auto& c = t.controls;
  c.push_back({ControlKind::Label, -1, "ｽﾊﾟﾝ &X(mm)", ""});
  c.push_back({ControlKind::Edit, kSpanX, "", "spans in X, comma-separated", kRow, 24});
  c.push_back({ControlKind::Label, -1, "個数(&I)", ""});
  c.push_back({ControlKind::SpinEdit, kXNum, "", "how often the X spans repeat", kRow, 6});
  c.push_back({ControlKind::Button, kXNumCopy, "=", "the Y count", kRow});
  c.push_back({ControlKind::Button, kXNumEval, "A", "evaluate the expression", kRow});
  c.push_back({ControlKind::Label, -1, "ｽﾊﾟﾝ &Y(mm)", ""});
  c.push_back({ControlKind::Edit, kSpanY, "", "spans in Y, comma-separated", kRow, 24});
  c.push_back({ControlKind::Label, -1, "個数(&J)", ""});
  c.push_back({ControlKind::SpinEdit, kYNum, "", "how often the Y spans repeat", kRow, 6});
  c.push_back({ControlKind::Button, kYNumCopy, "=", "the X count", kRow});
  c.push_back({ControlKind::Button, kYNumEval, "A", "evaluate the expression", kRow});
  AddRow(&c, kRadiusRow);
  // Built here and not as a constant, because its access key depends on the style: F belongs to
  // the free text position in the figure dialog, so the rise takes R there.
  AddRow(&c, {-1, figure ? "数値浮き(&R)" : "数値浮き(&F)", kRise, kRiseZero, kRiseSign, kRiseEval,
              kPickRise});
  AddRow(&c, kPitchRow);
  AddRow(&c, kMagnifyRow);
  c.push_back({ControlKind::CheckBox, kMPaint, "丸止塗りつぶし(&N)", "filled dots"});
  if (figure) c.push_back({ControlKind::CheckBox, kMWhite, "丸止白塗り(&W)", "white dots", kRow});
  c.push_back({ControlKind::CheckBox, kPlotsize, "出力サイズ指定(&O)", "sizes are paper sizes"});
  if (figure) {
    c.push_back({ControlKind::CheckBox, kNoAssociate, "寸法連動なし(&E)", "figures not associated"});
    c.push_back({ControlKind::CheckBox, kFreeTextPos, "寸法文字位置自由(&F)", "text placed freely", kRow});
  }
  c.push_back({ControlKind::GroupBegin, -1, "寸法線の位置", ""});
  c.push_back({ControlKind::CheckBox, kTop, "上", "dimensions above"});
  c.push_back({ControlKind::CheckBox, kRight, "右", "dimensions right", kRow});
  c.push_back({ControlKind::CheckBox, kBottom, "下", "dimensions below", kRow});
  c.push_back({ControlKind::CheckBox, kLeft, "左", "dimensions left", kRow});
  c.push_back({ControlKind::GroupEnd, -1, "", ""});
  c.push_back({ControlKind::GroupBegin, -1, "通り符号", ""});
  // The radios stand in the order of the Type values 0 to 3, which StreetSizePage::ExchangeData
  // relies on through its own list.
  c.push_back({ControlKind::Radio, kTypeX, "(&1) X1,X2 ･･･", "names X1, Y1"});
  c.push_back({ControlKind::Radio, kTypeLetterX, "(&2) A,B,C ･･･", "letters in X", kRow});
  c.push_back({ControlKind::Radio, kTypeNumberX, "(&3) 1,2,3 ･･･", "numbers in X", kRow});
  c.push_back({ControlKind::Radio, kTypeNone, "(&4) なし", "no names", kRow});
  c.push_back({ControlKind::GroupEnd, -1, "", ""});
  return t;
}

// Indexed by attribute group, in the order of kStreetAttributeRows and GroupValues; moving a
// caption alone would label another group's boxes.
const char* const kLineCaptions[3] = {"線分(&A)", "丸止(&B)", "文字(&C)"};
// The same groups mean other things in this style, and the fourth, for the dimension texts, exists
// here only.
const char* const kFigureCaptions[4] = {"通り(&B)", "符号(&C)", "寸法線(&A)", "寸法文字(&D)"};

AttributeColumn ColumnOf(int group, bool figure) {
  const StreetAttributeRow& r = kStreetAttributeRows[group];
  // The -1 marks a box these pages do not have, and GroupValues passes null in the matching place.
  return {r.check, figure ? kFigureCaptions[group] : kLineCaptions[group], r.list, r.pick,
          annotation::ColumnBoxes(r.layer, r.layer_free, r.color, -1, r.width)};
}

ui::DialogTemplate AttrTemplate(int id) {
  const bool figure = id == kStreetFigureAttrPage;
  ui::DialogTemplate t{id, "属性", {}};
  auto& c = t.controls;
  c.push_back({ControlKind::GroupBegin, -1, "数値の形態", ""});
  c.push_back({ControlKind::CheckBox, kComma, "カンマを付ける(&K)", "digit grouping"});
  c.push_back({ControlKind::CheckBox, kMarume, "最下位の位を「0」または「5」に丸める(&L)", "round to 0 or 5"});
  c.push_back({ControlKind::CheckBox, kZero, "小数点以下が「0」の場合は表示しない(&N)", "omit a zero fraction"});
  c.push_back({ControlKind::Label, -1, "小数点以下桁数(&D)", ""});
  c.push_back({ControlKind::SpinEdit, kDecimal, "", "decimals", kRow, 6});
  c.push_back({ControlKind::Button, kDecimalZero, "0", "set the value to 0", kRow});
  c.push_back({ControlKind::Button, kDecimalSign, "+-", "change the sign", kRow});
  c.push_back({ControlKind::Label, -1, "単位(&U)", "", kRow});
  c.push_back({ControlKind::ComboBox, kUnit, "", "unit of the values", kRow, 6});
  c.push_back({ControlKind::GroupEnd, -1, "", ""});
  std::vector<AttributeColumn> columns;
  // One column per group, three in the line style and four in the figure style, the same limit the
  // command uses when it writes attributes back.
  for (int g = 0; g < (figure ? 4 : 3); ++g) columns.push_back(ColumnOf(g, figure));
  annotation::AddAttributeColumns(&c, columns);
  return t;
}

// Builds all four pages at the first call and keeps them for the life of the program, so the
// references and the pointers taken from them stay valid. An id that is not one of the first three
// yields the figure style's attribute page.
const ui::DialogTemplate& PageTemplate(int id) {
  static const ui::DialogTemplate size = SizeTemplate(kStreetSizePage);
  static const ui::DialogTemplate attr = AttrTemplate(kStreetAttrPage);
  static const ui::DialogTemplate figure_size = SizeTemplate(kStreetFigureSizePage);
  static const ui::DialogTemplate figure_attr = AttrTemplate(kStreetFigureAttrPage);
  switch (id) {
    case kStreetSizePage: return size;
    case kStreetAttrPage: return attr;
    case kStreetFigureSizePage: return figure_size;
    default: return figure_attr;
  }
}

// Each row names a field, its copy button with the field copied from, then its zero, sign and
// evaluate buttons; 0 means none. The two counts copy from each other. The pick buttons are not
// listed because they need the drawing and are handled in OnCommand.
constexpr draw::FieldButtons kSizeButtons[] = {
    {kXNum, kXNumCopy, kYNum, 0, 0, kXNumEval},
    {kYNum, kYNumCopy, kXNum, 0, 0, kYNumEval},
    {kRadius, 0, 0, kRadiusZero, 0, kRadiusEval},
    {kRise, 0, 0, kRiseZero, kRiseSign, kRiseEval},
    {kPitch, 0, 0, kPitchZero, 0, kPitchEval},
    {kMagnify, 0, 0, 0, 0, kMagnifyEval},
};
// The decimals may be negative, so they have a sign button, but no evaluation.
constexpr draw::FieldButtons kAttrButtons[] = {{kDecimal, 0, 0, kDecimalZero, kDecimalSign, 0}};

// The position in this list is the value of settings.Unit, so the order is fixed by what is
// already stored and by the conversion in the command's TakePickedText.
const std::vector<std::string>& UnitItems() {
  static const std::vector<std::string> items = {"mm", "cm", "m", "km"};
  return items;
}

}  // namespace

const std::vector<const ui::DialogTemplate*>& StreetDialogTemplates() {
  // The second caption is for the button that switches styles, so each dialog names the other
  // style there.
  static const ui::DialogTemplate line = annotation::TabbedOptionTemplate(
      kStreetDialog, "通り心", "新 通り心(&Q)>>", "grid lines with dimension figures",
      annotation::kOptionTabs, 24);
  static const ui::DialogTemplate figure = annotation::TabbedOptionTemplate(
      kStreetFigureDialog, "通り心（寸法線図形）", "旧 通り心(&V)>>",
      "grid lines with lines and texts", annotation::kOptionTabs, 24);
  // Holds addresses of function-level statics, which stay in place until the program ends.
  static const std::vector<const ui::DialogTemplate*> all = {
      &line, &figure, &PageTemplate(kStreetSizePage), &PageTemplate(kStreetAttrPage),
      &PageTemplate(kStreetFigureSizePage), &PageTemplate(kStreetFigureAttrPage)};
  return all;
}

// ----- Pages

namespace {

// A template of these dialogs, found where every tab dialog finds its pages.
const ui::DialogTemplate& DeclaredTemplate(int id) {
  // Declared before the lookup, so a page or dialog can be constructed without any earlier set-up.
  // The result is dereferenced at once, so the id must be one listed in StreetDialogTemplates.
  ui::DeclareDialogTemplates(&StreetDialogTemplates);
  return *ui::LoadDialogTemplate(id);
}

}  // namespace

// The base class needs its template during construction, which is why it is looked up in the
// initializer.
StreetPage::StreetPage(int template_id, int page_mode)
    : OptionPage(DeclaredTemplate(template_id)), mode(page_mode) {}

// Gives an emptied field a defined value when saving, where the plain exchange would have to read
// a number from nothing. Loading always takes the plain exchange.
bool StreetPage::ExchangeReal(bool save, int id, double* value, double empty) {
  if (save && Text(id).empty()) {
    *value = empty;
    return true;
  }
  return ExchangeDouble(save, id, value);
}

StreetSizePage::StreetSizePage(int page_mode)
    : StreetPage(page_mode == kStreetFigureStyle ? kStreetFigureSizePage : kStreetSizePage,
                 page_mode) {}

bool StreetSizePage::ExchangeData(bool save) {
  S& v = values;
  const bool figure = mode == kStreetFigureStyle;
  // The span texts are taken whole: the checks of OK see every piece.
  ExchangeText(save, kSpanX, &v.SpanX);
  ExchangeText(save, kSpanY, &v.SpanY);
  ExchangeCheck(save, kPitchFlag, &v.PitchFlag);
  ExchangeCheck(save, kMagnifyFlag, &v.MagnifyFlag);
  // The filled-dot flag is stored per style, although both pages show it under the same control
  // id.
  ExchangeCheck(save, kMPaint, figure ? &v.MPaint_O : &v.MPaint);
  if (figure) {
    ExchangeCheck(save, kMWhite, &v.MWhite_O);
    ExchangeCheck(save, kNoAssociate, &v.NoAssociate);
    ExchangeCheck(save, kFreeTextPos, &v.FreeTextPos);
  }
  ExchangeCheck(save, kPlotsize, &v.Plotsize);
  ExchangeCheck(save, kTop, &v.Top);
  ExchangeCheck(save, kRight, &v.Right);
  ExchangeCheck(save, kBottom, &v.Bottom);
  ExchangeCheck(save, kLeft, &v.Left);
  const int types[4] = {kTypeX, kTypeLetterX, kTypeNumberX, kTypeNone};
  if (save) {
    // The index of the checked radio becomes Type. With none checked Type keeps its old value, and
    // a stored Type outside 0 to 3 shows no radio checked.
    for (int k = 0; k < 4; ++k)
      if (Checked(types[k])) v.Type = k;
  } else {
    for (int k = 0; k < 4; ++k) SetChecked(types[k], v.Type == k);
  }
  // The chain stops at the first field that cannot be read, so the fields after it keep their
  // previous values. An empty magnification counts as 1.0, which leaves the size unchanged.
  const bool ok = ExchangeInt(save, kXNum, &v.XNum) && ExchangeInt(save, kYNum, &v.YNum) &&
                  ExchangeReal(save, kRadius, &v.Radius) && ExchangeReal(save, kRise, &v.Rise) &&
                  ExchangeReal(save, kPitch, &v.Pitch) &&
                  ExchangeReal(save, kMagnify, &v.Magnify, 1.0);
  if (ok && save) {
    // Pitch and magnification count as amounts, so -10 is taken as 10. The rise keeps its sign,
    // and its row has a button to change it.
    v.Pitch = std::fabs(v.Pitch);
    v.Magnify = std::fabs(v.Magnify);
  }
  return ok;
}

void StreetSizePage::OnInitDialog() {
  // While this is 0, OnControlChanged does not let the two dot boxes clear each other, so stored
  // values can be written without side effects.
  m_bFilled = 0;
  S& v = values;
  // The counts are whole numbers from 1 up, and each starts with its own stored step.
  for (auto [id, step] : {std::pair{kXNum, v.IncrementX}, std::pair{kYNum, v.IncrementY}}) {
    ui::SpinEditState& s = Spin(id);
    s.SetValueType(ui::kSpinInteger);
    s.int_step = step;
    s.minimum = 1;
    s.template_kind = kCountTemplates;
  }
  const struct {
    int id;
    double step;
    int templates;
    bool non_negative;
  } reals[] = {{kRadius, v.IncrementR, kLengthTemplates, true},
               {kRise, v.IncrementRI, kLengthTemplates, false},
               {kPitch, v.IncrementP, kLengthTemplates, false},
               {kMagnify, v.IncrementM, kRateTemplates, true}};
  // Only the radius and the magnification get a lower limit of 0. The pitch has none here, since
  // ExchangeData takes its absolute value.
  for (const auto& r : reals) {
    ui::SpinEditState& s = Spin(r.id);
    s.SetValueType(ui::kSpinReal);
    s.real_step = r.step;
    s.template_kind = r.templates;
    if (r.non_negative) s.minimum = 0;
  }
  // Called after the types, steps and limits are set, so the fields are filled with their final
  // set-up in place.
  StreetPage::OnInitDialog();
  // Writing the fields is a change of the pitch and magnification texts,
  // which tick their check boxes; the user may clear them before OK.
  SetChecked(kPitchFlag, true);
  SetChecked(kMagnifyFlag, true);
  m_bFilled = 1;
}

bool StreetSizePage::SaveValues() {
  // The texts may fail to read, yet the steps below are stored all the same; the result reports
  // the texts alone.
  const bool ok = UpdateData(true);
  S& v = values;
  v.IncrementX = Spin(kXNum).int_step;
  v.IncrementY = Spin(kYNum).int_step;
  v.IncrementR = Spin(kRadius).real_step;
  v.IncrementRI = Spin(kRise).real_step;
  v.IncrementP = Spin(kPitch).real_step;
  v.IncrementM = Spin(kMagnify).real_step;
  return ok;
}

// Keeps the input method away from the two span fields while its automatic activation is on, as
// they take numbers and commas. Without settings nothing is held back.
bool StreetSizePage::InputMethodAllowed(int id) const {
  if (id != kSpanX && id != kSpanY) return true;
  const AppSettings* app_settings = TheAppSettings();
  return !(app_settings && app_settings->AutoFEPActivate);
}

void StreetSizePage::OnCommand(int id) {
  // The buttons that work on a field alone are tried first; what remains is a pick or none of this
  // page's business.
  if (draw::PressFieldButton(*this, id, kSizeButtons)) return;
  if (id == kPickRise) requests.PickRise = 1;
  else if (id == kPickPitch) requests.PickPitch = 1;
  else return;
  // Presses the dialog's button 1 on behalf of the page: the dialog must close before the command
  // can take points in the drawing, and the mark set above tells it why.
  if (owner) owner->PressButton(1);
}

void StreetSizePage::OnControlChanged(int id) {
  // Any change of the pitch or magnification text ticks its check box.
  if (id == kPitch) SetChecked(kPitchFlag, true);
  if (id == kMagnify) SetChecked(kMagnifyFlag, true);
  // The ticks above also happen while the page is being filled, the exclusion below does not.
  if (!m_bFilled) return;
  // Filled and white dots exclude each other in the figure style. Ticking one clears the other,
  // and clearing one leaves the other alone, so both may be off.
  if (mode == kStreetFigureStyle && id == kMPaint && Checked(kMPaint)) SetChecked(kMWhite, false);
  if (mode == kStreetFigureStyle && id == kMWhite && Checked(kMWhite)) SetChecked(kMPaint, false);
}

StreetAttrPage::StreetAttrPage(int page_mode)
    : StreetPage(page_mode == kStreetFigureStyle ? kStreetFigureAttrPage : kStreetAttrPage,
                 page_mode) {}

// Points into this page's values, so one loop can serve either style. The colours, layers and
// widths are separate for each style, while the spin steps of the first three groups are shared by
// both.
AttributeColumnValues StreetAttrPage::GroupValues(int group) {
  S& v = values;
  if (mode == kStreetFigureStyle) {
    switch (group) {
      case 0: return {&v.AtribL_O, &v.LLayer_O, &v.LColor_O, nullptr, &v.LWidth_O, &v.IncrementLL, &v.IncrementLC, nullptr, &v.IncrementLW};
      case 1: return {&v.AtribP_O, &v.PLayer_O, &v.PColor_O, nullptr, &v.PWidth_O, &v.IncrementPL, &v.IncrementPC, nullptr, &v.IncrementPW};
      case 2: return {&v.AtribT_O, &v.TLayer_O, &v.TColor_O, nullptr, &v.TWidth_O, &v.IncrementTL, &v.IncrementTC, nullptr, &v.IncrementTW};
      // The fourth group has no layer and so no layer step; both places are null.
      default: return {&v.AtribC, nullptr, &v.CColor, nullptr, &v.CWidth, nullptr, &v.IncrementCC, nullptr, &v.IncrementCW};
    }
  }
  switch (group) {
    case 0: return {&v.AtribL, &v.LLayer, &v.LColor, nullptr, &v.LWidth, &v.IncrementLL, &v.IncrementLC, nullptr, &v.IncrementLW};
    case 1: return {&v.AtribP, &v.PLayer, &v.PColor, nullptr, &v.PWidth, &v.IncrementPL, &v.IncrementPC, nullptr, &v.IncrementPW};
    default: return {&v.AtribT, &v.TLayer, &v.TColor, nullptr, &v.TWidth, &v.IncrementTL, &v.IncrementTC, nullptr, &v.IncrementTW};
  }
}

bool StreetAttrPage::ExchangeData(bool save) {
  S& v = values;
  ExchangeCheck(save, kComma, &v.Comma);
  ExchangeCheck(save, kMarume, &v.Marume);
  ExchangeCheck(save, kZero, &v.Zero);
  // Only the check boxes of the columns are exchanged here; layer, colour and width go through
  // FillAttributeColumn and TakeAttributeColumn.
  for (int g = 0; g < groups(); ++g)
    ExchangeCheck(save, kStreetAttributeRows[g].check, GroupValues(g).enabled);
  if (save) {
    // A combo without a selection answers with a negative index, which must not reach Unit.
    if (Selection(kUnit) >= 0) v.Unit = Selection(kUnit);
  } else {
    SetSelection(kUnit, v.Unit);
  }
  return ExchangeInt(save, kDecimal, &v.Decimal);
}

void StreetAttrPage::OnInitDialog() {
  m_bFilled = 0;
  // Filled before the base call, so that the stored unit finds its entry when it is selected; a
  // list that is already there is kept.
  if (Control(kUnit).items.empty()) SetItems(kUnit, UnitItems());
  ui::SpinEditState& d = Spin(kDecimal);
  d.SetValueType(ui::kSpinInteger);
  d.int_step = values.IncrementD;
  // Decimals run from -10 to 10, so the texts taken from the drawing may bring a negative count as
  // well.
  d.minimum = -10;
  d.maximum = 10;
  d.template_kind = kCountTemplates;
  StreetPage::OnInitDialog();
  // Without a document the boxes start from empty tables.
  const layer::AttributeBoxTables tables =
      Document ? layer::AttributeBoxTables::FromDocument(*Document) : layer::AttributeBoxTables{};
  for (int g = 0; g < groups(); ++g) {
    // Made anew at each opening, so the boxes follow the document the dialog was given this time.
    boxes_[g] = std::make_unique<layer::AttributeBoxes>(
        *this, ColumnOf(g, mode == kStreetFigureStyle).boxes);
    boxes_[g]->document = Document;
    annotation::FillAttributeColumn(*boxes_[g], tables, GroupValues(g));
  }
  m_bFilled = 1;
}

bool StreetAttrPage::SaveValues() {
  const bool ok = UpdateData(true);
  values.IncrementD = Spin(kDecimal).int_step;
  // The columns are taken even if the decimals could not be read, and a page whose boxes were
  // never made leaves its values alone.
  for (int g = 0; g < groups(); ++g)
    if (boxes_[g]) annotation::TakeAttributeColumn(*this, *boxes_[g], GroupValues(g));
  return ok;
}

void StreetAttrPage::OnCommand(int id) {
  if (draw::PressFieldButton(*this, id, kAttrButtons)) return;
  for (int g = 0; g < groups(); ++g) {
    // The column's own boxes come before the pick and list buttons; a command they accept goes no
    // further.
    if (boxes_[g] && boxes_[g]->Command(id)) return;
    const StreetAttributeRow& r = kStreetAttributeRows[g];
    // Marks the group by its index, which the command uses to choose the fields to write, and then
    // closes the dialog as the size page does.
    if (id == r.pick || id == r.list) {
      (id == r.pick ? requests.PickAttr[g] : requests.ListAttr[g]) = 1;
      if (owner) owner->PressButton(1);
      return;
    }
  }
}

void StreetAttrPage::OnControlChanged(int id) {
  // The id is offered to all columns, since the page does not know which box it belongs to; before
  // the page is initialised there are none.
  for (int g = 0; g < groups(); ++g)
    if (boxes_[g]) boxes_[g]->Changed(id);
}

void StreetAttrPage::OnLeaveControl(int id) {
  for (int g = 0; g < groups(); ++g)
    if (boxes_[g]) boxes_[g]->Leave(id);
}

// ----- Dialogs

StreetDialogBase::StreetDialogBase(int dialog_mode)
    : CTabbedOptionDlg(
          DeclaredTemplate(dialog_mode == kStreetFigureStyle ? kStreetFigureDialog : kStreetDialog),
          annotation::TabbedOptionLayout{
              {43330, 43331},
              dialog_mode == kStreetFigureStyle
                  ? std::array<int, 2>{kStreetFigureSizePage, kStreetFigureAttrPage}
                  : std::array<int, 2>{kStreetSizePage, kStreetAttrPage},
              std::string(kStreetSection), annotation::kOptionTabs}),
      mode(dialog_mode) {}

// The index follows the page list given to the constructor: 0 is the size page, 1 the attribute
// page. The casts to StreetPage elsewhere rely on both deriving from it.
std::unique_ptr<annotation::OptionPage> StreetDialogBase::MakePage(int index) {
  if (index == 0) return std::make_unique<StreetSizePage>(mode);
  return std::make_unique<StreetAttrPage>(mode);
}

void StreetDialogBase::CopyToPage(int index, annotation::OptionPage& page) {
  auto& p = static_cast<StreetPage&>(page);
  p.values = values;
  // Starts the page without marks, so a request served earlier is not reported again when the
  // dialog next closes.
  p.requests = StreetRequests{};
}

void StreetDialogBase::CopyFromPage(int index, const annotation::OptionPage& page) {
  // Each page holds a full copy made when it was filled, and its foreign fields may be out of
  // date. Copying everything would let one page undo the edits of the other.
  Copy(index == 0 ? kSizeMembers : kAttrMembers, static_cast<const StreetPage&>(page).values,
       &values);
}

// Collects from scratch: distances from the size page, attribute marks from the other. A page that
// does not exist contributes nothing, and true tells the caller that at least one request is
// pending.
bool StreetDialogBase::TakeRequests() {
  requests = StreetRequests{};
  if (const auto* size = static_cast<const StreetPage*>(page(0))) {
    requests.PickRise = size->requests.PickRise;
    requests.PickPitch = size->requests.PickPitch;
  }
  if (const auto* attr = static_cast<const StreetPage*>(page(1))) {
    for (int g = 0; g < 4; ++g) {
      requests.PickAttr[g] = attr->requests.PickAttr[g];
      requests.ListAttr[g] = attr->requests.ListAttr[g];
    }
  }
  return requests.Any();
}

int StreetDialogBase::Validate() const {
  // The text height is part of the check, so changing the text style alone can alter the result.
  // Zero means that no rule is broken; a positive value is the message to show.
  return CheckStreetSettings(values, text::StyleDouble(TextStyle, text::style_field::kHeight),
                             mode);
}

}  // namespace commands::arch
