// PMOVE: edits one vertex of a polyline, 3D polyline or curve control
// polygon: moves it by a base point and a destination (mode 0), adds a
// vertex beyond one end joined by a straight segment (mode 1) or deletes
// it (mode 2). A click on a curve's generated polyline edits the curve's
// control polygon and the curve is generated anew. One undo step per edit;
// the command asks for the next polyline until cancelled.
#pragma once

#include "commands/edit/held_polyline_command.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

class CPolyMove : public HeldPolylineCommand {
 public:
  static constexpr int kModeMove = 0, kModeAdd = 1, kModeDelete = 2;
  static constexpr int kPromptMovePick = 46300, kPromptBase = 46303, kPromptDestination = 46304,
                       kMessageFullMove = 46305, kPromptAddPick = 46340,
                       kPromptAddEnd = 46341, kPromptAddPoint = 46342,
                       kMessageFullAdd = 46343, kPromptDeletePick = 46360,
                       kPromptDeleteVertex = 46361, kMessageFullDelete = 46362;

  const char* GetRuntimeClass() const override { return "CPolyMove"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

 private:
  // The mode's refusals of the picked run: add needs an open one; delete
  // needs one that keeps a segment.
  bool SizeAllowed() const;
  bool FindVertex(const command::InputRequest& r);
  void BuildPreview(command::Point3d cursor);
  int FullMessage() const;

  PolyVertex vertex_;
  bool add_at_start_ = false;
  command::Point3d reference_;  // the base point, or the end a vertex is added at
};

}  // namespace commands::edit
