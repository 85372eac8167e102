/*
 * Lets the user edit the sheet's part of SunSettings. OnInitDialog fills the controls from the
 * settings, the change and command handlers keep boxes and ticks in step, and ExchangeData checks
 * the input and writes it back only when everything passes. A layer pick travels as a pending
 * kind: Press sets it and goes through OK, and a successful ExchangeData hands it to the caller in
 * request. filling_ silences the change handler while the controls are being filled.
 */
#include "analysis/sunshadow/sun_sheet_dialog.h"

#include <algorithm>

#include "analysis/sunshadow/shadow_conditions.h"
#include "analysis/sunshadow/sun_layer_box.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace analysis::sunshadow {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr int kMsgEmpty = 49221, kMsgBadChar = 49236, kMsgBadValue = 49237,
              kMsgStartAfterEnd = 49211, kMsgHoursRange = 49212, kMsgPitch = 49213;

// The list spans the same 6 to 18 that ExchangeData accepts; times between the hours, such as
// 8:30, can be typed.
std::vector<std::string> Hours() {
  std::vector<std::string> items;
  for (int h = 6; h <= 18; ++h) items.push_back(std::to_string(h));
  return items;
}

// Item index and colour differ by one: index 0 is colour 1 and index 251 is colour 252. The code
// that reads or sets these selections relies on it.
std::vector<std::string> Colours() {
  std::vector<std::string> items;
  for (int c = 1; c <= 252; ++c) items.push_back(std::to_string(c));
  return items;
}

}  // namespace

const ui::DialogTemplate& CSunSheetDlg::Template() {
  // Built once, on the first call, and shared by later dialogs.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "方位角・倍率一覧シート";
    t.controls = {
        {K::Label, -1, "有効桁数", ""},
        {K::Edit, kSheetDigits, "", "decimals of the azimuth in degrees and of the magnification",
         0, 4},
        {K::Label, -1, "端数処理", "", kRow},
        {K::ComboBox, kSheetRounding, "", "rounding of the written values", kRow},
        {K::Label, -1, "方位角", ""},
        {K::ComboBox, kSheetUnit, "", "degrees, degrees and minutes, or with seconds", 0},
        {K::Label, -1, "計算間隔", "", kRow},
        {K::EditCombo, kSheetPitch, "", "minutes between the rows", kRow, 6},
        {K::Label, -1, "時から", ""},
        {K::EditCombo, kSheetStart, "", "first hour of the sheet", 0, 6},
        {K::Label, -1, "時まで", "", kRow},
        {K::EditCombo, kSheetEnd, "", "last hour of the sheet", kRow, 6},
        {K::GroupBegin, -1, "文字(&S)", ""},
        {K::CheckBox, kSheetTextLayerOn, "レイヤ", "put the texts on this layer"},
        {K::EditCombo, kSheetTextLayer, "", "layer of the texts", kRow, 16},
    };
    // The arrows are appended to the list built so far, so the controls are added in pieces to
    // keep each pair right behind its box.
    AddSpinArrows(t.controls, kSheetTextLayerSpin, "next or previous layer");
    t.controls.insert(t.controls.end(), {
        {K::Button, kSheetTextLayerFree, "*", "the first empty layer", kRow},
        {K::Button, kSheetTextLayerPick, "図", "pick the layer in the drawing", kRow},
        {K::CheckBox, kSheetTextColourOn, "カラー", "write the texts in this colour"},
        {K::ComboBox, kSheetTextColour, "", "colour of the texts", kRow, 8},
    });
    AddSpinArrows(t.controls, kSheetTextColourSpin, "next or previous colour");
    t.controls.insert(t.controls.end(), {
        {K::GroupEnd, -1, "", ""},
        {K::GroupBegin, -1, "線(&L)", ""},
        {K::CheckBox, kSheetLineLayerOn, "レイヤ", "put the lines on this layer"},
        {K::EditCombo, kSheetLineLayer, "", "layer of the lines", kRow, 16},
    });
    AddSpinArrows(t.controls, kSheetLineLayerSpin, "next or previous layer");
    t.controls.insert(t.controls.end(), {
        {K::Button, kSheetLineLayerFree, "*", "the first empty layer", kRow},
        {K::Button, kSheetLineLayerPick, "図", "pick the layer in the drawing", kRow},
        {K::CheckBox, kSheetLineColourOn, "カラー", "draw the lines in this colour"},
        {K::ComboBox, kSheetLineColour, "", "colour of the lines", kRow, 8},
    });
    AddSpinArrows(t.controls, kSheetLineColourSpin, "next or previous colour");
    t.controls.insert(t.controls.end(), {
        {K::GroupEnd, -1, "", ""},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    });
    return t;
  }();
  return t;
}

// Keeps a reference, so the settings must outlive the dialog; an accepted OK writes straight into
// them.
CSunSheetDlg::CSunSheetDlg(SunSettings& settings)
    : ui::CCommandDialog(Template()), settings_(settings) {
  place_at_cursor = 4;
}

void CSunSheetDlg::OnInitDialog() {
  // Without this, setting the layers and colours below could tick their boxes through
  // OnControlChanged before the stored ticks are shown.
  filling_ = true;
  // Clears what an earlier run left, so that an old pick is not taken for a new one.
  request = kNone;
  pending_ = kNone;
  const SunSettings& s = settings_;
  SetText(kSheetDigits, s.sheet_digits_text);
  SetItems(kSheetRounding, {"切り上げ", "切り捨て", "四捨五入"});
  SetSelection(kSheetRounding, std::clamp(s.sheet_rounding, 0, 2));
  SetItems(kSheetUnit, {"度", "度分", "度分秒"});
  SetSelection(kSheetUnit, std::clamp(s.sheet_unit, 0, 2));
  SetEnabled(kSheetDigits, s.sheet_unit == 0);
  SetItems(kSheetPitch, {"5", "10", "15", "30", "60"});
  SetText(kSheetPitch, std::to_string(s.time_pitch));
  SetItems(kSheetStart, Hours());
  SetItems(kSheetEnd, Hours());
  SetText(kSheetStart, s.texts.start_hour);
  SetText(kSheetEnd, s.texts.end_hour);
  layer_texts_ = LayerBoxTexts(document);
  // The lists leave out entry 0, while layer_texts_ keeps it for the layer helpers. At least one
  // entry must be there for begin() + 1 to be valid.
  const std::vector<std::string> layers(layer_texts_.begin() + 1, layer_texts_.end());
  SetItems(kSheetTextLayer, layers);
  SetItems(kSheetLineLayer, layers);
  ShowLayerInBox(*this, kSheetTextLayer, layer_texts_, s.sheet_text_layer);
  ShowLayerInBox(*this, kSheetLineLayer, layer_texts_, s.sheet_line_layer);
  // Both 0 and 2 show as unticked. OK stores just 0 or 1, so a stored 2 becomes 0 if the box stays
  // unticked.
  SetChecked(kSheetTextLayerOn, s.sheet_text_layer_attr != 0 && s.sheet_text_layer_attr != 2);
  SetChecked(kSheetLineLayerOn, s.sheet_line_layer_attr != 0 && s.sheet_line_layer_attr != 2);
  SetItems(kSheetTextColour, Colours());
  SetItems(kSheetLineColour, Colours());
  // Clamped before the shift to an index: a stored 300 shows as colour 252, index 251.
  SetSelection(kSheetTextColour, std::clamp(s.sheet_text_colour, 1, 252) - 1);
  SetSelection(kSheetLineColour, std::clamp(s.sheet_line_colour, 1, 252) - 1);
  SetChecked(kSheetTextColourOn, s.sheet_text_colour_attr != 0);
  SetChecked(kSheetLineColourOn, s.sheet_line_colour_attr != 0);
  filling_ = false;
}

// The kind is set before OnOK because ExchangeData copies it to request when it accepts the input.
void CSunSheetDlg::Press(int kind) {
  pending_ = kind;
  OnOK();
  // Still on screen means that OK did not go through. The kind is dropped, or the next plain OK
  // would ask for a pick.
  if (window_exists() && shown()) pending_ = kNone;
}

void CSunSheetDlg::StepColour(int box, int code) {
  const ui::ComboStepOutcome o =
      ui::StepSpinCombo(ui::ComboStyle::DropDownList, ui::kSpinIndex, 1, 1.0, Selection(box),
                        static_cast<int>(Control(box).items.size()), Text(box), code);
  SetSelection(box, o.selection);
  // Called directly so that a step with the arrows ticks the colour box by the same rule as a
  // choice from the list.
  OnControlChanged(box);
}

void CSunSheetDlg::OnCommand(int id) {
  // A down arrow has the id of its spin plus kSpinDownOffset; taking the offset off lets both
  // arrows share one case. Ordinary control ids must therefore stay at or below the offset.
  const bool down = id > kSpinDownOffset;
  const int base = down ? id - kSpinDownOffset : id;
  const int code = down ? ui::kLineDown : ui::kLineUp;
  switch (base) {
    case kSheetTextLayerSpin:
      StepLayerBox(*this, kSheetTextLayer, code, settings_.layer_step, layer_texts_);
      SetChecked(kSheetTextLayerOn, true);
      return;
    case kSheetLineLayerSpin:
      StepLayerBox(*this, kSheetLineLayer, code, settings_.layer_step, layer_texts_);
      SetChecked(kSheetLineLayerOn, true);
      return;
    case kSheetTextColourSpin:
      StepColour(kSheetTextColour, code);
      return;
    case kSheetLineColourSpin:
      StepColour(kSheetLineColour, code);
      return;
    case kSheetTextLayerFree:
    case kSheetLineLayerFree: {
      const int box = base == kSheetTextLayerFree ? kSheetTextLayer : kSheetLineLayer;
      if (document) {
        const int layer = document->GetFreeLayer(LayerOfBox(*this, box));
        // A result outside 1 to 255 leaves the shown layer alone, but the layer box is ticked
        // either way.
        if (layer >= 1 && layer <= 255) ShowLayerInBox(*this, box, layer_texts_, layer);
      }
      SetChecked(box == kSheetTextLayer ? kSheetTextLayerOn : kSheetLineLayerOn, true);
      return;
    }
    case kSheetTextLayerPick:
      Press(kPickTextLayer);
      return;
    case kSheetLineLayerPick:
      Press(kPickLineLayer);
      return;
    default:
      return;
  }
}

void CSunSheetDlg::OnControlChanged(int id) {
  if (filling_) return;
  switch (id) {
    case kSheetUnit:
      // The decimals are open to editing just for degrees. ExchangeData reads them in the other
      // formats too, since the magnification also uses them.
      SetEnabled(kSheetDigits, Selection(kSheetUnit) == 0);
      return;
    case kSheetTextLayer:
      SetChecked(kSheetTextLayerOn, true);
      return;
    case kSheetLineLayer:
      SetChecked(kSheetLineLayerOn, true);
      return;
    case kSheetTextColour:
      // Choosing the drawing's current colour leaves the tick as it was; it does not clear it.
      if (Selection(id) + 1 != current_colour) SetChecked(kSheetTextColourOn, true);
      return;
    case kSheetLineColour:
      if (Selection(id) + 1 != current_colour) SetChecked(kSheetLineColourOn, true);
      return;
    default:
      return;
  }
}

void CSunSheetDlg::OnLeaveControl(int id) {
  if (id == kSheetTextLayer || id == kSheetLineLayer) {
    // Reads the typed layer and shows it again, so the box ends up with the list's own form of the
    // text.
    ShowLayerInBox(*this, id, layer_texts_, LayerOfBox(*this, id));
  }
}

// Returns false so that a check can show its message and fail in one expression.
bool CSunSheetDlg::Refuse(int id, const std::string& text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
  RequestFocus(id);
  return false;
}

// Nothing is stored until every check has passed, so a refusal leaves the settings untouched. Each
// check runs only while ok holds, which limits the user to one message at a time.
bool CSunSheetDlg::ExchangeData(bool save) {
  if (!save) return true;
  auto field = [&](int id, const char* name, double* value) {
    const int st = ParseClockTime(Text(id), value);
    if (st == kFieldOk) return true;
    const int message = st == kFieldEmpty ? kMsgEmpty : st == kFieldBadChar ? kMsgBadChar : kMsgBadValue;
    return Refuse(id, name + std::string(platform::MessageText(message)));
  };
  double start = 0, end = 0;
  bool ok = field(kSheetStart, "開始時刻", &start) && field(kSheetEnd, "終了時刻", &end);
  // Equal hours pass and give a sheet with a single time.
  if (ok && end < start) ok = Refuse(kSheetStart, std::string(platform::MessageText(kMsgStartAfterEnd)));
  if (ok && (start < 6 || end > 18)) {
    ok = Refuse(kSheetStart, std::string(platform::MessageText(kMsgHoursRange)));
  }
  if (ok) ok = ExchangeInt(true, kSheetPitch, &pitch_);
  if (ok && pitch_ < 5) ok = Refuse(kSheetPitch, std::string(platform::MessageText(kMsgPitch)));
  // The decimals: one digit 0-9, or OK does nothing at all.
  const std::string digits = Text(kSheetDigits);
  int decimals = 0;
  // The cap keeps a long run of digits from overflowing: "999" goes 9, 99, 100 and is refused
  // below, while "07" gives 7 and passes.
  for (char c : digits) decimals = std::min(decimals * 10 + (c - '0'), 100);
  if (ok && (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
             decimals >= 10)) {
    ok = false;
  }
  if (!ok) {
    pending_ = kNone;
    return false;
  }
  SunSettings& s = settings_;
  s.sheet_text_layer = LayerOfBox(*this, kSheetTextLayer);
  s.sheet_line_layer = LayerOfBox(*this, kSheetLineLayer);
  // With no selection (-1) the stored colour stays; the format and the rounding fall back to 0
  // instead.
  if (Selection(kSheetTextColour) >= 0) s.sheet_text_colour = Selection(kSheetTextColour) + 1;
  if (Selection(kSheetLineColour) >= 0) s.sheet_line_colour = Selection(kSheetLineColour) + 1;
  s.sheet_digits_text = digits;
  s.sheet_digits = decimals;
  s.sheet_unit = std::max(0, Selection(kSheetUnit));
  s.time_pitch = pitch_;
  s.sheet_rounding = std::max(0, Selection(kSheetRounding));
  s.start = start;
  s.end = end;
  // The typed texts are kept beside the parsed hours, so the dialog reopens with "8:30" and not
  // 8.5.
  s.texts.start_hour = Text(kSheetStart);
  s.texts.end_hour = Text(kSheetEnd);
  s.sheet_text_layer_attr = Checked(kSheetTextLayerOn) ? 1 : 0;
  s.sheet_line_layer_attr = Checked(kSheetLineLayerOn) ? 1 : 0;
  s.sheet_text_colour_attr = Checked(kSheetTextColourOn) ? 1 : 0;
  s.sheet_line_colour_attr = Checked(kSheetLineColourOn) ? 1 : 0;
  // After a plain OK pending_ is kNone, so request tells the caller that no pick is wanted.
  request = pending_;
  pending_ = kNone;
  return true;
}

}  // namespace analysis::sunshadow
