/*
 * Turns Qt tablet events into packets for a sink and builds the small dialog that steers the
 * tablet command. While a source is open it sits as an event filter on the application object:
 * eventFilter takes a press, move or release, looks up the screen area of its device, converts the
 * two with PacketOf and hands the packet on. Packets flow from Open until Close, which the
 * destructor also calls. The dialog works by signals that call straight into the command, so its
 * wrapper may be destroyed while one of them is still being delivered.
 */
#include "commands/tablet/qt/qt_tablet.h"

#include <cmath>
#include <cstdio>

#include <QtCore/QPointer>
#include <QtGui/QInputDevice>
#include <QtGui/QTabletEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "commands/tablet/digitize_command.h"

namespace commands::tablet {

namespace {

bool TabletKnown() {
  for (const QInputDevice* device : QInputDevice::devices()) {
    const QInputDevice::DeviceType type = device->type();
    if (type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
        type == QInputDevice::DeviceType::Puck)
      return true;
  }
  return false;
}

int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    default: break;
  }
  // Further buttons by their bit: BackButton (8) is 3, and so on.
  int number = 0;
  // The result is the number of shifts until the highest bit reaches position 0: ForwardButton
  // (16) takes four and gives 4. NoButton (0) takes none and gives 0, the same number as the tip.
  for (unsigned bits = static_cast<unsigned>(button); bits > 1; bits >>= 1) ++number;
  return number;
}

class QtTabletDialog : public TabletDialog {
 public:
  // The lambdas below hold the command by reference, so it must outlive the connections.
  QtTabletDialog(CWintablet& command, QWidget* parent) : dialog_(new QDialog(parent)) {
    dialog_->setWindowTitle(QStringLiteral("タブレット"));
    dialog_->setModal(false);
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(new QLabel(QStringLiteral("終了ボタンでタブレット入力終了"), dialog_));
    auto* buttons = new QHBoxLayout;
    auto* calibrate = new QPushButton(QStringLiteral("基準点設定(&S)"), dialog_);
    calibrate->setObjectName(QStringLiteral("1091"));
    auto* finish = new QPushButton(QStringLiteral("終了(&X)"), dialog_);
    finish->setObjectName(QStringLiteral("1"));
    finish->setDefault(true);
    buttons->addWidget(calibrate);
    buttons->addWidget(finish);
    layout->addLayout(buttons);
    QObject::connect(calibrate, &QPushButton::clicked, dialog_,
                     [&command] { command.StartCalibration(); });
    // accept() leads to finished just as reject() does, so the command is told of the closing in
    // one place.
    QObject::connect(finish, &QPushButton::clicked, dialog_, &QDialog::accept);
    // OK and Cancel (Escape, the window's close box) both end the command
    // and keep the calibration.
    QObject::connect(dialog_, &QDialog::finished, dialog_,
                     [&command] { command.OnTabletDialogClosed(); });
  }
  ~QtTabletDialog() override {
    // The command may end from one of the dialog's own signals.
    if (dialog_) {
      // Disconnected first, so that finished can no longer reach a command that is ending.
      // deleteLater then keeps the QDialog itself alive until the signal handler has returned.
      dialog_->disconnect();
      dialog_->hide();
      dialog_->deleteLater();
    }
  }
  void Show(bool show) override {
    if (dialog_) dialog_->setVisible(show);
  }
  QDialog* widget() const { return dialog_; }

 private:
  // Becomes null by itself when the parent widget deletes the dialog first; Show and the
  // destructor test it for that reason.
  QPointer<QDialog> dialog_;
};

}  // namespace

QtTabletSource::QtTabletSource(std::function<bool()> present) : present_(std::move(present)) {}

QtTabletSource::~QtTabletSource() { Close(); }

bool QtTabletSource::Available() const { return present_ ? present_() : TabletKnown(); }

bool QtTabletSource::Open(TabletSink* sink) {
  if (sink == nullptr || qApp == nullptr) return false;
  // A second Open without Close just replaces the sink, as the filter is already in place.
  if (sink_ == nullptr) qApp->installEventFilter(this);
  sink_ = sink;
  setObjectName(QString::fromStdString(TabletContextName(QCoreApplication::applicationPid())));
  return true;
}

void QtTabletSource::Close() {
  // The application object may be gone before the source, and then there is no filter left to
  // remove.
  if (sink_ != nullptr && qApp != nullptr) qApp->removeEventFilter(this);
  sink_ = nullptr;
  setObjectName(QString());
}

std::string TabletContextName(unsigned long process_id) {
  char name[64];
  std::snprintf(name, sizeof name, "Orvane Digitizing %lx", process_id);
  return name;
}

QRect QtTabletSource::AreaOf(const QInputDevice* device) {
  return device != nullptr ? device->availableVirtualGeometry() : QRect();
}

void QtTabletSource::ExtentOf(const QRect& area, int* x, int* y) {
  *x = area.isEmpty() ? 0 : area.width() * 100;
  *y = area.isEmpty() ? 0 : area.height() * 100;
}

TabletPacket QtTabletSource::PacketOf(const QTabletEvent& event, const QRect& area) {
  TabletPacket packet;
  switch (event.type()) {
    case QEvent::TabletPress: packet.kind = TabletPacket::kPress; break;
    case QEvent::TabletRelease: packet.kind = TabletPacket::kRelease; break;
    default: packet.kind = TabletPacket::kMove; break;
  }
  packet.button = packet.kind == TabletPacket::kMove ? 0 : ButtonNumber(event.button());
  const QPointF at = event.globalPosition();
  // The area's bottom edge is the row below its last pixel row.
  const double left = area.isEmpty() ? 0.0 : area.left();
  // For a top of 50 and a height of 1000 this is 1050, where QRect::bottom() would say 1049 and
  // shift each y by 100 counts.
  const double bottom = area.isEmpty() ? 0.0 : area.top() + area.height();
  // Scaling comes before rounding, so fractions of a pixel survive: 11.5 with left 0 becomes 1150.
  packet.x = static_cast<int>(std::lround((at.x() - left) * 100));
  packet.y = static_cast<int>(std::lround((bottom - at.y()) * 100));
  return packet;
}

bool QtTabletSource::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (sink_ == nullptr ||
      (type != QEvent::TabletPress && type != QEvent::TabletRelease &&
       type != QEvent::TabletMove))
    return QObject::eventFilter(watched, event);
  // Taken where it first arrives (the window, or the widget it is sent
  // to) and accepted, so it goes no further and becomes no mouse click.
  event->accept();
  // The type test above is what makes this cast valid.
  auto* tablet = static_cast<QTabletEvent*>(event);
  sink_->OnTabletPacket(PacketOf(*tablet, AreaOf(tablet->pointingDevice())));
  return true;
}

std::unique_ptr<TabletDialog> MakeQtTabletDialog(CWintablet& command, QWidget* parent) {
  return std::make_unique<QtTabletDialog>(command, parent);
}

QDialog* DialogWidgetOf(TabletDialog* dialog) {
  // Gives null for a null pointer and for a dialog of another class.
  auto* qt = dynamic_cast<QtTabletDialog*>(dialog);
  return qt ? qt->widget() : nullptr;
}

}  // namespace commands::tablet
