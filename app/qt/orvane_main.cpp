/*
 * Starts the program and takes it down again: a callback given to RunProgram builds the settings,
 * the application and the main window and opens the named drawing or a new one, and main withdraws
 * the shared pointers once RunProgram returns. The callback fills variables that belong to main,
 * so the store, profile and application stay alive after it ends.
 */
#include <QtGui/QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_app_host.h"
#include "commands/draw/draw_commands.h"
#include "fileio/mpp_file_converter.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/qt/program_main.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"orvane", "ORVANE",
                                   "2D/3D architectural CAD: drawings, 3D models, rendering"};
  QtAppHost host;
  // Destruction runs in the reverse order of these declarations: the application goes before the
  // profile, and the profile before the store it was built on.
  std::unique_ptr<platform::SettingsStore> store;
  std::unique_ptr<platform::Profile> profile;
  std::unique_ptr<COrvaneApp> app;
  int result = platform::RunProgram(argc, argv, info, [&](const platform::ProgramArguments& args)
                                        -> std::unique_ptr<QWidget> {
    // A screenshot run keeps its settings in memory and leaves the user's alone.
    store = args.screenshot.empty() ? std::make_unique<platform::SettingsStore>(
                                          platform::SettingsStore::DefaultFile("orvane"))
                                    : std::make_unique<platform::SettingsStore>();
    profile = std::make_unique<platform::Profile>(*store, std::string(kAppRegistryPath));
    platform::SetAppProfile(profile.get());
    commands::draw::RegisterDrawCommands();
    app = std::make_unique<COrvaneApp>(&host);
    auto frame = std::make_unique<CMainFrame>(app.get());
    geometry::LoadVectorFontResource();
    fileio::InstallOldFormatConverters();
    host.set_main_window(frame.get());
    // An installation may replace the built-in menus by its menu file.
    std::string menu_text;
    const std::filesystem::path program = host.ProgramFilePath();
    // An empty program path or an unreadable file keeps the built-in menus. A program at
    // /opt/orvane/bin/orvane looks for /opt/orvane/bin/MENU/ORVANE.MNU.
    if (!program.empty() &&
        platform::ReadWholeFile(program.parent_path() / "MENU" / "ORVANE.MNU", &menu_text))
      frame->LoadMenus(menu_text);
    if (!app->InitInstance(args.file_to_open.empty() ? ShellCommand::kFileNew
                                                     : ShellCommand::kFileOpen))
      return nullptr;
    // Shift held at start gives the default bar layout when so configured.
    const bool default_bars =
        app->profile().GetInt("ToolBar", "bIngoreTooBarLayoutWithShift", 0) == 1 &&
        (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    if (args.screenshot.empty()) frame->ApplyStoredPlacement(default_bars);
    // A drawing named on the command line that cannot be read ends the start.
    if (!args.file_to_open.empty()) {
      if (!frame->OpenDocumentFile(args.file_to_open)) return nullptr;
    } else {
      frame->NewDocument();
    }
    return frame;
  });
  host.set_main_window(nullptr);
  // The application is null only if the callback did not get as far as making it; after a failed
  // InitInstance or open it is set, and ExitInstance still runs. The profile is withdrawn
  // afterwards, so it is in place during ExitInstance.
  if (app) app->ExitInstance();
  platform::SetAppProfile(nullptr);
  return result;
}
