#include "platform/program_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Words = std::vector<std::string>;

TEST(ProgramCommandLine, FilesQtOptionsAndRefusals) {
  struct Case {
    Words words;
    int exit_status;
    Words files;
    Words qt_options;
    std::string screenshot;
    std::string error;
  } cases[] = {
      {{}, -1, {}, {}, "", ""},
      // Several files, in their order.
      {{"a.mpz", "b.dxf", "c.jwc"}, -1, {"a.mpz", "b.dxf", "c.jwc"}, {}, "", ""},
      // Qt's options with their values go to Qt, with one dash or two and
      // with "=", wherever they stand; none of their values is a file.
      {{"-platform", "offscreen", "a.mpz", "-style", "fusion", "b.mpz"},
       -1, {"a.mpz", "b.mpz"}, {"-platform", "offscreen", "-style", "fusion"}, "", ""},
      {{"--platform", "offscreen", "-style=fusion", "-reverse", "a.mpz"},
       -1, {"a.mpz"}, {"--platform", "offscreen", "-style=fusion", "-reverse"}, "", ""},
      {{"-display", ":5", "-qwindowgeometry", "640x480", "a.mpz"},
       -1, {"a.mpz"}, {"-display", ":5", "-qwindowgeometry", "640x480"}, "", ""},
      // A value missing at the end: Qt is handed the option alone.
      {{"a.mpz", "-platform"}, -1, {"a.mpz"}, {"-platform"}, "", ""},
      {{"--screenshot", "p.png", "a.mpz", "b.mpz"}, -1, {"a.mpz", "b.mpz"}, {}, "p.png", ""},
      // A word like a Qt option's name but longer is not Qt's.
      {{"-platforms"}, -1, {"-platforms"}, {}, "", ""},
      // "--" ends the options: what follows are files, dashes and all, and
      // "--" itself is none.
      {{"--", "a.mpz"}, -1, {"a.mpz"}, {}, "", ""},
      {{"a.mpz", "--", "--screenshot", "-platform", "--help", "--"},
       -1, {"a.mpz", "--screenshot", "-platform", "--help", "--"}, {}, "", ""},
      {{"--screenshot", "p.png", "--"}, -1, {}, {}, "p.png", ""},
      // Refusals name what they refuse.
      {{"a.mpz", "--frobnicate", "b.mpz"}, 2, {"a.mpz"}, {}, "", "prog: unknown option --frobnicate (see --help)\n"},
      {{"a.mpz", "--screenshot"}, 2, {"a.mpz"}, {}, "", "prog: --screenshot needs a file name\n"},
      {{"a.mpz", "--version", "--frobnicate"}, 0, {"a.mpz"}, {}, "", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = ParseCommandLine(c.words, "prog", "a program", "1.2.3");
    EXPECT_EQ(line.exit_status, c.exit_status);
    EXPECT_EQ(line.error, c.error);
    if (c.exit_status >= 0) continue;
    EXPECT_EQ(line.arguments.files, c.files);
    EXPECT_EQ(line.arguments.qt_options, c.qt_options);
    EXPECT_EQ(line.arguments.screenshot, c.screenshot);
  }
}

TEST(ProgramCommandLine, HelpAndVersionNeedNoDisplay) {
  const CommandLine help = ParseCommandLine({"-platform", "offscreen", "--help"}, "prog", "a program", "1.2.3");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.output.find("Usage: prog [options] [file...]\na program\n"), std::string::npos) << help.output;
  // A program that opens no files offers none.
  const CommandLine fileless = ParseCommandLine({"--help"}, "prog", "a program", "1.2.3", false);
  EXPECT_EQ(fileless.output.rfind("Usage: prog [options]\na program\n", 0), 0u) << fileless.output;
  // ... and refuses every file it is given by its name, among Qt's options,
  // before Qt would need a display.
  const CommandLine files =
      ParseCommandLine({"-platform", "offscreen", "a.mpx", "--", "-b.mpz"}, "prog", "a program", "1.2.3", false);
  EXPECT_EQ(files.exit_status, 2);
  EXPECT_EQ(files.error, "prog: a.mpx: opens no files (see --help)\nprog: -b.mpz: opens no files (see --help)\n");
  const CommandLine none = ParseCommandLine({"-platform", "offscreen"}, "prog", "a program", "1.2.3", false);
  EXPECT_EQ(none.exit_status, -1);
  EXPECT_EQ(none.error, "");
  const CommandLine version = ParseCommandLine({"--version"}, "prog", "a program", "1.2.3");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.output, "prog 1.2.3\n");
}

// Without a platform named and without a display Qt ends the program with
// an abort: the program says so itself first. Any one of them is enough.
TEST(ProgramCommandLine, ARunWithoutADisplayIsToldBeforeQtStarts) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    Words qt_options;
    bool missing;
  } cases[] = {
      {{}, {}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"-style", "fusion"}, true},
      {{{"DISPLAY", ":0"}}, {}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {{}, {"-platform", "offscreen"}, false},
      {{}, {"--platform", "minimal"}, false},
      {{}, {"-display", ":5"}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    for (const std::string& word : c.qt_options) shown += word + " ";
    SCOPED_TRACE(shown);
    const auto environment = [&c](const char* name) -> const char* {
      for (const auto& [variable, value] : c.environment)
        if (variable == name) return value.c_str();
      return nullptr;
    };
    EXPECT_EQ(NoDisplayToShowOn(c.qt_options, environment), c.missing);
  }
}

}  // namespace
}  // namespace platform
