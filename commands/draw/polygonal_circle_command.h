// CIRCLEP: circles made of straight sides. Fixed radius (one click places
// the centre; the figure follows the pointer before), radius by a point
// (centre, point on the circle) or three points on the circle. The figure
// can be squeezed vertically and turned; with the fixed radius a Ctrl click
// turns the preview instead of adding. Each figure is one undo step of
// lines or of one closed polyline that takes the current fill.
#pragma once

#include "commands/draw/polygonal_command.h"
#include "commands/draw/polygonal_figures.h"

namespace commands::draw {

class CPCircle : public CPolygonalCommand {
 public:
  static constexpr const char* kSection = "PCircle";
  static constexpr int kPromptCentre = 43080, kPromptOnCircle = 43081, kPromptFirst = 43082,
                       kPromptSecond = 43083, kPromptThird = 43084;
  static constexpr int kMessageCentre = 43085, kMessageSamePoints = 43086,
                       kMessageNoCircle = 43087, kMessageFull = 43088, kMessageTooMany = 43095;

  CPCircle();

  const char* GetRuntimeClass() const override { return "CPCircle"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  // The turn Ctrl clicks added (degrees, 0..360).
  double ctrl_turn() const { return ctrl_turn_; }

 protected:
  int TypeOfMode(int mode) const override;
  int CheckValues() const override;
  void OnOptionsApplied() override;
  void TakeMeasured(PolygonalPick pick, int result, command::CommandView* view) override;

 private:
  struct Figure {
    Point2d centre;
    double radius = 0;  // where the vertices lie
    SideCount sides;
    PolygonShape shape;
  };
  // The figure of the entered points (the cursor for the point of the
  // step); false when they give none or the side is too long.
  bool BuildFigure(Figure* figure) const;
  // The drafter angle of `view` (the bound view when null; 0 while off).
  double DrafterAngle(command::CommandView* view = nullptr) const;
  void BuildPreview();
  // False when the command ended.
  bool OnLeftClick(command::CommandView* view, command::Point2d p, bool ctrl);
  // Adds the figure; false when the drawing was full and the command ended.
  bool MakeCircle();
  // The pointer's own point, unsnapped, for a Ctrl click.
  command::Point2d PointerPoint() const;

  command::Point2d first_, second_, third_;
  PolygonShape shape_;
  double ctrl_turn_ = 0;
};

}  // namespace commands::draw
