// PSTRETCH: lengthens or shortens the first or last segment of a polyline or
// 3D polyline to a given point, a line along its own line, an arc along its
// circle. The result replaces the polyline in one undo step and is always
// open; a curve's generated polyline comes out plain and the curve's
// control polygon goes. The command asks for the next polyline until it is
// cancelled at its first step.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_extend.h"

namespace commands::edit {

class CPolyStretch : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46400, kPromptEnd = 46401, kPromptTarget = 46402,
                       kMessageFull = 46403;

  const char* GetRuntimeClass() const override { return "CPolyStretch"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  int step() const { return step_; }
  // The end segment shown while the target is asked for, an end marker
  // behind it.
  const RecordRun& preview() const { return preview_; }

 private:
  int PickPolyline(command::CommandView* view, command::Point2d p);
  bool FindEndSegment(const command::InputRequest& r);
  bool HeldStillThere() const;
  // False when the command ended with its data-full message.
  bool ExtendEnd(command::Point3d target);
  void BackToPick(bool beep);

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  int picked_ = -1, picked_type_ = 0, control_ = -1;
  ExtendedEnd end_;
  RecordRun preview_;
};

}  // namespace commands::edit
