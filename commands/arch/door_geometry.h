// The door symbol of DOOR: its settings (section "Door"), the swing a
// cursor position chooses and the records of the door for three points.
// Everything here is a pure function of the two wall points, the cursor,
// the settings and the control key, so the preview and the placed door are
// the same records.
#pragma once

#include <array>
#include <vector>

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::arch {

// The end points of a line record.
command::Point2d LineStartOf(const geometry::PrimitiveRecord& line);
command::Point2d LineEndOf(const geometry::PrimitiveRecord& line);
void SetLinePoints(geometry::PrimitiveRecord* line, command::Point2d a, command::Point2d b);

// Door kinds ("Type").
inline constexpr int kSwingDoor = 0, kDoubleActingDoor = 1, kFoldingDoor = 2,
                     kDoubleFoldingDoor = 3, kOpeningOnly = 4;
// Attribute groups: leaves and closing line, swing arcs, sills, centre line.
inline constexpr int kGroupLeaf = 0, kGroupArc = 1, kGroupSill = 2, kGroupCentre = 3;

// What doors and sliding doors share: the offset along the wall, the
// group number, the centre line, the reference point, the envelope and
// sill options and the attributes of the four groups.
struct WallOpeningSettings {
  int OffsetFlag = 0;
  double Offset = 0.0;
  int Group = 0, GroupNo = 1, GroupCont = 0;
  double IncrementOF = 1.0;
  int IncrementG = 1;
  int CenterFlag = 0;
  double Center = 2.0;
  int Position = 0, Close = 0, Sill = 0;
  double IncrementCE = 1.0;
  // Groups A-D: own attributes on, and layer, colour, line type, width.
  std::array<int, 4> Atrib{}, Layer{1, 1, 1, 1}, Color{1, 1, 1, 1}, Ltype{1, 1, 1, 1},
      Width{1, 1, 1, 1};
  std::array<int, 4> IncLayer{1, 1, 1, 1}, IncColor{1, 1, 1, 1}, IncLtype{1, 1, 1, 1},
      IncWidth{1, 1, 1, 1};

 protected:
  // The keys of these values, with the defaults of a fresh installation.
  void AddCommonBindings(std::vector<draw::SettingBinding>* b, double centre_default,
                         int arc_ltype_default);
};

struct DoorSettings : WallOpeningSettings {
  int Type = kSwingDoor, Door2Flag = 0;
  double Door1 = 800.0, Door2 = 400.0;
  double IncrementD1 = 1.0, IncrementD2 = 1.0;
  double DAngle = 90.0;
  int Lead = 0;
  double IncrementDA = 15.0;

  // Every key but "Page".
  std::vector<draw::SettingBinding> Bindings();
};

// Lengths of a door in drawing units (settings times the unit factor).
struct DoorSizes {
  double w0 = 0, w1 = 0, offset = 0;
  double r = 0;  // half the opening
};
DoorSizes SizesOf(const DoorSettings& s, double factor);

// The swing a cursor position chooses: hinge points and the angles (all
// absolute degrees) of the two arcs, the side and along-wall directions
// and the leaves.
struct DoorSwing {
  command::Point2d p0, p1;
  double a[2] = {0, 0}, b[2] = {0, 0};
  double c0 = 0, c1 = 0;
  double d[2] = {0, 0};
};

// The wall as the first two clicks give it.
struct DoorWall {
  command::Point2d p1, p2;
  double Thickness() const;
  command::Point2d Middle() const;
  // Direction of the wall: the angle of p2 - p1 minus 90, in 0..360.
  double Angle() const;
  // The cursor's direction from the middle relative to the wall's, in
  // 0..360 (which side and which half of the opening it lies in); false at
  // the middle itself.
  bool CursorAngle(command::Point2d cursor, double* phi) const;
};

// False when the cursor is the wall's middle (no side to open to).
bool ChooseSwing(const DoorSettings& s, const DoorSizes& sizes, const DoorWall& wall,
                 command::Point2d cursor, DoorSwing* swing);

// The records of a door or sliding door: a fixed buffer laid out once per placement (types,
// counts, attributes) whose coordinates every cursor move fills in.
inline constexpr int kDoorRecords = 20;
struct DoorRecords {
  std::array<geometry::PrimitiveRecord, kDoorRecords> records{};
  int count = 0;                  // records before the end marker
  std::array<int, 2> jamb_copy{-1, -1};
  geometry::PrimitiveRecord j0, j1;  // the jamb lines across the wall
};

// Gives the record the drawing's current attributes and, when the group's
// own attributes are on, the group's values that are above 0.
void ApplyGroupAttributes(const WallOpeningSettings& s, const document::COrvaneDoc* doc, int group,
                          geometry::PrimitiveRecord* record);

// Lays records out one after another, each with its group's attributes,
// its type and its record count; starts with the jamb lines in the
// current attributes and no jamb copies.
class DoorLayout {
 public:
  DoorLayout(const WallOpeningSettings& s, const document::COrvaneDoc* doc, DoorRecords* door);
  // A line of group 0-3 (-1: the current attributes); its index.
  int Line(int group);
  // An arc: two records, the second a CMARK.
  void Arc(int group);
  // Puts the end marker; false when no room is left behind it for the
  // two jamb lines of a cut wall.
  bool Finish();

 private:
  const WallOpeningSettings& s_;
  const document::COrvaneDoc* doc_;
  DoorRecords* door_;
  int n_ = 0;
};

// The two sill lines at records n and n + 1, along both wall faces from
// jamb line to jamb line; the index after them.
int SetSillLines(DoorRecords* door, int n);

// Lays out the records for the settings (the jamb lines get the current
// attributes); false when they would not fit.
bool LayOutDoor(const DoorSettings& s, const document::COrvaneDoc* doc, DoorRecords* door);

// Fills the coordinates for a cursor position; `ctrl` hinges the door on
// the other jamb. False (nothing changed) when the cursor is the middle.
bool BuildGeometry(const DoorSettings& s, const DoorSizes& sizes, const DoorWall& wall,
                   command::Point2d cursor, bool ctrl, DoorRecords* door);

}  // namespace commands::arch
