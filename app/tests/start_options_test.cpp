/*
 * Checks two text functions by table: one splits the command line into start flags and the words
 * left for the common start, the other puts a projection name behind a window title. Both tables
 * hold the inputs that are easy to mistake for something else, such as a path that begins with a
 * slash or a file name that contains a dash.
 */
#include "app/start_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window_title.h"

namespace {

TEST(StartOptionsTest, SwitchesAreTakenAndFilesLeft) {
  struct Case {
    std::vector<std::string> arguments;
    bool show_dialogs;
    bool embedding;
    // The words that remain, in their original order.
    std::vector<std::string> rest;
  } cases[] = {
      {{"plan.mpz"}, true, false, {"plan.mpz"}},
      {{"-nodialog", "plan.mpz"}, false, false, {"plan.mpz"}},
      {{"/nodialog", "/tmp/plan.mpz"}, false, false, {"/tmp/plan.mpz"}},
      // Another letter case is another switch, and is ignored.
      {{"-NODIALOG", "plan.mpz"}, true, false, {"plan.mpz"}},
      {{"-Embedding"}, true, true, {}},
      {{"/automation"}, true, true, {}},
      // The common start's own options pass through.
      {{"--screenshot", "a.png", "-h"}, true, false, {"--screenshot", "a.png", "-h"}},
      {{"-x1.mpz"}, true, false, {"-x1.mpz"}},
      // After "--" no word is a switch, and "--" stays for the common start.
      {{"-nodialog", "--", "-Embedding", "-platform", "x"}, false, false, {"--", "-Embedding", "-platform", "x"}},
      // Qt's options keep their values, which are no files, and stay Qt's.
      {{"-platform", "offscreen", "a.mpz", "b.dxf"}, true, false, {"-platform", "offscreen", "a.mpz", "b.dxf"}},
      {{"-nodialog", "-style", "fusion", "-reverse", "a.mpz"}, false, false, {"-style", "fusion", "-reverse", "a.mpz"}},
  };
  for (const Case& c : cases) {
    const StartOptions options = ParseStartOptions(c.arguments);
    // The failure message uses front(), so a case needs at least one argument.
    EXPECT_EQ(options.show_dialogs, c.show_dialogs) << c.arguments.front();
    EXPECT_EQ(options.embedding_or_automation, c.embedding) << c.arguments.front();
    EXPECT_EQ(options.rest, c.rest) << c.arguments.front();
  }
}

// An existing suffix is replaced, and an empty name removes it. Only a bracketed ending counts as
// a suffix: "a - b.mpz" keeps its dash and comes back whole.
TEST(WindowTitleTest, ProjectionSuffixIsNeverStacked) {
  struct Case {
    const char* title;
    const char* name;
    const char* expected;
  } cases[] = {
      {"plan.mpz", "平面図", "plan.mpz - [平面図]"},
      {"plan.mpz - [平面図]", "平面図", "plan.mpz - [平面図]"},
      {"plan.mpz - [平面図]", "パース", "plan.mpz - [パース]"},
      {"plan.mpz - [平面図]", "", "plan.mpz"},
      {"plan.mpz", "", "plan.mpz"},
      {"a - b.mpz", "", "a - b.mpz"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TitleWithProjection(c.title, c.name), c.expected) << c.title << " / " << c.name;
}

}  // namespace
