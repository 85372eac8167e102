// PINSERT: inserts a vertex into a segment of a polyline, 3D polyline or
// curve control polygon and drags it to its place: a line becomes two lines
// meeting there, an arc two arcs each through its far end and the middle of
// its half, a Bezier polygon gets a new anchor with a handle pair. One undo
// step per insertion; the command asks for the next polyline until
// cancelled.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

class CPolyInsert : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46320, kPromptPlace = 46321, kPromptDestination = 46322,
                       kMessageFull = 46323;

  const char* GetRuntimeClass() const override { return "CPolyInsert"; }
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
  bool FindInsertPoint(const command::InputRequest& r);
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
  InsertCopy copy_;
  RecordRun preview_;
};

}  // namespace commands::edit
