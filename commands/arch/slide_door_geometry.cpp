#include "commands/arch/slide_door_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/arch/plane_vectors.h"

namespace commands::arch {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
using vec::Along;
using vec::Norm;

bool HasTracks(int type) { return type >= kSlideTwo && type <= kSlideFour; }

}  // namespace

SlideDoorSettings::SlideDoorSettings() {
  Center = 1.5;
  Ltype[kGroupTrace] = kTraceLineType;
}

std::vector<draw::SettingBinding> SlideDoorSettings::Bindings() {
  std::vector<draw::SettingBinding> b = {
      {"Type", &Type, 0},          {"Door", &Door, 900},
      {"Pitch", &Pitch, 40},       {"IncrementD", &IncrementD, 1},
      {"IncrementPI", &IncrementPI, 1},
  };
  AddCommonBindings(&b, 1.5, kTraceLineType);
  return b;
}

SlideDoorSizes SizesOf(const SlideDoorSettings& s, double factor) {
  SlideDoorSizes z;
  z.pitch = s.Pitch * factor;
  z.offset = s.Offset * factor;
  z.r = s.Door * factor / 2;
  return z;
}

int PanelCount(const SlideDoorSettings& s) {
  if (!HasTracks(s.Type)) return 0;
  if (s.Pitch == 0) return 1;
  static constexpr int kPanels[] = {0, 2, 3, 3, 4, 0};
  return kPanels[s.Type];
}

bool ChooseSide(const SlideDoorSettings& s, const SlideDoorSizes& sizes, const DoorWall& wall,
                Point2d c, SlideDoorSide* side) {
  double phi = 0;
  if (!wall.CursorAngle(c, &phi)) return false;
  double c0 = 0, c1 = 0;
  if (s.Type == kSlideTwo || s.Type == kSlideThreeTracks) {
    c0 = (phi < 90 || phi >= 270) ? 90 : 270;
    c1 = c0 - 90;
  } else {
    // The half of the opening the cursor is in gives the along-wall
    // direction (the way a kind-0 panel slides), its side of the wall C0.
    c0 = phi < 180 ? 90 : 270;
    c1 = (phi < 90 || phi >= 270) ? 0 : 180;
    if (s.Type == kSlideThreeMiddleInside || s.Type == kSlideFour) c0 += 180;
  }
  const double theta = wall.Angle();
  side->c0 = Norm(c0 + theta);
  side->c1 = Norm(c1 + theta);
  const Point2d m = wall.Middle();
  side->p0 = Along(m, side->c1, -sizes.r);
  side->p1 = Along(m, side->c1, sizes.r);
  return true;
}

bool LayOutDoor(const SlideDoorSettings& s, const document::COrvaneDoc* doc, DoorRecords* door) {
  DoorLayout layout(s, doc, door);
  int centre_lines = 1;
  if (s.Type == kSlideOutside) {
    layout.Line(kGroupPanel);
    const int trace = layout.Line(kGroupTrace);
    // The trace is dashed even without attributes of its own.
    if (!s.Atrib[kGroupTrace]) door->records[trace].set_ltype(kTraceLineType);
  } else if (s.Type == kSlideOpening) {
    layout.Line(-1);  // the line across the opening: shown, never added
  } else {
    const int panels = PanelCount(s);
    for (int i = 0; i < panels; ++i) layout.Line(kGroupPanel);
    centre_lines = std::max(1, panels - 1);
  }
  if (s.CenterFlag)
    for (int i = 0; i < centre_lines; ++i) layout.Line(kGroupCentre);
  door->jamb_copy[0] = layout.Line(-1);
  door->jamb_copy[1] = layout.Line(-1);
  if (s.Sill) {
    layout.Line(kGroupSill);
    layout.Line(kGroupSill);
  }
  return layout.Finish();
}

bool BuildGeometry(const SlideDoorSettings& s, const SlideDoorSizes& z, const DoorWall& wall,
                   Point2d c, bool ctrl, DoorRecords* door) {
  SlideDoorSide w;
  if (!ChooseSide(s, z, wall, c, &w)) return false;
  Point2d o{0, 0};
  if (s.Position == 1) o = Along(o, w.c1, z.r);
  if (s.OffsetFlag) o = Along(o, w.c1, z.offset);
  Point2d p0 = vec::Add(w.p0, o), p1 = vec::Add(w.p1, o);
  const Point2d q0 = p0;
  // Only the jamb points change places: the way a kind-0 panel slides.
  if (ctrl) std::swap(p0, p1);
  const double half = wall.Thickness() / 2;
  const double pitch = z.pitch;
  const double overlap = std::fabs(pitch);

  PrimitiveRecord* r = door->records.data();
  int n = 0;
  const int panels = PanelCount(s);
  double step = z.r;  // centre lines stand at these steps from Q0
  int centre_lines = 1;
  if (s.Type == kSlideOutside) {
    const double a = half + pitch;
    SetLinePoints(&r[n++], Along(p0, w.c0, a), Along(p1, w.c0, a));
    SetLinePoints(&r[n++], Along(p1, w.c0, a),
                  Along(vec::Add(p1, vec::Sub(p1, p0)), w.c0, a));
  } else if (s.Type == kSlideOpening || panels == 1) {
    SetLinePoints(&r[n++], p0, p1);
  } else {
    const double t = s.Type == kSlideThreeTracks ? pitch : pitch / 2;
    const double width = 2 * z.r / panels;
    Point2d start[4], end[4];
    start[0] = Along(q0, w.c0, t);
    for (int i = 0; i < panels; ++i) {
      end[i] = Along(start[i], w.c1, width);
      if (i + 1 == panels) break;
      // The next panel is on the next track in, except the third of kind 3
      // (back on the first track) and the inner pair of kind 4.
      double across = -pitch;
      if (s.Type == kSlideThreeMiddleInside && i == 1) across = pitch;
      if (s.Type == kSlideFour && i == 1) across = 0;
      if (s.Type == kSlideFour && i == 2) across = pitch;
      start[i + 1] = Along(end[i], w.c0, across);
    }
    // Neighbours overlap by the pitch; the inner pair of kind 4 meets.
    for (int i = 0; i < panels; ++i) {
      bool at_start = i > 0, at_end = i + 1 < panels;
      if (s.Type == kSlideFour) {
        at_start = i % 2 == 1;
        at_end = i % 2 == 0;
      }
      if (at_start) start[i] = Along(start[i], w.c1, -overlap);
      if (at_end) end[i] = Along(end[i], w.c1, overlap);
      SetLinePoints(&r[n++], start[i], end[i]);
    }
    step = width;
    centre_lines = panels - 1;
  }
  if (s.CenterFlag) {
    for (int j = 0; j < centre_lines; ++j) {
      const Point2d at = Along(q0, w.c1, (j + 1) * step);
      double l = s.Center * half;
      // The outer joints of kind 4 stay within the wall faces.
      if (s.Type == kSlideFour && centre_lines == 3 && j != 1 && s.Center > 1.0) l = half;
      SetLinePoints(&r[n++], Along(at, w.c0, l), Along(at, w.c0, -l));
    }
  }
  SetLinePoints(&door->j0, Along(p0, w.c0, half), Along(p0, w.c0, -half));
  SetLinePoints(&door->j1, Along(p1, w.c0, half), Along(p1, w.c0, -half));
  r[n++] = door->j0;
  r[n++] = door->j1;
  if (s.Sill) n = SetSillLines(door, n);
  return true;
}

}  // namespace commands::arch
