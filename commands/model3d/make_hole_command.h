// MAKEHOLE: joins selected closed loops lying in one plane into one face
// with holes. The loop with the largest area becomes the outer boundary;
// loops in its plane that lie inside it without crossing it or each other
// become its holes, turned to run against it. Flat closed polylines and
// circles of height 0 are turned into 3D polygons first. A click confirms;
// one undo step. No option dialog and no settings.
#pragma once

#include <vector>

#include "command/command.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

class CMakeHole : public command::CCommand {
 public:
  static constexpr int kPromptConfirm = 43800;
  // Records each work buffer holds at start.
  static constexpr int kWorkRecords = 256;

  const char* GetRuntimeClass() const override { return "CMakeHole"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  int dominant_axis() const { return axis_; }
  std::size_t work_capacity(int k) const { return work_[k].size(); }

 private:
  void ConfirmAndRun();
  // False when the drawing could not take the face (nothing changed then
  // beyond the conversions of flat outlines).
  bool Process();
  // Counts the loops of the selection from `first`, converting flat
  // outlines; other primitives and unusable loops leave the selection.
  int PrepareLoops(int first);
  std::vector<int> SelectedLoops(int first) const;
  void Drop(int index);
  // One undo step for the conversions and the face.
  void OpenUndoStep();
  bool EdgesCross(int b, int d);
  bool BuildFaceWithHoles(int outer, const double n[3]);

  std::vector<geometry::PrimitiveRecord> work_[2];
  bool undo_open_ = false;
  int axis_ = 1;  // dominant axis of the outer loop's normal: 1 z, 2 y, 3 x
};

}  // namespace commands::model3d
