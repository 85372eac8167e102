// The export option sheet of a DXF save: six pages (general options, layer
// names, block names, colours, line type names, text style names) over
// copies of the writer's settings and tables. OK copies them back; Cancel
// cancels the save. Headless: tests drive the pages' models.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "exchange/dwg/writer/dwg_out_tables.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace exchange::dwg {

// Template ids and controls of the sheet and its pages.
enum DwgOutControl : int {
  kDwgOutSheet = 30761,
  kDwgOutGeneralPage = 30760,
  kDwgOutLayerPage = 30762,
  kDwgOutBlockPage = 30763,
  kDwgOutColorPage = 30767,
  kDwgOutLinetypePage = 30776,
  kDwgOutFontPage = 30790,
  kDwgOutTabs = 1301,
  // General page.
  kDwgOutVersion = 1298,
  kDwgOutTextAsIs = 1297,
  kDwgOutTextFit = 1296,
  kDwgOutBigFontNone = 1301,
  kDwgOutBigFont = 1302,
  kDwgOutExtFont = 1303,
  kDwgOutBlockByNumber = 1262,
  kDwgOutBlockByName = 1036,
  kDwgOutLayerByNumber = 1105,
  kDwgOutLayerByName = 119,
  kDwgOutLayerByBoth = 1306,
  kDwgOutDivideHoles = 1671,
  kDwgOutDividePolygons = 1672,
  kDwgOutDivideConcave = 1673,
  kDwgOutLinesToDimensions = 3012,
  kDwgOutMoveDimensionTexts = 3013,
  // Name pages.
  kDwgOutNamesByNumber = 1231,
  kDwgOutNamesByBoth = 1232,
  kDwgOutNamesByName = 1233,
  kDwgOutResetLinetypes = 1478,
  kDwgOutRowsUp = 1270,
  kDwgOutRowsDown = 1271,
  // Colour page.
  kDwgOutOtherColor = 1287,
  kDwgOutOtherFileColor = 1277,
};

// The pages in tab order.
enum DwgOutPage : int { kGeneralTab, kLayerTab, kBlockTab, kColorTab, kLinetypeTab, kFontTab, kDwgOutPageCount };

// The templates of the sheet and its six pages.
const std::vector<const ui::DialogTemplate*>& DwgOutTemplates();
// The version list of the general page.
const std::vector<std::string>& DwgOutVersionLabels();

class CDwgOutSheet : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  class Page;
  CDwgOutSheet(DwgWriteSettings* settings, DwgOutTables* tables);
  ~CDwgOutSheet() override;

  ui::DialogModel& page(int index);
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override;
  // The working copies the pages edit.
  const DwgWriteSettings& working_settings() const { return settings_; }
  const DwgOutTables& working_tables() const { return tables_; }
  // The first entry a name page shows.
  int first_row(int page) const { return first_rows_[page]; }

  // Where the page shown last is kept ("General"/"DwgoutDialogPage");
  // null: the program's settings.
  platform::Profile* profile = nullptr;

  // Called by the pages.
  void PageCommand(int page, int id);
  void PageChanged(int page, int id);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnterPage(int index);
  bool LeavePage();
  void ReadGeneralPage();
  platform::Profile& Settings() const;
  void ShowRows(int page);
  void TakeRow(int page, int row);
  void StorePage();
  std::vector<DwgOutName>* NamesOf(int page);

  DwgWriteSettings* target_settings_;
  DwgOutTables* target_tables_;
  DwgWriteSettings settings_;
  DwgOutTables tables_;
  std::array<std::unique_ptr<Page>, kDwgOutPageCount> pages_models_;
  std::array<int, kDwgOutPageCount> first_rows_{};
  bool filling_ = false;
  ui::PageSwitcher pages_{*this, kDwgOutTabs};
};

}  // namespace exchange::dwg
