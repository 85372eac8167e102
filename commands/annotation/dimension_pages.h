// The pages of the dimension option dialogs: the size pages 201 (classic)
// and 30945 (figures) and the attribute pages 203 and 30946, built from the
// value rows, attribute columns, request buttons and ticking of
// option_page_kit.h.
//
// The size pages keep the plain and the circle (C) value sets of the
// kind-dependent fields side by side, so switching between a kind of one
// set and one of the other and back restores what was typed.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "commands/annotation/dimension_settings.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/option_page_kit.h"
#include "commands/annotation/tabbed_option_dialog.h"

namespace commands::annotation {

class CDimTemplateDlg;

enum DimensionDialogTemplate : int {
  kClassicDimensionDialog = 199,
  kClassicSizePage = 201,
  kClassicAttributePage = 203,
  kFigureDimensionDialog = 30944,
  kFigureSizePage = 30945,
  kFigureAttributePage = 30946,
};

// The requests to take a value or attributes from the drawing or the
// attribute list, named as the command's members that receive them.
struct DimensionRequests {
  int PickLength1 = 0, PickLength2 = 0, PickLength3 = 0, PickSize = 0, PickAngle = 0,
      PickRise = 0, PickGroup = 0, PickSize1 = 0, PickSize2 = 0;
  int PickLineAttributes = 0, PickMarkAttributes = 0, PickTextAttributes = 0,
      PickFigureTextAttributes = 0;
  int ListLineAttributes = 0, ListMarkAttributes = 0, ListTextAttributes = 0,
      ListFigureTextAttributes = 0;
};

// Controls of the pages.
enum DimensionPageControl : int {
  kPageLFlag1 = 1047,
  kPageLength1 = 1048,
  kPageLFlag2 = 1051,
  kPageLength2 = 1028,
  kPageLFlag3 = 1025,
  kPageLength3 = 1029,
  kPageSize = 1032,
  kPageAngle = 111,
  kPageSize1 = 2040,
  kPageSize2 = 2041,
  kPageRise = 1036,
  kPageKindButton = 1039,
  kPageEndButton = 1040,
  kPageChooseKind = 1072,
  kPageChooseEnd = 1073,
  kPageTemplates = 1071,
  kPageNType1 = 1050,
  kPageNType2 = 1021,
  kPageGroup = 1042,
  kPageGroupNo = 1043,
  kPageFreeGroup = 190,
  kPagePickGroup = 1005,
  kPageGroupCont = 188,
  kPagePlotsize = 1440,
  kPageXonly = 1030,
  kPageYonly = 1031,
  kPageExtPos = 1032,
  kPageNoAssociate = 1671,
  kPageFreeTextPos = 1678,
  kPagePickLength1 = 1173,
  kPagePickLength2 = 1174,
  kPagePickLength3 = 1175,
  kPagePickSize = 1176,
  kPagePickAngle = 1177,
  kPagePickRise = 1178,
  kPagePickSize1 = 2044,
  kPagePickSize2 = 2045,
  // Attribute pages.
  kPageComma = 1030,
  kPageMarume = 1024,
  kPageZero = 1540,
  kPageDecimal = 1000,
  kPageDecimalZero = 1257,
  kPageDecimalSign = 1267,
  kPageUnit = 1033,
  kPageAtribL = 1570,
  kPageAtribP = 1571,
  kPageAtribT = 1572,
  kPageAtribC = 1754,
  kPageLineLayer = 1090,
  kPageLineColor = 176,
  kPageLineType = 177,
  kPageLineWidth = 1730,
  kPageMarkLayer = 1038,
  kPageTextLayer = 173,
  kPageTextWidth = 1734,
  kPageFigureTextColor = 1758,
  kPageFigureTextWidth = 1764,
  kPageLineFreeLayer = 1448,
  kPageMarkFreeLayer = 1447,
  kPageTextFreeLayer = 1446,
  kPagePickLineAttributes = 1100,
  kPagePickMarkAttributes = 1101,
  kPagePickTextAttributes = 1102,
  kPageListLineAttributes = 1450,
  kPageListMarkAttributes = 1449,
  kPageListTextAttributes = 1445,
  kPagePickFigureTextAttributes = 1756,
  kPageListFigureTextAttributes = 1755,
};

// The page templates 201, 203, 30945, 30946.
const ui::DialogTemplate& DimensionPageTemplate(int id);

// A page of a dimension dialog: its half of the option record and its
// requests.
class DimensionPage : public OptionPage {
 public:
  DimensionPage(int template_id, int mode);
  const int mode;
  DimensionSettings values;
  DimensionRequests requests;
};

// What a size page's kind makes of a kind-dependent field.
struct KindField {
  int edit;
  double DimensionSettings::*plain;
  double DimensionSettings::*circle;
};

// The common part of the two size pages.
class DimensionSizePage : public DimensionPage {
 public:
  using DimensionPage::DimensionPage;
  CDimShapeButton m_btnKind, m_btnEnd;
  // 1 once the page has written its fields; 0 while it writes them.
  int m_bFilled = 0;
  // Runs the shape picker and the templates dialog modally (tests script
  // them; empty: the dialog runs through ui::RunModalDialog).
  std::function<int(ui::DialogModel&)> run_modal;
  // Sets up the templates dialog before it runs (the Qt layer installs
  // its file choosers).
  static std::function<void(CDimTemplateDlg&)>& PrepareTemplateDialog();

  void OnKindChanged();
  virtual void OnEndChanged() = 0;
  void UpdatePictures();
  bool SaveValues() override;

 protected:
  virtual std::span<const ValueRow> Rows() const = 0;
  virtual std::span<const KindField> KindFields() const = 0;
  virtual bool IsCircleKind(int kind) const = 0;
  virtual void EnableForKind(int kind) = 0;
  virtual std::array<double DimensionSettings::*, 6> Steps() const = 0;
  virtual std::span<const RequestButton<DimensionRequests>> Requests() const = 0;
  virtual std::span<const TickRule> Ticks() const = 0;
  int& Kind() { return mode == kFigureMode ? values.Type1_O : values.Type1; }
  int& End() { return mode == kFigureMode ? values.Type2_O : values.Type2; }

  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void ExchangeNType(bool save);
  int RunModal(ui::DialogModel& dialog);

 private:
  void ChooseShape(bool kind);
  void OnTemplates();
};

// Page 201 "ｻｲｽﾞ" of the classic dialog.
class CDimSizePage : public DimensionSizePage {
 public:
  CDimSizePage();
  void OnEndChanged() override;

 protected:
  std::span<const ValueRow> Rows() const override;
  std::span<const KindField> KindFields() const override;
  bool IsCircleKind(int kind) const override { return kind == 6 || kind == 7; }
  void EnableForKind(int kind) override;
  std::array<double DimensionSettings::*, 6> Steps() const override;
  std::span<const RequestButton<DimensionRequests>> Requests() const override;
  std::span<const TickRule> Ticks() const override;
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
};

// Page 30945 "ｻｲｽﾞ" of the figure dialog.
class CDimFigureSizePage : public DimensionSizePage {
 public:
  CDimFigureSizePage();
  void OnEndChanged() override;

 protected:
  std::span<const ValueRow> Rows() const override;
  std::span<const KindField> KindFields() const override;
  bool IsCircleKind(int kind) const override { return kind >= 6 && kind <= 9; }
  void EnableForKind(int kind) override;
  std::array<double DimensionSettings::*, 6> Steps() const override;
  std::span<const RequestButton<DimensionRequests>> Requests() const override;
  std::span<const TickRule> Ticks() const override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// The common part of the two attribute pages.
class DimensionAttributePage : public DimensionPage {
 public:
  DimensionAttributePage(int template_id, int mode);
  bool SaveValues() override;
  // The boxes of each column (filled when the page opens).
  const std::vector<std::unique_ptr<layer::AttributeBoxes>>& column_boxes() const { return boxes_; }

 protected:
  virtual std::span<const AttributeColumn> Columns() const = 0;
  virtual std::vector<AttributeColumnValues> ColumnValues() = 0;
  virtual std::span<const RequestButton<DimensionRequests>> Requests() const = 0;
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

  std::vector<std::unique_ptr<layer::AttributeBoxes>> boxes_;
};

// Page 203 "属性" of the classic dialog.
class CDimAttrPage : public DimensionAttributePage {
 public:
  CDimAttrPage();

 protected:
  std::span<const AttributeColumn> Columns() const override;
  std::vector<AttributeColumnValues> ColumnValues() override;
  std::span<const RequestButton<DimensionRequests>> Requests() const override;
};

// Page 30946 "属性" of the figure dialog, with the group row.
class CDimFigureAttrPage : public DimensionAttributePage {
 public:
  CDimFigureAttrPage();
  bool SaveValues() override;

 protected:
  std::span<const AttributeColumn> Columns() const override;
  std::vector<AttributeColumnValues> ColumnValues() override;
  std::span<const RequestButton<DimensionRequests>> Requests() const override;
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  int m_bFilled = 0;
};

}  // namespace commands::annotation
