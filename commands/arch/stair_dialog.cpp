/*
 * Runs a three-page wizard for the body, finish and handrail of a stair in a single dialog whose
 * controls are shown or hidden by page. `flow` holds the page and the way the dialog closes, while
 * this class supplies the validation and refreshes the controls through ShowPage. ExchangeData
 * works on all pages at once, so `values` is filled as a whole at each validation. ApplyEnabling
 * derives what can be used from the ticks and texts alone and runs after each change. The list and
 * pick buttons close the wizard like an OK and leave their request in `list` or `pick`.
 */
#include "commands/arch/stair_dialog.h"

#include <cfloat>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_boxes.h"
#include "document/orvane_doc.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "ui/spin.h"

namespace commands::arch {

const ui::DialogTemplate& CStairWizDlg::Template() {
  // Holds the controls of all three pages, built once on first use. There is no separate OK
  // button: kNext takes that part on page 3. The two labels have id -1 and belong to no page list,
  // so ShowPage does not touch them.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kSmall = ui::kControlSameRow | ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "階段コマンドウィザード";
    t.controls = {
        {ControlKind::CheckBox, kChkRise, "ケアゲ(&A)"},
        {ControlKind::Button, kRiseCopy, "=", "", kSmall},
        {ControlKind::SpinEdit, kRise, "", "rise", ui::kControlSameRow},
        {ControlKind::Button, kRiseEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkGoing, "踏面(&F)"},
        {ControlKind::Button, kGoingCopy, "=", "", kSmall},
        {ControlKind::SpinEdit, kGoing, "", "tread going", ui::kControlSameRow},
        {ControlKind::Button, kGoingEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkSteps, "段数(&N)"},
        {ControlKind::SpinEdit, kSteps, "", "number of steps", ui::kControlSameRow},
        {ControlKind::Button, kStepsEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkRecess, "ケコミ(&K)"},
        {ControlKind::Button, kRecessZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kRecess, "", "nosing recess", ui::kControlSameRow},
        {ControlKind::Button, kRecessEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkSlab, "ｽﾗﾌﾞ厚(&T)"},
        {ControlKind::Button, kSlabZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kSlab, "", "slab thickness", ui::kControlSameRow},
        {ControlKind::Button, kSlabEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkFinish, "仕上厚(&A)"},
        {ControlKind::Button, kFinishZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kFinish, "", "finish thickness", ui::kControlSameRow},
        {ControlKind::Button, kFinishEval, "A", "", ui::kControlSameRow},
        {ControlKind::Radio, kBaseBody, "躯体部分(&K)"},
        {ControlKind::Radio, kBaseFinish, "仕上厚部分(&S)", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkHeight, "手摺高(&H)"},
        {ControlKind::Button, kHeightZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kHeight, "", "handrail height", ui::kControlSameRow},
        {ControlKind::Button, kHeightEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkThickness, "手摺厚(&A)"},
        {ControlKind::Button, kThicknessZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kThickness, "", "handrail thickness", ui::kControlSameRow},
        {ControlKind::Button, kThicknessEval, "A", "", ui::kControlSameRow},
        {ControlKind::CheckBox, kChkBalusters, "手摺子数(&N)"},
        {ControlKind::Button, kBalustersZero, "0", "", kSmall},
        {ControlKind::SpinEdit, kBalusters, "", "balusters per tread", ui::kControlSameRow},
        {ControlKind::Button, kBalustersEval, "A", "", ui::kControlSameRow},
        {ControlKind::Label, -1, "ﾚｲﾔ(&L)"},
        {ControlKind::EditCombo, kLayer[0], "", "body layer", ui::kControlSameRow},
        {ControlKind::EditCombo, kLayer[1], "", "finish layer", ui::kControlSameRow},
        {ControlKind::EditCombo, kLayer[2], "", "handrail layer", ui::kControlSameRow},
        {ControlKind::Button, kFreeLayer[0], "*", "a free layer", ui::kControlSameRow},
        {ControlKind::Button, kFreeLayer[1], "*", "a free layer", ui::kControlSameRow},
        {ControlKind::Button, kFreeLayer[2], "*", "a free layer", ui::kControlSameRow},
        {ControlKind::Label, -1, "ｶﾗｰ(&C)"},
        {ControlKind::ComboBox, kColor[0], "", "body colour", ui::kControlSameRow},
        {ControlKind::ComboBox, kColor[1], "", "finish colour", ui::kControlSameRow},
        {ControlKind::ComboBox, kColor[2], "", "handrail colour", ui::kControlSameRow},
        {ControlKind::Button, kList, "属性一覧", "layer and colour from the attribute list"},
        {ControlKind::Button, kPickBody, "図面", "body layer and colour from the drawing"},
        {ControlKind::Button, kPickFinish, "図面", "finish layer and colour from the drawing"},
        {ControlKind::Button, kPickHandrail, "図面", "handrail layer and colour from the drawing"},
        {ControlKind::Button, kBack, "< 戻る(&B)"},
        {ControlKind::Button, kNext, "次へ(&N) >", "", ui::kControlDefault | ui::kControlSameRow},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow},
        {ControlKind::Picture, kTabRouter, "", "keyboard focus order", ui::kControlSameRow},
    };
    return t;
  }();
  return kTemplate;
}

CStairWizDlg::CStairWizDlg() : ui::CCommandDialog(Template()) {}

namespace {

// The controls shown on each page besides the buttons of the wizard.
const std::vector<int>& PageControls(int page) {
  using D = CStairWizDlg;
  // An id may stand in one list only: ShowPage walks the pages in order, and a later list would
  // overrule the visibility an earlier one set. Controls common to the pages, such as kList, kBack
  // and kNext, are left out.
  static const std::vector<int> pages[3] = {
      {D::kChkRise, D::kRise, D::kChkGoing, D::kGoing, D::kChkSteps, D::kSteps, D::kChkRecess,
       D::kRecess, D::kChkSlab, D::kSlab, D::kLayer[0], D::kColor[0], D::kFreeLayer[0],
       D::kPickBody, D::kRiseCopy, D::kRiseEval, D::kGoingCopy, D::kGoingEval, D::kStepsEval,
       D::kRecessZero, D::kRecessEval, D::kSlabZero, D::kSlabEval},
      {D::kChkFinish, D::kFinish, D::kBaseBody, D::kBaseFinish, D::kLayer[1], D::kColor[1],
       D::kFreeLayer[1], D::kPickFinish, D::kFinishZero, D::kFinishEval},
      {D::kChkHeight, D::kHeight, D::kChkThickness, D::kThickness, D::kChkBalusters,
       D::kBalusters, D::kLayer[2], D::kColor[2], D::kFreeLayer[2], D::kPickHandrail,
       D::kHeightZero, D::kHeightEval, D::kThicknessZero, D::kThicknessEval, D::kBalustersZero,
       D::kBalustersEval},
  };
  // `page` counts from 1 and is not checked; it must be 1, 2 or 3.
  return pages[page - 1];
}

// Reads the text without the data exchange, so the enabling can follow a number still being typed
// and nothing is stored or refused.
double TypedNumber(const std::string& text) { return platform::ParseDouble(text); }

using D = CStairWizDlg;

// Each entry gives the field, its copy button, the field copied from, then the zero, sign and
// evaluate buttons, with 0 for none. The "=" of the rise takes over the going, and that of the
// going the rise. ApplyEnabling uses the same table to switch the small buttons.
constexpr draw::FieldButtons kSmallButtons[] = {
    {D::kRise, D::kRiseCopy, D::kGoing, 0, 0, D::kRiseEval},
    {D::kGoing, D::kGoingCopy, D::kRise, 0, 0, D::kGoingEval},
    {D::kSteps, 0, 0, 0, 0, D::kStepsEval},
    {D::kRecess, 0, 0, D::kRecessZero, 0, D::kRecessEval},
    {D::kSlab, 0, 0, D::kSlabZero, 0, D::kSlabEval},
    {D::kFinish, 0, 0, D::kFinishZero, 0, D::kFinishEval},
    {D::kHeight, 0, 0, D::kHeightZero, 0, D::kHeightEval},
    {D::kThickness, 0, 0, D::kThicknessZero, 0, D::kThicknessEval},
    {D::kBalusters, 0, 0, D::kBalustersZero, 0, D::kBalustersEval}};

// Each value edit, its spin step in the settings and its template kind.
struct ValueEdit {
  int id;
  // A pointer to member, so one loop can load the steps in OnInitDialog and another can read them
  // back in ExchangeData.
  int StairSettings::*step;
  int templates;
};
// A new number field needs an entry here as well: without it the field gets no integer type, no
// lower limit of 0 and no stored step.
constexpr ValueEdit kValueEdits[] = {
    {D::kRise, &StairSettings::KeageInc, draw::kLengthTemplates},
    {D::kGoing, &StairSettings::FumizuraInc, draw::kLengthTemplates},
    {D::kSteps, &StairSettings::DansuuInc, draw::kCountTemplates},
    {D::kRecess, &StairSettings::KekomiInc, draw::kLengthTemplates},
    {D::kSlab, &StairSettings::SurabuatsuInc, draw::kLengthTemplates},
    {D::kFinish, &StairSettings::ShiageatsuInc, 0},
    {D::kHeight, &StairSettings::TesurikouInc, draw::kLengthTemplates},
    {D::kThickness, &StairSettings::TesuriatsuInc, draw::kLengthTemplates},
    {D::kBalusters, &StairSettings::TesuriauuInc, draw::kCountTemplates}};

}  // namespace

// Covers the hidden pages too, so an unreadable number on any page stops the exchange. The ticks
// are stored before the first number is read and stay stored when one is refused.
bool CStairWizDlg::ExchangeData(bool save) {
  StairSettings& v = values;
  ExchangeCheck(save, kChkRise, &v.ChkKeage);
  ExchangeCheck(save, kChkGoing, &v.ChkFumizura);
  ExchangeCheck(save, kChkSteps, &v.ChkDansuu);
  ExchangeCheck(save, kChkRecess, &v.ChkKekomi);
  ExchangeCheck(save, kChkSlab, &v.ChkSurabuatsu);
  ExchangeCheck(save, kChkFinish, &v.ChkShiageatsu);
  ExchangeCheck(save, kChkHeight, &v.ChkTesurikou);
  ExchangeCheck(save, kChkThickness, &v.ChkTesuriatsu);
  ExchangeCheck(save, kChkBalusters, &v.ChkTesuriauu);
  if (!ExchangeDouble(save, kRise, &v.Keage) || !ExchangeDouble(save, kGoing, &v.Fumizura) ||
      !ExchangeInt(save, kSteps, &v.Dansuu) || !ExchangeDouble(save, kRecess, &v.Kekomi) ||
      !ExchangeDouble(save, kSlab, &v.Surabuatsu) ||
      !ExchangeDouble(save, kFinish, &v.Shiageatsu) ||
      !ExchangeDouble(save, kHeight, &v.Tesurikou) ||
      !ExchangeDouble(save, kThickness, &v.Tesuriatsu) ||
      !ExchangeInt(save, kBalusters, &v.Tesuriauu))
    return false;
  // Index 0 is the body, 1 the finish and 2 the handrail, in the same order as kLayer and kColor.
  int* layers[3] = {&v.KLayer, &v.SLayer, &v.TLayer};
  int* colors[3] = {&v.KColor, &v.SColor, &v.TColor};
  for (int p = 0; p < 3; ++p) {
    // Layers and colours count from 1 and the box rows from 0: colour 7 is row 6 and is read back
    // as 6 + 1. The layer is read from the text instead of the row, because its box can be typed
    // into.
    if (save) {
      *layers[p] = GetPageLayer(Text(kLayer[p]));
      *colors[p] = Selection(kColor[p]) + 1;
    } else {
      SetText(kLayer[p], LayerItem(*layers[p]));
      SetSelection(kLayer[p], *layers[p] - 1);
      SetSelection(kColor[p], *colors[p] - 1);
    }
  }
  // The steps as the user may have changed them through the fields.
  if (save)
    for (const ValueEdit& e : kValueEdits) v.*e.step = Spin(e.id).int_step;
  // One number stands behind the two radio buttons: 0 is the body and 1 the finish. When shown,
  // anything but 0 selects the finish.
  if (save) {
    v.StartPoint = Checked(kBaseFinish) ? 1 : 0;
  } else {
    SetChecked(kBaseBody, v.StartPoint == 0);
    SetChecked(kBaseFinish, v.StartPoint != 0);
  }
  return true;
}

// Collects the state of the controls so that StairTabTarget can decide without knowing the dialog.
// Whether the handrail attributes can be reached is read from the enabled state of the layer box,
// so ApplyEnabling must have run before.
int CStairWizDlg::FocusFor(int control) const {
  StairTabState st;
  st.page = flow.page;
  st.back_enabled = Enabled(kBack);
  st.finish_checked = Checked(kChkFinish);
  st.height_checked = Checked(kChkHeight);
  st.balusters_checked = Checked(kChkBalusters);
  st.handrail_attributes = Enabled(kLayer[2]);
  return StairTabTarget(control, st);
}

// The enabling is worked out as a whole, so it does not matter which control changed.
void CStairWizDlg::OnControlChanged(int id) { ApplyEnabling(); }

// Goes from the check boxes to the fields and from there to the small buttons. That order matters,
// since the last loop gives each small button the enabled state its field has just received.
void CStairWizDlg::ApplyEnabling() {
  const int rows[5][2] = {{kChkRise, kRise}, {kChkGoing, kGoing}, {kChkSteps, kSteps},
                          {kChkRecess, kRecess}, {kChkSlab, kSlab}};
  // On page 1 each field depends on its own tick and on nothing else.
  for (const auto& row : rows) SetEnabled(row[1], Checked(row[0]));
  // Page 2: the base point and the finish's attributes need a finish.
  SetEnabled(kFinish, Checked(kChkFinish));
  // Worked out from the tick and the typed thickness together, then applied alike to the base
  // point and the finish's attributes.
  const bool finish = StairFinishControlsEnabled(Checked(kChkFinish), TypedNumber(Text(kFinish)));
  for (int id : {kBaseBody, kBaseFinish, kLayer[1], kColor[1], kFreeLayer[1], kPickFinish})
    SetEnabled(id, finish);
  // Page 3: thickness and balusters need a handrail height.
  SetEnabled(kHeight, Checked(kChkHeight));
  const bool boxes = StairHandrailBoxesEnabled(Checked(kChkHeight), TypedNumber(Text(kHeight)));
  SetEnabled(kChkThickness, boxes);
  SetEnabled(kChkBalusters, boxes);
  // Two conditions meet here: with a usable handrail height but thickness unticked, the check box
  // can be used and its field cannot.
  SetEnabled(kThickness, boxes && Checked(kChkThickness));
  SetEnabled(kBalusters, boxes && Checked(kChkBalusters));
  // Looks at the ticks and texts of all three handrail values, so it has to be worked out again
  // when any of them changes.
  const bool attributes = StairHandrailAttributesEnabled(
      Checked(kChkHeight), TypedNumber(Text(kHeight)), Checked(kChkThickness), Text(kThickness),
      Checked(kChkBalusters), Text(kBalusters));
  for (int id : {kLayer[2], kColor[2], kFreeLayer[2], kPickHandrail}) SetEnabled(id, attributes);
  // The small buttons go with their edit.
  for (const draw::FieldButtons& b : kSmallButtons)
    for (int id : {b.copy, b.zero, b.eval})
      if (id != 0) SetEnabled(id, Enabled(b.field));
}

// Puts a layer into the box of the given page (1 to 3) that neither the other two parts nor the
// two further layers of the settings use. Without a drawing nothing happens.
void CStairWizDlg::TakeFreeLayer(int page) {
  if (!Document) return;
  // Taken from the boxes and not from `values`, so layers typed but not yet stored count too.
  const int own[3] = {GetPageLayer(Text(kLayer[0])), GetPageLayer(Text(kLayer[1])),
                      GetPageLayer(Text(kLayer[2]))};
  // The first two places are filled with the other parts' layers. With 3, 7 and 9 in the boxes,
  // page 2 gets 3 and 9 in front of the two fixed entries; its own 7 is not ruled out.
  int others[4] = {0, 0, values.SSLayer, values.SOLayer};
  for (int p = 0, n = 0; p < 3; ++p)
    if (p != page - 1) others[n++] = own[p];
  document::COrvaneDoc* doc = Document;
  const int layer = FindFreeLayer([doc](int start) { return doc->GetFreeLayer(start); }, others, 4);
  // No free layer was found, so the box keeps its text.
  if (layer <= 0) return;
  SetText(kLayer[page - 1], LayerItem(layer));
  SetSelection(kLayer[page - 1], layer - 1);
}

// Gives "5:" followed by the layer's name, or just "5:" when the name is empty. The mask keeps the
// index within 0 to 255 whatever the settings hold: layer 256 would take the name at 0.
std::string CStairWizDlg::LayerItem(int layer) const {
  return platform::FormatC("%d:", layer) + layer_names_[static_cast<std::size_t>(layer) & 255];
}

void CStairWizDlg::OnInitDialog() {
  // Emptied first, so that without a drawing no names from an earlier showing remain. The names
  // must be in place before LayerItem builds the box rows below.
  layer_names_ = {};
  if (Document) layer_names_ = layer::AttributeBoxTables::FromDocument(*Document).layer_names;
  for (int p = 0; p < 3; ++p) {
    std::vector<std::string> layers, colors;
    // Starting at 1 without gaps makes the row number the layer less 1, which ExchangeData and
    // TakeFreeLayer rely on; the colours work the same way.
    for (int l = 1; l <= 255; ++l) layers.push_back(LayerItem(l));
    for (int c = 1; c <= 252; ++c) colors.push_back(platform::FormatC("%d", c));
    SetItems(kLayer[p], std::move(layers));
    SetItems(kColor[p], std::move(colors));
  }
  for (const ValueEdit& e : kValueEdits) {
    ui::SpinEditState& spin = Spin(e.id);
    // The fields hold whole numbers, though most of the values behind them are doubles; this is
    // why the step is kept in int_step.
    spin.SetValueType(ui::kSpinInteger);
    spin.SetRange(0, DBL_MAX);
    spin.int_step = values.*e.step;
    spin.template_kind = e.templates;
  }
  ui::CCommandDialog::OnInitDialog();
  // OnOK looks at this mark to decide whether to close, so the one left by the last showing must
  // go.
  flow.closed = StairWizardFlow::Close::kNone;
  // Comes last because the enabling it triggers reads the ticks and texts, which need their values
  // by then.
  ShowPage();
}

// Brings the controls in line with flow.page, which it does not change itself. The caption text
// serves as a format and takes two whole numbers, the page and the total of 3.
void CStairWizDlg::ShowPage() {
  const std::string caption(platform::MessageText(kStairWizardCaption));
  SetCaption(platform::FormatC(caption.c_str(), flow.page, 3));
  SetEnabled(kBack, flow.BackEnabled());
  if (flow.page > 1) SetText(kNext, std::string(platform::MessageText(flow.NextText())));
  // Each page's attribute pick belongs to its own part.
  for (int p = 1; p <= 3; ++p)
    for (int id : PageControls(p)) SetVisible(id, p == flow.page);
  ApplyEnabling();
  // Must follow ApplyEnabling, since it copies the state of the page's pick button. On page 1 the
  // list can be used at once; on pages 2 and 3 it needs a finish or handrail that has attributes.
  SetEnabled(kList, flow.page == 1 || (flow.page == 2 ? Enabled(kPickFinish) : Enabled(kPickHandrail)));
  if (flow.page == 2) {
    // Page 2 checks the finish against the rise it receives from page 1.
    received_rise = values.Keage;
    // Taken each time page 2 is shown, also on the way back from page 3; ValidatePage passes both
    // to ValidateStairPage2.
    received_rise_flag = values.ChkKeage;
  }
}

// Reads the whole dialog into `values` and then applies the rules of the one page. What was read
// stays stored even if the page is refused.
bool CStairWizDlg::ValidatePage(int page) {
  // A field that is not a number is refused by the data exchange.
  if (!UpdateData(true)) return false;
  // 0 means the page is accepted; anything else is the number of the message that Refuse gets
  // along with the Next button.
  int message = 0;
  if (page == 1) message = ValidateStairPage1(values);
  if (page == 2) message = ValidateStairPage2(values, received_rise, received_rise_flag);
  if (page == 3) message = ValidateStairPage3(values);
  return message == 0 || Refuse(kNext, message);
}

// The flow validates through the callback and notes the outcome in `closed`. The base class closes
// the dialog only when that is kOk, so a refused page keeps the wizard open.
void CStairWizDlg::OnOK() {
  flow.Ok([this](int p) { return ValidatePage(p); });
  if (flow.closed == StairWizardFlow::Close::kOk) ui::CCommandDialog::OnOK();
}

// The small field buttons are tried first through their table; the switch sees only what they did
// not take.
void CStairWizDlg::OnCommand(int id) {
  if (draw::PressFieldButton(*this, id, kSmallButtons)) return;
  auto validate = [this](int p) { return ValidatePage(p); };
  switch (id) {
    case kNext:
      // On the last page Next finishes the wizard.
      if (flow.page == 3) {
        OnOK();
        return;
      }
      // The flow decides whether the page changes. ShowPage runs either way and, after a refusal,
      // simply shows the same page again.
      flow.Next(validate);
      ShowPage();
      return;
    case kBack:
      flow.Back(validate);
      ShowPage();
      return;
    case kFreeLayer[0]:
    case kFreeLayer[1]:
    case kFreeLayer[2]:
      // Turns the button into the page number, from 1 to 3, that TakeFreeLayer expects.
      TakeFreeLayer(id == kFreeLayer[0] ? 1 : id == kFreeLayer[1] ? 2 : 3);
      return;
    case kList:
      // Set before OnOK, because CStair::OptionDialogClosed reads it once the wizard has closed.
      // The list has one button for all pages, so the page tells which part is meant.
      list = flow.page == 1 ? StairPick::kBody
                            : flow.page == 2 ? StairPick::kFinish : StairPick::kHandrail;
      OnOK();
      return;
    case kPickBody:
    case kPickFinish:
    case kPickHandrail:
      // Here the button itself names the part, as each page has its own. CStair then asks for a
      // figure in the drawing and brings the wizard back with its layer and colour.
      pick = id == kPickBody ? StairPick::kBody
                             : id == kPickFinish ? StairPick::kFinish : StairPick::kHandrail;
      OnOK();
      return;
    default:
      return;
  }
}

}  // namespace commands::arch
