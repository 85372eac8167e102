/*
 * Describes the style bar as a table of templates, built once and looked up by id, and moves
 * control values between the bar, the settings store and the application's state. SetTool turns a
 * tool into a template id, and current() finds that template's controls. Value then gives what a
 * control shows, while ListSelected and EditChanged take the user's changes back. A control with
 * an application link has its change written to both the store and the application's copy, and the
 * two must stay in step because Value reads the selection type and feather from the copy alone.
 */
#include "imageeditor/tools/style_bar_model.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "imageeditor/processing/colour/paper_texture.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace imageeditor {

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be private to this source.
const char* const kNoStyleOptionsMessage = "このｽﾀｲﾙのｵﾌﾟｼｮﾝはありません";

namespace {

using K = StyleControlKind;

// The stored value is the position in the list, so reordering or inserting items changes the
// meaning of settings already saved. The templates' fallback of 1 picks the second item.
const std::vector<std::string> kTipShapes = {"正方形", "円", "左斜線", "右斜線", "水平線", "垂直線"};
const std::vector<std::string> kShapeKinds = {"四角形", "正方形", "楕円", "円"};

// Builds a list control. The label, section and key are kept as bare pointers, so pass string
// literals or other text that outlives the templates.
StyleControl List(int id, const char* label, std::vector<std::string> items, const char* section,
                  const char* key, int fallback, StyleAppLink link = StyleAppLink::kNone) {
  StyleControl c;
  c.id = id;
  c.label = label;
  c.kind = K::kList;
  c.items = std::move(items);
  c.section = section;
  c.key = key;
  c.fallback = fallback;
  c.link = link;
  return c;
}

// Builds a number control. Within a template the first number uses up-down control 1260 and the
// second 1261, so that two edits do not share one.
StyleControl Number(int id, const char* label, int low, int high, int up_down,
                    const char* section, const char* key, int fallback,
                    StyleAppLink link = StyleAppLink::kNone) {
  StyleControl c;
  c.id = id;
  c.label = label;
  c.kind = K::kNumber;
  c.low = low;
  c.high = high;
  c.up_down = up_down;
  c.section = section;
  c.key = key;
  c.fallback = fallback;
  c.link = link;
  return c;
}

// The item list stays empty here because the names depend on the texture folder; TextureItems
// supplies them at run time.
StyleControl Texture() {
  StyleControl c;
  c.id = 1206;
  c.label = "ﾍﾟｰﾊﾟｰ ﾃｸｽﾁｬ";
  c.kind = K::kTexture;
  c.section = "Brushes";
  c.key = "Texture";
  c.link = StyleAppLink::kTexture;
  return c;
}

// The selection templates 800, 815 and 820 share this one setting, so a feather set for one tool
// holds for the others. Only the up-down id differs, as 815 already uses 1260 for its tolerance.
StyleControl Feather(int up_down) {
  return Number(1212, "平滑度", 0, 20, up_down, "General", "SelectionFeather", 0,
                StyleAppLink::kSelectionFeather);
}

// Map keys are the labelled ids and repeat the id inside the template. No two keys may be
// consecutive, because key + 1 stands for the narrow form of the same template.
std::map<int, StyleTemplate> BuildTemplates() {
  std::map<int, StyleTemplate> t;
  t[800] = {800, "選択",
            {List(1211, "ﾀｲﾌﾟ", kShapeKinds, "General", "SelectionType", 0,
                  StyleAppLink::kSelectionType),
             Feather(1260)}};
  t[820] = {820, "自由選択", {Feather(1260)}};
  t[815] = {815, "自動選択",
            {List(1200, "比較ﾓｰﾄﾞ", {"RGB 値", "色相", "明るさ"}, "MagicWand", "MatchType", 0),
             Number(1201, "許容誤差", 0, 200, 1260, "MagicWand", "Tolerance", 10),
             Feather(1261)}};
  StyleControl zoom;
  zoom.id = 1213;
  zoom.label = "ｽﾞｰﾑ";
  zoom.kind = K::kZoom;
  zoom.items = ZoomBoxItems();
  t[810] = {810, "ｽﾞｰﾑ", {zoom}};
  // The brush tools store size and shape under keys of their own, so changing one tool's size
  // leaves the others alone. The paper texture is a single setting common to them.
  t[825] = {825, "ﾍﾟｲﾝﾄ ﾌﾞﾗｼ",
            {List(1202, "ﾌﾞﾗｼ ﾀｲﾌﾟ", {"標準", "ﾍﾟﾝ", "鉛筆", "ﾏｰｶｰ", "ｸﾚﾖﾝ", "ﾁｮｰｸ", "木炭"},
                  "Brushes", "Type", 0),
             Number(1205, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "Size", 10),
             List(1204, "形状", kTipShapes, "Brushes", "Shape", 1), Texture()}};
  t[830] = {830, "ｸﾛｰﾝ ﾌﾞﾗｼ",
            {List(1203, "位置合せ", {"する", "しない"}, "Brushes", "CloneMode", 0),
             Number(1209, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "CloneSize", 10),
             List(1210, "形状", kTipShapes, "Brushes", "CloneShape", 1),
             Number(1208, "不透明度", 1, 128, 1261, "Brushes", "CloneOpacity", 128), Texture()}};
  StyleControl options;
  options.id = 1230;
  options.label = "ｵﾌﾟｼｮﾝ(&O)...";
  options.kind = K::kButton;
  t[835] = {835, "塗りつぶし",
            {List(1216, "比較ﾓｰﾄﾞ", {"RGB 値", "色相", "明るさ", "なし"}, "FloodFill", "MatchType",
                  0),
             Number(1215, "許容誤差", 0, 200, 1260, "FloodFill", "Tolerance", 20),
             List(1214, "ｽﾀｲﾙ",
                  {"純色", "ﾊﾟﾀｰﾝ", "線形ｸﾞﾗﾃﾞｰｼｮﾝ", "四角形ｸﾞﾗﾃﾞｰｼｮﾝ", "円形ｸﾞﾗﾃﾞｰｼｮﾝ",
                   "放射ｸﾞﾗﾃﾞｰｼｮﾝ"},
                  "FloodFill", "Style", 0),
             options}};
  t[840] = {840, "消しｺﾞﾑ",
            {Number(1218, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "EraserSize", 10),
             List(1217, "形状", kTipShapes, "Brushes", "EraserShape", 1),
             Number(1219, "不透明度", 1, 128, 1261, "Brushes", "EraserOpacity", 128), Texture()}};
  t[845] = {845, "ﾚﾀｯﾁ ﾌﾞﾗｼ",
            {List(1223, "ﾚﾀｯﾁ ﾓｰﾄﾞ", {"明るく", "暗く", "ｿﾌﾄ", "ｼｬｰﾌﾟ", "ｴﾝﾎﾞｽ", "しみ"}, "Brushes",
                  "RetouchMode", 0),
             Number(1222, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "RetouchSize", 10),
             List(1221, "形状", kTipShapes, "Brushes", "RetouchShape", 1),
             Number(1220, "不透明度", 1, 128, 1261, "Brushes", "RetouchOpacity", 128), Texture()}};
  t[850] = {850, "ｴｱﾌﾞﾗｼ",
            {Number(1225, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "AirSize", 10),
             List(1226, "形状", kTipShapes, "Brushes", "AirShape", 1),
             Number(1224, "不透明度", 1, 128, 1261, "Brushes", "AirOpacity", 128), Texture()}};
  t[860] = {860, "直線", {Number(1227, "幅", 1, 100, 1260, "Objects", "LineWidth", 1)}};
  t[865] = {865, "ｼｪｲﾌﾟ ﾂｰﾙ",
            {Number(1228, "幅", 1, 100, 1260, "Objects", "OutlineWidth", 1),
             List(1222, "形状", kShapeKinds, "Objects", "Type", 0),
             List(1229, "ｽﾀｲﾙ", {"輪郭線", "塗りつぶし"}, "Objects", "Style", 0)}};
  t[875] = {875, "ｶﾗｰ消しｺﾞﾑ",
            {Number(1231, "ｻｲｽﾞ", 1, 200, 1260, "Brushes", "ReplacerSize", 10),
             List(1232, "形状", kTipShapes, "Brushes", "ReplacerShape", 1),
             Number(1233, "許容誤差", 0, 200, 1261, "Brushes", "ReplacerTolerance", 20), Texture()}};
  return t;
}

// Built on the first call and never changed afterwards, so pointers into the map, such as those
// StyleTemplateById returns, stay valid until the program ends.
const std::map<int, StyleTemplate>& Templates() {
  static const std::map<int, StyleTemplate> templates = BuildTemplates();
  return templates;
}

struct Help {
  int id;
  const char* prompt;
  const char* tooltip;
};
constexpr Help kHelp[] = {
    {1200, "自動選択ﾂｰﾙが選択範囲の端を見分ける基準を変更します", "比較ﾓｰﾄﾞ"},
    {1201, "選択範囲の端と見なすﾋﾟｸｾﾙ間の差異を変更します", "許容誤差"},
    {1202, "現在のﾌﾞﾗｼのﾀｲﾌﾟを変更します", "ﾀｲﾌﾟ"},
    {1203, "ｸﾛｰﾝ ﾌﾞﾗｼが作動するﾓｰﾄﾞを変更します", "位置合せ"},
    {1204, "現在のﾌﾞﾗｼの形状を変更します", "形状"},
    {1205, "現在のﾌﾞﾗｼのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1206, "現在のﾍﾟｰﾊﾟｰ ﾃｸｽﾁｬを変更します", "ﾃｸｽﾁｬ"},
    {1208, "ｸﾛｰﾝ ﾌﾞﾗｼの不透明度や強さを変更します", "不透明度"},
    {1209, "ｸﾛｰﾝ ﾌﾞﾗｼのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1210, "ｸﾛｰﾝ ﾌﾞﾗｼの形状を変更します", "形状"},
    {1211, "現在の選択範囲のﾀｲﾌﾟを変更します", "ﾀｲﾌﾟ"},
    {1212, "現在の選択範囲の滑らかさを変更します", "平滑度"},
    {1213, "現在の表示の拡大/縮小率です", "拡大/縮小率"},
    {1214, "塗りつぶしのｽﾀｲﾙを変更します", "ｽﾀｲﾙ"},
    {1215, "塗りつぶし ﾂｰﾙの許容誤差を変更します", "許容誤差"},
    {1216, "塗りつぶす範囲の適合条件を変更します", "比較ﾓｰﾄﾞ"},
    {1217, "消しｺﾞﾑ ﾂｰﾙの形状を変更します", "形状"},
    {1218, "消しｺﾞﾑ ﾂｰﾙのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1219, "消しｺﾞﾑ ﾂｰﾙの不透明度や強さを変更します", "不透明度"},
    {1220, "効果の不透明度や強さを変更します", "不透明度"},
    {1221, "ﾚﾀｯﾁ効果の形状を変更します", "形状"},
    {1222, "ﾌﾞﾗｼのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1223, "適用されるﾚﾀｯﾁ効果のﾓｰﾄﾞを変更します", "ﾓｰﾄﾞ"},
    {1224, "ｴｱﾌﾞﾗｼの不透明度を変更します", "不透明度"},
    {1225, "ｴｱﾌﾞﾗｼのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1226, "ｴｱﾌﾞﾗｼの形状を変更します", "形状"},
    {1227, "ﾗｲﾝの幅を変更します", "幅"},
    {1228, "現在のｼｪｲﾌﾟの輪郭線の幅を変更します", "輪郭線の幅"},
    {1229, "現在のｼｪｲﾌﾟのｽﾀｲﾙを変更します", "ｽﾀｲﾙ"},
    {1230, "現在の塗りつぶしｽﾀｲﾙのｵﾌﾟｼｮﾝを変更します", "ｵﾌﾟｼｮﾝ"},
    {1231, "ｶﾗｰ消しｺﾞﾑのｻｲｽﾞを変更します", "ｻｲｽﾞ"},
    {1232, "ｶﾗｰ消しｺﾞﾑの形状を変更します", "形状"},
    {1233, "ｶﾗｰ消しｺﾞﾑの許容誤差を変更します", "許容誤差"},
};

// A linear search of the table; null for an id without an entry, which the two callers turn into
// an empty text.
const Help* FindHelp(int id) {
  for (const Help& h : kHelp)
    if (h.id == id) return &h;
  return nullptr;
}

int LabelledTemplateOf(int tool) {
  switch (tool) {
    case kToolSelect: return 800;
    case kToolFreehand: return 820;
    case kToolWand: return 815;
    case kToolPaintbrush: return 825;
    case kToolClone: return 830;
    case kToolFill: return 835;
    case kToolEraser: return 840;
    case kToolRetouch: return 845;
    case kToolAirbrush: return 850;
    case kToolLine: return 860;
    case kToolShape: return 865;
    case kToolReplacer: return 875;
    // Any tool not listed above gets the zoom box template.
    default: return 810;
  }
}

}  // namespace

int StyleTemplateIdFor(int tool, bool titles) {
  return LabelledTemplateOf(tool) + (titles ? 0 : 1);
}

const StyleTemplate* StyleTemplateById(int id) {
  const auto& all = Templates();
  auto it = all.find(id);
  // A narrow id is found through its labelled neighbour: 841 is not a key, so 840 is tried. The
  // initial template id 0 matches neither 0 nor -1, so current() is null until SetTool has run.
  if (it == all.end()) it = all.find(id - 1);
  return it == all.end() ? nullptr : &it->second;
}

std::string_view StyleControlPrompt(int id) {
  const Help* h = FindHelp(id);
  return h ? h->prompt : "";
}

std::string_view StyleControlTooltip(int id) {
  const Help* h = FindHelp(id);
  return h ? h->tooltip : "";
}

const std::vector<std::string>& ZoomBoxItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v;
    // Indices 0 to 14 hold the magnifications 16 down to 2, index 15 the actual size and 16 to 30
    // the reductions 1/2 to 1/16. ZoomBoxIndex and ZoomStepOfIndex rely on this order.
    for (int k = 16; k >= 2; --k) v.push_back(std::to_string(k) + " 倍");
    v.push_back("実寸");
    for (int k = 2; k <= 16; ++k) v.push_back("1/" + std::to_string(k) + " 倍");
    return v;
  }();
  return items;
}

int ZoomBoxIndex(std::optional<int> step) {
  if (!step) return 15;
  const int s = std::clamp(*step, -16, 16);
  // Step 16 gives index 0 and step 2 index 14; on the other side -2 gives 16 and -16 gives 30.
  // Steps 1, 0 and -1 all land on 15, the actual size.
  if (s > 0) return 16 - s;
  if (s < 0) return 14 - s;
  return 15;
}

int ZoomStepOfIndex(int index) {
  // The inverse mapping: index 15 gives step 1 and index 16 gives -2, so 0 and -1 are never
  // returned. The clamp holds an index outside the list to the nearest end, such as -1 to step 16.
  const int step = index <= 15 ? 16 - index : 14 - index;
  return std::clamp(step, -16, 16);
}

// Keeps only a pointer to the application state, which must outlive the model.
StyleBarModel::StyleBarModel(QrxAppState& app, std::filesystem::path papers)
    : app_(&app), papers_(papers.empty() ? FindPapersFolder() : std::move(papers)) {}

bool StyleBarModel::titles() const {
  return app_->settings->GetInt("StyleBar", "Titles", 1) != 0;
}

bool StyleBarModel::SetTool(int tool) {
  const int id = StyleTemplateIdFor(tool, titles());
  // The id also depends on the titles setting, so switching labels on or off reports a change even
  // for the same tool. Two tools that share the zoom template count as no change, and the last
  // stroke's end is then kept.
  if (id == template_id_) return false;
  template_id_ = id;
  app_->paint.last_point_set = false;
  return true;
}

int StyleBarModel::Value(const StyleControl& control) const {
  switch (control.link) {
    case StyleAppLink::kSelectionType:
      return std::clamp(app_->tools.selection_type, 0, static_cast<int>(control.items.size()) - 1);
    case StyleAppLink::kSelectionFeather:
      return std::clamp(app_->tools.selection_feather, control.low, control.high);
    default: break;
  }
  const int stored = app_->settings->GetInt(control.section, control.key, control.fallback);
  switch (control.kind) {
    case K::kList: return std::clamp(stored, 0, static_cast<int>(control.items.size()) - 1);
    case K::kNumber: return std::clamp(stored, control.low, control.high);
    // A texture number has no upper limit here, since the control itself does not know how many
    // textures the folder holds.
    case K::kTexture: return std::max(stored, 0);
    default: return 0;
  }
}

void StyleBarModel::ListSelected(const StyleControl& control, int index) {
  if (control.kind != K::kList && control.kind != K::kTexture) return;
  // The index is narrowed to 16 bits and stored without a range check; Value does the clamping
  // when it is read back.
  const auto value = static_cast<std::int16_t>(index);
  app_->settings->WriteInt(control.section, control.key, value);
  if (control.link == StyleAppLink::kSelectionType) app_->tools.selection_type = value;
  // The number and the loaded texture are updated together, so that the application's texture
  // follows the chosen number at once.
  if (control.link == StyleAppLink::kTexture) {
    app_->paper_texture_number = value;
    LoadPaperTexture(papers_, value, &app_->paper_texture);
  }
}

std::optional<int> StyleBarModel::EditChanged(const StyleControl& control,
                                              std::string_view text) {
  if (control.kind != K::kNumber) return std::nullopt;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits once the outer spaces are gone. Empty text, "-5", "+5", "12px"
  // and a number too large for unsigned are all refused before anything is written.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  // Clamping happens while the number is still unsigned, so 3000000000 becomes the upper limit
  // instead of turning negative in the cast. This needs low to be zero or more. For a size of 1 to
  // 200, "250" stores 200 and "0" stores 1.
  const int value =
      static_cast<int>(std::clamp<unsigned>(number, static_cast<unsigned>(control.low),
                                            static_cast<unsigned>(control.high)));
  app_->settings->WriteInt(control.section, control.key, value);
  // Value shows the feather from this copy, not from the store, so leaving it out would make the
  // bar show the old number.
  if (control.link == StyleAppLink::kSelectionFeather) app_->tools.selection_feather = value;
  return value;
}

// The leading entry takes index 0, so the first texture name has index 1; ListSelected passes that
// index on as the texture number. The names are fetched anew on each call and converted from code
// page 932.
std::vector<std::string> StyleBarModel::TextureItems() const {
  std::vector<std::string> items{"なし"};
  for (const std::string& name : PaperTextureNames(papers_))
    items.push_back(platform::Cp932ToUtf8(name));
  return items;
}

}  // namespace imageeditor
