// CUBE: cuboids of given X, Y and Z sizes, one per click, centred on the
// clicked point plus optional offsets, edges along the world axes, turned
// about the vertical by a rotation that Ctrl-clicks change; each a closed
// solid of six faces.
#pragma once

#include "commands/model3d/solid_command.h"

namespace commands::model3d {

class CCube : public SolidCommand {
 public:
  static constexpr const char* kSection = "Cube";
  static constexpr int kTemplateId = 389;
  static constexpr int kPromptBase = 43520, kMessageSize = 43521;
  // Fields of the rows X, Y, Z size and X, Y, Z offset.
  static constexpr int kSizeX = 130, kSizeY = 163, kSizeZ = HeightRowIds::kField;
  static constexpr int kOffsetX = 106, kOffsetY = 108, kOffsetZ = 1538;
  static constexpr int kOffsetCheckX = 1307, kOffsetCheckY = 1311, kOffsetCheckZ = 1547;
  static const ui::DialogTemplate& Template();

  CCube();
  const char* GetRuntimeClass() const override { return "CCube"; }
  int ShowOptionDialog() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  // The cuboid's faces at the insertion point, turned by the rotation.
  std::vector<Loop> Faces() const;
  bool BuildSolid();

  double size[3] = {1000, 1000, 1000};
  int size_on[3] = {1, 1, 1};
  double offset[3] = {0, 0, 0};
  int offset_on[3] = {0, 0, 0};
  double size_step[3] = {1, 1, 1}, offset_step[3] = {1, 1, 1};
  double rotation = 0;
  Point3d insertion;
  // The preview's scale against the sizes: the entry-scale ratio of the
  // drawing under the cursor over the one the preview was built for.
  double preview_scale = 1.0;

 protected:
  std::vector<draw::SettingBinding> Values() override;
  std::vector<draw::SettingBinding> Steps() override;
  bool CheckValues() override;
  void PutMeasured(int tag, double value) override;
  void ResetPoints() override { insertion = {}; }

 private:
  void BuildPreview();
  double preview_ratio_ = 1.0;
};

}  // namespace commands::model3d
