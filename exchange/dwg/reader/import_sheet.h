// "DWG/DXF読み込み" (30748): the sheet shown before a DWG or DXF file is
// converted, with the pages General (30759: conversion options, paper,
// scale), Colour (30750: the drawing colour of each file colour) and Font
// (30752: the face of each file text style). It works on copies of the
// reader's options and tables; OK writes the copies back, Cancel leaves
// them (and cancels the import).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/dwg/reader/dwg_reader.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace exchange::dwg {

enum ImportSheetTemplateId : int {
  kImportSheet = 30748,
  kImportGeneralPage = 30759,
  kImportColorPage = 30750,
  kImportFontPage = 30752,
};

namespace import_control {
inline constexpr int kTabs = 1278;
// General page.
inline constexpr int kBlockAsBlock = 1279, kBlockAsPackage = 1280, kBlockExplode = 1281;
inline constexpr int kDimAsDimension = 1282, kDimAsPackage = 1283, kDimExplode = 1284;
inline constexpr int kMTextPlain = 1285, kMTextBox = 1286;
inline constexpr int kTextWidthFitOnly = 1289, kTextWidthAsGiven = 1288;
inline constexpr int kLayerNumber = 1291;
inline constexpr int kPolylineLines = 1290, kPolylineKeep = 1292;
inline constexpr int k3DTo2D = 1293;
inline constexpr int kPolylineWidth = 1294;
inline constexpr int kPaper = 1488;
inline constexpr int kScale = 157;
inline constexpr int kLandscape = 125, kPortrait = 126;
inline constexpr int kReadPaperSpace = 1295;
// Colour page: rows for the file colours 1 to 9 (8 and 9 hidden).
inline constexpr int kSwatchFirst = 1319;
inline constexpr int kColorFirst = 1305;
inline constexpr int kOtherNumber = 1277;
inline constexpr int kOtherColor = 1287;
// Font page: ten rows and the scroll bar.
inline constexpr int kStyleNameFirst = 1234;
inline constexpr int kFontFirst = 1244;
inline constexpr int kBoldFirst = 1369;
inline constexpr int kItalicFirst = 1389;
inline constexpr int kScroll = 1254;
}  // namespace import_control

inline constexpr int kImportColorRows = 9;
inline constexpr int kImportShownColorRows = 7;
inline constexpr int kImportFontRows = 10;
// Drawing colours offered for each file colour: 0 .. 251.
inline constexpr int kImportDrawingColors = 252;

// What the sheet edits (copies of the reader's values).
struct ImportSheetData {
  ReaderSettings settings;  // the general options among them
  int paper_type = 3;
  std::string scale_text;  // UTF-8, the number after "1/" or "自動"
  int direction = 0;
  std::vector<int> colors;                // by file colour 0 .. 255
  std::vector<ReaderTextStyle> styles;    // the file's text styles
  std::vector<ReaderLayer> layers;        // kept as they are
  std::vector<ReaderLinetype> linetypes;  // kept as they are
  std::string file_name;                  // UTF-8, name and extension
};

const ui::DialogTemplate& ImportSheetTemplate();
const ui::DialogTemplate& ImportGeneralPageTemplate();
const ui::DialogTemplate& ImportColorPageTemplate();
const ui::DialogTemplate& ImportFontPageTemplate();
std::vector<const ui::DialogTemplate*> ImportDialogTemplates();

class CDwgInGeneralPage : public ui::DialogModel {
 public:
  explicit CDwgInGeneralPage(ImportSheetData* data);

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  ImportSheetData* data_;
};

class CDwgInColorPage : public ui::DialogModel {
 public:
  explicit CDwgInColorPage(ImportSheetData* data);
  int other_color() const { return other_; }

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  void ShowOther();
  ImportSheetData* data_;
  int other_ = 8;
};

class CDwgInFontPage : public ui::DialogModel {
 public:
  explicit CDwgInFontPage(ImportSheetData* data);
  int first_row() const { return first_; }
  // The scroll bar: the codes of a vertical scroll bar (0 line up, 1 line
  // down, 2 page up, 3 page down, 4/5 to `position`, 6 top, 7 bottom).
  void Scroll(int code, int position);

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnCommand(int id) override;

 private:
  void ShowRows();
  void ShowRow(int row);
  // The face chosen in a row's list into its style.
  void TakeFace(int row);
  ReaderTextStyle* StyleOfRow(int row);
  ImportSheetData* data_;
  int first_ = 0;
  bool filling_ = false;
};

class CDwgInSheet : public ui::CCommandDialog {
 public:
  // `data` gets the edited values on OK only.
  explicit CDwgInSheet(ImportSheetData* data);
  ~CDwgInSheet() override;

  ui::DialogModel* TabPageModel(int tab_id, int index) override;
  CDwgInGeneralPage& general_page() { return *general_; }
  CDwgInColorPage& color_page() { return *color_; }
  CDwgInFontPage& font_page() { return *font_; }
  const ImportSheetData& working() const { return copy_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close();
  ImportSheetData* data_;
  ImportSheetData copy_;
  std::unique_ptr<CDwgInGeneralPage> general_;
  std::unique_ptr<CDwgInColorPage> color_;
  std::unique_ptr<CDwgInFontPage> font_;
};

}  // namespace exchange::dwg
