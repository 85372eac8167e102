// ARCP: arcs made of straight sides. Fixed radius (centre, start direction,
// end direction), radius by a point (centre, start point, end direction) or
// three points (start, end, a point on the arc). While the end is chosen the
// sides follow the pointer, and the arc turns towards the side on which the
// pointer crossed the start direction. Each arc is one undo step of lines or
// of one open polyline.
#pragma once

#include "commands/draw/polygonal_command.h"
#include "commands/draw/polygonal_figures.h"

namespace commands::draw {

class CPArc : public CPolygonalCommand {
 public:
  static constexpr const char* kSection = "PArc";
  static constexpr int kPromptCentre = 43100, kPromptStart = 43101, kPromptEnd = 43102,
                       kPromptPass = 43103;
  static constexpr int kMessageCentre = 43104, kMessageSameEnds = 43105,
                       kMessageNoArc = 43106, kMessageFull = 43107, kMessageTooMany = 43113;

  CPArc();

  const char* GetRuntimeClass() const override { return "CPArc"; }
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep() override;

  const ArcDirectionTracker& tracker() const { return tracker_; }

 protected:
  int TypeOfMode(int mode) const override;
  int CheckValues() const override;

 private:
  PolygonalArc Build();
  void BuildPreview();
  // False when the command ended.
  bool OnLeftClick(command::CommandView* view, command::Point2d p);
  // Adds the built arc as one undo step (nothing when it has no sides or
  // too many); false when the drawing was full and the command ended.
  bool MakeArc(const PolygonalArc& arc);

  command::Point2d first_, second_, third_;
  ArcDirectionTracker tracker_;
};

}  // namespace commands::draw
