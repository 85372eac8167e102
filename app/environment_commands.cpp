/*
 * Runs the environment settings sheet in two ways, as a modal dialog and as the modeless option
 * dialog of a command; both hand the sheet's values to ApplyEnvironmentSheet when it closes with
 * 1. The sheet edits a copy of the settings, so a cancel discards those edits. Its file buttons
 * work on the application's own tables instead, at the moment they are pressed. Two function slots
 * let other code supply the option-command host and a fuller file action; the latter must be set
 * before a sheet is opened to take effect there.
 */
#include "app/environment_commands.h"

#include "app/command_dispatch.h"
#include "app/environment_sheet.h"
#include "app/environment_file.h"
#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace app {

constexpr int kMsgOldEnvironmentFile = 40251;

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
    // Drawings with a selection are deselected even when result.redraw is false; the others are
    // touched only when a redraw is due.
    if (result.redraw || drawing->doc->selected_count() > 0) drawing->doc->SelectAll(0, 1, 1);
  }
  // Saving must come before the reload below, which would otherwise read the old section back over
  // the settings just applied.
  app.SaveGeneralSettings();
  // Reading the section back derives the cursor's exclusive-or colour from
  // the colours just set.
  if (result.colors_changed) app.LoadGeneralSettings();
  app.Save3DSettings();
  if (result.redraw || result.rebuild_menu) app.host().RepaintMainFrame();
  return result;
}

// The tables are pointers into app, so a file read through them changes the application at once,
// and app must outlive them. The popup, tool bar and text style pointers are not set here; the
// reader and writer pass over a group whose pointer is null.
EnvironmentTables ApplicationEnvironmentTables(COrvaneApp& app) {
  EnvironmentTables t;
  t.names1 = &app.command_alias1;
  t.names2 = &app.command_alias2;
  t.keys = &app.key_assignments;
  t.option_commands = &app.option_commands;
  t.option_command_count = &app.option_command_count;
  t.attribute_sets = &app.settings.AttribSets;
  t.mpp = &app.settings.Mpp;
  t.mpw = &app.settings.Mpw;
  t.profile = &app.profile();
  t.reregister_option_command = EnvironmentOptionCommandHost();
  return t;
}

namespace {
std::function<int(OptionCommandRecord&)>& OptionCommandHostSlot() {
  static std::function<int(OptionCommandRecord&)> host;
  return host;
}
}  // namespace

void SetEnvironmentOptionCommandHost(std::function<int(OptionCommandRecord&)> host) {
  OptionCommandHostSlot() = std::move(host);
}
std::function<int(OptionCommandRecord&)> EnvironmentOptionCommandHost() {
  return OptionCommandHostSlot();
}

bool WriteApplicationEnvironment(COrvaneApp& app, const EnvironmentTables& tables,
                                 const std::filesystem::path& file) {
  EnvironmentExportChoices choices;
  choices.Load(app.profile());
  CEnvWriteSelectDlg dialog(choices);
  if (dialog.DoModal() != 1) return false;
  choices = dialog.choices();
  // The choices are kept once the dialog is confirmed, even if writing the file then fails.
  choices.Save(app.profile());
  std::string error;
  if (!WriteEnvironmentFile(file, tables, choices, EnvironmentVersionText(app.program_version()), &error)) {
    // The old file stays as it was.
    platform::UserServices().MessageBox(
        "環境ファイルを書き込めません。\n" + file.string() + "\n" + error, "", platform::kMbOk);
    return false;
  }
  return true;
}

bool ReadApplicationEnvironment(COrvaneApp& app, EnvironmentTables& tables,
                                const std::filesystem::path& file) {
  EnvironmentExportChoices choices;
  choices.Load(app.profile());
  // Of the saved choices the reader uses just bOptionCommand; it is 0 until the user turns it on,
  // so option commands are not read by default.
  const EnvironmentReadResult result =
      ReadEnvironmentFile(file, tables, choices.bOptionCommand != 0);
  if (result.old_file) platform::ShowMessage(kMsgOldEnvironmentFile, platform::kMbOk);
  return result.read;
}

namespace {
EnvironmentFileActionMaker& FileActionMakerSlot() {
  static EnvironmentFileActionMaker maker;
  return maker;
}
}  // namespace

void SetEnvironmentFileActionMaker(EnvironmentFileActionMaker maker) {
  FileActionMakerSlot() = std::move(maker);
}

EnvironmentFileAction MakeEnvironmentFileAction(COrvaneApp& app) {
  // A maker that is set replaces the default entirely. The default captures app by reference and
  // collects the tables afresh at each press.
  if (FileActionMakerSlot()) return FileActionMakerSlot()(app);
  return [&app](bool write, bool /*ctrl*/) {
    EnvironmentTables tables = ApplicationEnvironmentTables(app);
    if (write) {
      WriteApplicationEnvironment(app, tables, DefaultEnvironmentWritePath());
    } else {
      const std::filesystem::path program(app.host().ProgramFilePath());
      ReadApplicationEnvironment(app, tables, DefaultEnvironmentReadPath(program.parent_path()));
    }
  };
}

bool RunEnvironmentSheet(COrvaneApp* app) {
  EnvironmentSheet sheet(GetEnvironmentSettings(app->settings), &app->profile());
  sheet.set_file_action(MakeEnvironmentFileAction(*app));
  if (sheet.DoModal() != 1) return false;
  ApplyEnvironmentSheet(*app, sheet.values());
  return true;
}

CSetEnv::CSetEnv() = default;
CSetEnv::~CSetEnv() = default;

int CSetEnv::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  RequestOptionDialog();
  return 0;
}

int CSetEnv::ShowOptionDialog() {
  COrvaneApp* app = TheApp();
  if (!app) return 0;
  // A fresh copy of the settings each time the sheet opens.
  sheet_ = std::make_unique<EnvironmentSheet>(GetEnvironmentSettings(app->settings), &app->profile());
  sheet_->set_file_action(MakeEnvironmentFileAction(*app));
  sheet_->Create(this);
  sheet_->ShowWindow(true);
  return 0;
}

// The sheet's values are collected on a cancel too but applied for result 1 alone; End then
// finishes the command either way.
int CSetEnv::OptionDialogClosed(int result) {
  COrvaneApp* app = TheApp();
  if (sheet_ && app) {
    sheet_->TakeValues();
    if (result == 1) ApplyEnvironmentSheet(*app, sheet_->values());
  }
  End();
  return 0;
}

void RegisterEnvironmentCommand() {
  RegisterCommandClass("SETENV", [] { return std::make_unique<CSetEnv>(); });
}

// The number is padded, not cut: 7 gives "O'Client #0007" and 12345 keeps its five digits.
std::string MakeOleItemName(int number) {
  return platform::FormatC("O'Client #%04d", number);
}

}  // namespace app
