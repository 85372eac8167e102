// DIGITIZE (33007): draws lines whose points come from a tablet, for
// tracing paper drawings, or from the mouse. Two reference points picked
// on the screen and their partners on the tablet map tablet counts onto
// the drawing. Each line is one undo step; with "PolylineMode" 1 every
// further point continues from the last one.
#pragma once

#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/tablet/tablet_mapping.h"
#include "commands/tablet/tablet_source.h"

namespace commands::tablet {

inline constexpr int kDigitizeCommandId = 33007;

class CWintablet : public command::CCommand, public TabletSink {
 public:
  const char* GetRuntimeClass() const override { return "CWintablet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void OnPoint(command::CommandView* view) override;

  // A packet of the tablet: a press gives a point, anything else moves the
  // system cursor over the view.
  void OnTabletPacket(const TabletPacket& packet) override;
  // The dialog's buttons.
  void StartCalibration();
  void OnTabletDialogClosed();

  int step() const { return step_; }
  bool calibrating() const { return calibrating_; }
  const TabletCalibration& calibration() const { return calibration_; }
  command::Point2d TabletToWorld(int x, int y) const;

 private:
  void NextStep();
  void OnTabletButton(int x, int y, int button);
  void TakeLinePoint(command::Point2d p, bool compare);
  bool AddLineFromPoints();
  void Release();

  std::unique_ptr<TabletDialog> dialog_;
  bool open_ = false;  // the tablet's packets come to this command
  int step_ = 0;
  bool calibrating_ = false;
  document::COrvaneDoc* doc_ = nullptr;
  TabletCalibration calibration_;
  // The reference points of a calibration under way; they replace the
  // calibration only when all four are in.
  TabletCalibration pending_;
  TabletMapping mapping_;
  command::Point2d line_start_{}, line_end_{};
  command::InputRequest request_;
};

// Registers DIGITIZE.
void RegisterTabletCommands();

}  // namespace commands::tablet
