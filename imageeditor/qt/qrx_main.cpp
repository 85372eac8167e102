#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "imageeditor/program/qrx_start.h"
#include "platform/qt/program_main.h"

using namespace imageeditor;

int main(int argc, char** argv) {
  // The program's own switches and names go to its start, the shared
  // options (--help, --version, --screenshot FILE) to the common runner.
  QrxArguments split = SplitQrxArguments(argc, argv);
  std::vector<char*> shared;
  for (std::string& word : split.shared) shared.push_back(word.data());
  const int shared_count = static_cast<int>(shared.size());
  shared.push_back(nullptr);

  QrxProgram program;
  const int result = platform::RunProgram(
      shared_count, shared.data(), QrxProgramInfo(),
      [&](const platform::ProgramArguments& args) { return program.Start(args, split.own); });
  program.Finish();
  return result;
}
