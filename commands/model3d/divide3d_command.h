// DIVIDE3D: the 3D sibling of DIVIDE. It shares the "Divide" settings, the
// start, the dialog code, the undo rules and the picks of the 2D command and
// adds figures that keep their height: points between points, 3D lines
// between lines, curves between curves at their heights, the angle between
// two lines in space, the stretch between two 3D points and one figure, in
// plan, elevation, axonometric and perspective views.
#pragma once

#include <vector>

#include "commands/edit/divide_command.h"
#include "commands/model3d/divide3d_geometry.h"

namespace commands::model3d {

class CDivide3D : public edit::CDivide {
 public:
  CDivide3D();

  const char* GetRuntimeClass() const override { return "CDivide3D"; }
  void OnPoint(command::CommandView* view) override;
  void BeginStep() override;

 private:
  // The point a pick looks at: the drawing point in the plan, the point of
  // the view's plane in any other view.
  command::Point2d PickPoint(command::CommandView* view) const;
  bool PickFirst(command::CommandView* view, bool with_points);
  bool PickSecond(command::CommandView* view);
  void OnTwoFigurePoint(command::CommandView* view);
  void OnTwoPointPoint(command::CommandView* view);
  void OnPrimitivePoint(command::CommandView* view);
  void Refuse();
  // The angle (0..180) between the picked sides of two crossing lines as
  // the view sees it: in the plane of the two lines in axonometric and
  // perspective views, in the work plane of the plan and elevations.
  double AngleInView(const Line3& l1, const Line3& l2, command::Point3d x) const;
  DivisionOptions Options(bool points, command::Point3d base) const;
  // Inside the picked curve as the view shows it (left of every chord of
  // its counter-clockwise walk).
  bool InsideCurveInView(const geometry::PrimitiveRecord* curve, command::Point2d p) const;
  // Adds the figures as one undo step and asks for the next division;
  // false when the drawing was full (the command has ended). A division
  // made at the first pick keeps the pick cycle, so that the next click at
  // the same place takes the figure beneath.
  bool AddAndGoOn(const std::vector<Figure3D>& figures, bool reset_cycle = true);

  command::Point3d w1_, w2_;
};

}  // namespace commands::model3d
