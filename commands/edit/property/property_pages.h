// The property pages built on the page base: points (slot 1, template
// 30789), lines (slot 2, 30779), circles (slot 3, 30780), arcs (slot 4,
// 30781), ellipses (slot 5, 30918), elliptic arcs (slot 6, 30919), 3D lines
// (slot 11, 30786) and faces with holes (slot 13, 30916).
#pragma once

#include "commands/edit/property/property_sheet.h"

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

// Registers the pages above with the sheet (once).
void RegisterPropertyPages();

}  // namespace commands::edit::property
