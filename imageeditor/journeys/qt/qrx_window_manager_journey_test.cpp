// QRX under a window manager, with the key sent through the X server as a
// keyboard sends it (xdotool): a box of one button, which the program shows
// when it cannot do what was asked, closes on Escape. The window manager
// decides which window the key goes to, so the box must have the focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"

namespace imageeditor {
namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";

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
  EXPECT_EQ(buttons, 1) << "the box \"" << told.toStdString() << "\"";
  EXPECT_TRUE(was_active) << "the box \"" << told.toStdString() << "\" did not get the focus";
  EXPECT_FALSE(stayed) << "Escape on the keyboard left the box \"" << told.toStdString() << "\" open";
  EXPECT_TRUE(journey.ImageWindows().empty());
}

}  // namespace
}  // namespace imageeditor
