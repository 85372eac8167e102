// BREAKL: the break-line symbol between two clicked points (with a third
// click for the side of the arcs of figure 3), or put into a picked line or
// straight polyline segment, which it replaces in one undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/break_line.h"
#include "commands/draw/break_line_dialog.h"
#include "commands/draw/draw_kit.h"

namespace commands::draw {

class CHadan : public command::CCommand, public BreakLineFigures {
 public:
  static constexpr const char* kSection = "Hadan";
  static constexpr int kPromptFirst = 43300, kPromptSecond = 43301, kPromptSelect = 43302,
                       kPromptDirection = 43303;
  static constexpr int kMessageRatio = 43305, kMessagePositive = 43306,
                       kMessageNonZero = 43307;

  CHadan();
  ~CHadan() override;

  const char* GetRuntimeClass() const override { return "CHadan"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The record of the straight segment of the polyline at `polyline`
  // nearest to (x, y), or -1; curve polylines are refused (their segments
  // lie on a generated polyline, not on their own records).
  static int FindPickedSegment(command::CommandView* view, int polyline, double x, double y);

  int step() const { return step_; }
  const geometry::PrimitiveRecord* buffer() const { return buffer_; }
  CHadanDlg& dialog() { return *dialog_; }

 private:
  std::vector<SettingBinding> Settings();
  BreakLineShape Shape() const;
  geometry::PrimitiveRecord Pen() const;
  // The symbol into the buffer for the points held; its result.
  int Build();
  void ClearBuffer();
  void OnTwoPoints(command::CommandView* view);
  void OnPrimitive(command::CommandView* view);
  // The value check of the options; 0 or the message refusing them.
  int CheckValues() const;

  geometry::PrimitiveRecord buffer_[kBreakLineRecords] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CHadanDlg> dialog_;

  int length_on_ = 0, width_on_ = 0;
  double length_ = 1000.0, width_ = 1000.0, ratio_ = 0.8;
  int input_mode_ = 0, figure_ = 0;
  double length_step_ = 1.0, width_step_ = 1.0;
  BreakLinePick pick_ = BreakLinePick::kNone;
  int step_ = 0;
  Point2d p1_, p2_, direction_, middle_;
};

}  // namespace commands::draw
