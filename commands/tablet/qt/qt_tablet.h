// The tablet through Qt: its pen and puck events while the tablet command
// runs, and the command's small dialog "タブレット".
#pragma once

#include <functional>
#include <memory>

#include <QtCore/QObject>

#include "commands/tablet/tablet_source.h"

class QDialog;
class QTabletEvent;

namespace commands::tablet {

// Reads every tablet event of the application while open. The tip is
// button 0, the barrel buttons 1 and 2, further buttons 3 and up;
// positions are counts of a hundredth of a screen pixel, y upwards. The
// events are used up, so the pen does not also click in the view.
class QtTabletSource : public QObject, public TabletSource {
 public:
  // `present` tells whether a tablet is connected; by default whether Qt
  // knows a stylus, airbrush or puck.
  explicit QtTabletSource(std::function<bool()> present = nullptr);
  ~QtTabletSource() override;
  bool Available() const override;
  bool Open(TabletSink* sink) override;
  void Close() override;
  // The packet of an event (also for tests).
  static TabletPacket PacketOf(const QTabletEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> present_;
  TabletSink* sink_ = nullptr;
};

// The modeless dialog of template 30731 for a running tablet command.
std::unique_ptr<TabletDialog> MakeQtTabletDialog(CWintablet& command, QWidget* parent);
// The dialog widget behind a TabletDialog made above (for tests).
QDialog* DialogWidgetOf(TabletDialog* dialog);

}  // namespace commands::tablet
