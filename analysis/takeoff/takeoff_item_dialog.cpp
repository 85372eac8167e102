/*
 * Edits one takeoff master item through a dialog whose public members are its data. OnInitDialog
 * loads the attribute tables, supplies defaults and fills the lists, then Show copies the members
 * into the controls; OnOK checks the controls and copies them back. List entries are matched by
 * position, so the choice tables, the list filling and the reading back must agree on the same
 * numbering. The ID, name and unit members hold CP932 while the controls take UTF-8, so they are
 * converted in both directions. The figure and attribute-list buttons also leave through OnOK,
 * with a flag that relaxes its checks.
 */
#include "analysis/takeoff/takeoff_item_dialog.h"

#include <algorithm>
#include <climits>

#include "analysis/takeoff/takeoff_item.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/takeoff_settings.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace analysis::takeoff {

namespace {

// The number at the front of the first `chars` characters, clamped.
int LeadingNumber(std::string_view text, std::size_t chars, int low, int high) {
  // Cutting the text first keeps the rest of a box text out of the parse: "16:0.50" with three
  // characters becomes "16:". The clamp runs on the long, before the cast, so a huge typed number
  // cannot wrap when narrowed to int.
  const long value = platform::ParseLong(text.substr(0, std::min(chars, text.size())));
  return static_cast<int>(std::clamp<long>(value, low, high));
}

// The position here is the entry number in the classify box, and the value is what the item
// stores. The values are not in ascending order (128 comes before 64), so convert through the
// table and not by shifting the entry number. Entry 0 must stay "none": Show falls back to it and
// OnControlChanged skips it.
const struct {
  const char* text;
  int value;
} kClassifyChoices[] = {{"なし", 0},  {"レイヤ", 2},      {"カラー", 4}, {"線種", 8},
                        {"線幅", 16}, {"グループ", 32}, {"塗りカラー", 128}, {"材質", 64}};

// Gives the check box that belongs to one match flag, or -1 for a value that is not a single known
// flag.
int CheckOfFlag(int flag) {
  switch (flag) {
    case kMatchLayer: return CTakeOffItemDlg::kLayerCheck;
    case kMatchColor: return CTakeOffItemDlg::kColorCheck;
    case kMatchLineType: return CTakeOffItemDlg::kLineTypeCheck;
    case kMatchWidth: return CTakeOffItemDlg::kWidthCheck;
    case kMatchGroup: return CTakeOffItemDlg::kGroupCheck;
    case kMatchFill: return CTakeOffItemDlg::kFillCheck;
    case kMatchMaterial: return CTakeOffItemDlg::kMaterialCheck;
    default: return -1;
  }
}

// Same order as checks[] in the class and kValueIds in OnControlChanged. All three are walked with
// one index, and OnOK relies on index 4 being the group, so reorder them together.
constexpr int kCheckIds[7] = {CTakeOffItemDlg::kLayerCheck, CTakeOffItemDlg::kColorCheck,
                              CTakeOffItemDlg::kLineTypeCheck, CTakeOffItemDlg::kWidthCheck,
                              CTakeOffItemDlg::kGroupCheck, CTakeOffItemDlg::kFillCheck,
                              CTakeOffItemDlg::kMaterialCheck};

// Both ends are included, so entry i holds first + i. Callers add or subtract that first number to
// get from a selection to a value.
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> items;
  for (int n = first; n <= last; ++n) items.push_back(std::to_string(n));
  return items;
}

}  // namespace

// The kind is 1-based and kind_index is 0-based, so callers pass kind_index + 1. An unset
// kind_index of -1 becomes 0 and gives an empty list; check for that before taking front().
std::vector<UnitChoice> UnitChoices(int kind) {
  const char* texts = nullptr;
  std::vector<int> codes;
  switch (kind) {
    // Texts and codes pair up by position and the loop below counts the codes, so a unit needs an
    // entry in both. Pieces have no distinct codes; each gets 0.
    case kCountPieces: texts = "本,個,台,組,式,ヶ所,か所"; codes = {0, 0, 0, 0, 0, 0, 0}; break;
    case kCountLength: texts = "m,cm,mm,km,間,尺,寸"; codes = {17, 18, 19, 16, 23, 24, 25}; break;
    case kCountArea: texts = "m2,cm2,mm2,km2,坪,畳,ha"; codes = {33, 34, 35, 32, 48, 52, 49}; break;
    default: return {};
  }
  std::vector<UnitChoice> choices;
  std::string_view rest = texts;
  for (int code : codes) {
    // For "m,cm,..." the first pass takes "m" with code 17 and leaves "cm,...". At the last unit
    // find returns npos, so substr takes the whole remainder and rest becomes empty.
    const std::size_t comma = rest.find(',');
    choices.push_back({platform::Utf8ToCp932(rest.substr(0, comma)), code});
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return choices;
}

// Built on the first call and shared afterwards. The entry number in the command box is the index
// into this vector: Show looks up the entry by id and OnOK turns the entry back into an id.
const std::vector<DrawCommandChoice>& DrawCommandChoices() {
  static const std::vector<DrawCommandChoice> choices = {
      {32784, "点を描く"}, {32785, "線分を描く"}, {32786, "円を描く"}, {32787, "円弧を描く"},
      {32788, "線分で円を描く"}, {32789, "線分で円弧を描く"}, {33298, "接線を描く"},
      {33302, "接円を描く"}, {33287, "楕円を描く"}, {33288, "楕円弧を描く"},
      {32790, "正多角形を描く"}, {33023, "矩形を描く"}, {32792, "ポリラインで線を描く"},
      {32793, "スプライン曲線(2次,3次)を描く"}, {32794, "ベジェ曲線を描く"},
      {32796, "二重線を描く"}, {32797, "指定した図形に平行な線を引く"}, {32798, "矢印を描く"},
      {32800, "破断線を描く"}, {32805, "文字を書く"}, {33128, "図形のコピーとペースト"},
      {32962, "登録済みのブロックを配置する"}, {32964, "ブロックの一覧表を表示する"},
      {33297, "シンボルの挿入"}, {33310, "図面に画像(BMP/TIF/JPG)を挿入"},
      {32970, "データをパッケージとしてまとめる"}, {33018, "閉領域を判定し塗りつぶす"},
      {32826, "角を線、円弧で丸める"}, {32829, "線・円・円弧を平行に複写する"},
      {32830, "２本の線分間を角度、距離で等分割する"},
      {32972, "線分やスプライン、ベジェをポリラインにする"}};
  return choices;
}

// Built once and shared by every instance; the constructor hands it to the base class. The control
// ids must match the constants in the class, because the handlers tell the controls apart by them.
const ui::DialogTemplate& CTakeOffItemDlg::Template() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "数量集計アイテム";
    t.controls = {
        {K::Label, -1, "ID番号(&I)", ""},
        {K::Edit, kId, "", "ID number", 0, 12, 0, 63},
        {K::Label, -1, "項目名(&N)", "", ui::kControlSameRow},
        {K::Edit, kName, "", "item name", ui::kControlSameRow, 24, 0, 127},
        {K::Label, -1, "集計種別(&K)", ""},
        {K::ComboBox, kKind, "", "count kind"},
        {K::Label, -1, "単位表示(&U)", "", ui::kControlSameRow},
        {K::EditCombo, kUnit, "", "unit, optionally followed by [number picture]",
         ui::kControlSameRow, 0, 0, 63},
        {K::GroupBegin, -1, "属性", ""},
        {K::CheckBox, kLayerCheck, "レイヤ(&L)", ""},
        {K::EditCombo, kLayer, "", "layer", ui::kControlSameRow, 20},
        {K::Button, kLayerFree, "*", "the next free layer", ui::kControlSameRow},
        {K::CheckBox, kColorCheck, "カラー(&C)", ""},
        {K::ComboBox, kColor, "", "colour", ui::kControlSameRow},
        {K::CheckBox, kLineTypeCheck, "線種(&T)", ""},
        {K::ComboBox, kLineType, "", "line type", ui::kControlSameRow},
        {K::CheckBox, kWidthCheck, "線幅(&W)", ""},
        {K::EditCombo, kWidth, "", "width", ui::kControlSameRow},
        {K::CheckBox, kGroupCheck, "ｸﾞﾙｰﾌﾟ(&G)", ""},
        {K::Edit, kGroup, "", "group", ui::kControlSameRow, 8, 0, 11},
        {K::Button, kGroupFree, "*", "the next free group", ui::kControlSameRow},
        {K::CheckBox, kFillCheck, "塗カラー(&F)", ""},
        {K::ComboBox, kFill, "", "fill colour (253: RGB)", ui::kControlSameRow},
        {K::Button, kFillSystem, "C", "choose the fill colour", ui::kControlSameRow},
        {K::Button, kFillList, "L", "fill colour from the colour list", ui::kControlSameRow},
        {K::CheckBox, kMaterialCheck, "材質(&M)", ""},
        {K::EditCombo, kMaterial, "", "material", ui::kControlSameRow},
        {K::Button, kMaterialFree, "*", "the next free material", ui::kControlSameRow},
        {K::GroupEnd, -1, "", ""},
        {K::Button, kFromFigure, "図形から(&D)", "take the attributes from a figure"},
        {K::Button, kFromAttributeList, "属性ﾘｽﾄ(&Z)...", "take them from the attribute list",
         ui::kControlSameRow},
        {K::Button, kCurrentAttributes, "ｱｸﾃｨﾌﾞ参照(&V)", "the drawing's current attributes",
         ui::kControlSameRow},
        {K::Label, -1, "仕分け属性(&S)", ""},
        {K::ComboBox, kClassify, "", "classify the counts by"},
        {K::CheckBox, kDrawCheck, "作図ｺﾏﾝﾄﾞ(&R)", ""},
        {K::ComboBox, kDrawCommand, "", "drawing command", ui::kControlSameRow},
        {K::Button, 1, "OK", "", ui::kControlDefault},
        {K::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return t;
  }();
  return t;
}

namespace {

// Tells the shared attribute boxes which of this dialog's controls they work on, so that
// boxes_.Command can recognise the "*", "C" and "L" buttons.
commands::layer::AttributeBoxIds ItemBoxIds() {
  commands::layer::AttributeBoxIds ids;
  ids.layer = CTakeOffItemDlg::kLayer;
  ids.layer_free = CTakeOffItemDlg::kLayerFree;
  ids.group = CTakeOffItemDlg::kGroup;
  ids.group_free = CTakeOffItemDlg::kGroupFree;
  ids.fill = CTakeOffItemDlg::kFill;
  ids.fill_system = CTakeOffItemDlg::kFillSystem;
  ids.fill_list = CTakeOffItemDlg::kFillList;
  ids.material = CTakeOffItemDlg::kMaterial;
  ids.material_free = CTakeOffItemDlg::kMaterialFree;
  return ids;
}

}  // namespace

// boxes_ receives this dialog while it is still being built. Its document and tables are set
// later, in OnInitDialog.
CTakeOffItemDlg::CTakeOffItemDlg() : ui::CCommandDialog(Template()), boxes_(*this, ItemBoxIds()) {}

// Depends on boxes_.tables, so it gives the drawing's texts only after OnInitDialog has loaded
// them.
std::string CTakeOffItemDlg::LayerText(int n) const {
  return commands::layer::LayerBoxText(boxes_.tables, n);
}

// The table is indexed by the width number itself and holds hundredths: an entry of 25 for width 3
// gives "3:0.25". Without a drawing or table the value shows as 0.00. n is not checked here, so
// callers clamp it to 1-16 first.
std::string CTakeOffItemDlg::WidthText(int n) const {
  double value = 0.0;
  if (drawing && drawing->width_table())
    value = drawing->width_table()[n].Get<std::uint16_t>(0) * 0.01;
  return std::to_string(n) + ":" + platform::FormatC("%.2f", value);
}

std::string CTakeOffItemDlg::MaterialText(int n) const {
  return commands::layer::MaterialBoxText(boxes_.tables, n);
}

// Rebuilds the unit list for the current kind_index, so call it after each change of that member.
void CTakeOffItemDlg::FillUnits() {
  std::vector<std::string> texts;
  for (const UnitChoice& c : UnitChoices(kind_index + 1)) texts.push_back(platform::Cp932ToUtf8(c.text));
  SetItems(kUnit, std::move(texts));
}

void CTakeOffItemDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The tables must be in place before LayerText and MaterialText build the lists below.
  boxes_.document = drawing;
  boxes_.tables = drawing ? commands::layer::AttributeBoxTables::FromDocument(*drawing)
                          : commands::layer::AttributeBoxTables{};
  platform::Profile* p = TakeOffSettings();
  SetItems(kKind, {"個数", "長さ", "面積"});
  // A stored default applies only when the caller left the kind unset. It has to be settled before
  // FillUnits and the default unit, which both depend on it.
  if (kind_index < 0 && p) kind_index = p->GetInt(kTakeOffSection, "DefaultCountType", kind_index);
  if (kind_index > 2) kind_index = -1;
  FillUnits();
  if (unit.empty() && p) unit = platform::Utf8ToCp932(p->GetString(kTakeOffSection, "DefaultCountUnit", ""));
  // With kind_index between 0 and 2 the list is not empty, so front() is valid. An unset kind
  // leaves the unit blank.
  if (unit.empty() && kind_index >= 0) unit = UnitChoices(kind_index + 1).front().text;
  // Offers the number after the last one used, but only for an item without an ID. IDNo is not
  // advanced here; OnOK does that, so cancelling uses up no number. At INT_MAX the number is
  // repeated, since adding one would overflow.
  if (p && p->GetInt(kTakeOffSection, "IDAutoNumber", 0) && id.empty()) {
    const std::string format = p->GetString(kTakeOffSection, "IDNoFormat", "%04d");
    const int last = p->GetInt(kTakeOffSection, "IDNo", 0);
    id = FormatAutoId(format, last < INT_MAX ? last + 1 : last);
    p->WriteString(kTakeOffSection, "IDNoFormat", format);
    p->WriteInt(kTakeOffSection, "IDAutoNumber", 1);
  }
  std::vector<std::string> layers, widths, materials;
  // Layers and widths start at 1, so entry = number - 1. Materials start at 0, so entry and number
  // are equal. Show, OnLeaveControl and OnOK count on these starts.
  for (int n = 1; n <= 255; ++n) layers.push_back(LayerText(n));
  for (int n = 1; n <= 16; ++n) widths.push_back(WidthText(n));
  for (int n = 0; n <= 200; ++n) materials.push_back(MaterialText(n));
  SetItems(kLayer, std::move(layers));
  SetItems(kColor, Numbers(1, 252));
  SetItems(kLineType, Numbers(1, 32));
  SetItems(kWidth, std::move(widths));
  SetItems(kFill, Numbers(0, 253));
  SetItems(kMaterial, std::move(materials));
  std::vector<std::string> classify_texts, commands;
  for (const auto& c : kClassifyChoices) classify_texts.push_back(c.text);
  SetItems(kClassify, std::move(classify_texts));
  for (const DrawCommandChoice& c : DrawCommandChoices()) commands.push_back(c.text);
  SetItems(kDrawCommand, std::move(commands));
  // Must come last, because selections can be set only in lists that are already filled.
  Show();
}

// Copies the members into the controls and brings out-of-range numbers into the range of their
// lists.
void CTakeOffItemDlg::Show() {
  SetText(kId, platform::Cp932ToUtf8(id));
  SetText(kName, platform::Cp932ToUtf8(name));
  SetSelection(kKind, kind_index);
  SetText(kUnit, platform::Cp932ToUtf8(unit));
  // Layer, width and material are corrected in the members too, because the same number then feeds
  // both the text and the selection. Colour, line type and fill colour are clamped just for the
  // selection.
  layer = std::clamp(layer, 1, 255);
  SetText(kLayer, LayerText(layer));
  SetSelection(kLayer, layer - 1);
  SetSelection(kColor, std::clamp(color, 1, 252) - 1);
  SetSelection(kLineType, std::clamp(line_type, 1, 32) - 1);
  width = std::clamp(width, 1, 16);
  SetText(kWidth, WidthText(width));
  SetSelection(kWidth, width - 1);
  // A negative group shows as a blank box. OnOK leaves the member alone when the box is blank, so
  // the value survives a round trip.
  SetText(kGroup, group >= 0 ? std::to_string(group) : "");
  SetSelection(kFill, std::clamp(fill_color, 0, 253));
  material = std::clamp(material, 0, 200);
  SetText(kMaterial, MaterialText(material));
  SetSelection(kMaterial, material);
  for (int i = 0; i < 7; ++i) SetChecked(kCheckIds[i], checks[i] != 0);
  // A classify value missing from the table shows as entry 0, "none".
  int classify_entry = 0;
  for (int i = 0; i < static_cast<int>(std::size(kClassifyChoices)); ++i)
    if (kClassifyChoices[i].value == classify) classify_entry = i;
  SetSelection(kClassify, classify_entry);
  const auto& commands = DrawCommandChoices();
  // An id below 1 or not in the list gives entry -1: nothing is selected and the check box is
  // cleared.
  int entry = -1;
  for (int i = 0; i < static_cast<int>(commands.size()); ++i)
    if (draw_command >= 1 && commands[i].id == draw_command) entry = i;
  SetSelection(kDrawCommand, entry);
  SetChecked(kDrawCheck, entry >= 0);
}

void CTakeOffItemDlg::OnControlChanged(int control) {
  // Choosing an attribute's value makes it a filter when "bEditCheck" is on.
  constexpr int kValueIds[7] = {kLayer, kColor, kLineType, kWidth, kGroup, kFill, kMaterial};
  // Missing application settings count as the option being on.
  for (int i = 0; i < 7; ++i) {
    if (control != kValueIds[i]) continue;
    const AppSettings* app_settings = TheAppSettings();
    if (!app_settings || app_settings->bEditCheck) SetChecked(kCheckIds[i], true);
    return;
  }
  // The old unit belongs to the old kind, so it is replaced by the first unit of the new one:
  // changing to 長さ puts "m" in the box.
  if (control == kKind) {
    kind_index = Selection(kKind);
    FillUnits();
    const auto choices = UnitChoices(kind_index + 1);
    SetText(kUnit, choices.empty() ? "" : platform::Cp932ToUtf8(choices.front().text));
  } else if (control == kClassify) {
    // Classifying by an attribute separates its values, while its check box filters on a single
    // value, so the filter is switched off. Entry 0 names no attribute and is skipped.
    const int entry = Selection(kClassify);
    if (entry > 0 && entry < static_cast<int>(std::size(kClassifyChoices)))
      SetChecked(CheckOfFlag(kClassifyChoices[entry].value), false);
  } else if (control == kDrawCommand) {
    if (Selection(kDrawCommand) >= 0) SetChecked(kDrawCheck, true);
  }
}

// Turns whatever was typed into the full text of a number in range. Typing 300 as the layer gives
// layer 255 and selects entry 254; for material, the entry is the number itself.
void CTakeOffItemDlg::OnLeaveControl(int control) {
  if (control == kLayer) {
    const int n = LeadingNumber(Text(kLayer), 4, 1, 255);
    SetText(kLayer, LayerText(n));
    SetSelection(kLayer, n - 1);
  } else if (control == kWidth) {
    const int n = LeadingNumber(Text(kWidth), 3, 1, 16);
    SetText(kWidth, WidthText(n));
    SetSelection(kWidth, n - 1);
  } else if (control == kMaterial) {
    const int n = LeadingNumber(Text(kMaterial), 3, 0, 200);
    SetText(kMaterial, MaterialText(n));
    SetSelection(kMaterial, n);
  }
}

void CTakeOffItemDlg::OnCommand(int control) {
  // The boxes work on their own copy of the RGB value. It is handed over before the command and
  // taken back only if the boxes handled it.
  boxes_.values.fill_rgb = static_cast<std::uint32_t>(fill_rgb);
  if (boxes_.Command(control)) {
    fill_rgb = static_cast<int>(boxes_.values.fill_rgb);
  } else if (control == kFromFigure) {
    // The flag must be set before OnOK, which reads it to accept an item that has no name yet. If
    // OnOK refuses, it clears the flag again.
    from_figure = 1;
    OnOK();
  } else if (control == kFromAttributeList) {
    from_attribute_list = 1;
    OnOK();
  } else if (control == kCurrentAttributes && drawing) {
    // Fills the controls; apart from the RGB value, the members follow in OnOK. A colour, line
    // type or width of 0 or less leaves its box as it was.
    const document::CurrentAttributes& a = drawing->current_attributes();
    SetText(kLayer, LayerText(std::clamp<int>(a.layer, 1, 255)));
    if (a.color > 0) SetSelection(kColor, std::min<int>(a.color, 252) - 1);
    if (a.ltype > 0) SetSelection(kLineType, std::min<int>(a.ltype, 32) - 1);
    if (a.width > 0) SetText(kWidth, WidthText(std::min<int>(a.width, 16)));
    SetText(kGroup, std::to_string(a.group));
    SetSelection(kFill, std::min<int>(a.fillcolor, 253));
    // The RGB value has no control of its own, so it goes straight into the member, and only when
    // the fill colour is the one that means RGB.
    if (a.fillcolor == kRgbFillColor) fill_rgb = static_cast<int>(a.fillrgb);
    SetText(kMaterial, MaterialText(std::min<int>(a.material, 200)));
  } else {
    ui::CCommandDialog::OnCommand(control);
  }
}

// Checks first and stores afterwards: a refused name, ID or unit leaves those members as they
// were. Requests pass through here too, so that what was typed so far is kept for the next
// showing.
void CTakeOffItemDlg::OnOK() {
  const std::string typed_name = platform::Utf8ToCp932(Text(kName));
  const std::string typed_id = platform::Utf8ToCp932(Text(kId));
  const std::string typed_unit = platform::Utf8ToCp932(Text(kUnit));
  const bool request = from_figure || from_attribute_list;
  // Clears both requests, so a later plain OK is not taken for one. An empty message means a beep
  // instead of a box; either way the focus goes to the control at fault.
  auto refuse = [&](int control, std::string_view message) {
    from_figure = from_attribute_list = 0;
    if (!message.empty())
      platform::UserServices().MessageBox(message, "", platform::kMbOk | platform::kMbIconExclamation);
    else
      platform::ErrorBeep();
    RequestFocus(control);
  };
  if (typed_name.empty() && !request) return refuse(kName, "項目名を入力してください.");
  const struct {
    int control;
    const std::string& text;
    TextRole role;
  } texts[] = {{kName, typed_name, TextRole::Name},
               {kId, typed_id, TextRole::Id},
               {kUnit, typed_unit, TextRole::Unit}};
  // Tested as CP932, the form that gets stored. The first refused text ends the check, in the
  // order name, ID, unit.
  for (const auto& t : texts)
    if (!IsStorableText(t.text, t.role)) return refuse(t.control, RefusedTextMessage(t.role));
  for (int i = 0; i < 7; ++i) checks[i] = Checked(kCheckIds[i]) ? 1 : 0;
  const long typed_group = platform::ParseLong(Text(kGroup));
  // The group range matters here only if the group filter is ticked and this is no request.
  // Otherwise the number is clamped below, so 70000 becomes 65535. checks[] must be filled before
  // this test.
  if (checks[4] && !request && (typed_group < 0 || typed_group > 65535)) return refuse(kGroup, {});
  name = typed_name;
  id = typed_id;
  unit = typed_unit;
  kind_index = Selection(kKind);
  // Read from the text and not from the selection, so a number typed just before OK counts even if
  // OnLeaveControl has not run.
  layer = LeadingNumber(Text(kLayer), 4, 1, 255);
  // These lists start at 1, hence the + 1. Without a selection the previous value stays.
  if (Selection(kColor) >= 0) color = Selection(kColor) + 1;
  if (Selection(kLineType) >= 0) line_type = Selection(kLineType) + 1;
  width = LeadingNumber(Text(kWidth), 3, 1, 16);
  if (Selection(kFill) >= 0) fill_color = std::min(Selection(kFill), kRgbFillColor);
  if (!Text(kGroup).empty()) group = static_cast<int>(std::clamp<long>(typed_group, 0, 65535));
  material = LeadingNumber(Text(kMaterial), 3, 0, 200);
  // Compares the unit without its number picture, in CP932 on both sides. For an area, "m2" gives
  // code 33.
  const std::string shown = SplitUnitText(unit).shown;
  for (const UnitChoice& c : UnitChoices(kind_index + 1))
    if (c.text == shown) {
      unit_code = c.code;
      break;
    }
  const int command_entry = Selection(kDrawCommand);
  // No selection is stored as 0, which Show treats as no command.
  draw_command = command_entry >= 0 ? DrawCommandChoices()[command_entry].id : 0;
  const int classify_entry = Selection(kClassify);
  classify = classify_entry >= 0 ? kClassifyChoices[classify_entry].value : 0;
  // The kind and unit become the defaults for the next item that has none. An unset kind or blank
  // unit does not overwrite the stored ones.
  if (platform::Profile* p = TakeOffSettings()) {
    if (kind_index >= 0) p->WriteInt(kTakeOffSection, "DefaultCountType", kind_index);
    if (!unit.empty()) p->WriteString(kTakeOffSection, "DefaultCountUnit", platform::Cp932ToUtf8(unit));
    if (p->GetInt(kTakeOffSection, "IDAutoNumber", 0) && !id.empty()) {
      const long number = std::clamp<long>(platform::ParseLong(id), 0, INT_MAX);
      // IDNo only rises. With 12 stored, an ID that parses to 15 makes it 15 and the next offer
      // 16; an ID of 3 changes nothing.
      if (number > p->GetInt(kTakeOffSection, "IDNo", 0)) p->WriteInt(kTakeOffSection, "IDNo", static_cast<int>(number));
    }
  }
  // Comes last, so the members are complete when the dialog ends.
  ui::CCommandDialog::OnOK();
}

}  // namespace analysis::takeoff
