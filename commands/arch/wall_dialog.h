// Dialog 139 "ダブル線": the options of WALL (the drawing method, lines or
// arcs, thickness, offset, envelope clean-up, interval pair, end gap,
// caps, polylines, the picked-figure switches and the connected-figure
// search). It shows a standard part alone or with its detail part; the
// choice is kept as "Wline"/"bSpecial".
#pragma once

#include "commands/arch/wall_settings.h"
#include "ui/command_dialog.h"

namespace commands::arch {

// Which value a "図面" button asked to measure.
enum class WallPick { kNone, kEndGap, kThick, kInterval, kOffset, kSearchLimit };

class CWLineDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 139;
  static constexpr int kSingle = 1076, kContinuous = 1050, kPick = 1086;
  static constexpr int kLine = 1051, kArc = 1052;
  static constexpr int kThick = 1054, kThickEval = 1346, kThickPick = 1072;
  static constexpr int kOffsetCheck = 1056, kOffset = 1061, kOffsetZero = 1319,
                       kOffsetSign = 1367, kOffsetEval = 1349, kOffsetPick = 1077;
  static constexpr int kEnvelope = 1059, kActive = 1088, kPolyline = 1037, kBoundary = 1632;
  static constexpr int kIntervalCheck = 1053, kInterval = 1055, kIntervalZero = 1317,
                       kIntervalSign = 1368, kIntervalEval = 1348, kIntervalPick = 1073;
  static constexpr int kEndGapCheck = 1057, kEndGap = 1060, kEndGapZero = 1320,
                       kEndGapSign = 1366, kEndGapEval = 1351, kEndGapPick = 1079;
  static constexpr int kLimitCheck = 1581, kLimit = 1470, kLimitZero = 1321, kLimitEval = 1352,
                       kLimitPick = 1082;
  static constexpr int kCaps = 1058, kKeepBase = 1089, kAutomatic = 1090;
  static constexpr int kErr = 1620, kErrZero = 1621, kErrEval = 1322;
  static constexpr int kDefaults = 1093;
  static constexpr int kLayer = 1605, kColor = 1609, kLType = 1606, kWidth = 1610,
                       kGroup = 1608, kHeight = 1607, kThickness = 1611;
  static constexpr int kDetail = 1004;
  static constexpr int kShowDetail = 52150, kHideDetail = 52151;
  static const ui::DialogTemplate& Template();

  CWLineDlg();

  // Filled by the command before showing, read back after OK.
  WallSettings values;
  WallPick pick = WallPick::kNone;
  // 1 the standard part alone, 0 with the detail part ("bSpecial").
  int layout_compact = 1;

  // What the method enables, and the layout (for the window and tests).
  void ApplyEnabling();
  void ApplyLayout();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void CheckMethod(int method);
  void CheckLineType(int type);
  void EnableSearchLimit();
  void ResetSearchDefaults();
};

}  // namespace commands::arch
