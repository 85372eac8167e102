// The height and thickness values that HEIGHT and C3DTO2D share: their dialog
// rows (built once), their settings keys, and taking either value from a
// figure picked in the drawing. Values are kept as typed; records get them
// times the drawing's length factor.
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/model3d/solid_dialog.h"

namespace command {
class CCommand;
class CommandView;
}

namespace commands::model3d {

struct HeightThicknessRowIds {
  static constexpr int kHeightCheck = 192, kHeight = 187, kHeightSpin = 1002, kHeightZero = 1314,
                       kHeightSign = 1315, kHeightEval = 1316, kHeightPick = 1317;
  static constexpr int kThicknessCheck = 194, kThickness = 1075, kThicknessSpin = 1010,
                       kThicknessZero = 1318, kThicknessSign = 1319, kThicknessEval = 1320,
                       kThicknessPick = 1321;
};

// Tags of the two "図面" buttons.
inline constexpr int kPickHeight = 1, kPickThickness = 2;

struct HeightThickness {
  double height = 0, thickness = 0, height_step = 1, thickness_step = 1;
  int height_flag = 0, thickness_flag = 0;

  // "HeightFlag", "Height", "ThicknessFlag", "Thickness", "IncrementHeight",
  // "IncrementThickness".
  std::vector<draw::SettingBinding> Bindings();
  // The rows of both values into a dialog template; the thickness row has a
  // "+-" button only where `thickness_sign` asks for it.
  static void AddRows(std::vector<ui::ControlDecl>* controls, bool thickness_sign);
  // Binds the rows of the dialog to these values.
  void BindTo(SolidDialog* dialog, bool thickness_sign);
  // The value of the "図面" button `pick` from the figure under the view's
  // cursor (a package's member that was hit), divided by the length factor;
  // with "bEditCheck" its flag is ticked. False when nothing is there.
  bool TakePicked(int pick, command::CommandView* view);
  // The answer to the pick of a "図面" button (*pick 0: none): a pick that
  // finds nothing beeps and asks again (true, *pick kept); otherwise the
  // value is taken and *pick cleared (false: the caller shows its dialog).
  bool AnswerPick(command::CCommand& command, int* pick, int result, command::CommandView* view);
};

}  // namespace commands::model3d
