// CUT3D: cuts the selected 3D lines, 3D polylines, faces, faces with holes
// and packages by the plane through three points and removes what lies on
// the side the user points at; cut closed solids are closed again by cap
// faces. One undo step per cut; "bRemain" keeps the selection beside the
// result.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/face_direction_check.h"
#include "commands/model3d/plane_cut.h"
#include "commands/model3d/solid_dialog.h"
#include "commands/model3d/solid_kit.h"

namespace commands::model3d {

// Dialog 30917 "切断".
class CCut3DDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 30917;
  static constexpr int kRemain = 107;
  static const ui::DialogTemplate& Template();
  explicit CCut3DDlg(int* remain);
};

// The arrow that shows the side removed: a shaft of length √|n| from c
// along n and its two barbs (the face-direction indicator's normal arrow).
NormalArrowMarks CutDirectionArrow(Point3d c, Point3d n, const MarkView& view);

// Whether three points span a plane: none equal and not on one line.
bool SpansPlane(Point3d p1, Point3d p2, Point3d p3);

// Cuts the selection of `doc` by `plane` in one undo step (the frame of
// ReplaceSelection); false when the drawing could not take the result.
bool CutSelection(document::COrvaneDoc* doc, const CutPlane& plane, bool remain, bool highlight);

class CCut3D : public command::CCommand {
 public:
  static constexpr const char* kSection = "Cut3D";
  static constexpr int kPromptFirst = 43810, kPromptSecond = 43811, kPromptThird = 43812,
                       kPromptSide = 43813, kMessageSamePoint = 43814;

  CCut3D();
  ~CCut3D() override;
  const char* GetRuntimeClass() const override { return "CCut3D"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void DrawOver(void* dc, command::CommandView* view) override;

  int step() const { return step_; }
  Point3d normal() const { return n_; }
  Point3d centroid() const { return c_; }
  int& remain() { return remain_; }
  const command::InputRequest& request() const { return request_; }
  // The plane triangle and the arrow as 3D-line records, as step 3 draws them.
  std::vector<geometry::PrimitiveRecord> MarkLines() const;

 private:
  void BeginStep();
  // Step 0 on the selection of the command's drawing, which stays the one
  // cut.
  void BeginOnSelection();
  void BuildTriangle();
  void AfterCut();

  std::unique_ptr<CCut3DDlg> dialog_;
  command::InputRequest request_;
  int remain_ = 0;
  int step_ = 0;
  Point3d p1_, p2_, p3_;
  Point3d n_{0, 0, 0};
  Point3d c_{0, 0, 0};
  LinePreview triangle_;
  // The drawing whose selection is cut, while the plane and side are asked
  // for.
  edit::HeldDrawing held_;
};

}  // namespace commands::model3d
