// The image editor as main() starts it: the command line split between the
// common runner and the program, the settings file, the services, the
// start-up picture, the main window and what the command line opens. The
// journey tests start the program through these same steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/program_main.h"

class QWidget;

namespace platform {
class Profile;
class SettingsStore;
}  // namespace platform

namespace imageeditor {

struct QrxAppState;
class QrxSplash;

// The program's name, caption and --help line.
const platform::ProgramInfo& QrxProgramInfo();

// The command line split: the shared options (--help, --version,
// --screenshot FILE) after the program's name go to the common runner, the
// program's own switches and names to it.
struct QrxArguments {
  std::vector<std::string> shared;  // the program's name first
  std::vector<std::string> own;
};
QrxArguments SplitQrxArguments(int argc, char** argv);

class QrxProgram {
 public:
  QrxProgram();
  // Finishes the program (Finish) when it has not been finished yet.
  ~QrxProgram();
  QrxProgram(const QrxProgram&) = delete;
  QrxProgram& operator=(const QrxProgram&) = delete;

  // Builds the main window (a CQRXMainFrame) with the settings of the
  // user's file, or of a copy in memory for a screenshot run, and opens
  // what the program's own words name. The QApplication must exist.
  std::unique_ptr<QWidget> Start(const platform::ProgramArguments& args, const std::vector<std::string>& own);
  // The ends after the main window has gone: the settings file written
  // and the settings no longer the application's.
  void Finish();

 private:
  std::unique_ptr<platform::SettingsStore> store_;
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<QrxAppState> app_;
  std::unique_ptr<QrxSplash> splash_;
  bool finished_ = false;
};

}  // namespace imageeditor
