// PDIVIDE: cuts one polyline or 3D polyline into open pieces, at a vertex
// (mode 0) or at a point on a segment (mode 1). A closed polyline takes two
// cut points. A click on a curve's generated polyline divides the polyline
// itself: the pieces are plain and the curve's control polygon goes. One
// undo step per division; the command asks for the next polyline until it
// is cancelled.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

class CPolyDivide : public command::CCommand {
 public:
  static constexpr int kPromptPickVertex = 46420, kPromptPickLine = 46421, kPromptPoint = 46422,
                       kMessageFullVertex = 46423, kMessageFullLine = 46424;
  // Polylines and 3D polylines.
  static constexpr std::uint32_t kPickMask = 0x20100;

  const char* GetRuntimeClass() const override { return "CPolyDivide"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  int step() const { return step_; }
  int picked() const { return picked_; }

 private:
  int PickPolyline(command::CommandView* view, command::Point2d p);
  bool FindCutPoint(const command::InputRequest& r, CutPoint* cut);
  bool HeldStillThere() const;
  bool Divide(CutPoint second);
  void BackToPick(bool beep);

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  int picked_ = -1, picked_type_ = 0, linked_ = -1;
  CutPoint first_;
};

}  // namespace commands::edit
