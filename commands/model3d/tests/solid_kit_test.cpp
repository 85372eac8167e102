/*
 * Checks the functions that turn dimensions into faces and those that store faces in a drawing,
 * without running a command. The builders return loops whose last point repeats the first;
 * PlaceSolid and PlacePieces store a set of loops as one package under a common head, and
 * PackageFaces reads them back for SolidFault, which returns an empty string when it finds nothing
 * wrong. Placement tests need the harness for its store limit and undo count, while the geometry
 * tests work on plain values or on a view over an empty document.
 */
#include "commands/model3d/solid_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/tests/solid_checks.h"

namespace commands::model3d {
namespace {

using testing::PackageFaces;
using testing::SolidFault;

// Six square faces, which take 31 records once placed. The tests with a small store rely on that
// number being larger than the space left.
std::vector<Loop> UnitCube() { return CuboidFaces({0, 0, 0}, 500, 500, 500, {0, 0, 0}, 0); }

class PlacementTest : public ::testing::Test {
 protected:
  draw::testing::DrawHarness h;
};

TEST_F(PlacementTest, SolidIsOnePackageOfFacesMarkedAndDrawnOnce) {
  const int before = h.records();
  const int steps = h.undo_steps();
  ASSERT_TRUE(PlaceSolid(&h.doc(), {}, UnitCube()));
  EXPECT_EQ(h.records() - before, 31);
  const geometry::PrimitiveRecord* head = h.doc().RecordAt(before);
  EXPECT_EQ(head->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(head->nrec(), 31);
  EXPECT_EQ(head->bytes[16], 0);
  EXPECT_EQ(head->bytes[17], kSolidPackage);
  EXPECT_EQ(h.doc().RecordAt(before + 1)->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(h.doc().RecordAt(before + 1)->bytes[17], kClosedFace);
  EXPECT_EQ(SolidFault(PackageFaces(h.doc(), before)), "");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // Equal counts mean that the placement left no deleted records behind among the new ones.
  EXPECT_EQ(h.doc().live_count(), h.records());
  EXPECT_TRUE(h.doc().IsModified());
  h.doc().OnEditUndo();
  EXPECT_EQ(h.doc().live_count(), before);
}

TEST_F(PlacementTest, FailedPlacementLeavesNoTrace) {
  // The lines use part of the 20 records, so the placement starts in a drawing with content and
  // runs out of space before the 31 records of the cube are in.
  h.LimitStore(20);
  for (int i = 0; i < 5; ++i) h.doc().AddLine(i, 0, i, 1, 0, 0);
  const int end = h.records();
  const int live = h.doc().live_count();
  // Copied by value, because the check after the failed call compares the contents of the record
  // just past the end. A placement that took back its count but left half a solid there would be
  // noticed.
  const geometry::PrimitiveRecord marker = *h.doc().RecordAt(end);
  const std::uint16_t group = h.doc().current_attributes().group;
  GroupOptions options;
  options.change = 1;
  options.group = 7;
  EXPECT_FALSE(PlaceSolid(&h.doc(), options, UnitCube()));
  EXPECT_EQ(h.records(), end);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_TRUE(*h.doc().RecordAt(end) == marker);
  // The options ask for group 7, so the document's current group has to be put back on the failure
  // path too.
  EXPECT_EQ(h.doc().current_attributes().group, group);
}

TEST_F(PlacementTest, GroupOptionsKeepTheDocumentGroupAndTheSetting) {
  h.doc().current_attributes().group = 2;
  h.doc().AddLine(0, 0, 1, 1, 0, 0);  // group 2 in use
  GroupOptions options;
  // With change and cont set, the search for a free number starts at 2. The line above occupies 2,
  // so the first solid gets 3; that makes 3 occupied and the second solid gets 4. Neither the
  // caller's options nor the document's current group may move along.
  options.group = 2;
  options.change = 1;
  options.cont = 1;
  const int first = h.records();
  ASSERT_TRUE(PlaceSolid(&h.doc(), options, UnitCube()));
  const int second = h.records();
  ASSERT_TRUE(PlaceSolid(&h.doc(), options, UnitCube()));
  EXPECT_EQ(h.doc().RecordAt(first)->group(), 3);
  EXPECT_EQ(h.doc().RecordAt(second)->group(), 4);
  EXPECT_EQ(options.group, 2);
  EXPECT_EQ(h.doc().current_attributes().group, 2);

  // Without cont the given number is used as it is, even though group 2 already has a member.
  options.cont = 0;
  const int third = h.records();
  ASSERT_TRUE(PlaceFace(&h.doc(), options, UnitCube()[0]));
  EXPECT_EQ(h.doc().RecordAt(third)->group(), 2);
  EXPECT_EQ(h.doc().RecordAt(third)->type(), geometry::OBJ_3DPOLY);
}

TEST_F(PlacementTest, PackageTooLargeForOneHeadIsRefusedWhole) {
  const int end = h.records();
  Piece piece;
  piece.package = kSolidPackage;
  // A square face takes 5 records, and one face more than a fifth of the limit exceeds it whatever
  // the remainder of the division. The refusal has to come with no face stored.
  piece.faces.assign(kMaxHeadRecords / 5 + 1, UnitCube()[0]);
  EXPECT_FALSE(PlacePieces(&h.doc(), {}, std::span<const Piece>(&piece, 1)));
  EXPECT_EQ(h.records(), end);
}

TEST(PlaneAngle, InTheWorkPlaneOrThroughThePointsIn3DViews) {
  document::COrvaneDoc doc;
  command::testing::FakeView view(&doc);
  struct Case {
    int projection;
    Point3d c, a, b;
    double angle;
  };
  // Rows four and five place b above a. Projection 0 drops the height, so both directions coincide
  // and the angle is 0; projection 6 keeps it, and a rise of 100 over 100 gives 45 degrees.
  const Case cases[] = {
      {0, {0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 90},
      {0, {0, 0, 0}, {0, 100, 0}, {100, 0, 0}, 90},     // at most 180 either way round
      {0, {0, 0, 0}, {100, 0, 0}, {-100, 0, 0}, 180},   // collinear, opposite
      {0, {0, 0, 0}, {100, 0, 0}, {100, 0, 500}, 0},    // plan: the height does not count
      {6, {0, 0, 0}, {100, 0, 0}, {100, 0, 100}, 45},   // axonometric: the plane of the points
      {7, {0, 0, 0}, {100, 0, 0}, {-100, 0, 0}, 180},   // no plane: the work plane
  };
  for (const Case& c : cases) {
    view.projection = c.projection;
    EXPECT_NEAR(PlaneAngle(c.c, c.a, c.b, &view), c.angle, 1e-9) << c.projection;
  }
}

TEST(LooksAlongPlaneNormal, PlanViewLooksAlongTheXYPlaneNormal) {
  document::COrvaneDoc doc;
  command::testing::FakeView view(&doc);
  EXPECT_TRUE(LooksAlongPlaneNormal(&view));
  // Moving the eye off to the side makes the view oblique, so the answer must follow the eye and
  // not stay at the first result.
  view.eye = {-1000, -1000, 1000};
  EXPECT_FALSE(LooksAlongPlaneNormal(&view));
}

TEST(RectangleCorners, SortedAndInsetWhicheverCornersAreClicked) {
  const command::Point2d corners[][2] = {
      {{0, 0}, {1000, 600}}, {{1000, 600}, {0, 0}}, {{0, 600}, {1000, 0}}, {{1000, 0}, {0, 600}}};
  for (const auto& c : corners) {
    // The result runs counter-clockwise from the lowest x and y, whichever two opposite corners
    // were given: (100,100), (900,100), (900,500), (100,500).
    const auto r = RectangleCorners(c[0], c[1], 100);
    EXPECT_EQ(r[0].x, 100);
    EXPECT_EQ(r[0].y, 100);
    EXPECT_EQ(r[1].x, 900);
    EXPECT_EQ(r[1].y, 100);
    EXPECT_EQ(r[2].x, 900);
    EXPECT_EQ(r[2].y, 500);
    EXPECT_EQ(r[3].x, 100);
    EXPECT_EQ(r[3].y, 500);
  }
}

TEST(PolygonDivision, ByAngleLengthAndCount) {
  struct Case {
    DivisionSettings s;
    double radius;
    int n;
    double step;
  };
  // The step for a side of 500 on a radius of 1000: half the side over the radius is 0.25, so the
  // step is about 28.96 degrees. 360 divided by that is about 12.4, which is rounded up to 13
  // sides, the last one shorter.
  const double chord = 2 * std::asin(0.25) * 180 / M_PI;
  // A division that does not come out even is rounded up: 360 / 100 = 3.6 gives four sides, the
  // last spanning 60 degrees. The side of 1000 must give 6 and not 7, although its computed step
  // may miss 60 by a rounding error.
  const Case cases[] = {
      {{0, 30, 0, 0}, 1000, 12, 30},
      {{0, 100, 0, 0}, 1000, 4, 100},
      {{1, 0, 500, 0}, 1000, 13, chord},
      {{1, 0, 1000, 0}, 1000, 6, 60},    // a step of 60 up to rounding
      {{1, 0, 2000, 0}, 1000, 0, 0},     // the diameter: no polygon
      {{1, 0, 2500, 0}, 1000, 0, 0},
      {{2, 0, 0, 3}, 1000, 3, 120},
      {{7, 45, 0, 0}, 1000, 8, 45},      // an unknown kind divides by angle
  };
  for (const Case& c : cases) {
    const Division d = CalcPolygonDivision(c.s, c.radius);
    EXPECT_EQ(d.n, c.n) << c.s.kind << " " << c.s.angle << " " << c.s.length;
    if (c.n > 0) EXPECT_NEAR(d.step, c.step, 1e-9);
  }
}

TEST(PolygonalSolids, CloseAndFaceOutwardsUpAndDown) {
  const Division d = CalcPolygonDivision({0, 100, 0, 0}, 1000);  // uneven last side
  for (bool apex : {false, true}) {
    for (double height : {1000.0, -700.0}) {
      const auto faces = PolygonalSolidFaces({10, 20, 30}, 1000, height, d, apex);
      EXPECT_EQ(SolidFault(faces), "") << apex << " " << height;
      // Starts at 1 for the package head. A loop of k sides holds k + 1 points, the same number as
      // its records (a head and k sides), so the loop sizes can be summed directly.
      int records = 1;
      for (const Loop& f : faces) records += static_cast<int>(f.size());
      EXPECT_EQ(records, PolygonalSolidRecords(d.n, apex));
    }
  }
  // With no height there are no side faces, and the solid shrinks to a single polygon.
  EXPECT_EQ(PolygonalSolidFaces({0, 0, 0}, 1000, 0, d, false).size(), 1u);
  EXPECT_EQ(PolygonalSolidRecords(12, false), 87);
  EXPECT_EQ(PolygonalSolidRecords(12, true), 62);
  // The largest side count must fit and the next one must not, so a change to the record formula
  // has to be matched in LargestSideCount.
  EXPECT_LE(PolygonalSolidRecords(LargestSideCount(false), false), kMaxHeadRecords);
  EXPECT_GT(PolygonalSolidRecords(LargestSideCount(false) + 1, false), kMaxHeadRecords);
  EXPECT_GT(PolygonalSolidRecords(LargestSideCount(true) + 1, true), kMaxHeadRecords);
}

TEST(Cuboid, ClosedOutwardAndTurnedAboutThePivot) {
  for (double angle : {0.0, 90.0, 315.0}) {
    EXPECT_EQ(SolidFault(CuboidFaces({0, 0, 0}, 500, 300, 200, {0, 0, 0}, angle)), "");
  }
  // An offset of 500 in x, turned by 90 degrees, puts the centre above the pivot.
  const auto faces = CuboidFaces({500, 0, 0}, 100, 100, 100, {0, 0, 0}, 90);
  double cx = 0, cy = 0;
  for (const Loop& f : faces)
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
      cx += f[i].x;
      cy += f[i].y;
    }
  EXPECT_NEAR(cx / 24, 0, 1e-9);
  EXPECT_NEAR(cy / 24, 500, 1e-9);
}

}  // namespace
}  // namespace commands::model3d
