// The environment settings sheet run from the main frame: the application
// applies the copy on OK; the environment file's buttons also carry the
// frame's popup pages and tool bars, which are rebuilt after a read.
#include <QtWidgets/QFileDialog>

#include <filesystem>

#include "app/command_popup.h"
#include "app/environment_commands.h"
#include "app/environment_sheet.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/toolbars.h"

void CMainFrame::InstallEnvironmentFileAction() {
  app::SetEnvironmentFileActionMaker([this](COrvaneApp& app) -> app::EnvironmentFileAction {
    return [this, &app](bool write, bool ctrl) {
      app::EnvironmentTables tables = app::ApplicationEnvironmentTables(app);
      tables.popup = popup_menu_.get();
      tables.toolbars = tool_bar_set_.get();
      const std::filesystem::path program(app.host().ProgramFilePath());
      std::filesystem::path file = write ? app::DefaultEnvironmentWritePath()
                                         : app::DefaultEnvironmentReadPath(program.parent_path());
      // Ctrl held at the click asks where the file is.
      if (ctrl) {
        const QString filter = QStringLiteral("INI (*.ini *.INI);;* (*)");
        const QString start = QString::fromStdString(file.string());
        const QString chosen = write ? QFileDialog::getSaveFileName(this, QString(), start, filter)
                                     : QFileDialog::getOpenFileName(this, QString(), start, filter);
        if (chosen.isEmpty()) return;
        file = chosen.toStdString();
      }
      if (write) {
        app::WriteApplicationEnvironment(app, tables, file);
        return;
      }
      if (app::ReadApplicationEnvironment(app, tables, file)) {
        RebuildToolBars();
        RebuildPopupWindow();
      }
    };
  });
}
