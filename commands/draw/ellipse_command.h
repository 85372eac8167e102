// ELLIPSE: ellipses and elliptic arcs given by fixed radii placed at a base
// point (type 0), by the centre and two points (type 1) or by the two ends
// of the X axis and a point the ellipse passes (type 2). Modes 10 and above
// draw elliptic arcs: the ellipse is fixed first, then the arc's start and
// end points are clicked. A type chooser and the fixed-radius dialog are
// its option dialogs.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/ellipse_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

// What places a fixed-radius ellipse; lengths in entered units.
struct EllipsePlacement {
  double x_radius = 0, y_radius = 0;
  int origin = 4;  // column + 3 x row on the bounding box
  int x_on = 0, y_on = 0;
  double x_offset = 0, y_offset = 0;
};

// The direction tracking of an elliptic arc's end: the end seen at the last
// move and whether the arc runs backwards from the start.
struct ArcEndTracking {
  double last_end = 0;
  int reversed = 0;
};

class CEllipse : public command::CCommand {
 public:
  static constexpr const char* kSection = "Ellipse";
  static constexpr int kPromptFixedCentre = 43460, kPromptCentre = 43461, kPromptXPoint = 43462,
                       kPromptYRadius = 43463, kPromptAxis1 = 43464, kPromptAxis2 = 43465,
                       kPromptPass = 43466, kPromptArcStart = 43471, kPromptArcEnd = 43472;
  static constexpr int kMessageCentrePoint = 43467, kMessageCentreOrRadius = 43468,
                       kMessageSamePoints = 43469, kMessageNoEllipse = 43470,
                       kCaptionArc = 43475, kCaptionArcFixed = 43476, kMessageRadius = 43477;

  CEllipse();
  ~CEllipse() override;

  const char* GetRuntimeClass() const override { return "CEllipse"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The offset of the centre from the clicked base point (drawing units):
  // the chosen point of the bounding box and the offsets, each part turned
  // by the drafter angle (0 when off), then all by `angle` degrees.
  static command::Point2d CalcBaseOffset(const EllipsePlacement& p, double angle,
                                         double unit_ratio, double drafter_angle);
  // The Y radius of the ellipse whose X axis runs from P1 to P2 and that
  // passes P3; false when P3 lies on or beyond the axis ends.
  static bool CalcThirdPointRadius(double x1, double y1, double x2, double y2, double x3,
                                   double y3, double* b);
  // The eccentric angle (degrees) of the point's direction from the centre.
  static double CalcArcAngle(command::Point2d centre, double a, double b, double rotation,
                             command::Point2d point);
  // The arc's start and end for the cursor's point: counter-clockwise from
  // `start`, or backwards once the cursor crossed the start clockwise.
  static void CalcArcEnd(command::Point2d centre, double a, double b, double rotation,
                         double start, command::Point2d point, ArcEndTracking* tracking,
                         double* arc_start, double* arc_end);

  int type() const { return type_; }
  int state() const { return state_; }
  bool arc_mode() const { return start_mode_ >= 10; }
  command::Point2d centre() const { return centre_; }
  double a() const { return a_; }
  double b() const { return b_; }
  double rotation() const { return rotation_; }
  const geometry::PrimitiveRecord* preview() const { return preview_; }
  const command::InputRequest& request() const { return request_; }
  CEllipseTypeDlg& chooser() { return *chooser_; }
  CEllipseFixedDlg& fixed_dialog() { return *fixed_; }

 private:
  std::vector<SettingBinding> Settings();
  EllipsePlacement Placement() const;
  double DrafterAngle() const;
  void PlaceFixed();
  void BuildPreview();
  bool AddResult();
  void StepBack();
  void OnLeftClick(command::CommandView* view, bool ctrl);

  geometry::PrimitiveRecord preview_[3] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  std::unique_ptr<CEllipseTypeDlg> chooser_;
  std::unique_ptr<CEllipseFixedDlg> fixed_;

  int type_ = 0;
  int start_mode_ = 0;
  // Settings.
  double x_radius_ = 0, y_radius_ = 0, x_radius_step_ = 1.0, y_radius_step_ = 1.0;
  double x_offset_ = 0, y_offset_ = 0, x_step_ = 1.0, y_step_ = 1.0;
  int x_on_ = 0, y_on_ = 0, origin_ = 4;
  double rotate_ = 0, rotate_step_ = 1.0;

  int fixed_dialog_on_ = 0;
  int state_ = 0;
  command::Point2d centre_;
  double a_ = 0, b_ = 0, rotation_ = 0;
  double arc_start_ = 0, arc_end_ = 0;
  double clicked_start_ = 0;  // the eccentric angle of the clicked start point
  ArcEndTracking tracking_;
  command::Point2d reference_, first_, second_, third_;
  EllipsePick pick_ = EllipsePick::kNone;
  double extra_rotation_ = 0;
};

}  // namespace commands::draw
