// SKIN: covers picked sections (chains of lines, polylines, 3D polygons,
// 3D lines), one after the other, with faces between each and the next:
// nearest vertices joined by triangles or corresponding vertices by
// triangles or quadrilaterals, the sections optionally resampled along
// their splines and trimmed to picked vertex ranges. The faces go into one
// package (beyond one head's count, they stand alone). While the command
// runs, the picked sections show the marks of all their vertices.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/face_direction_check.h"
#include "commands/model3d/skin_sections.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

// Dialog 464 "スキニング".
class CSkinDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 464;
  static constexpr int kNearest = 1991, kCorresponding = 1992, kDivAround = 1676,
                       kByCount = 1993, kByDistance = 1994, kCount = 1470, kDistance = 1472,
                       kRect = 1640, kRange = 1639, kCheckFace = 1988;
  static const ui::DialogTemplate& Template();
  explicit CSkinDlg(SkinValues* values);
};

class CSkin : public command::CCommand {
 public:
  static constexpr const char* kSection = "Skin";
  static constexpr int kPromptPick = 43880, kPromptBuild = 43881, kPromptRangeStart = 43882,
                       kPromptRangeEnd = 43883, kPromptFaceCheck = 43745;

  CSkin();
  ~CSkin() override;
  const char* GetRuntimeClass() const override { return "CSkin"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // The section of the primitive at `index` appended to the list; false
  // (and nothing appended) when it gives no edge.
  bool AddSection(int index);
  // The chain of unused lines joined end to end with the line at `index`
  // (x and y compared exactly), every line of it marked as used.
  SkinSection ChainLines(int index);
  // The vertex of the last section nearest to the entered point as the
  // view shows it; 0 when none.
  int PickSectionVertex(command::CommandView* view, Point3d entered, Point3d* vertex) const;
  // The faces through the sections into the drawing; false when the
  // drawing could not take them (nothing of them stays).
  bool MakeSkin();

  SkinValues& values() { return values_; }
  const std::vector<SkinSection>& sections() const { return sections_; }
  int step() const { return step_; }
  const FaceDirectionCheck& face_check() const { return check_; }

 private:
  void BeginStep();
  void ResetSections();
  // The primitive of a section kind under the entered point, unselected;
  // -1 when none.
  int PickSection(command::CommandView* view) const;

  SkinValues values_;
  std::unique_ptr<CSkinDlg> dialog_;
  command::InputRequest request_;
  FaceDirectionCheck check_;
  std::vector<SkinSection> sections_;
  // The drawing of the first section, which the later ones and the faces
  // belong to.
  edit::HeldDrawing held_;
  int step_ = 0;
  int range_start_ = 0;
  Point3d range_point_;
  int saved_marks_ = 0;
  bool marks_forced_ = false;
};

}  // namespace commands::model3d
