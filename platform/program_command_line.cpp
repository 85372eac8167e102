/*
 * Sorts the words of a command line into files, a screenshot name and Qt's options, or into a
 * message and an exit status. ParseCommandLine goes through the words once from left to right and
 * asks QtOptionWords how many of them belong to Qt at each position. The options it collects are
 * what RunProgram then passes to NoDisplayToShowOn and to Qt. An exit status left at -1 means that
 * the program should run.
 */
#include "platform/program_command_line.h"

#include <cstddef>
#include <string_view>

namespace platform {
namespace {

// Qt's options as QGuiApplication, QApplication and the xcb platform take
// them off the command line.
constexpr std::string_view kWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "display", "name", "visual",
    "style", "stylesheet"};
constexpr std::string_view kFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                       "testability"};
// Matched as prefixes, with the value in the same word, so "-style=fusion" takes one word where
// "-style fusion" takes two.
constexpr std::string_view kWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

}  // namespace

int QtOptionWords(const std::vector<std::string>& words, std::size_t at) {
  if (at >= words.size()) return 0;
  std::string_view word = words[at];
  // A lone "-" is no option, so ParseCommandLine keeps it as a file.
  if (word.size() < 2 || word[0] != '-') return 0;
  word.remove_prefix(word[1] == '-' ? 2 : 1);
  // The word after such an option is its value whatever it looks like: "-title --help" sets a
  // title and shows no help. As the last word the option counts 1, so the caller does not read
  // past the end.
  for (std::string_view name : kWithValue)
    if (word == name) return at + 1 < words.size() ? 2 : 1;
  for (std::string_view name : kFlags)
    if (word == name) return 1;
  for (std::string_view prefix : kWithEquals)
    if (word.substr(0, prefix.size()) == prefix) return 1;
  return 0;
}

bool NoDisplayToShowOn(const std::vector<std::string>& qt_options,
                       const std::function<const char*(const char*)>& environment) {
  // A variable that is set but empty counts as not set. For a screenshot with none of the three
  // set, RunProgram puts "offscreen" in QT_QPA_PLATFORM before it asks here.
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = environment(variable);
    if (value && *value) return false;
  }
  for (std::string_view option : qt_options) {
    option.remove_prefix(option.size() > 1 && option[1] == '-' ? 2 : 1);
    if (option == "platform" || option == "display") return false;
  }
  return true;
}

// The first word that settles the exit wins: "--version --bogus" prints the version with status 0,
// while "--bogus --version" fails with status 2. On such an early return the arguments hold just
// what was read up to then.
CommandLine ParseCommandLine(const std::vector<std::string>& words, const std::string& program,
                             const std::string& description, const std::string& version,
                             bool opens_files) {
  CommandLine line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // "--" ends the options: every word after it is a file, even one that
    // starts with a dash.
    if (word == "--") {
      line.arguments.files.insert(line.arguments.files.end(),
                                  words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
      break;
    }
    if (word == "--help" || word == "-h") {
      line.output = "Usage: " + program + (opens_files ? " [options] [file...]\n" : " [options]\n") +
                    description +
                    "\n\n"
                    "Options:\n"
                    "  --help                 show this help and exit\n"
                    "  --version              show the version and exit\n"
                    "  --screenshot FILE.png  start, write a picture of the main window, exit\n"
                    "Qt's own options (-platform NAME, -style NAME, ...) are passed to Qt.\n";
      line.exit_status = 0;
      return line;
    }
    if (word == "--version") {
      line.output = program + " " + version + "\n";
      line.exit_status = 0;
      return line;
    }
    if (word == "--screenshot") {
      if (i + 1 >= words.size()) {
        line.error = program + ": --screenshot needs a file name\n";
        line.exit_status = 2;
        return line;
      }
      // The next word is taken as the file name even if it starts with a dash. A later
      // --screenshot replaces an earlier one.
      line.arguments.screenshot = words[++i];
      continue;
    }
    // Must come before the check for unknown options, which would refuse "--platform", since Qt's
    // options may have two dashes.
    if (const int taken = QtOptionWords(words, i); taken > 0) {
      for (int k = 0; k < taken; ++k) line.arguments.qt_options.push_back(words[i + k]);
      // The loop's own ++i steps over the last word taken: with i at 3 and two words taken, i
      // becomes 4 here and 5 for the next round.
      i += taken - 1;
      continue;
    }
    // Two dashes are needed for a refusal; an unknown word with one dash, such as "-x", goes on to
    // the files.
    if (word.size() > 2 && word[0] == '-' && word[1] == '-') {
      line.error = program + ": unknown option " + word + " (see --help)\n";
      line.exit_status = 2;
      return line;
    }
    line.arguments.files.push_back(word);
  }
  // Refused here, before Qt starts: a run without a display would stop at
  // Qt's platform error before it could say so.
  if (!opens_files && !line.arguments.files.empty()) {
    // Checked after the loop, so "a.mpz --help" still shows the help.
    for (const std::string& file : line.arguments.files)
      line.error += program + ": " + file + ": opens no files (see --help)\n";
    line.exit_status = 2;
  }
  return line;
}

}  // namespace platform
