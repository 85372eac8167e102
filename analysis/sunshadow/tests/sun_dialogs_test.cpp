/*
 * Drives the sun shadow dialogs the way a user would: open, edit controls, press OK or another
 * button, then read back controls, settings and recorded messages. Messages go to a recording
 * service held by the fixture, so a refusal becomes a string to compare. The table tests go
 * through one helper that starts each case from default settings, while the tests on stored values
 * and enabled controls keep one dialog open across several steps. The last test covers the
 * progress window and how a cancel reaches a running calculation.
 */
#include "analysis/sunshadow/sun_dialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "analysis/sunshadow/sun_progress.h"
#include "platform/user_services.h"

namespace analysis::sunshadow {
namespace {

class SunDialogTest : public ::testing::Test {
 protected:
  // OK on a freshly opened dialog with some controls changed: the message
  // shown ("" when OK passed).
  template <typename Dialog>
  std::string Ok(const std::map<int, std::string>& texts, const std::map<int, bool>& checks = {}) {
    // Without this reset, values stored by a case that passed would be the starting values of the
    // next dialog.
    user.messages.clear();
    settings = SunSettings();
    Dialog dialog(settings);
    dialog.Open();
    // Texts go in before checks because typing a value can tick its box by itself; a case that
    // wants the box off needs that setting to come last. Within each map the order is by control
    // id, not as written.
    for (const auto& [id, text] : texts) dialog.UserSetText(id, text);
    for (const auto& [id, on] : checks) dialog.UserSetChecked(id, on);
    const bool passed = dialog.UpdateData(true);
    const std::string message = user.messages.empty() ? "" : user.messages.back().text;
    // A refusal has to come with a message and a pass without one, so a silent refusal fails here
    // too.
    EXPECT_EQ(passed, message.empty()) << message;
    return message;
  }

  SunSettings settings;
  platform::RecordingUserServices user;
  // Declared after user, so it is destroyed first, while the object it points to still exists.
  platform::ScopedUserServices scope{&user};
};

// The second row has latitude 19 and longitude 100 both out of range and expects the latitude
// message; Ok returns the last message, so a dialog that went on to the longitude would fail. Of
// the hours, 24:00 is a readable time outside 6 to 18, 24:01 is no valid time, and equal hours of
// 12 pass.
TEST_F(SunDialogTest, ConditionChecksStopAtTheFirstRefusalInTheirOrder) {
  const struct {
    std::map<int, std::string> texts;
    const char* message;
  } cases[] = {
      {{}, ""},
      {{{kLatitude, "19"}, {kLongitude, "100"}}, "緯度は20ﾟから50ﾟの範囲でお願いします。"},
      {{{kLatitude, "35/30:0"}}, "緯度に不適当な文字が含まれています。"},
      {{{kLatitude, ""}}, "緯度が入力されていません。"},
      {{{kLatitude, "35/30"}, {kLongitude, "151"}}, "経度は120ﾟから150ﾟの範囲でお願いします。"},
      {{{kDeclination, "23/-26"}}, "赤緯が不適当な値になっています。"},
      {{{kDeclination, "-25"}}, "赤緯は-24ﾟから24ﾟの範囲でお願いします。"},
      {{{kEquation, "21"}}, "均時差は-20分から20分の範囲でお願いします。"},
      {{{kStartHour, "9"}, {kEndHour, "8"}}, "開始時刻は終了時刻より早くないといけません。"},
      {{{kEndHour, "24:00"}}, "開始時刻、終了時刻は6時から18時の範囲でお願いします。"},
      {{{kEndHour, "24:01"}}, "終了時刻が不適当な値になっています。"},
      {{{kStartHour, "12"}, {kEndHour, "12"}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Ok<CSunTimeDlg>(c.texts), c.message);
}

// The pitch limit counts only while its box is on: 4 is refused with kPitchOn set and accepted
// without. A bad character in the times is refused even with kAnyValues off. In "10:30,17" the
// second time alone is enough to refuse the list.
TEST_F(SunDialogTest, TimeDialogChecks) {
  const struct {
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    const char* message;
  } cases[] = {
      {{{kPitch, "4"}}, {{kPitchOn, true}}, "計算ピッチは5分以上でお願いします。"},
      {{{kPitch, "4"}}, {{kPitchOn, false}}, ""},
      {{{kPitch, "1.5"}}, {}, "整数を入力してください。"},
      {{{kValueText, "10:30,17"}}, {}, "計算時刻は8:00から16:00の範囲でお願いします。"},
      {{{kValueText, "10:30,13"}}, {}, ""},
      {{{kValueText, "10:3a"}}, {{kAnyValues, false}}, "計算時刻に不適当な文字が含まれています。"},
      {{{kValueText, ""}}, {{kAnyValues, true}}, "計算時刻が入力されていません。"},
      {{{kHeight, ""}}, {}, "測定面高さが入力されていません。"},
      {{{kHeight, "4m"}}, {}, "測定面高さに不適当な文字が含まれています。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ok<CSunTimeDlg>(c.texts, c.checks), c.message) << c.message;
  }
}

// The list holds durations here, so 13 is refused as more than 8 hours, although the time dialog
// accepts it as a time of day.
TEST_F(SunDialogTest, EqualDialogChecks) {
  EXPECT_EQ(Ok<CSunEqualDlg>({{kValueText, "2.5,13"}}),
            "計算時間は8時間以内の正の数でお願いします。");
  EXPECT_EQ(Ok<CSunEqualDlg>({{kValueText, "2.5,3"}}), "");
  EXPECT_EQ(Ok<CSunEqualDlg>({{kValueText, "2.5,x"}}, {{kAnyValues, false}}),
            "計算時間に不適当な文字が含まれています。");
  EXPECT_EQ(Ok<CSunEqualDlg>({{kValueText, ""}}, {{kAnyValues, true}}),
            "計算時間が入力されていません。");
}

TEST_F(SunDialogTest, OkStoresTheValuesIntoTheSettings) {
  CSunTimeDlg dialog(settings);
  dialog.Open();
  dialog.UserSetText(kLatitude, "35/30");
  dialog.UserSetChecked(kCentralStandard, true);
  dialog.UserSetText(kEquation, "1/51.6");
  dialog.UserSetText(kPitch, "30");
  dialog.UserSetText(kValueText, "10:30");
  dialog.UserSetText(kLineLayer, "12:x");
  dialog.UserSetText(kHeight, "1500");
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(settings.texts.latitude, "35/30");
  // Degrees and minutes: 35 + 30/60 = 35.5.
  EXPECT_DOUBLE_EQ(settings.latitude, 35.5);
  EXPECT_EQ(settings.texts.time_basis, 1);
  // Minutes and seconds: 1 + 51.6/60 = 1.86.
  EXPECT_NEAR(settings.equation_of_time, 1.86, 1e-12);
  EXPECT_EQ(settings.time_pitch, 30);
  EXPECT_EQ(settings.time_any, 1);  // typing the times ticked the box
  EXPECT_EQ(settings.time_times, "10:30");
  // The number before the colon is what gets stored.
  EXPECT_EQ(settings.time_layer, 12);
  EXPECT_EQ(settings.time_attr, 1);  // editing the layer ticked its box
  EXPECT_EQ(settings.height, 1500);
  EXPECT_EQ(settings.latitude_list.front(), "35/30");
}

TEST_F(SunDialogTest, TimeBasisDayKindAndDateArrow) {
  CSunEqualDlg dialog(settings);
  dialog.Open();
  EXPECT_FALSE(dialog.Enabled(kEquation));
  dialog.UserSetChecked(kCentralStandard, true);
  EXPECT_TRUE(dialog.Enabled(kEquation));
  EXPECT_FALSE(dialog.Checked(kTrueSolar));
  dialog.UserSetChecked(kTrueSolar, true);
  EXPECT_FALSE(dialog.Enabled(kEquation));

  EXPECT_FALSE(dialog.Enabled(kAnyDate));
  // Kind 8 is the freely entered date: it enables the date controls and shows 0.0 for both values
  // until the arrow computes them.
  dialog.UserSelect(kDayKind, 8);
  EXPECT_TRUE(dialog.Enabled(kAnyDate));
  EXPECT_TRUE(dialog.Enabled(kDateArrow));
  EXPECT_EQ(dialog.Text(kDeclination), "0.0");
  EXPECT_EQ(dialog.Text(kEquation), "0.0");
  // 2004 is a leap year and 1900 is not (divisible by 100 but not by 400), so 29 February is
  // accepted here and refused below.
  dialog.UserSetText(kAnyDate, "2004/2/29");
  dialog.PressButton(kDateArrow);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(dialog.Text(kDeclination).substr(0, 3), "-7/");
  dialog.UserSetText(kAnyDate, "1900/2/29");
  dialog.PressButton(kDateArrow);
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back().text, "任意日が不適当な値になっています。");
  dialog.UserSelect(kDayKind, 0);
  EXPECT_EQ(dialog.Text(kDeclination), "-23.45");
  EXPECT_EQ(dialog.Text(kEquation), "1.86");
  EXPECT_FALSE(dialog.Enabled(kAnyDate));
}

TEST_F(SunDialogTest, PlaneChoiceEnablesItsControls) {
  CSunTimeDlg dialog(settings);
  dialog.Open();
  EXPECT_TRUE(dialog.Enabled(kHeight));
  EXPECT_FALSE(dialog.Enabled(kPlaneLayer));
  dialog.UserSetChecked(kPlaneLayerChoice, true);
  EXPECT_FALSE(dialog.Enabled(kHeight));
  EXPECT_TRUE(dialog.Enabled(kPlaneLayer));
  EXPECT_TRUE(dialog.Enabled(kPlaneLayerPick));
  EXPECT_FALSE(dialog.Checked(kPlaneHeight));
}

TEST_F(SunDialogTest, RecentListMovesTheTextToTheTop) {
  EXPECT_EQ(AddRecentListEntry({"a", "b", "c"}, "b", 5), (std::vector<std::string>{"b", "a", "c"}));
  // The limit of 3 pushes "c" off the end.
  EXPECT_EQ(AddRecentListEntry({"a", "b", "c"}, "d", 3), (std::vector<std::string>{"d", "a", "b"}));
}

TEST(SunProgress, StatusShowsTheValueInWorkOnceAndCancelStops) {
  CSunProgressDlg times(0);
  times.Open();
  EXPECT_EQ(times.Text(CSunProgressDlg::kStatus), "準備計算");
  EXPECT_EQ(times.caption(), "時刻日影 : ただいま計算中 ...");
  times.ShowValue(10.5);
  EXPECT_EQ(times.Text(CSunProgressDlg::kStatus), "計算時刻  10:30");
  times.ShowValue(10.5);
  // The repeated 10.5 causes no second write.
  EXPECT_EQ(times.status_writes(), 1);
  times.Tick();
  times.Tick();
  EXPECT_EQ(times.caption(), "");
  CSunProgressDlg durations(1);
  durations.Open();
  durations.ShowValue(3);
  EXPECT_EQ(durations.Text(CSunProgressDlg::kStatus), "計算時間  3.0");
  EXPECT_FALSE(durations.cancel_requested());
  durations.PressButton(2);
  EXPECT_TRUE(durations.cancel_requested());

  // A calculation that waits for its cancel flag ends with 1 once Escape
  // is reported.
  int polls = 0;
  // The calculation spins until its cancel flag is set, which the third poll brings about by
  // returning true; if the poll result did not reach the flag, this call would never return.
  const int answer = RunWithProgress(
      0,
      [](const ShadowControl& control) {
        while (!control.cancel->load()) std::this_thread::yield();
        return 1;
      },
      [&polls] { return ++polls >= 3; });
  EXPECT_EQ(answer, 1);
  EXPECT_GE(polls, 3);
}

}  // namespace
}  // namespace analysis::sunshadow
