// The environment settings sheet (SETENV, 32879) run against the
// application: the copy is filled from its settings, and on OK applied with
// the messages, the drawings' redraw, the menu and the saved sections.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/environment_file.h"
#include "app/environment_settings.h"
#include "app/environment_sheet.h"
#include "command/command.h"

class COrvaneApp;

namespace app {

// Applies a confirmed copy: the settings rules, messages 40229 and 40231,
// "Text"/"bUseSysTextStyleDelay" and "General"/"nRecentFont" in the profile,
// the drawings deselected and repainted when needed, the main frame
// repainted (its menu follows the 3D mode), "General", "3D" and
// "HiddenSurface" saved.
EnvironmentApplyResult ApplyEnvironmentSheet(COrvaneApp& app,
                                             const EnvironmentSettingsRecord& record);

// The application's own tables for the environment file (the popup pages,
// tool bars and system text styles belong to the main frame, which adds
// them).
EnvironmentTables ApplicationEnvironmentTables(COrvaneApp& app);
// The option-command host's re-registration (checks a record's file and
// records it without running its code); unset: records read are cleared.
void SetEnvironmentOptionCommandHost(std::function<int(OptionCommandRecord&)> host);
std::function<int(OptionCommandRecord&)> EnvironmentOptionCommandHost();
// The "書込" button: dialog 355, "SetEnv", then the file; a failure is told
// and keeps the old file. False when cancelled or failed.
bool WriteApplicationEnvironment(COrvaneApp& app, const EnvironmentTables& tables,
                                 const std::filesystem::path& file);
// The "読込" button: every section present; 40251 for an old file. False
// when there is no such file (nothing said, nothing changed).
bool ReadApplicationEnvironment(COrvaneApp& app, EnvironmentTables& tables,
                                const std::filesystem::path& file);

// Runs the sheet modally over the application's settings; true on OK.
bool RunEnvironmentSheet(COrvaneApp* app);

// The file buttons' action of the sheet: by default the application's
// tables; the main frame sets one that carries its popup pages and tool
// bars too.
using EnvironmentFileActionMaker = std::function<EnvironmentFileAction(COrvaneApp&)>;
void SetEnvironmentFileActionMaker(EnvironmentFileActionMaker maker);
EnvironmentFileAction MakeEnvironmentFileAction(COrvaneApp& app);

// SETENV (32879): the sheet as the modeless option dialog of a command,
// its copy applied on OK.
class CSetEnv : public command::CCommand {
 public:
  static constexpr int kCommandId = 32879;
  CSetEnv();
  ~CSetEnv() override;
  const char* GetRuntimeClass() const override { return "CSetEnv"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  EnvironmentSheet* sheet() { return sheet_.get(); }

 private:
  std::unique_ptr<EnvironmentSheet> sheet_;
};
void RegisterEnvironmentCommand();

// The name of an embedded item: "O'Client #" and its number in four digits.
std::string MakeOleItemName(int number);

}  // namespace app
