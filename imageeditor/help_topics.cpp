/*
 * Sends help topics to one viewer shared by the whole program, with a message box as the fallback;
 * a dialog's help button takes the same path, while other commands go on to the base class.
 */
#include "imageeditor/help_topics.h"

#include <string>

#include "platform/user_services.h"

namespace imageeditor {

namespace {

// Built on first use, so a viewer can be installed during static initialisation too.
std::function<bool(int)>& Viewer() {
  static std::function<bool(int)> viewer;
  return viewer;
}

}  // namespace

void SetHelpViewer(std::function<bool(int topic)> viewer) { Viewer() = std::move(viewer); }

void ShowHelpTopic(int topic) {
  if (Viewer() && Viewer()(topic)) return;
  platform::UserServices().MessageBox(
      "ﾍﾙﾌﾟ ﾌｧｲﾙはｲﾝｽﾄｰﾙされていません (ﾄﾋﾟｯｸ " + std::to_string(topic) + ")。", "",
      platform::kMbOk | platform::kMbIconInformation);
}

void DialogWithHelp::OnCommand(int id) {
  if (id == kHelpButtonId) {
    ShowHelpTopic(DialogHelpTopic(template_id()));
    return;
  }
  ui::DialogModel::OnCommand(id);
}

}  // namespace imageeditor
