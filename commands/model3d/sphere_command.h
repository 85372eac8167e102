// SPHERE: faceted spheres (mode 0) and hemispheres (mode 1) of a typed or
// picked radius around a picked centre, their meridians and parallels in
// the stored work plane, each a closed solid of faces that face outwards;
// a wire preview of meridians and parallels follows the cursor.
#pragma once

#include <array>
#include <vector>

#include "commands/model3d/solid_command.h"

namespace commands::model3d {

// The faces of a sphere (or hemisphere standing on its base) of `n`
// meridians around `centre`, in the frame of the work plane: per sector
// the bottom triangle (sphere only), the quadrilaterals and the top
// triangle, then the hemisphere's base.
std::vector<Loop> SphereFaces(Point3d centre, double radius, int n, bool hemisphere);
// The wire: per sector and row a meridian piece and a parallel piece.
std::vector<std::array<Point3d, 2>> SphereWire(Point3d centre, double radius, int n,
                                               bool hemisphere);

class CSphere : public SolidCommand {
 public:
  static constexpr const char* kSection = "Sphere";
  static constexpr int kTemplateId = 30829;
  static constexpr int kCaptionSphere = 43640, kCaptionHemisphere = 43641, kPromptCentre = 43642,
                       kPromptThrough = 43643, kMessageRadius = 43644, kMessageSides = 43647;
  static constexpr int kSides = 114, kSidesEval = 1256, kRadiusCheck = 1598, kRadius = 1033,
                       kRadiusEval = 1600, kRadiusPick = 1035;
  static constexpr int kFewestSides = 4, kMostSides = 72;
  static const ui::DialogTemplate& Template();

  CSphere();
  const char* GetRuntimeClass() const override { return "CSphere"; }
  int ShowOptionDialog() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  bool hemisphere() const { return mode() == 1; }
  // Places the solid for the centre and the radius (or through point);
  // true also when the radius is 0 and nothing is placed.
  bool BuildSphere();

  int sides = 8;
  double radius = 1000;
  int radius_on = 1;
  int sides_step = 1;
  double radius_step = 1;
  Point3d centre, through;

 protected:
  std::vector<draw::SettingBinding> Values() override;
  std::vector<draw::SettingBinding> Steps() override;
  bool CheckValues() override;
  void PutMeasured(int tag, double value) override;
  void ResetPoints() override { centre = through = {}; }

 private:
  double CurrentRadius() const;
  void BuildPreview();
};

}  // namespace commands::model3d
