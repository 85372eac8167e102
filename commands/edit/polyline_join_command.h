// PJOIN joins two polylines (or two 3D polylines) end to end at the ends
// the user picks, or closes one polyline picked at both ends; a line
// bridges ends that do not meet. UNIFY merges two primitives of one kind
// into one: two lines, two arcs of one circle, two elliptic arcs of one
// ellipse, or two open polylines as PJOIN joins them. Each merge is one undo
// step; both commands ask for the next pair until cancelled.
#pragma once

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

// One pick of a join: the primitive, its segment (a polyline's), the end
// taken and the point there, the foot of the click.
struct JoinPick {
  int index = -1;
  int type = 0;
  int segment = 0;
  int end = kPolylineStart;
  command::Point3d end_point;
  command::Point3d foot;
};

// What PJOIN and UNIFY share: the step, the first pick, the undo refusal
// while it is held, and the way back.
class JoinCommandBase : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep() = 0;

  int step() const { return step_; }

 protected:
  bool FirstStillThere() const;
  // What both steps do alike: the right button or Escape goes back (from
  // step 0 the command ends), another button asks again, at step 0 the
  // click's view and drawing become the command's (none: the error beep),
  // and at step 1 a first pick that changed meanwhile sends the command
  // back to step 0 with the error beep. True when the input was taken here.
  bool TakeCommonInput(command::CommandView* view, const command::InputRequest& r);
  void BackToStart(bool beep);
  // Deletes the picks (one when both name the same primitive) in an open
  // undo step and makes the added primitive the result.
  void ReplacePicks(int added);

  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  JoinPick first_, second_;
  // The drawing and view of the first pick: the picks' indexes are that
  // drawing's, whichever window is active meanwhile.
  HeldDrawing held_;
};

class CPolyJoin : public JoinCommandBase {
 public:
  static constexpr int kPrompt = 46440, kMessageFull = 46441;

  const char* GetRuntimeClass() const override { return "CPolyJoin"; }
  void OnPoint(command::CommandView* view) override;
  void BeginStep() override;

 private:
  bool PickEnd(command::CommandView* view, const command::InputRequest& r, std::uint32_t mask,
               bool cycle, JoinPick* pick);
};

class CUnify : public JoinCommandBase {
 public:
  static constexpr int kPromptFirst = 46060, kPromptLine = 46061, kPromptArc = 46062,
                       kMessageFull = 46063;

  const char* GetRuntimeClass() const override { return "CUnify"; }
  void OnPoint(command::CommandView* view) override;
  void BeginStep() override;

 private:
  bool FindUnifiable(command::CommandView* view, const command::InputRequest& r,
                     std::uint32_t mask, bool cycle, JoinPick* pick);
  bool Merge();
};

}  // namespace commands::edit
