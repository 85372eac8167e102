/*
 * Builds the control templates of three sun-shadow dialogs and moves their values between the
 * controls and one shared SunSettings. SunDialog does the common work and calls the derived class
 * through OpenOwn, CheckOwn and StoreOwn; events go the other way, the derived handler taking its
 * own ids first and passing the rest to the base. On saving, ExchangeData runs CheckConditions,
 * then CheckOwn, and writes settings after both accept, so CheckOwn can rely on the start_ and
 * end_ just read. A button that needs a follow-up by the command goes through Press, which saves
 * like OK and leaves the wish in request.
 */
#include "analysis/sunshadow/sun_dialogs.h"

#include <algorithm>

#include "analysis/sunshadow/sun_layer_box.h"
#include "commands/layer/attribute_boxes.h"
#include "document/orvane_doc.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace analysis::sunshadow {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;

// Message ids of the condition checks.
enum : int {
  // These ids go to platform::MessageText. The kName ids give a field name that RefuseField puts
  // before one of the three general reasons (empty, bad character, bad value); the range messages
  // are shown alone.
  kMsgLatitudeRange = 49207, kMsgLongitudeRange = 49208, kMsgDeclinationRange = 49209,
  kMsgEquationRange = 49210, kMsgStartAfterEnd = 49211, kMsgHoursRange = 49212,
  kMsgPitch = 49213, kMsgNoTimes = 49214, kMsgTimesRange = 49215, kMsgNoDurations = 49216,
  kMsgDurationsRange = 49217, kMsgEmpty = 49221, kMsgBadChar = 49236, kMsgBadValue = 49237,
  kNameLatitude = 49225, kNameLongitude = 49226, kNameDeclination = 49228,
  kNameEquation = 49229, kNameStart = 49230, kNameEnd = 49231, kMsgUnexpected = 51383,
};

// Literal text, not a message id, so the height checks join it with a reason through RefuseText
// instead of RefuseField.
const char* const kHeightName = "測定面高さ";

// The list offers 6 to 18, the same limits CheckConditions enforces. Change both together, or the
// list offers hours that OK refuses.
std::vector<std::string> HourItems() {
  std::vector<std::string> items;
  for (int h = 6; h <= 18; ++h) items.push_back(std::to_string(h));
  return items;
}

void AddConditionRows(std::vector<ui::ControlDecl>& c) {
  c.insert(c.end(), {
      {K::GroupBegin, -1, "計算条件", ""},
      {K::Label, -1, "緯度(&I)", ""},
      {K::EditCombo, kLatitude, "", "latitude: degrees, d/m/s or d:m:s", 0, 12},
      {K::Label, -1, "経度(&K)", "", kRow},
      {K::EditCombo, kLongitude, "", "longitude: degrees, d/m/s or d:m:s", kRow, 12},
      {K::GroupBegin, -1, "計算時", ""},
      {K::Radio, kTrueSolar, "真太陽時(&R)", "hours of true solar time"},
      {K::Radio, kCentralStandard, "中央標準時(&G)", "hours of central standard time", kRow},
      {K::GroupEnd, -1, "", ""},
      {K::Label, -1, "計算日(&D)", ""},
      {K::ComboBox, kDayKind, "", "the day: solstices, equinoxes, starts of seasons or any date"},
      {K::Label, -1, "任意日(&A)", "", kRow},
      {K::Edit, kAnyDate, "", "any date, yyyy/m/d", kRow, 10},
      {K::Button, kDateArrow, "↓", "declination and equation of time of the date", kRow},
      {K::Label, -1, "赤緯(&N)", ""},
      {K::Edit, kDeclination, "", "declination: degrees or d/m/s", 0, 10},
      {K::Label, -1, "均時差(&J)", "", kRow},
      {K::Edit, kEquation, "", "equation of time: minutes or m/s", kRow, 10},
      // Each label stands before its box, so that its mnemonic reaches it.
      {K::Label, -1, "時から(&S)", ""},
      {K::EditCombo, kStartHour, "", "first hour of the day computed", 0, 6},
      {K::Label, -1, "時まで(&E)", "", kRow},
      {K::EditCombo, kEndHour, "", "last hour of the day computed", kRow, 6},
      {K::GroupEnd, -1, "", ""},
  });
}

void AddPlaneRows(std::vector<ui::ControlDecl>& c) {
  c.insert(c.end(), {
      {K::GroupBegin, -1, "測定面", ""},
      {K::Radio, kPlaneHeight, "測定面高さを指定(&H)", "a horizontal plane at the height"},
      {K::EditCombo, kHeight, "", "height of the measurement plane", kRow, 8},
      {K::Radio, kPlaneLayerChoice, "指定レイヤの面(&M)", "the closed 3D faces of a layer"},
      {K::EditCombo, kPlaneLayer, "", "layer of the measurement planes", kRow, 16},
  });
  // The helper appends to the same vector, so it is called between the two inserts to put the
  // arrows after the layer box and before the pick button.
  AddSpinArrows(c, kPlaneLayerSpin, "next or previous layer");
  c.insert(c.end(), {
      {K::Button, kPlaneLayerPick, "図", "pick the layer in the drawing", kRow},
      {K::GroupEnd, -1, "", ""},
  });
}

// The last control added here is the text check box. Both callers append their text-size button
// next with kRow, so that it joins this row; anything put in between would separate them.
void AddLineRows(std::vector<ui::ControlDecl>& c, const char* texts_caption) {
  c.insert(c.end(), {
      {K::CheckBox, kLineLayerOn, "レイヤ(&L)", "draw the lines on this layer"},
      {K::EditCombo, kLineLayer, "", "layer of the lines", kRow, 16},
  });
  AddSpinArrows(c, kLineLayerSpin, "next or previous layer");
  c.insert(c.end(), {
      {K::Button, kLineLayerFree, "*", "the first empty layer", kRow},
      {K::Button, kLineLayerPick, "図", "pick the layer in the drawing", kRow},
      {K::CheckBox, kWriteTexts, texts_caption, "label each line"},
  });
}

std::string Message(int id) { return std::string(platform::MessageText(id)); }

// Puts a and b in place of the first two "%s". With one argument b is empty, so a second "%s"
// would simply vanish; a text without "%s" comes back unchanged.
std::string Fill(std::string text, const std::string& a, const std::string& b = {}) {
  auto at = text.find("%s");
  if (at != std::string::npos) {
    text.replace(at, 2, a);
    // The search resumes behind the inserted text, so a "%s" inside a is not taken for the second
    // place.
    at = text.find("%s", at + a.size());
    if (at != std::string::npos) text.replace(at, 2, b);
  }
  return text;
}

// An empty text passes, so a caller that needs a value tests for emptiness itself.
bool OnlyOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

// Works on its own copy of the list. With {35, 36, 43} and a count of 3, the text 36 gives {36,
// 35, 43}, while 40 gives {40, 35, 36} and drops 43.
std::vector<std::string> AddRecentListEntry(std::vector<std::string> items,
                                            const std::string& text, int count) {
  items.erase(std::remove(items.begin(), items.end(), text), items.end());
  items.insert(items.begin(), text);
  // A negative count means no limit. The sign is tested before the cast, which would turn a
  // negative number into a huge one.
  if (count >= 0 && items.size() > static_cast<std::size_t>(count)) items.resize(count);
  return items;
}

// --- The shared part -------------------------------------------------------

SunDialog::SunDialog(const ui::DialogTemplate& t, SunSettings& settings, bool diagram)
    : ui::CCommandDialog(t), settings_(settings), diagram_(diagram) {
  place_at_cursor = 4;
}

// A number outside the table still gets a text of the same form with an empty name: 300 becomes
// "300:" when the table has no such entry.
std::string SunDialog::LayerText(int layer) const {
  if (layer >= 0 && static_cast<std::size_t>(layer) < layer_texts_.size()) {
    return layer_texts_[layer];
  }
  return std::to_string(layer) + ":";
}

int SunDialog::LayerOf(int id) const {
  return commands::layer::ParseBoxNumber(Text(id), 4, 1, 255);
}

// Sets both radios and the controls that belong to them in one go, so exactly one way is ticked
// and only its inputs are enabled. Choice 0 is the height, 1 the layer; another value would untick
// both, which is why callers reduce theirs to 0 or 1.
void SunDialog::SetPlaneChoice(int choice) {
  SetChecked(kPlaneHeight, choice == 0);
  SetChecked(kPlaneLayerChoice, choice == 1);
  SetEnabled(kHeight, choice == 0);
  for (int id : {kPlaneLayer, kPlaneLayerSpin, kPlaneLayerPick}) SetEnabled(id, choice == 1);
}

void SunDialog::OnInitDialog() {
  // Stays set until OpenOwn has returned. The change handlers leave at once while it is true;
  // otherwise filling a value box could tick the check box beside it and override the stored
  // setting.
  filling_ = true;
  pending_ = kRequestNone;
  request = kRequestNone;
  const SunSettings& s = settings_;
  const ConditionTexts& t = s.texts;
  std::vector<std::string> lat, lon;
  // ExchangeData pads the stored lists with empty strings up to list_max; they are dropped here so
  // that the boxes show no blank rows.
  for (const std::string& e : s.latitude_list) {
    if (!e.empty()) lat.push_back(e);
  }
  for (const std::string& e : s.longitude_list) {
    if (!e.empty()) lon.push_back(e);
  }
  SetItems(kLatitude, AddRecentListEntry(lat, t.latitude, s.list_max));
  SetItems(kLongitude, AddRecentListEntry(lon, t.longitude, s.list_max));
  SetText(kLatitude, t.latitude);
  SetText(kLongitude, t.longitude);
  SetChecked(kTrueSolar, t.time_basis == 0);
  SetChecked(kCentralStandard, t.time_basis != 0);
  // The row number is the stored day_kind, so the order must not change. Row 8 is the free date,
  // the one kind that enables the date box and its arrow.
  SetItems(kDayKind, {"冬至", "立冬", "秋分", "立秋", "夏至", "立夏", "春分", "立春", "任意日"});
  SetSelection(kDayKind, std::clamp(t.day_kind, 0, 8));
  SetText(kAnyDate, t.any_date);
  SetText(kDeclination, t.declination);
  SetText(kEquation, t.equation_of_time);
  SetItems(kStartHour, HourItems());
  SetItems(kEndHour, HourItems());
  SetText(kStartHour, t.start_hour);
  SetText(kEndHour, t.end_hour);
  // The equation of time can be edited only with central standard time. The box keeps its text
  // when disabled, and CheckConditions still reads it.
  SetEnabled(kEquation, t.time_basis != 0);
  SetEnabled(kAnyDate, t.day_kind == 8);
  SetEnabled(kDateArrow, t.day_kind == 8);
  // "%d:%s" of every layer, read once from the drawing's table.
  layer_texts_ = LayerBoxTexts(document);
  if (diagram_) {
    SetItems(kHeight, {"1500", "4000"});
    SetText(kHeight, s.height_text);
    SetPlaneChoice(s.measure_plane == 1 ? 1 : 0);
    // Entry 0 is left out of the lists, so layer n stands in row n - 1. The table must hold at
    // least one entry for begin() + 1 to be valid.
    std::vector<std::string> layers(layer_texts_.begin() + 1, layer_texts_.end());
    SetItems(kPlaneLayer, layers);
    SetItems(kLineLayer, layers);
    ShowLayerInBox(*this, kPlaneLayer, layer_texts_, s.plane_layer);
    ShowLayerInBox(*this, kLineLayer, layer_texts_, LineLayer());
    SetChecked(kLineLayerOn, LineLayerOn() == 1);
  }
  // Runs after the layer table is loaded, because the chart's OpenOwn fills its own layer box from
  // it.
  OpenOwn();
  filling_ = false;
}

void SunDialog::Press(int request_kind) {
  // Set before OnOK, since a successful ExchangeData copies pending_ into request and clears it.
  // Set afterwards, the wish would miss that save.
  pending_ = request_kind;
  OnOK();
  // A refused value keeps the dialog open and starts nothing.
  if (window_exists() && shown()) pending_ = kRequestNone;
}

void SunDialog::OnCommand(int id) {
  switch (id) {
    case kDateArrow: {
      int y, m, d;
      // The three numbers are uninitialised until ParseDate reports kFieldOk, so every other
      // status leaves before they are used. A refused date leaves the declination and equation
      // boxes as they were.
      const int status = ParseDate(Text(kAnyDate), &y, &m, &d);
      if (status != kFieldOk) {
        RefuseText(kAnyDate, "任意日" + Message(status == kFieldEmpty     ? kMsgEmpty
                                                : status == kFieldBadChar ? kMsgBadChar
                                                                          : kMsgBadValue));
        return;
      }
      const DeclinationAndEquation r = CalcSunDeclination(y, m, d, 0.0);
      SetText(kDeclination, FormatDeclinationText(r.declination));
      SetText(kEquation, FormatEquationText(r.equation_of_time));
      return;
    }
    case kPlaneLayerPick:
      Press(kRequestPlaneLayer);
      return;
    case kLineLayerPick:
      Press(kRequestLineLayer);
      return;
    case kLineLayerFree: {
      // In the chart's dialog the same number, 2029, is the point-layer box (kPointLayer), so this
      // case must do nothing there.
      if (!diagram_) return;
      if (document) {
        const int layer = document->GetFreeLayer(LayerOf(kLineLayer));
        // A result outside 1 to 255 leaves the box as it is, yet the line-layer check box is still
        // ticked below. Row layer - 1 matches the list, which starts at layer 1.
        if (layer >= 1 && layer <= 255) {
          SetText(kLineLayer, LayerText(layer));
          SetSelection(kLineLayer, layer - 1);
        }
      }
      SetChecked(kLineLayerOn, true);
      return;
    }
    case kPlaneLayerSpin:
    case kLineLayerSpin:
    case kPlaneLayerSpin + kSpinDownOffset:
    case kLineLayerSpin + kSpinDownOffset: {
      // The chart reuses 2024, here kLineLayerSpin, for its kPointsOfLayer radio. Without this
      // test a click on that radio would step a layer box the chart does not have.
      if (!diagram_) return;
      // Brings the down arrow's id back to that of the up arrow: kLineLayerSpin + kSpinDownOffset
      // gives kLineLayerSpin again. This holds only while the spin ids are smaller than
      // kSpinDownOffset. An id equal to its remainder is therefore the up arrow.
      const int spin = id % kSpinDownOffset;
      const int box = spin == kPlaneLayerSpin ? kPlaneLayer : kLineLayer;
      StepLayerBox(*this, box, id == spin ? ui::kLineUp : ui::kLineDown, settings_.layer_step,
                   layer_texts_);
      if (box == kLineLayer) SetChecked(kLineLayerOn, true);
      return;
    }
    default:
      return;
  }
}

void SunDialog::OnControlChanged(int id) {
  if (filling_) return;
  // These ids belong to the diagrams alone; 2023 is kLineLayer there but kPointsPicked in the
  // chart.
  if (!diagram_ && (id == kPlaneHeight || id == kPlaneLayerChoice || id == kLineLayer)) return;
  switch (id) {
    case kTrueSolar:
    case kCentralStandard: {
      // Either radio may report the change, so the new basis is worked out from the one that did:
      // true solar ticked gives false, true solar unticked gives true. Both radios are then
      // written from that one value.
      const bool standard = id == kCentralStandard ? Checked(id) : !Checked(id);
      SetChecked(kTrueSolar, !standard);
      SetChecked(kCentralStandard, standard);
      SetEnabled(kEquation, standard);
      return;
    }
    case kPlaneHeight:
      SetPlaneChoice(Checked(kPlaneHeight) ? 0 : 1);
      return;
    case kPlaneLayerChoice:
      SetPlaneChoice(Checked(kPlaneLayerChoice) ? 1 : 0);
      return;
    case kDayKind:
      DayKindChanged();
      return;
    case kLatitude:
    case kLongitude: {
      // A picked item has become the box's text; a typed text is left as
      // typed (it joins the list when the box is left).
      const int selected = Selection(id);
      const ui::ControlState& c = Control(id);
      // A selection can be out of date once the user types, so the row counts as picked only if
      // its text equals the box's text.
      if (selected >= 0 && static_cast<std::size_t>(selected) < c.items.size() &&
          c.items[selected] == Text(id)) {
        // Copied first because c refers to the live control, whose items the next call replaces.
        // The picked entry then moves to the top and is selected there as row 0.
        const std::string text = c.items[selected];
        SetItems(id, AddRecentListEntry(c.items, text, settings_.list_max));
        SetText(id, text);
        SetSelection(id, 0);
      }
      return;
    }
    case kLineLayer:
      SetChecked(kLineLayerOn, true);
      return;
    default:
      return;
  }
}

void SunDialog::OnLeaveControl(int id) {
  // The text is read before the list is replaced and written back afterwards, so the box shows
  // what was typed whatever the new list does to it. ExchangeData calls this directly as well, so
  // it must bear running twice on the same text; moving an entry already on top changes nothing.
  if (id == kLatitude || id == kLongitude) {
    const std::string text = Text(id);
    SetItems(id, AddRecentListEntry(Control(id).items, text, settings_.list_max));
    SetText(id, text);
  } else if (diagram_ && (id == kPlaneLayer || id == kLineLayer)) {
    // The typed text is read as a layer number and shown again through the table, so the box ends
    // up with that layer's list text.
    ShowLayerInBox(*this, id, layer_texts_, LayerOf(id));
  }
}

void SunDialog::DayKindChanged() {
  const int kind = Selection(kDayKind);
  SetEnabled(kAnyDate, kind == 8);
  SetEnabled(kDateArrow, kind == 8);
  // A free date has no values until the arrow button works them out or the user types them, so
  // both fields restart at zero rather than keep those of the former day.
  if (kind == 8) {
    SetText(kDeclination, "0.0");
    SetText(kEquation, "0.0");
    return;
  }
  DeclinationAndEquation r;
  // On failure the message appears and both fields keep their former values.
  if (!DayKindConditions(kind, &r)) {
    platform::ShowMessage(kMsgUnexpected);
    return;
  }
  SetText(kDeclination, geometry::FormatDoubleString(r.declination, geometry::kDecimalsTrim));
  SetText(kEquation, geometry::FormatDoubleString(r.equation_of_time, geometry::kDecimalsTrim));
}

// Always returns false, so that a check can show the message, move the focus and refuse in a
// single return statement.
bool SunDialog::RefuseText(int id, const std::string& text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
  RequestFocus(id);
  return false;
}

bool SunDialog::RefuseField(int id, int name, int status) {
  const int message = status == kFieldEmpty     ? kMsgEmpty
                      : status == kFieldBadChar ? kMsgBadChar
                                                : kMsgBadValue;
  return RefuseText(id, Message(name) + Message(message));
}

// Reads each field and tests its range before going on to the next, so the user sees one message
// at a time, for the first field at fault. start_ and end_ change only when the whole group
// passes.
bool SunDialog::CheckConditions() {
  double lat, lon, dec, eq, start, end;
  int st;
  if ((st = ParseAngle(Text(kLatitude), &lat)) != kFieldOk) {
    return RefuseField(kLatitude, kNameLatitude, st);
  }
  // Written as a negated "inside" test, which also refuses a value that is not a number; "lat < 20
  // || lat > 50" would let it through. The limits themselves are accepted.
  if (!(lat >= 20 && lat <= 50)) return RefuseText(kLatitude, Message(kMsgLatitudeRange));
  if ((st = ParseAngle(Text(kLongitude), &lon)) != kFieldOk) {
    return RefuseField(kLongitude, kNameLongitude, st);
  }
  if (!(lon >= 120 && lon <= 150)) return RefuseText(kLongitude, Message(kMsgLongitudeRange));
  if ((st = ParseSignedAngle(Text(kDeclination), &dec)) != kFieldOk) {
    return RefuseField(kDeclination, kNameDeclination, st);
  }
  if (!(dec >= -24 && dec <= 24)) return RefuseText(kDeclination, Message(kMsgDeclinationRange));
  if ((st = ParseSignedMinutes(Text(kEquation), &eq)) != kFieldOk) {
    return RefuseField(kEquation, kNameEquation, st);
  }
  if (!(eq >= -20 && eq <= 20)) return RefuseText(kEquation, Message(kMsgEquationRange));
  if ((st = ParseClockTime(Text(kStartHour), &start)) != kFieldOk) {
    return RefuseField(kStartHour, kNameStart, st);
  }
  if ((st = ParseClockTime(Text(kEndHour), &end)) != kFieldOk) {
    return RefuseField(kEndHour, kNameEnd, st);
  }
  // Equal hours pass. As the end is known not to precede the start from here on, testing the start
  // against 6 and the end against 18 bounds both: 5 to 12 and 10 to 19 are each refused.
  if (end < start) return RefuseText(kStartHour, Message(kMsgStartAfterEnd));
  if (start < 6 || end > 18) return RefuseText(kStartHour, Message(kMsgHoursRange));
  start_ = start;
  end_ = end;
  return true;
}

// Loading is left to OnInitDialog, so only saving does work here. No setting is written before
// both checks have passed, and a false return leaves the settings untouched.
bool SunDialog::ExchangeData(bool save) {
  if (!save) return true;
  // OK takes the focus off the place boxes: their typed texts join the lists.
  OnLeaveControl(kLatitude);
  OnLeaveControl(kLongitude);
  if (!CheckConditions() || !CheckOwn()) {
    // Drops the wish of the button that led here, so a later plain OK does not carry it out.
    pending_ = kRequestNone;
    return false;
  }
  SunSettings& s = settings_;
  ConditionTexts& t = s.texts;
  // The recent lists in the boxes' order, the rest of the places empty.
  auto recent = [&](int id) {
    std::vector<std::string> list = Control(id).items;
    // Cuts or pads to exactly list_max entries; a negative maximum counts as 0, since the cast
    // would otherwise ask for an enormous list.
    list.resize(static_cast<std::size_t>(std::max(0, s.list_max)));
    return list;
  };
  s.latitude_list = recent(kLatitude);
  s.longitude_list = recent(kLongitude);
  t.latitude = Text(kLatitude);
  t.longitude = Text(kLongitude);
  t.time_basis = Checked(kCentralStandard) ? 1 : 0;
  t.day_kind = std::clamp(Selection(kDayKind), 0, 8);
  t.any_date = Text(kAnyDate);
  t.declination = Text(kDeclination);
  t.equation_of_time = Text(kEquation);
  t.start_hour = Text(kStartHour);
  t.end_hour = Text(kEndHour);
  if (diagram_) {
    s.height_text = Text(kHeight);
    s.measure_plane = Checked(kPlaneLayerChoice) ? 1 : 0;
    s.plane_layer = LayerOf(kPlaneLayer);
    // Both accessors return references into the settings, so this writes time_layer or equal_layer
    // depending on the dialog.
    LineLayer() = LayerOf(kLineLayer);
    LineLayerOn() = Checked(kLineLayerOn) ? 1 : 0;
  }
  // Called once the new condition texts are in the settings, not before, so that it is never given
  // the new choices together with the old texts.
  ReadConditionNumbers(&s);
  StoreOwn();
  request = pending_;
  pending_ = kRequestNone;
  return true;
}

// --- Time shadows ----------------------------------------------------------

const ui::DialogTemplate& CSunTimeDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "時刻日影図";
    AddConditionRows(t.controls);
    AddPlaneRows(t.controls);
    t.controls.insert(t.controls.end(), {
        {K::GroupBegin, -1, "計算時刻", ""},
        {K::CheckBox, kPitchOn, "計算間隔(&P)", "every pitch from the start to the end hour"},
        {K::EditCombo, kPitch, "", "pitch in minutes", kRow, 6},
        {K::Label, -1, "分", "", kRow},
        {K::CheckBox, kAnyValues, "任意時刻(&F)", "times of day of the list"},
        {K::Edit, kValueText, "", "times of day, comma separated (h:m or hours)", kRow, 24},
        {K::GroupEnd, -1, "", ""},
    });
    AddLineRows(t.controls, "時刻文字列を書く(&T)");
    t.controls.insert(t.controls.end(), {
        {K::Button, kTimeTextSize, "文字サイズ...", "text style of the labels", kRow},
        {K::Button, kSheet, "倍率表(&B)...", "azimuth and magnification sheet"},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    });
    return t;
  }();
  return t;
}

CSunTimeDlg::CSunTimeDlg(SunSettings& settings) : SunDialog(Template(), settings) {}

void CSunTimeDlg::OpenOwn() {
  const SunSettings& s = settings_;
  SetChecked(kPitchOn, s.time_pit == 1);
  SetItems(kPitch, {"5", "10", "15", "30", "60"});
  SetText(kPitch, std::to_string(s.time_pitch));
  SetChecked(kAnyValues, s.time_any == 1);
  SetText(kValueText, s.time_times);
  SetChecked(kWriteTexts, s.time_str != 0);
}

void CSunTimeDlg::OnCommand(int id) {
  if (id == kTimeTextSize) {
    Press(kRequestTextSize);
    return;
  }
  if (id == kSheet) {
    Press(kRequestSheet);
    return;
  }
  SunDialog::OnCommand(id);
}

void CSunTimeDlg::OnControlChanged(int id) {
  // Tested here as well as in the base, because the two cases below are handled before the base is
  // reached; OpenOwn's own SetText calls must not tick these boxes.
  if (filling()) return;
  if (id == kPitch) {
    SetChecked(kPitchOn, true);
    return;
  }
  if (id == kValueText) {
    SetChecked(kAnyValues, true);
    return;
  }
  SunDialog::OnControlChanged(id);
}

bool CSunTimeDlg::CheckOwn() {
  // The pitch is an integer before anything else is looked at.
  if (!ExchangeInt(true, kPitch, &pitch_)) return false;
  double height;
  // The height must be readable even when the plane comes from a layer, because ExchangeData
  // stores its text in either case.
  const int st = ParseLength(Text(kHeight), &height);
  if (st != kFieldOk) {
    return RefuseText(kHeight, kHeightName + Message(st == kFieldEmpty ? kMsgEmpty : kMsgBadChar));
  }
  const bool pit = Checked(kPitchOn), any = Checked(kAnyValues);
  const std::string times = Text(kValueText);
  if (pit && pitch_ < 5) return RefuseText(kPitch, Message(kMsgPitch));
  if (any && times.empty()) return RefuseText(kValueText, Message(kMsgNoTimes));
  // Checked even when the list is not in use, as its text is stored anyway. The colon is allowed
  // for times such as 9:30; the list of durations does not accept it.
  if (!OnlyOf(times, "0123456789,.:")) {
    return RefuseText(kValueText, "計算時刻" + Message(kMsgBadChar));
  }
  // Uses the hours CheckConditions has just stored, and the message names the same two as its
  // limits.
  if (any && !CheckValueList(0, times, start_, end_)) {
    return RefuseText(kValueText, Fill(Message(kMsgTimesRange), FormatClockTime(start_, 3),
                                       FormatClockTime(end_, 3)));
  }
  return true;
}

void CSunTimeDlg::StoreOwn() {
  SunSettings& s = settings_;
  s.time_pit = Checked(kPitchOn) ? 1 : 0;
  s.time_any = Checked(kAnyValues) ? 1 : 0;
  s.time_pitch = pitch_;
  s.time_times = Text(kValueText);
  s.time_str = Checked(kWriteTexts) ? 1 : 0;
}

// --- Equal-time lines ------------------------------------------------------

const ui::DialogTemplate& CSunEqualDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "等時間日影図";
    AddConditionRows(t.controls);
    AddPlaneRows(t.controls);
    static const char* kBoxes[10] = {"  １   時間", "１.５時間", "  ２   時間", "２.５時間",
                                     "  ３   時間", "  ４   時間", "  ５   時間", "  ６   時間",
                                     "  ７   時間", " ８  時間"};
    t.controls.push_back({K::GroupBegin, -1, "計算時間", ""});
    // Ten boxes in two rows of five: numbers 0 and 5 open a row, the others follow with kRow. Box
    // i has the id kFirstHours + i and belongs to equal[i], so captions, ids and the settings
    // array must keep one order.
    for (int i = 0; i < 10; ++i) {
      t.controls.push_back({K::CheckBox, kFirstHours + i, kBoxes[i], "lines of this duration",
                            i % 5 == 0 ? 0u : kRow});
    }
    t.controls.insert(t.controls.end(), {
        {K::CheckBox, kAnyValues, "任意時間(&F)", "durations of the list"},
        {K::Edit, kValueText, "", "durations in hours, comma separated", kRow, 24},
        {K::GroupEnd, -1, "", ""},
    });
    AddLineRows(t.controls, "時間文字列を書く(&T)");
    t.controls.insert(t.controls.end(), {
        {K::Button, kEqualTextSize, "文字サイズ...", "text style of the labels", kRow},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    });
    return t;
  }();
  return t;
}

CSunEqualDlg::CSunEqualDlg(SunSettings& settings) : SunDialog(Template(), settings) {}

void CSunEqualDlg::OpenOwn() {
  const SunSettings& s = settings_;
  for (int i = 0; i < 10; ++i) SetChecked(kFirstHours + i, s.equal[i] != 0);
  SetChecked(kAnyValues, s.equal_any == 1);
  SetText(kValueText, s.equal_times);
  SetChecked(kWriteTexts, s.equal_str != 0);
}

void CSunEqualDlg::OnCommand(int id) {
  if (id == kEqualTextSize) {
    Press(kRequestTextSize);
    return;
  }
  SunDialog::OnCommand(id);
}

void CSunEqualDlg::OnControlChanged(int id) {
  if (filling()) return;
  if (id == kValueText) {
    SetChecked(kAnyValues, true);
    return;
  }
  SunDialog::OnControlChanged(id);
}

bool CSunEqualDlg::CheckOwn() {
  double height;
  const int st = ParseLength(Text(kHeight), &height);
  if (st != kFieldOk) {
    return RefuseText(kHeight, kHeightName + Message(st == kFieldEmpty ? kMsgEmpty : kMsgBadChar));
  }
  const bool any = Checked(kAnyValues);
  const std::string durations = Text(kValueText);
  if (any && durations.empty()) return RefuseText(kValueText, Message(kMsgNoDurations));
  if (!OnlyOf(durations, "0123456789.,")) {
    return RefuseText(kValueText, "計算時間" + Message(kMsgBadChar));
  }
  // Mode 1 checks durations where the time dialog passes 0 for times of day. The message gives the
  // length of the computed day: hours 8 to 16 show 8.
  if (any && !CheckValueList(1, durations, start_, end_)) {
    return RefuseText(kValueText,
                      Fill(Message(kMsgDurationsRange),
                           geometry::FormatDoubleString(end_ - start_, geometry::kDecimalsTrim)));
  }
  return true;
}

void CSunEqualDlg::StoreOwn() {
  SunSettings& s = settings_;
  for (int i = 0; i < 10; ++i) s.equal[i] = Checked(kFirstHours + i) ? 1 : 0;
  s.equal_any = Checked(kAnyValues) ? 1 : 0;
  s.equal_times = Text(kValueText);
  s.equal_str = Checked(kWriteTexts) ? 1 : 0;
}

}  // namespace analysis::sunshadow

namespace analysis::sunshadow {

// --- The shadow chart's conditions -------------------------------------------

const ui::DialogTemplate& CSunChartDlg::Template() {
  // Leaves out the plane and line rows, which matches the false passed for diagram_ in the
  // constructor. Several point controls reuse ids of those rows, so the two groups cannot share
  // one template.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "日影チャート";
    AddConditionRows(t.controls);
    t.controls.insert(t.controls.end(), {
        {K::GroupBegin, -1, "測定点", ""},
        {K::Radio, kPointsPicked, "測定点を図面から指定(&P)", "pick the points in the drawing"},
        {K::Radio, kPointsOfLayer, "指定レイヤの点(&T)", "the points drawn on a layer"},
        {K::EditCombo, kPointLayer, "", "layer of the measurement points", kRow, 16},
    });
    AddSpinArrows(t.controls, kPointLayerSpin, "next or previous layer");
    t.controls.insert(t.controls.end(), {
        {K::Button, kPointLayerPick, "図", "pick the layer in the drawing", kRow},
        {K::GroupEnd, -1, "", ""},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    });
    return t;
  }();
  return t;
}

CSunChartDlg::CSunChartDlg(SunSettings& settings) : SunDialog(Template(), settings, false) {}

void CSunChartDlg::SetPointChoice(int choice) {
  SetChecked(kPointsPicked, choice == 0);
  SetChecked(kPointsOfLayer, choice == 1);
  // The element type is spelled out because adding kSpinDownOffset turns the enumerator into a
  // plain integer; a bare braced list would mix two types and could not be deduced.
  for (int id : std::initializer_list<int>{kPointLayer, kPointLayerSpin, kPointLayerSpin + kSpinDownOffset, kPointLayerPick}) {
    SetEnabled(id, choice == 1);
  }
}

void CSunChartDlg::OpenOwn() {
  // Skips entry 0 as the diagrams do, so row n - 1 is layer n. The base has loaded the table
  // before this call.
  SetItems(kPointLayer, std::vector<std::string>(layer_texts_.begin() + 1, layer_texts_.end()));
  ShowLayerInBox(*this, kPointLayer, layer_texts_, settings_.point_layer);
  SetPointChoice(settings_.measure_point == 1 ? 1 : 0);
}

void CSunChartDlg::OnCommand(int id) {
  if (id == kPointLayerPick) {
    Press(kRequestPointLayer);
    return;
  }
  // Both arrows are handled here, since the base knows only the spins of the plane and line
  // layers.
  if (id == kPointLayerSpin || id == kPointLayerSpin + kSpinDownOffset) {
    StepLayerBox(*this, kPointLayer, id == kPointLayerSpin ? ui::kLineUp : ui::kLineDown,
                 settings_.layer_step, layer_texts_);
    return;
  }
  SunDialog::OnCommand(id);
}

void CSunChartDlg::OnControlChanged(int id) {
  if (filling()) return;
  // Caught before the base, for which 2023 is the line-layer box. Either radio may report, so the
  // choice is derived from the one that did, and SetPointChoice then sets both.
  if (id == kPointsPicked || id == kPointsOfLayer) {
    const bool layer = id == kPointsOfLayer ? Checked(id) : !Checked(id);
    SetPointChoice(layer ? 1 : 0);
    return;
  }
  if (id == kPointLayer) return;
  SunDialog::OnControlChanged(id);
}

void CSunChartDlg::OnLeaveControl(int id) {
  if (id == kPointLayer) {
    // Needed because the base tidies its layer boxes only when diagram_ is true. The place boxes
    // still reach the base below, also when ExchangeData makes the call.
    ShowLayerInBox(*this, kPointLayer, layer_texts_, LayerOf(kPointLayer));
    return;
  }
  SunDialog::OnLeaveControl(id);
}

void CSunChartDlg::StoreOwn() {
  settings_.measure_point = Checked(kPointsOfLayer) ? 1 : 0;
  // Stored whichever radio is ticked, so the layer is there again when the user returns to that
  // choice.
  settings_.point_layer = LayerOf(kPointLayer);
}

}  // namespace analysis::sunshadow
