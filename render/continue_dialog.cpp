/*
 * Runs the dialog that asks for the output folder, colour depth and palette of continuous
 * rendering. OnInitDialog fills `settings` from the application profile and sets the controls from
 * it; OnOK checks the folder, reads the controls back into `settings` and stores them. The profile
 * is written only on an accepted OK, so cancelling leaves the stored values alone.
 */
#include "render/continue_dialog.h"

#include <filesystem>
#include <system_error>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/render_dialogs.h"
#include "render/render_settings_sheet.h"

namespace render {

namespace rc = render_color_control;

const ui::DialogTemplate& CRenderContinueDlg::Template() {
  // Built on the first call and shared afterwards, so the reference returned stays valid for the
  // whole run.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kRenderContinueDialog;
    t.caption = "連続レンダリング";
    t.controls = {
        {ControlKind::Label, -1, "保存先フォルダ", "", 0, 0, 0, 0},
        {ControlKind::Edit, kContinueFolder, "", "the folder of the pictures", 0, 36, 0, 0},
        {ControlKind::Button, kContinueBrowse, "参照", "choose the folder", ui::kControlSameRow, 0,
         0, 0},
        {ControlKind::GroupBegin, -1, "カラー数", "", 0, 0, 0, 0},
        {ControlKind::Radio, rc::k24Bit, "&24Bitカラー", "", 0, 0, 0, 0},
        {ControlKind::Radio, rc::k8Bit, "&8Bitカラー", "", 0, 0, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::GroupBegin, -1, "パレット", "", 0, 0, 0, 0},
        {ControlKind::Radio, rc::kHalftone, "ハーフトンパレット(&H)", "", 0, 0, 0, 0},
        {ControlKind::Radio, rc::kOctree, "オクツリーパレット(&O)", "", 0, 0, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CRenderContinueDlg::CRenderContinueDlg() : ui::CCommandDialog(Template()) {}

void CRenderContinueDlg::OnInitDialog() {
  settings = ReadSeriesSettings(platform::AppProfile());
  SetText(kContinueFolder, settings.folder);
  SetChecked(rc::k8Bit, settings.bit_count == 8);
  // Both radios of a pair are set from one test, so exactly one is on. Any stored depth other than
  // 8 shows as 24 bit, and any palette other than 0 as octree.
  SetChecked(rc::k24Bit, settings.bit_count != 8);
  SetChecked(rc::kHalftone, settings.palette == 0);
  SetChecked(rc::kOctree, settings.palette != 0);
}

void CRenderContinueDlg::OnCommand(int id) {
  if (id != kContinueBrowse) return;
  // An empty result leaves the edit as it was.
  if (std::optional<std::string> folder =
          CurrentRenderSettingsServices().PickFolder(Text(kContinueFolder)))
    SetText(kContinueFolder, *folder);
}

void CRenderContinueDlg::OnOK() {
  std::string folder = Text(kContinueFolder);
  // An empty edit would name the root folder: the dialog wants a folder
  // that is there.
  std::error_code ec;
  // The overload with an error code does not throw: a path that cannot be examined counts as no
  // directory and gets the same message.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    platform::UserServices().MessageBox(ui::FormatMessage(kMsgBadPath, folder), {},
                                        platform::kMbOk | platform::kMbIconExclamation);
    RequestFocus(kContinueFolder);
    // Returning before the base class OnOK keeps the dialog open, with `settings` still as it was
    // read.
    return;
  }
  // The check above ruled out an empty string, so back() is valid. "/pics" becomes "/pics/", while
  // "/pics/" stays as it is, so reopening the dialog does not pile up separators.
  if (folder.back() != '/') folder += '/';
  settings.folder = folder;
  settings.bit_count = Checked(rc::k8Bit) ? 8 : 24;
  settings.palette = Checked(rc::kHalftone) ? 0 : 1;
  WriteSeriesSettings(platform::AppProfile(), settings);
  CCommandDialog::OnOK();
}

}  // namespace render
