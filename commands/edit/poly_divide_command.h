// PDIVIDE: cuts one polyline or 3D polyline into open pieces, at a vertex
// (mode 0) or at a point on a segment (mode 1). A closed polyline takes two
// cut points. A click on a curve's generated polyline divides the polyline
// itself: the pieces are plain and the curve's control polygon goes. One
// undo step per division; the command asks for the next polyline until it
// is cancelled.
#pragma once

#include <vector>

#include "commands/edit/picked_polyline_command.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

class CPolyDivide : public PickedPolylineCommand {
 public:
  static constexpr int kPromptPickVertex = 46420, kPromptPickLine = 46421, kPromptPoint = 46422,
                       kMessageFullVertex = 46423, kMessageFullLine = 46424;

  const char* GetRuntimeClass() const override { return "CPolyDivide"; }
  void OnPoint(command::CommandView* view) override;
  void BeginStep() override;

 protected:
  // A vertex division needs an inner vertex.
  bool Usable(const std::vector<int>& segments) const override {
    return mode() != 0 || segments.size() >= 2;
  }

 private:
  bool FindCutPoint(const command::InputRequest& r, CutPoint* cut);
  bool Divide(CutPoint second);

  CutPoint first_;
};

}  // namespace commands::edit
