// The snap settings dialog: the custom snap modes, the marker and its size,
// the snap name and the work-plane limit. The values go in and come out
// through SnapSettingsValues, so the dialog runs the same in tests.
#pragma once

#include "ui/command_dialog.h"

class COrvaneApp;

inline constexpr int kSnapSettingsDialog = 374;

struct SnapSettingsValues {
  int snap_mode = 0x8B;  // bits of "Snap"/"nMultiSnapMode"
  int show_marker = 0;
  int show_snap_name = 1;
  int limit_work_plane = 0;
  int marker_size = 10;  // dots, 1 to 49
};

class CSnapSettingsDlg : public ui::CCommandDialog {
 public:
  explicit CSnapSettingsDlg(const SnapSettingsValues& values);
  // After OK: the values taken from the controls. A marker size outside 1
  // to 49 leaves the old size; bit 2 of the mode, which has no box, passes.
  const SnapSettingsValues& values() const { return values_; }

 protected:
  bool ExchangeData(bool save) override;

 private:
  SnapSettingsValues values_;
};

SnapSettingsValues SnapSettingsFrom(const COrvaneApp& app);
void ApplySnapSettings(const SnapSettingsValues& values, COrvaneApp* app);
// Copies the application's values in, runs the dialog and on OK copies
// them back; true on OK.
bool RunSnapSettingsDialog(COrvaneApp* app);
