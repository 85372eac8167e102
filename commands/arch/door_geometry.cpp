/*
 * Turns door settings, a wall and a cursor position into the drawing records of an opening with
 * its leaves, swing arcs, centre line and sills. LayOutDoor goes first: it reserves the records
 * and gives them their types and attributes. BuildGeometry then fills in the coordinates, and can
 * do so again on the same records for another cursor position. The two share no index table: each
 * walks the records in the same order from the same settings, so a change to the sequence in one
 * needs the same change in the other. Angles are in degrees throughout.
 */
#include "commands/arch/door_geometry.h"

#include <cmath>
#include <utility>

#include "commands/arch/plane_vectors.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"

namespace commands::arch {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

using vec::Add;
using vec::kDegree;
using vec::Norm;
using vec::Scale;
using vec::Sub;
using vec::Unit;

// Writes the shape alone; type and attributes stay as DoorLayout::Arc left them.
void SetArc(PrimitiveRecord* r, Point2d centre, double radius, double start, double end) {
  Set(r, circle::x, centre.x);
  Set(r, circle::y, centre.y);
  Set(r, circle::r, radius);
  Set(r, circle::sdeg, start);
  Set(r, circle::edeg, end);
}

// Key names of the attribute groups, A to D.
constexpr const char* kAtribKeys[4] = {"AtribA", "AtribB", "AtribC", "AtribD"};
// Like the other key tables here, indexed by group in the order of the settings arrays, so entry g
// must belong to group g in each of them.
constexpr const char* kLayerKeys[4] = {"ALayer", "BLayer", "CLayer", "DLayer"};
constexpr const char* kColorKeys[4] = {"AColor", "BColor", "CColor", "DColor"};
constexpr const char* kLtypeKeys[4] = {"ALtype", "BLtype", "CLtype", "DLtype"};
constexpr const char* kWidthKeys[4] = {"AWidth", "BWidth", "CWidth", "DWidth"};
constexpr const char* kIncLayerKeys[4] = {"IncrementAL", "IncrementBL", "IncrementCL",
                                          "IncrementDL"};
constexpr const char* kIncColorKeys[4] = {"IncrementAC", "IncrementBC", "IncrementCC",
                                          "IncrementDC"};
constexpr const char* kIncLtypeKeys[4] = {"IncrementAT", "IncrementBT", "IncrementCT",
                                          "IncrementDT"};
constexpr const char* kIncWidthKeys[4] = {"IncrementAW", "IncrementBW", "IncrementCW",
                                          "IncrementDW"};

// The kinds whose opening grows with a second leaf; for the others SizesOf ignores Door2Flag.
bool HasLeaves(int type) { return type == kSwingDoor || type == kDoubleActingDoor; }

}  // namespace

Point2d LineStartOf(const PrimitiveRecord& r) { return {Get(&r, line::x1), Get(&r, line::y1)}; }
Point2d LineEndOf(const PrimitiveRecord& r) { return {Get(&r, line::x2), Get(&r, line::y2)}; }
void SetLinePoints(PrimitiveRecord* r, Point2d a, Point2d b) {
  Set(r, line::x1, a.x);
  Set(r, line::y1, a.y);
  Set(r, line::x2, b.x);
  Set(r, line::y2, b.y);
}

// Each binding takes the address of a member of this object, so the list is for use while the
// object stays in place. The third value is the default; the arc group has its own line type
// default.
void WallOpeningSettings::AddCommonBindings(std::vector<draw::SettingBinding>* b,
                                            double centre_default, int arc_ltype_default) {
  const draw::SettingBinding common[] = {
      {"OffsetFlag", &OffsetFlag, 0},   {"Offset", &Offset, 0},
      {"Group", &Group, 0},             {"GroupNo", &GroupNo, 1},
      {"GroupCont", &GroupCont, 0},     {"IncrementOF", &IncrementOF, 1},
      {"IncrementG", &IncrementG, 1},   {"CenterFlag", &CenterFlag, 0},
      {"Center", &Center, centre_default}, {"Position", &Position, 0},
      {"Close", &Close, 0},             {"Sill", &Sill, 0},
      {"IncrementCE", &IncrementCE, 1},
  };
  b->insert(b->end(), std::begin(common), std::end(common));
  for (int g = 0; g < 4; ++g) {
    b->push_back({kAtribKeys[g], &Atrib[g], 0});
    b->push_back({kLayerKeys[g], &Layer[g], 1});
    b->push_back({kColorKeys[g], &Color[g], 1});
    b->push_back({kLtypeKeys[g], &Ltype[g], g == kGroupArc ? double(arc_ltype_default) : 1.0});
    b->push_back({kWidthKeys[g], &Width[g], 1});
    b->push_back({kIncLayerKeys[g], &IncLayer[g], 1});
    b->push_back({kIncColorKeys[g], &IncColor[g], 1});
    b->push_back({kIncLtypeKeys[g], &IncLtype[g], 1});
    b->push_back({kIncWidthKeys[g], &IncWidth[g], 1});
  }
}

std::vector<draw::SettingBinding> DoorSettings::Bindings() {
  std::vector<draw::SettingBinding> b = {
      {"Type", &Type, 0},           {"Door2Flag", &Door2Flag, 0},
      {"Door1", &Door1, 800},       {"Door2", &Door2, 400},
      {"IncrementD1", &IncrementD1, 1}, {"IncrementD2", &IncrementD2, 1},
      {"DAngle", &DAngle, 90},      {"Lead", &Lead, 0},
      {"IncrementDA", &IncrementDA, 15},
  };
  AddCommonBindings(&b, 2.0, 1);
  return b;
}

// r is half the clear opening. With factor 1, leaves of 800 and 400 give r = 600; without the
// second leaf r = 400.
DoorSizes SizesOf(const DoorSettings& s, double factor) {
  DoorSizes z;
  z.w0 = s.Door1 * factor;
  z.w1 = s.Door2 * factor;
  z.offset = s.Offset * factor;
  z.r = (s.Door2Flag && HasLeaves(s.Type)) ? (z.w0 + z.w1) / 2 : z.w0 / 2;
  return z;
}

double DoorWall::Thickness() const { return std::hypot(p2.x - p1.x, p2.y - p1.y); }
Point2d DoorWall::Middle() const { return {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}; }
// p1 to p2 runs across the wall, so a quarter turn back gives the direction along it: p1 (0,0) and
// p2 (0,100) give 0. Swapping the points turns the result by 180.
double DoorWall::Angle() const {
  return Norm(geometry::CalcAngleDeg(p2.x - p1.x, p2.y - p1.y) - 90);
}

// The cursor's direction from the wall's middle, measured from the wall direction. A cursor
// exactly on the middle has no direction: the result is false and phi is not written.
bool DoorWall::CursorAngle(Point2d c, double* phi) const {
  const Point2d m = Middle();
  if (c.x == m.x && c.y == m.y) return false;
  *phi = Norm(geometry::CalcAngleDeg(c.x - m.x, c.y - m.y) - Angle());
  if (*phi >= 360) *phi -= 360;  // a hair below the wall direction is the direction
  return true;
}

// Picks the swing from the quadrant the cursor is in. For leaf i, a and b are the start and end of
// the arc and d the direction of the open leaf; c0 points across the wall to the swing side and c1
// along it to the cursor's half. All are worked out relative to the wall first and turned by its
// angle at the end.
bool ChooseSwing(const DoorSettings& s, const DoorSizes& sizes, const DoorWall& wall,
                 Point2d c, DoorSwing* w) {
  const Point2d m = wall.Middle();
  double phi = 0;
  if (!wall.CursorAngle(c, &phi)) return false;
  const double theta = wall.Angle();
  // The opening angle setting counts for the swing door alone; the other kinds work with quarter
  // turns.
  const double a = s.Type == kSwingDoor ? s.DAngle : 90.0;
  if (s.Type == kDoubleActingDoor) {
    // Half circles, as the leaf passes through the wall. With the cursor at 0 to 90 or 270 to 360,
    // the first arc runs from 270 to 450, that is through 0, and the second through 180.
    const double v = (phi < 90 || phi >= 270) ? 270 : 90;
    w->a[0] = v;
    w->b[0] = v + 180;
    w->a[1] = v + 180;
    w->b[1] = v + 360;
    w->c0 = 90;
    w->c1 = v == 270 ? 0 : 180;
    w->d[0] = w->d[1] = 0;
  } else {
    struct Row {
      double a0, a1, b0, b1, c0, c1, d0, d1;
    };
    Row r;
    // Example with phi 45 and a 60: the first arc runs from 0 to 60 with its leaf at 60, the
    // second from 120 to 180 with its leaf at 120, so both close onto the opening line.
    if (phi < 90) {
      r = {0, 180 - a, a, 180, 90, 0, a, 180 - a};
    } else if (phi < 180) {
      r = {180 - a, 0, 180, a, 90, 180, 180 - a, a};
    } else if (phi < 270) {
      r = {180, -a, a + 180, 0, 270, 180, a + 180, 360 - a};
    } else {
      r = {-a, 180, 0, a + 180, 270, 0, 360 - a, a + 180};
    }
    w->a[0] = r.a0;
    w->a[1] = r.a1;
    w->b[0] = r.b0;
    w->b[1] = r.b1;
    w->c0 = r.c0;
    w->c1 = r.c1;
    w->d[0] = r.d0;
    w->d[1] = r.d1;
  }
  for (double* angle : {&w->a[0], &w->a[1], &w->b[0], &w->b[1], &w->c0, &w->c1, &w->d[0],
                        &w->d[1]})
    *angle = Norm(*angle + theta);
  // Needs c1 with the wall angle already added. p0, the first leaf's hinge side, is the end away
  // from the cursor.
  w->p0 = Sub(m, Scale(Unit(w->c1), sizes.r));
  w->p1 = Add(m, Scale(Unit(w->c1), sizes.r));
  return true;
}

// Starts from the document's current attributes and overrides them only where the group is
// switched on and its value is above 0. Group -1 means current attributes throughout.
void ApplyGroupAttributes(const WallOpeningSettings& s, const document::COrvaneDoc* doc, int group,
                          PrimitiveRecord* r) {
  if (doc) doc->GetCurrentAttributes(r);
  if (group < 0 || group > 3 || !s.Atrib[group]) return;
  if (s.Layer[group] > 0) geometry::SetPrimitiveLayer(s.Layer[group], r);
  if (s.Color[group] > 0) r->set_color(static_cast<std::uint8_t>(s.Color[group]));
  if (s.Ltype[group] > 0) r->set_ltype(static_cast<std::uint8_t>(s.Ltype[group]));
  if (s.Width[group] > 0) r->set_width(static_cast<std::uint8_t>(s.Width[group]));
}

// The jambs start on one wall face and end on the other, so joining starts and ends gives a line
// along each face. j0 and j1 must be set before. Returns the next free index.
int SetSillLines(DoorRecords* door, int n) {
  SetLinePoints(&door->records[n], LineStartOf(door->j0), LineStartOf(door->j1));
  SetLinePoints(&door->records[n + 1], LineEndOf(door->j0), LineEndOf(door->j1));
  return n + 2;
}

// Clears whatever an earlier layout left. A jamb_copy of -1 means the records hold no copy of that
// jamb.
DoorLayout::DoorLayout(const WallOpeningSettings& s, const document::COrvaneDoc* doc,
                       DoorRecords* door)
    : s_(s), doc_(doc), door_(door) {
  door->records.fill(PrimitiveRecord{});
  door->jamb_copy = {-1, -1};
  for (PrimitiveRecord* j : {&door->j0, &door->j1}) {
    j->Clear();
    ApplyGroupAttributes(s, doc, -1, j);
    j->set_type(geometry::OBJ_LINE);
    j->set_nrec(1);
  }
}

int DoorLayout::Line(int group) {
  if (n_ >= kDoorRecords) return n_;  // Finish refuses it
  PrimitiveRecord& r = door_->records[n_];
  ApplyGroupAttributes(s_, doc_, group, &r);
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  return n_++;
}

// An arc takes two records, the second a continuation mark. When only one is left, the count is
// set to full so that Finish fails instead of leaving half an arc.
void DoorLayout::Arc(int group) {
  if (n_ + 1 >= kDoorRecords) {
    n_ = kDoorRecords;
    return;
  }
  PrimitiveRecord& r = door_->records[n_];
  ApplyGroupAttributes(s_, doc_, group, &r);
  r.set_type(geometry::OBJ_ARC);
  r.set_nrec(2);
  door_->records[n_ + 1].set_type(geometry::CMARK);
  n_ += 2;
}

bool DoorLayout::Finish() {
  // Room for the two jamb lines of a cut wall and the end marker.
  if (n_ + 3 > kDoorRecords) return false;
  door_->records[n_] = geometry::EndMarkerRecord();
  // The count leaves out the end marker.
  door_->count = n_;
  return true;
}

bool LayOutDoor(const DoorSettings& s, const document::COrvaneDoc* doc, DoorRecords* door) {
  DoorLayout layout(s, doc, door);
  // The opening line is there with or without Lead, which changes its attributes but not the
  // indexes after it.
  layout.Line(s.Lead ? kGroupLeaf : -1);
  switch (s.Type) {
    case kSwingDoor:
    case kDoubleActingDoor:
      for (int leaf = 0; leaf < (s.Door2Flag ? 2 : 1); ++leaf) {
        layout.Arc(kGroupArc);
        layout.Line(kGroupLeaf);
      }
      break;
    case kFoldingDoor:
      layout.Line(kGroupLeaf);
      layout.Line(kGroupLeaf);
      break;
    case kDoubleFoldingDoor:
      for (int i = 0; i < 4; ++i) layout.Line(kGroupLeaf);
      break;
    default:
      door->jamb_copy[0] = layout.Line(-1);
      door->jamb_copy[1] = layout.Line(-1);
      break;
  }
  // For these three kinds the jamb copies come with the centre line; the default kind has placed
  // its own above, and the double acting door gets none.
  if (s.CenterFlag) {
    layout.Line(kGroupCentre);
    if (s.Type == kSwingDoor || s.Type == kFoldingDoor || s.Type == kDoubleFoldingDoor) {
      door->jamb_copy[0] = layout.Line(-1);
      door->jamb_copy[1] = layout.Line(-1);
    }
  }
  if (s.Sill) {
    layout.Line(kGroupSill);
    layout.Line(kGroupSill);
  }
  return layout.Finish();
}

// Expects records laid out by LayOutDoor with the same settings; it does not check for room
// itself. When the cursor is on the wall's middle it returns false before touching the records.
bool BuildGeometry(const DoorSettings& s, const DoorSizes& z, const DoorWall& wall,
                   Point2d c, bool ctrl, DoorRecords* door) {
  DoorSwing w;
  if (!ChooseSwing(s, z, wall, c, &w)) return false;
  double sign = 15, k = 0;
  // Moves the first leaf to the other jamb. Arcs and leaf directions are swapped along with the
  // points so that each leaf still closes across the opening; c1 stays, so sign and k mirror the
  // folding leaves instead.
  if (ctrl) {
    std::swap(w.p0, w.p1);
    std::swap(w.a[0], w.a[1]);
    std::swap(w.b[0], w.b[1]);
    std::swap(w.d[0], w.d[1]);
    sign = -15;
    k = 180;
  }
  const Point2d along = Unit(w.c1);
  Point2d o{0, 0};
  // Shifts the opening by half its width, which puts the jamb away from the cursor on the wall's
  // middle, with ctrl too. An offset likewise counts towards the cursor's half.
  if (s.Position == 1) o = Add(o, Scale(along, z.r));
  if (s.OffsetFlag) o = Add(o, Scale(along, z.offset));
  w.p0 = Add(w.p0, o);
  w.p1 = Add(w.p1, o);
  const double half = wall.Thickness() / 2;
  const Point2d d = Scale(Unit(w.c0), half);
  SetLinePoints(&door->j0, Sub(w.p0, d), Add(w.p0, d));
  SetLinePoints(&door->j1, Sub(w.p1, d), Add(w.p1, d));

  PrimitiveRecord* r = door->records.data();
  int n = 0;
  SetLinePoints(&r[n++], w.p0, w.p1);
  // Hinges lie on the wall's axis unless moved to the face on the swing side below; the double
  // acting door keeps them on the axis.
  Point2d h[2] = {w.p0, w.p1};
  if (s.Type == kSwingDoor || s.Type == kDoubleFoldingDoor) {
    h[0] = Add(w.p0, d);
    h[1] = Add(w.p1, d);
  } else if (s.Type == kFoldingDoor) {
    h[0] = Add(w.p0, d);
  }
  const double width[2] = {z.w0, z.w1};
  const double cos75 = std::cos(75 * kDegree);
  switch (s.Type) {
    case kSwingDoor:
    case kDoubleActingDoor:
      for (int i = 0; i < (s.Door2Flag ? 2 : 1); ++i) {
        SetArc(&r[n], h[i], width[i], w.a[i], w.b[i]);
        n += 2;
        if (s.Type == kSwingDoor) {
          SetLinePoints(&r[n++], h[i], Add(h[i], Scale(Unit(w.d[i]), width[i])));
        } else {
          // The leaf is drawn open to both sides, so the line is twice its width long.
          const Point2d across = Scale(Unit(w.c0), width[i]);
          SetLinePoints(&r[n++], Add(h[i], across), Sub(h[i], across));
        }
      }
      break;
    case kFoldingDoor: {
      // The folded leaf stands 15 degrees off the perpendicular, on whichever side lies within the
      // swing arc. With c0 at 90 and an arc from 0 to 90 that is 75; with an arc from 90 to 180 it
      // is 105.
      const double g = geometry::IsAngleOnArc(w.a[0], w.b[0], w.c0 - sign) ? w.c0 - sign
                                                                          : w.c0 + sign;
      const Point2d f = Add(h[0], Scale(Unit(g), z.w0 / 2));
      SetLinePoints(&r[n++], h[0], f);
      // Two halves of w0 / 2 at 75 degrees to the wall span w0 * cos75, so the second half ends
      // back on the wall face: for 800, about 207 from the hinge.
      SetLinePoints(&r[n++], f, Add(h[0], Scale(Unit(w.c1 + k), z.w0 * cos75)));
      break;
    }
    case kDoubleFoldingDoor:
      for (int i = 0; i < 2; ++i) {
        const double g = geometry::IsAngleOnArc(w.a[i], w.b[i], w.c0 - sign) ? w.c0 - sign
                                                                            : w.c0 + sign;
        // Each side takes half the width and folds it once, hence quarters: 800 gives four pieces
        // of 200. The 180 * i below points the second side back towards the first.
        const Point2d f = Add(h[i], Scale(Unit(g), z.w0 / 4));
        SetLinePoints(&r[n++], h[i], f);
        SetLinePoints(&r[n++], f, Add(h[i], Scale(Unit(w.c1 + k + 180 * i), z.w0 / 2 * cos75)));
      }
      break;
    default:
      SetLinePoints(&r[n++], LineStartOf(door->j0), LineEndOf(door->j0));
      SetLinePoints(&r[n++], LineStartOf(door->j1), LineEndOf(door->j1));
      break;
  }
  if (s.CenterFlag) {
    const Point2d m = Add(wall.Middle(), o);
    // Center scales half the wall thickness: a wall of 100 with Center 2 gives a line of 200,
    // reaching 50 past each face.
    const Point2d l = Scale(Unit(w.c0), s.Center * half);
    SetLinePoints(&r[n++], Add(m, l), Sub(m, l));
    if (s.Type == kSwingDoor || s.Type == kFoldingDoor || s.Type == kDoubleFoldingDoor) {
      // Copies whole records, attributes included, into the places LayOutDoor reserved after the
      // centre line.
      r[n++] = door->j0;
      r[n++] = door->j1;
    }
  }
  if (s.Sill) n = SetSillLines(door, n);
  return true;
}

}  // namespace commands::arch
