/*
 * Takes the program's own switches out of the command line, hands the remaining words to the
 * common start, which calls back into the program to build its window, and returns the run's
 * result as exit status.
 */
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "startup/qt/orvane_program.h"
#include "app/start_options.h"
#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  // The program's own switches go before the common start sees the line.
  std::vector<std::string> words(argv + 1, argv + argc);
  const StartOptions options = ParseStartOptions(words);
  std::vector<char*> rest_argv{argv[0]};
  // This copy must outlive the run: rest_argv points into its strings.
  std::vector<std::string> rest = options.rest;
  for (std::string& word : rest) rest_argv.push_back(word.data());
  // Counted before the closing null is added, so a program name and one drawing give 2.
  int rest_argc = static_cast<int>(rest_argv.size());
  rest_argv.push_back(nullptr);

  OrvaneProgram program;
  const int result = platform::RunProgram(
      rest_argc, rest_argv.data(), OrvaneProgramInfo(),
      [&](const platform::ProgramArguments& args) { return program.Start(args, options); });
  // Does nothing if Start was never reached; the destructor's later call then finds the work done.
  program.Finish();
  return result;
}
