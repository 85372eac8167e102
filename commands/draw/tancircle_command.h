// TANCIRCLE: a circle touching figures already drawn: three lines (its
// radius follows from them), two circles or arcs with a given radius, or two
// lines with a given radius. After the picks the candidate nearest to the
// pointer is previewed, and the click adds it; the command then starts over
// with the same kind.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/tangent_circles.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace commands::draw {

// Which value the "図面" button of the dialog asked to measure.
enum class TanCirclePick { kNone, kRadius };

// The dialog "接円": the kind and the radius of kinds 1 and 2.
class CTanCirclDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 515;
  // The kinds in template order: 1948 is kind 0, 1950 kind 1, 1949 kind 2.
  static constexpr int kThreeLines = 1948, kTwoCircles = 1950, kTwoLines = 1949;
  static constexpr int kRadius = 119, kRadiusEval = 1264, kRadiusPick = 203;
  static const ui::DialogTemplate& Template();
  CTanCirclDlg();

  int kind = -1;
  double radius = 0;  // entered units
  int radius_step = 1;
  TanCirclePick pick = TanCirclePick::kNone;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  int CheckedKind() const;
  void EnableRadius();
};

class CTanCircl : public command::CCommand {
 public:
  static constexpr const char* kSection = "TanCircl";
  static constexpr int kPromptLine1 = 43960, kPromptLine2 = 43961, kPromptLine3 = 43962,
                       kPromptDirection = 43963, kPromptFigure1 = 43964,
                       kPromptFigure2 = 43965;
  static constexpr int kMessageAllParallel = 43966, kMessageTooSmall = 43967,
                       kMessageTooLarge = 43968, kMessageParallel = 43969,
                       kMessageNoTangent = 43970;
  static constexpr int kThreeLines = 0, kTwoCircles = 1, kTwoLines = 2;

  CTanCircl();
  ~CTanCircl() override;

  const char* GetRuntimeClass() const override { return "CTanCircl"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  int kind() const { return kind_; }
  int step() const { return step_; }
  double radius() const { return radius_; }
  int radius_step() const { return radius_step_; }
  const geometry::PrimitiveRecord* preview() const { return preview_; }
  CTanCirclDlg& dialog() { return *dialog_; }

 private:
  std::vector<SettingBinding> Settings();
  int LastStep() const { return kind_ == kThreeLines ? 3 : 2; }
  // The figure at the answer's point for the current kind, or -1.
  int PickFigure(command::CommandView* view);
  // Runs the construction of the kind once every figure is picked:
  // candidates offered, refused with its message (the step to ask set), or
  // refused with the dialog asked for again.
  enum class Construction { kOffered, kRefused, kDialog };
  Construction Construct();
  // The circle the preview shows for the pointer at `cursor`.
  Circle2d ChosenCircle(Point2d cursor) const;
  void AddCircle(const Circle2d& circle);

  geometry::PrimitiveRecord preview_[3] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CTanCirclDlg> dialog_;

  int kind_ = 0;
  int start_mode_ = 0;
  int step_ = 0;
  double radius_ = 0;
  int radius_step_ = 1;
  TanCirclePick pick_ = TanCirclePick::kNone;
  int picked_[3] = {-1, -1, -1};
  Point2d points_[3];
  Line2d lines_[3];
  Circle2d circles_[2];
  double working_radius_ = 0;  // drawing units
  ThreeLineCircles three_lines_;
  TwoFigureCircles two_lines_;
  TwoCircleCandidates two_circles_;
};

}  // namespace commands::draw
