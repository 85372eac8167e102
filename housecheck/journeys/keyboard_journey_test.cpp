// The self-check used from the keyboard alone under a window manager: keys
// sent through the X server as a keyboard sends them (xdotool), so the
// window manager decides which window they go to; what the program shows
// is read back from the X server (the titles the window manager shows).
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <string>
#include <vector>

#include "housecheck/qt/main_form.h"
#include "platform/testing/qt/xdotool.h"
#include "platform/user_services.h"

namespace housecheck {
namespace {

using platform::testing::kXdotool;
using platform::testing::Xdotool;

std::string Focused() {
  QWidget* widget = QApplication::focusWidget();
  return widget ? widget->objectName().toStdString() : std::string("(none)");
}

// The windows of this program that the X server shows with the title `title`.
QStringList ShownWindows(const QString& title) {
  const QString ids = Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(QCoreApplication::applicationPid()),
                               "--name", QLatin1Char('^') + title + QLatin1Char('$')});
  return ids.isEmpty() ? QStringList() : ids.split(QLatin1Char('\n'));
}

// One key on the keyboard, and where the focus is to go with it.
struct Key {
  const char* key;
  const char* focus;
};

// From the evaluation button, which has the focus at start, through every
// group to a choice that scores 1.0 but for the first group's reinforced
// foundation on bad ground (0.7), and back to the evaluation button; Return
// evaluates. The braces group keeps its choice at start.
const Key kWalk[] = {
    {"Tab", "Command2"},     {"Tab", "Command3"},       {"Tab", "Command10"},  {"Tab", "Command4"},
    {"Tab", "Option25"},     {"Up", "Option6"},         {"Up", "Option4"},     {"Up", "Option2"},
    {"Tab", "Command5"},     {"Tab", "Option9"},        {"Up", "Option8"},     {"Up", "Option7"},
    {"Tab", "Command6"},     {"Tab", "Option12"},       {"Up", "Option11"},    {"Up", "Option10"},
    {"Tab", "Command7"},     {"Tab", "Option14"},       {"Tab", "Command8"},   {"Tab", "Option20"},
    {"Up", "Option18"},      {"Up", "Option16"},        {"Tab", "Command9"},   {"Tab", "Option23"},
    {"Up", "Option22"},      {"Up", "Option21"},        {"shift+Tab", "Command9"},
    {"shift+Tab", "Option16"}, {"shift+Tab", "Command8"}, {"shift+Tab", "Option14"},
    {"shift+Tab", "Command7"}, {"shift+Tab", "Option10"}, {"shift+Tab", "Command6"},
    {"shift+Tab", "Option7"},  {"shift+Tab", "Command5"}, {"shift+Tab", "Option2"},
    {"shift+Tab", "Command4"}, {"shift+Tab", "Command10"}, {"shift+Tab", "Command3"},
    {"shift+Tab", "Command2"}, {"shift+Tab", "Command1"},
};

TEST(KuvaselKeyboardJourney, EveryGroupIsAnsweredFromTheKeyboardAndEvaluated) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !QFile::exists(QString::fromLatin1(kXdotool)))
    GTEST_SKIP() << "needs an X server with a window manager and xdotool (orv_under_window_manager)";
  QElapsedTimer clock;
  clock.start();
  platform::RecordingUserServices services;
  platform::ScopedUserServices installed(&services);
  MainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000)) << "the window manager gave the form no focus";
  ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == "Command1"; }, 5000)) << Focused();

  for (const Key& key : kWalk) {
    SCOPED_TRACE(std::string(key.key) + " to " + key.focus);
    Xdotool({"key", QString::fromLatin1(key.key)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == key.focus; }, 5000)) << "the focus is on " << Focused();
  }
  Xdotool({"key", "Return"});
  ASSERT_TRUE(QTest::qWaitFor([] { return ShownWindows(QStringLiteral("危険です。")).size() == 1; }, 10000))
      << "no verdict form \"危険です。\" came up";
  EXPECT_TRUE(ShownWindows(QStringLiteral("非常に危険です。")).isEmpty());
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("0.7"));
  EXPECT_EQ(services.beeps.size(), 2u);
  // What the arrow keys chose, and the braces group that was only passed.
  EXPECT_EQ(form.CurrentSelection(), (Selection{1, 0, 0, 1, 1, 0}));

  // Escape on the keyboard closes the verdict form the window manager gave
  // the focus, and the main form stays.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() && QApplication::activeWindow() != &form; },
                              5000));
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([] { return ShownWindows(QStringLiteral("危険です。")).isEmpty(); }, 10000));
  EXPECT_TRUE(form.isVisible());

  // Back on the main form, Shift+Tab goes round to the version link and
  // Return opens the version form; Escape closes it again.
  ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == "Command1"; }, 5000)) << "the focus is on " << Focused();
  Xdotool({"key", "shift+Tab"});
  ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == "Label2"; }, 5000)) << "the focus is on " << Focused();
  Xdotool({"key", "Return"});
  ASSERT_TRUE(QTest::qWaitFor([] { return ShownWindows(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")).size() == 1; }, 10000))
      << "Return on the version link opened no version form";
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() && QApplication::activeWindow() != &form; },
                              5000));
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([] { return ShownWindows(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")).isEmpty(); }, 10000));
  // Nothing the keys did on the way changed the answers or the score.
  EXPECT_EQ(form.CurrentSelection(), (Selection{1, 0, 0, 1, 1, 0}));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("0.7"));
  EXPECT_LT(clock.elapsed(), 120000);
}

}  // namespace
}  // namespace housecheck
