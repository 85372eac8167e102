// Dialog 186 "内外法線": the option dialog of the offset command. It edits
// the offset distance (typed or taken from the drawing), whether figures are
// picked one by one, whether the results get the current attributes, become
// polylines or leave their sources, and the automatic search of continuous
// lines with its tolerance and the attributes connected lines must share.
// A standard view hides the detail settings; the choice is kept in
// "Offset"/"bSpecial". The command fills the members before showing the
// dialog and reads them back after OK.
#pragma once

#include "ui/command_dialog.h"

namespace commands::edit {

class COffsetDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 186;
  static constexpr int kDistance = 1060, kDistanceEval = 1344, kFromDrawing = 1062,
                       kPickPrimitives = 1645, kCurrentAttributes = 1126, kPolylines = 1059,
                       kSeparator = 1631, kKeepSources = 1306, kSearch = 1127,
                       kTolerance = 1622, kToleranceZero = 1623, kToleranceEval = 1619,
                       kDefaults = 1093, kMatchLayer = 1612, kMatchColor = 1616,
                       kMatchLType = 1613, kMatchWidth = 1617, kMatchGroup = 1615,
                       kMatchHeight = 1614, kMatchThickness = 1618, kViewSwitch = 1007;
  // Captions of the view switch: to the detailed view, to the standard view.
  static constexpr int kToDetails = 52150, kToStandard = 52151;
  static const ui::DialogTemplate& Template();

  COffsetDlg();

  // The members the command exchanges, with their first values.
  double distance = 0;
  int make_polylines = 0;
  int search_continuous = 0;
  int current_attributes = 0;
  int keep_sources = 0;
  double tolerance = 1.0;
  int match_color = 1, match_group = 0, match_height = 1, match_layer = 1, match_ltype = 1,
      match_thickness = 1, match_width = 1;
  int pick_primitives = 0;
  double distance_step = 1.0;
  int tolerance_step = 1;
  int free_mode = 1;
  int from_drawing = 0;
  // 1: the standard view (details hidden); 0: the detailed view.
  int standard_view = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ApplyLayout();
  void EnablePickDependents();
  void RestoreDefaults();
  // A change of the tolerance text ticks the search for continuous lines.
  void ToleranceEdited();
};

}  // namespace commands::edit
