/*
 * Lets the user edit the snap settings on a copy, so that cancelling leaves the application
 * untouched. RunSnapSettingsDialog fills a SnapSettingsValues from the application, hands it to
 * the dialog, and writes the dialog's copy back only after OK. In between, ExchangeData moves the
 * values from the copy to the controls and back.
 */
#include "app/snap_settings_dialog.h"

#include <string>

#include "app/orvane_app.h"
#include "platform/numbers.h"

namespace {

using K = ui::ControlKind;

// The check boxes of the snap modes and the bit each stands for.
constexpr struct {
  int id;
  // Counted from 0 and not in box order: 1217 is bit 6 and 1525 bit 7. The default mode 0x8B has
  // bits 0, 1, 3 and 7, so it ticks 1519, 1520, 1522 and 1525.
  int bit;
} kSnapBoxes[] = {{1519, 0}, {1520, 1}, {1522, 3}, {1523, 4}, {1216, 5}, {1525, 7}, {1217, 6}};

constexpr int kShowMarker = 1524, kShowName = 1526, kLimitWorkPlane = 1527, kMarkerSize = 1470;

// Built on the first call and shared by later dialogs. ExchangeData reaches the controls by id
// alone, so the ids here must agree with kSnapBoxes and the constants above.
const ui::DialogTemplate& SnapTemplate() {
  static const ui::DialogTemplate kTemplate{
      kSnapSettingsDialog,
      "スナップの設定",
      {
          {K::GroupBegin, -1, "カスタムスナップ", "", 0, 0, 0},
          {K::CheckBox, 1519, "端点(&E)", "", 0, 0, 0},
          {K::CheckBox, 1520, "垂直点(&P)", "", ui::kControlSameRow, 0, 0},
          {K::CheckBox, 1522, "交点(&I)", "", 0, 0, 0},
          {K::CheckBox, 1523, "中点(&M)", "", ui::kControlSameRow, 0, 0},
          {K::CheckBox, 1216, "中心(&C)", "", 0, 0, 0},
          {K::CheckBox, 1525, "グリッド(&G)", "", ui::kControlSameRow, 0, 0},
          {K::CheckBox, 1217, "接線(&T)", "", 0, 0, 0},
          {K::GroupEnd, -1, "", "", 0, 0, 0},
          {K::CheckBox, 1524, "マーカー表示(&D)", "", 0, 0, 0},
          {K::CheckBox, 1526, "スナップ名表示(&N)", "", 0, 0, 0},
          {K::CheckBox, 1527, "作業平面拘束(&R)", "", 0, 0, 0},
          {K::Label, -1, "マーカーサイズ(&S)", "", 0, 0, 0},
          {K::Edit, 1470, "", "1 から 49 ドット", ui::kControlSameRow, 6, 0},
          {K::Label, -1, "ドット", "", ui::kControlSameRow, 0, 0},
          {K::Button, 1, "OK", "", ui::kControlDefault, 0, 0},
          {K::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
      }};
  return kTemplate;
}

}  // namespace

CSnapSettingsDlg::CSnapSettingsDlg(const SnapSettingsValues& values)
    : ui::CCommandDialog(SnapTemplate()), values_(values) {}

// With save false it fills the controls, with true it reads them. It returns true both ways, even
// when the marker size can't be used.
bool CSnapSettingsDlg::ExchangeData(bool save) {
  if (!save) {
    for (const auto& box : kSnapBoxes) SetChecked(box.id, (values_.snap_mode >> box.bit) & 1);
    SetChecked(kShowMarker, values_.show_marker != 0);
    SetChecked(kShowName, values_.show_snap_name != 0);
    SetChecked(kLimitWorkPlane, values_.limit_work_plane != 0);
    SetText(kMarkerSize, std::to_string(values_.marker_size));
    return true;
  }
  // Starts from the old mode, not from 0, so that bits without a box survive. With 0x0C, unticking
  // 1522 clears bit 3 and leaves 0x04.
  int mode = values_.snap_mode;
  for (const auto& box : kSnapBoxes) {
    if (Checked(box.id)) {
      mode |= 1 << box.bit;
    } else {
      mode &= ~(1 << box.bit);
    }
  }
  values_.snap_mode = mode;
  values_.show_marker = Checked(kShowMarker) ? 1 : 0;
  values_.show_snap_name = Checked(kShowName) ? 1 : 0;
  values_.limit_work_plane = Checked(kLimitWorkPlane) ? 1 : 0;
  // A size outside 1-49 (or no number) is ignored; the rest is still taken.
  long size = 0;
  // The range is tested on the long, before the cast to int could cut a large number down to one
  // that fits.
  if (platform::ParseLongExact(Text(kMarkerSize), &size) && size >= 1 && size <= 49)
    values_.marker_size = static_cast<int>(size);
  return true;
}

SnapSettingsValues SnapSettingsFrom(const COrvaneApp& app) {
  SnapSettingsValues values;
  values.snap_mode = app.settings.nMultiSnapMode;
  values.show_marker = app.settings.bDispSnapMarker;
  values.show_snap_name = app.settings.bDispSnapName;
  values.limit_work_plane = app.settings.bSnapLimitWorkPlane;
  values.marker_size = app.settings.nSnapMarkerSize;
  return values;
}

// The mirror of SnapSettingsFrom. A field added to only one of the two would either never reach
// the application or overwrite its setting with the default from SnapSettingsValues.
void ApplySnapSettings(const SnapSettingsValues& values, COrvaneApp* app) {
  app->settings.nMultiSnapMode = values.snap_mode;
  app->settings.bDispSnapMarker = values.show_marker;
  app->settings.bDispSnapName = values.show_snap_name;
  app->settings.bSnapLimitWorkPlane = values.limit_work_plane;
  app->settings.nSnapMarkerSize = values.marker_size;
}

bool RunSnapSettingsDialog(COrvaneApp* app) {
  CSnapSettingsDlg dialog(SnapSettingsFrom(*app));
  // 1 is the id of the OK button in the template. The values must be read after this call, since
  // the dialog's copy holds the old ones until the controls are saved.
  if (dialog.DoModal() != 1) return false;
  ApplySnapSettings(dialog.values(), app);
  return true;
}
