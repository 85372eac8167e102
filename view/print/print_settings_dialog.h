// The print settings dialog (204) of a drawing with its pen table (322) and
// header and footer (467) dialogs, on the dialog kit. They work on copies;
// the drawing takes the values back only on OK.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/attribute_tables.h"
#include "fileio/native_drawing.h"
#include "ui/dialog_model.h"
#include "view/print/pen_table.h"

namespace view::print {

// What the dialogs edit: the drawing's print settings, header and footer,
// its colour table and the application's four margin steps.
struct PrintSettingsValues {
  fileio::PrintSettings print;
  std::array<char, 256> header{}, footer{};
  int header_footer = 0, header_align = 0, footer_align = 0;
  fileio::PageFont header_font, footer_font;
  std::array<document::AttributeEntry, document::kAttributeTableSize> colors{};
  double step_top = 1, step_bottom = 1, step_left = 1, step_right = 1;
};

PrintSettingsValues PrintSettingsValuesOf(const fileio::DrawingSettings& s,
                                          const document::AttributeEntry* colors);
void StorePrintSettingsValues(const PrintSettingsValues& v, fileio::DrawingSettings* s,
                              document::AttributeEntry* colors);

// The colour dialog behind an interface: false when cancelled.
using ColorChooser = std::function<bool(std::uint32_t current, std::uint32_t* chosen)>;

class PenTableDialog : public ui::DialogModel {
 public:
  static constexpr int kDialogId = 322;
  static constexpr int kNumber = 1150, kScreenColor = 1140, kPrintColor = 1160, kList = 1515,
                       kWidth = 1170, kScroll = 1138;
  static constexpr int kAllScreen = 1135, kAllBlack = 1036, kAllZero = 1136, kStandard = 1137,
                       kRegister = 1139;

  PenTableDialog(const document::AttributeEntry* colors, ColorChooser choose_color);
  PenTable& table() { return table_; }
  // Scrolls so that colour `first` is in the top row (the scroll bar).
  void ScrollTo(int first);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void ShowRows();
  PenTable table_;
  PenWidths standard_;
  ColorChooser choose_color_;
  bool filling_ = false;
};

class HeaderFooterDialog : public ui::DialogModel {
 public:
  static constexpr int kDialogId = 467;
  static constexpr int kHeader = 1470, kHeaderCodes = 1649, kHeaderFont = 1653,
                       kHeaderHeight = 1655, kHeaderLeft = 1647, kHeaderCentre = 1022,
                       kHeaderRight = 1023;
  static constexpr int kFooter = 1471, kFooterCodes = 1650, kFooterFont = 1654,
                       kFooterHeight = 1656, kFooterLeft = 1648, kFooterCentre = 1024,
                       kFooterRight = 1025;

  // `fonts`: the face names offered (UTF-8); `choose_code` shows menu 468
  // and gives the chosen item (0-7) or -1.
  HeaderFooterDialog(PrintSettingsValues* values, std::vector<std::string> fonts,
                     std::function<int()> choose_code);

 protected:
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;

 private:
  PrintSettingsValues* values_;
  std::vector<std::string> fonts_;
  std::function<int()> choose_code_;
};

// The field codes of menu 468, in its order.
extern const char* const kHeaderFieldCodes[8];

class PrintSettingsDialog : public ui::DialogModel {
 public:
  static constexpr int kDialogId = 204;
  static constexpr int kBlack = 1036, kGrey = 1037, kColour = 1038, kWidthByColor = 1056,
                       kPens = 1057, kDrawingScale = 1043, kFit = 1041, kSpecified = 1042,
                       kScale = 157, kTiling = 1040, kOverlap = 1440, kNoMargins = 1045,
                       kMargins = 1046, kLeft = 1047, kRight = 1048, kTop = 1049,
                       kBottom = 1050, kAlignPaper = 1059, kAlignMargins = 1063,
                       kPosition = 1058, kLockedLayers = 1064, kReduced = 1061,
                       kDeviceLines = 1055, kRotate = 1060, kHeaderFooterOn = 1645,
                       kImport = 5, kHeaderFooter = 1644, kPrinterSetup = 57606,
                       kPreview = 57609, kPrint = 57607;

  // `overlap_limit_mm`: the smaller side of the printer's printable area;
  // an overlap that is not below it would never move to the next tile.
  PrintSettingsDialog(PrintSettingsValues* values, double overlap_limit_mm);

  bool from_preview = false;   // print and preview buttons disabled
  int posted_command = 0;      // 57607 or 57609 after those buttons
  ColorChooser choose_color;
  std::vector<std::string> fonts;
  std::function<int()> choose_code;
  std::function<void()> printer_setup;
  // Import (button 5): the file dialog for a drawing (unset: the program's
  // drawing chooser), the reader of its settings (unset: the file only) and
  // whether the rotation comes along ("General"/"bPrReadRotate90").
  std::function<std::optional<std::filesystem::path>()> choose_drawing;
  std::function<bool(const std::filesystem::path&, PrintSettingsValues*)> read_drawing;
  bool import_rotation = true;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;

 private:
  void Import();
  PrintSettingsValues* values_;
  double overlap_limit_mm_;
};

// Templates of the three dialogs.
const ui::DialogTemplate& PrintSettingsTemplate();
const ui::DialogTemplate& PenTableTemplate();
const ui::DialogTemplate& HeaderFooterTemplate();

}  // namespace view::print
