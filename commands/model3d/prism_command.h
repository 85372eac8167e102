// CYLINDER and CONE: regular prisms and pyramids standing on the view's
// work plane, their base a regular polygon around a centre inscribed in a
// circle of a given or picked radius, divided by an angle, a side length or
// a number of sides; the height given or picked with a top point.
#pragma once

#include "commands/model3d/solid_command.h"
#include "commands/model3d/solid_geometry.h"

namespace commands::model3d {

// The texts of one of the two commands.
struct PolygonalSolidTexts {
  int prompt_centre, prompt_passing, prompt_top;
  int message_radius, message_angle, message_length, message_sides;
  int caption;  // 0: the template's
};

class CPolygonalSolid : public SolidCommand {
 public:
  static constexpr int kTemplateId = 30826;
  static constexpr int kRadioAngle = 124, kRadioLength = 125, kRadioSides = 126;
  static constexpr int kAngle = 111, kLength = 113, kSides = 114;
  static constexpr int kRadiusCheck = 1598, kRadius = 1033;
  static constexpr int kLargestSides = 360;
  static const ui::DialogTemplate& Template();

  CPolygonalSolid(std::string_view section, bool apex, const PolygonalSolidTexts& texts);
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  enum class Build { kPlaced, kRefused, kFull };
  // Places the solid for the points given so far.
  Build BuildSolid();
  Division CurrentDivision(double radius) const;

  int div_type = 0;
  double angle = 30, length = 1000, radius = 1000, height = 1000;
  int sides = 8, radius_on = 1, height_on = 1;
  double angle_step = 1, length_step = 1, radius_step = 1, height_step = 1;
  int sides_step = 1;
  Point3d p1, p2, p3;

 protected:
  std::vector<draw::SettingBinding> Values() override;
  std::vector<draw::SettingBinding> Steps() override;
  bool CheckValues() override;
  void PutMeasured(int tag, double value) override;
  void ResetPoints() override { p1 = p2 = p3 = {}; }

 private:
  // Base radius and height for the step (`for_preview`) or for the build;
  // false when the preview has no base yet.
  bool RadiusAndHeight(bool for_preview, double* r, double* h) const;
  void BuildPreview();
  // A division the solid's head can count; otherwise its message.
  bool CountableDivision(const Division& d);
  void Placed();
  bool apex_;
  PolygonalSolidTexts texts_;
};

class CCylinder : public CPolygonalSolid {
 public:
  static constexpr const char* kSection = "Cylinder";
  CCylinder();
  const char* GetRuntimeClass() const override { return "CCylinder"; }
};

class CCone : public CPolygonalSolid {
 public:
  static constexpr const char* kSection = "Cone";
  CCone();
  const char* GetRuntimeClass() const override { return "CCone"; }
};

}  // namespace commands::model3d
