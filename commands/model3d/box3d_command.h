// BOX3D: a flat rectangle as one closed 3D face, from two opposite corners
// in a plane parallel to the view's work plane at the first corner's
// height, its sides along the plane's axes, shrunk on every side by an
// optional inset. CRect3D is the same rectangle under its own settings
// section, dialog and prompts; nothing in the program starts it.
#pragma once

#include <array>

#include "commands/model3d/solid_command.h"

namespace commands::model3d {

class CBox3D : public SolidCommand {
 public:
  static constexpr const char* kSection = "Box3D";
  static constexpr int kTemplateId = 30827;
  static constexpr int kPromptFirst = 43610, kPromptSecond = 43611;
  static constexpr int kInsetCheck = 1589, kInset = 1592, kInsetZero = 1590, kInsetSign = 1591,
                       kInsetEval = 1594, kInsetPick = 1595;
  static const ui::DialogTemplate& Template();

  CBox3D();
  const char* GetRuntimeClass() const override { return "CBox3D"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  // The face's corners in world coordinates, C1 to C4.
  std::array<Point3d, 4> Corners() const;
  bool BuildFace();

  double inset = 1000;
  int inset_on = 0;
  double inset_step = 1;

 protected:
  CBox3D(std::string_view section, const ui::DialogTemplate& dialog_template, int prompt_first,
         int prompt_second);
  // The rectangle dialog's controls under template `id`.
  static ui::DialogTemplate RectangleTemplate(int id);
  std::vector<draw::SettingBinding> Values() override;
  std::vector<draw::SettingBinding> Steps() override;
  void PutMeasured(int tag, double value) override;
  void ResetPoints() override { p1_ = p2_ = {}; }

 private:
  void BuildPreview();
  Point3d p1_, p2_;
  int prompt_first_ = kPromptFirst, prompt_second_ = kPromptSecond;
};

class CRect3D : public CBox3D {
 public:
  static constexpr const char* kSection = "Rect3D";
  static constexpr int kTemplateId = 30828;
  static constexpr int kPromptFirst = 43600, kPromptSecond = 43601;
  static const ui::DialogTemplate& Template();

  CRect3D();
  const char* GetRuntimeClass() const override { return "CRect3D"; }
};

}  // namespace commands::model3d
