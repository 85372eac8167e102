// The environment settings sheet run from the main frame: the application
// applies the copy on OK; the environment file's buttons also carry the
// frame's popup pages and tool bars, which are rebuilt after a read.
#include <filesystem>

#include "app/command_popup.h"
#include "app/environment_commands.h"
#include "app/environment_sheet.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/toolbars.h"

void CMainFrame::RunEnvironmentSheet() {
  app::EnvironmentSheet sheet(app::GetEnvironmentSettings(app_->settings), &app_->profile());
  sheet.set_file_action([this](bool write, bool /*ctrl*/) {
    app::EnvironmentTables tables = app::ApplicationEnvironmentTables(*app_);
    tables.popup = popup_menu_.get();
    tables.toolbars = tool_bar_set_.get();
    if (write) {
      app::WriteApplicationEnvironment(*app_, tables, app::DefaultEnvironmentWritePath());
      return;
    }
    const std::filesystem::path program(app_->host().ProgramFilePath());
    if (app::ReadApplicationEnvironment(*app_, tables,
                                        app::DefaultEnvironmentReadPath(program.parent_path()))) {
      RebuildToolBars();
      RebuildPopupWindow();
    }
  });
  if (sheet.DoModal() != 1) return;
  app::ApplyEnvironmentSheet(*app_, sheet.values());
}
