/*
 * Runs the result dialog: the settings are copied into the controls on opening, each change of a
 * choice rebuilds the list, and the settings are written back only when ExchangeData accepts the
 * input. The limit exists as text and as a number, and ReadLimit changes both together. A button
 * that needs the dialog closed leaves its wish in pending_, which becomes request once saving
 * succeeds. While filling_ is set, change notices are ignored, so setting up the controls does not
 * trigger refills.
 */
#include "analysis/sunshadow/sun_chart_dialog.h"

#include <algorithm>

#include "analysis/sunshadow/shadow_conditions.h"
#include "analysis/sunshadow/sun_layer_box.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace analysis::sunshadow {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr int kMsgEmpty = 49221, kMsgBadChar = 49236, kMsgBadValue = 49237, kMsgOneResult = 49238;
// The results of which at least one has to stay ticked.
constexpr int kResultBoxes[4] = {kChartShadow, kChartSunlight, kChartZone, kChartBar};

}  // namespace

const ui::DialogTemplate& CSunChartResultDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "日影チャート";
    t.controls = {
        {K::CheckBox, kChartLayerOn, "レイヤ(&L)", "put the chart on this layer"},
        {K::EditCombo, kChartLayer, "", "layer of the chart", kRow, 16},
    };
    // Called between the two batches of controls so that the arrows come right after the layer box
    // in the list.
    AddSpinArrows(t.controls, kChartLayerSpin, "next or previous layer");
    t.controls.insert(t.controls.end(), {
        {K::Button, kChartLayerFree, "*", "the first empty layer", kRow},
        {K::Button, kChartLayerPick, "図", "pick the layer in the drawing", kRow},
        {K::Button, kChartTextSize, "文字サイズ(&M)...", "text style of the chart", kRow},
        {K::CheckBox, kChartOver, "規制オーバーをハイライト表示(&O)　規制時間",
         "show points at or near the limit in red and magenta"},
        {K::EditCombo, kChartLimit, "", "the regulated time, hours or h:m", kRow, 6},
        {K::GroupBegin, kChartContents, "作図内容", ""},
        {K::CheckBox, kChartNumber, "測定点番号(&N)", "number the points"},
        {K::CheckBox, kChartShadow, "日影時間(&K)", "the time in shadow", kRow},
        {K::CheckBox, kChartSunlight, "日照時間(&A)", "the time in sunlight", kRow},
        {K::CheckBox, kChartZone, "日影時間帯(&Z)", "the intervals in shadow", kRow},
        {K::CheckBox, kChartBar, "バーチャート(&B)", "a bar of the day", kRow},
        {K::GroupEnd, -1, "", ""},
        {K::ListBox, kChartList, "", "the results of the measurement points", ui::kControlOwnerDrawn,
         60},
        {K::Button, kChartRecalculate, "再計算(&C)", "back to the conditions"},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    });
    return t;
  }();
  return t;
}

// Keeps a reference to the settings, which must outlive the dialog, and a pointer to its own
// window_place.
CSunChartResultDlg::CSunChartResultDlg(SunSettings& settings)
    : ui::CCommandDialog(Template()), settings_(settings) {
  place_at_cursor = 0;
  window_rect = &window_place;
}

// Also clears what an earlier run left behind, so the same object can be opened again.
void CSunChartResultDlg::OnInitDialog() {
  filling_ = true;
  request = kNone;
  recalculate = false;
  pending_ = kNone;
  // Emptied so that KeepSize cannot store a size from an earlier opening.
  window_place = {};
  const SunSettings& s = settings_;
  layer_texts_ = LayerBoxTexts(document);
  // Entry 0 of the layer texts is left out of the box, so the vector must hold at least one entry.
  SetItems(kChartLayer, std::vector<std::string>(layer_texts_.begin() + 1, layer_texts_.end()));
  ShowLayerInBox(*this, kChartLayer, layer_texts_, s.chart_layer);
  SetChecked(kChartLayerOn, s.chart_attr == 1);
  SetChecked(kChartOver, s.chart_over != 0);
  SetItems(kChartLimit, {"1", "1.5", "2", "2.5", "3", "4", "5", "6", "7", "8"});
  SetText(kChartLimit, s.chart_time);
  // The starting points for later comparisons: OnControlChanged looks for a different selection,
  // ReadLimit for a different text.
  limit_selection_ = Selection(kChartLimit);
  limit_text_ = s.chart_time;
  choices_.limit = s.chart_limit;
  SetChecked(kChartNumber, s.chart_point_num != 0);
  SetChecked(kChartShadow, s.chart_shadow != 0);
  SetChecked(kChartSunlight, s.chart_sunlight != 0);
  SetChecked(kChartZone, s.chart_zone != 0);
  SetChecked(kChartBar, s.chart_bar != 0);
  // Without results only the list, the recalculate button and Cancel stay usable. Disabling OK
  // also makes ExchangeData refuse to save.
  if (!FillList(true)) {
    for (int id : std::initializer_list<int>{kChartLayerOn, kChartLayer, kChartLayerSpin, kChartLayerSpin + kSpinDownOffset,
                   kChartLayerFree, kChartLayerPick, kChartTextSize, kChartOver, kChartLimit,
                   kChartContents, kChartNumber, kChartShadow, kChartSunlight, kChartZone,
                   kChartBar, 1}) {
      SetEnabled(id, false);
    }
  }
  filling_ = false;
}

// Leaves the limit alone, since that is taken over by ReadLimit after it has been checked.
void CSunChartResultDlg::ReadChoices() {
  choices_.over = Checked(kChartOver);
  choices_.number = Checked(kChartNumber);
  choices_.shadow = Checked(kChartShadow);
  choices_.sunlight = Checked(kChartSunlight);
  choices_.zone = Checked(kChartZone);
  choices_.bar = Checked(kChartBar);
}

// Rebuilds lines_ and the list box together, so that an item's index is also its index in lines_.
// Returns false when there are no points or the limit cannot be read; in the second case the list
// stays empty. On opening the limit text is not parsed, so no message appears then.
bool CSunChartResultDlg::FillList(bool opening) {
  lines_.clear();
  SetItems(kChartList, {});
  if (!result || result->points.empty()) {
    // An empty result yields exactly one line, which makes lines_[0] valid.
    lines_ = ChartListLines(ChartResult{}, choices_, start_hour, end_hour);
    SetItems(kChartList, {lines_[0].text});
    return false;
  }
  if (!opening) {
    double limit = 0;
    if (ParseClockTime(Text(kChartLimit), &limit) != kFieldOk) {
      ReadLimit(Text(kChartLimit));  // the message and the focus
      return false;
    }
  }
  ReadChoices();
  digits_ = ChartDigits(static_cast<int>(result->points.size()));
  lines_ = ChartListLines(*result, choices_, start_hour, end_hour);
  std::vector<std::string> items;
  for (const ChartListLine& l : lines_) items.push_back(l.text);
  SetItems(kChartList, std::move(items));
  return true;
}

// Reports unreadable text and returns the focus to the box, leaving the last good limit in force.
// The comparison is by text, so changing "3" to "3.0" counts as a new limit and switches the
// highlight on, while unchanged text leaves the tick as the user set it.
bool CSunChartResultDlg::ReadLimit(const std::string& text) {
  double limit = 0;
  const int st = ParseClockTime(text, &limit);
  if (st != kFieldOk) {
    const int message = st == kFieldEmpty ? kMsgEmpty : st == kFieldBadChar ? kMsgBadChar : kMsgBadValue;
    platform::UserServices().MessageBox("規制時間" + std::string(platform::MessageText(message)), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    RequestFocus(kChartLimit);
    return false;
  }
  if (text != limit_text_) {
    // A new limit is meant to be seen.
    SetChecked(kChartOver, true);
    limit_text_ = text;
    choices_.limit = limit;
  }
  return true;
}

void CSunChartResultDlg::OnControlChanged(int id) {
  if (filling_) return;
  switch (id) {
    case kChartLimit: {
      // A chosen entry is read at once; typing when the box is left.
      const int selected = Selection(id);
      const ui::ControlState& c = Control(id);
      // A repeated notice for the same entry must not read the limit and refill the list again.
      if (selected == limit_selection_) return;
      limit_selection_ = selected;
      if (selected >= 0 && static_cast<std::size_t>(selected) < c.items.size()) {
        // Copied first, because `c` refers to the control that SetText is about to change.
        const std::string text = c.items[selected];
        SetText(id, text);
        if (ReadLimit(text)) FillList(false);
      }
      return;
    }
    case kChartShadow:
    case kChartSunlight:
    case kChartZone:
    case kChartBar: {
      bool any = false;
      for (int box : kResultBoxes) any = any || Checked(box);
      // Unticking the last result is undone; the list still matches the boxes, so it is not
      // refilled.
      if (!any) {
        SetChecked(id, true);
        platform::ShowMessage(kMsgOneResult);
        return;
      }
      FillList(false);
      return;
    }
    case kChartOver:
    case kChartNumber:
      FillList(false);
      return;
    case kChartLayer:
      // Choosing a layer implies that the chart should go on it.
      SetChecked(kChartLayerOn, true);
      return;
    default:
      return;
  }
}

void CSunChartResultDlg::OnLeaveControl(int id) {
  if (id == kChartLimit) {
    if (ReadLimit(Text(kChartLimit))) FillList(false);
  } else if (id == kChartLayer) {
    // Reads the typed text as a layer and shows that layer again in the box's usual form.
    ShowLayerInBox(*this, kChartLayer, layer_texts_, LayerOfBox(*this, kChartLayer));
  }
}

// pending_ has to be set before OnOK, as saving turns it into request. If the dialog is still open
// afterwards, the wish is dropped so that a later plain OK does not carry it out.
void CSunChartResultDlg::Press(int kind) {
  pending_ = kind;
  OnOK();
  if (window_exists() && shown()) pending_ = kNone;
}

void CSunChartResultDlg::KeepSize() {
  // With no rectangle reported, the stored size is kept.
  if (window_place.IsEmpty()) return;
  settings_.chart_result_x = window_place.width();
  settings_.chart_result_y = window_place.height();
}

void CSunChartResultDlg::OnCommand(int id) {
  switch (id) {
    case kChartLayerSpin:
    case kChartLayerSpin + kSpinDownOffset:
      StepLayerBox(*this, kChartLayer, id == kChartLayerSpin ? ui::kLineUp : ui::kLineDown,
                   settings_.layer_step, layer_texts_);
      SetChecked(kChartLayerOn, true);
      return;
    case kChartLayerFree: {
      if (document) {
        const int layer = document->GetFreeLayer(LayerOfBox(*this, kChartLayer));
        // Any other answer leaves the box as it is, though the layer tick is still set below.
        if (layer >= 1 && layer <= 255) ShowLayerInBox(*this, kChartLayer, layer_texts_, layer);
      }
      SetChecked(kChartLayerOn, true);
      return;
    }
    case kChartLayerPick:
      Press(kPickLayer);
      return;
    case kChartTextSize:
      Press(kTextSize);
      return;
    case kChartRecalculate:
      // Closes by way of Cancel, so the choices made here are not saved; only the window size is
      // kept.
      recalculate = true;
      KeepSize();
      CCommandDialog::OnCancel();
      return;
    default:
      return;
  }
}

// Unlike recalculating, a plain cancel does not store the window size either.
void CSunChartResultDlg::OnCancel() { CCommandDialog::OnCancel(); }

// There is nothing to do for loading, as OnInitDialog fills the controls. Saving stops before the
// first setting is written if OK is disabled or the limit is bad, and a waiting button request is
// then forgotten.
bool CSunChartResultDlg::ExchangeData(bool save) {
  if (!save) return true;
  if (!Enabled(1) || !ReadLimit(Text(kChartLimit))) {
    pending_ = kNone;
    return false;
  }
  ReadChoices();
  SunSettings& s = settings_;
  s.chart_attr = Checked(kChartLayerOn) ? 1 : 0;
  s.chart_layer = LayerOfBox(*this, kChartLayer);
  s.chart_over = choices_.over ? 1 : 0;
  // Text and number are saved as a pair, because the next opening shows the one and uses the other
  // without parsing.
  s.chart_time = limit_text_;
  s.chart_limit = choices_.limit;
  s.chart_point_num = choices_.number;
  s.chart_shadow = choices_.shadow;
  s.chart_sunlight = choices_.sunlight;
  s.chart_zone = choices_.zone;
  s.chart_bar = choices_.bar;
  KeepSize();
  // Handed over last, so request is set only when everything has been saved.
  request = pending_;
  pending_ = kNone;
  return true;
}

}  // namespace analysis::sunshadow
