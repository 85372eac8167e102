// PINSERT: inserts a vertex into a segment of a polyline, 3D polyline or
// curve control polygon and drags it to its place: a line becomes two lines
// meeting there, an arc two arcs each through its far end and the middle of
// its half, a Bezier polygon gets a new anchor with a handle pair. One undo
// step per insertion; the command asks for the next polyline until
// cancelled.
#pragma once

#include "commands/edit/held_polyline_command.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

class CPolyInsert : public HeldPolylineCommand {
 public:
  static constexpr int kPromptPick = 46320, kPromptPlace = 46321, kPromptDestination = 46322,
                       kMessageFull = 46323;

  const char* GetRuntimeClass() const override { return "CPolyInsert"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

 private:
  bool FindInsertPoint(const command::InputRequest& r);
  void BuildPreview(command::Point3d p);

  InsertCopy copy_;
};

}  // namespace commands::edit
