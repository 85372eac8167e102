// The JWC option sheets on the dialog kit: the read sheet (four pages:
// colours, layers and groups, line types, texts and points) and the write
// sheet (five pages: pens, layers, line types, text types, others). Each
// works on copies of the settings; OK copies them back, Cancel leaves them.
// Headless: tests drive the pages' models.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange/jwc/jwc_converter.h"
#include "exchange/jwc/jwc_export.h"
#include "exchange/jwc/jwc_settings.h"
#include "ui/command_dialog.h"
#include "ui/page_switcher.h"

namespace platform {
class Profile;
}

namespace exchange::jwc {

// Template ids and controls.
enum JwcSheetControl : int {
  kJwcReadSheet = 539,
  kJwcReadColorPage = 540,
  kJwcReadLayerPage = 541,
  kJwcReadLineTypePage = 542,
  kJwcReadOtherPage = 30960,
  kJwcWriteSheet = 30959,
  kJwcWriteColorPage = 30958,
  kJwcWriteLayerPage = 30957,
  kJwcWriteLineTypePage = 30956,
  kJwcWriteTextTypePage = 543,
  kJwcWriteOtherPage = 30961,
  kJwcTabs = 1111,
  kJwcReadSaveFile = 3,  // read sheet: "設定の書込(&W)"
  kJwcReadLoadFile = 4,  // read sheet: "設定の読込(&R)"
  kJwcWriteLoadFile = 3,  // write sheet: "設定の読込(&R)"
  kJwcWriteSaveFile = 4,  // write sheet: "設定の書込(&W)"
  // Read sheet, colour page: pens 1-7 (3030-3036, 1305-1311).
  kJwcReadPenColor1 = 3030,
  kJwcReadDrawingColor1 = 1305,
  kJwcReadDimension = 3029,
  kJwcReadDimLine = 1284,
  kJwcReadDimCircle = 3028,
  kJwcReadDimText = 1314,
  // Read sheet, layer page.
  kJwcReadLayerLabel1 = 3005,
  kJwcReadLayerList1 = 3025,
  kJwcReadLayerScroll = 3066,
  kJwcReadGroupLabel1 = 3056,
  kJwcReadGroupEdit1 = 1470,
  kJwcReadGroupScroll = 3067,
  // Read sheet, line-type page.
  kJwcReadLineType1 = 3046,
  // Read sheet, other page.
  kJwcReadFont = 1469,
  kJwcReadAverageWidth = 1328,
  kJwcReadFullWidth = 1329,
  kJwcReadZeroWidthMix = 1671,
  kJwcReadHalfWidthHan = 1672,
  kJwcReadPointCircle = 3006,
  kJwcReadPointRadius = 1470,
  // Write sheet, colour page.
  kJwcWritePen1 = 3016,
  kJwcWriteColorNumber1 = 1150,
  kJwcWriteColorSwatch1 = 3079,
  kJwcWriteColorScroll = 1254,
  // Write sheet, layer page.
  kJwcWriteLayerNumber1 = 1201,
  kJwcWriteLayerName1 = 1480,
  kJwcWriteLayerList1 = 3024,
  kJwcWriteJwcName1 = 1490,
  kJwcWriteLayerScroll = 2014,
  kJwcWriteHojoLayerCheck = 1671,
  kJwcWriteHojoLayer = 3034,
  kJwcWriteHojoGroupCheck = 1672,
  kJwcWriteHojoGroup = 1500,
  // Write sheet, line-type page.
  kJwcWriteLineTypeNumber1 = 3072,
  kJwcWriteLineTypePicture1 = 3082,
  kJwcWriteLineTypeList1 = 3062,
  kJwcWriteLineTypeScroll = 1254,
  // Write sheet, text-type page.
  kJwcWriteSizeList = 3031,
  kJwcWriteTypeList = 3032,
  kJwcWriteSizeType = 1003,
  kJwcWriteTypePen = 2015,
  kJwcWriteTypeHeight = 2016,
  kJwcWriteTypeWidth = 2017,
  kJwcWriteTypeSpacing = 2018,
  kJwcWritePenDiff = 1671,
  // Write sheet, other page.
  kJwcWriteToFullWidth = 3008,
  kJwcWriteKeepHalfWidth = 3009,
  kJwcWriteHalfWidthTwice = 1671,
  kJwcWriteCirclePoint = 3010,
  kJwcWriteCircleRadius = 1470,
  kJwcWriteOrigin = 153,
};

// The pattern kind whose picture the write sheet shows beside drawing line
// type `line_type`: types 2-5 their own (1-4), every other type solid (0).
// The row's picture control holds it as its text.
int JwcWriteLineTypePatternKind(int line_type);

enum JwcReadPage : int { kReadColorTab, kReadLayerTab, kReadLineTypeTab, kReadOtherTab, kJwcReadPageCount };
enum JwcWritePage : int {
  kWriteColorTab,
  kWriteLayerTab,
  kWriteLineTypeTab,
  kWriteTextTypeTab,
  kWriteOtherTab,
  kJwcWritePageCount
};

inline constexpr int kJwcTableRows = 10;

// The pen list of row 0-9 of the write sheet's colour page.
inline constexpr int JwcWritePenListId(int row) { return row < 9 ? 3022 + row : 3032; }

// The base-point picker's cell code of nOrigin, and back.
int JwcOriginCellCode(int origin);
int JwcOriginFromCellCode(int code);

// Asks for a setting file (the system's file dialog, filter message 40252,
// extension "ini"); false when cancelled.
class JwcSettingFileChooser {
 public:
  virtual ~JwcSettingFileChooser() = default;
  virtual bool ChooseSettingFile(bool for_saving, std::filesystem::path* path) = 0;
};

const std::vector<const ui::DialogTemplate*>& JwcSheetTemplates();

class CJwcReadSheet : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  class Page;
  CJwcReadSheet(JwcSettings* settings, const std::filesystem::path& path);
  ~CJwcReadSheet() override;

  ui::DialogModel& page(int index);
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override;
  const JwcSettings& working() const { return settings_; }
  int first_layer_row() const { return first_layer_; }
  int first_group_row() const { return first_group_; }

  platform::Profile* profile = nullptr;       // null: the program's settings
  JwcSettingFileChooser* chooser = nullptr;  // null: the file buttons do nothing

  void PageChanged(int page, int id);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnterPage(int index);
  bool LeavePage();
  void ShowLayerRows();
  void ShowGroupRows();
  void TakeLayerRows();
  void UpdateEnabling();
  platform::Profile& Settings() const;

  JwcSettings* target_;
  JwcSettings settings_;
  std::string radius_text_;
  std::array<std::unique_ptr<Page>, kJwcReadPageCount> models_;
  int first_layer_ = 1, first_group_ = 1;
  bool filling_ = false;
  ui::PageSwitcher pages_{*this, kJwcTabs};
};

class CJwcWriteSheet : public ui::CCommandDialog, public ui::PagedDialog {
 public:
  class Page;
  // The exporter gives the drawing's layer names, the text sizes and the
  // text types, and takes the settings edited. The title names `path`, the
  // file about to be written, as the read sheet's names the file read.
  CJwcWriteSheet(JwcSettings* settings, JwcExporter* exporter, const std::filesystem::path& path);
  ~CJwcWriteSheet() override;

  ui::DialogModel& page(int index);
  ui::PageSwitcher& page_switcher() override { return pages_; }
  ui::DialogModel* PageModel(int index) override;
  const JwcWriteSettings& working() const { return write_; }
  int first_color_row() const { return first_color_; }
  int first_layer_row() const { return first_layer_; }
  int first_line_type_row() const { return first_line_type_; }

  platform::Profile* profile = nullptr;
  JwcSettingFileChooser* chooser = nullptr;

  void PageChanged(int page, int id);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnterPage(int index);
  bool LeavePage();
  void ShowColorRows();
  void ShowLayerRows();
  void ShowLineTypeRows();
  void ShowTextTypes();
  void TakeTextType();
  void UpdateEnabling();
  platform::Profile& Settings() const;

  JwcSettings* target_;
  JwcExporter* exporter_;
  JwcWriteSettings write_;
  JwcPenTable pens_;
  std::string radius_text_;
  std::array<std::string, 256> drawing_layer_names_;  // UTF-8
  std::array<std::string, kJwcLayers> jwc_names_;     // CP932, slot k for drawing layer k
  std::array<std::unique_ptr<Page>, kJwcWritePageCount> models_;
  int first_color_ = 1, first_layer_ = 1, first_line_type_ = 1;
  bool filling_ = false;
  ui::PageSwitcher pages_{*this, kJwcTabs};
};

// The sheets of the converter, shown modally through the dialog kit.
class JwcDialogSheets : public JwcSheets {
 public:
  explicit JwcDialogSheets(JwcSettingFileChooser* chooser = nullptr) : chooser_(chooser) {}
  bool ShowReadSheet(JwcSettings* settings, const std::filesystem::path& path) override;
  bool ShowWriteSheet(JwcSettings* settings, JwcExporter* exporter, const std::filesystem::path& path) override;

 private:
  JwcSettingFileChooser* chooser_;
};

}  // namespace exchange::jwc
