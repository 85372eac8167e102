// QRX under a window manager, with keys, clicks and window moves sent
// through the X server as a keyboard, a mouse and the window manager send
// them (xdotool): a box of one button, which the program shows when it
// cannot do what was asked, closes on Escape (the window manager decides
// which window the key goes to, so the box must have the focus); the titles
// the window manager shows; where dialogs open; full-screen view after the
// window was moved; a maximised window across a restart.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <QtCore/QFile>
#include <QtCore/QMargins>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/tools/tool_dispatch.h"

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "platform/testing/qt/xdotool.h"

namespace imageeditor {
namespace {

using platform::testing::kXdotool;
using platform::testing::Xdotool;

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

// Where the X server shows a window: its own area, and the frame the window
// manager says it put round it (none before it has framed the window). Qt's
// own idea of the frame is a cache that may miss the frame for good when the
// window manager frames a window after Qt last asked.
struct ShownPlace {
  QRect own;
  std::optional<QMargins> frame;
  QRect Outer() const { return own.marginsAdded(frame.value_or(QMargins())); }
};

ShownPlace ShownPlaceOf(const QWidget& window) {
  QProcess info, extents;
  info.start(QStringLiteral("/usr/bin/xwininfo"), {"-id", Id(window)});
  extents.start(QStringLiteral("/usr/bin/xprop"), {"-id", Id(window), "_NET_FRAME_EXTENTS"});
  if (!info.waitForFinished(10000) || !extents.waitForFinished(10000)) return {};
  const QString told = QString::fromUtf8(info.readAllStandardOutput());
  const auto value = [&](const char* name) {
    return told.section(QString::fromLatin1(name), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
  };
  ShownPlace shown{QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"),
                         value("Height:")), std::nullopt};
  // left, right, top, bottom
  const QStringList sides = QString::fromUtf8(extents.readAllStandardOutput()).section(QLatin1Char('='), 1).split(
      QLatin1Char(','), Qt::SkipEmptyParts);
  if (sides.size() == 4)
    shown.frame = QMargins(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(), sides[1].trimmed().toInt(),
                           sides[3].trimmed().toInt());
  return shown;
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
  int decoration = 0;  // the height the window manager's frame adds
  bool framed = false;
  journey.OnNextDialog([&](QWidget& dialog) {
    // Once the window manager has framed it and the X server has it where
    // the program last asked: on a loaded machine the frame may come seconds
    // after the dialog shows, and the program may place the dialog again
    // once it comes.
    ShownPlace shown;
    framed = QrxJourney::WaitFor([&] {
      shown = ShownPlaceOf(dialog);
      return shown.frame && shown.own == dialog.geometry();
    }, 30000);
    title = ShownTitle(dialog);
    dialog_place = shown.Outer();
    decoration = dialog_place.height() - shown.own.height();
    frame_place = ShownPlaceOf(frame).Outer();
    QrxJourney::ClickButton(dialog, QString::fromUtf8("ｷｬﾝｾﾙ"));
    // The program says the rotation was stopped.
    journey.OnNextDialog([](QWidget& box) { QrxJourney::ClickButton(box, QStringLiteral("OK")); });
  });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_R));
  ASSERT_TRUE(QrxJourney::WaitFor(NoDialogShows));
  EXPECT_EQ(title.toStdString(), "回転");
  EXPECT_TRUE(framed) << "the window manager never framed the dialog";
  // Centred as the window manager's frame allows (its title bar is known
  // only once the dialog is framed, and then half of it may shift the
  // centre): within a few pixels, where a corner of the screen lies
  // hundreds away.
  const QPoint off = dialog_place.center() - frame_place.center();
  const int reach = std::max(12, decoration / 2 + 2);
  EXPECT_LE(std::abs(off.x()), 12) << "the dialog at " << dialog_place.x() << "," << dialog_place.y()
                                  << ", the frame at " << frame_place.x() << "," << frame_place.y();
  EXPECT_LE(std::abs(off.y()), reach) << "the dialog at " << dialog_place.x() << ","
                                     << dialog_place.y() << ", the frame at " << frame_place.x()
                                     << "," << frame_place.y() << ", its decoration " << decoration;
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

// The text tool's dialog, opened again and again as a user places texts:
// with text typed, the size or the face changed, moved, closed by OK,
// Cancel and Escape. It opens at the same size each time, in Qt's pixels
// and in the window manager's, whatever the last opening did: its sample
// shows the chosen font within a box of its own size, as a font dialog's
// does, rather than growing the dialog to a large size's letters.
TEST(QrxWindowManagerJourneyTest, TheTextToolsDialogOpensAtOneSizeWhateverTheLastOpeningDid) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs an X server with a window manager and xdotool";
  QrxJourney journey(180);
  const std::string photo = journey.folder() + "/photo.png";
  // Larger than the view, so the picture lies under all of it.
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(photo, 1600, 1200));
  journey.Start({photo});
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(ChooseTool(journey, kToolText));
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);

  enum Closing { kOk, kCancel, kEscape };
  struct Opening {
    const char* what;
    const char* typed;  // into the text box, after what it holds
    const char* size;   // typed into the size box instead of its value
    int face_steps;     // the face list moved down by so many
    bool moved;         // moved by the window manager before closing
    Closing closing;
  };
  static constexpr Opening kOpenings[] = {
      {"as it opens, OK", "", nullptr, 0, false, kOk},
      {"text typed, OK", "Plan A 図面", nullptr, 0, false, kOk},
      {"more text on a new line, OK", "\n2F", nullptr, 0, false, kOk},
      {"size 36 typed, Cancel", "", "36", 0, false, kCancel},
      {"size 12.5 typed, OK", "", "12.5", 0, false, kOk},
      {"size 72 typed, OK", "", "72", 0, false, kOk},
      {"size 48 typed, moved, Escape", "x", "48", 0, true, kEscape},
      {"another face, OK", "", nullptr, 1, false, kOk},
      {"moved, OK", "", nullptr, 0, true, kOk},
      {"moved, Cancel", "", nullptr, 0, true, kCancel},
      {"as it opens, Escape", "", nullptr, 0, false, kEscape},
      {"as it opens, Cancel", "", nullptr, 0, false, kCancel},
  };
  struct Seen {
    QSize qt;        // the dialog's own size
    QString shown;   // its size as the window manager shows it
  };
  std::vector<Seen> seen;
  int at = 0;
  bool top_left = true;
  for (const Opening& opening : kOpenings) {
    bool ran = false;
    journey.OnNextDialog([&](QWidget& dialog) {
      ran = true;
      QrxJourney::WaitFor([&] { return dialog.frameGeometry() != dialog.geometry() && dialog.isActiveWindow(); },
                          5000);
      const QString geometry = Xdotool({"getwindowgeometry", Id(dialog)});
      seen.push_back({dialog.size(), geometry.section(QStringLiteral("Geometry: "), 1).trimmed()});
      if (QWidget* focus = QApplication::focusWidget())
        for (const QChar c : QString::fromUtf8(opening.typed)) {
          // A key for each character, as an input method hands them over.
          const Qt::Key key = c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown;
          QTest::sendKeyEvent(QTest::Click, focus, key, c == QLatin1Char('\n') ? QString() : QString(c),
                              Qt::NoModifier);
        }
      if (opening.size) {
        auto* size = dialog.findChild<QComboBox*>(QStringLiteral("1138"));
        EXPECT_NE(size, nullptr) << "no size box";
        if (size && size->lineEdit()) {
          QTest::mouseDClick(size->lineEdit(), Qt::LeftButton, Qt::NoModifier, size->lineEdit()->rect().center());
          QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(size->lineEdit(), QString::fromLatin1(opening.size));
        }
      }
      if (opening.face_steps > 0) {
        auto* face = dialog.findChild<QComboBox*>(QStringLiteral("1136"));
        EXPECT_NE(face, nullptr) << "no face box";
        if (face) {
          face->setFocus(Qt::TabFocusReason);
          for (int step = 0; step < opening.face_steps; ++step) QTest::keyClick(face, Qt::Key_Down);
        }
      }
      if (opening.moved) {
        const QPoint from = dialog.pos();
        Xdotool({"windowmove", Id(dialog), QString::number(40 + 30 * at), QString::number(20 + 10 * at)});
        QrxJourney::WaitFor([&] { return dialog.pos() != from; }, 5000);
      }
      switch (opening.closing) {
        case kOk: QrxJourney::ClickButton(dialog, QStringLiteral("OK")); break;
        case kCancel: QrxJourney::ClickButton(dialog, QString::fromUtf8("ｷｬﾝｾﾙ")); break;
        case kEscape:
          QrxJourney::WaitFor([&] { return dialog.isActiveWindow(); }, 5000);
          Xdotool({"key", "Escape"});
          break;
      }
    });
    // After an OK the next click goes to the view's other corner, so it
    // lands on the picture, not on the text OK placed (a click there takes
    // the text to move it).
    const QRect view = window->viewport()->rect();
    const QPoint where = top_left ? view.topLeft() + QPoint(12, 12) : view.bottomRight() - QPoint(12, 12);
    if (opening.closing == kOk) top_left = !top_left;
    QTest::mouseClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    ASSERT_TRUE(QrxJourney::WaitFor(NoDialogShows, 10000)) << opening.what << ": the dialog stayed";
    ASSERT_TRUE(ran) << opening.what << ": the click brought no dialog";
    ++at;
  }
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].qt, seen[0].qt) << "after \"" << kOpenings[i - 1].what << "\": " << seen[i].qt.width() << "x"
                                      << seen[i].qt.height() << ", first " << seen[0].qt.width() << "x"
                                      << seen[0].qt.height();
    EXPECT_EQ(seen[i].shown.toStdString(), seen[0].shown.toStdString()) << "after \"" << kOpenings[i - 1].what << "\"";
  }
}

}  // namespace
}  // namespace imageeditor
