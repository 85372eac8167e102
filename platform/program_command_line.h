// The command line the suite's programs share, read before Qt starts (so
// --help and --version work without a display): --help, --version,
// --screenshot FILE.png, Qt's own options (-platform NAME, -style NAME, ...),
// which are kept for Qt, and the files to open, in their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ProgramArguments {
  std::vector<std::string> files;       // the files to open, in their order
  std::string screenshot;               // PNG to write, empty for a normal run
  std::vector<std::string> qt_options;  // Qt's own options with their values
};

// How many words Qt's own option at words[at] takes: 2 for an option with a
// value ("-platform offscreen"; 1 when the value is missing), 1 for a flag
// or an option with its value after "=" ("-reverse", "-style=fusion"), 0
// when the word is not one of Qt's. Qt takes them with one dash or two.
int QtOptionWords(const std::vector<std::string>& words, std::size_t at);

// Whether a run has nothing to show its window on: no platform named (the
// environment's QT_QPA_PLATFORM, Qt's -platform) and no display (DISPLAY,
// WAYLAND_DISPLAY, Qt's -display), where Qt would end the program with an
// abort. `environment` reads a variable (std::getenv).
bool NoDisplayToShowOn(const std::vector<std::string>& qt_options,
                       const std::function<const char*(const char*)>& environment);

// What the command line asks: a run, or an exit with `exit_status` after
// writing `output` (help, version) to standard output and `error` to
// standard error. `program` is the command name the lines start with.
struct CommandLine {
  ProgramArguments arguments;
  int exit_status = -1;  // -1: run the program
  std::string output;
  std::string error;
};
// `words` are the arguments after the program's name. An unknown option
// "--word" is refused; every other word that is not an option is a file.
// A program that opens no files (`opens_files` false) offers none in its
// usage line and refuses the files named, each by its name (status 2).
CommandLine ParseCommandLine(const std::vector<std::string>& words, const std::string& program,
                             const std::string& description, const std::string& version,
                             bool opens_files = true);

}  // namespace platform
