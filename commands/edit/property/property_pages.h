// The property pages built on the page base: ellipses (slot 5, template
// 30918), elliptic arcs (slot 6, 30919) and faces with holes (slot 13,
// 30916).
#pragma once

#include "commands/edit/property/property_sheet.h"

namespace commands::edit::property {

// Control ids of the pages.
enum PropertyPageControl : int {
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
