// The property pages of dimensions and leaders: dimension lines (slot 20,
// template 30931, "寸法線"), dimension texts (slot 21, 30932, "寸法文字"),
// leaders (slot 22, 30933, "引出線") and leader texts (slot 23, 30934,
// "引出線文字").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/edit/property/property_sheet.h"
#include "ui/font_combo.h"

namespace commands::edit::property {

// The kind names the kind boxes show (an empty text for a kind outside the
// table), and the items of the arrow-shape and arrow-direction lists.
std::string DimensionKindName(int kind);
std::string LeaderKindName(int kind);
const std::vector<std::string>& ArrowShapeItems();
const std::vector<std::string>& ArrowDirectionItems();
const std::vector<std::string>& TextPositionItems();

class CDimensionPropPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30931;
  enum ControlId : int {
    kKind = 105,
    kOffset1 = 1459, kExtension1 = 1460, kOffset2 = 1461, kExtension2 = 1462,
    kLineExtStart = 1463, kLineExtEnd = 1464,
    kArrowShape1 = 2001, kArrowShape2 = 2002, kTextPosition = 2003,
    kArrowDirection1 = 2004, kArrowDirection2 = 2005,
    kArrow1Size1 = 1465, kArrow1Size2 = 1466, kArrow2Size1 = 1467, kArrow2Size2 = 1468,
    kNotLinked = 1671, kNoDimensionLine = 1672, kNoValue = 1673, kNoExtension1 = 1674,
    kNoExtension2 = 1675, kFreeTextPosition = 1678, kDrawingStandard = 1679,
    kTextGap = 1470, kUpwardRotation = 109,
  };
  static const ui::DialogTemplate& Template();
  CDimensionPropPage();

  // Whether the Ctrl key is down while an arrow list changes: the partner
  // list (start with end) then takes the same item. The Qt layer asks the
  // keyboard; unset, Ctrl counts as up.
  std::function<bool()> ctrl_down;

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
};

class CLeaderPropPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30933;
  enum ControlId : int {
    kKind = 105, kArrowShape = 2001, kSize1 = 1465, kSize2 = 1466, kLineCount = 106,
    kTextHidden = 1673, kFitFrame = 1674, kClipAtFrame = 1675,
  };
  static const ui::DialogTemplate& Template();
  CLeaderPropPage();

 protected:
  void BindFields() override;
  void OnInitDialog() override;
};

// The text fields both text pages share: position, origin, sizes,
// rotation, slant, font, string, colour and line width.
class CAnnotationTextPage : public PropertyPage {
 public:
  enum ControlId : int {
    kX = 1462, kY = 1464, kOrigin = 1480, kHeight = 1465, kWidth = 1467, kSpacing = 1466,
    kLinePitch = 1026, kRotation = 1473, kSlant = 1468, kFont = 1469, kText = 1007,
    kColor = 134, kLineWidth = 188,
  };
  static constexpr int kMessageNoMemory = 40520;

  // The font list's drop-down closed: the face chosen goes to the top of
  // the recent faces; the page's font is taken only when the list is left.
  void CloseUpFontList();

 protected:
  CAnnotationTextPage(const ui::DialogTemplate& dialog_template, int slot);
  // The text block, its string and its colour and width fields.
  virtual TextPageData& TextBlock() = 0;
  virtual std::string& String() = 0;
  virtual std::int32_t* ColorField(std::int32_t** state) = 0;
  virtual std::int32_t* LineWidthField(std::int32_t** state) = 0;

  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  bool ExchangeData(bool save) override;

  // The rows of the template both pages share.
  static std::vector<ui::ControlDecl> TextRows();

 private:
  void TakeChosenFont();
  // The face chosen by the list's logic, which also files it as recent and
  // reorders the items: the list then shows the logic's items.
  int ChooseFont(ui::FontEntry* chosen);
  void KeepLoadedFaceInAnyCase();
  // The faces of the text library's font list, as the font list offers them.
  std::vector<ui::FontEntry> fonts_;
  std::unique_ptr<ui::FontComboLogic> font_logic_;
  std::string loaded_face_;  // CP932, as loaded, when all texts share it
  int width_selection_ = -1;
  int font_selection_ = -1;
};

class CDimensionTextPropPage : public CAnnotationTextPage {
 public:
  static constexpr int kTemplateId = 30932;
  enum ControlId : int {
    kDecimals = 1000, kUnit = 2008, kValue = 1470, kGrouping = 1030, kRoundTo05 = 1024,
    kStripZeros = 1540,
  };
  static const ui::DialogTemplate& Template();
  CDimensionTextPropPage();

 protected:
  TextPageData& TextBlock() override;
  std::string& String() override;
  std::int32_t* ColorField(std::int32_t** state) override;
  std::int32_t* LineWidthField(std::int32_t** state) override;
  void BindFields() override;
  void OnLeaveControl(int id) override;

 private:
  std::int32_t value_op_ = kOperatorSet;  // always "set": the value takes no operator
};

class CLeaderTextPropPage : public CAnnotationTextPage {
 public:
  static constexpr int kTemplateId = 30934;
  static const ui::DialogTemplate& Template();
  CLeaderTextPropPage();

 protected:
  TextPageData& TextBlock() override;
  std::string& String() override;
  std::int32_t* ColorField(std::int32_t** state) override;
  std::int32_t* LineWidthField(std::int32_t** state) override;
};

// Registers the four pages with the sheet (once).
void RegisterDimensionPages();

}  // namespace commands::edit::property
