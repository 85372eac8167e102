/*
 * Checks how leader settings travel between the "Leader" section of the harness's profile and a
 * LeaderSettings structure. Loading has to supply a default for what is not stored, bring stored
 * integers into range and turn texts into CP932. Saving writes the text as UTF-8 and picks its
 * other keys by the mode it is given. Tests that loop over cases build a new CommandHarness for
 * each one, so a value stored for one case cannot satisfy the next.
 */
#include "commands/annotation/leader_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "command/testing/command_harness.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace commands::annotation {
namespace {

using command::testing::CommandHarness;

TEST(LeaderSettings, EmptyProfileGivesTheDefaults) {
  CommandHarness h;
  LeaderSettings s;
  LoadLeaderSettings(h.app(), &s);
  EXPECT_EQ(s.Mode, 0);
  EXPECT_EQ(s.LengthFlag, 1);
  EXPECT_DOUBLE_EQ(s.Length, 1000.0);
  EXPECT_DOUBLE_EQ(s.ArrowLength, 500.0);
  EXPECT_DOUBLE_EQ(s.ArrowAngle, 60.0);
  EXPECT_DOUBLE_EQ(s.ArrowSize2, 1500.0);
  EXPECT_EQ(s.YOrigin, 1);
  EXPECT_EQ(s.AtribL, 1);
  EXPECT_EQ(s.AtribT, 1);
  EXPECT_DOUBLE_EQ(s.Magnify, 0.4);
  EXPECT_EQ(s.AngleFlag, 1);
  EXPECT_DOUBLE_EQ(s.Angle, 60.0);
  EXPECT_DOUBLE_EQ(s.IncrementA, 15.0);
  EXPECT_DOUBLE_EQ(s.IncrementBA, 15.0);
  EXPECT_EQ(s.Text, "");
}

TEST(LeaderSettings, StoredValuesAreClampedOnRead) {
  struct Case {
    const char* key;
    int stored;
    int LeaderSettings::*member;
    int expected;
  };
  // The upper limit depends on the key: a stored 12 comes back as 9 for MarkType but as 11 for
  // MarkType_O. Negative values rise to 0, and Mode and ArrowFlag stop at 1.
  const Case cases[] = {
      {"MarkType", 12, &LeaderSettings::MarkType, 9},
      {"MarkType", -1, &LeaderSettings::MarkType, 0},
      {"MarkType_O", -3, &LeaderSettings::MarkType_O, 0},
      {"MarkType_O", 12, &LeaderSettings::MarkType_O, 11},
      {"Mode", 5, &LeaderSettings::Mode, 1},
      {"ArrowFlag", 7, &LeaderSettings::ArrowFlag, 1},
  };
  for (const Case& c : cases) {
    CommandHarness h;
    h.profile().WriteInt("Leader", c.key, c.stored);
    LeaderSettings s;
    LoadLeaderSettings(h.app(), &s);
    EXPECT_EQ(s.*c.member, c.expected) << c.key << " " << c.stored;
  }
  // Clamping to a range is not enough for these texts: NaN compares false with both limits, and an
  // infinity would end up at one of them. All three have to give the default instead, 60 for Angle
  // and 0.4 for Magnify.
  for (const char* text : {"nan", "inf", "-inf"}) {
    CommandHarness h;
    h.profile().WriteString("Leader", "Angle", text);
    h.profile().WriteString("Leader", "Magnify", text);
    LeaderSettings s;
    LoadLeaderSettings(h.app(), &s);
    EXPECT_DOUBLE_EQ(s.Angle, 60.0) << text;
    EXPECT_DOUBLE_EQ(s.Magnify, 0.4) << text;
  }
}

// The settings keep texts in UTF-8, as user profiles and the environment
// file read and write them; the leader's text is CP932.
TEST(LeaderSettings, TheTextIsASettingsTextInUtf8) {
  CommandHarness h;
  LeaderSettings s;
  // The second CP932 byte of ソ and of 表 is 0x5C, the backslash, so code that handles the text byte
  // by byte as ASCII would damage it.
  s.Text = platform::Utf8ToCp932("引出ソ表ﾃｷｽﾄ①");
  SaveLeaderSettings(h.app(), s, kClassicLeaderMode);
  EXPECT_EQ(h.profile().GetString("Leader", "Text", ""), "引出ソ表ﾃｷｽﾄ①");
  // A text a loaded user profile left reads as the user wrote it.
  h.profile().WriteString("Leader", "Text", "仕上げ能");
  LeaderSettings loaded;
  LoadLeaderSettings(h.app(), &loaded);
  EXPECT_EQ(loaded.Text, platform::Utf8ToCp932("仕上げ能"));
  // CP932 bytes stored by earlier builds are still the same text.
  h.profile().WriteString("Leader", "Text", platform::Utf8ToCp932("旧表ｱ"));
  LeaderSettings earlier;
  LoadLeaderSettings(h.app(), &earlier);
  EXPECT_EQ(earlier.Text, platform::Utf8ToCp932("旧表ｱ"));
}

TEST(LeaderSettings, EachModeWritesItsOwnKeysAndTheText) {
  struct Case {
    int mode;
    const char* written;
    const char* not_written;
  };
  for (const Case& c : {Case{kClassicLeaderMode, "TLayer", "MarkType_O"},
                        Case{kClassicLeaderMode, "ArrowAngle", "TextRect"},
                        Case{kFigureLeaderMode, "MarkType_O", "TLayer"},
                        Case{kFigureLeaderMode, "Magnify", "IncrementA_L"}}) {
    CommandHarness h;
    LeaderSettings s;
    s.Text = "\x88\xf8\x8f\x6f";  // CP932 bytes are kept as they are
    s.TemplatePath = "T";
    SaveLeaderSettings(h.app(), s, c.mode);
    // Integers and doubles are stored differently; either counts.
    const auto stored = [&h](const char* key) {
      // Each getter is asked with a fallback, -777 or "missing", and the key counts as stored once
      // either returns something else. A value saved by this test must therefore not equal the
      // fallback.
      return h.profile().GetInt("Leader", key, -777) != -777 ||
             h.profile().GetString("Leader", key, "missing") != "missing";
    };
    EXPECT_FALSE(stored(c.not_written)) << c.not_written;
    EXPECT_TRUE(stored(c.written)) << c.written;
    LeaderSettings back;
    LoadLeaderSettings(h.app(), &back);
    EXPECT_EQ(back.Text, s.Text);
    EXPECT_EQ(back.TemplatePath, "T");
  }
}

}  // namespace
}  // namespace commands::annotation
