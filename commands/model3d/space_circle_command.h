// CIRCLEP3D: circles of straight 3D sides in a plane parallel to the work
// plane. Fixed radius (every click places a circle at its centre; the
// figure follows the pointer before, and a Ctrl click turns it instead),
// radius by a point (centre, point on the circle) or three points on the
// circle; the sides by a central angle, a side length or a count, turned
// with the drafter. Each circle is one closed 3D polygon (a face taking the
// current fill) and one undo step. The options live in "PCircle", shared
// with CIRCLEP (which alone keeps "Polyline").
#pragma once

#include "commands/draw/polygonal_command.h"
#include "commands/model3d/space_arc_figures.h"

namespace commands::model3d {

class CPCircle3D : public draw::CPolygonalCommand {
 public:
  static constexpr int kCommandId = 33141;
  static constexpr const char* kSection = "PCircle";
  static constexpr int kPromptCentre = 43080, kPromptOnCircle = 43081, kPromptFirst = 43082,
                       kPromptSecond = 43083, kPromptThird = 43084;
  static constexpr int kMessageCentre = 43085, kMessageSamePoints = 43086,
                       kMessageNoCircle = 43087, kMessageFull = 43088, kMessageTooMany = 43095;

  CPCircle3D();

  const char* GetRuntimeClass() const override { return "CPCircle3D"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  // The turn Ctrl clicks added (degrees, 0..360).
  double ctrl_turn() const { return ctrl_turn_; }

 protected:
  int TypeOfMode(int mode) const override;
  int CheckValues() const override;
  void OnSettingsRead() override;
  void OnOptionsApplied() override;
  draw::Measure MeasureOfPick(draw::PolygonalPick pick) const override;
  bool MeasuredValue(draw::PolygonalPick pick, int result, command::CommandView* view,
                     double* value) const override;
  void TakeMeasured(draw::PolygonalPick pick, int result, command::CommandView* view) override;

 private:
  PlaneMap Plane() const { return PlaneMap{view_, true}; }
  SpaceCircle Build() const;
  void BuildPreview();
  // False when the command ended.
  bool OnLeftClick(command::CommandView* view, Point3d p, bool ctrl);
  // Adds the circle; false when the drawing was full and the command ended.
  bool MakeCircle();

  Point3d first_, second_, third_;
  draw::PolygonShape shape_;
  double ctrl_turn_ = 0;
};

}  // namespace commands::model3d
