#include <QtCore/QTimer>

#include "imageeditor/program/qrx_program.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_startup.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/qt/qrx_splash.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"

using namespace imageeditor;

int main(int argc, char** argv) {
  // The program's own switches and names go to its command line; the shared
  // options (--help, --version, --screenshot FILE) to the common runner.
  std::vector<std::string> own;
  std::vector<char*> shared = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      shared.push_back(argv[i]);
    } else if (arg == "--screenshot") {
      shared.push_back(argv[i]);
      if (i + 1 < argc) shared.push_back(argv[++i]);
    } else {
      own.push_back(arg);
    }
  }
  const QrxCommandLine line = ParseQrxCommandLine(own);

  std::unique_ptr<platform::SettingsStore> store;
  std::unique_ptr<platform::Profile> profile;
  std::unique_ptr<QrxAppState> app;
  std::unique_ptr<QrxSplash> splash;
  const platform::ProgramInfo info{"qrx", "QRX",
                                   "Raster image editor: view, paint, retouch, filter, convert"};
  const int result = platform::RunProgram(
      static_cast<int>(shared.size()), shared.data(), info,
      [&](const platform::ProgramArguments& args) -> std::unique_ptr<QWidget> {
        // A screenshot run works on an in-memory copy of the settings.
        const auto file = platform::SettingsStore::DefaultFile("qrx");
        if (args.screenshot.empty()) {
          store = std::make_unique<platform::SettingsStore>(file);
        } else {
          store = std::make_unique<platform::SettingsStore>();
          const platform::SettingsStore stored(file);
          if (stored.KeyExists(kQrxRegistryKey)) store->ReplaceKeyTree(kQrxRegistryKey, stored, kQrxRegistryKey);
        }
        profile = std::make_unique<platform::Profile>(*store, kQrxRegistryKey);
        platform::SetAppProfile(profile.get());
        MigrateQrxSettings(*profile);
        app = std::make_unique<QrxAppState>(*profile);
        // Dialogs in windows; a run without a person (a screenshot) keeps
        // them headless, so nothing waits on one.
        InstallQrxServices(*app, *profile, args.screenshot.empty());
        // The start-up picture, while the main window is made ("General",
        // "SSS"); never in a run without a person.
        splash = std::make_unique<QrxSplash>(args.screenshot.empty() &&
                                             profile->GetInt("General", "SSS", 1) != 0);
        splash->Show();
        std::unique_ptr<CQRXMainFrame> frame = MakeQrxMainWindow(*app);
        OpenFromCommandLine(*frame, *app, line);
        // The main window is ready once the event loop runs.
        QTimer::singleShot(0, splash.get(), [&splash] { splash->CloseWhenReady(); });
        return frame;
      });
  if (store && !store->file().empty()) store->Save();
  platform::SetAppProfile(nullptr);
  return result;
}
