// What the tablet command needs of the windows: the tablet's packets, the
// small dialog that ends the command, the view's visible window and the
// system cursor. The program installs Qt versions; tests install fakes.
#pragma once

#include <functional>
#include <memory>

#include "command/input_request.h"

namespace command {
class CommandView;
}

namespace commands::tablet {

// One report of the tablet: a button pressed or released (the tip is
// button 0, the barrel buttons 1, 2 and up) or the pen moved, at a
// position in tablet counts (y upwards).
struct TabletPacket {
  enum Kind { kMove, kPress, kRelease };
  Kind kind = kMove;
  int button = 0;
  int x = 0, y = 0;
};

class TabletSink {
 public:
  virtual ~TabletSink() = default;
  virtual void OnTabletPacket(const TabletPacket& packet) = 0;
};

class TabletSource {
 public:
  virtual ~TabletSource() = default;
  // Whether a tablet can be read at all.
  virtual bool Available() const = 0;
  // Packets go to `sink` until Close; false when the tablet cannot be had.
  virtual bool Open(TabletSink* sink) = 0;
  virtual void Close() = 0;
};

// The modeless dialog "タブレット" while the command runs: its
// "基準点設定(&S)" button starts the calibration, its "終了(&X)" (and
// Cancel) close it and end the command.
class TabletDialog {
 public:
  virtual ~TabletDialog() = default;
  virtual void Show(bool show) = 0;
};

class CWintablet;

struct TabletServices {
  TabletSource* source = nullptr;
  // The dialog for the command; null when it cannot be made.
  std::function<std::unique_ptr<TabletDialog>(CWintablet& command)> make_dialog;
  // The view's visible window (min x, min y, max x, max y); false when
  // the view cannot tell.
  std::function<bool(command::CommandView* view, double window[4])> visible_window;
  // Puts the system cursor over the view's pixel that shows the point.
  std::function<void(command::CommandView* view, command::Point2d world)> move_cursor;
};

TabletServices& InstalledTabletServices();

}  // namespace commands::tablet
