/*
 * Tests doors from the bare geometry up to the dialog. The geometry tests lay out a DoorRecords,
 * fill it for a cursor position and compare arcs, leaves and jambs with worked coordinates. The
 * wall cut tests put lines and polylines into a real document, run WallCut over them and inspect
 * the surviving pieces, the selection and the undo steps. The command tests place doors with three
 * clicks, two for the wall faces and one for the opening side, and the dialog tests check which
 * entries are enabled, refused or stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/door_command.h"
#include "commands/arch/door_geometry.h"
#include "commands/arch/door_wall_cut.h"
#include "commands/arch/tests/door_test_support.h"
#include "commands/arch/tests/view_picks.h"
#include "commands/draw/tests/draw_test_support.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"

namespace commands::arch {
namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

using testing_support::ExpectLine;
using testing_support::kWall;
using testing_support::Seg;

// Arcs use the circle field names for centre and radius. An assertion that fails here ends this
// helper, not the test that called it.
void ExpectArc(const PrimitiveRecord* r, double cx, double cy, double radius, double s,
               double e, const char* what) {
  ASSERT_EQ(r->type(), geometry::OBJ_ARC) << what;
  EXPECT_NEAR(Get(r, circle::x), cx, 1e-6) << what;
  EXPECT_NEAR(Get(r, circle::y), cy, 1e-6) << what;
  EXPECT_NEAR(Get(r, circle::r), radius, 1e-6) << what;
  // Angles are compared modulo 360, so an arc ending at 360 degrees matches one stored as ending
  // at 0.
  EXPECT_NEAR(std::fmod(Get(r, circle::sdeg), 360.0), std::fmod(s, 360.0), 1e-6) << what;
  EXPECT_NEAR(std::fmod(Get(r, circle::edeg), 360.0), std::fmod(e, 360.0), 1e-6) << what;
}


// LayOutDoor must run before BuildGeometry on the same DoorRecords. The null document keeps any
// drawing out of it. Both calls are expected to succeed, so a cursor position that is refused has
// to be tested without this helper.
DoorRecords Build(const DoorSettings& s, Point2d cursor, bool ctrl) {
  DoorRecords door;
  EXPECT_TRUE(LayOutDoor(s, nullptr, &door));
  EXPECT_TRUE(BuildGeometry(s, SizesOf(s, 1.0), kWall, cursor, ctrl, &door));
  return door;
}

// ----- Geometry

TEST(DoorGeometry, SwingDoorOpensTowardTheCursorInEveryQuadrant) {
  // Swing table rows for a = 90: hinge away from the cursor along the wall,
  // arc on the cursor's face, leaf ending at the arc's end.
  struct Case {
    Point2d cursor;
    bool ctrl;
    // The opening is 800 wide and centred on x = 0, which puts the hinges at -400 and 400. The
    // leaf is as long as the opening: from the face at y = 200 it ends at 1000, from the face at y
    // = 0 at -800.
    double hx, hy, start, end, leaf_x, leaf_y;
  } cases[] = {
      {{100, 300}, false, -400, 200, 0, 90, -400, 1000},    // 0 <= phi < 90
      {{-100, 300}, false, 400, 200, 90, 180, 400, 1000},   // 90 <= phi < 180
      {{-100, -100}, false, 400, 0, 180, 270, 400, -800},   // 180 <= phi < 270
      {{100, -100}, false, -400, 0, 270, 360, -400, -800},  // 270 <= phi < 360
      // The control key hinges it on the other jamb.
      {{100, 300}, true, 400, 200, 90, 180, 400, 1000},
      {{100, -100}, true, 400, 0, 180, 270, 400, -800},
  };
  // The defaults describe a single swing door 800 wide that opens 90 degrees.
  DoorSettings s;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y << " ctrl " << c.ctrl);
    const DoorRecords door = Build(s, c.cursor, c.ctrl);
    ASSERT_EQ(door.count, 4);  // closing line, arc (2), leaf
    ExpectArc(&door.records[1], c.hx, c.hy, 800, c.start, c.end, "arc");
    ExpectLine(door.records[3], {c.hx, c.hy, c.leaf_x, c.leaf_y}, "leaf");
  }
}

TEST(DoorGeometry, OpeningAngleAndJambs) {
  DoorSettings s;
  s.DAngle = 45;
  DoorRecords door = Build(s, {100, 300}, false);
  ExpectArc(&door.records[1], -400, 200, 800, 0, 45, "arc");
  // About 565.69, so the leaf ends near (165.69, 765.69).
  const double c = 800 * std::cos(M_PI / 4);
  ExpectLine(door.records[3], {-400, 200, -400 + c, 200 + c}, "leaf at 45");
  // The jambs cross the wall from the first face to the second and do not depend on the opening
  // angle.
  ExpectLine(door.j0, {-400, 0, -400, 200}, "J0");
  ExpectLine(door.j1, {400, 0, 400, 200}, "J1");
  // 180 degrees: a half circle, the leaf lying along the wall.
  s.DAngle = 180;
  door = Build(s, {100, 300}, false);
  ExpectArc(&door.records[1], -400, 200, 800, 0, 180, "half circle");
  ExpectLine(door.records[3], {-400, 200, -1200, 200}, "leaf along the wall");
}

TEST(DoorGeometry, TwoLeavesAndTheZeroSecondLeaf) {
  DoorSettings s;
  s.Door2Flag = 1;
  s.Door1 = 600;
  s.Door2 = 200;
  DoorRecords door = Build(s, {100, 300}, false);
  // R = (600 + 200) / 2: jambs at -400 and 400.
  ASSERT_EQ(door.count, 7);
  // Each leaf takes three records, two for its arc and one for its line. After the closing line at
  // 0, the first leaf fills 1 to 3 and the second 4 to 6.
  ExpectArc(&door.records[1], -400, 200, 600, 0, 90, "first arc");
  ExpectArc(&door.records[4], 400, 200, 200, 90, 180, "second arc");
  ExpectLine(door.records[6], {400, 200, 400, 400}, "second leaf");
  // A second leaf of 0: the first spans the opening, the second is empty.
  s.Door1 = 800;
  // The jambs stay put, as (800 + 0) / 2 is still 400, and the second leaf keeps its place in the
  // layout with a radius of 0.
  s.Door2 = 0;
  door = Build(s, {100, 300}, false);
  ExpectArc(&door.records[1], -400, 200, 800, 0, 90, "whole opening");
  EXPECT_EQ(Get(&door.records[4], circle::r), 0.0);
}

TEST(DoorGeometry, DoubleActingLeafCrossesTheWall) {
  DoorSettings s;
  s.Type = kDoubleActingDoor;
  const DoorRecords door = Build(s, {100, 300}, false);
  // Pivot on the centre line; half-circle swing from 270 to 90.
  ExpectArc(&door.records[1], -400, 100, 800, 270, 90, "swing");
  // The pivot lies midway between the faces, at y = 100, and the leaf reaches 800 each way: 100 +
  // 800 = 900 and 100 - 800 = -700.
  ExpectLine(door.records[3], {-400, 900, -400, -700}, "leaf through the pivot");
}

TEST(DoorGeometry, FoldingPanelsFoldTowardTheOtherJambWithControl) {
  DoorSettings s;
  s.Type = kFoldingDoor;
  const double c75 = 800 * std::cos(75 * M_PI / 180);
  // Each of the two panels is half the opening long.
  const double half = 400;
  DoorRecords door = Build(s, {100, 300}, false);
  // Panel 1 from the hinge at 75 degrees, panel 2 back to the wall face.
  const double fx = -400 + half * std::cos(75 * M_PI / 180);
  // The fold lies at about (-296.47, 586.37). The second panel mirrors the first about it and
  // meets the face again at x = -400 + 207.06, about -192.94.
  const double fy = 200 + half * std::sin(75 * M_PI / 180);
  ExpectLine(door.records[1], {-400, 200, fx, fy}, "panel 1");
  ExpectLine(door.records[2], {fx, fy, -400 + c75, 200}, "panel 2");
  door = Build(s, {100, 300}, true);
  // The mirror image of the first case: 180 - 75 = 105 degrees, measured from the hinge at x =
  // 400.
  const double gx = 400 + half * std::cos(105 * M_PI / 180);
  ExpectLine(door.records[1], {400, 200, gx, fy}, "panel 1, other jamb");
  ExpectLine(door.records[2], {gx, fy, 400 - c75, 200}, "panel 2, other jamb");
  // Double folding: four panels of W0 / 4 folding toward the middle.
  s.Type = kDoubleFoldingDoor;
  door = Build(s, {100, 300}, false);
  ASSERT_EQ(door.count, 5);
  for (int i = 1; i <= 4; ++i) {
    const PrimitiveRecord& r = door.records[i];
    const double len = std::hypot(Get(&r, line::x2) - Get(&r, line::x1),
                                  Get(&r, line::y2) - Get(&r, line::y1));
    // Only panels 1 and 3, the ones that start at a jamb, are measured: 800 / 4 = 200.
    if (i % 2 == 1) EXPECT_NEAR(len, 200, 1e-6) << i;
  }
  EXPECT_LT(Get(&door.records[2], line::x2), 0);  // first leaf ends left of the middle
  EXPECT_GT(Get(&door.records[4], line::x2), 0);
}

TEST(DoorGeometry, OptionsPositionOffsetCentreAndSills) {
  DoorSettings s;
  s.Type = kOpeningOnly;
  s.Position = 1;
  s.OffsetFlag = 1;
  s.Offset = 100;
  s.CenterFlag = 1;
  s.Sill = 1;
  const DoorRecords door = Build(s, {100, 300}, false);
  // The clicked centre is the hinge end, then 100 further along.
  ExpectLine(door.j0, {100, 0, 100, 200}, "J0");
  // The opening runs its full 800 from the first jamb, 100 + 800 = 900, instead of being centred
  // on the click.
  ExpectLine(door.j1, {900, 0, 900, 200}, "J1");
  ASSERT_EQ(door.count, 6);
  // Holds the index of the record that repeats J0 as a drawn line, here the one right after the
  // closing line. Records 1 and 2 are the two jamb lines, 3 the centre line, 4 and 5 the sills.
  EXPECT_EQ(door.jamb_copy[0], 1);
  ExpectLine(door.records[1], {100, 0, 100, 200}, "jamb line of the opening");
  // Centred on the opening, at x = (100 + 900) / 2 = 500, and on the wall, at y = 100, with 200 on
  // either side.
  ExpectLine(door.records[3], {500, 300, 500, -100}, "centre line, twice the thickness");
  ExpectLine(door.records[4], {100, 0, 900, 0}, "sill 1");
  ExpectLine(door.records[5], {100, 200, 900, 200}, "sill 2");
}

TEST(DoorGeometry, CursorAtTheMiddleHasNoSide) {
  DoorSettings s;
  DoorRecords door;
  ASSERT_TRUE(LayOutDoor(s, nullptr, &door));
  // The point (0, 100) is midway between both the faces and the jambs, so neither an opening side
  // nor a hinge can be chosen. Laying out has already succeeded; only the geometry step refuses.
  EXPECT_FALSE(BuildGeometry(s, SizesOf(s, 1.0), kWall, {0, 100}, false, &door));
}

TEST(DoorGeometry, GroupAttributesOnlyAboveZero) {
  DoorSettings s;
  s.Atrib[kGroupArc] = 1;
  s.Layer[kGroupArc] = 7;
  s.Color[kGroupArc] = 0;  // stays current
  s.Ltype[kGroupArc] = 3;
  PrimitiveRecord r{};
  // Plays the part of the current colour, which a group colour of 0 must leave alone.
  r.set_color(5);
  ApplyGroupAttributes(s, nullptr, kGroupArc, &r);
  EXPECT_EQ(r.layer(), 7);
  EXPECT_EQ(r.color(), 5);
  EXPECT_EQ(r.ltype(), 3);
  PrimitiveRecord plain{};
  // The leaf group is not switched on, so the record keeps its own values.
  ApplyGroupAttributes(s, nullptr, kGroupLeaf, &plain);
  EXPECT_EQ(plain.layer(), 0);
}

TEST(DoorDialogValues, ValidationTable) {
  struct Case {
    // Captureless lambdas convert to this plain function pointer, so a row can change several
    // settings at once.
    void (*change)(DoorSettings&);
    int message;
  } cases[] = {
      {[](DoorSettings&) {}, 0},
      {[](DoorSettings& s) { s.Door1 = 0; }, 43384},
      {[](DoorSettings& s) { s.Door1 = INFINITY; }, 43384},
      {[](DoorSettings& s) { s.Door2Flag = 1, s.Door2 = -1; }, 43384},
      {[](DoorSettings& s) { s.Type = kFoldingDoor, s.Door2Flag = 1, s.Door2 = -1; }, 0},
      {[](DoorSettings& s) { s.OffsetFlag = 1, s.Offset = NAN; }, 43385},
      {[](DoorSettings& s) { s.CenterFlag = 1, s.Center = 0; }, 43386},
      {[](DoorSettings& s) { s.DAngle = 0; }, 43388},
      {[](DoorSettings& s) { s.DAngle = 180.5; }, 43388},
      {[](DoorSettings& s) { s.Type = kDoubleActingDoor, s.DAngle = 0; }, 0},
      {[](DoorSettings& s) { s.Group = 1, s.GroupNo = 65536; }, 43387},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each row, so a message can come only from that row's change.
    DoorSettings s;
    c.change(s);
    EXPECT_EQ(ValidateDoorSettings(s), c.message) << c.message;
  }
}

// ----- The wall cut over a drawing, through the view's own picking

class DoorWallCutTest : public ::testing::Test {
 protected:
  DoorWallCutTest() { doc.InitDrawingData(2000); }

  // Returns the index of the new record, which tests need for setting flags on it.
  int AddLine(Seg s) {
    const PrimitiveRecord r = draw::LineRecord({s.x1, s.y1}, {s.x2, s.y2}, 0);
    return doc.AddPrimitive(1, &r);
  }
  int AddPolyline(const std::vector<Point2d>& pts, bool closed) {
    std::vector<PrimitiveRecord> recs(1);
    recs[0].set_type(geometry::OBJ_POLYLINE);
    // A closed outline has as many sides as points, an open one a side fewer. With the head
    // record, four closed points make 5 records and two open points make 2.
    const int n = static_cast<int>(pts.size()) - (closed ? 0 : 1);
    for (int i = 0; i < n; ++i)
      recs.push_back(draw::LineRecord(pts[i], pts[(i + 1) % pts.size()], 8));
    recs[0].set_nrec(static_cast<std::uint16_t>(recs.size()));
    if (closed) Set(&recs[0], poly::polyflag, poly::kClosed);
    return doc.AddPrimitive(static_cast<int>(recs.size()), recs.data());
  }
  // A door 800 wide at x = 0 in the wall y = 0 .. 200.
  WallCut::Result Cut() {
    DoorSettings s;
    // Clears the jambs and records of an earlier call, as a test may cut more than once.
    door = DoorRecords{};
    EXPECT_TRUE(LayOutDoor(s, &doc, &door));
    EXPECT_TRUE(BuildGeometry(s, SizesOf(s, 1.0), kWall, {100, 300}, false, &door));
    picks = std::make_unique<testing_support::ViewPicks>(doc, 5.0);
    // The cut keeps plain pointers to fixture members, so a test can call it again directly after
    // this helper has returned.
    cut.doc = &doc;
    cut.picks = picks.get();
    cut.j0 = &door.j0;
    cut.j1 = &door.j1;
    // One undo step for the whole cut, as the door command opens it.
    bool undo_due = true;
    // The lambda is mutable and owns its copy of the flag, so of the calls made during one cut
    // only the first opens a step. Each Cut() installs a new lambda and with it a new step.
    cut.open_undo_step = [this, undo_due]() mutable {
      if (undo_due) doc.BeginUndoStep();
      undo_due = false;
    };
    // The walls are checked before anything is changed; a refusal here leaves the drawing as it
    // was.
    if (!cut.CheckWalls()) return WallCut::Result::kNotCut;
    return cut.CutWalls();
  }
  // Gives one entry per live primitive, in store order, so a polyline counts once and its sides
  // follow the head in memory. Tests fetch the list anew after a cut or an undo, because it does
  // not follow later changes.
  std::vector<const PrimitiveRecord*> Live() {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      heads.push_back(doc.RecordAt(p.index));
    return heads;
  }

  document::COrvaneDoc doc;
  DoorRecords door;
  std::unique_ptr<testing_support::ViewPicks> picks;
  WallCut cut;
};

TEST(DoorWallCut, CrossingLineRule) {
  struct Case {
    double angle;
    // A line counts as crossing when it is 10 degrees off the cut line but not at 9. Its direction
    // is irrelevant: 260 degrees is the same line as 80, and 275 lies only 5 degrees off.
    int crossing;
  } cases[] = {{0, 1}, {80, 1}, {81, 0}, {90, 0}, {100, 1}, {260, 1}, {275, 0}, {350, 1}};
  // The cut line runs along y (90 degrees).
  for (const Case& c : cases) {
    const double a = c.angle * M_PI / 180;
    const PrimitiveRecord r = draw::LineRecord({0, 0}, {100 * std::cos(a), 100 * std::sin(a)}, 0);
    EXPECT_EQ(IsCrossingLine({0, 0}, {0, 200}, r), c.crossing) << c.angle;
  }
}

TEST_F(DoorWallCutTest, TwoLinesInOppositeDirectionsAreCutAndUndoneTogether) {
  AddLine({-2000, 0, 2000, 0});
  // Runs from right to left, so its start side is the right-hand piece. Both pieces keep the
  // direction of the line they came from.
  AddLine({2000, 200, -2000, 200});
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 4u);
  ExpectLine(*live[0], {-2000, 0, -400, 0}, "first face, start side");
  ExpectLine(*live[1], {400, 0, 2000, 0}, "first face, end side");
  ExpectLine(*live[2], {2000, 200, 400, 200}, "second face, start side");
  ExpectLine(*live[3], {-400, 200, -2000, 200}, "second face, end side");
  // The rebuilt jambs join the cut ends (crossing, as the faces run apart).
  ExpectLine(door.j0, {-400, 0, 400, 200}, "J0");
  ExpectLine(door.j1, {400, 0, -400, 200}, "J1");
  // A single undo has to restore both faces, which proves that the cut opened one step and not one
  // per face.
  doc.UndoStep();
  live = Live();
  ASSERT_EQ(live.size(), 2u);
  ExpectLine(*live[0], {-2000, 0, 2000, 0}, "whole again");
}

TEST_F(DoorWallCutTest, SelectedLineLeavesTwoSelectedPieces) {
  const int first = AddLine({-2000, 0, 2000, 0});
  AddLine({-2000, 200, 2000, 200});
  doc.SetPrimitiveFlags(first, geometry::kFlagSelected, 1);
  // The document keeps the selected count apart from the flags, so the test has to set both to
  // describe one selected line.
  doc.set_selected_count(1);
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  // One selected line went and two selected pieces came, so the count must rise with them.
  EXPECT_EQ(doc.selected_count(), 2);
  const std::vector<const PrimitiveRecord*> live = Live();
  int selected = 0;
  for (const PrimitiveRecord* r : live) selected += (r->flag() & geometry::kFlagSelected) ? 1 : 0;
  EXPECT_EQ(selected, 2);
}

TEST_F(DoorWallCutTest, ClosedPolylineBecomesOneOpenPiece) {
  // A closed outline whose top edge is the first face, a line the second.
  const int outline =
      AddPolyline({{-2000, -500}, {2000, -500}, {2000, 0}, {-2000, 0}}, true);
  AddLine({-2000, 200, 2000, 200});
  doc.SetPrimitiveFlags(outline, geometry::kFlagSelected, 1);
  doc.set_selected_count(1);
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 3u);
  const PrimitiveRecord* piece = live[0];
  ASSERT_EQ(piece->type(), geometry::OBJ_POLYLINE);
  // The head and five sides: the rest of the top edge beyond the gap, the left, bottom and right
  // sides, and the top edge up to the gap. The cut edge contributes two sides, at the two ends of
  // the piece.
  ASSERT_EQ(piece->nrec(), 6);
  EXPECT_EQ(Get(piece, poly::polyflag) & poly::kClosed, 0);
  ExpectLine(piece[1], {-400, 0, -2000, 0}, "starts at the far cut point");
  ExpectLine(piece[5], {2000, 0, 400, 0}, "ends at the near cut point");
  // One selected primitive is replaced by one, so the count stays at 1.
  EXPECT_EQ(doc.selected_count(), 1);
  EXPECT_TRUE(piece->flag() & geometry::kFlagSelected);
}

TEST_F(DoorWallCutTest, RectangleWallOfOnePolyline) {
  // Both faces belong to the same polyline. Cutting the first face only opens the outline; cutting
  // the second then divides it, so the second cut works on the result of the first.
  AddPolyline({{-2000, 0}, {2000, 0}, {2000, 200}, {-2000, 200}}, true);
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 2u);  // two open halves
  for (const PrimitiveRecord* p : live) EXPECT_EQ(p->type(), geometry::OBJ_POLYLINE);
  doc.UndoStep();
  ASSERT_EQ(Live().size(), 1u);
  // Whole again, with its head and four sides.
  EXPECT_EQ(Live()[0]->nrec(), 5);
}

TEST_F(DoorWallCutTest, OpenPolylineAndFacesThatCannotBeSplit) {
  AddPolyline({{-2000, 0}, {2000, 0}}, false);
  AddLine({-2000, 200, 2000, 200});
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 4u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(live[0]->nrec(), 2);
  // Index 0 of each piece is its polyline head, so the side is read from index 1.
  ExpectLine(live[0][1], {-2000, 0, -400, 0}, "first polyline piece");
  ExpectLine(live[1][1], {400, 0, 2000, 0}, "second polyline piece");
}

TEST_F(DoorWallCutTest, CurveFaceIsDetachedFromItsCurve) {
  // A curve (control polygon, polyid 2) and its generated polyline
  // (polyid 1), linked by number 5; the generated one is the first face.
  const int curve = AddPolyline({{-2000, -300}, {0, -100}, {2000, -300}}, false);
  Set(doc.RecordAt(curve), poly::polyid, std::uint8_t{2});
  Set(doc.RecordAt(curve), poly::refno, std::uint16_t{5});
  const int generated = AddPolyline({{-2000, 0}, {2000, 0}}, false);
  Set(doc.RecordAt(generated), poly::polyid, std::uint8_t{1});
  Set(doc.RecordAt(generated), poly::refno, std::uint16_t{5});
  AddLine({-2000, 200, 2000, 200});
  ASSERT_EQ(Cut(), WallCut::Result::kCut);
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 4u);  // the curve is gone with its polyline
  for (int i = 0; i < 2; ++i) {
    // The pieces no longer belong to a curve, so both the kind and the link number must be
    // cleared.
    EXPECT_EQ(Get(live[i], poly::polyid), 0) << i;
    EXPECT_EQ(Get(live[i], poly::refno), 0) << i;
  }
  doc.UndoStep();
  // The undo brings back the curve as well as its polyline, next to the second face.
  EXPECT_EQ(Live().size(), 3u);
}

TEST_F(DoorWallCutTest, OnlyOneFaceLeavesTheWallWhole) {
  AddLine({-2000, 0, 2000, 0});
  EXPECT_EQ(Cut(), WallCut::Result::kNotCut);
  ASSERT_EQ(Live().size(), 1u);
  // Even asked to cut, a wall whose second face is missing keeps its first
  // face whole: both faces are found before either is cut.
  EXPECT_EQ(cut.CutWalls(), WallCut::Result::kNotCut);
  ASSERT_EQ(Live().size(), 1u);
  ExpectLine(*Live()[0], {-2000, 0, 2000, 0}, "whole");
  // A face nearly along the cut line is no face.
  AddLine({0, 150, 10, 260});
  EXPECT_EQ(Cut(), WallCut::Result::kNotCut);
}

TEST(DoorWallCut, CompactDropsDegenerateMembers) {
  PrimitiveRecord b[8];
  b[0].set_type(geometry::OBJ_POLYLINE);
  b[1] = draw::LineRecord({0, 0}, {0, 0}, 8);
  b[2] = draw::LineRecord({0, 0}, {10, 0}, 8);
  b[3].set_type(geometry::OBJ_ARC);
  Set(&b[3], circle::r, 5.0);
  Set(&b[3], circle::sdeg, 30.0);
  Set(&b[3], circle::edeg, 30.0);
  // The arc takes two records and this is its second. Dropping the arc for its empty sweep must
  // remove both, or a stray record would stay among the sides.
  b[4].set_type(geometry::CMARK);
  b[5] = draw::LineRecord({10, 0}, {10, 10}, 8);
  b[0].set_nrec(6);
  // The result counts the head: of the five records after it, the zero-length line and both arc
  // records go, which leaves two sides and a total of 3.
  EXPECT_EQ(CompactPolylineSegments(b), 3);
  ExpectLine(b[1], {0, 0, 10, 0}, "kept 1");
  ExpectLine(b[2], {10, 0, 10, 10}, "kept 2");
  // The shortened list must be closed with an end mark, since old records still follow it in the
  // array.
  EXPECT_EQ(b[3].type(), geometry::EMARK);
}

// ----- The command

class DoorCommandTest : public ::testing::Test {
 protected:
  DoorCommandTest() {
    RegisterArchCommands();
    h.app().CreateCommands();
  }
  // Null once the door command is no longer the current one.
  CDoor* Command() { return dynamic_cast<CDoor*>(h.app().current_command()); }
  std::vector<const PrimitiveRecord*> Live() {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      heads.push_back(h.doc().RecordAt(p.index));
    return heads;
  }
  draw::testing::DrawHarness h;
};

TEST_F(DoorCommandTest, ThreeClicksPlaceADoorAsOneUndoStep) {
  ASSERT_TRUE(h.StartMenuWithoutDialog(32803));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(h.frame().prompts.back(), platform::MessageText(43380));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.frame().prompts.back(), platform::MessageText(43381));
  h.ClickAt(0, 0);  // the same point again: refused
  // Equal wall points give no direction across the wall, so the command keeps waiting for the
  // second one.
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(0, 200);
  EXPECT_EQ(h.frame().prompts.back(), platform::MessageText(43382));
  h.MoveAt(0, 100);  // the middle: nothing to show
  EXPECT_EQ(Command()->request().rubber_count, 0);
  h.MoveAt(100, 300);
  // The closing line, the arc's two records and the leaf. The closing line serves the preview
  // only: the placed door below consists of just an arc and a leaf.
  EXPECT_EQ(Command()->request().rubber_count, 4);
  h.ClickAt(0, 100);  // the middle: refused
  EXPECT_EQ(Command()->step(), 2);
  const int undo_before = h.doc().undo_count();
  h.ClickAt(100, 300);
  // The command returns to its first step, ready for the next door.
  EXPECT_EQ(Command()->step(), 0);
  std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 2u);
  ExpectArc(live[0], -400, 200, 800, 0, 90, "arc");
  ExpectLine(*live[1], {-400, 200, -400, 1000}, "leaf");
  EXPECT_EQ(h.doc().undo_count(), undo_before + 1);
  h.doc().UndoStep();
  EXPECT_TRUE(Live().empty());
}

TEST_F(DoorCommandTest, EnvelopeCutsTheWallAndAddsTheJambs) {
  // Makes the third click cut the wall faces found at the first two clicks and add the jambs.
  h.profile().WriteInt("Door", "Close", 1);
  h.profile().WriteInt("Door", "Group", 1);
  h.profile().WriteInt("Door", "GroupNo", 9);
  const PrimitiveRecord a = draw::LineRecord({-2000, 0}, {2000, 0}, 0);
  const PrimitiveRecord b = draw::LineRecord({-2000, 200}, {2000, 200}, 0);
  const int fa = h.doc().AddPrimitive(1, &a);
  const int fb = h.doc().AddPrimitive(1, &b);
  // The view finds face a at K1 (0, 0) and face b at K2 (0, 200).
  command::testing::FakePicks& picks = h.view().picks_script;
  // The scripted answers belong to these exact points, so the clicks below must use the same
  // coordinates.
  picks.nearest[{0, 0}] = {0xFFFFFFFF, {{fa, 0.0}}};
  picks.nearest[{0, 200}] = {0xFFFFFFFF, {{fb, 0.0}}};
  ASSERT_TRUE(h.StartMenuWithoutDialog(32803));
  h.ClickAt(0, 0);
  h.ClickAt(0, 200);
  h.ClickAt(100, 300);
  const std::vector<const PrimitiveRecord*> live = Live();
  // Four pieces, arc, leaf, and the two jamb lines.
  ASSERT_EQ(live.size(), 8u);
  // Entries 0 to 3 are the wall pieces; the arc and the leaf at 4 and 5 carry the door's group.
  EXPECT_EQ(live[4]->group(), 9);
  EXPECT_EQ(live[5]->group(), 9);
  ExpectLine(*live[6], {-400, 0, -400, 200}, "J0");
  ExpectLine(*live[7], {400, 0, 400, 200}, "J1");
  EXPECT_EQ(live[6]->group(), 0);  // the jambs keep the wall's group
  h.doc().UndoStep();
  // Cutting, door and jambs share one undo step, so undoing it leaves just the two original faces.
  ASSERT_EQ(Live().size(), 2u);
}

TEST_F(DoorCommandTest, FullDrawingEndsWithItsMessage) {
  // The arc's two records use up the limit exactly.
  h.LimitStore(2);  // room for the swing arc, not for the leaf
  ASSERT_TRUE(h.StartMenuWithoutDialog(32803));
  const int undo_before = h.undo_steps();
  h.ClickAt(0, 0);
  h.ClickAt(0, 200);
  h.ClickAt(100, 300);
  ASSERT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.last_message(), platform::MessageText(43383));
  EXPECT_FALSE(h.Running());
  // What was added before stays, inside the door's undo step.
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->type(), geometry::OBJ_ARC);
  EXPECT_EQ(h.undo_steps(), undo_before + 1);
  h.doc().UndoStep();
  EXPECT_TRUE(Live().empty());
}

TEST_F(DoorCommandTest, ContinuedGroupsGiveEachDoorAFreeNumber) {
  h.profile().WriteInt("Door", "Group", 1);
  h.profile().WriteInt("Door", "GroupCont", 1);
  h.profile().WriteInt("Door", "GroupNo", 1);
  ASSERT_TRUE(h.StartMenuWithoutDialog(32803));
  // The command keeps running after a door, so the second one needs no new start.
  for (double x : {0.0, 3000.0}) {
    h.ClickAt(x, 0);
    h.ClickAt(x, 200);
    h.ClickAt(x + 100, 300);
  }
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 4u);
  // Each door adds an arc and a leaf, so entry 2 is the second door's arc. Number 1 is taken by
  // then, and the settings keep the 2 that was used last.
  EXPECT_EQ(live[0]->group(), 1);
  EXPECT_EQ(live[2]->group(), 2);
  EXPECT_EQ(Command()->settings().GroupNo, 2);
}

// ----- The dialog

class DoorDialogTest : public DoorCommandTest {
 protected:
  CDoorDlg* Dialog() { return dynamic_cast<CDoorDlg*>(h.app().CurrentOptionDialog()); }
  // The page in front, or null when the dialog is closed.
  ui::DialogModel* Shown() { return Dialog() ? Dialog()->ShownPage() : nullptr; }
  // The dialog's answer is handled only when pending work runs, so a test can look at the outcome
  // as soon as this returns.
  void Ok() {
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }
};

TEST_F(DoorDialogTest, KindGreysOutWhatItDoesNotUse) {
  ASSERT_TRUE(h.StartMenu(32803));
  ASSERT_NE(Shown(), nullptr);
  using P = CDoorSizePage;
  struct Case {
    // Added to kKindFirst to get the button. The second leaf applies to kinds 0 and 1, the angle
    // to kind 0 alone.
    int kind;
    bool second, angle;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}, {3, false, false},
               {4, false, false}};
  for (const Case& c : cases) {
    Shown()->PressButton(P::kKindFirst + c.kind);
    EXPECT_EQ(Shown()->Enabled(P::kDoor2), c.second) << c.kind;
    EXPECT_EQ(Shown()->Enabled(P::kDoor2Check), c.second) << c.kind;
    EXPECT_EQ(Shown()->Enabled(P::kAngle), c.angle) << c.kind;
    // The five buttons exclude one another: after each press the chosen one must be the only one
    // checked.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Shown()->Checked(P::kKindFirst + k), k == c.kind);
  }
}

TEST_F(DoorDialogTest, RefusedValueKeepsTheDialogButAPickClosesIt) {
  ASSERT_TRUE(h.StartMenu(32803));
  using P = CDoorSizePage;
  // Beyond the limit of 180 degrees, so OK shows the message and keeps the dialog open.
  ASSERT_TRUE(h.DialogPageSetText(P::kAngle, "200"));
  Ok();
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.last_message(), platform::MessageText(43388));
  // A pick button closes it with the invalid angle still typed.
  ASSERT_TRUE(h.DialogPagePress(P::kDoor1Pick));
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(51421));
}

TEST_F(DoorDialogTest, AttributeTextsAreClampedAndThePageRemembered) {
  ASSERT_TRUE(h.StartMenu(32803));
  ASSERT_TRUE(h.DialogSelectTab(1));
  const annotation::AttributeColumn& a = CDoorAttribPage::Column(kGroupLeaf);
  ASSERT_TRUE(h.DialogPageSetChecked(a.check, true));
  // The number before the colon is read and limited to 255; the text after it is ignored. The
  // width has a lower limit, so 0 is stored as 1.
  ASSERT_TRUE(h.DialogPageSetText(a.boxes.layer, "300:xyz"));
  ASSERT_TRUE(h.DialogPageSetText(a.boxes.width, "0"));
  // Fetched before OK, because Dialog() returns null once the dialog has closed.
  CDoorDlg* dialog = Dialog();
  Ok();
  EXPECT_EQ(dialog->Page, 1);
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Door", "AtribA", 0), 1);
  EXPECT_EQ(h.profile().GetInt("Door", "ALayer", 0), 255);
  EXPECT_EQ(h.profile().GetInt("Door", "AWidth", 0), 1);
}

}  // namespace
}  // namespace commands::arch
