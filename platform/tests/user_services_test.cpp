/*
 * Checks how calls reach the installed sink, how button answers follow from a style, and how
 * messages are found by number. RecordingUserServices stands in for the user: calls made through
 * the free functions end up in its public lists, which the tests then compare. ScopedUserServices
 * puts the earlier sink back at the end of each scope, so no recorder stays installed after its
 * test.
 */
#include "platform/user_services.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace platform {
namespace {

TEST(UserServices, RecordsMessagesBeepsAndTexts) {
  RecordingUserServices recorder;
  ScopedUserServices installed(&recorder);
  // One reply is queued for three boxes: the first box uses it up, and the later two answer with
  // their style's first button.
  recorder.QueueReply(kIdNo);
  EXPECT_EQ(UserServices().MessageBox("save?", "", kMbYesNoCancel), kIdNo);
  EXPECT_EQ(UserServices().MessageBox("again", "cap", kMbYesNoCancel), kIdYes);  // first button
  EXPECT_EQ(ShowMessage(43048), kIdOk);
  ErrorBeep();
  UserServices().SetPromptText("参照する図形を指示");
  UserServices().SetStatusText("ready");
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[1].caption, "cap");
  EXPECT_EQ(recorder.messages[2].text, "半径には０より大きな値を入力してください");
  // ShowMessage was called without a style, so its default argument is what gets recorded.
  EXPECT_EQ(recorder.messages[2].style, kMbOk | kMbIconExclamation);
  EXPECT_EQ(recorder.beeps, std::vector<unsigned>{kBeepOk});
  EXPECT_EQ(recorder.prompt_texts.back(), "参照する図形を指示");
  EXPECT_EQ(recorder.status_texts.back(), "ready");
}

TEST(UserServices, ScopesRestoreThePreviousSink) {
  RecordingUserServices outer;
  RecordingUserServices inner;
  ScopedUserServices a(&outer);
  {
    ScopedUserServices b(&inner);
    ErrorBeep();
  }
  // The inner scope has ended, so this beep goes to outer; each recorder therefore holds exactly
  // one.
  ErrorBeep();
  EXPECT_EQ(inner.beeps.size(), 1u);
  EXPECT_EQ(outer.beeps.size(), 1u);
}

TEST(UserServices, FirstButtonsOfEveryStyle) {
  const std::pair<unsigned, int> cases[] = {
      {kMbOk, kIdOk},           {kMbOkCancel, kIdOk},     {kMbAbortRetryIgnore, kIdAbort},
      {kMbYesNoCancel, kIdYes}, {kMbYesNo | kMbIconQuestion, kIdYes},
      {kMbRetryCancel, kIdRetry}};
  for (const auto& [style, button] : cases) EXPECT_EQ(FirstButtonOf(style), button) << style;
}

TEST(UserServices, DefaultButtonsFollowTheDefaultFlag) {
  // The last row asks for the third button of a two-button box: index 2 is out of range, so the
  // answer is Retry.
  const std::pair<unsigned, int> cases[] = {
      {kMbOk, kIdOk},
      {kMbOkCancel | kMbDefButton2, kIdCancel},
      {kMbAbortRetryIgnore | kMbDefButton3, kIdIgnore},
      {kMbYesNoCancel | kMbDefButton2, kIdNo},
      {kMbYesNo | kMbIconQuestion, kIdYes},
      {kMbRetryCancel | kMbDefButton3, kIdRetry}};
  for (const auto& [style, button] : cases) EXPECT_EQ(DefaultButtonOf(style), button) << style;
}

TEST(Messages, LooksUpByNumber) {
  EXPECT_EQ(MessageText(43048), "半径には０より大きな値を入力してください");
  EXPECT_TRUE(HasMessage(43048));
  EXPECT_EQ(MessageText(1), "");
  EXPECT_FALSE(HasMessage(-5));
}

}  // namespace
}  // namespace platform
