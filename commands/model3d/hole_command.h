// HOLE: pushes a picked closed 3D polygon along a direction given by two
// points through the selected faces; each face it passes through becomes a
// face with holes, and closed solids get the tube walls between their
// holes. One undo step per outline; further outlines can be picked for the
// same selection. No option dialog.
#pragma once

#include "command/command.h"
#include "command/input_request.h"
#include "commands/edit/edit_kit.h"

namespace commands::model3d {

class CHole : public command::CCommand {
 public:
  static constexpr const char* kSection = "Hole";
  static constexpr int kPromptOutline = 43760, kPromptBase = 43761, kPromptTarget = 43762,
                       kMessageOpen = 43763, kMessageNoNormal = 43764, kMessageSamePoint = 43765,
                       kMessageParallel = 43766;

  const char* GetRuntimeClass() const override { return "CHole"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;

  int step() const { return step_; }
  command::Point3d direction() const { return d_; }

 private:
  void BeginStep();
  void LeaveOrNextSelection();
  // The outline under the click drills the selection; false when the
  // drawing could not take the result.
  bool PickAndDrill(command::CommandView* view);

  command::InputRequest request_;
  int remain_ = 0;
  int step_ = 0;
  // The drawing whose selection is drilled, while its direction and
  // outlines are asked for.
  edit::HeldDrawing held_;
  command::Point3d base_, target_, d_{0, 0, 1};
};

}  // namespace commands::model3d
