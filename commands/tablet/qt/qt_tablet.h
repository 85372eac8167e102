// The tablet through Qt: its pen and puck events while the tablet command
// runs, and the command's small dialog "タブレット".
#pragma once

#include <functional>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <string>

#include "commands/tablet/tablet_source.h"

class QDialog;
class QInputDevice;
class QTabletEvent;

namespace commands::tablet {

// The name of the program's tablet context: "Orvane Digitizing %x" with
// the process id in hexadecimal.
std::string TabletContextName(unsigned long process_id);

// Reads every tablet event of the application while open. The tip is
// button 0, the barrel buttons 1 and 2, further buttons 3 and up. Qt gives
// no raw tablet counts: a tablet's pad is mapped onto an area of the
// screen (its device's virtual geometry), and positions are counts of a
// hundredth of a pixel from that area's lower-left corner, y upwards, so
// the pad runs from (0, 0) to its extent as a tablet's own counts do.
// The events are used up, so the pen does not also click in the view.
// While open the source carries the context's name as its object name.
class QtTabletSource : public QObject, public TabletSource {
 public:
  // `present` tells whether a tablet is connected; by default whether Qt
  // knows a stylus, airbrush or puck.
  explicit QtTabletSource(std::function<bool()> present = nullptr);
  ~QtTabletSource() override;
  bool Available() const override;
  bool Open(TabletSink* sink) override;
  void Close() override;
  // The packet of an event on a pad mapped onto `area` (global pixels);
  // an empty area counts from the screen's origin, y upwards.
  static TabletPacket PacketOf(const QTabletEvent& event, const QRect& area);
  // The area a device's pad is mapped onto; empty when Qt cannot say.
  static QRect AreaOf(const QInputDevice* device);
  // The pad's extent in counts (the context's input and output extent).
  static void ExtentOf(const QRect& area, int* x, int* y);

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
