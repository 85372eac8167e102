// The drawing driven by a real keyboard and mouse: keys, presses and
// releases sent through the X server as a keyboard and a mouse send them
// (xdotool's XTEST events), under a window manager. The keypad's keys come
// from there as the main keys' codes marked as the keypad's; a double
// click comes as a press, a release and the double click.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <filesystem>
#include <string>

#include "app/key_assign_dialog.h"
#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/testing/qt/xdotool.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
using platform::testing::kXdotool;

// Runs xdotool with these arguments; fails the journey when it does not run.
void XInput(const QStringList& arguments) {
  const std::string failure = platform::testing::XdotoolFailure(arguments);
  ASSERT_TRUE(failure.empty()) << failure;
}

// The presses of each button the view has been given, double clicks
// among them, as the window system hands them on.
class PressesSeen : public QObject {
 public:
  explicit PressesSeen(QWidget* view) : view_(view) { view_->installEventFilter(this); }
  ~PressesSeen() override {
    if (view_) view_->removeEventFilter(this);
  }
  int presses = 0, double_clicks = 0, releases = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    if (event->type() == QEvent::MouseButtonDblClick) ++double_clicks;
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }

 private:
  QPointer<QWidget> view_;
};

#define REQUIRE_XDOTOOL()                                                                                   \
  do {                                                                                                      \
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !QFile::exists(QString::fromLatin1(kXdotool))) \
      GTEST_SKIP() << "needs an X server with a window manager and xdotool (orv_under_window_manager)";       \
  } while (false)

QPoint ScreenPixel(journeys::Journey& journey, DrawingPoint at) {
  int px = 0, py = 0;
  journey.ViewPixel(at, &px, &py);
  return journey.view()->mapToGlobal(QPoint(px, py));
}

// The pointer moved to the point and the left button clicked there `clicks`
// times in quick succession (2: a double click); waits until the view has
// had every release.
void XClickAt(journeys::Journey& journey, PressesSeen& seen, DrawingPoint at, int clicks) {
  const QPoint screen = ScreenPixel(journey, at);
  const int releases = seen.releases + clicks;
  XInput({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
          QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
          QStringLiteral("60"), QStringLiteral("1")});
  ASSERT_TRUE(journey.WaitUntil([&] { return seen.releases >= releases; }, 5000))
      << "the view had " << seen.releases << " releases of " << releases;
}

// With the idle line input of "IdleSel" 0 and "PolylineMode" 0, a double
// click on the point a line starts from ends the line input with a beep
// ("bDblClickAsEsc"): no start is left hanging from the cursor, and the
// next two clicks draw one line of their own. The window system's second
// press of the double click is the double click, not one more click that
// starts a line from there.
TEST(RealInputJourney, ADoubleClickOnTheStartEndsTheIdleLine) {
  REQUIRE_XDOTOOL();
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.SetSetting("General", "bDblClickAsEsc", 1u);
  // An arc off the current attributes, which the clicks leave as it is.
  const std::filesystem::path drawing = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 12000.25, 1500.75, 300, 60, 0, 0), {3, 5, 2, 2, 1});
  });
  journey.Start(drawing);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().isActiveWindow(); }, 10000))
      << "the window manager gave the main window no focus";
  PressesSeen seen(journey.view());

  const DrawingPoint start = journey.Landed(journey.ViewPoint(0.3, 0.4));
  XClickAt(journey, seen, start, 2);
  ASSERT_GE(seen.double_clicks, 1) << "the window system made no double click of the two clicks";
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() >= 1; }, 5000))
      << "the double click on the start gave no beep";
  const DrawingPoint from = journey.Landed(journey.ViewPoint(0.6, 0.25));
  const DrawingPoint to = journey.Landed(journey.ViewPoint(0.7, 0.65));
  // Apart in time: two single clicks.
  XClickAt(journey, seen, from, 1);
  XClickAt(journey, seen, to, 1);
  EXPECT_EQ(journey.beeps(), 1);

  const auto written = std::filesystem::last_write_time(journey.DrawingPath());
  XInput({QStringLiteral("key"), QStringLiteral("ctrl+s")});
  ASSERT_TRUE(journey.WaitUntil(
      [&] {
        const document::COrvaneDoc* doc = journey.frame().ActiveDocument();
        return doc && !doc->IsModified() && std::filesystem::last_write_time(journey.DrawingPath()) != written;
      },
      10000))
      << "Ctrl+S on the keyboard left the drawing unsaved";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const double tolerance = journey.PixelSize() * 1.5;
  EXPECT_EQ(saved.lines.size(), 1u) << "the clicks drew " << saved.lines.size() << " lines";
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y}, tolerance)) << "no line between the two clicks";
  EXPECT_FALSE(saved.HoldsLine({start.x, start.y}, {from.x, from.y}, tolerance))
      << "the double click left a line start that the next click ended";
  ASSERT_EQ(saved.arcs.size(), 1u);
  const journeys::SavedRound& arc = saved.arcs[0];
  EXPECT_TRUE(saved.HoldsArc({30000.5, 12000.25}, 1500.75, 300, 60));
  EXPECT_EQ(arc.layer, 3);
  EXPECT_EQ(arc.color, 5);
  EXPECT_EQ(arc.ltype, 2);
}

namespace kc = key_assign_control;

// What the key assignment's capture field shows for the key pressed in it.
QString CapturedKey(journeys::Journey& journey) {
  auto* capture = qobject_cast<QLabel*>(journeys::DialogControl(journey, kc::kCapture));
  return capture ? capture->text() : QStringLiteral("(no capture field)");
}

// Gives CIRCLE to the key `key` pressed on the keyboard (xdotool's name)
// in the key assignment's capture field (補助/キーボード割付), which is to
// name it `shown`, and closes the dialog with OK.
void AssignCircleToKey(journeys::Journey& journey, const char* key, const char* shown) {
  journey.Menu({QStringLiteral("補助"), QStringLiteral("キーボード割付")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｷｰ割付"))) << journey.ActiveDialogTitle().toStdString();
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_TRUE(journey.WaitUntil([&] { return dialog->isActiveWindow(); }, 10000))
      << "the window manager gave the dialog no focus";
  journeys::TypeOverControl(journey, kc::kString, "CIRCLE");
  QWidget* capture = journeys::DialogControl(journey, kc::kCapture);
  ASSERT_NE(capture, nullptr);
  const QPoint middle = capture->mapToGlobal(capture->rect().center());
  XInput({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
          QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(journey.WaitUntil([&] { return capture->hasFocus(); }, 5000)) << "the capture field took no focus";
  XInput({QStringLiteral("key"), QString::fromLatin1(key)});
  EXPECT_TRUE(journey.WaitUntil([&] { return CapturedKey(journey) == QString::fromUtf8(shown); }, 5000))
      << key << " is captured as \"" << CapturedKey(journey).toStdString() << "\"";
  journeys::ClickControl(journey, kc::kAssign);
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().isActiveWindow(); }, 10000))
      << "the main window did not get the focus back";
}

// Keys pressed over the drawing, as xdotool names them, and the command
// line they are to give; no command is to run.
void ExpectTyped(journeys::Journey& journey, const QStringList& keys, const char* typed) {
  XInput(QStringList{QStringLiteral("key")} + keys);
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QString::fromUtf8(typed); }, 5000))
      << keys.join(' ').toStdString() << " gave the command line \"" << journey.command_line().toStdString() << "\"";
  EXPECT_TRUE(journey.running_command().isEmpty()) << keys.join(' ').toStdString() << " runs "
                                                   << journey.running_command().toStdString();
  XInput({QStringLiteral("key"), QStringLiteral("Escape")});
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.command_line().isEmpty(); }, 5000));
}

void ExpectStartsCircle(journeys::Journey& journey, const char* key) {
  XInput({QStringLiteral("key"), QString::fromLatin1(key)});
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("CIRCLE")))
      << key << " runs \"" << journey.running_command().toStdString() << "\"";
  EXPECT_TRUE(journey.command_line().isEmpty()) << "the assigned key typed \"" << journey.command_line().toStdString() << "\"";
}

void StartOnKeys(journeys::Journey& journey) {
  journey.Start(journey.WriteDrawing("KEYS.MPX"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().isActiveWindow(); }, 10000))
      << "the window manager gave the main window no focus";
}

// A keypad key is a key of its own, as the key assignment names it: "1" on
// the keypad pressed in the capture field is "Num 1", and once CIRCLE is
// given to it, the keypad's 1 over the drawing starts CIRCLE while the main
// row's 1 is typed into the command line as before.
TEST(RealInputJourney, AKeypadKeyIsAssignedApartFromTheMainRowsKey) {
  REQUIRE_XDOTOOL();
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnKeys(journey));
  ASSERT_NO_FATAL_FAILURE(AssignCircleToKey(journey, "KP_1", "Num 1"));
  ExpectTyped(journey, {QStringLiteral("1")}, "1");
  // The keypad's keys no command is given to type as ever.
  ExpectTyped(journey,
              {QStringLiteral("KP_2"), QStringLiteral("KP_Decimal"), QStringLiteral("KP_5"), QStringLiteral("KP_Subtract")},
              "2.5-");
  ExpectStartsCircle(journey, "KP_1");
}

// Shift with a digit is that digit's key with Shift, as the key assignment
// names it ("Shift+1"), though the key gives another character ("!"): once
// CIRCLE is given to it, Shift+1 over the drawing starts CIRCLE, while the
// 1 alone, and Shift+1 after a typed character, type as before.
TEST(RealInputJourney, ShiftAndADigitIsAssignedAsThatDigitWithShift) {
  REQUIRE_XDOTOOL();
  journeys::Journey journey(std::chrono::seconds(90));
  ASSERT_NO_FATAL_FAILURE(StartOnKeys(journey));
  ASSERT_NO_FATAL_FAILURE(AssignCircleToKey(journey, "shift+1", "Shift+1"));
  ExpectTyped(journey, {QStringLiteral("1")}, "1");
  ExpectTyped(journey, {QStringLiteral("2"), QStringLiteral("shift+1")}, "2!");
  ExpectStartsCircle(journey, "shift+1");
}

}  // namespace
