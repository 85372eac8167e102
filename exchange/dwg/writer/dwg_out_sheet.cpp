/*
 * Lets the user edit copies of the DWG/DXF write settings and name tables on a sheet of six pages,
 * and copies them back to the caller only on OK. Static templates describe the pages, and each
 * page model forwards its events with its index to the sheet, which holds all the state. Names and
 * colours go into the copied tables as they change, while most general options are read when that
 * page is left and again on OK. Entering a page refills its controls from the copies, and filling_
 * keeps that refilling from being taken as user input.
 */
#include "exchange/dwg/writer/dwg_out_sheet.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace exchange::dwg {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

// The rows of a name page: how many, the first entry shown and the ids of
// each row's number, drawing name and output name (0: none).
struct RowLayout {
  // This must match the length of drawing_ids and output_ids, and of number_ids unless that is
  // empty, since rows index them without a check.
  int rows;
  // Lower bound of scrolling as well as the starting point: with 1, entry 0 of the table is never
  // shown or edited here.
  int first_entry;
  // Ids are unique only within a page: layers and line types both use 1201 to 1229, and 1244 is an
  // output name on the block page but a drawing name on the font page. An id therefore has to be
  // looked up in the layout of its own page.
  std::vector<int> number_ids, drawing_ids, output_ids;
};

// Consecutive ids, so Run(1201, 9) gives 1201 to 1209.
std::vector<int> Run(int first, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + i);
  return ids;
}

// The layouts are function statics because the page templates below call this while the file's
// globals are still being initialised. A page without rows (general, colour) falls to the font
// layout, so callers have to rule those out first, usually through NamesOf.
const RowLayout& LayoutOf(int page) {
  static const RowLayout kLayers{9, 1, Run(1201, 9), Run(1211, 9), Run(1221, 9)};
  // The number ids are listed singly because they are not consecutive: 1254 is left out.
  static const RowLayout kBlocks{9, 0, {1252, 1253, 1255, 1256, 1257, 1258, 1259, 1260, 1261},
                                 Run(1234, 9), Run(1243, 9)};
  static const RowLayout kLinetypes{9, 1, Run(1201, 9), Run(1211, 9), Run(1221, 9)};
  static const RowLayout kFonts{10, 0, {}, Run(1244, 10), Run(1234, 10)};
  switch (page) {
    case kLayerTab: return kLayers;
    case kBlockTab: return kBlocks;
    case kLinetypeTab: return kLinetypes;
    default: return kFonts;
  }
}

// The built-in line type names the line type page offers.
const std::vector<std::string>& BuiltInLinetypeNames() {
  static const std::vector<std::string> names = {"CONTINUOUS", "HIDDEN", "DOT",    "CENTER", "DIVIDE",
                                                 "DASHED",     "DASHDOT", "BORDER", "PHANTOM", "DOT2"};
  return names;
}

// Both ends are included, so the item at position p stands for the number from + p. The colour
// page relies on this to turn selections into colours.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int n = from; n <= to; ++n) items.push_back(std::to_string(n));
  return items;
}

// Builds the common shape of the four name pages: two column headings, the rows, the paging
// buttons, then the page's own buttons. The control ids come from LayoutOf, the same layout
// ShowRows and TakeRow use, so the template and the code that fills it cannot drift apart.
ui::DialogTemplate NamePage(int id, const char* caption, int page, std::vector<ControlDecl> buttons) {
  const RowLayout& layout = LayoutOf(page);
  ui::DialogTemplate t{id, caption, {}};
  t.controls.push_back(ControlDecl{ControlKind::Label, -1, page == kFontTab ? "フォント" : "VELMOR", "", 0, 24});
  t.controls.push_back(ControlDecl{ControlKind::Label, -1, "AutoCAD", "", ui::kControlSameRow, 24});
  for (int r = 0; r < layout.rows; ++r) {
    // Stays 0 when the row has no number label, because the drawing name then has to start the new
    // line itself.
    unsigned same_row = 0;
    if (!layout.number_ids.empty()) {
      t.controls.push_back(ControlDecl{ControlKind::Label, layout.number_ids[r], "", "number", 0, 4});
      same_row = ui::kControlSameRow;
    }
    if (page == kFontTab)
      t.controls.push_back(ControlDecl{ControlKind::Label, layout.drawing_ids[r], "", "face of the style", 0, 24});
    else
      t.controls.push_back(ControlDecl{ControlKind::Edit, layout.drawing_ids[r], "", "name in the drawing",
                                       same_row | ui::kControlReadOnly, 20});
    // Only the line type page gets a combo here, as OnInitDialog gives its output fields the
    // built-in names to pick from.
    t.controls.push_back(ControlDecl{page == kLinetypeTab ? ControlKind::EditCombo : ControlKind::Edit,
                                     layout.output_ids[r], "", "name written to the file",
                                     ui::kControlSameRow, 20, 0, static_cast<int>(kOutputNameBytes)});
  }
  t.controls.push_back(ControlDecl{ControlKind::Button, kDwgOutRowsUp, "前へ(&U)", "show the rows before"});
  t.controls.push_back(ControlDecl{ControlKind::Button, kDwgOutRowsDown, "次へ(&D)", "show the rows after",
                                   ui::kControlSameRow});
  for (ControlDecl& button : buttons) t.controls.push_back(std::move(button));
  return t;
}

const ui::DialogTemplate kSheetTemplate{
    kDwgOutSheet,
    "DWG/DXF書き込み",
    {
        ControlDecl{ControlKind::Picture, kDwgOutTabs, "", "the pages of the sheet", 0, 64, 32},
        ControlDecl{ControlKind::Button, 1, "OK", "write the file", ui::kControlDefault},
        ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", "do not write the file"},
    }};

// The radio ids of the groups are repeated in kGroups in PageChanged, which does the excluding. A
// radio added here needs an entry there too, and a matching case in EnterPage.
const ui::DialogTemplate kGeneralTemplate{
    kDwgOutGeneralPage,
    "一般",
    {
        ControlDecl{ControlKind::Label, -1, "AutoCAD &Version :", ""},
        ControlDecl{ControlKind::ComboBox, kDwgOutVersion, "", "version of the file", ui::kControlSameRow, 18},
        ControlDecl{ControlKind::GroupBegin, -1, "文字列原点", ""},
        ControlDecl{ControlKind::Radio, kDwgOutTextAsIs, "そのまま(&S)", "texts at their own position"},
        ControlDecl{ControlKind::Radio, kDwgOutTextFit, "ﾌｨｯﾄで出力(&F)", "texts fitted to their base line",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
        ControlDecl{ControlKind::GroupBegin, -1, "BIGFONT", ""},
        ControlDecl{ControlKind::Radio, kDwgOutBigFontNone, "なし(&N)", "no big font"},
        ControlDecl{ControlKind::Radio, kDwgOutBigFont, "&BIGFONT", "big font file bigfont", ui::kControlSameRow},
        ControlDecl{ControlKind::Radio, kDwgOutExtFont, "&EXTFONT", "big font file extfont", ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
        ControlDecl{ControlKind::GroupBegin, -1, "ﾌﾞﾛｯｸ名", ""},
        ControlDecl{ControlKind::Radio, kDwgOutBlockByNumber, "番号(&G)", "blocks named by number"},
        ControlDecl{ControlKind::Radio, kDwgOutBlockByName, "ﾌﾞﾛｯｸ名(&C)", "blocks named by name",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
        ControlDecl{ControlKind::GroupBegin, -1, "ﾚｲﾔ名", ""},
        ControlDecl{ControlKind::Radio, kDwgOutLayerByNumber, "番号だけ(&1)", "layers named by number"},
        ControlDecl{ControlKind::Radio, kDwgOutLayerByName, "ﾚｲﾔ名だけ(&2)", "layers named by name",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::Radio, kDwgOutLayerByBoth, "ﾚｲﾔ番号とﾚｲﾔ名(&3)", "layers named by number and name",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
        ControlDecl{ControlKind::GroupBegin, -1, "ポリゴンの三角形分割", ""},
        ControlDecl{ControlKind::CheckBox, kDwgOutDivideHoles, "穴ポリゴン(&H)", "faces with holes as triangles"},
        ControlDecl{ControlKind::CheckBox, kDwgOutDividePolygons, "五角形以上(&P)",
                    "closed polygons of five corners and more as triangles", ui::kControlSameRow},
        ControlDecl{ControlKind::CheckBox, kDwgOutDivideConcave, "凹ポリゴン(&O)", "concave polygons as triangles",
                    ui::kControlSameRow},
        ControlDecl{ControlKind::GroupEnd, -1, "", ""},
        ControlDecl{ControlKind::CheckBox, kDwgOutLinesToDimensions, "旧寸法線も寸法線に変換(&L)",
                    "a line with its linked text as one dimension"},
        ControlDecl{ControlKind::CheckBox, kDwgOutMoveDimensionTexts, "文字位置自由の寸法文字も常に寸法線と移動(&M)",
                    "dimension texts move with their dimension lines"},
    }};

const ui::DialogTemplate kLayerTemplate = NamePage(
    kDwgOutLayerPage, "レイヤ名", kLayerTab,
    {ControlDecl{ControlKind::Button, kDwgOutNamesByNumber, "番号だけ(&B)", "every layer by its number"},
     ControlDecl{ControlKind::Button, kDwgOutNamesByBoth, "番号+名前(&A)", "every layer by number and name",
                 ui::kControlSameRow},
     ControlDecl{ControlKind::Button, kDwgOutNamesByName, "名前だけ(&N)", "every layer by its name",
                 ui::kControlSameRow}});
const ui::DialogTemplate kBlockTemplate = NamePage(
    kDwgOutBlockPage, "ブロック名", kBlockTab,
    {ControlDecl{ControlKind::Button, kDwgOutNamesByNumber, "番号(&B)", "every block by its number"},
     ControlDecl{ControlKind::Button, kDwgOutNamesByName, "名前(&N)", "every block by its name",
                 ui::kControlSameRow}});
const ui::DialogTemplate kLinetypeTemplate = NamePage(
    kDwgOutLinetypePage, "線種", kLinetypeTab,
    {ControlDecl{ControlKind::Button, kDwgOutResetLinetypes, "ﾘｾｯﾄ(&R)", "the line types' default names"}});
const ui::DialogTemplate kFontTemplate = NamePage(kDwgOutFontPage, "フォント", kFontTab, {});

// Drawing colours 1 to 7 have a line each; all higher ones share the last line, where the left
// combo picks the drawing colour and the right one shows its file colour.
ui::DialogTemplate ColorPage() {
  ui::DialogTemplate t{kDwgOutColorPage, "カラー", {}};
  t.controls.push_back(ControlDecl{ControlKind::Label, -1, "VELMOR", "", 0, 8});
  t.controls.push_back(ControlDecl{ControlKind::Label, -1, "DWG/DXF", "", ui::kControlSameRow, 10});
  for (int k = 1; k <= 7; ++k) {
    t.controls.push_back(ControlDecl{ControlKind::Label, 1304 + k, std::to_string(k), "drawing colour", 0, 8});
    // The id carries the drawing colour: 1319 is colour 1 and 1325 is colour 7. PageChanged gets
    // the colour back by subtracting 1318.
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, 1318 + k, "", "file colour of this colour",
                                     ui::kControlSameRow, 10});
  }
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kDwgOutOtherColor, "", "another drawing colour", 0, 8});
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kDwgOutOtherFileColor, "", "its file colour",
                                   ui::kControlSameRow, 10});
  return t;
}
const ui::DialogTemplate kColorTemplate = ColorPage();

// The index is not checked, and the order of the pointers has to follow the tab constants. If
// kDwgOutPageCount grew without a template added here, the new place would hold a null pointer and
// be dereferenced.
const ui::DialogTemplate& TemplateOfPage(int page) {
  static const ui::DialogTemplate* kPages[kDwgOutPageCount] = {
      &kGeneralTemplate, &kLayerTemplate, &kBlockTemplate, &kColorTemplate, &kLinetypeTemplate, &kFontTemplate};
  return *kPages[page];
}

constexpr char kPageKey[] = "DwgoutDialogPage";

}  // namespace

const std::vector<const ui::DialogTemplate*>& DwgOutTemplates() {
  static const std::vector<const ui::DialogTemplate*> templates = {
      &kSheetTemplate, &kGeneralTemplate,  &kLayerTemplate, &kBlockTemplate,
      &kColorTemplate, &kLinetypeTemplate, &kFontTemplate};
  return templates;
}

// The position in this list is the value stored in the settings' version, 0 for the first and 3
// for the last. Adding or moving a label also affects the clamps to 0..3 in EnterPage and
// ReadGeneralPage.
const std::vector<std::string>& DwgOutVersionLabels() {
  static const std::vector<std::string> labels = {"GX3", "GX5/Release12", "Release13", "Release14"};
  return labels;
}

// Keeps no data of its own. A change and the leaving of a control both end in PageChanged, so
// handling there has to bear being run twice for the same value.
class CDwgOutSheet::Page : public ui::DialogModel {
 public:
  Page(int index, CDwgOutSheet* sheet) : ui::DialogModel(TemplateOfPage(index)), index_(index), sheet_(sheet) {}

 protected:
  void OnCommand(int id) override { sheet_->PageCommand(index_, id); }
  void OnControlChanged(int id) override { sheet_->PageChanged(index_, id); }
  void OnLeaveControl(int id) override { sheet_->PageChanged(index_, id); }

 private:
  int index_;
  CDwgOutSheet* sheet_;
};

// Both pointers are dereferenced at once, so neither may be null, and they have to stay valid
// until OnOK writes through them. All editing in between touches only the copies.
CDwgOutSheet::CDwgOutSheet(DwgWriteSettings* settings, DwgOutTables* tables)
    : ui::CCommandDialog(kSheetTemplate),
      target_settings_(settings),
      target_tables_(tables),
      settings_(*settings),
      tables_(*tables) {
  for (int i = 0; i < kDwgOutPageCount; ++i) {
    pages_models_[i] = std::make_unique<Page>(i, this);
    // The general and colour pages are singled out because LayoutOf would answer the font layout
    // for them.
    first_rows_[i] = i == kGeneralTab || i == kColorTab ? 0 : LayoutOf(i).first_entry;
  }
  // The callbacks capture this, so the sheet must stay at its address while pages_ can still call
  // them.
  pages_.leave = [this](int) { return LeavePage(); };
  pages_.enter = [this](int index) { EnterPage(index); };
}

CDwgOutSheet::~CDwgOutSheet() = default;

// The profile set on the sheet takes precedence over the application's own.
platform::Profile& CDwgOutSheet::Settings() const { return profile ? *profile : platform::AppProfile(); }

// Clamps a bad index to the nearest page, whereas PageModel answers null for one.
ui::DialogModel& CDwgOutSheet::page(int index) { return *pages_models_[std::clamp(index, 0, kDwgOutPageCount - 1)]; }

ui::DialogModel* CDwgOutSheet::PageModel(int index) {
  return index >= 0 && index < kDwgOutPageCount ? pages_models_[index].get() : nullptr;
}

// Null for the general and colour pages, which have no name rows; callers use that as the test for
// a name page. The pointer leads into the sheet's copy, not the caller's tables.
std::vector<DwgOutName>* CDwgOutSheet::NamesOf(int page) {
  switch (page) {
    case kLayerTab: return &tables_.layers;
    case kBlockTab: return &tables_.blocks;
    case kLinetypeTab: return &tables_.linetypes;
    case kFontTab: return &tables_.styles;
    default: return nullptr;
  }
}

// The order matters: the models are opened, then the lists are filled, and only then does
// EnterPage select entries in them.
void CDwgOutSheet::OnInitDialog() {
  std::vector<std::string> tabs;
  // The tab captions are consecutive messages, so their order has to be that of the page indexes.
  for (int i = 0; i < kDwgOutPageCount; ++i) tabs.emplace_back(platform::MessageText(40063 + i));
  pages_.SetTabs(tabs);
  for (auto& p : pages_models_) p->Open();
  page(kGeneralTab).SetItems(kDwgOutVersion, DwgOutVersionLabels());
  for (int r = 0; r < LayoutOf(kLinetypeTab).rows; ++r)
    page(kLinetypeTab).SetItems(LayoutOf(kLinetypeTab).output_ids[r], BuiltInLinetypeNames());
  for (int k = 1; k <= 7; ++k) page(kColorTab).SetItems(1318 + k, Numbers(1, 255));
  page(kColorTab).SetItems(kDwgOutOtherColor, Numbers(8, 252));
  page(kColorTab).SetItems(kDwgOutOtherFileColor, Numbers(1, 255));
  // Every page is filled, not only the one to be shown, since OnOK reads the general page even if
  // the user never opened it.
  for (int i = 0; i < kDwgOutPageCount; ++i) EnterPage(i);
  int shown = Settings().GetInt("General", kPageKey, 0);
  // A stored page number outside the present range falls back to the first page.
  if (shown < 0 || shown >= kDwgOutPageCount) shown = 0;
  pages_.Show(shown);
}

// Copies settings and tables into the controls of one page. While filling_ is set PageChanged
// returns at once, so half-filled controls are not written back.
void CDwgOutSheet::EnterPage(int index) {
  filling_ = true;
  ui::DialogModel& d = page(index);
  const DwgWriteSettings& s = settings_;
  switch (index) {
    case kGeneralTab:
      d.SetSelection(kDwgOutVersion, std::clamp(s.version, 0, 3));
      // Any value but 1 counts as "as is", so exactly one radio of the pair is checked whatever
      // the settings hold. The block and layer groups fall back to the number in the same way.
      d.SetChecked(kDwgOutTextAsIs, s.text_fit != 1);
      d.SetChecked(kDwgOutTextFit, s.text_fit == 1);
      d.SetChecked(kDwgOutBigFontNone, s.big_font == 0);
      d.SetChecked(kDwgOutBigFont, s.big_font == 1);
      d.SetChecked(kDwgOutExtFont, s.big_font == 2);
      d.SetChecked(kDwgOutBlockByNumber, s.block_name != 1);
      d.SetChecked(kDwgOutBlockByName, s.block_name == 1);
      d.SetChecked(kDwgOutLayerByNumber, s.layer_name != 1 && s.layer_name != 2);
      d.SetChecked(kDwgOutLayerByName, s.layer_name == 1);
      d.SetChecked(kDwgOutLayerByBoth, s.layer_name == 2);
      d.SetChecked(kDwgOutDivideHoles, s.div_hole_tri != 0);
      d.SetChecked(kDwgOutDividePolygons, s.div_poly_tri != 0);
      d.SetChecked(kDwgOutDivideConcave, s.div_concaved_tri != 0);
      d.SetChecked(kDwgOutLinesToDimensions, s.dim_line_to_dim != 0);
      d.SetChecked(kDwgOutMoveDimensionTexts, s.dim_move_text_width_line != 0);
      break;
    case kColorTab: {
      // The list starts at colour 1, so the position is the colour less one: file colour 7 is at
      // position 6.
      for (int k = 1; k <= 7; ++k) d.SetSelection(1318 + k, tables_.colors[k] - 1);
      // Keeps the colour already picked when the page is entered again, and takes the first when
      // none is. This list starts at 8, so position 2 is drawing colour 10 and its file colour is
      // in colors[10].
      const int other = std::max(0, d.Selection(kDwgOutOtherColor));
      d.SetSelection(kDwgOutOtherColor, other);
      d.SetSelection(kDwgOutOtherFileColor, tables_.colors[8 + other] - 1);
      break;
    }
    default:
      ShowRows(index);
      break;
  }
  filling_ = false;
}

// Fills the visible rows from first_rows_ on; rows past the end of the table are blanked and their
// output field disabled. Names are CP932 in the tables and UTF-8 in the controls.
void CDwgOutSheet::ShowRows(int index) {
  const std::vector<DwgOutName>* names = NamesOf(index);
  if (!names) return;
  const RowLayout& layout = LayoutOf(index);
  ui::DialogModel& d = page(index);
  // The old value is restored at the end because this runs both inside EnterPage, which is still
  // filling, and on its own from PageCommand.
  const bool was_filling = filling_;
  filling_ = true;
  for (int r = 0; r < layout.rows; ++r) {
    const int entry = first_rows_[index] + r;
    const bool shown = entry < static_cast<int>(names->size());
    const DwgOutName* name = shown ? &(*names)[entry] : nullptr;
    if (!layout.number_ids.empty())
      d.SetText(layout.number_ids[r], shown ? std::to_string(name->number) : std::string());
    d.SetText(layout.drawing_ids[r], shown ? platform::Cp932ToUtf8(name->drawing) : std::string());
    d.SetText(layout.output_ids[r], shown ? platform::Cp932ToUtf8(name->output) : std::string());
    d.SetEnabled(layout.output_ids[r], shown);
  }
  // The highest first row that still fills the page. With 30 layers, 9 rows and first entry 1 it
  // is 21, showing entries 21 to 29; with 5 layers it is 1 and both paging buttons are disabled.
  const int last = std::max(layout.first_entry, static_cast<int>(names->size()) - layout.rows);
  d.SetEnabled(kDwgOutRowsUp, first_rows_[index] > layout.first_entry);
  d.SetEnabled(kDwgOutRowsDown, first_rows_[index] < last);
  filling_ = was_filling;
}

// The reverse of ShowRows for one row: the control's text is turned into CP932 before
// CutOutputName gets it. Rows past the end of the table are ignored, so callers may run through
// all rows of the layout.
void CDwgOutSheet::TakeRow(int index, int row) {
  std::vector<DwgOutName>* names = NamesOf(index);
  const int entry = first_rows_[index] + row;
  if (!names || entry >= static_cast<int>(names->size())) return;
  const int id = LayoutOf(index).output_ids[row];
  (*names)[entry].output = CutOutputName(platform::Utf8ToCp932(page(index).Text(id)));
}

// Stores a user's change in the copies at once. That is why PageCommand can scroll or switch rows
// without reading them first.
void CDwgOutSheet::PageChanged(int index, int id) {
  if (filling_) return;
  ui::DialogModel& d = page(index);
  if (index == kColorTab) {
    if (id > 1318 && id <= 1325) {
      // Id 1320 with position 4 selected sets drawing colour 2 to file colour 5. No selection
      // counts as the first position, so the stored colour is at least 1.
      tables_.colors[id - 1318] = std::max(0, d.Selection(id)) + 1;
    } else if (id == kDwgOutOtherColor) {
      // Nothing is stored here: another drawing colour was picked, and entering the page again
      // brings up the file colour belonging to it.
      EnterPage(kColorTab);
    } else if (id == kDwgOutOtherFileColor) {
      tables_.colors[8 + std::max(0, d.Selection(kDwgOutOtherColor))] = std::max(0, d.Selection(id)) + 1;
    }
    return;
  }
  if (index == kGeneralTab) {
    // Radios of one group exclude each other.
    static const std::vector<std::vector<int>> kGroups = {
        {kDwgOutTextAsIs, kDwgOutTextFit},
        {kDwgOutBigFontNone, kDwgOutBigFont, kDwgOutExtFont},
        {kDwgOutBlockByNumber, kDwgOutBlockByName},
        {kDwgOutLayerByNumber, kDwgOutLayerByName, kDwgOutLayerByBoth}};
    // Acts only when the reporting radio is checked, so one being cleared does not clear its
    // neighbours.
    for (const std::vector<int>& group : kGroups)
      if (std::find(group.begin(), group.end(), id) != group.end() && d.Checked(id)) {
        // Setting the other radios could report changes of its own; the flag stops those from
        // coming back into this method.
        filling_ = true;
        for (int other : group) d.SetChecked(other, other == id);
        filling_ = false;
      }
    // The naming buttons rename at once.
    if (id == kDwgOutLayerByNumber || id == kDwgOutLayerByName || id == kDwgOutLayerByBoth) {
      settings_.layer_name = id == kDwgOutLayerByName ? 1 : id == kDwgOutLayerByBoth ? 2 : 0;
      NameLayers(&tables_, settings_.layer_name, settings_.remove_space != 0);
    } else if (id == kDwgOutBlockByNumber || id == kDwgOutBlockByName) {
      settings_.block_name = id == kDwgOutBlockByName ? 1 : 0;
      NameBlocks(&tables_, settings_.block_name, settings_.remove_space != 0);
    }
    return;
  }
  const RowLayout& layout = LayoutOf(index);
  // Only output names are looked for; ids of other controls on the page match nothing and are
  // ignored.
  const auto it = std::find(layout.output_ids.begin(), layout.output_ids.end(), id);
  if (it != layout.output_ids.end()) TakeRow(index, static_cast<int>(it - layout.output_ids.begin()));
}

void CDwgOutSheet::PageCommand(int index, int id) {
  const bool remove = settings_.remove_space != 0;
  switch (id) {
    case kDwgOutNamesByNumber:
    case kDwgOutNamesByBoth:
    case kDwgOutNamesByName: {
      // The same values as the settings' layer_name: 0 number, 1 name, 2 both.
      const int mode = id == kDwgOutNamesByName ? 1 : id == kDwgOutNamesByBoth ? 2 : 0;
      if (index == kLayerTab) {
        settings_.layer_name = mode;
        NameLayers(&tables_, mode, remove);
      } else if (index == kBlockTab) {
        // Blocks have no "both" form, so anything but naming by name is stored as 0.
        settings_.block_name = mode == 1 ? 1 : 0;
        NameBlocks(&tables_, settings_.block_name, remove);
      }
      ShowRows(index);
      break;
    }
    case kDwgOutResetLinetypes:
      ResetLinetypeNames(&tables_, remove);
      ShowRows(index);
      break;
    case kDwgOutRowsUp:
    case kDwgOutRowsDown: {
      const std::vector<DwgOutName>* names = NamesOf(index);
      if (!names) break;
      const RowLayout& layout = LayoutOf(index);
      const int last = std::max(layout.first_entry, static_cast<int>(names->size()) - layout.rows);
      const int step = id == kDwgOutRowsUp ? -layout.rows : layout.rows;
      // Moves a whole page but stops at the ends. With 30 layers the first row goes 1, 10, 19,
      // then 21 instead of 28. The max above keeps last from falling below first_entry, which
      // std::clamp requires.
      first_rows_[index] = std::clamp(first_rows_[index] + step, layout.first_entry, last);
      ShowRows(index);
      break;
    }
    default:
      break;
  }
}

// Leaves out layer_name and block_name, which PageChanged and PageCommand set. The radios here may
// still show an older mode after a button on a name page was used, and reading them on OK would
// undo that choice.
void CDwgOutSheet::ReadGeneralPage() {
  {
    ui::DialogModel& d = page(kGeneralTab);
    DwgWriteSettings& s = settings_;
    // A selection below 0 becomes version 0.
    s.version = std::clamp(d.Selection(kDwgOutVersion), 0, 3);
    s.text_fit = d.Checked(kDwgOutTextFit) ? 1 : 0;
    s.big_font = d.Checked(kDwgOutExtFont) ? 2 : d.Checked(kDwgOutBigFont) ? 1 : 0;
    s.div_hole_tri = d.Checked(kDwgOutDivideHoles) ? 1 : 0;
    s.div_poly_tri = d.Checked(kDwgOutDividePolygons) ? 1 : 0;
    s.div_concaved_tri = d.Checked(kDwgOutDivideConcave) ? 1 : 0;
    s.dim_line_to_dim = d.Checked(kDwgOutLinesToDimensions) ? 1 : 0;
    s.dim_move_text_width_line = d.Checked(kDwgOutMoveDimensionTexts) ? 1 : 0;
  }
}

// Reads only the page on show, because the controls of the others may be older than the tables,
// for instance after a renaming from the general page. The colour page needs no step, its changes
// being stored as they are made. Leaving is never refused.
bool CDwgOutSheet::LeavePage() {
  const int current = pages_.current();
  if (current == kGeneralTab) {
    ReadGeneralPage();
  } else if (NamesOf(current)) {
    for (int r = 0; r < LayoutOf(current).rows; ++r) TakeRow(current, r);
  }
  return true;
}

// Does nothing on loading, since OnInitDialog fills the pages.
bool CDwgOutSheet::ExchangeData(bool save) { return !save || LeavePage(); }

void CDwgOutSheet::OnControlChanged(int id) {
  // The page is remembered at each successful switch, not only when the sheet closes.
  if (id == kDwgOutTabs && pages_.OnTabChanged()) StorePage();
}

void CDwgOutSheet::StorePage() {
  Settings().WriteInt("General", kPageKey, std::max(0, pages_.current()));
}

// Everything is read before the copies go to the caller, and the caller's data is written before
// the base class ends the dialog.
void CDwgOutSheet::OnOK() {
  // The general page keeps its options whichever page is on show.
  LeavePage();
  // When the general page is the one on show it is read twice, which gives the same values.
  ReadGeneralPage();
  *target_settings_ = settings_;
  *target_tables_ = tables_;
  StorePage();
  ui::CCommandDialog::OnOK();
}

// The caller's settings and tables stay untouched; only the page last shown is remembered.
void CDwgOutSheet::OnCancel() {
  StorePage();
  ui::CCommandDialog::OnCancel();
}

}  // namespace exchange::dwg
