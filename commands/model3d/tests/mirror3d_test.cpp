// MIRROR3D: the reflection of each kind of primitive in a plane, the
// orientation of reflected references, and the command through the
// harness (plane kinds and their steps, keep or replace, groups, the
// dialog).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/mirror3d_command.h"
#include "commands/model3d/mirror3d_primitive.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace circle = geometry::fields::circle;
namespace text = geometry::fields::text;

// Tests the reflection at two levels. The first group calls the record functions directly, with a
// plane made from three points, and compares coordinates, angles and turning direction. The second
// drives the command: settings are written to the profile section "Mirror" before StartMenu, the
// dialog is accepted, and clicks supply the points or picks the chosen kind asks for. Results are
// looked up among the live records after the last click, because replacing removes the originals.
constexpr int kMirror3D = 33150;

// Makes a plane square to an axis through `p`: kind 0 to x, kind 1 to y, kind 2 to z. The steps of
// 10 merely span the plane and their length has no influence. With another kind the three points
// coincide and the expectation fails.
MirrorPlane PlaneOfKind(int kind, Point3d p) {
  Point3d p2 = p, p3 = p;
  if (kind == 0) p2.y += 10, p3.z += 10;
  if (kind == 1) p2.x += 10, p3.z += 10;
  if (kind == 2) p2.x += 10, p3.y += 10;
  MirrorPlane plane;
  EXPECT_TRUE(MakeMirrorPlane(p, p2, p3, &plane));
  return plane;
}

// Points in one line and points that coincide give no normal, so no plane is made. For the level
// plane the trace angle is still set, to 90.
TEST(MirrorPlane3D, PlanesOfNoNormalAreRefused) {
  MirrorPlane plane;
  EXPECT_FALSE(MakeMirrorPlane({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &plane));
  EXPECT_FALSE(MakeMirrorPlane({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, &plane));
  EXPECT_TRUE(MakeMirrorPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &plane));
  EXPECT_DOUBLE_EQ(plane.trace_angle, 90);
  EXPECT_FALSE(plane.vertical());
}

TEST(MirrorPrimitive3DTest, LinesArcsAndFlatFiguresByPlaneKind) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  // Kind 0 through (5, 0, 0).
  const MirrorPlane x = PlaneOfKind(0, {5, 0, 0});
  // Across x = 5 an x becomes 10 - x: 7 goes to 3 and 8 to 2. The y and z values stay, as the
  // plane stands upright.
  const int l3 = doc.Add3DLine(7, 1, 2, 8, 3, 4);
  MirrorPrimitive3D(doc.RecordAt(l3), 1, x, &doc);
  const PrimitiveRecord* r = doc.RecordAt(l3);
  EXPECT_DOUBLE_EQ(Get(r, line3d::x1), 3);
  EXPECT_DOUBLE_EQ(Get(r, line3d::y1), 1);
  EXPECT_DOUBLE_EQ(Get(r, line3d::z1), 2);
  EXPECT_DOUBLE_EQ(Get(r, line3d::x2), 2);
  EXPECT_DOUBLE_EQ(Get(r, line3d::y2), 3);
  EXPECT_DOUBLE_EQ(Get(r, line3d::z2), 4);
  // The flat line follows the same rule in plan, while its elevation 0 and height 2 are untouched
  // by an upright plane.
  const int l2 = doc.AddLine(7, 1, 8, 3, 0, 2);
  MirrorPrimitive3D(doc.RecordAt(l2), 1, x, &doc);
  r = doc.RecordAt(l2);
  EXPECT_DOUBLE_EQ(Get(r, line::x1), 3);
  EXPECT_DOUBLE_EQ(Get(r, line::x2), 2);
  EXPECT_DOUBLE_EQ(Get(r, line::y2), 3);
  EXPECT_DOUBLE_EQ(Get(r, line::h), 0);
  EXPECT_DOUBLE_EQ(Get(r, line::t), 2);
  // Kind 2 at height 10: a wall of height 4 from 0 keeps its plan and
  // rises to 16 (its middle, 2, goes to 18).
  const MirrorPlane z = PlaneOfKind(2, {0, 0, 10});
  const int wall = doc.AddLine(1, 2, 3, 4, 0, 4);
  MirrorPrimitive3D(doc.RecordAt(wall), 1, z, &doc);
  r = doc.RecordAt(wall);
  EXPECT_DOUBLE_EQ(Get(r, line::x1), 1);
  EXPECT_DOUBLE_EQ(Get(r, line::y2), 4);
  // The wall's ends at 0 and 4 go to 20 and 16. The elevation is the lower of the two, so it comes
  // from the former top.
  EXPECT_DOUBLE_EQ(Get(r, line::h), 16);
  // An arc from 0 to 90 degrees across the X plane runs from 90 to 180.
  const int arc = doc.AddArc(7, 0, 1, 0, 90, 0, 0);
  // The arc is passed with its full length of 2 records.
  MirrorPrimitive3D(doc.RecordAt(arc), 2, x, &doc);
  r = doc.RecordAt(arc);
  EXPECT_DOUBLE_EQ(Get(r, circle::x), 3);
  // An angle a becomes 180 - a, which sends 0 to 180 and 90 to 90. The ends also change places,
  // since the arc would otherwise run the long way round.
  EXPECT_DOUBLE_EQ(Get(r, circle::sdeg), 90);
  EXPECT_DOUBLE_EQ(Get(r, circle::edeg), 180);
  // A text only moves: its angle stays.
  const int t = doc.AddText("A", 7, 1, 3);
  const double angle = Get(doc.RecordAt(t), text::kaiten);
  // The length of a text is asked of the record itself with RecordStep, not written as a number.
  MirrorPrimitive3D(doc.RecordAt(t), geometry::RecordStep(*doc.RecordAt(t)), x, &doc);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(t), text::x), 3);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(t), text::kaiten), angle);
}

// A circle moves as a whole: its point at mid-height is reflected, and
// its plan point and elevation follow while its height stays.
TEST(MirrorPrimitive3DTest, ACircleMovesByItsMidHeightPoint) {
  // Reflection in this plane exchanges y and z. The circle's mid-height point (7, 1, 2) becomes
  // (7, 2, 1), and half the height of 4 taken off again gives an elevation of 1 - 2 = -1.
  MirrorPlane inclined;  // the plane y = z
  ASSERT_TRUE(MakeMirrorPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, &inclined));
  const struct {
    const char* name;
    MirrorPlane plane;
    double x, y, h;
  } cases[] = {
      {"vertical plane x = 5", PlaneOfKind(0, {5, 0, 0}), 3, 1, 0},
      // Its middle, 2, goes to 18.
      {"level plane z = 10", PlaneOfKind(2, {0, 0, 10}), 7, 1, 16},
      // (7, 1, 2) goes to (7, 2, 1).
      {"inclined plane y = z", inclined, 7, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document::COrvaneDoc doc;
    doc.InitDrawingData(2000);
    const int at = doc.AddCircle(7, 1, 3, 0, 4);
    MirrorPrimitive3D(doc.RecordAt(at), 2, c.plane, &doc);
    const PrimitiveRecord* r = doc.RecordAt(at);
    EXPECT_NEAR(Get(r, circle::x), c.x, 1e-9);
    EXPECT_NEAR(Get(r, circle::y), c.y, 1e-9);
    EXPECT_NEAR(Get(r, circle::h), c.h, 1e-9);
    // Height and radius are the same for the inclined plane too: the circle is moved, not tilted.
    EXPECT_DOUBLE_EQ(Get(r, circle::t), 4);
    EXPECT_DOUBLE_EQ(Get(r, circle::r), 3);
  }
}

// The linear map of a reference: its turn (about x, then y, then z) times
// its scale factors.
void ReferenceMap(const EulerAngles& e, const double s[3], double m[3][3]) {
  // Angles come in degrees. The product is built as rz * (ry * rx), so the turn about x acts
  // first, and each column is then multiplied by its scale factor, which makes the scaling act
  // along the reference's own axes before the turn.
  const double k = M_PI / 180;
  const double a = e.alpha * k, b = e.beta * k, g = e.gamma * k;
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const double ry[3][3] = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
  const double rz[3][3] = {{std::cos(g), -std::sin(g), 0}, {std::sin(g), std::cos(g), 0}, {0, 0, 1}};
  double t[3][3], r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = ry[i][0] * rx[0][j] + ry[i][1] * rx[1][j] + ry[i][2] * rx[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = rz[i][0] * t[0][j] + rz[i][1] * t[1][j] + rz[i][2] * t[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = r[i][j] * s[j];
}

// A reflection can't be written as a turn, because it changes handedness. Negating the three scale
// factors changes handedness as well, so what remains for the angles is a proper turn. The test
// multiplies both maps out and compares them entry by entry.
TEST(MirrorPrimitive3DTest, ReflectedOrientationWithNegatedScalesIsTheReflection) {
  const double r3 = 1 / std::sqrt(3.0);
  // `u` is the normal of the plane and has to be of length 1, as the formula below assumes: 0.6
  // and 0.8 give 0.36 + 0.64 = 1, and r3 does the same for three equal parts.
  const struct {
    Point3d u;
    EulerAngles e;
  } cases[] = {{{1, 0, 0}, {0, 0, 0}},      {{0, 0, 1}, {30, 20, 10}},
               {{r3, r3, r3}, {15, 40, 75}}, {{0, 1, 0}, {0, 90, 30}},
               {{0.6, 0, 0.8}, {200, 10, 300}}};
  // Three different factors, so that two exchanged axes would show up in the result.
  const double scale[3] = {1, 2, 3};
  const double negated[3] = {-1, -2, -3};
  for (const auto& c : cases) {
    const EulerAngles out = ReflectOrientation(c.u, c.e);
    for (double a : {out.alpha, out.beta, out.gamma}) {
      // The angles are kept from 0 up to but not including 360; the last case starts from 200 and
      // 300.
      EXPECT_GE(a, 0);
      EXPECT_LT(a, 360);
    }
    double before[3][3], after[3][3];
    ReferenceMap(c.e, scale, before);
    ReferenceMap(out, negated, after);
    const double n[3] = {c.u.x, c.u.y, c.u.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // The expected map is the reflection I - 2nn' applied to the map before, so entry (i, j)
        // sums over the rows k of the original.
        double expected = 0;
        for (int k = 0; k < 3; ++k)
          expected += ((i == k ? 1 : 0) - 2 * n[i] * n[k]) * before[k][j];
        EXPECT_NEAR(after[i][j], expected, 1e-9) << i << j;
      }
  }
  // Across the X plane an unturned reference is turned by 180 about x.
  const EulerAngles flat = ReflectOrientation({1, 0, 0}, {});
  // The reflection diag(-1, 1, 1) with its sign turned is diag(1, -1, -1), which is half a turn
  // about x and nothing else.
  EXPECT_NEAR(flat.alpha, 180, 1e-9);
  EXPECT_NEAR(flat.beta, 0, 1e-9);
  EXPECT_NEAR(flat.gamma, 0, 1e-9);
}

// A closed square polyline, counter-clockwise.
std::vector<PrimitiveRecord> Square() {
  // The fifth point repeats the first, so four edges close the square. The 10 added to x below
  // keeps it off the plane x = 0, from 10 to 14, so the image lies wholly on the other side.
  const double xs[5] = {0, 4, 4, 0, 0}, ys[5] = {0, 0, 4, 4, 0};
  std::vector<PrimitiveRecord> v(6);
  v[0].set_type(geometry::OBJ_POLYLINE);
  // The length counts the head and its 4 edges. The sixth record is an end mark behind the run and
  // doesn't belong to it.
  v[0].set_nrec(5);
  Set(&v[0], geometry::fields::polyline::polyflag, geometry::fields::polyline::kClosed);
  for (int i = 0; i < 4; ++i) {
    PrimitiveRecord& m = v[i + 1];
    m.set_type(geometry::OBJ_LINE);
    m.set_flag(geometry::kFlagMember);
    m.set_nrec(1);
    Set(&m, line::x1, xs[i] + 10);
    Set(&m, line::y1, ys[i]);
    Set(&m, line::x2, xs[i + 1] + 10);
    Set(&m, line::y2, ys[i + 1]);
  }
  v[5].set_type(geometry::EMARK);
  return v;
}

// Sums over the four edge records that follow the head; a positive result means counter-clockwise.
// Square() gives 16.
double SignedArea(const std::vector<PrimitiveRecord>& v) {
  double area = 0;
  for (int i = 1; i <= 4; ++i)
    area += Get(&v[i], line::x1) * Get(&v[i], line::y2) - Get(&v[i], line::x2) * Get(&v[i], line::y1);
  return area / 2;
}

TEST(MirrorPrimitive3DTest, PolyNotReverseKeepsTheTurningDirection) {
  const MirrorPlane x = PlaneOfKind(0, {0, 0, 0});
  std::vector<PrimitiveRecord> kept = Square(), plain = Square();
  ASSERT_GT(SignedArea(kept), 0);
  // Reflection alone turns the square clockwise; the reversal after it restores the direction.
  // `plain` goes without the reversal and must come out negative, which shows that the second call
  // does the work. The run stands outside a drawing, so no document is passed.
  MirrorPrimitive3D(kept.data(), 5, x, nullptr);
  ReversePrimitive3D(kept.data(), 5, x);
  MirrorPrimitive3D(plain.data(), 5, x, nullptr);
  EXPECT_GT(SignedArea(kept), 0);
  EXPECT_LT(SignedArea(plain), 0);
  // The outline still starts at a corner on x = -10, the image of the side at 10 where it began.
  EXPECT_DOUBLE_EQ(Get(&kept[1], line::x1), -10);
}

// Goes through the type numbers 0 to 63 against a list written out here, so a change to the
// accepted types has to be made in both places.
TEST(MirrorPrimitive3DTest, KeptTypes) {
  for (int type = 0; type < 64; ++type) {
    const bool kept = (type >= 1 && type <= 8) || type == 10 || type == 18 || type == 19 ||
                      type == 20 || type == 22 || type == 23 || type == 25 || type == 32 ||
                      type == 48 || type == 49 || type == 50;
    EXPECT_EQ(IsMirror3DType(type), kept) << type;
  }
}

// ----- The command through the harness.

class Mirror3DTest : public ::testing::Test {
 protected:
  Mirror3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Null when no command is running or the current one is of another class.
  CMirror3D* Command() { return dynamic_cast<CMirror3D*>(h.app().current_command()); }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // The lines come in store order; several tests rely on a copy standing behind its original.
  std::vector<const PrimitiveRecord*> Lines3D() {
    std::vector<const PrimitiveRecord*> v;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_3DLINE) v.push_back(r);
    return v;
  }
  // A click at a point in space (the view's snap answers it).
  void ClickAt3D(double x, double y, double z) {
    // The answer has to be in place before the click, which asks for it at once.
    h.view().snap_answers.push_back({x, y, z});
    h.ClickAt(x, y);
  }
  draw::testing::DrawHarness h;
};

TEST_F(Mirror3DTest, KindXReplacesTheSelectionInOneUndoStepAndKeepCopies) {
  for (int leave : {0, 1}) {
    SCOPED_TRACE(leave);
    // Clears the drawing left by the first pass, so both passes start with one line.
    h.doc().InitDrawingData(2000);
    Select(h.doc().Add3DLine(7, 1, 2, 8, 3, 4));
    h.profile().WriteInt("Mirror", "Type3D", 0);
    h.profile().WriteInt("Mirror", "Leave", leave);
    const int steps = h.undo_steps();
    ASSERT_TRUE(h.StartMenu(kMirror3D));
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "ミラーの基点を指示");
    EXPECT_EQ(Command()->OnUndo(0), 1);  // refused while a point is awaited
    ClickAt3D(5, 0, 0);
    // Replacing and copying both take one undo step, although replacing also removes the original.
    EXPECT_EQ(h.undo_steps(), steps + 1);
    auto lines = Lines3D();
    ASSERT_EQ(lines.size(), leave ? 2u : 1u);
    // The last line is the reflected one in both passes: it stands alone after replacing and
    // behind the original after copying. Across x = 5 it runs from 3 to 2.
    EXPECT_DOUBLE_EQ(Get(lines.back(), line3d::x1), 3);
    EXPECT_DOUBLE_EQ(Get(lines.back(), line3d::x2), 2);
    h.ClickAt(500, 500, 2);  // back to the dialog, which ends the command
    h.DialogCancel();
    ASSERT_FALSE(h.Running());
    h.doc().OnEditUndo();
    // Whichever way the line was mirrored, one undo leaves the single original with x1 = 7.
    lines = Lines3D();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x1), 7);
  }
}

TEST_F(Mirror3DTest, ThreePointsAskInTurnAndCollinearOnesAreRefused) {
  Select(h.doc().Add3DLine(1, 1, 1, 2, 2, 2));
  h.profile().WriteInt("Mirror", "Type3D", 5);
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ミラーの第１基点を指示");
  ClickAt3D(0, 0, 0);
  EXPECT_EQ(h.last_prompt(), "ミラーの第２基点を指示");
  // Taken once, so the refusals add up: the repeated point makes one more, the point in line with
  // the others makes two.
  const int beeps = h.beeps();
  ClickAt3D(0, 0, 0);  // the same point again
  EXPECT_EQ(h.beeps(), beeps + 1);
  ClickAt3D(0, 10, 0);
  EXPECT_EQ(h.last_prompt(), "ミラーの第３基点を指示");
  ClickAt3D(0, 20, 0);  // in line with the first two: no plane
  EXPECT_EQ(h.beeps(), beeps + 2);
  // A refused third point leaves the command waiting for the third point; the first two are kept.
  EXPECT_EQ(Command()->step(), 3);
  h.Key(27);  // back to the second point
  EXPECT_EQ(Command()->step(), 2);
  ClickAt3D(0, 10, 0);
  // The first point (0, 0, 0) has survived the step back. With (0, 10, 0) and (0, 0, 10) it gives
  // x = 0, so x1 goes from 1 to -1 and y2 stays 2.
  ClickAt3D(0, 0, 10);  // the plane x = 0
  const auto lines = Lines3D();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x1), -1);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::y2), 2);
}

TEST_F(Mirror3DTest, FacePickOfAWallAndUnusableSelectionsDeselected) {
  const int wall = h.doc().AddLine(0, 0, 0, 10, 0, 3);  // the face x = 0
  const int l = h.doc().Add3DLine(2, 1, 1, 4, 1, 1);
  // Only the 3D line is selected. The wall serves as the reference face and doesn't have to be
  // part of the selection.
  Select(l);
  h.profile().WriteInt("Mirror", "Type3D", 3);
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ミラーの基準面を指示");
  // Nothing under the click: refused.
  const int beeps = h.beeps();
  h.ClickAt(50, 50);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // Scripts the pick at plan point (0, 5), on the wall's line. The click at (50, 50) before it had
  // no such entry and found nothing.
  h.view().picks_script.nearest[command::testing::FakePicks::At({0, 5})] = {
      0xFFFFFFFF, {{wall, 0.5}}};
  h.ClickAt(0, 5);
  const auto lines = Lines3D();
  // A single line shows that the original was replaced; its ends 2 and 4 are now at -2 and -4.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x1), -2);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x2), -4);
}

TEST_F(Mirror3DTest, ABlockReferenceGetsItsPackageBuiltAgain) {
  document::COrvaneDoc& doc = h.doc();
  const int start = doc.AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
  const int ref = doc.AddBlockReference("DOOR", 5, 5, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  doc.RegenerateBlockReferences(0);  // the reference gets its package
  // The reference's number links it to the package generated for it, and both searches below go by
  // it. A number of 0 would mean that no package had been assigned.
  const int refno = doc.RecordAt(ref)->Get<std::uint16_t>(20);
  ASSERT_NE(refno, 0);
  const int package = doc.FindBlockPackage(refno, 0);
  ASSERT_GE(package, 0);
  // Kept for the comparison at the end, since the package itself is removed together with the old
  // reference.
  const int package_records = doc.RecordAt(package)->nrec();
  // A picked block reference is selected with its generated package.
  doc.SelectAll(0, 0, 1);
  Select(doc.FindReference(geometry::OBJ_BLOCK, refno, 0));
  Select(package);
  h.profile().WriteInt("Mirror", "Type3D", 0);
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  h.DialogOk();
  ClickAt3D(0, 0, 0);
  int mirrored = -1;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_BLOCK) mirrored = static_cast<int>(p - doc.records());
  ASSERT_GE(mirrored, 0);
  const PrimitiveRecord* r = doc.RecordAt(mirrored);
  // Read from the mirrored reference and not carried over, so the package found with it is the one
  // that belongs to the new reference.
  const int new_refno = r->Get<std::uint16_t>(20);
  EXPECT_DOUBLE_EQ(r[1].Get<double>(16), -5);
  // A plan reflection is stored as a y scale of -1 with a half turn: the block point (10, 0) stays
  // where it is under the scale and goes to (-10, 0) by the turn. From the new insertion point at
  // -5 that ends at -15.
  EXPECT_DOUBLE_EQ(r[1].Get<double>(48), -1);  // y scale
  EXPECT_DOUBLE_EQ(r[1].Get<double>(56), 180);  // turn
  const int rebuilt = doc.FindBlockPackage(new_refno, 0);
  ASSERT_GE(rebuilt, 0);
  EXPECT_EQ(doc.RecordAt(rebuilt)->nrec(), package_records);
  int packages = 0;
  for (const PrimitiveRecord* p : h.Live()) packages += p->type() == geometry::OBJ_PACKAGE;
  EXPECT_EQ(packages, 1);  // the old one went with its reference
  // The block's line now runs from -5 to -15.
  bool found = false;
  // Starts behind the package's head. Smaller and larger x are compared because the direction of
  // the line doesn't matter here.
  for (int i = rebuilt + 1; i < rebuilt + package_records; ++i) {
    const PrimitiveRecord* m = doc.RecordAt(i);
    if (m->type() != geometry::OBJ_LINE) continue;
    found = true;
    EXPECT_NEAR(std::min(Get(m, line::x1), Get(m, line::x2)), -15, 1e-9);
    EXPECT_NEAR(std::max(Get(m, line::x1), Get(m, line::x2)), -5, 1e-9);
  }
  // Without this the loop could pass by meeting no line at all.
  EXPECT_TRUE(found);
}

TEST_F(Mirror3DTest, LineAndPointPlaneThroughTheBottomEdgeOfAWall) {
  // The wall stands on the y axis. Its picked edge gives the direction of the plane and the click
  // after it the third point.
  const int wall = h.doc().AddLine(0, 0, 0, 10, 0, 3);
  Select(h.doc().Add3DLine(2, 1, 1, 4, 1, 1));
  h.profile().WriteInt("Mirror", "Type3D", 4);
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ミラーの基準線を指示");
  h.view().picks_script.nearest[command::testing::FakePicks::At({0, 5})] = {
      0xFFFFFFFF, {{wall, 0.5}}};
  h.ClickAt(0, 5);
  EXPECT_EQ(h.last_prompt(), "ミラーの基点を指示");
  const int beeps = h.beeps();
  ClickAt3D(0, 10, 0);  // a point of the reference line: no plane
  EXPECT_EQ(h.beeps(), beeps + 1);
  // A point straight above the line settles the plane as x = 0. The one before, (0, 10, 0), lay on
  // the line itself and left the plane open.
  ClickAt3D(0, 0, 5);
  const auto lines = Lines3D();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x1), -2);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::x2), -4);
  EXPECT_DOUBLE_EQ(Get(lines[0], line3d::z2), 1);
}

TEST_F(Mirror3DTest, DialogChoosesTheKindAndRefusesABadGroupNumber) {
  h.profile().WriteInt("Mirror", "Type3D", 9);  // out of range: kind 0
  Select(h.doc().Add3DLine(1, 1, 1, 2, 2, 2));
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  ASSERT_NE(Command(), nullptr);
  CMirror3DDlg& d = Command()->dialog();
  EXPECT_EQ(d.chosen_kind(), 0);
  EXPECT_EQ(d.kind_picture(0).m_bDown, 1);
  // Choosing kind 4 has to release the picture of kind 0 as well as set its own button, or two
  // kinds would look chosen.
  d.PressButton(CMirror3DDlg::kKindButtons[4]);
  EXPECT_EQ(d.chosen_kind(), 4);
  EXPECT_EQ(d.kind_picture(0).m_bDown, 0);
  EXPECT_TRUE(d.Checked(CMirror3DDlg::kKindButtons[4]));
  d.SetChecked(CMirror3DDlg::kGroup, true);
  d.SetText(CMirror3DDlg::kGroupNo, "70000");
  d.PressButton(1);
  // A refused number leaves the dialog open, so the entry can be corrected and OK pressed again.
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(h.last_message(), "グループ番号の数値が無効です。");
  d.SetText(CMirror3DDlg::kGroupNo, "12");
  d.PressButton(1);
  // The button was pressed on the dialog directly, so the command gets its turn only when the
  // harness works off what is waiting.
  h.RunUntilIdle();
  EXPECT_EQ(Command()->settings().Type3D, 4);
  // Accepting the dialog stores the settings, which puts the valid kind 4 in place of the 9
  // written at the start.
  EXPECT_EQ(h.profile().GetInt("Mirror", "Type3D", -1), 4);
  EXPECT_EQ(h.profile().GetInt("Mirror", "GroupNo", -1), 12);
  EXPECT_EQ(h.last_prompt(), "ミラーの基準線を指示");
}

TEST_F(Mirror3DTest, GroupChangeGivesTheCopiesOneNumber) {
  const int a = h.doc().Add3DLine(1, 1, 1, 2, 2, 2);
  const int b = h.doc().Add3DLine(1, 3, 1, 2, 4, 2);
  h.doc().RecordAt(a)->set_group(5);
  h.doc().RecordAt(b)->set_group(7);
  Select(a);
  Select(b);
  h.profile().WriteInt("Mirror", "Type3D", 2);
  h.profile().WriteInt("Mirror", "Leave", 1);
  h.profile().WriteInt("Mirror", "Group", 1);
  h.profile().WriteInt("Mirror", "GroupNo", 9);
  ASSERT_TRUE(h.StartMenu(kMirror3D));
  h.DialogOk();
  ClickAt3D(0, 0, 0);
  const auto lines = Lines3D();
  ASSERT_EQ(lines.size(), 4u);
  // The originals keep their groups 5 and 7. The sum of 12 holds in whichever order the two lines
  // come.
  EXPECT_EQ(lines[0]->group() + lines[1]->group(), 12);
  // Both copies carry the number 9 from the settings, although their originals belong to different
  // groups.
  EXPECT_EQ(lines[2]->group(), 9);
  EXPECT_EQ(lines[3]->group(), 9);
  // The plane is level at z = 0, so the height 1 of the second line becomes -1.
  EXPECT_DOUBLE_EQ(Get(lines[3], line3d::z1), -1);
}

}  // namespace
}  // namespace commands::model3d
