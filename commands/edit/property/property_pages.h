// The property pages built on the page base: points (slot 1, template
// 30789), lines (slot 2, 30779), circles (slot 3, 30780), arcs (slot 4,
// 30781), ellipses (slot 5, 30918), elliptic arcs (slot 6, 30919), 3D lines
// (slot 11, 30786), faces with holes (slot 13, 30916), polylines (slot 8,
// 30783), block references (slot 9, 30784), 3D polylines (slot 12, 30787)
// and packages (slot 14, 30788).
#pragma once

#include <functional>
#include <optional>

#include "commands/edit/property/property_sheet.h"
#include "commands/layer/attribute_boxes.h"
#include "ui/canvas.h"

namespace commands::edit::property {

// Control ids of the pages.
enum PropertyPageControl : int {
  kStartX = 1455,  // also the point's x
  kStartY = 1456,  // also the point's y
  kEndX = 1457,
  kEndY = 1458,
  kStartZ = 1459,  // 3D lines
  kEndZ = 1460,    // 3D lines
  kRadius = 1033,
  kLength = 125,
  kAngle = 124,
  kAngleX = 126,
  kAngleY = 127,
  kAngleZ = 128,
  kCircleTransparency = 1463,
  kKindText = 105,
  kDivisions = 1473,
  kClosedList = 1024,
  kPolylineTransparency = 1463,
  kHideBoundary = 3031,
  kBaseX = 1462,
  kBaseY = 1464,
  kBaseZ = 1465,
  kScaleX = 1482,
  kScaleY = 1459,
  kScaleZ = 1460,
  kRotationX = 110,
  kRotationY = 111,
  kBlockName = 1123,
  k3DText = 1741,
  kRecords = 1473,
  kSolidText = 1024,
  kId1 = 1025,
  kId2 = 1026,
  kPackageName = 1123,
  kItemWidth = 1483,
  kItemHeight = 1484,
  kKeepRatio = 1671,
  kLayerBox = 1068,
  kLayerFree = 186,
  kColorBox = 134,
  kLineTypeBox = 1070,
  kWidthBox = 188,
  kGroupEdit = 1042,
  kGroupFree = 190,
  kFillBox = 1074,
  kMaterialBox = 1069,
  kMaterialFree = 189,
  kFillSystem = 1516,  // "C": the system colour dialog
  kFillList = 1517,    // "L": the colour list
  kLayerUpDown = 1006,
  kColorUpDown = 1007,
  kLineTypeUpDown = 1008,
  kWidthUpDown = 1003,
  kGroupUpDown = 1004,
  kFillUpDown = 1009,
  kMaterialUpDown = 1736,
  kElevation = 187,
  kHeight = 1075,
  kCentreX = 1459,
  kCentreY = 1460,
  kRadiusX = 1945,
  kRadiusY = 1946,
  kRotation = 109,
  kPerimeter = 125,
  kArea = 1462,
  kEllipseTransparency = 1463,
  kStartAngle = 1461,
  kEndAngle = 1463,
  kSweep = 124,
  kElements = 1472,
  kHoles = 1473,
};

class CPropPointPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30789;
  static const ui::DialogTemplate& Template();
  CPropPointPage();

 protected:
  void BindFields() override;
};

class CPropLinePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30779;
  static const ui::DialogTemplate& Template();
  CPropLinePage();

 protected:
  void BindFields() override;
};

class CPropCirclePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30780;
  static const ui::DialogTemplate& Template();
  CPropCirclePage();

 protected:
  void BindFields() override;
};

class CPropArcPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30781;
  static const ui::DialogTemplate& Template();
  CPropArcPage();

 protected:
  void BindFields() override;
};

class CProp3DLinePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30786;
  static const ui::DialogTemplate& Template();
  CProp3DLinePage();

 protected:
  void BindFields() override;
};

class CEllipsePropPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30918;
  static const ui::DialogTemplate& Template();
  CEllipsePropPage();

 protected:
  void BindFields() override;
};

class CEllipticArcPropPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30919;
  static const ui::DialogTemplate& Template();
  CEllipticArcPropPage();

 protected:
  void BindFields() override;
};

class CHolePolygonPropPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30916;
  static const ui::DialogTemplate& Template();
  CHolePolygonPropPage();

 protected:
  void BindFields() override;
};

class CPropPolylinePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30783;
  static const ui::DialogTemplate& Template();
  CPropPolylinePage();

 protected:
  void BindFields() override;
};

class CProp3DPolylinePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30787;
  static const ui::DialogTemplate& Template();
  CProp3DPolylinePage();

 protected:
  void BindFields() override;
};

class CPropPackagePage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30788;
  static const ui::DialogTemplate& Template();
  CPropPackagePage();

 protected:
  void BindFields() override;
};

// Block references: placement, scales, rotations and the block they place.
// A typed name must name a block of the drawing (letter case aside), else
// message 40522 and the name is left alone.
class CPropBlockPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30784;
  static constexpr int kMessageBadName = 40522;
  static const ui::DialogTemplate& Template();
  CPropBlockPage();

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
};

// Embedded items: position and size; with "縦横比を保持(&K)" (the sheet's
// keep-ratio option, only for a single item) a new width carries the
// height along, and the other way round.
class CPropObjectPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30785;
  static const ui::DialogTemplate& Template();
  CPropObjectPage();

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  // The single item's size as loaded (0 when unknown).
  bool sizes_taken_ = false;
  double loaded_width_ = 0, loaded_height_ = 0;
};

// The attributes of every selected primitive: layer, colour, line type,
// width, group, fill, material, elevation and height. Typed layers, widths
// and materials outside 1-255, 1-16 and 0-200 (and groups outside 0-65535)
// leave the field alone; "*" takes the next free number.
class CPropAttribPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30778;
  static const ui::DialogTemplate& Template();
  CPropAttribPage();

  // The colour choosers behind "C" and "L", opened with the fill RGB; the
  // Qt layer installs the real dialogs, tests script them. Empty or no
  // answer: nothing changes.
  std::function<std::optional<ui::Rgb>(ui::Rgb start)> choose_system_color;
  std::function<std::optional<ui::Rgb>(ui::Rgb start)> choose_list_color;

  // One arrow of an up-down button (kLineUp raises the value): the lists
  // move their selection by one within their items, the group steps its
  // number. Any other id does nothing.
  void StepUpDown(int up_down_id, int code);
  // The field an up-down button steps (-1 for any other id).
  static int FieldOfUpDown(int up_down_id);
  // The colour item 253 shows: the fill RGB loaded or last chosen.
  ui::Rgb custom_fill() const { return custom_fill_; }
  // The drawing's colours, line types and names the lists show.
  layer::AttributeBoxTables Tables() const;

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnCommand(int id) override;

 private:
  // The list boxes: value, state, first item's value and highest value.
  struct ListBox {
    int id;
    std::int32_t* value;
    std::int32_t* state;
    int first, last;
    bool typed;  // an editable box
  };
  std::vector<ListBox> Boxes();
  const ListBox* BoxOf(int id);
  void PickFill(const std::function<std::optional<ui::Rgb>(ui::Rgb)>& chooser);
  std::vector<ListBox> boxes_;
  ui::Rgb custom_fill_ = 0;
};

// Registers the pages above with the sheet (once).
void RegisterPropertyPages();

}  // namespace commands::edit::property
