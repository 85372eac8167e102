// The option dialog of HATCH: the figure (parallel lines, grid, brick
// bond), the selection or free mode, the base point, the two spacings, the
// angle, the group number, the drawn and left-out rows, the two attribute
// sets the rows alternate between, and plotted sizes. A short layout leaves
// the attribute sets out.
#pragma once

#include "commands/draw/hatch_fill.h"
#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_boxes.h"
#include "ui/command_dialog.h"
#include "ui/picture.h"
#include "ui/picture_button.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// Which value a button of the dialog asked to take from the drawing or the
// attribute list.
enum class HatchPick {
  kNone, kPitchX, kPitchY, kAngle, kGroup, kSet1Figure, kSet2Figure, kSet1List, kSet2List
};

// The command's values as the dialog edits them; lengths in entered units.
struct HatchValues {
  HatchOptions fill;
  int free_mode = 0;
  int pattern_stored = 0;  // "PaturnChk" as the user set it (figure 2 runs without)
  double pitch_x_step = 1.0, pitch_y_step = 1.0, rotate_step = 1.0;
  int pattern_drawn_step = 1, pattern_skipped_step = 1, group_step = 1;
  int layer_step1 = 1, color_step1 = 1, ltype_step1 = 1;
  int layer_step2 = 1, color_step2 = 1, ltype_step2 = 1;
};

// Bitmap ids of the pictures of the three figures, drawn by code.
inline constexpr int kHatchFigureBitmaps[3] = {461, 462, 463};
// The picture of figure 0 (parallel lines), 1 (grid) or 2 (brick bond).
ui::Picture HatchFigurePicture(int figure);
// Registers the three pictures under their bitmap ids (again is harmless).
void RegisterHatchFigurePictures();

class CHatchDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 407;
  static constexpr int kFigureButtons[3] = {1036, 1048, 1049};
  static constexpr int kSelectionMode = 1645, kBasePoint = 1043;
  static constexpr int kPitchX = 1038, kPitchXCopy = 1332, kPitchXEval = 1335, kPitchXPick = 1045;
  static constexpr int kPitchY = 109, kPitchYCopy = 1336, kPitchYEval = 1339, kPitchYPick = 1047;
  static constexpr int kRotateCheck = 1040, kRotate = 1041, kRotateZero = 1340,
                       kRotateSign = 1313, kRotateEval = 1342, kRotatePick = 1046;
  static constexpr GroupRowIds kGroupRow{1576, 1577, 1579, 1580, 1581};
  static constexpr int kPatternCheck = 1037, kDrawn = 1033, kDrawnCopy = 1333, kDrawnEval = 1344,
                       kSkipped = 1039, kSkippedCopy = 1337, kSkippedEval = 1345;
  static constexpr int kLayoutLine = 1614, kAttributeCheck = 1052, kAttributeFrame = 1615;
  static constexpr int kSet1List = 1733, kSet2List = 1778, kSet1Figure = 1734,
                       kSet2Figure = 1747;
  static constexpr int kLayer1 = 1526, kLayer1Free = 1543, kColor1 = 1527, kLtype1 = 1531;
  static constexpr int kLayer2 = 174, kLayer2Free = 1447, kColor2 = 176, kLtype2 = 1034;
  static constexpr int kCopyToSet2 = 3018, kCopyToSet1 = 3019;
  static constexpr int kPlot = 1739, kLayoutButton = 1000;
  static constexpr int kCaptionFull = 52150, kCaptionShort = 52151;
  static constexpr const char* kSection = "Hatch";
  static const ui::DialogTemplate& Template();

  CHatchDlg();

  HatchValues values;
  HatchPick pick = HatchPick::kNone;
  document::COrvaneDoc* doc = nullptr;

  bool short_layout() const { return special_ != 0; }
  int figure() const { return figure_; }
  // The figure buttons and their pictures (held down for the chosen one).
  static constexpr int kFigures = 3;
  int figure_button(int figure) const { return kFigureButtons[figure]; }
  const ui::CPictureButton& figure_picture(int figure) const { return figure_pictures_[figure]; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ChooseFigure(int figure);
  void ApplyLayout();
  void CopySet(commands::layer::AttributeBoxes& from, commands::layer::AttributeBoxes& to);

  commands::layer::AttributeBoxes set1_, set2_;
  ui::CPictureButton figure_pictures_[kFigures];
  int figure_ = 0;
  int special_ = 1;
};

}  // namespace commands::draw
