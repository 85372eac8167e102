// The sliding door symbol of DOORSL: its settings (section "SlideDoor"),
// the side a cursor position chooses and the records for three points.
// Panels are lines parallel to the wall on tracks a pitch apart that
// overlap by the pitch; a single panel outside the wall shows its way as a
// dashed trace. Pure functions of the wall points, the cursor, the
// settings and the control key, like the door's.
#pragma once

#include <vector>

#include "commands/arch/door_geometry.h"

namespace commands::arch {

// Sliding door kinds ("Type").
inline constexpr int kSlideOutside = 0, kSlideTwo = 1, kSlideThreeTracks = 2,
                     kSlideThreeMiddleInside = 3, kSlideFour = 4, kSlideOpening = 5;
// Groups: panels, the trace of kind 0, sills, centre lines.
inline constexpr int kGroupPanel = kGroupLeaf, kGroupTrace = kGroupArc;
// The line type the trace gets when its group has no attributes of its own.
inline constexpr int kTraceLineType = 2;

struct SlideDoorSettings : WallOpeningSettings {
  SlideDoorSettings();
  int Type = kSlideOutside;
  double Door = 900.0;   // the opening width
  double Pitch = 40.0;   // signed: panel to wall face (kind 0), track to track
  double IncrementD = 1.0, IncrementPI = 1.0;

  // Every key but "Page".
  std::vector<draw::SettingBinding> Bindings();
};

// Lengths in drawing units (settings times the unit factor).
struct SlideDoorSizes {
  double pitch = 0, offset = 0;
  double r = 0;  // half the opening
};
SlideDoorSizes SizesOf(const SlideDoorSettings& s, double factor);

// The side a cursor position chooses: the jamb points and the directions
// across the wall (C0) and along it (C1), absolute degrees.
struct SlideDoorSide {
  command::Point2d p0, p1;
  double c0 = 0, c1 = 0;
};
// False when the cursor is the wall's middle.
bool ChooseSide(const SlideDoorSettings& s, const SlideDoorSizes& sizes, const DoorWall& wall,
                command::Point2d cursor, SlideDoorSide* side);

// Panels of kinds 1-4 (one when the pitch is 0).
int PanelCount(const SlideDoorSettings& s);

// Lays out the records: panels (or panel and trace, or the opening's line),
// centre lines, the jamb lines (always; the jamb copy indices point at
// them) and sills. False when they would not fit.
bool LayOutDoor(const SlideDoorSettings& s, const document::COrvaneDoc* doc, DoorRecords* door);

// Fills the coordinates for a cursor position; `ctrl` turns the way a
// kind-0 panel slides. False (nothing changed) at the middle.
bool BuildGeometry(const SlideDoorSettings& s, const SlideDoorSizes& sizes, const DoorWall& wall,
                   command::Point2d cursor, bool ctrl, DoorRecords* door);

}  // namespace commands::arch
