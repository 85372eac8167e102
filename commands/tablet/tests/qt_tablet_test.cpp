// The tablet through Qt: synthesized tablet events reach the command as
// packets, and the dialog's buttons calibrate and end it.
#include "commands/tablet/qt/qt_tablet.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QInputDevice>
#include <QtGui/QPointingDevice>
#include <QtGui/QTabletEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "commands/tablet/digitize_command.h"
#include "platform/settings_store.h"

namespace commands::tablet {
namespace {

// Keeps the packets in order of arrival, so a test can send a series and check it afterwards.
class Packets : public TabletSink {
 public:
  void OnTabletPacket(const TabletPacket& packet) override { got.push_back(packet); }
  std::vector<TabletPacket> got;
};

// A tablet event at a global position with one button changing.
bool Send(QWidget* to, QEvent::Type type, QPointF global, Qt::MouseButton button) {
  // The primary pointing device stands in for a pen. What matters here is that the source can ask
  // it for its area.
  static const QPointingDevice* pen = QPointingDevice::primaryPointingDevice();
  // The local position (5, 5) differs from the global ones sent, so a packet built from the wrong
  // one would show. A release names the button that changed but reports none as still held.
  QTabletEvent event(type, pen, QPointF(5, 5), global, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                     button, type == QEvent::TabletRelease ? Qt::NoButton : button);
  // sendEvent delivers before it returns, so the event can live on the stack and its packet is in
  // the sink by the next line.
  QApplication::sendEvent(to, &event);
  return event.isAccepted();
}

TEST(QtTablet, EventsBecomePacketsWhileOpen) {
  QWidget widget;
  // The given function replaces the search through Qt's devices, so the test needs no tablet
  // connected.
  QtTabletSource source([] { return true; });
  EXPECT_TRUE(source.Available());
  EXPECT_FALSE(QtTabletSource([] { return false; }).Available());
  Packets sink;
  Send(&widget, QEvent::TabletPress, {10, 20}, Qt::LeftButton);
  EXPECT_TRUE(sink.got.empty());  // not open: nothing arrives
  ASSERT_TRUE(source.Open(&sink));
  EXPECT_TRUE(Send(&widget, QEvent::TabletPress, {10, 20}, Qt::LeftButton));
  // The half pixel checks that positions keep hundredths: 11.5 must arrive as 1150 counts, less
  // the area's left edge.
  Send(&widget, QEvent::TabletMove, {11.5, 20}, Qt::NoButton);
  Send(&widget, QEvent::TabletRelease, {11.5, 20}, Qt::LeftButton);
  Send(&widget, QEvent::TabletPress, {1, 2}, Qt::RightButton);
  Send(&widget, QEvent::TabletPress, {1, 2}, Qt::MiddleButton);
  Send(&widget, QEvent::TabletPress, {1, 2}, Qt::BackButton);
  // Six events were sent since Open. The press after this line must not become a seventh packet.
  source.Close();
  Send(&widget, QEvent::TabletPress, {1, 2}, Qt::LeftButton);
  ASSERT_EQ(sink.got.size(), 6u);
  // Counted from the lower-left corner of the area the pen's pad covers.
  const QRect area = QtTabletSource::AreaOf(QPointingDevice::primaryPointingDevice());
  // Follows PacketOf's own fallback for an empty area, so the expected values hold on whatever
  // screen the test runs. With an empty area the press at (10, 20) is expected at (1000, -2000).
  const int left = area.isEmpty() ? 0 : area.left();
  const int bottom = area.isEmpty() ? 0 : area.top() + area.height();
  EXPECT_EQ(sink.got[0].kind, TabletPacket::kPress);
  EXPECT_EQ(sink.got[0].button, 0);
  EXPECT_EQ(sink.got[0].x, (10 - left) * 100);
  EXPECT_EQ(sink.got[0].y, (bottom - 20) * 100);  // counts run upwards
  EXPECT_EQ(sink.got[1].kind, TabletPacket::kMove);
  EXPECT_EQ(sink.got[1].x, 1150 - left * 100);
  EXPECT_EQ(sink.got[2].kind, TabletPacket::kRelease);
  EXPECT_EQ(sink.got[3].button, 1);
  EXPECT_EQ(sink.got[4].button, 2);
  EXPECT_EQ(sink.got[5].button, 3);
}

// A pad mapped onto the screen area (100, 50) 1600 x 1000: its corners are
// counts (0, 0) and the extent, y upwards, as a tablet's own counts run.
TEST(QtTablet, PositionsAreCountsAcrossThePadsArea) {
  // The area spans x from 100 to 1700 and y from 50 to 1050, with the lower edge as count 0.
  const QRect area(100, 50, 1600, 1000);
  const QPointingDevice* pen = QPointingDevice::primaryPointingDevice();
  struct Case {
    QPointF global;
    // The first two cases are opposite corners. The third lies inside: (900.5 - 100) * 100 = 80050
    // and (1050 - 550) * 100 = 50000.
    int x, y;
  } cases[] = {{{100, 1050}, 0, 0}, {{1700, 50}, 160000, 100000}, {{900.5, 550}, 80050, 50000}};
  for (const Case& c : cases) {
    const QTabletEvent event(QEvent::TabletMove, pen, QPointF(), c.global, 0, 0, 0, 0, 0, 0,
                             Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    const TabletPacket packet = QtTabletSource::PacketOf(event, area);
    EXPECT_EQ(packet.x, c.x) << c.global.x();
    EXPECT_EQ(packet.y, c.y) << c.global.y();
  }
  int ex = 0, ey = 0;
  QtTabletSource::ExtentOf(area, &ex, &ey);
  EXPECT_EQ(ex, 160000);
  EXPECT_EQ(ey, 100000);
  // An empty area must overwrite the extent left from the call before with 0.
  QtTabletSource::ExtentOf(QRect(), &ex, &ey);
  EXPECT_EQ(ex, 0);
  EXPECT_EQ(TabletContextName(0x1a2b), "Orvane Digitizing 1a2b");
  // The open source carries the context's name.
  QtTabletSource source([] { return true; });
  Packets sink;
  ASSERT_TRUE(source.Open(&sink));
  EXPECT_EQ(source.objectName().toStdString(),
            TabletContextName(QCoreApplication::applicationPid()));
  source.Close();
  EXPECT_TRUE(source.objectName().isEmpty());
}

// Runs the command with the real Qt source and dialog: the button starts a calibration, a pen
// press advances it, and cancelling the dialog ends the command and writes the keys.
TEST(QtTablet, DialogCalibratesAndEndsTheCommand) {
  command::testing::CommandHarness h;
  // The command's settings go to the harness's profile, where the last checks read them back.
  platform::SetAppProfile(&h.profile());
  RegisterTabletCommands();
  h.app().CreateCommands();
  h.doc().InitDrawingData();
  QtTabletSource source([] { return true; });
  TabletServices& services = InstalledTabletServices();
  services.source = &source;
  // Ownership passes to the command when make_dialog returns. This pointer just observes the
  // dialog and must not be used once the command has ended.
  TabletDialog* made = nullptr;
  services.make_dialog = [&made](CWintablet& command) {
    std::unique_ptr<TabletDialog> dialog = MakeQtTabletDialog(command, nullptr);
    made = dialog.get();
    return dialog;
  };
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  auto* command = dynamic_cast<CWintablet*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  QDialog* dialog = DialogWidgetOf(made);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("タブレット"));
  EXPECT_TRUE(dialog->isVisible());
  // The button is found by the object name the dialog's constructor gives it. click() emits its
  // signal at once, so the calibration has begun on return.
  dialog->findChild<QPushButton*>(QStringLiteral("1091"))->click();
  EXPECT_TRUE(command->calibrating());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(h.last_prompt(), "画面上の基準１点目指定");
  // A pen press reaches the command through the application's events.
  QWidget widget;
  // The two screen reference points have to come first. The pen press after them is the first
  // tablet point, which takes the step from 2 to 3.
  h.ClickAt(0, 0);
  h.ClickAt(0, 100);
  Send(&widget, QEvent::TabletPress, {0, 0}, Qt::LeftButton);
  EXPECT_EQ(command->step(), 3);
  // Emits finished, through which the command ends in the middle of this call.
  dialog->reject();  // Cancel also keeps the calibration
  EXPECT_EQ(h.app().current_command(), nullptr);
  // The second tablet point was never given, so the pending calibration is dropped and the default
  // 10000 is stored. The fallback -1 would show that the key had not been written.
  EXPECT_EQ(h.profile().GetInt("Tablet", "m_tx2", -1), 10000);
  QApplication::processEvents();
  // The services hold plain pointers to locals of this test, so they are cleared before those go
  // out of scope.
  services = TabletServices{};
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace commands::tablet
