#include "app/environment_commands.h"

#include "app/environment_sheet.h"
#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace app {

EnvironmentApplyResult ApplyEnvironmentSheet(COrvaneApp& app,
                                             const EnvironmentSettingsRecord& record) {
  platform::Profile& profile = app.profile();
  const int stored_recent = profile.GetInt("General", "nRecentFont", 0);
  EnvironmentApplyResult result = SetEnvironmentSettings(record, app.settings, stored_recent);
  for (int message : result.messages) platform::ShowMessage(message, platform::kMbOk);
  if (result.use_sys_text_style_delay)
    profile.WriteInt("Text", "bUseSysTextStyleDelay", *result.use_sys_text_style_delay);
  if (result.recent_font) profile.WriteInt("General", "nRecentFont", *result.recent_font);
  for (const auto& drawing : app.drawing_documents().drawings()) {
    if (!drawing || !drawing->doc || !drawing->visible) continue;  // internal copies stay
    if (result.redraw || drawing->doc->selected_count() > 0) drawing->doc->SelectAll(0, 1, 1);
  }
  app.SaveGeneralSettings();
  // Reading the section back derives the cursor's exclusive-or colour from
  // the colours just set.
  if (result.colors_changed) app.LoadGeneralSettings();
  app.Save3DSettings();
  if (result.redraw || result.rebuild_menu) app.host().RepaintMainFrame();
  return result;
}

bool RunEnvironmentSheet(COrvaneApp* app) {
  EnvironmentSheet sheet(GetEnvironmentSettings(app->settings), &app->profile());
  if (sheet.DoModal() != 1) return false;
  ApplyEnvironmentSheet(*app, sheet.values());
  return true;
}

std::string MakeOleItemName(int number) {
  return platform::FormatC("O'Client #%04d", number);
}

}  // namespace app
