// CIRCLE: full circles in six types: fixed radius placed by a reference
// point, centre and a point on the circle, three points, tangent to three
// lines, two points and a radius, and a radius tangent to two picked
// figures. Every circle is one undo step; the command then asks for the
// next circle of the same type. A type chooser and the fixed-radius dialog
// are its option dialogs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/circle_dialogs.h"
#include "commands/draw/circle_tangents.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CCircle : public command::CCommand {
 public:
  static constexpr const char* kSection = "Circle";
  static constexpr int kPromptCentre = 43040, kPromptOnCircle = 43041, kPromptFirst = 43042,
                       kPromptSecond = 43043, kPromptThird = 43044;
  static constexpr int kPromptLine1 = 43960, kPromptLine2 = 43961, kPromptLine3 = 43962,
                       kPromptDirection = 43963, kPromptTwoPointDirection = 43942,
                       kPromptFigure1 = 43964, kPromptFigure2 = 43965;
  static constexpr int kMessageCentrePoint = 43045, kMessageSamePoints = 43046,
                       kMessageNoCircle = 43047, kMessageRadiusSmall = 43069;
  static constexpr int kMessageParallelLines = 43966, kMessageTooSmall = 43967,
                       kMessageTooLarge = 43968, kMessageParallel = 43969,
                       kMessageNoTangent = 43970;

  CCircle();
  ~CCircle() override;

  const char* GetRuntimeClass() const override { return "CCircle"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  int type() const { return type_; }
  int step() const { return step_; }
  int dialog_kind() const { return dialog_kind_; }
  double rotation() const { return rotation_; }
  const command::InputRequest& request() const { return request_; }
  const geometry::PrimitiveRecord* preview() const { return preview_; }
  CCircleTypeDlg& chooser() { return *chooser_; }
  CCircleDlg& fixed_dialog() { return *fixed_; }
  // The offset of the centre from the entered point of a type-0 circle, in
  // drawing units.
  command::Point2d CentreOffset() const;

 private:
  // The keys of the section "Circle" and the members that hold them.
  std::vector<SettingBinding> Settings();
  void InitPreviewCircle();
  void ShowCircle(command::Point2d centre, double r);
  // Adds the circle of `centre` and the working radius; false when the
  // drawing did not take it or the circle is not drawable.
  bool AddResultCircle(command::Point2d centre);
  void StepBack();
  void OnLeftClick(command::CommandView* view);
  // Steps 0 and 1 of the two-point types (the view answered the first
  // point); true once the second point is in.
  bool TakeFirstTwoPoints(command::Point2d p, command::CommandView* view);
  // Picks a figure of the mask at the answer's point: its record index (the
  // picked member for a polyline), or -1.
  int PickFigure(command::CommandView* view, std::uint32_t mask);
  bool AlreadyPicked(int index) const;
  void PickTangentLine(command::CommandView* view);
  void PickTangentFigure(command::CommandView* view);
  void TwoFigureCandidates();
  command::Point2d TwoPointCentre(command::Point2d cursor) const;

  geometry::PrimitiveRecord preview_[3] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CCircleTypeDlg> chooser_;
  std::unique_ptr<CCircleDlg> fixed_;

  // Settings.
  int type_ = 0;
  double radius_ = 0, radius_step_ = 1.0;
  double x_offset_ = 0, y_offset_ = 0, x_step_ = 1.0, y_step_ = 1.0;
  int x_on_ = 0, y_on_ = 0;
  int origin_code_ = 4;
  int tangent_two_figures_ = 0, through_two_points_ = 0;
  int fill_ = 0;

  int start_mode_ = 0;
  int dialog_kind_ = 0;
  int step_ = 0;
  command::Point2d centre_, first_, second_;
  double working_radius_ = 0;
  double rotation_ = 0;
  Measure measure_ = Measure::kNone;
  int measured_value_ = 0;  // 0 radius, 1 X offset, 2 Y offset

  // Tangent constructions.
  std::array<int, 3> picked_{-1, -1, -1};
  std::array<command::Point2d, 3> pick_points_{};
  std::array<Line2d, 3> lines_{};
  std::array<TangentFigure, 2> figures_{};
  command::Point2d tangent_ref1_, tangent_ref2_;
  ThreeLineCircles three_lines_;
  TwoFigureCircles two_figures_;
};

}  // namespace commands::draw
