/*
 * Runs the sink against temporary files and compares the exact text written, the answer returned
 * and the error flag. The first test reaches it through UserServices() with a ScopedUserServices
 * in place; the other two call the object directly. The sink leaves its stream open, so each test
 * reads it back and then closes it.
 */
#include "platform/unattended_user_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

// Rewinds first because writing left the position at the end of the text. The loop stops when
// fread returns 0.
std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  return text;
}

TEST(UnattendedUserServices, AnswersWithTheDefaultButtonAndRemembersErrors) {
  struct Case {
    unsigned style;
    int answer;
    bool error;
  };
  // The flag depends on icon and buttons, the answer on the default-button bits. Yes/No with the
  // question icon and kMbDefButton2 is 0x124: 0x100 shifted down by 8 gives index 1, kIdNo, and
  // the question icon is no error.
  const Case cases[] = {
      {kMbOk | kMbIconExclamation, kIdOk, true},
      {kMbOk | kMbIconStop, kIdOk, true},
      {kMbOk, kIdOk, true},
      {kMbOk | kMbIconInformation, kIdOk, false},
      {kMbYesNo | kMbIconQuestion, kIdYes, false},
      {kMbYesNo | kMbIconQuestion | kMbDefButton2, kIdNo, false},
      {kMbYesNoCancel | kMbDefButton3, kIdCancel, false},
      {kMbOkCancel | kMbIconExclamation | kMbDefButton2, kIdCancel, true},
      {kMbRetryCancel | kMbIconStop, kIdRetry, true},
      // A default beyond the box's buttons falls back to the first.
      {kMbOk | kMbIconInformation | kMbDefButton3, kIdOk, false},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    UnattendedUserServices services("orvane", "cut.mpx", out);
    // Declared after services, so it is destroyed first and the previous sink is back before
    // services goes.
    ScopedUserServices installed(&services);
    EXPECT_EQ(UserServices().MessageBox("読めません", "ORVANE", c.style), c.answer) << c.style;
    EXPECT_EQ(services.error_reported(), c.error) << c.style;
    EXPECT_EQ(ReadBack(out), "orvane: cut.mpx: 読めません\n") << c.style;
    std::fclose(out);
  }
}

TEST(UnattendedUserServices, WritesOneLinePerMessage) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  UnattendedUserServices services("qrx", "", out);
  // The four break characters in a row give a single space, and the empty subject leaves out its
  // own ": ".
  services.MessageBox("ファイルを開けません\r\n\r\nErrType=12", "", kMbOk | kMbIconInformation);
  EXPECT_FALSE(services.error_reported());
  EXPECT_EQ(services.lines_written(), 1);
  services.ReportError("cannot write x.png");
  EXPECT_TRUE(services.error_reported());
  EXPECT_EQ(services.lines_written(), 2);
  EXPECT_EQ(ReadBack(out), "qrx: ファイルを開けません ErrType=12\nqrx: cannot write x.png\n");
  std::fclose(out);
}

// A failure an information line told already makes the run fail without
// a second line.
TEST(UnattendedUserServices, AFailureAlreadyToldAddsNoLine) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  UnattendedUserServices services("orvane", "plan.dxf", out);
  services.MessageBox("読み込みを中止しました", "", kMbOk | kMbIconInformation);
  services.NoteError();
  EXPECT_TRUE(services.error_reported());
  EXPECT_EQ(services.lines_written(), 1);
  EXPECT_EQ(ReadBack(out), "orvane: plan.dxf: 読み込みを中止しました\n");
  std::fclose(out);
}

}  // namespace
}  // namespace platform
