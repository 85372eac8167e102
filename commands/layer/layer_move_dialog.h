// The confirmation the layer list window shows when layers are selected and
// another layer is clicked: move, copy or swap the selected layers'
// primitives onto the clicked one, overwrite or insert, the shift
// direction and whether the layer records travel too. Four pictures show
// the sources and the target before and after; OK carries the choice out.
#pragma once

#include <array>

#include "commands/layer/layer_transfer.h"
#include "ui/command_dialog.h"
#include "view/drawing_picture.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum LayerMoveControl : int {
  kLayerMoveTemplate = 359,
  kSourceGroup = 1098,
  kTargetGroup = 1099,
  kSourceBefore = 1089,
  kSourceAfter = 1090,
  kTargetBefore = 1091,
  kTargetAfter = 1136,
  kMoveChoice = 1457,
  kCopyChoice = 1458,
  kSwapChoice = 1459,
  kPlacementGroup = 1546,
  kOverwriteChoice = 1518,
  kInsertChoice = 1519,
  kDirectionGroup = 1523,
  kShiftForwardChoice = 1520,
  kShiftBackChoice = 1521,
  kAttributeCopyCheck = 1525,
};
const ui::DialogTemplate& LayerMoveTemplate();

// What a picture shows: 0 the selected layers, 1 nothing, 2 the target,
// 3 the selected layers and the target together.
std::array<int, 4> LayerMovePictureModes(LayerTransferOp op, bool insert);

class CLayerMoveDlg : public ui::CCommandDialog {
 public:
  CLayerMoveDlg(document::COrvaneDoc& doc, document::AttributeEntry* table,
                const LayerSelection& selected, int target);
  LayerTransferPlan Plan() const;
  const std::array<int, 4>& picture_modes() const { return picture_modes_; }

  // The pictures (0-3: kSourceBefore, kSourceAfter, kTargetBefore,
  // kTargetAfter): the drawing through `picture_base` with the layers the
  // picture's mode shows, fitted to their extents with `fit_extents`.
  document::COrvaneDoc& doc() { return doc_; }
  view::ViewTransform picture_base;
  bool fit_extents = false;
  static constexpr std::array<int, 4> kPictures{kSourceBefore, kSourceAfter, kTargetBefore,
                                                kTargetAfter};
  view::PictureLayerFlags PictureFlags(int picture) const;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  LayerTransferOp ChosenOp() const;
  void ApplyRules();

  document::COrvaneDoc& doc_;
  document::AttributeEntry* table_;
  LayerSelection selected_;
  int target_;
  std::array<int, 4> picture_modes_{0, 1, 2, 3};
};

}  // namespace commands::layer
