// The option dialog of DCHANGE: how a dimension value is linked, changed or
// released, where a rebuilt value text goes (the rise beside its part) and
// the number format of the values. Four buttons close it with a request to
// the command: measure the rise in the drawing, show one link, show every
// link, take the number format from a text in the drawing.
#pragma once

#include "ui/command_dialog.h"

namespace commands::annotation {

class CAtrDimDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 200;
  // The radio group, in the order of `Type` 0..3.
  static constexpr int kByHand = 1037, kAutomatic = 1038, kChange = 1043, kRelease = 1039;
  static constexpr int kPos = 1031, kRise = 1036, kRiseSpin = 1014, kRiseZero = 1443,
                       kRiseSign = 1444, kRiseEval = 1271, kRisePick = 1178, kPlotsize = 1440;
  static constexpr int kComma = 1030, kMarume = 1024, kZero = 1540;
  static constexpr int kDecimal = 1000, kDecimalSpin = 1015, kDecimalZero = 1257,
                       kDecimalSign = 1267, kUnit = 1033, kFormatPick = 1040;
  static constexpr int kShowAll = 1042, kShowOne = 1041;
  static constexpr int kMessageRise = 43385;
  // Half the largest double: a rise beyond it is refused.
  static constexpr double kRiseLimit = 8.988465674311579e307;
  static const ui::DialogTemplate& Template();

  CAtrDimDlg();

  // Handed in by the command before the window is made, read back at OK.
  int Type = -1;
  int Pos = 0;
  double Rise = 0;
  int Plotsize = 0, Marume = 0, Comma = 0, Zero = 0;
  int Decimal = 0;
  int Unit = -1;
  double IncrementRI = 1.0;
  int IncrementD = 1;
  int PickRiseRequest = 0, ShowAllRequest = 0, ShowOneRequest = 0, FormatPickRequest = 0;

  bool AnyRequest() const {
    return PickRiseRequest || ShowAllRequest || ShowOneRequest || FormatPickRequest;
  }
  // Greys the format and position controls while "解除" is chosen.
  void UpdateControls();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  // A request button: the dialog closes like OK without refusing a field;
  // only the values that pass their checks are taken.
  void CloseWithRequest(int* flag);
  void TakeValuesThatPass();
  bool RiseBeyondLimit() const;
  bool ReadDecimal(int* value) const;
  int CheckedType() const;
};

}  // namespace commands::annotation
