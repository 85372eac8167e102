// The drawing program as main() starts it: the settings store, the command
// registrations, the application object and the main window with its first
// drawing. The journey tests start the program through the same steps.
#pragma once

#include <memory>

#include "app/start_options.h"
#include "platform/qt/program_main.h"

class COrvaneApp;
class QWidget;

// The program's name, caption and --help line.
const platform::ProgramInfo& OrvaneProgramInfo();

class OrvaneProgram {
 public:
  OrvaneProgram();
  // Finishes the program (Finish) when it has not been finished yet.
  ~OrvaneProgram();
  OrvaneProgram(const OrvaneProgram&) = delete;
  OrvaneProgram& operator=(const OrvaneProgram&) = delete;

  // Builds and shows the main window (a CMainFrame) and opens the named
  // drawing or a new one; the settings are read from the user's file, or
  // from a copy in memory for a screenshot run. Null when the start ends
  // (a drawing that cannot be read, no automation service); null also on a
  // second call, since the commands register once for the process. The
  // QApplication must exist.
  std::unique_ptr<QWidget> Start(const platform::ProgramArguments& args, const StartOptions& options);
  // The ends after the main window has gone: the installed services are
  // removed and the application's exit runs.
  void Finish();

  // The application object; null before Start.
  COrvaneApp* app() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
