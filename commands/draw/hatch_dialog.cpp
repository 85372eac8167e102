/*
 * Builds the hatch options dialog and carries its settings between `values` and the controls. The
 * caller sets `values` and `doc` before the dialog opens, because OnInitDialog reads both to fill
 * the controls. While it is open, OnCommand and OnControlChanged react to the user, with `figure_`
 * and `special_` deciding which controls are usable and shown. OnOK reads everything back into
 * `values` and remembers the layout. A button that takes a value from the drawing or the attribute
 * list leaves its request in `pick`, which OnOK also consults.
 */
#include "commands/draw/hatch_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

using commands::layer::AttributeBoxIds;


// Packs the four ids into one value, so that the constructor's initialiser list can build each
// attribute set in a single expression.
AttributeBoxIds SetIds(int layer, int layer_free, int color, int line_type) {
  AttributeBoxIds ids;
  ids.layer = layer;
  ids.layer_free = layer_free;
  ids.color = color;
  ids.line_type = line_type;
  return ids;
}

// The controls of the attribute part, hidden in the short layout.
constexpr int kAttributeControls[] = {
    CHatchDlg::kLayer1,     CHatchDlg::kLayer1Free,  CHatchDlg::kColor1,
    CHatchDlg::kLtype1,     CHatchDlg::kLayer2,      CHatchDlg::kLayer2Free,
    CHatchDlg::kColor2,     CHatchDlg::kLtype2,      CHatchDlg::kSet1Figure,
    CHatchDlg::kSet2Figure, CHatchDlg::kSet1List,    CHatchDlg::kSet2List,
    CHatchDlg::kCopyToSet2, CHatchDlg::kCopyToSet1,  CHatchDlg::kAttributeCheck,
    CHatchDlg::kPlot};

// Usable for figures 1 and 2 only: parallel lines have no X spacing, and ComputeHatchLines checks
// pitch_x only when the figure is above 0.
constexpr int kPitchXControls[] = {CHatchDlg::kPitchX, CHatchDlg::kPitchXCopy,
                                   CHatchDlg::kPitchXEval, CHatchDlg::kPitchXPick};
// Disabled for the brick bond, where ComputeHatchLines draws every row (1 drawn, 0 skipped)
// whatever these fields hold.
constexpr int kPatternControls[] = {
    CHatchDlg::kPatternCheck, CHatchDlg::kDrawn,   CHatchDlg::kDrawnCopy, CHatchDlg::kDrawnEval,
    CHatchDlg::kSkipped,      CHatchDlg::kSkippedCopy, CHatchDlg::kSkippedEval};
// Usable for figure 0 only, the one figure whose rows alternate between the two sets. It is
// kAttributeControls without kPlot, since plotted sizes apply to every figure.
constexpr int kAttributeSetControls[] = {
    CHatchDlg::kAttributeCheck, CHatchDlg::kLayer1,     CHatchDlg::kLayer1Free,
    CHatchDlg::kColor1,         CHatchDlg::kLtype1,     CHatchDlg::kLayer2,
    CHatchDlg::kLayer2Free,     CHatchDlg::kColor2,     CHatchDlg::kLtype2,
    CHatchDlg::kSet1Figure,     CHatchDlg::kSet2Figure, CHatchDlg::kSet1List,
    CHatchDlg::kSet2List,       CHatchDlg::kCopyToSet2, CHatchDlg::kCopyToSet1};

// A 0 marks a button the field does not have in this table. The last two rows have 0 for their
// evaluate buttons because OnCommand handles kDrawnEval and kSkippedEval itself, with its own call
// of EvaluateField.
const FieldButtons kFieldButtons[] = {
    {CHatchDlg::kPitchX, CHatchDlg::kPitchXCopy, CHatchDlg::kPitchY, 0, 0, CHatchDlg::kPitchXEval},
    {CHatchDlg::kPitchY, CHatchDlg::kPitchYCopy, CHatchDlg::kPitchX, 0, 0, CHatchDlg::kPitchYEval},
    {CHatchDlg::kRotate, 0, 0, CHatchDlg::kRotateZero, CHatchDlg::kRotateSign,
     CHatchDlg::kRotateEval},
    {CHatchDlg::kDrawn, CHatchDlg::kDrawnCopy, CHatchDlg::kSkipped, 0, 0, 0},
    {CHatchDlg::kSkipped, CHatchDlg::kSkippedCopy, CHatchDlg::kDrawn, 0, 0, 0},
};

// Refuses infinity and NaN as well as text that does not parse. On failure `*value` is untouched,
// so the option keeps its earlier number.
bool ReadDouble(const std::string& text, double* value) {
  double v = 0;
  if (!platform::ParseDoubleExact(text, &v) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// The range check matters where long has 64 bits: 3000000000 is refused instead of wrapping to
// -1294967296 in the cast. As in ReadDouble, a failure leaves `*value` alone.
bool ReadInt(const std::string& text, int* value) {
  long v = 0;
  if (!platform::ParseLongExact(text, &v) || v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

// Draws inside a frame from (6,5) to (26,19). The shared rows fall at y = 9, 13 and 17; the loop
// stops before kBottom so that none lands on the frame.
ui::Picture HatchFigurePicture(int figure) {
  constexpr int kWidth = 32, kHeight = 24, kLeft = 6, kRight = 26, kTop = 5, kBottom = 19;
  ui::Picture p(kWidth, kHeight, ui::kSilver);
  const ui::Rgb ink = ui::kBlack;
  p.Frame(kLeft, kTop, kRight, kBottom, ink);
  // Rows 4 pixels apart; the grid adds columns, the brick bond joints that
  // change place from one course to the next.
  for (int y = kTop + 4; y < kBottom; y += 4)
    p.Line(kLeft, y, kRight, y, ink);
  // Columns at x = 11, 16 and 21; the next, 26, would be the frame's right edge.
  if (figure == 1)
    for (int x = kLeft + 5; x < kRight; x += 5) p.Line(x, kTop, x, kBottom, ink);
  if (figure == 2) {
    // Even courses put joints at x = 13 and 21, odd ones at 9, 17 and 25. The last course starts
    // at y = 17 and would end at 21, so std::min cuts it at the frame, 19.
    for (int y = kTop, course = 0; y < kBottom; y += 4, ++course)
      for (int x = kLeft + (course % 2 ? 3 : 7); x < kRight; x += 8)
        p.Line(x, y, x, std::min(y + 4, kBottom), ink);
  }
  return p;
}

void RegisterHatchFigurePictures() {
  // The lambda captures `figure` by value: it outlives the loop, and a reference would dangle.
  for (int figure = 0; figure < 3; ++figure)
    ui::RegisterPicture(kHatchFigureBitmaps[figure], [figure] { return HatchFigurePicture(figure); });
}

// The template is built once, on the first call, and every later call returns the same object. It
// has to be static because the constructor passes it to the base class before any member exists.
const ui::DialogTemplate& CHatchDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ハッチング";
    t.controls = {
        {ControlKind::GroupBegin, -1, "ハッチ種別(&T)"},
        {ControlKind::Picture, kFigureButtons[0], "", "parallel lines"},
        {ControlKind::Picture, kFigureButtons[1], "", "grid", kRow},
        {ControlKind::Picture, kFigureButtons[2], "", "brick bond", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kSelectionMode, "プリミティブ指示(&P)"},
        {ControlKind::CheckBox, kBasePoint, "基点指示(&B)", "", kRow},
        {ControlKind::Label, -1, "間隔 &X"},
        {ControlKind::SpinEdit, kPitchX, "", "spacing X", kRow},
        {ControlKind::Button, kPitchXCopy, "=", "", kRow},
        {ControlKind::Button, kPitchXEval, "A", "", kRow},
        {ControlKind::Button, kPitchXPick, "図面", "measure spacing X", kRow | kOwner},
        {ControlKind::Label, -1, "間隔 &Y"},
        {ControlKind::SpinEdit, kPitchY, "", "spacing Y", kRow},
        {ControlKind::Button, kPitchYCopy, "=", "", kRow},
        {ControlKind::Button, kPitchYEval, "A", "", kRow},
        {ControlKind::Button, kPitchYPick, "図面", "measure spacing Y", kRow | kOwner},
        {ControlKind::CheckBox, kRotateCheck, "角度(&A)"},
        {ControlKind::SpinEdit, kRotate, "", "angle", kRow},
        {ControlKind::Button, kRotateZero, "0", "", kRow},
        {ControlKind::Button, kRotateSign, "+-", "", kRow},
        {ControlKind::Button, kRotateEval, "A", "", kRow},
        {ControlKind::Button, kRotatePick, "図面", "measure the angle", kRow | kOwner},
    };
    // AddGroupRow appends to the list, so the controls are added in two parts to keep the group
    // row between the angle and the pattern rows.
    AddGroupRow(&t.controls, kGroupRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::CheckBox, kPatternCheck, "パターン設定(&E)"},
        {ControlKind::Label, -1, "描く(&D)"},
        {ControlKind::SpinEdit, kDrawn, "", "rows drawn", kRow},
        {ControlKind::Button, kDrawnCopy, "=", "", kRow},
        {ControlKind::Button, kDrawnEval, "A", "", kRow},
        {ControlKind::Label, -1, "描かない(&N)"},
        {ControlKind::SpinEdit, kSkipped, "", "rows left out", kRow},
        {ControlKind::Button, kSkippedCopy, "=", "", kRow},
        {ControlKind::Button, kSkippedEval, "A", "", kRow},
        {ControlKind::Label, kLayoutLine, "", ""},
        {ControlKind::CheckBox, kAttributeCheck, "属性設定(&Z)"},
        {ControlKind::GroupBegin, kAttributeFrame, "", ""},
        {ControlKind::Button, kSet1List, "線分１", "set 1 from the attribute list"},
        {ControlKind::Button, kSet1Figure, "図形から", "set 1 from a figure", kRow | kOwner},
        {ControlKind::EditCombo, kLayer1, "", "layer of set 1", kRow, 22},
        {ControlKind::Button, kLayer1Free, "*", "next free layer", kRow, 3},
        {ControlKind::ComboBox, kColor1, "", "colour of set 1", kRow | kOwner, 22},
        {ControlKind::ComboBox, kLtype1, "", "line type of set 1", kRow | kOwner, 22},
        {ControlKind::Button, kCopyToSet2, "=>", "copy set 1 to set 2"},
        {ControlKind::Button, kCopyToSet1, "<=", "copy set 2 to set 1", kRow},
        {ControlKind::Button, kSet2List, "線分２", "set 2 from the attribute list"},
        {ControlKind::Button, kSet2Figure, "図形から", "set 2 from a figure", kRow | kOwner},
        {ControlKind::EditCombo, kLayer2, "", "layer of set 2", kRow, 22},
        {ControlKind::Button, kLayer2Free, "*", "next free layer", kRow, 3},
        {ControlKind::ComboBox, kColor2, "", "colour of set 2", kRow | kOwner, 22},
        {ControlKind::ComboBox, kLtype2, "", "line type of set 2", kRow | kOwner, 22},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kPlot, "出力サイズ指定(&O)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kLayoutButton, "詳細設定(&M)"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CHatchDlg::CHatchDlg()
    : ui::CCommandDialog(Template()),
      set1_(*this, SetIds(kLayer1, kLayer1Free, kColor1, kLtype1)),
      set2_(*this, SetIds(kLayer2, kLayer2Free, kColor2, kLtype2)) {
  place_at_cursor = 0;
  // Must come before the loads below, which ask for the pictures by the ids registered here.
  RegisterHatchFigurePictures();
  for (int f = 0; f < kFigures; ++f) figure_pictures_[f].LoadPicture(kHatchFigureBitmaps[f]);
}

// The order counts: steps, tables and values go in before the sets are filled, and the layout is
// read before ApplyLayout and ChooseFigure, which both depend on `special_`.
void CHatchDlg::OnInitDialog() {
  const RealField reals[] = {{kPitchX, values.pitch_x_step, kLengthTemplates},
                             {kPitchY, values.pitch_y_step, kLengthTemplates},
                             {kRotate, values.rotate_step, kAngleTemplates}};
  SetUpRealFields(*this, reals);
  for (const auto& [id, step] :
       {std::pair{kDrawn, values.pattern_drawn_step}, std::pair{kSkipped, values.pattern_skipped_step},
        std::pair{kGroupRow.number, values.group_step}}) {
    ui::SpinEditState& s = Spin(id);
    s.SetValueType(ui::kSpinInteger);
    s.int_step = step;
    // The group number is an integer field like the two row counts, but does not get their
    // templates.
    if (id != kGroupRow.number) s.template_kind = kCountTemplates;
  }
  const HatchOptions& o = values.fill;
  // Without a document the sets keep their default tables and a null document pointer.
  for (auto* set : {&set1_, &set2_}) {
    if (doc) set->tables = commands::layer::AttributeBoxTables::FromDocument(*doc);
    set->document = doc;
  }
  set1_.values.layer = o.layer1;
  set1_.values.color = o.color1;
  set1_.values.line_type = o.ltype1;
  set2_.values.layer = o.layer2;
  set2_.values.color = o.color2;
  set2_.values.line_type = o.ltype2;
  set1_.steps[commands::layer::kBoxLayer] = values.layer_step1;
  set1_.steps[commands::layer::kBoxColor] = values.color_step1;
  set1_.steps[commands::layer::kBoxLineType] = values.ltype_step1;
  set2_.steps[commands::layer::kBoxLayer] = values.layer_step2;
  set2_.steps[commands::layer::kBoxColor] = values.color_step2;
  set2_.steps[commands::layer::kBoxLineType] = values.ltype_step2;
  set1_.Fill();
  set2_.Fill();
  SetEnabled(kGroupRow.free, doc != nullptr);
  // The current `special_` is the fallback, so the short layout (1) stands when nothing is stored
  // or there is no application object.
  if (command::CommandApp* app = command::TheCommandApp())
    special_ = app->CommandProfile().GetInt(kSection, "bSpecial", special_);
  ApplyLayout();
  // A stored figure outside 0 to 2, such as 7, becomes 0; otherwise no figure button would be down
  // and the bad number would be written back on saving.
  ChooseFigure(o.figure >= 0 && o.figure <= 2 ? o.figure : 0);
  UpdateData(false);
}

// Returns false on saving when a number does not read. The group number is only shown here; OnOK
// reads it back, because that field may be empty.
bool CHatchDlg::ExchangeData(bool save) {
  HatchOptions& o = values.fill;
  // The check box means the opposite of `free_mode`, so it goes through a local that is inverted
  // here and turned back on saving.
  int selection_mode = values.free_mode ? 0 : 1;
  ExchangeCheck(save, kSelectionMode, &selection_mode);
  ExchangeCheck(save, kBasePoint, &o.base_point_on);
  ExchangeCheck(save, kRotateCheck, &o.rotate_on);
  ExchangeCheck(save, kGroupRow.check, &o.group_on);
  ExchangeCheck(save, kGroupRow.cont, &o.group_advance);
  ExchangeCheck(save, kPatternCheck, &values.pattern_stored);
  ExchangeCheck(save, kAttributeCheck, &o.attributes_on);
  ExchangeCheck(save, kPlot, &o.plot);
  if (!save) {
    ExchangeDouble(false, kPitchX, &o.pitch_x);
    ExchangeDouble(false, kPitchY, &o.pitch_y);
    ExchangeDouble(false, kRotate, &o.rotate);
    SetText(kDrawn, platform::FormatC("%d", o.pattern_drawn));
    SetText(kSkipped, platform::FormatC("%d", o.pattern_skipped));
    SetText(kGroupRow.number, platform::FormatC("%d", o.group));
    return true;
  }
  values.free_mode = selection_mode ? 0 : 1;
  // The chain below stops at the first number that fails, with the earlier ones already stored:
  // for spacing X "5" and spacing Y "abc", pitch_x becomes 5 while pitch_y and all later numbers
  // keep their old values.
  o.figure = figure_;
  // Every number must read; the check of their ranges is the command's.
  return ReadDouble(Text(kPitchX), &o.pitch_x) && ReadDouble(Text(kPitchY), &o.pitch_y) &&
         ReadDouble(Text(kRotate), &o.rotate) && ReadInt(Text(kDrawn), &o.pattern_drawn) &&
         ReadInt(Text(kSkipped), &o.pattern_skipped);
}

// Also called with an unchanged figure after a layout switch, because the enabling of the set
// controls depends on both figure and layout.
void CHatchDlg::ChooseFigure(int figure) {
  figure_ = figure;
  for (int f = 0; f < kFigures; ++f) {
    SetChecked(kFigureButtons[f], f == figure);
    figure_pictures_[f].m_bDown = f == figure ? 1 : 0;
  }
  for (int id : kPitchXControls) SetEnabled(id, figure != 0);
  for (int id : kPatternControls) SetEnabled(id, figure != 2);
  const bool full = special_ == 0;
  // For figure 0 in the short layout only kAttributeCheck stays enabled; in the full layout all of
  // them do. For figures 1 and 2 none is.
  for (int id : kAttributeSetControls) SetEnabled(id, figure == 0 && (full || id == kAttributeCheck));
}

void CHatchDlg::ApplyLayout() {
  const bool full = special_ == 0;
  // The button names the layout a press leads to, not the present one: the full layout shows the
  // short caption.
  SetText(kLayoutButton, platform::MessageText(full ? kCaptionShort : kCaptionFull));
  ShowDlgItem(*this, kAttributeFrame, full);
  // kAttributeCheck and kPlot are passed over, so both stay visible in either layout.
  for (int id : kAttributeControls)
    if (id != kAttributeCheck && id != kPlot) ShowDlgItem(*this, id, full);
}

// Copies layer, colour and line type only; the spin steps of `to` stay its own.
void CHatchDlg::CopySet(commands::layer::AttributeBoxes& from, commands::layer::AttributeBoxes& to) {
  // Takes what the controls hold now, so that edits not yet in `values` are copied too.
  from.Take(false);
  to.Take(false);
  to.values.layer = from.values.layer;
  to.values.color = from.values.color;
  to.values.line_type = from.values.line_type;
  to.Fill();
}

// Each group of handlers gets the id in turn and the first to accept it ends the call; the switch
// sees only what the others left.
void CHatchDlg::OnCommand(int id) {
  for (int f = 0; f < 3; ++f)
    if (id == kFigureButtons[f]) return ChooseFigure(f);
  if (PressFieldButton(*this, id, kFieldButtons)) return;
  if (set1_.Command(id) || set2_.Command(id)) return;
  switch (id) {
    case kLayoutButton:
      special_ = special_ ? 0 : 1;
      ApplyLayout();
      // ApplyLayout only shows and hides, so the same figure is chosen again to enable or disable
      // the set controls for the new layout.
      ChooseFigure(figure_);
      break;
    case kDrawnEval: EvaluateField(*this, kDrawn, true); break;
    case kSkippedEval: EvaluateField(*this, kSkipped, true); break;
    case kPitchXPick: CloseToMeasure(*this, &pick, HatchPick::kPitchX); break;
    case kPitchYPick: CloseToMeasure(*this, &pick, HatchPick::kPitchY); break;
    case kRotatePick: CloseToMeasure(*this, &pick, HatchPick::kAngle); break;
    case kGroupRow.pick: CloseToMeasure(*this, &pick, HatchPick::kGroup); break;
    case kSet1Figure: CloseToMeasure(*this, &pick, HatchPick::kSet1Figure); break;
    case kSet2Figure: CloseToMeasure(*this, &pick, HatchPick::kSet2Figure); break;
    case kSet1List: CloseToMeasure(*this, &pick, HatchPick::kSet1List); break;
    case kSet2List: CloseToMeasure(*this, &pick, HatchPick::kSet2List); break;
    case kGroupRow.free: TakeFreeGroup(*this, doc, kGroupRow, true); break;
    case kCopyToSet2: CopySet(set1_, set2_); break;
    case kCopyToSet1: CopySet(set2_, set1_); break;
    default: break;
  }
}

void CHatchDlg::OnControlChanged(int id) {
  // HatchAngle ignores the angle while its box is unticked, so editing the angle ticks the box
  // where EditCheckOn() allows it.
  if (id == kRotate && EditCheckOn()) SetChecked(kRotateCheck, true);
  TickGroupOnEdit(*this, kGroupRow, id);
  set1_.Changed(id);
  set2_.Changed(id);
}

void CHatchDlg::OnOK() {
  // Set when the dialog closes to measure a spacing or the angle; an unreadable number then does
  // not hold it open. The group and attribute set requests still need every number to read.
  const bool measuring =
      pick == HatchPick::kPitchX || pick == HatchPick::kPitchY || pick == HatchPick::kAngle;
  // UpdateData stands first so that it runs in both cases; with the operands swapped, closing to
  // measure would drop the user's other entries.
  if (!UpdateData(true) && !measuring) return;
  if (GroupNumberOutOfRange(*this, kGroupRow)) {
    RequestFocus(kGroupRow.number);
    platform::ErrorBeep();
    return;
  }
  // The sets' `values` are current only after Take, so both calls precede the copying below.
  set1_.Take(false);
  set2_.Take(false);
  HatchOptions& o = values.fill;
  o.layer1 = set1_.values.layer;
  o.color1 = set1_.values.color;
  o.ltype1 = set1_.values.line_type;
  o.layer2 = set2_.values.layer;
  o.color2 = set2_.values.color;
  o.ltype2 = set2_.values.line_type;
  int group = 0;
  // An empty or unreadable group field leaves the earlier group number in place.
  if (!Text(kGroupRow.number).empty() && ReadInt(Text(kGroupRow.number), &group)) o.group = group;
  // The steps may have changed while the dialog was open; kept in `values`, they are what
  // OnInitDialog hands to the fields next time.
  values.pitch_x_step = Spin(kPitchX).real_step;
  values.pitch_y_step = Spin(kPitchY).real_step;
  values.rotate_step = Spin(kRotate).real_step;
  values.pattern_drawn_step = Spin(kDrawn).int_step;
  values.pattern_skipped_step = Spin(kSkipped).int_step;
  values.group_step = Spin(kGroupRow.number).int_step;
  values.layer_step1 = Spin(kLayer1).int_step;
  values.color_step1 = Spin(kColor1).int_step;
  values.ltype_step1 = Spin(kLtype1).int_step;
  values.layer_step2 = Spin(kLayer2).int_step;
  values.color_step2 = Spin(kColor2).int_step;
  values.ltype_step2 = Spin(kLtype2).int_step;
  // Uses the same section and key that OnInitDialog reads. The early returns above skip it, so a
  // layout switch is stored only when the dialog is accepted.
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(kSection, "bSpecial", special_);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
