// PMOVEL: moves one segment of a polyline, 3D polyline or curve control
// polygon by a base point and a destination; its neighbours follow so that
// the polyline stays connected (a Bezier tangent bar moves whole). One undo
// step per move; the command asks for the next segment until cancelled.
#pragma once

#include "commands/edit/held_polyline_command.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

class CPolyMLine : public HeldPolylineCommand {
 public:
  static constexpr int kPromptPick = 46380, kPromptBase = 46383, kPromptDestination = 46384,
                       kMessageFull = 46385;

  const char* GetRuntimeClass() const override { return "CPolyMLine"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

 private:
  bool FindSegment(const command::InputRequest& r);
  void BuildPreview(command::Point3d p);

  SegmentNeighbours segment_;
  command::Point3d base_point_;
};

}  // namespace commands::edit
