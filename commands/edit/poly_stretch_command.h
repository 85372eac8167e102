// PSTRETCH: lengthens or shortens the first or last segment of a polyline or
// 3D polyline to a given point, a line along its own line, an arc along its
// circle. The result replaces the polyline in one undo step and is always
// open; a curve's generated polyline comes out plain and the curve's
// control polygon goes. The command asks for the next polyline until it is
// cancelled at its first step.
#pragma once

#include "commands/edit/picked_polyline_command.h"
#include "commands/edit/polyline_extend.h"

namespace commands::edit {

class CPolyStretch : public PickedPolylineCommand {
 public:
  static constexpr int kPromptPick = 46400, kPromptEnd = 46401, kPromptTarget = 46402,
                       kMessageFull = 46403;

  const char* GetRuntimeClass() const override { return "CPolyStretch"; }
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep() override;

  // The end segment shown while the target is asked for, an end marker
  // behind it.
  const RecordRun& preview() const { return preview_; }

 private:
  bool FindEndSegment(const command::InputRequest& r);
  void ExtendEnd(command::Point3d target);

  ExtendedEnd end_;
  RecordRun preview_;
};

}  // namespace commands::edit
