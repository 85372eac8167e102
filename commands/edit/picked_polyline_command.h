// The body of the commands that pick one polyline or 3D polyline and
// replace it by plain polylines (divide, end segment extend): the pick (a
// curve's generated polyline is taken with its control polygon, which the
// edit deletes), the held polyline and its undo refusal, and the way back
// to the pick.
#pragma once

#include <vector>

#include "command/command.h"
#include "commands/edit/edit_kit.h"

namespace commands::edit {

class PickedPolylineCommand : public command::CCommand {
 public:
  // Polylines and 3D polylines.
  static constexpr std::uint32_t kPickMask = 0x20100;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep() = 0;

  int step() const { return step_; }
  int picked() const { return picked_; }

 protected:
  // Whether the command can work on the picked run (its segment offsets
  // given); by default every readable one.
  virtual bool Usable(const std::vector<int>& segments) const { return true; }
  // What every step does alike: the right button or Escape goes back to the
  // pick (from the pick the command ends), another button asks again, a
  // left click at the pick picks the polyline (step 1, or the error beep),
  // and a held polyline that changed meanwhile sends the command back to
  // the pick with the error beep. At the later steps the command is bound
  // back to the drawing of the pick, and an answer from another drawing's
  // window asks again. True when the input was taken here.
  bool TakeCommonInput(command::CommandView* view, const command::InputRequest& r);
  void BackToPick(bool beep);
  bool HeldStillThere() const;
  // Erases the picked polyline before it is replaced, and its control
  // polygon when control polygons are drawn ("bSplineMasterDraw").
  void ErasePicked();

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  int picked_ = -1, picked_type_ = 0;
  int linked_ = -1;  // the control polygon of a picked generated polyline
  HeldDrawing held_;

 private:
  int PickPolyline(command::CommandView* view, command::Point2d p);
};

}  // namespace commands::edit
