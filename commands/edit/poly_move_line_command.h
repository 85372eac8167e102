// PMOVEL: moves one segment of a polyline, 3D polyline or curve control
// polygon by a base point and a destination; its neighbours follow so that
// the polyline stays connected (a Bezier tangent bar moves whole). One undo
// step per move; the command asks for the next segment until cancelled.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

class CPolyMLine : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46380, kPromptBase = 46383, kPromptDestination = 46384,
                       kMessageFull = 46385;

  const char* GetRuntimeClass() const override { return "CPolyMLine"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  int step() const { return step_; }
  const RecordRun& preview() const { return preview_; }

 private:
  bool FindSegment(const command::InputRequest& r);
  bool HeldStillThere() const;
  void ShowHeld(bool on);
  void BackToPick(bool beep);
  void BuildPreview(command::Point3d p);

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  bool compact_once_ = true;
  int edited_ = -1, edited_type_ = 0, generated_ = -1;
  RecordRun base_;
  SegmentNeighbours segment_;
  command::Point3d base_point_;
  RecordRun preview_;
};

}  // namespace commands::edit
