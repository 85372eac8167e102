// PARALLEL3D: the 3D sibling of PARALLEL. It shares the "Duplicate"
// settings, the start, the dialog code, the four step machines, the picks,
// the distance lists and the undo rules of the 2D command, and copies in
// space: the side point is brought into the plane the view shows, lines,
// points, polylines, blocks and texts are moved towards it by its offset
// from the figure (so a line in an elevation is copied up or down), curves
// with Ctrl are copied straight up or down, and the two-point segment is a
// 3D line.
#pragma once

#include "commands/edit/duplicate_command.h"

namespace commands::model3d {

class CDuplicate3D : public edit::CDuplicate {
 public:
  CDuplicate3D();

  const char* GetRuntimeClass() const override { return "CDuplicate3D"; }

 private:
  bool DirectionIsPoint() const override;
  int BaselineDirectionKind() const override { return command::kKindPoint2D; }
  bool SamePoint(command::Point3d a, command::Point3d b) const override;
  bool TakeBaselineDirection(const geometry::PrimitiveRecord* base) override;
  void GetReferencePoint(command::Point2d pick, command::Point3d world) override;
  Outcome CopyHeld(command::Point2d side_point, int side) override;
  Outcome CopySegment(command::Point2d a, command::Point2d b, int side) override;

  // The answered point brought into the plane the view shows through the
  // first reference point (a typed point is kept as it is).
  command::Point3d DirectionPoint() const;
  // Copies of the held figure along `offset`; refused when it is zero.
  Outcome MoveHeld(command::Point3d offset);
};

}  // namespace commands::model3d
