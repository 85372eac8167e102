// QRX under a window manager, with keys, clicks and window moves sent
// through the X server as a keyboard, a mouse and the window manager send
// them (xdotool): a box of one button, which the program shows when it
// cannot do what was asked, closes on Escape (the window manager decides
// which window the key goes to, so the box must have the focus); the titles
// the window manager shows; where dialogs open; full-screen view after the
// window was moved; a maximised window across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include "imageeditor/qt/main_frame.h"

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"

namespace imageeditor {
namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";

// What xdotool prints for `arguments`, without the line's end.
QString Xdotool(const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromLatin1(kXdotool), arguments);
  if (!process.waitForFinished(10000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString Id(const QWidget& window) { return QString::number(window.winId()); }

// The title the window manager shows for a window.
QString ShownTitle(const QWidget& window) { return Xdotool({"getwindowname", Id(window)}); }

// The window's properties as the window manager keeps them (xprop).
QString WindowState(const QWidget& window) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/xprop"), {"-id", Id(window), "_NET_WM_STATE"});
  if (!process.waitForFinished(10000)) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool UnderWindowManager() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && QFile::exists(QString::fromLatin1(kXdotool));
}

// A double click on the middle of the window's title bar, as a user
// maximises a window and restores it again.
void DoubleClickTitleBar(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  const int x = outer.center().x(), y = (outer.top() + inner.top()) / 2;
  Xdotool({"mousemove", QString::number(x), QString::number(y), "click", "--repeat", "2", "--delay", "80", "1"});
}

// Starts the program on a photo of its own, "photo.png", and waits for its
// window.
void StartOnAPhoto(QrxJourney& journey) {
  const std::string photo = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(photo, 64, 40));
  journey.Start({photo});
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1; }));
}

QMessageBox* ShownBox() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
  return nullptr;
}

// A file named as a picture that holds none, opened through the open
// dialog: the refusal's box, of one OK, closes on Escape on the keyboard,
// and no image window opens.
TEST(QrxWindowManagerJourneyTest, EscapeOnTheKeyboardClosesTheOneButtonBox) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager (orv_under_window_manager)";
  if (!QFile::exists(QString::fromLatin1(kXdotool))) GTEST_SKIP() << "needs xdotool";
  QrxJourney journey(60);
  const std::string broken = journey.folder() + "/broken.png";
  std::ofstream(broken, std::ios::binary) << "this is no picture";
  journey.Start({});

  QString told;
  int buttons = 0;
  bool was_active = false, stayed = false;
  QrxJourney::OnWindow([](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr && w.isVisible(); },
                       [&](QWidget& window) {
                         auto& box = static_cast<QMessageBox&>(window);
                         told = box.text();
                         buttons = static_cast<int>(box.buttons().size());
                         // As a user who sees the box come up; the key goes
                         // whether or not it has the focus by then.
                         was_active = QrxJourney::WaitFor([&] { return box.isActiveWindow(); }, 3000);
                         QProcess::execute(QString::fromLatin1(kXdotool), {"key", "Escape"});
                         // A box that stays is closed as the window's close
                         // does, so the journey ends.
                         QTimer::singleShot(5000, &box, [&box, &stayed] {
                           stayed = true;
                           box.reject();
                         });
                       });
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(broken)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([] { return ShownBox() == nullptr; }, 10000));
  EXPECT_FALSE(told.isEmpty()) << "no box refused the file";
  // Among several files, the box says which one it refuses.
  EXPECT_TRUE(told.contains(QStringLiteral("broken.png"))) << told.toStdString();
  EXPECT_EQ(buttons, 1) << "the box \"" << told.toStdString() << "\"";
  EXPECT_TRUE(was_active) << "the box \"" << told.toStdString() << "\" did not get the focus";
  EXPECT_FALSE(stayed) << "Escape on the keyboard left the box \"" << told.toStdString() << "\" open";
  EXPECT_TRUE(journey.ImageWindows().empty());
}

// The window manager shows the program's name with the active image's; a
// dialog shows its own caption alone and opens centred over the frame, not
// in a corner of the screen the window manager found free.
TEST(QrxWindowManagerJourneyTest, TitlesNameTheImageAndDialogsOpenOverTheFrame) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs an X server with a window manager and xdotool";
  QrxJourney journey(90);
  StartOnAPhoto(journey);
  if (::testing::Test::HasFatalFailure()) return;
  CQRXMainFrame& frame = journey.frame();
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return ShownTitle(frame) == QStringLiteral("QRX - photo.png"); }, 5000))
      << "the title bar shows \"" << ShownTitle(frame).toStdString() << "\"";

  QString title;
  QRect dialog_place, frame_place;
  journey.OnNextDialog([&](QWidget& dialog) {
    // Once the window manager has framed and placed it.
    QrxJourney::WaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 5000);
    title = ShownTitle(dialog);
    dialog_place = dialog.frameGeometry();
    frame_place = frame.frameGeometry();
    QrxJourney::ClickButton(dialog, QString::fromUtf8("ｷｬﾝｾﾙ"));
    // The program says the rotation was stopped.
    journey.OnNextDialog([](QWidget& box) { QrxJourney::ClickButton(box, QStringLiteral("OK")); });
  });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_R));
  ASSERT_TRUE(QrxJourney::WaitFor(NoDialogShows));
  EXPECT_EQ(title.toStdString(), "回転");
  // Centred as the window manager's frame allows (its title bar is known
  // only once the dialog is framed): within a few pixels, where a corner of
  // the screen lies hundreds away.
  const QPoint off = dialog_place.center() - frame_place.center();
  EXPECT_LE(std::abs(off.x()), 12) << "the dialog at " << dialog_place.x() << "," << dialog_place.y()
                                  << ", the frame at " << frame_place.x() << "," << frame_place.y();
  EXPECT_LE(std::abs(off.y()), 12) << "the dialog at " << dialog_place.x() << "," << dialog_place.y()
                                  << ", the frame at " << frame_place.x() << "," << frame_place.y();
  // The last image closed, the title names the program alone.
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_F4));
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return ShownTitle(frame) == QStringLiteral("QRX"); }, 5000))
      << "the title bar shows \"" << ShownTitle(frame).toStdString() << "\"";
}

// Full-screen view after the user moved and sized the window: the window
// manager gives the frame the whole screen without its caption, and Esc
// brings the window back where the user left it.
TEST(QrxWindowManagerJourneyTest, FullScreenViewAfterAMoveCoversTheScreenWithoutCaption) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs an X server with a window manager and xdotool";
  QrxJourney journey(90);
  StartOnAPhoto(journey);
  if (::testing::Test::HasFatalFailure()) return;
  CQRXMainFrame& frame = journey.frame();
  Xdotool({"windowsize", Id(frame), "700", "500"});
  Xdotool({"windowmove", Id(frame), "120", "90"});
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.size() == QSize(700, 500) && frame.geometry().x() >= 120; }, 5000))
      << "the window manager did not move the frame";
  const QRect moved = frame.geometry();
  const QRect screen = frame.screen()->geometry();
  journey.Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  const bool full = QrxJourney::WaitFor(
      [&] { return frame.geometry() == screen && frame.frameGeometry() == screen; }, 5000);
  EXPECT_TRUE(full) << "the frame stands at " << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " "
                    << frame.frameGeometry().width() << "x" << frame.frameGeometry().height()
                    << ", its own area at " << frame.geometry().y() << " of a screen of "
                    << screen.height() << " rows";
  EXPECT_TRUE(WindowState(frame).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"))) << WindowState(frame).toStdString();
  journey.Press(QKeySequence(Qt::Key_Escape));
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return frame.geometry() == moved; }, 5000))
      << "back at " << frame.geometry().x() << "," << frame.geometry().y() << " "
      << frame.geometry().width() << "x" << frame.geometry().height();
}

// A frame left maximised opens maximised at the next start, and going back
// to normal puts it on the rectangle it had before it was maximised. Both
// runs keep their settings in one folder, as two starts of the program do.
TEST(QrxWindowManagerJourneyTest, AMaximisedFrameComesBackMaximisedOverItsNormalRectangle) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs an X server with a window manager and xdotool";
  QTemporaryDir settings;
  ASSERT_TRUE(settings.isValid());
  const QByteArray config = (settings.path() + QStringLiteral("/config")).toLocal8Bit();
  QRect normal;
  {
    QrxJourney journey(60);
    setenv("XDG_CONFIG_HOME", config.constData(), 1);
    journey.Start({});
    CQRXMainFrame& frame = journey.frame();
    Xdotool({"windowsize", Id(frame), "720", "520"});
    Xdotool({"windowmove", Id(frame), "110", "80"});
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.size() == QSize(720, 520) && frame.geometry().x() >= 110; }, 5000))
        << "the window manager did not move the frame";
    normal = frame.geometry();
    DoubleClickTitleBar(frame);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.isMaximized(); }, 5000)) << "a double click did not maximise";
    journey.Choose(kExit);
    ASSERT_TRUE(QrxJourney::WaitFor([&] { return !frame.isVisible(); }));
  }
  QrxJourney journey(60);
  setenv("XDG_CONFIG_HOME", config.constData(), 1);
  journey.Start({});
  CQRXMainFrame& frame = journey.frame();
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.isMaximized() && frame.geometry().width() > normal.width(); }, 5000))
      << "the frame opened normal";
  DoubleClickTitleBar(frame);
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return !frame.isMaximized() && frame.geometry() == normal; }, 5000))
      << "back at " << frame.geometry().x() << "," << frame.geometry().y() << " " << frame.geometry().width() << "x"
      << frame.geometry().height() << ", not at " << normal.x() << "," << normal.y() << " " << normal.width()
      << "x" << normal.height();
}

}  // namespace
}  // namespace imageeditor
