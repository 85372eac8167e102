// PMOVE: edits one vertex of a polyline, 3D polyline or curve control
// polygon: moves it by a base point and a destination (mode 0), adds a
// vertex beyond one end joined by a straight segment (mode 1) or deletes
// it (mode 2). A click on a curve's generated polyline edits the curve's
// control polygon and the curve is generated anew. One undo step per edit;
// the command asks for the next polyline until cancelled.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_vertex.h"

namespace commands::edit {

// The pick of the vertex commands: a polyline or 3D polyline, cycling
// among equally near ones. A click on a curve's generated polyline edits
// the curve's control polygon (*generated gets the generated polyline). The
// edited record's type, or 0 when nothing usable is picked.
int PickEditedPolyline(command::CommandView* view, command::Point2d p, PickCycler& cycler,
                       int* edited, int* generated);

// Replaces the edited run (and its generated polyline) by `result` in one
// undo step; a curve polygon gets a fresh curve number and is generated
// anew. A result left without segments by the clean-up is refused with the
// error beep (nothing changes). A full drawing ends the command with
// `full_message`, the drawing as it was. False when the command ended.
bool ReplaceEditedRun(command::CCommand& command, document::COrvaneDoc* doc, int edited,
                      int generated, RecordRun result, int full_message);

class CPolyMove : public command::CCommand {
 public:
  static constexpr int kModeMove = 0, kModeAdd = 1, kModeDelete = 2;
  static constexpr int kPromptMovePick = 46300, kPromptBase = 46303, kPromptDestination = 46304,
                       kMessageFullMove = 46305, kPromptAddPick = 46340,
                       kPromptAddEnd = 46341, kPromptAddPoint = 46342,
                       kMessageFullAdd = 46343, kPromptDeletePick = 46360,
                       kPromptDeleteVertex = 46361, kMessageFullDelete = 46362;
  static constexpr std::uint32_t kPickMask = 0x20100;

  const char* GetRuntimeClass() const override { return "CPolyMove"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  int step() const { return step_; }
  // The preview of the edit (the work copy as it follows the cursor).
  const RecordRun& preview() const { return preview_; }

 private:
  int PickPolyline(command::CommandView* view, command::Point2d p);
  bool FindVertex(const command::InputRequest& r);
  bool HeldStillThere() const;
  void ShowHeld(bool on);
  void BackToPick(bool beep);
  void StepBack();
  void BuildPreview(command::Point3d cursor);
  int FullMessage() const;

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  bool compact_once_ = true;
  int edited_ = -1, edited_type_ = 0, generated_ = -1;
  RecordRun base_;     // the edited run as picked
  RecordRun preview_;  // the rubber band: the edit at the cursor, EMARK behind
  PolyVertex vertex_;
  bool add_at_start_ = false;
  command::Point3d reference_;  // the base point, or the end a vertex is added at
};

}  // namespace commands::edit
