// TANLINE: a line touching circles already drawn (arcs count as their full
// circles): the common tangent of two circles, the tangent at a point of a
// circle up to the foot of a position, or the tangent from a base point to
// a circle. The tangent is chosen by where the circles were picked, or,
// with Ctrl held at the deciding click, by the pointer in a last step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/mode_chooser.h"
#include "commands/draw/tangent_lines.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

// The chooser "接線": circle to circle or circle to point.
class CTanLineDlg : public CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 30925;
  static constexpr int kCircleToCircle = 1943, kCircleToPoint = 1944;
  static const ui::DialogTemplate& Template();
  CTanLineDlg();
};

class CTanLine : public command::CCommand {
 public:
  static constexpr const char* kSection = "TanLine";
  static constexpr int kPromptFirstCircle = 43940, kPromptSecondCircle = 43941,
                       kPromptDirection = 43942, kPromptTouchCircle = 43943,
                       kPromptPosition = 43944, kPromptBasePoint = 43945;
  static constexpr int kMessageSamePoint = 43066;
  // The kinds.
  static constexpr int kCircleToCircle = 0, kCircleToPoint = 1, kPointToCircle = 2;

  CTanLine();
  ~CTanLine() override;

  const char* GetRuntimeClass() const override { return "CTanLine"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  int kind() const { return kind_; }
  int step() const { return step_; }
  const geometry::PrimitiveRecord* preview() const { return preview_; }
  CTanLineDlg& chooser() { return *chooser_; }

 private:
  std::vector<SettingBinding> Settings();
  // The circle or arc at the answer's point into *circle; its index, or -1.
  int PickCircle(command::CommandView* view, Circle2d* circle);
  // The line the direction step shows for the pointer at `cursor`.
  Segment2d PointedLine(Point2d cursor) const;
  void OnCircleToCircle(command::CommandView* view, Point2d p);
  void OnCircleToPoint(command::CommandView* view, Point2d p);
  void OnPointToCircle(command::CommandView* view, Point2d p);
  // Adds the line as one undo step and starts over; a full drawing ends the
  // command.
  void AddLine(const Segment2d& line);

  geometry::PrimitiveRecord preview_[2] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CTanLineDlg> chooser_;

  int kind_ = 0;
  int step_ = 0;
  int first_index_ = -1;
  Point2d first_, second_;
  Circle2d circle1_, circle2_;
  CircleCircleTangents tangents_;
  std::array<Point2d, 2> touching_{};
  Segment2d chosen_;
};

}  // namespace commands::draw
