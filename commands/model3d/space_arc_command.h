// ARCP3D: arcs of straight 3D sides in a plane parallel to the work plane.
// Fixed radius (centre, start direction, end direction), radius by a point
// (centre, start point, end direction) or three points (start, end, a point
// on the arc); the sides by a central angle, a side length or a count.
// While the end is chosen the chain follows the pointer and turns towards
// the side on which the pointer crossed the start direction. Each arc is
// one open 3D polygon and one undo step. The options live in "PArc",
// shared with ARCP (which alone keeps "Polyline").
#pragma once

#include "commands/draw/polygonal_command.h"
#include "commands/model3d/space_arc_figures.h"

namespace commands::model3d {

// ----- Shared with CIRCLEP3D
// The rubber band of the two-line step: lines from both 3D anchors.
inline constexpr int kShapeTwoLines3D = 12;
// What a "図面" button measures in space: radii and lengths as distances in
// space, angles and turns by three points in the plane they span (in the
// work plane in plan and elevation views), ratios by three points.
draw::Measure SpaceMeasureOf(draw::PolygonalPick pick);
// The radius, length or angle of a finished measurement.
bool TakeSpaceMeasure(draw::PolygonalPick pick, int result, const command::CommandView* view,
                      const document::COrvaneDoc* doc, double* value);
// The preview: one 3D line per side of the chain through `vertices`, then
// the end marker.
void SetSpacePreview(const document::COrvaneDoc* doc, const std::vector<Point3d>& vertices,
                     std::vector<geometry::PrimitiveRecord>* preview);
// Adds the chain as one primitive and one undo step with the group options
// of `values` ("GroupNo" advanced by "GroupCont"); false when the drawing
// was full (the message shown, the command ended).
bool StoreSpaceChain(command::CCommand& command, document::COrvaneDoc* doc,
                     draw::PolygonalValues* values, const std::vector<Point3d>& vertices,
                     bool closed, int full_message);
// Equal in all three work-plane coordinates, and equal in the plane.
bool SameInSpace(Point3d a, Point3d b);
bool SameInPlane(Point3d a, Point3d b);

class CPArc3D : public draw::CPolygonalCommand {
 public:
  static constexpr int kCommandId = 33142;
  static constexpr const char* kSection = "PArc";
  static constexpr int kPromptCentre = 43100, kPromptStart = 43101, kPromptEnd = 43102,
                       kPromptPass = 43103;
  static constexpr int kMessageCentre = 43104, kMessageSameEnds = 43105,
                       kMessageNoArc = 43106, kMessageFull = 43107, kMessageTooMany = 43113;

  CPArc3D();

  const char* GetRuntimeClass() const override { return "CPArc3D"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  const draw::ArcDirectionTracker& tracker() const { return tracker_; }

 protected:
  int TypeOfMode(int mode) const override;
  int CheckValues() const override;
  void OnSettingsRead() override;
  draw::Measure MeasureOfPick(draw::PolygonalPick pick) const override;
  bool MeasuredValue(draw::PolygonalPick pick, int result, command::CommandView* view,
                     double* value) const override;

 private:
  PlaneMap Plane() const { return PlaneMap{view_, true}; }
  SpaceArc Build();
  void BuildPreview();
  // False when the command ended.
  bool OnLeftClick(command::CommandView* view, Point3d p);
  // Adds the arc as one undo step (nothing when it has no sides or too
  // many); false when the drawing was full and the command ended.
  bool MakeArc(const SpaceArc& arc);

  Point3d first_, second_, third_;
  draw::ArcDirectionTracker tracker_;
};

}  // namespace commands::model3d
