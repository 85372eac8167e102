// MINTER: draws, as 3D lines with the current attributes, the segments
// along which the selected faces cut each other: closed 3D polygons, faces
// with holes and the faces inside 3D bodies; faces of one primitive are
// never cut with each other. A click confirms; one undo step. No option
// dialog: "bContact" and "Roff" live in the settings only.
#pragma once

#include <vector>

#include "command/command.h"
#include "geometry/face_intersection.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

class CMakeInterLine : public command::CCommand {
 public:
  static constexpr const char* kSection = "MakeInterLine";
  static constexpr int kPromptConfirm = 43920;

  const char* GetRuntimeClass() const override { return "CMakeInterLine"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;

  const geometry::FaceIntersectionOptions& options() const { return options_; }

 private:
  // Asks for the confirming click, as a step of its own (the right button
  // or Escape there leaves the drawing as it was).
  void BeginStep();
  // The end with "KeepSel", otherwise the next selection.
  void Finish();
  // The lines of every pair of selected primitives holding faces. False
  // when the drawing could not take a line (the lines added so far stay,
  // created by the step).
  bool Process(int first, int end, int* added);
  // Heads of the faces inside the primitive at `index` (the primitive
  // itself when it is a face); none for other kinds.
  std::vector<geometry::PrimitiveSpan> FacesOf(int index, int count) const;

  geometry::FaceIntersectionOptions options_;
  command::InputRequest request_;
};

}  // namespace commands::model3d
