// WALL3D: the base line of a wall clicked point by point in 3D, raised into
// solid wall pieces of faces standing on the work plane with a given
// height (or one taken from a top point) and width: a box per segment with
// mitred corners, thin walls of single faces at width 0, and a plain 3D
// polyline when height and width are both 0.
#pragma once

#include <vector>

#include "commands/arch/wall3d_geometry.h"
#include "commands/model3d/solid_command.h"

namespace commands::arch {

class CWall3D : public model3d::SolidCommand {
 public:
  static constexpr const char* kSection = "Wall3D";
  static constexpr int kTemplateId = 30833;
  static constexpr int kPromptFirst = 43660, kPromptNext = 43661, kPromptTop = 43662;
  static constexpr int kMenuText = 43665;
  // Positions of the popup menu's entries (separators counted).
  static constexpr int kMenuBack = 1, kMenuRestart = 3, kMenuClose = 5, kMenuFinish = 6;
  static constexpr int kWidth = 1601, kWidthZero = 1136, kWidthEval = 1555, kWidthPick = 1294,
                       kWidthCheck = 1506, kEachPackage = 1597;
  static const ui::DialogTemplate& Template();

  CWall3D();
  const char* GetRuntimeClass() const override { return "CWall3D"; }
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;
  void BeginStep() override;

  // Builds the wall through the points entered; false when the drawing
  // could not take it (nothing of it stays).
  bool BuildWall();

  double height = 1000, width = 200;
  int height_on = 1, width_on = 1, each_package = 1;
  double height_step = 1, width_step = 1;
  const std::vector<Point3d>& points() const { return points_; }
  bool closed() const { return closed_; }
  const std::vector<geometry::PrimitiveRecord>& outline() const { return outline_.lines(); }

 protected:
  std::vector<draw::SettingBinding> Values() override;
  std::vector<draw::SettingBinding> Steps() override;
  bool CheckValues() override;
  void PutMeasured(int tag, double value) override;
  void ResetPoints() override;

 private:
  // The height used while drawing: the fixed one in step 1, the top
  // point's in step 2.
  double DrawingHeight() const;
  Point3d Raised(Point3d p, double e) const;
  void MakeRubberBand();
  void MakeOutline();
  void StepBack();
  void Restart();
  void Finish();
  void AfterBuild(bool built);
  void Redraw();

  std::vector<Point3d> points_;
  Point3d moving_, top_;
  bool closed_ = false;
  model3d::LinePreview outline_;
};

}  // namespace commands::arch
