// ARC: circular arcs in five constructions, three inputs each: centre with
// a fixed radius, centre and start point, three points, two points and a
// radius, two points and an opening angle. The third input follows the
// mouse as a preview; Ctrl makes quarter arcs (centre kinds) and
// semicircles (three points). Every arc is one undo step and the command
// starts the next arc of the same kind.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/draw/arc_dialog.h"
#include "commands/draw/option_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CArc : public command::CCommand {
 public:
  static constexpr const char* kSection = "Arc";
  // Prompts by kind group and step.
  static constexpr int kPromptCentre = 43060, kPromptStart = 43061, kPromptEnd = 43062;
  static constexpr int kPromptFrom = 43063, kPromptTo = 43064, kPromptPass = 43065;
  static constexpr int kPromptFirst = 43042, kPromptSecond = 43043, kPromptDirection = 43963;
  static constexpr int kMessageCentrePoint = 43066, kMessageSamePoints = 43067,
                       kMessageNoArc = 43068, kMessageRadiusSmall = 43069;

  CArc();
  ~CArc() override;

  const char* GetRuntimeClass() const override { return "CArc"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override { return CCommand::End(); }
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  virtual void BeginStep();

  int step() const { return step_; }
  int kind() const { return kind_; }
  double radius() const { return radius_; }
  double opening_angle() const { return angle_; }
  double radius_step() const { return radius_step_; }
  double angle_step() const { return angle_step_; }
  const command::InputRequest& request() const { return request_; }
  const geometry::PrimitiveRecord* preview() const { return preview_; }
  CArcDlg& dialog() { return *dialog_; }

 private:
  struct ArcShape {
    bool ok = false;
    command::Point2d centre;
    double r = 0, start = 0, end = 0;
  };
  // The arc the third input makes at point c (with Ctrl held or not); the
  // direction tracking of the centre kinds moves on with it.
  ArcShape ArcAt(command::Point2d c, bool ctrl);
  ArcShape CentreArc(command::Point2d c, bool ctrl);
  ArcShape SemicircleTowards(command::Point2d c) const;
  ArcShape TwoPointsRadiusArc(command::Point2d c) const;
  ArcShape TwoPointsAngleArc(command::Point2d c) const;
  void ShowPreview(const ArcShape& arc);
  void Store(const ArcShape& arc);
  void StepBack();

  geometry::PrimitiveRecord preview_[3] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CArcDlg> dialog_;
  int step_ = 0;
  int kind_ = 0;
  int start_mode_ = 0;
  double radius_ = 0, radius_step_ = 1.0, angle_ = 180.0, angle_step_ = 1.0;
  command::Point2d centre_, first_, second_;
  double arc_radius_ = 0;
  double start_angle_ = 0, cursor_angle_ = 0;
  int clockwise_ = 0;
  int semicircle_ = 0;
  Measure measure_ = Measure::kNone;
};

}  // namespace commands::draw
