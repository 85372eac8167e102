// The dialogs of the scale-and-paper command (dialog 137) and of the origin
// command (dialog 312): their controls, their templates and what they do
// with the user's input before the command reads them.
#pragma once

#include "ui/command_dialog.h"

namespace document {

// Controls of dialog 137 beyond the scale combos of the paper controls.
struct ScaleSetDialogIds {
  static constexpr int kDialogId = 137;
  static constexpr int kPaperList = 162, kPaperWidth = 130, kPaperHeight = 163;
  static constexpr int kLandscape = 125, kPortrait = 126;
};

// Controls of dialog 312.
struct OriginDialogIds {
  static constexpr int kDialogId = 312;
  static constexpr int kOriginX = 1088, kOriginY = 1089, kTakeFromDrawing = 1090;
  static constexpr int kReset = 1091, kShowOrigin = 1092;
};

const ui::DialogTemplate& ScaleSetDialogTemplate();
const ui::DialogTemplate& OriginDialogTemplate();

// Dialog 137 applies the paper rules to what the user changes; what the
// command writes into it (while `filling`) is not the user's change.
// Closing with OK reads the paper's width and height into `paper_width`
// and `paper_height`; a size that is no number is refused with its message
// and the dialog stays.
class ScaleSetDialog : public ui::CCommandDialog, public ScaleSetDialogIds {
 public:
  ScaleSetDialog();
  bool filling = false;
  double paper_width = 0, paper_height = 0;

 protected:
  void OnControlChanged(int id) override;
  bool ExchangeData(bool save) override;
};

// Dialog 312: "図面(&Z)" closes it with OK and asks for the origin to be
// picked from the drawing; "ﾘｾｯﾄ(&R)" types the zero origin. Closing with
// either reads the two fields into `x` and `y`; a field that is no number
// is refused with its message and the dialog stays.
class OriginDialog : public ui::CCommandDialog, public OriginDialogIds {
 public:
  OriginDialog();
  bool take_from_drawing = false;
  double x = 0, y = 0;

 protected:
  void OnCommand(int id) override;
  bool ExchangeData(bool save) override;
};

}  // namespace document
