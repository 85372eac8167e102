// POLYGON: regular polygons of 3 to 10,000 sides from the centre and a
// second point that sets the direction of the first vertex (or of the
// middle of the first side) and, with the radius-by-point method, the size.
// A polygon is n lines or one closed polyline, one undo step each.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/polygon_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

// How a polygon is sized; lengths in entered units.
struct PolygonSizing {
  int sides = 3;
  int method = 0;  // 0 fixed radius, 1 radius by the second point, 2 fixed side
  bool side_middle = false;
  double radius = 1000.0, side = 1000.0;
};

// The angles (degrees) and the vertex radius (drawing units) of a polygon.
struct PolygonGeometry {
  double start = 0;  // direction of vertex 0
  double next = 0;   // direction of vertex 1
  double step = 0;   // 360 / n
  double radius = 0;
};

class CRPolygon : public command::CCommand {
 public:
  static constexpr const char* kSection = "RPolygon";
  static constexpr int kPromptCentre = 43120, kPromptPoint = 43121, kMessageFull = 43122;
  // From this many sides on the preview is a circle.
  static constexpr int kCirclePreviewSides = 50;

  CRPolygon();
  ~CRPolygon() override;

  const char* GetRuntimeClass() const override { return "CRPolygon"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The polygon's angles and vertex radius for a centre and a second point;
  // `drafter_angle` turns a polygon whose point lies on the centre.
  static PolygonGeometry CalcPolygonGeometry(const PolygonSizing& sizing, command::Point2d centre,
                                             command::Point2d point, double unit_ratio,
                                             double drafter_angle);
  // The n + 1 vertices (the last exactly the first).
  static std::vector<command::Point2d> PolygonVertices(const PolygonSizing& sizing,
                                                       command::Point2d centre,
                                                       const PolygonGeometry& g);
  // Adds the polygon of the centre and the second point as one undo step;
  // false when the drawing could not take it (the command has then ended).
  bool MakePolygon();

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }
  CRPolygonDlg& dialog() { return *dialog_; }
  int group_no() const { return group_no_; }

 private:
  std::vector<SettingBinding> Settings();
  PolygonSizing Sizing() const;
  double DrafterAngle() const;
  void BuildPreview();

  std::unique_ptr<CRPolygonDlg> dialog_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  command::Point2d centre_, point_;
  std::vector<geometry::PrimitiveRecord> preview_;
  PolygonPick pick_ = PolygonPick::kNone;

  // Settings.
  int method_ = 0, side_middle_ = 0, sides_ = 3;
  double radius_ = 1000.0, side_ = 1000.0;
  int group_on_ = 0, group_no_ = 1, group_cont_ = 0, polyline_ = 0;
  int sides_step_ = 1, group_step_ = 1;
  double radius_step_ = 1.0, side_step_ = 1.0;
};

}  // namespace commands::draw
