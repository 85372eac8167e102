#include "imageeditor/program/qrx_start.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include "imageeditor/program/qrx_program.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_startup.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/qt/qrx_splash.h"
#include "platform/program_command_line.h"
#include "platform/settings_store.h"

namespace imageeditor {

const platform::ProgramInfo& QrxProgramInfo() {
  static const platform::ProgramInfo info{"qrx", "QRX",
                                          "Raster image editor: view, paint, retouch, filter, convert"};
  return info;
}

QrxArguments SplitQrxArguments(int argc, char** argv) {
  QrxArguments split;
  split.shared.push_back(argc > 0 && argv[0] ? argv[0] : "qrx");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::vector<std::string> rest(argv + i, argv + argc);
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      split.shared.push_back(arg);
    } else if (arg == "--screenshot") {
      split.shared.push_back(arg);
      if (i + 1 < argc) split.shared.push_back(argv[++i]);
    } else if (const int taken = platform::QtOptionWords(rest, 0); taken > 0) {
      // Qt's own options and their values go to Qt through the runner.
      for (int k = 0; k < taken; ++k) split.shared.push_back(rest[static_cast<std::size_t>(k)]);
      i += taken - 1;
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0 && arg != "--Browse" && arg != "--New") {
      // An unknown long option is refused by the runner, as the other
      // programs refuse it.
      split.shared.push_back(arg);
    } else {
      split.own.push_back(arg);
    }
  }
  return split;
}

QrxProgram::QrxProgram() = default;

QrxProgram::~QrxProgram() { Finish(); }

std::unique_ptr<QWidget> QrxProgram::Start(const platform::ProgramArguments& args,
                                           const std::vector<std::string>& own) {
  const QrxCommandLine line = ParseQrxCommandLine(own);
  // A screenshot run works on an in-memory copy of the settings.
  const auto file = platform::SettingsStore::DefaultFile("qrx");
  if (args.screenshot.empty()) {
    store_ = std::make_unique<platform::SettingsStore>(file);
  } else {
    store_ = std::make_unique<platform::SettingsStore>();
    const platform::SettingsStore stored(file);
    if (stored.KeyExists(kQrxRegistryKey)) store_->ReplaceKeyTree(kQrxRegistryKey, stored, kQrxRegistryKey);
  }
  profile_ = std::make_unique<platform::Profile>(*store_, kQrxRegistryKey);
  platform::SetAppProfile(profile_.get());
  MigrateQrxSettings(*profile_);
  app_ = std::make_unique<QrxAppState>(*profile_);
  // Dialogs in windows; a run without a person (a screenshot) keeps them
  // headless, so nothing waits on one.
  InstallQrxServices(*app_, *profile_, args.screenshot.empty());
  // The start-up picture, while the main window is made ("General",
  // "SSS"); never in a run without a person.
  splash_ = std::make_unique<QrxSplash>(args.screenshot.empty() && profile_->GetInt("General", "SSS", 1) != 0);
  splash_->Show();
  // Each window's title is shown as the program gives it: the main window
  // names the program itself ("QRX - photo.jpg"), a dialog only its task,
  // so the window system is not to add the program's name after them.
  QGuiApplication::setApplicationDisplayName(QString());
  std::unique_ptr<CQRXMainFrame> frame = MakeQrxMainWindow(*app_);
  OpenFromCommandLine(*frame, *app_, line);
  // The main window is ready once the event loop runs.
  QTimer::singleShot(0, splash_.get(), [splash = splash_.get()] { splash->CloseWhenReady(); });
  return frame;
}

void QrxProgram::Finish() {
  if (finished_) return;
  finished_ = true;
  if (store_ && !store_->file().empty()) store_->Save();
  platform::SetAppProfile(nullptr);
}

}  // namespace imageeditor
