/*
 * Builds and runs the two modal option sheets for reading and writing JWC drawings. Templates
 * declared as data come first, then the two sheet classes, whose pages are small dialog models
 * that pass control changes back to their sheet. A sheet edits a copy of the settings: EnterPage
 * fills the controls from it, LeavePage stores the current page back, and OnOK hands the result to
 * the caller. Long tables show a window of rows, so the visible rows must be stored before the
 * window moves. The write sheet also works on the exporter itself, rebuilding and editing its text
 * types while open.
 */
#include "exchange/jwc/jwc_sheets.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "exchange/jwc/jwc_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::jwc {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

// Together with kJwcTableRows this gives the scroll range: with ten rows the last possible first
// row is 257 - 10 + 1 = 248, which puts entry 257, the auxiliary lines, on the bottom row.
constexpr int kReadLayerEntries = 257;  // read layer table entries 1-257
constexpr int kReadGroupEntries = 17;
// The write tables are shown from entry 1 up to these numbers. Colour entries 0 and 253-255, layer
// entries 0 and 256 and line type entry 0 have no row, so the sheet leaves them as they were.
constexpr int kWriteColors = 252;
constexpr int kWriteLayers = 255;
constexpr int kWriteLineTypes = 32;

// Name k belongs to JWC line type k + 1. The read page shows all nine; the write page offers the
// first eight, because there auxiliary lines are picked by drawing layer or group instead.
const char* const kJwcLineTypeNames[9] = {"実線",     "点線1",    "点線2",    "点線3",   "1点鎖線1",
                                          "1点鎖線2", "2点鎖線1", "2点鎖線2", "補助線"};
// Same order as kJwcDisplayColors, since the list index is itself the value kept in JwcPenTable:
// index 0 is 0x00FFFF, index 6 is 0xFF0000. Reordering one without the other would change what
// stored pens mean.
const char* const kDisplayColorNames[7] = {"水色", "白", "緑", "黄", "紫", "青", "赤"};
// The index is the stored nOrigin: column plus 3 times the row, counted from the bottom left.
// Index 5 is column 2 of row 1, the right middle.
const char* const kOriginCells[9] = {"左下", "中下", "右下", "左中", "中中",
                                     "右中", "左上", "中上", "右上"};

// List items for a combo box, both ends included. The lists here start at 1, so a table value v
// sits at index v - 1; the sheets subtract 1 when they select and add 1 when they store. A `from`
// above `to` gives an empty list.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int n = from; n <= to; ++n) items.push_back(std::to_string(n));
  return items;
}

// Index 0 is pen 1, so the stored pen number is the selection plus 1.
std::vector<std::string> PenItems() {
  std::vector<std::string> items;
  for (int k = 1; k <= 6; ++k) items.push_back("ペン" + std::to_string(k));
  return items;
}

// The write sheet asks for the marked red. Only the wording of the last item changes; its index
// stays 6, so both sheets can share one pen table.
std::vector<std::string> DisplayColorItems(bool red_mark) {
  std::vector<std::string> items(kDisplayColorNames, kDisplayColorNames + 7);
  if (red_mark) items.back() = "赤！";
  return items;
}

// Index k is JWC layer k. The write layer table keeps that number plus 1, so the selection is the
// table entry minus 1.
std::vector<std::string> LayerDisplayNames() {
  std::vector<std::string> names;
  for (int k = 0; k < kJwcLayers; ++k) names.push_back(JwcLayerDisplayName(k));
  return names;
}

// A long may be wider than an int, so the value is limited before the cast: 3000000000 held in a
// 64-bit long becomes 2147483647 instead of losing its upper bits. The lower limit is -2147483647,
// one above the smallest 32-bit int.
int ParseIntText(const std::string& text) {
  return static_cast<int>(std::clamp<long>(platform::ParseLong(text), -2147483647L, 2147483647L));
}

// A slider as tall as the row table, set beside the control declared just before it. It therefore
// has to be added right after the table's last row.
ControlDecl Scroll(int id, const char* role) {
  return ControlDecl{ControlKind::Slider, id, "", role, ui::kControlSameRow, 4, kJwcTableRows};
}

// Fixed captions pass -1 as the id. Labels whose text changes with scrolling need an id of their
// own, because the sheets address them by it in SetText.
ControlDecl Label(int id, std::string text, unsigned flags = 0, int width = 0) {
  return ControlDecl{ControlKind::Label, id, std::move(text), "", flags, width};
}

// --- Templates ---------------------------------------------------------------

ui::DialogTemplate SheetTemplate(int id, const char* caption, bool read) {
  // Both sheets share one layout: the tab area, OK, cancel and the two setting file buttons.
  // Button 1 is OK, the same number ShowReadSheet and ShowWriteSheet compare the modal result
  // with. The file buttons have different ids on each sheet, and each OnCommand tests for its own
  // pair.
  return ui::DialogTemplate{
      id,
      caption,
      {
          ControlDecl{ControlKind::Picture, kJwcTabs, "", "the pages of the sheet", 0, 80, 36},
          ControlDecl{ControlKind::Button, 1, "OK", read ? "read the file" : "write the file",
                      ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", "stop"},
          ControlDecl{ControlKind::Button, read ? kJwcReadLoadFile : kJwcWriteLoadFile,
                      "設定の読込(&R)", "take the settings from a setting file", ui::kControlSameRow},
          ControlDecl{ControlKind::Button, read ? kJwcReadSaveFile : kJwcWriteSaveFile,
                      "設定の書込(&W)", "keep the settings in a setting file", ui::kControlSameRow},
      }};
}

ui::DialogTemplate ReadColorPage() {
  ui::DialogTemplate t{kJwcReadColorPage, "カラー", {}};
  // Row 7 is the auxiliary line pen, so the read page has seven rows against six on the write
  // page. Control ids are the base id plus the row, which requires the ids of each group to be
  // consecutive.
  for (int k = 1; k <= 7; ++k) {
    t.controls.push_back(Label(-1, k == 7 ? "補助線" : "ペン" + std::to_string(k), 0, 8));
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadPenColor1 + k - 1, "",
                                     "display colour of the pen", ui::kControlSameRow, 8});
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadDrawingColor1 + k - 1, "",
                                     "drawing colour of the pen", ui::kControlSameRow, 8});
  }
  t.controls.push_back(ControlDecl{ControlKind::CheckBox, kJwcReadDimension, "寸法線",
                                   "dimension parts take colours of their own"});
  t.controls.push_back(Label(-1, "線"));
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadDimLine, "",
                                   "colour of dimension lines", ui::kControlSameRow, 8});
  t.controls.push_back(Label(-1, "丸止め", ui::kControlSameRow));
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadDimCircle, "",
                                   "colour of dimension points", ui::kControlSameRow, 8});
  t.controls.push_back(Label(-1, "文字", ui::kControlSameRow));
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadDimText, "",
                                   "colour of dimension texts", ui::kControlSameRow, 8});
  return t;
}

ui::DialogTemplate ReadLayerPage() {
  ui::DialogTemplate t{kJwcReadLayerPage, "レイヤ", {}};
  t.controls.push_back(Label(-1, "ﾚｲﾔ(JW_CAD->VEL-MOR)", 0, 24));
  t.controls.push_back(Label(-1, "ﾚｲﾔｸﾞﾙｰﾌﾟ(JW_CAD->VEL-MOR)", ui::kControlSameRow, 24));
  // Two independent tables share these rows: JWC layers on the left, layer groups on the right.
  // Each has its own slider and first entry, so one line can show layer entry 40 beside group
  // entry 3. The row labels start empty and are filled by ShowLayerRows and ShowGroupRows.
  for (int r = 0; r < kJwcTableRows; ++r) {
    t.controls.push_back(Label(kJwcReadLayerLabel1 + r, "", 0, 6));
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadLayerList1 + r, "",
                                     "drawing layer of the JWC layer", ui::kControlSameRow, 6});
    t.controls.push_back(Label(kJwcReadGroupLabel1 + r, "", ui::kControlSameRow, 6));
    t.controls.push_back(ControlDecl{ControlKind::Edit, kJwcReadGroupEdit1 + r, "",
                                     "group of the JWC layer group", ui::kControlSameRow, 8, 0, 8});
  }
  // The layer slider lies below the table across the page, while the group slider stands at the
  // table's side.
  t.controls.push_back(ControlDecl{ControlKind::Slider, kJwcReadLayerScroll, "", "layer rows", 0, 12});
  t.controls.push_back(Scroll(kJwcReadGroupScroll, "group rows"));
  return t;
}

ui::DialogTemplate ReadLineTypePage() {
  ui::DialogTemplate t{kJwcReadLineTypePage, "線種", {}};
  for (int k = 0; k < 9; ++k) {
    t.controls.push_back(Label(-1, std::string(kJwcLineTypeNames[k]) + "：", 0, 10));
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcReadLineType1 + k, "",
                                     "drawing line type of the JWC line type", ui::kControlSameRow, 8});
  }
  return t;
}

// The two width radio buttons are kept exclusive by PageChanged, and UpdateEnabling ties the half
// width box to the full width button and the radius field to the point box. The 15 at the end of
// the radius field agrees with the 15 characters a setting file reads back.
ui::DialogTemplate ReadOtherPage() {
  return ui::DialogTemplate{
      kJwcReadOtherPage,
      "その他",
      {
          ControlDecl{ControlKind::GroupBegin, -1, "文字", ""},
          Label(-1, "フォント(&F)："),
          ControlDecl{ControlKind::ComboBox, kJwcReadFont, "", "font of the texts", ui::kControlSameRow, 16},
          ControlDecl{ControlKind::Radio, kJwcReadAverageWidth, "平均幅(&A)", "width fitted to the text's length"},
          ControlDecl{ControlKind::Radio, kJwcReadFullWidth, "全角幅(&Z)", "the text type's width",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::CheckBox, kJwcReadZeroWidthMix, "全半角混在文字列は幅0(&0)",
                      "mixed texts get width 0"},
          ControlDecl{ControlKind::CheckBox, kJwcReadHalfWidthHan, "半角文字列の文字幅は1/2(&2)",
                      "single-byte texts get half the width"},
          ControlDecl{ControlKind::GroupEnd, -1, "", ""},
          ControlDecl{ControlKind::CheckBox, kJwcReadPointCircle, "点を円に変換(&P)", "points as circles"},
          Label(-1, "半径(&mm)："),
          ControlDecl{ControlKind::Edit, kJwcReadPointRadius, "", "radius of those circles",
                      ui::kControlSameRow, 10, 0, 15},
      }};
}

ui::DialogTemplate WriteColorPage() {
  ui::DialogTemplate t{kJwcWriteColorPage, "カラー", {}};
  for (int k = 0; k < 6; ++k) {
    t.controls.push_back(Label(-1, "ペン" + std::to_string(k + 1), 0, 6));
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcWritePen1 + k, "",
                                     "display colour of the pen", ui::kControlSameRow, 8});
  }
  // A window of rows over drawing colours 1-252. The pen lists get their ids from
  // JwcWritePenListId instead of base plus row, so code that fills or reads them must use that
  // function too.
  for (int r = 0; r < kJwcTableRows; ++r) {
    t.controls.push_back(Label(kJwcWriteColorNumber1 + r, "", 0, 4));
    t.controls.push_back(Label(kJwcWriteColorSwatch1 + r, "", ui::kControlSameRow, 16));
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, JwcWritePenListId(r), "",
                                     "JWC pen of the colour",
                                     ui::kControlSameRow, 8});
  }
  t.controls.push_back(ControlDecl{ControlKind::Slider, kJwcWriteColorScroll, "", "colour rows", 0, 12});
  return t;
}


// Each row joins a drawing layer, shown read-only, with its JWC layer and an editable JWC name.
// The auxiliary line choices below the table stand outside the scrolled rows but are stored
// together with them in LeavePage.
ui::DialogTemplate WriteLayerPage() {
  ui::DialogTemplate t{kJwcWriteLayerPage, "レイヤ", {}};
  for (int r = 0; r < kJwcTableRows; ++r) {
    t.controls.push_back(Label(kJwcWriteLayerNumber1 + r, "", 0, 4));
    t.controls.push_back(ControlDecl{ControlKind::Edit, kJwcWriteLayerName1 + r, "",
                                     "name of the drawing layer", ui::kControlSameRow | ui::kControlReadOnly, 16});
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcWriteLayerList1 + r, "",
                                     "JWC layer of the drawing layer", ui::kControlSameRow, 6});
    t.controls.push_back(ControlDecl{ControlKind::Edit, kJwcWriteJwcName1 + r, "", "name of the JWC layer",
                                     ui::kControlSameRow, 10, 0, 8});
  }
  t.controls.push_back(ControlDecl{ControlKind::Slider, kJwcWriteLayerScroll, "", "layer rows", 0, 12});
  t.controls.push_back(Label(-1, "補助線にする："));
  t.controls.push_back(ControlDecl{ControlKind::CheckBox, kJwcWriteHojoLayerCheck, "レイヤ",
                                   "figures of this layer as auxiliary lines"});
  t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcWriteHojoLayer, "", "the layer",
                                   ui::kControlSameRow, 6});
  t.controls.push_back(ControlDecl{ControlKind::CheckBox, kJwcWriteHojoGroupCheck, "グループ",
                                   "figures of this group as auxiliary lines"});
  t.controls.push_back(ControlDecl{ControlKind::Edit, kJwcWriteHojoGroup, "", "the group",
                                   ui::kControlSameRow, 8});
  return t;
}

}  // namespace

// Line types 2-5 have pictures 1-4; any other type gets 0. Type 3 gives 2, type 6 gives 0.
// ShowLineTypeRows passes the number to the picture control as text.
int JwcWriteLineTypePatternKind(int line_type) { return line_type >= 2 && line_type <= 5 ? line_type - 1 : 0; }

namespace {

ui::DialogTemplate WriteLineTypePage() {
  ui::DialogTemplate t{kJwcWriteLineTypePage, "線種", {}};
  for (int r = 0; r < kJwcTableRows; ++r) {
    t.controls.push_back(Label(kJwcWriteLineTypeNumber1 + r, "", 0, 4));
    t.controls.push_back(ControlDecl{ControlKind::Picture, kJwcWriteLineTypePicture1 + r, "",
                                     "picture of the drawing line type", ui::kControlSameRow, 6});
    t.controls.push_back(ControlDecl{ControlKind::ComboBox, kJwcWriteLineTypeList1 + r, "",
                                     "JWC line type of the drawing line type", ui::kControlSameRow, 10});
  }
  t.controls.push_back(ControlDecl{ControlKind::Slider, kJwcWriteLineTypeScroll, "", "line-type rows", 0, 12});
  return t;
}

// The left list shows the text sizes found in the drawing, the right one the JWC text types they
// are sorted into. The fields underneath edit the type chosen on the right, and TakeTextType puts
// them into the exporter's slots.
ui::DialogTemplate WriteTextTypePage() {
  return ui::DialogTemplate{
      kJwcWriteTextTypePage,
      "文字種類",
      {
          Label(-1, "VEL-MOR", 0, 40),
          Label(-1, "JW_CAD", ui::kControlSameRow, 32),
          ControlDecl{ControlKind::ListBox, kJwcWriteSizeList, "",
                      "個数 ﾍﾟﾝNo 高さ 幅 間隔 種類: the drawing's text sizes", 0, 40, 10},
          ControlDecl{ControlKind::ListBox, kJwcWriteTypeList, "",
                      "種類 ﾍﾟﾝNo 高さ 幅 間隔: the JWC text types", ui::kControlSameRow, 32, 10},
          Label(-1, "種類"),
          ControlDecl{ControlKind::ComboBox, kJwcWriteSizeType, "", "type shown for the chosen size",
                      ui::kControlSameRow, 8},
          Label(-1, "ﾍﾟﾝNo", ui::kControlSameRow),
          ControlDecl{ControlKind::Edit, kJwcWriteTypePen, "", "pen of the chosen type", ui::kControlSameRow, 5},
          Label(-1, "高さ", ui::kControlSameRow),
          ControlDecl{ControlKind::Edit, kJwcWriteTypeHeight, "", "height (0.1 mm)", ui::kControlSameRow, 5},
          Label(-1, "幅", ui::kControlSameRow),
          ControlDecl{ControlKind::Edit, kJwcWriteTypeWidth, "", "width (0.1 mm)", ui::kControlSameRow, 5},
          Label(-1, "間隔", ui::kControlSameRow),
          ControlDecl{ControlKind::Edit, kJwcWriteTypeSpacing, "", "spacing (0.1 mm)", ui::kControlSameRow, 5},
          ControlDecl{ControlKind::CheckBox, kJwcWritePenDiff, "ペンNo.の違いを考慮する",
                      "text types also differ by pen"},
      }};
}

ui::DialogTemplate WriteOtherPage() {
  ui::DialogTemplate t{
      kJwcWriteOtherPage,
      "その他",
      {
          ControlDecl{ControlKind::GroupBegin, -1, "半角文字", ""},
          ControlDecl{ControlKind::Radio, kJwcWriteToFullWidth, "全角文字に変換(&Z)",
                      "single-byte characters written double-byte"},
          ControlDecl{ControlKind::Radio, kJwcWriteKeepHalfWidth, "半角文字のまま(&H)",
                      "single-byte characters kept", ui::kControlSameRow},
          ControlDecl{ControlKind::CheckBox, kJwcWriteHalfWidthTwice, "半角文字列の文字幅は2倍(&2)",
                      "single-byte texts get twice the width"},
          ControlDecl{ControlKind::GroupEnd, -1, "", ""},
          ControlDecl{ControlKind::CheckBox, kJwcWriteCirclePoint, "円を点に変換(&P)", "small circles as points"},
          Label(-1, "半径(&mm)："),
          ControlDecl{ControlKind::Edit, kJwcWriteCircleRadius, "", "largest radius written as a point",
                      ui::kControlSameRow, 10, 0, 15},
          Label(-1, "以下", ui::kControlSameRow),
          Label(-1, "原点"),
          ControlDecl{ControlKind::ComboBox, kJwcWriteOrigin, "", "base point of every text",
                      ui::kControlSameRow, 8},
      }};
  return t;
}

// Built once when the program starts. The sheets and pages are constructed from these objects, so
// no sheet may be created from another file's static initialiser, which could run before them.
const ui::DialogTemplate kReadSheetTemplate = SheetTemplate(kJwcReadSheet, "JWC読み込み", true);
const ui::DialogTemplate kWriteSheetTemplate = SheetTemplate(kJwcWriteSheet, "JWC書き込み", false);
// The order must match the kRead...Tab indexes and the tab captions in OnInitDialog, since one
// index selects the template, the model and the tab. The same holds for kWritePages.
const ui::DialogTemplate kReadPages[kJwcReadPageCount] = {ReadColorPage(), ReadLayerPage(),
                                                          ReadLineTypePage(), ReadOtherPage()};
const ui::DialogTemplate kWritePages[kJwcWritePageCount] = {
    WriteColorPage(), WriteLayerPage(), WriteLineTypePage(), WriteTextTypePage(), WriteOtherPage()};

void ShowMessage(const std::string& text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

// Turns an origin 0-8 into a code with four numbers to a row, of which the fourth is left out:
// origins 0-2 give 0-2, 3-5 give 4-6, 6-8 give 8-10. Origin 5 is 5 % 3 + 4 * (5 / 3) = 2 + 4 = 6.
int JwcOriginCellCode(int origin) { return origin % 3 + 4 * (origin / 3); }
// The inverse for the codes JwcOriginCellCode produces: 6 gives 6 % 4 + 3 * (6 / 4) = 2 + 3 = 5.
// Codes 3 and 7 stand for no cell and would give 3 and 6, the same as codes 4 and 8.
int JwcOriginFromCellCode(int code) { return code % 4 + 3 * (code / 4); }

// The read and write sheets come first, then the read pages, then the write pages, each group in
// tab order. The list is built on the first call; its pointers refer to objects that last as long
// as the program, so callers must not delete them.
const std::vector<const ui::DialogTemplate*>& JwcSheetTemplates() {
  static const std::vector<const ui::DialogTemplate*> templates = [] {
    std::vector<const ui::DialogTemplate*> t = {&kReadSheetTemplate, &kWriteSheetTemplate};
    for (const auto& page : kReadPages) t.push_back(&page);
    for (const auto& page : kWritePages) t.push_back(&page);
    return t;
  }();
  return templates;
}

// =============================================================================
// Read sheet

class CJwcReadSheet::Page : public ui::DialogModel {
 public:
  Page(int index, CJwcReadSheet* sheet) : ui::DialogModel(kReadPages[index]), index_(index), sheet_(sheet) {}

 protected:
  void OnControlChanged(int id) override { sheet_->PageChanged(index_, id); }
  void OnLeaveControl(int id) override { sheet_->PageChanged(index_, id); }

 private:
  int index_;
  CJwcReadSheet* sheet_;
};

// The settings are copied, so cancelling leaves the caller's object as it was; `settings` must
// stay alive until OnOK writes to it. The pages and the two page hooks keep the sheet's address,
// so a sheet must not be moved or copied once constructed.
CJwcReadSheet::CJwcReadSheet(JwcSettings* settings, const std::filesystem::path& path)
    : ui::CCommandDialog(kReadSheetTemplate), target_(settings), settings_(*settings) {
  radius_text_ = JwcRadiusText(settings_.read.PointCircleR);
  for (int i = 0; i < kJwcReadPageCount; ++i) models_[i] = std::make_unique<Page>(i, this);
  pages_.leave = [this](int) { return LeavePage(); };
  pages_.enter = [this](int index) { EnterPage(index); };
  SetCaption(kReadSheetTemplate.caption + " : " + path.string());
}

// Defined here because the header only declares Page; its full definition stands above.
CJwcReadSheet::~CJwcReadSheet() = default;

// This profile is used here only for the tab shown last. The JWC settings themselves go back
// through target_.
platform::Profile& CJwcReadSheet::Settings() const { return profile ? *profile : platform::AppProfile(); }

// Clamps the index, so callers get a model even when the tab control reports no current page.
// PageModel answers the same question for outside callers, but with null for an index out of
// range.
ui::DialogModel& CJwcReadSheet::page(int index) {
  return *models_[std::clamp(index, 0, kJwcReadPageCount - 1)];
}

ui::DialogModel* CJwcReadSheet::PageModel(int index) {
  return index >= 0 && index < kJwcReadPageCount ? models_[index].get() : nullptr;
}

// The order matters: models are opened, then lists and slider ranges are set, then EnterPage
// selects in those lists. All pages are filled before the first is shown, because UpdateEnabling
// reads check boxes on the colour page and the last page whichever page is being entered.
void CJwcReadSheet::OnInitDialog() {
  pages_.SetTabs({"カラー", "レイヤ", "線種", "その他"});
  for (auto& m : models_) m->Open();
  ui::DialogModel& colors = page(kReadColorTab);
  for (int k = 0; k < 7; ++k) {
    colors.SetItems(kJwcReadPenColor1 + k, DisplayColorItems(false));
    colors.SetItems(kJwcReadDrawingColor1 + k, Numbers(1, 252));
  }
  for (int id : {kJwcReadDimLine, kJwcReadDimCircle, kJwcReadDimText}) colors.SetItems(id, Numbers(1, 252));
  ui::DialogModel& layers = page(kReadLayerTab);
  for (int r = 0; r < kJwcTableRows; ++r) layers.SetItems(kJwcReadLayerList1 + r, Numbers(1, 255));
  // Slider positions start at 0 and rows at 1, so a maximum of 247 stands for first row 248.
  layers.SetMaximum(kJwcReadLayerScroll, kReadLayerEntries - kJwcTableRows);  // first rows 1-248
  layers.SetMaximum(kJwcReadGroupScroll, kReadGroupEntries - kJwcTableRows);  // 1-8
  for (int k = 0; k < 9; ++k) page(kReadLineTypeTab).SetItems(kJwcReadLineType1 + k, Numbers(1, 32));
  page(kReadOtherTab).SetItems(kJwcReadFont, {"0:VEL-MOR", "1:ＭＳゴシック", "2:ＭＳ明朝"});
  for (int i = 0; i < kJwcReadPageCount; ++i) EnterPage(i);
  pages_.Show(LoadJwcSheetPage(Settings(), false, kJwcReadPageCount));
}

// Fills one page from settings_. filling_ is set meanwhile so that PageChanged ignores changes
// made by the code itself. Table values are clamped to their lists, as a profile or setting file
// may hold anything: a colour of 0 is shown as 1, and LeavePage then stores the 1.
void CJwcReadSheet::EnterPage(int index) {
  filling_ = true;
  ui::DialogModel& d = page(index);
  const JwcReadSettings& r = settings_.read;
  switch (index) {
    case kReadColorTab:
      for (int k = 0; k < 7; ++k) {
        d.SetSelection(kJwcReadPenColor1 + k, std::clamp(settings_.pens.pens[k + 1], 0, 6));
        d.SetSelection(kJwcReadDrawingColor1 + k, std::clamp(r.colors[k + 1], 1, 252) - 1);
      }
      d.SetChecked(kJwcReadDimension, r.bDimension != 0);
      d.SetSelection(kJwcReadDimLine, std::clamp(r.DimLine, 1, 252) - 1);
      d.SetSelection(kJwcReadDimCircle, std::clamp(r.DimCircle, 1, 252) - 1);
      d.SetSelection(kJwcReadDimText, std::clamp(r.DimText, 1, 252) - 1);
      break;
    case kReadLayerTab:
      ShowLayerRows();
      ShowGroupRows();
      break;
    case kReadLineTypeTab:
      for (int k = 0; k < 9; ++k)
        d.SetSelection(kJwcReadLineType1 + k, std::clamp(r.line_types[k + 1], 1, 32) - 1);
      break;
    case kReadOtherTab:
      d.SetSelection(kJwcReadFont, std::clamp(r.nFont, 0, 2));
      // Any width mode other than 1 counts as average width, so exactly one of the two buttons is
      // on even for an unexpected stored value.
      d.SetChecked(kJwcReadAverageWidth, r.nTextWidth != 1);
      d.SetChecked(kJwcReadFullWidth, r.nTextWidth == 1);
      d.SetChecked(kJwcReadZeroWidthMix, r.bZeroWidthZenHanMix != 0);
      d.SetChecked(kJwcReadHalfWidthHan, r.bHalfWidthAllHan != 0);
      d.SetChecked(kJwcReadPointCircle, r.bPointCircle != 0);
      d.SetText(kJwcReadPointRadius, radius_text_);
      break;
    default:
      break;
  }
  filling_ = false;
  // Runs after the controls are filled, because it decides from their check marks and not from
  // settings_.
  UpdateEnabling();
}

// Draws the window of layer rows starting at first_layer_. Entry n + 1 stands for JWC layer n, so
// entry 1 is labelled as layer 0 and entry 257 as the auxiliary lines. It needs first_layer_
// within 1-248, or the last row would read past the table.
void CJwcReadSheet::ShowLayerRows() {
  ui::DialogModel& d = page(kReadLayerTab);
  // The old flag is put back at the end instead of false. EnterPage calls this with filling_
  // already set and may go on filling afterwards; clearing the flag here would let those later
  // changes through as user edits.
  const bool was = filling_;
  filling_ = true;
  for (int r = 0; r < kJwcTableRows; ++r) {
    const int entry = first_layer_ + r;  // 1-257
    d.SetText(kJwcReadLayerLabel1 + r, entry == 257 ? "補助線" : JwcLayerDisplayName(entry - 1));
    d.SetSelection(kJwcReadLayerList1 + r, std::clamp(settings_.read.layers[entry], 1, 255) - 1);
  }
  d.SetPosition(kJwcReadLayerScroll, first_layer_ - 1);
  filling_ = was;
}

// The group counterpart: entries 1-16 carry the hexadecimal digits 0-F, so entry 11 is labelled A,
// and entry 17 is the auxiliary lines. The group number itself is shown as plain text without a
// range limit.
void CJwcReadSheet::ShowGroupRows() {
  ui::DialogModel& d = page(kReadLayerTab);
  const bool was = filling_;
  filling_ = true;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < kJwcTableRows; ++r) {
    const int entry = first_group_ + r;  // 1-17
    d.SetText(kJwcReadGroupLabel1 + r, entry == 17 ? "補助線" : std::string(1, kHex[entry - 1]));
    d.SetText(kJwcReadGroupEdit1 + r, std::to_string(settings_.read.groups[entry]));
  }
  d.SetPosition(kJwcReadGroupScroll, first_group_ - 1);
  filling_ = was;
}

// Stores the visible rows of both tables under the current first_layer_ and first_group_. It must
// run before either changes, or the values would land on other entries. A list with no selection
// reports a negative index and is stored as entry 1.
void CJwcReadSheet::TakeLayerRows() {
  ui::DialogModel& d = page(kReadLayerTab);
  for (int r = 0; r < kJwcTableRows; ++r) {
    settings_.read.layers[first_layer_ + r] = std::max(0, d.Selection(kJwcReadLayerList1 + r)) + 1;
    settings_.read.groups[first_group_ + r] = ParseIntText(d.Text(kJwcReadGroupEdit1 + r));
  }
}

// Greying a control does not clear it. LeavePage still stores a disabled control's value, so a
// radius or dimension colour survives switching its option off and on again.
void CJwcReadSheet::UpdateEnabling() {
  ui::DialogModel& colors = page(kReadColorTab);
  const bool dimension = colors.Checked(kJwcReadDimension);
  for (int id : {kJwcReadDimLine, kJwcReadDimCircle, kJwcReadDimText}) colors.SetEnabled(id, dimension);
  ui::DialogModel& other = page(kReadOtherTab);
  other.SetEnabled(kJwcReadHalfWidthHan, other.Checked(kJwcReadFullWidth));
  other.SetEnabled(kJwcReadPointRadius, other.Checked(kJwcReadPointCircle));
}

void CJwcReadSheet::PageChanged(int index, int id) {
  if (filling_) return;
  ui::DialogModel& d = page(index);
  if (index == kReadLayerTab) {
    if (id == kJwcReadLayerScroll || id == kJwcReadGroupScroll) {
      // Rows are stored under the old window first, then the window moves. Both tables are taken
      // and redrawn whichever slider moved, so edits in the other table are kept as well.
      TakeLayerRows();
      if (id == kJwcReadLayerScroll)
        first_layer_ = std::clamp(d.Control(id).position + 1, 1, kReadLayerEntries - kJwcTableRows + 1);
      else
        first_group_ = std::clamp(d.Control(id).position + 1, 1, kReadGroupEntries - kJwcTableRows + 1);
      ShowLayerRows();
      ShowGroupRows();
    }
    // Nothing on the layer page enables or disables another control, and its edits are picked up
    // by TakeLayerRows, so other changes here need no action.
    return;
  }
  // Reacts only to the button that has become checked and sets the pair from its id. The notice
  // from a button being switched off is ignored; acting on it would turn that button on again.
  if (index == kReadOtherTab && (id == kJwcReadAverageWidth || id == kJwcReadFullWidth) && d.Checked(id)) {
    filling_ = true;
    d.SetChecked(kJwcReadAverageWidth, id == kJwcReadAverageWidth);
    d.SetChecked(kJwcReadFullWidth, id == kJwcReadFullWidth);
    filling_ = false;
  }
  UpdateEnabling();
}

// Copies the current page into settings_. Only this page is read, since the others were stored
// when they were left. It always returns true, so no input holds the user on a page. With no
// current page no case applies and nothing is stored.
bool CJwcReadSheet::LeavePage() {
  const int current = pages_.current();
  ui::DialogModel& d = page(current);
  JwcReadSettings& r = settings_.read;
  switch (current) {
    case kReadColorTab:
      for (int k = 0; k < 7; ++k) {
        // Pens keep the bare list index 0-6, while drawing colours keep index plus 1. Colour entry
        // 0 and entries 8-16 have no control and stay unchanged.
        settings_.pens.pens[k + 1] = std::max(0, d.Selection(kJwcReadPenColor1 + k));
        r.colors[k + 1] = std::max(0, d.Selection(kJwcReadDrawingColor1 + k)) + 1;
      }
      r.bDimension = d.Checked(kJwcReadDimension) ? 1 : 0;
      r.DimLine = std::max(0, d.Selection(kJwcReadDimLine)) + 1;
      r.DimCircle = std::max(0, d.Selection(kJwcReadDimCircle)) + 1;
      r.DimText = std::max(0, d.Selection(kJwcReadDimText)) + 1;
      break;
    case kReadLayerTab:
      TakeLayerRows();
      break;
    case kReadLineTypeTab:
      for (int k = 0; k < 9; ++k) r.line_types[k + 1] = std::max(0, d.Selection(kJwcReadLineType1 + k)) + 1;
      break;
    case kReadOtherTab:
      r.nFont = std::max(0, d.Selection(kJwcReadFont));
      r.nTextWidth = d.Checked(kJwcReadFullWidth) ? 1 : 0;
      r.bZeroWidthZenHanMix = d.Checked(kJwcReadZeroWidthMix) ? 1 : 0;
      r.bHalfWidthAllHan = d.Checked(kJwcReadHalfWidthHan) ? 1 : 0;
      r.bPointCircle = d.Checked(kJwcReadPointCircle) ? 1 : 0;
      // The text is kept beside the number because the setting file stores the radius as typed and
      // the page shows it again in that form. PointCircleR is derived from it.
      radius_text_ = d.Text(kJwcReadPointRadius);
      r.PointCircleR = platform::ParseDouble(radius_text_);
      break;
    default:
      break;
  }
  return true;
}

// Only saving has work to do; the controls are filled by EnterPage.
bool CJwcReadSheet::ExchangeData(bool save) { return !save || LeavePage(); }

void CJwcReadSheet::OnControlChanged(int id) {
  if (id == kJwcTabs && pages_.OnTabChanged()) SaveJwcSheetPage(Settings(), false, pages_.current());
}

// Handles the two setting file buttons and does nothing without a chooser. The current page is
// stored first, so that a saved file includes edits still on screen and a loaded file is laid over
// the latest values.
void CJwcReadSheet::OnCommand(int id) {
  if ((id != kJwcReadLoadFile && id != kJwcReadSaveFile) || !chooser) return;
  LeavePage();
  std::filesystem::path path;
  if (!chooser->ChooseSettingFile(id == kJwcReadSaveFile, &path)) return;
  std::string message;
  if (id == kJwcReadSaveFile) {
    message = SaveJwcReadSettingFile(path, settings_.read, settings_.pens, radius_text_);
  } else {
    // The file is read into copies that replace the sheet's values only on success, so a refused
    // file leaves settings, pens and radius text together as they were.
    JwcReadSettings read = settings_.read;
    JwcPenTable pens = settings_.pens;
    std::string radius = radius_text_;
    message = LoadJwcReadSettingFile(path, &read, &pens, &radius);
    if (message.empty()) {
      settings_.read = read;
      settings_.pens = pens;
      radius_text_ = radius;
      settings_.read.PointCircleR = platform::ParseDouble(radius_text_);
      // The page on view must be refilled at once; otherwise the next LeavePage would store the
      // old control values over the loaded ones. The other pages are refilled by the enter hook
      // when they are shown.
      EnterPage(pages_.current());
    }
  }
  if (!message.empty()) ShowMessage(message);
}

// The current page has to be stored before the copy, as no tab change has done so. The whole
// structure is written back, including the write settings copied at construction, which this sheet
// does not alter.
void CJwcReadSheet::OnOK() {
  LeavePage();
  *target_ = settings_;
  SaveJwcSheetPage(Settings(), false, std::max(0, pages_.current()));
  ui::CCommandDialog::OnOK();
}

// The last tab is remembered after a cancel too, although the edits are dropped. The lower limit
// of 0 covers the case of no current page.
void CJwcReadSheet::OnCancel() {
  SaveJwcSheetPage(Settings(), false, std::max(0, pages_.current()));
  ui::CCommandDialog::OnCancel();
}

// =============================================================================
// Write sheet

class CJwcWriteSheet::Page : public ui::DialogModel {
 public:
  Page(int index, CJwcWriteSheet* sheet)
      : ui::DialogModel(kWritePages[index]), index_(index), sheet_(sheet) {}

 protected:
  void OnControlChanged(int id) override { sheet_->PageChanged(index_, id); }
  void OnLeaveControl(int id) override { sheet_->PageChanged(index_, id); }

 private:
  int index_;
  CJwcWriteSheet* sheet_;
};

// The starting values come from the exporter's settings, and only the pens from `settings`; OnOK
// writes to both. The exporter must not be null and must outlive the sheet. Drawing layer names
// are turned into UTF-8 for display, while JWC names stay in CP932 and are converted each time
// they are shown or stored.
CJwcWriteSheet::CJwcWriteSheet(JwcSettings* settings, JwcExporter* exporter, const std::filesystem::path& path)
    : ui::CCommandDialog(kWriteSheetTemplate),
      target_(settings),
      exporter_(exporter),
      write_(exporter->settings()),
      pens_(settings->pens) {
  radius_text_ = JwcRadiusText(write_.CirclePointR);
  const document::AttributeEntry* layers = exporter->doc().layer_table();
  for (int l = 0; l < 256; ++l) {
    drawing_layer_names_[l] = layers ? platform::Cp932ToUtf8(layers[l].name()) : std::string();
    // Slot l is edited on the row of drawing layer l and names JWC layer l - 1.
    jwc_names_[l] = l >= 1 ? exporter->layer_names()[l - 1] : std::string();
  }
  for (int i = 0; i < kJwcWritePageCount; ++i) models_[i] = std::make_unique<Page>(i, this);
  pages_.leave = [this](int) { return LeavePage(); };
  pages_.enter = [this](int index) { EnterPage(index); };
  // The file being written, not the one the drawing came from or was
  // last saved as.
  SetCaption(path.empty() ? kWriteSheetTemplate.caption : kWriteSheetTemplate.caption + " : " + path.string());
}

CJwcWriteSheet::~CJwcWriteSheet() = default;

platform::Profile& CJwcWriteSheet::Settings() const { return profile ? *profile : platform::AppProfile(); }

ui::DialogModel& CJwcWriteSheet::page(int index) {
  return *models_[std::clamp(index, 0, kJwcWritePageCount - 1)];
}

ui::DialogModel* CJwcWriteSheet::PageModel(int index) {
  return index >= 0 && index < kJwcWritePageCount ? models_[index].get() : nullptr;
}

// Follows the same order as on the read sheet. Filling the text type page here already makes the
// exporter build its text types, so its size and type lists exist before the user opens that tab.
void CJwcWriteSheet::OnInitDialog() {
  pages_.SetTabs({"カラー", "レイヤ", "線種", "文字種類", "その他"});
  for (auto& m : models_) m->Open();
  ui::DialogModel& colors = page(kWriteColorTab);
  for (int k = 0; k < 6; ++k) colors.SetItems(kJwcWritePen1 + k, DisplayColorItems(true));
  for (int r = 0; r < kJwcTableRows; ++r) colors.SetItems(JwcWritePenListId(r), PenItems());
  colors.SetMaximum(kJwcWriteColorScroll, kWriteColors - kJwcTableRows);  // 1-243
  ui::DialogModel& layers = page(kWriteLayerTab);
  for (int r = 0; r < kJwcTableRows; ++r) layers.SetItems(kJwcWriteLayerList1 + r, LayerDisplayNames());
  layers.SetItems(kJwcWriteHojoLayer, Numbers(1, 255));
  layers.SetMaximum(kJwcWriteLayerScroll, kWriteLayers - kJwcTableRows);  // 1-246
  ui::DialogModel& types = page(kWriteLineTypeTab);
  for (int r = 0; r < kJwcTableRows; ++r)
    types.SetItems(kJwcWriteLineTypeList1 + r, std::vector<std::string>(kJwcLineTypeNames, kJwcLineTypeNames + 8));
  types.SetMaximum(kJwcWriteLineTypeScroll, kWriteLineTypes - kJwcTableRows);  // 1-23
  page(kWriteOtherTab).SetItems(kJwcWriteOrigin, std::vector<std::string>(kOriginCells, kOriginCells + 9));
  for (int i = 0; i < kJwcWritePageCount; ++i) EnterPage(i);
  pages_.Show(LoadJwcSheetPage(Settings(), true, kJwcWritePageCount));
}

// Fills one page from write_, pens_ and the exporter's text types. Entering the text type page
// does more than show: it changes the exporter.
void CJwcWriteSheet::EnterPage(int index) {
  filling_ = true;
  ui::DialogModel& d = page(index);
  switch (index) {
    case kWriteColorTab:
      // Pens 1-6 are shown; entry 7, the auxiliary pen, belongs to the read sheet and is passed on
      // unchanged.
      for (int k = 0; k < 6; ++k) d.SetSelection(kJwcWritePen1 + k, std::clamp(pens_.pens[k + 1], 0, 6));
      ShowColorRows();
      break;
    case kWriteLayerTab:
      ShowLayerRows();
      d.SetChecked(kJwcWriteHojoLayerCheck, write_.bHojoLayer != 0);
      d.SetSelection(kJwcWriteHojoLayer, std::clamp(write_.HojoLayer, 1, 255) - 1);
      d.SetChecked(kJwcWriteHojoGroupCheck, write_.bHojoGroup != 0);
      d.SetText(kJwcWriteHojoGroup, std::to_string(write_.HojoGroup));
      break;
    case kWriteLineTypeTab:
      ShowLineTypeRows();
      break;
    case kWriteTextTypeTab:
      // The types are built anew from the settings on show.
      exporter_->settings().bPenDiff = write_.bPenDiff;
      // BuildTextTypes takes no arguments, so the options on show must be in the exporter's
      // settings before the call. These five values are the same ones OnOK compares; an option
      // added here has to be added there as well.
      exporter_->settings().nThresholdTextType = write_.nThresholdTextType;
      exporter_->settings().nHankakuText = write_.nHankakuText;
      exporter_->settings().bHankakuHaba2 = write_.bHankakuHaba2;
      exporter_->settings().colors = write_.colors;
      exporter_->BuildTextTypes();
      d.SetChecked(kJwcWritePenDiff, write_.bPenDiff != 0);
      ShowTextTypes();
      break;
    case kWriteOtherTab:
      d.SetChecked(kJwcWriteToFullWidth, write_.nHankakuText == 0);
      d.SetChecked(kJwcWriteKeepHalfWidth, write_.nHankakuText != 0);
      d.SetChecked(kJwcWriteHalfWidthTwice, write_.bHankakuHaba2 != 0);
      d.SetChecked(kJwcWriteCirclePoint, write_.bCirclePoint != 0);
      d.SetText(kJwcWriteCircleRadius, radius_text_);
      // An origin outside 0-8 falls back to the bottom left instead of the nearest end, so 12 is
      // shown as 0 and not as 8.
      d.SetSelection(kJwcWriteOrigin, write_.nOrigin >= 0 && write_.nOrigin <= 8 ? write_.nOrigin : 0);
      break;
    default:
      break;
  }
  filling_ = false;
  UpdateEnabling();
}

// Draws the colour rows from first_color_, which must lie within 1-243. The second label gets the
// colour's name from the drawing, or stays empty if the drawing has no colour table.
void CJwcWriteSheet::ShowColorRows() {
  ui::DialogModel& d = page(kWriteColorTab);
  const bool was = filling_;
  filling_ = true;
  const document::AttributeEntry* colors = exporter_->doc().color_table();
  for (int r = 0; r < kJwcTableRows; ++r) {
    const int color = first_color_ + r;
    d.SetText(kJwcWriteColorNumber1 + r, std::to_string(color));
    d.SetText(kJwcWriteColorSwatch1 + r, colors ? platform::Cp932ToUtf8(colors[color].name()) : std::string());
    d.SetSelection(JwcWritePenListId(r), std::clamp(write_.colors[color], 1, 6) - 1);
  }
  d.SetPosition(kJwcWriteColorScroll, first_color_ - 1);
  filling_ = was;
}

void CJwcWriteSheet::ShowLayerRows() {
  ui::DialogModel& d = page(kWriteLayerTab);
  const bool was = filling_;
  filling_ = true;
  for (int r = 0; r < kJwcTableRows; ++r) {
    const int layer = first_layer_ + r;
    d.SetText(kJwcWriteLayerNumber1 + r, std::to_string(layer));
    d.SetText(kJwcWriteLayerName1 + r, drawing_layer_names_[layer]);
    // Entry values 1-256 become list indexes 0-255: an entry of 1 selects JWC layer 0.
    d.SetSelection(kJwcWriteLayerList1 + r, std::clamp(write_.layers[layer], 1, 256) - 1);
    d.SetText(kJwcWriteJwcName1 + r, platform::Cp932ToUtf8(jwc_names_[layer]));
  }
  d.SetPosition(kJwcWriteLayerScroll, first_layer_ - 1);
  filling_ = was;
}

void CJwcWriteSheet::ShowLineTypeRows() {
  ui::DialogModel& d = page(kWriteLineTypeTab);
  const bool was = filling_;
  filling_ = true;
  for (int r = 0; r < kJwcTableRows; ++r) {
    const int type = first_line_type_ + r;
    d.SetText(kJwcWriteLineTypeNumber1 + r, std::to_string(type));
    d.SetText(kJwcWriteLineTypePicture1 + r, std::to_string(JwcWriteLineTypePatternKind(type)));
    // The list has eight items, so a stored 9, the auxiliary line, is shown as type 8 and stored
    // as 8 once the page is left.
    d.SetSelection(kJwcWriteLineTypeList1 + r, std::clamp(write_.line_types[type], 1, 8) - 1);
  }
  d.SetPosition(kJwcWriteLineTypeScroll, first_line_type_ - 1);
  filling_ = was;
}

// Rebuilds both lists from the exporter and loads the edit fields from the chosen type. It is used
// after a rebuild of the types and also when another type is chosen.
void CJwcWriteSheet::ShowTextTypes() {
  ui::DialogModel& d = page(kWriteTextTypeTab);
  const bool was = filling_;
  filling_ = true;
  const std::vector<JwcTextSize>& sizes = exporter_->text_sizes();
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const JwcTextSize& s = sizes[i];
    rows.push_back(std::to_string(s.count) + "\t" + std::to_string(s.pen) + "\t" + std::to_string(s.height) +
                   "\t" + std::to_string(s.width) + "\t" + std::to_string(s.spacing) + "\tNo." +
                   std::to_string(s.type));
  }
  d.SetItems(kJwcWriteSizeList, rows);
  // Slot 0 is not listed, and at most slots 1-10 are. With 14 sizes the left list has 14 rows and
  // the right one 10; with 3 sizes both have 3.
  const int types = std::min<int>(static_cast<int>(sizes.size()), 10);
  std::vector<std::string> type_rows, type_items;
  for (int k = 1; k <= types; ++k) {
    const JwcTextType& t = exporter_->text_types()[k];
    type_rows.push_back("No." + std::to_string(k) + "\t" + std::to_string(t.pen) + "\t" +
                        std::to_string(t.height) + "\t" + std::to_string(t.width) + "\t" +
                        std::to_string(t.spacing));
    type_items.push_back("No." + std::to_string(k));
  }
  // The choice is read before the items are replaced and set again afterwards if that row still
  // exists. The selection is then read once more, so the fields follow whatever is really chosen.
  const int chosen = d.Selection(kJwcWriteTypeList);
  d.SetItems(kJwcWriteTypeList, type_rows);
  d.SetItems(kJwcWriteSizeType, type_items);
  if (chosen >= 0 && chosen < types) d.SetSelection(kJwcWriteTypeList, chosen);
  const int type = d.Selection(kJwcWriteTypeList) + 1;
  const bool has = type >= 1;
  // With no type chosen the four fields are emptied and disabled, so they cannot show values that
  // belong to no slot.
  for (int id : {kJwcWriteTypePen, kJwcWriteTypeHeight, kJwcWriteTypeWidth, kJwcWriteTypeSpacing}) {
    d.SetEnabled(id, has);
    if (!has) d.SetText(id, "");
  }
  if (has) {
    const JwcTextType& t = exporter_->text_types()[type];
    d.SetText(kJwcWriteTypePen, std::to_string(t.pen));
    d.SetText(kJwcWriteTypeHeight, std::to_string(t.height));
    d.SetText(kJwcWriteTypeWidth, std::to_string(t.width));
    d.SetText(kJwcWriteTypeSpacing, std::to_string(t.spacing));
  }
  filling_ = was;
}

// The edits of the chosen type go into the exporter's slot at once.
void CJwcWriteSheet::TakeTextType() {
  ui::DialogModel& d = page(kWriteTextTypeTab);
  const int type = d.Selection(kJwcWriteTypeList) + 1;
  if (type < 1 || type > 10) return;
  JwcTextType& t = exporter_->text_types()[type];
  t.pen = static_cast<std::uint16_t>(std::clamp(ParseIntText(d.Text(kJwcWriteTypePen)), 0, 65535));
  t.height = static_cast<std::uint16_t>(std::clamp(ParseIntText(d.Text(kJwcWriteTypeHeight)), 0, 65535));
  t.width = static_cast<std::uint16_t>(std::clamp(ParseIntText(d.Text(kJwcWriteTypeWidth)), 0, 65535));
  t.spacing = static_cast<std::int16_t>(std::clamp(ParseIntText(d.Text(kJwcWriteTypeSpacing)), -32768, 32767));
}

void CJwcWriteSheet::UpdateEnabling() {
  ui::DialogModel& other = page(kWriteOtherTab);
  other.SetEnabled(kJwcWriteHalfWidthTwice, other.Checked(kJwcWriteKeepHalfWidth));
  other.SetEnabled(kJwcWriteCircleRadius, other.Checked(kJwcWriteCirclePoint));
  ui::DialogModel& layers = page(kWriteLayerTab);
  layers.SetEnabled(kJwcWriteHojoLayer, layers.Checked(kJwcWriteHojoLayerCheck));
  layers.SetEnabled(kJwcWriteHojoGroup, layers.Checked(kJwcWriteHojoGroupCheck));
}

// Stores or redraws according to the page that reported the change, then updates the enabling.
// Changes made while filling_ is set are dropped at the top.
void CJwcWriteSheet::PageChanged(int index, int id) {
  if (filling_) return;
  ui::DialogModel& d = page(index);
  switch (index) {
    case kWriteColorTab:
      if (id == kJwcWriteColorScroll) {
        // LeavePage stores the visible rows under the old first_color_, so it must come before the
        // new value. It works on the current page, which is the one being scrolled. The layer and
        // line type pages do the same.
        LeavePage();
        first_color_ = std::clamp(d.Control(id).position + 1, 1, kWriteColors - kJwcTableRows + 1);
        ShowColorRows();
      }
      break;
    case kWriteLayerTab:
      if (id == kJwcWriteLayerScroll) {
        LeavePage();
        first_layer_ = std::clamp(d.Control(id).position + 1, 1, kWriteLayers - kJwcTableRows + 1);
        ShowLayerRows();
      }
      break;
    case kWriteLineTypeTab:
      if (id == kJwcWriteLineTypeScroll) {
        LeavePage();
        first_line_type_ = std::clamp(d.Control(id).position + 1, 1, kWriteLineTypes - kJwcTableRows + 1);
        ShowLineTypeRows();
      }
      break;
    case kWriteTextTypeTab:
      if (id == kJwcWritePenDiff) {
        // The option is put into write_ first, because EnterPage passes it to the exporter and
        // sets the check box from it before the types are shown.
        write_.bPenDiff = d.Checked(id) ? 1 : 0;
        EnterPage(kWriteTextTypeTab);
      } else if (id == kJwcWriteTypeList) {
        // The fields must not be stored here: the selection is already the new type while they
        // still hold the old one's values. Earlier edits are in their slot already, as each field
        // change calls TakeTextType.
        ShowTextTypes();
      } else if (id == kJwcWriteTypePen || id == kJwcWriteTypeHeight || id == kJwcWriteTypeWidth ||
                 id == kJwcWriteTypeSpacing) {
        TakeTextType();
      }
      break;
    case kWriteOtherTab:
      if ((id == kJwcWriteToFullWidth || id == kJwcWriteKeepHalfWidth) && d.Checked(id)) {
        filling_ = true;
        d.SetChecked(kJwcWriteToFullWidth, id == kJwcWriteToFullWidth);
        d.SetChecked(kJwcWriteKeepHalfWidth, id == kJwcWriteKeepHalfWidth);
        filling_ = false;
      }
      break;
    default:
      break;
  }
  UpdateEnabling();
}

// The write sheet's counterpart of the read version: stores the current page and never refuses.
// Table pages store only the visible window, starting at their first row.
bool CJwcWriteSheet::LeavePage() {
  const int current = pages_.current();
  ui::DialogModel& d = page(current);
  switch (current) {
    case kWriteColorTab:
      for (int k = 0; k < 6; ++k) pens_.pens[k + 1] = std::max(0, d.Selection(kJwcWritePen1 + k));
      for (int r = 0; r < kJwcTableRows; ++r)
        write_.colors[first_color_ + r] = std::max(0, d.Selection(JwcWritePenListId(r))) + 1;
      break;
    case kWriteLayerTab:
      for (int r = 0; r < kJwcTableRows; ++r) {
        const int layer = first_layer_ + r;
        write_.layers[layer] = std::max(0, d.Selection(kJwcWriteLayerList1 + r)) + 1;
        // The name is cut after the conversion, so the limit applies to the CP932 form, where a
        // kanji takes two bytes instead of the three it has in UTF-8.
        jwc_names_[layer] = std::string(
            platform::TruncateCp932(platform::Utf8ToCp932(d.Text(kJwcWriteJwcName1 + r)), kJwcLayerNameSize));
      }
      write_.bHojoLayer = d.Checked(kJwcWriteHojoLayerCheck) ? 1 : 0;
      write_.HojoLayer = std::max(0, d.Selection(kJwcWriteHojoLayer)) + 1;
      write_.bHojoGroup = d.Checked(kJwcWriteHojoGroupCheck) ? 1 : 0;
      write_.HojoGroup = ParseIntText(d.Text(kJwcWriteHojoGroup));
      break;
    case kWriteLineTypeTab:
      for (int r = 0; r < kJwcTableRows; ++r)
        write_.line_types[first_line_type_ + r] = std::max(0, d.Selection(kJwcWriteLineTypeList1 + r)) + 1;
      break;
    case kWriteTextTypeTab:
      TakeTextType();
      write_.bPenDiff = d.Checked(kJwcWritePenDiff) ? 1 : 0;
      break;
    case kWriteOtherTab:
      // Any non-zero mode is shown as keeping single-byte characters and is stored back as 1.
      write_.nHankakuText = d.Checked(kJwcWriteKeepHalfWidth) ? 1 : 0;
      write_.bHankakuHaba2 = d.Checked(kJwcWriteHalfWidthTwice) ? 1 : 0;
      write_.bCirclePoint = d.Checked(kJwcWriteCirclePoint) ? 1 : 0;
      radius_text_ = d.Text(kJwcWriteCircleRadius);
      write_.CirclePointR = platform::ParseDouble(radius_text_);
      write_.nOrigin = std::clamp(d.Selection(kJwcWriteOrigin), 0, 8);
      break;
    default:
      break;
  }
  return true;
}

bool CJwcWriteSheet::ExchangeData(bool save) { return !save || LeavePage(); }

void CJwcWriteSheet::OnControlChanged(int id) {
  if (id == kJwcTabs && pages_.OnTabChanged()) SaveJwcSheetPage(Settings(), true, pages_.current());
}

// Works like the read sheet's version: store the page, let the user choose a file, and load into
// copies so that a failure changes nothing.
void CJwcWriteSheet::OnCommand(int id) {
  if ((id != kJwcWriteLoadFile && id != kJwcWriteSaveFile) || !chooser) return;
  LeavePage();
  std::filesystem::path path;
  if (!chooser->ChooseSettingFile(id == kJwcWriteSaveFile, &path)) return;
  std::string message;
  if (id == kJwcWriteSaveFile) {
    message = SaveJwcWriteSettingFile(path, write_, pens_, radius_text_);
  } else {
    JwcWriteSettings write = write_;
    JwcPenTable pens = pens_;
    std::string radius = radius_text_;
    message = LoadJwcWriteSettingFile(path, &write, &pens, &radius);
    if (message.empty()) {
      write_ = write;
      pens_ = pens;
      radius_text_ = radius;
      write_.CirclePointR = platform::ParseDouble(radius_text_);
      // On the text type page this also rebuilds the exporter's types from the loaded options. On
      // another page, entering that tab or the comparison in OnOK takes care of it.
      EnterPage(pages_.current());
    }
  }
  if (!message.empty()) ShowMessage(message);
}

// Hands the result to the exporter and to the caller's settings. The comparison must precede the
// assignment, after which both sides would be equal, and the rebuild must follow it in order to
// use the new options. If none of the five options differs, the types are not rebuilt and values
// typed on the text type page stay in their slots.
void CJwcWriteSheet::OnOK() {
  LeavePage();
  JwcWriteSettings& out = exporter_->settings();
  // Text types built under other sorting options are built again.
  const bool sizes_stale = out.bPenDiff != write_.bPenDiff || out.nHankakuText != write_.nHankakuText ||
                           out.bHankakuHaba2 != write_.bHankakuHaba2 || out.colors != write_.colors ||
                           out.nThresholdTextType != write_.nThresholdTextType;
  out = write_;
  if (sizes_stale) exporter_->BuildTextTypes();
  target_->write = write_;
  target_->pens = pens_;
  // Undoes the shift made in the constructor: the name edited on row 1 goes to JWC layer 0, row 2
  // to layer 1. The last JWC layer gets no row's name and is left without one.
  for (int k = 0; k < kJwcLayers - 1; ++k) exporter_->layer_names()[k] = jwc_names_[k + 1];
  exporter_->layer_names()[kJwcLayers - 1].clear();
  SaveJwcSheetPage(Settings(), true, std::max(0, pages_.current()));
  ui::CCommandDialog::OnOK();
}

void CJwcWriteSheet::OnCancel() {
  SaveJwcSheetPage(Settings(), true, std::max(0, pages_.current()));
  ui::CCommandDialog::OnCancel();
}

// =============================================================================

bool JwcDialogSheets::ShowReadSheet(JwcSettings* settings, const std::filesystem::path& path) {
  // The sheet lives only for this call. The chooser is set before the dialog runs, since without
  // one the setting file buttons do nothing. True means the sheet ended with OK and `settings` was
  // updated.
  CJwcReadSheet sheet(settings, path);
  sheet.chooser = chooser_;
  return sheet.DoModalSettings() == 1;
}

// As for the read sheet, but on OK the exporter's settings, text types and layer names have been
// updated too, so it can go on to write with them.
bool JwcDialogSheets::ShowWriteSheet(JwcSettings* settings, JwcExporter* exporter,
                                     const std::filesystem::path& path) {
  CJwcWriteSheet sheet(settings, exporter, path);
  sheet.chooser = chooser_;
  return sheet.DoModalSettings() == 1;
}

}  // namespace exchange::jwc
