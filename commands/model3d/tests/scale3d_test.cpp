// SCALE3D: the scale of each kind of primitive, the factors of reference
// points, and the command through the harness (typed factors with unticked
// axes, reference points with the following copy, the drafter's frame,
// reference lines, zero factors and refusals) and its dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/scale3d_command.h"
#include "commands/model3d/scale3d_primitive.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using command::testing::FakePicks;
using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr int kScale3D = 33149;

// Scales the primitive at `index` of the drawing.
void Scale(document::COrvaneDoc& doc, int index, Point3d base, double sx, double sy, double sz) {
  // RecordStep gives the number of records the primitive takes, so that a face or a block
  // reference is scaled together with the records after its first.
  PrimitiveRecord* r = doc.RecordAt(index);
  ScalePrimitive3D(r, geometry::RecordStep(*r), base, sx, sy, sz);
}

TEST(ScalePrimitive3DTest, EachKindByItsRule) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  // The base is off the origin and the three factors differ, so a forgotten base or a swapped axis
  // changes a result.
  const Point3d b{1, 1, 1};
  // Factors (2, 3, 4) about (1, 1, 1): x -> 2x - 1, y -> 3y - 2, z -> 4z - 3.
  const int point = doc.AddPoint(2, 2, 2, 0);
  const int line = doc.AddLine(2, 2, 3, 3, 2, 5);
  const int circle = doc.AddCircle(2, 2, 80, 2, 1);
  const int text = doc.AddText("AB", 2, 2, 0);
  // AddText is given no sizes, so they are read before the scaling and the results are checked as
  // multiples of them.
  const double takasa = Get(doc.RecordAt(text), f::text::takasa);
  const double haba = Get(doc.RecordAt(text), f::text::haba);
  const int l3 = doc.Add3DLine(2, 2, 2, 3, 3, 3);
  const double xs[3] = {2, 3, 2}, ys[3] = {2, 2, 3}, zs[3] = {2, 2, 2};
  const int face = doc.Add3DPolyline(3, xs, ys, zs, 1);
  const int ellipse = doc.AddEllipse(2, 2, 5, 3, 30, 0, 0);
  const int rect = doc.AddRectItem(2, 2, 10, 20, 1);
  for (int i : {point, line, circle, text, l3, face, ellipse, rect}) Scale(doc, i, b, 2, 3, 4);

  const PrimitiveRecord* r = doc.RecordAt(point);
  EXPECT_DOUBLE_EQ(Get(r, f::point::x), 3);
  EXPECT_DOUBLE_EQ(Get(r, f::point::y), 4);
  EXPECT_DOUBLE_EQ(Get(r, f::point::h), 5);
  r = doc.RecordAt(line);
  EXPECT_DOUBLE_EQ(Get(r, f::line::x2), 5);
  EXPECT_DOUBLE_EQ(Get(r, f::line::y2), 7);
  EXPECT_DOUBLE_EQ(Get(r, f::line::h), 5);
  // h is a height and moves about the base, 4 * 2 - 3 = 5, while t is a length and is just
  // multiplied, 5 * 4 = 20.
  EXPECT_DOUBLE_EQ(Get(r, f::line::t), 20);
  // A circle's radius follows the X factor.
  r = doc.RecordAt(circle);
  EXPECT_DOUBLE_EQ(Get(r, f::circle::x), 3);
  EXPECT_DOUBLE_EQ(Get(r, f::circle::y), 4);
  EXPECT_DOUBLE_EQ(Get(r, f::circle::r), 160);
  EXPECT_DOUBLE_EQ(Get(r, f::circle::t), 4);
  // So do a text's sizes; its place moves in x and y.
  r = doc.RecordAt(text);
  EXPECT_DOUBLE_EQ(Get(r, f::text::x), 3);
  EXPECT_DOUBLE_EQ(Get(r, f::text::y), 4);
  EXPECT_DOUBLE_EQ(Get(r, f::text::takasa), 2 * takasa);
  EXPECT_DOUBLE_EQ(Get(r, f::text::haba), 2 * haba);
  r = doc.RecordAt(l3);
  EXPECT_DOUBLE_EQ(Get(r, f::line3d::z1), 5);
  EXPECT_DOUBLE_EQ(Get(r, f::line3d::x2), 5);
  EXPECT_DOUBLE_EQ(Get(r, f::line3d::y2), 7);
  EXPECT_DOUBLE_EQ(Get(r, f::line3d::z2), 9);
  // Every edge of a face.
  r = doc.RecordAt(face);
  // The face's first record is its head and the edges follow it, so the loop runs from 1 to nrec()
  // - 1.
  for (int k = 1; k < r->nrec(); ++k) {
    EXPECT_DOUBLE_EQ(Get(r + k, f::line3d::z1), 5) << k;
    EXPECT_DOUBLE_EQ(Get(r + k, f::line3d::z2), 5) << k;
  }
  EXPECT_DOUBLE_EQ(Get(r + 1, f::line3d::x2), 5);
  // An ellipse stays as it was.
  r = doc.RecordAt(ellipse);
  EXPECT_DOUBLE_EQ(Get(r, f::ellipse::x), 2);
  EXPECT_DOUBLE_EQ(Get(r, f::ellipse::xr), 5);
  r = doc.RecordAt(rect);
  EXPECT_DOUBLE_EQ(Get(r, f::rectitem::x1), 3);
  EXPECT_DOUBLE_EQ(Get(r, f::rectitem::y1), 4);
  // x2 and y2 of this kind are sizes, not a corner: 10 * 2 = 20 and 20 * 3 = 60. Scaled as a
  // place, x2 would be 2 * 10 - 1 = 19.
  EXPECT_DOUBLE_EQ(Get(r, f::rectitem::x2), 20);
  EXPECT_DOUBLE_EQ(Get(r, f::rectitem::y2), 60);
}

TEST(ScalePrimitive3DTest, NegativeFactorsMirrorPlacesAndKeepSizesPositive) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  const int circle = doc.AddCircle(3, 0, 80, 0, 0);
  const int text = doc.AddText("AB", 3, 0, 0);
  const double takasa = Get(doc.RecordAt(text), f::text::takasa);
  const int wall = doc.AddLine(0, 0, 1, 0, 1, 2);  // from height 1 to 3
  // Places take the factor with its sign, 3 * -2 = -6; sizes take its absolute value, 80 * 2 =
  // 160. The wall's heights 1 and 3 become -1 and -3, and since t stays positive, h has to move to
  // the lower end, -3.
  for (int i : {circle, text, wall}) Scale(doc, i, {0, 0, 0}, -2, 1, -1);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(circle), f::circle::x), -6);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(circle), f::circle::r), 160);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(text), f::text::x), -6);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(text), f::text::takasa), 2 * takasa);
  // The wall now reaches from -3 to -1.
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(wall), f::line::h), -3);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(wall), f::line::t), 2);
  // Factors that are not finite change nothing.
  Scale(doc, circle, {0, 0, 0}, NAN, 1, 1);
  // x keeps the -6 of the scaling before; a place multiplied by NAN would be lost.
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(circle), f::circle::x), -6);
}

// A text set into a box: the box's width follows the X factor and its
// height the Y factor, both kept positive.
TEST(ScalePrimitive3DTest, BoxedTextsBoxFollowsEachAxis) {
  // The sign drops out of both sizes: 40 * 2 = 80 for the factor -2, and 10 * 1.5 = 15 for -1.5.
  const struct {
    double sx, sy, width, height;
  } cases[] = {{2, 3, 80, 30}, {-2, 0.5, 80, 5}, {1, -1.5, 40, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sx);
    document::COrvaneDoc doc;
    doc.InitDrawingData(2000);
    const int text = doc.AddText("AB", 3, 0, 0);
    PrimitiveRecord* r = doc.RecordAt(text);
    // The box is set by hand: the flag marks the text as boxed, x1 holds the width and y1 the
    // height.
    Set(r, f::text::rectflag, std::uint8_t{1});
    Set(r, f::text::x1, 40.0);
    Set(r, f::text::y1, 10.0);
    Scale(doc, text, {0, 0, 0}, c.sx, c.sy, 1);
    r = doc.RecordAt(text);
    EXPECT_DOUBLE_EQ(Get(r, f::text::x1), c.width);
    EXPECT_DOUBLE_EQ(Get(r, f::text::y1), c.height);
  }
}

TEST(ScalePrimitive3DTest, BlockReferenceScalesItsInsertionAndFactors) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  const int start = doc.AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
  // The block has to be defined before a reference can name it. The reference starts at (5, 5, 1)
  // with factors of 1.
  const int ref = doc.AddBlockReferenceEx("DOOR", 5, 5, 1, 1, 1, 0, 0, 0, 1);
  ASSERT_GE(ref, 0);
  PrimitiveRecord* r = doc.RecordAt(ref);
  Scale(doc, ref, {0, 0, 0}, 2, 3, 4);
  // The values are read by byte offset. The insertion point becomes 5 * 2 = 10, 5 * 3 = 15 and 1 *
  // 4 = 4; the X and Y factors after it go from 1 to 2 and 3.
  EXPECT_DOUBLE_EQ(r[1].Get<double>(16), 10);
  EXPECT_DOUBLE_EQ(r[1].Get<double>(24), 15);
  EXPECT_DOUBLE_EQ(r[1].Get<double>(32), 4);
  EXPECT_DOUBLE_EQ(r[1].Get<double>(40), 2);
  EXPECT_DOUBLE_EQ(r[1].Get<double>(48), 3);
  // The Z factor sits in a third record and is checked when the reference has one.
  if (r->nrec() == 3) EXPECT_DOUBLE_EQ(r[2].Get<double>(32), 4);
}

TEST(ReferenceFactorsTest, UniformOrPerAxis) {
  double fs[3];
  // With false the three factors are alike: the second point's distance from the centre over the
  // first point's, sqrt(4 + 9) / sqrt(1 + 1).
  ReferenceFactors({0, 0, 0}, {1, 1, 0}, {2, 3, 0}, false, fs);
  for (double v : fs) EXPECT_NEAR(v, std::sqrt(13.0) / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(fs[0], 2.5495, 1e-4);
  // With true each component of the second point is divided by that of the first, 2 / 1 and 3 / 1.
  // Z would be 0 / 0, so it gets 1, which leaves heights as they are.
  ReferenceFactors({0, 0, 0}, {1, 1, 0}, {2, 3, 0}, true, fs);
  EXPECT_DOUBLE_EQ(fs[0], 2);
  EXPECT_DOUBLE_EQ(fs[1], 3);
  EXPECT_DOUBLE_EQ(fs[2], 1);  // the first point's Z component is 0
}

// ----- The command through the harness.
class Scale3DTest : public ::testing::Test {
 protected:
  // Registration comes before CreateCommands so that SCALE3D can be started by its menu number.
  // Rows of a loop share the harness, so what one writes into the profile lasts into the next
  // unless it is written again.
  Scale3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  CScale3D* Command() { return dynamic_cast<CScale3D*>(h.app().current_command()); }
  // CountSelected has to follow the flag, so that the drawing's count is right before the command
  // starts.
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  int SelectedLine(Point3d a, Point3d b) {
    const int i = h.doc().Add3DLine(a.x, a.y, a.z, b.x, b.y, b.z);
    Select(i);
    return i;
  }
  // The pointers lead into the drawing's own records; collect them again after each edit or undo.
  std::vector<const PrimitiveRecord*> Lines3D() {
    std::vector<const PrimitiveRecord*> v;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_3DLINE) v.push_back(r);
    return v;
  }
  // The click carries x and y alone, so the point with its z is queued as the snap answer before
  // it.
  void ClickAt3D(Point3d p) {
    h.view().snap_answers.push_back(p);
    h.ClickAt(p.x, p.y);
  }
  // The pick answers at exactly this point, so the later click has to use the same coordinates.
  void LineAt(double x, double y, int index) {
    h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0}}};
  }
  draw::testing::DrawHarness h;
};

TEST_F(Scale3DTest, TypedFactorsLeaveUntickedAxesAndKeepOrMoveInOneUndoStep) {
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    h.doc().InitDrawingData(2000);
    SelectedLine({1, 1, 1}, {2, 2, 2});
    const int circle = h.doc().AddCircle(1, 1, 80, 0, 0);
    Select(circle);
    h.profile().WriteInt("Scale3D", "Scale", 1);
    h.profile().WriteString("Scale3D", "ScaleX", "2");
    h.profile().WriteInt("Scale3D", "YCheck", 0);
    h.profile().WriteInt("Scale3D", "ZCheck", 0);
    h.profile().WriteInt("Scale3D", "Keep", keep);
    const int steps = h.undo_steps();
    ASSERT_TRUE(h.StartMenu(kScale3D));
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "拡大・縮小の中心を指示");
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.undo_steps(), steps + 1);
    const auto lines = Lines3D();
    ASSERT_EQ(lines.size(), keep ? 2u : 1u);
    // With Keep the copy comes after the original in the list, so the last line is the scaled one;
    // without Keep there is a single line.
    const PrimitiveRecord* scaled = lines.back();
    // X is doubled, 2 * 2 = 4, while the unticked Y and Z work as a factor of 1 and keep their 2.
    EXPECT_DOUBLE_EQ(Get(scaled, f::line3d::x2), 4);
    EXPECT_DOUBLE_EQ(Get(scaled, f::line3d::y2), 2);
    EXPECT_DOUBLE_EQ(Get(scaled, f::line3d::z2), 2);
    int circles = 0;
    // One circle of radius 80 * 2 = 160 must exist in both passes: the copy with Keep, the changed
    // circle without. The product is exact, so == is enough.
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_CIRCLE && Get(r, f::circle::r) == 160) ++circles;
    EXPECT_EQ(circles, 1);
    h.doc().OnEditUndo();
    ASSERT_EQ(Lines3D().size(), 1u);
    EXPECT_DOUBLE_EQ(Get(Lines3D()[0], f::line3d::x2), 2);
    h.app().current_command()->End();
  }
}

TEST_F(Scale3DTest, ReferencePointsGiveTheFactorsWithTheCopyFollowing) {
  // From (1, 1, 0) to (2, 3, 0) the common factor is sqrt(13) / sqrt(2) = sqrt(6.5), for Z as
  // well. Independent factors are 2 and 3, with 1 for Z, where the first point has no component.
  const struct {
    int independent;
    double sx, sy, sz;
  } cases[] = {{0, std::sqrt(6.5), std::sqrt(6.5), std::sqrt(6.5)}, {1, 2, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.independent);
    h.doc().InitDrawingData(2000);
    SelectedLine({1, 1, 1}, {2, 2, 2});
    h.profile().WriteInt("Scale3D", "bIndependent", c.independent);
    ASSERT_TRUE(h.StartMenu(kScale3D));
    h.DialogOk();
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照点の１点目を指示");
    // A reference point on the centre leaves no distance to divide by, so it is refused and step 1
    // asks again.
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.last_message(), "中心と参照点が一致しています。");
    EXPECT_EQ(Command()->step(), 1);
    ClickAt3D({1, 1, 0});
    ASSERT_EQ(Command()->step(), 2);
    EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照点の２点目を指示");
    EXPECT_EQ(Command()->preview().capacity(), 1 + CScale3D::kPreviewSpare);
    // The copy shows the scale from the first reference point to the cursor.
    h.MoveTo(2, 2);
    EXPECT_NEAR(Get(Command()->preview().data(), f::line3d::x2), 4, 1e-9);
    h.MoveTo(3, 3);
    // The factor is now 3, and x2 = 2 * 3 = 6. Scaling the copy shown before would give 4 * 3 =
    // 12, so each move has to start from the original figure.
    EXPECT_NEAR(Get(Command()->preview().data(), f::line3d::x2), 6, 1e-9);
    ClickAt3D({2, 3, 0});
    EXPECT_NEAR(Command()->settings().ScaleX, c.sx, 1e-12);
    EXPECT_NEAR(Command()->settings().ScaleY, c.sy, 1e-12);
    EXPECT_NEAR(Command()->settings().ScaleZ, c.sz, 1e-12);
    const auto lines = Lines3D();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(Get(lines[0], f::line3d::x2), 2 * c.sx, 1e-9);
    EXPECT_NEAR(Get(lines[0], f::line3d::y2), 2 * c.sy, 1e-9);
    EXPECT_NEAR(Get(lines[0], f::line3d::z2), 2 * c.sz, 1e-9);
    h.app().current_command()->End();
  }
}

TEST_F(Scale3DTest, WithoutDragNoCopyFollowsAndEscapeStepsBack) {
  SelectedLine({1, 1, 1}, {2, 2, 2});
  h.profile().WriteInt("Scale3D", "Drag", 0);
  ASSERT_TRUE(h.StartMenu(kScale3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  ClickAt3D({1, 0, 0});
  ASSERT_EQ(Command()->step(), 2);
  // Without Drag no copy is built, and the request asks for a plain 3D line to follow the cursor
  // instead.
  EXPECT_EQ(Command()->preview_count(), 0);
  EXPECT_EQ(h.app().current_request()->shape, command::kShapeLine3D);
  // Escape goes back a point at a time.
  h.Key(27);
  EXPECT_EQ(Command()->step(), 1);
  h.Key(27);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "拡大・縮小の中心を指示");
}

TEST_F(Scale3DTest, DrafterAxesCarryTheIndependentFactors) {
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  h.profile().WriteInt("Scale3D", "bIndependent", 1);
  // The end is (1, 1, 5) along the drafter's axes and is turned into world coordinates, so the
  // drafter's angle has to be set before this.
  SelectedLine({0, 0, 0}, h.view().RotateToWorld({1, 1, 5}));
  ASSERT_TRUE(h.StartMenu(kScale3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  ClickAt3D(h.view().RotateToWorld({100, 100, 0}));
  // Along the drafter's axes the points go from (100, 100) to (300, 200), so the factors are 3 and
  // 2; Z is 0 at both points and gets 1.
  ClickAt3D(h.view().RotateToWorld({300, 200, 0}));
  EXPECT_NEAR(Command()->settings().ScaleX, 3, 1e-9);
  EXPECT_NEAR(Command()->settings().ScaleY, 2, 1e-9);
  EXPECT_NEAR(Command()->settings().ScaleZ, 1, 1e-9);
  const auto lines = Lines3D();
  ASSERT_EQ(lines.size(), 1u);
  // (1, 1, 5) along the drafter's axes became (3, 2, 5).
  const Point3d end = h.view().RotateToView(
      {Get(lines[0], f::line3d::x2), Get(lines[0], f::line3d::y2), Get(lines[0], f::line3d::z2)});
  EXPECT_NEAR(end.x, 3, 1e-9);
  EXPECT_NEAR(end.y, 2, 1e-9);
  EXPECT_NEAR(end.z, 5, 1e-9);
}

// At whole quarter turns of the drafter the turn into its frame and back is
// exact: with the cosine of the double nearest a quarter turn (6e-17, not
// 0) a line 1e20 off doubled along the drafter's X landed about 6000 beside
// its place.
TEST_F(Scale3DTest, AlongAQuarterTurnedDrafterTheResultIsExact) {
  // At 90 and -90 the drafter's X lies along the world's Y, so doubling it takes y from 5000.5 to
  // 10001 and leaves x at 1e20; at 180 it lies along the world's X. The fractions .5 and .75 are
  // exact in binary, so the doubled values can be compared for equality.
  const struct {
    double drafter;
    Point3d from[2], to[2];
  } cases[] = {
      {90, {{1e20, 5000.5, 1.5}, {1e20, 15000.75, 2.5}}, {{1e20, 10001, 1.5}, {1e20, 30001.5, 2.5}}},
      {-90, {{1e20, 5000.5, 1.5}, {1e20, 15000.75, 2.5}}, {{1e20, 10001, 1.5}, {1e20, 30001.5, 2.5}}},
      {180, {{5000.5, 1e20, 1.5}, {15000.75, 1e20, 2.5}}, {{10001, 1e20, 1.5}, {30001.5, 1e20, 2.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drafter);
    h.doc().InitDrawingData(2000);
    h.view().drafter = true;
    h.view().drafter_angle = c.drafter;
    SelectedLine(c.from[0], c.from[1]);
    h.profile().WriteInt("Scale3D", "Scale", 1);
    h.profile().WriteString("Scale3D", "ScaleX", "2");
    h.profile().WriteInt("Scale3D", "XCheck", 1);
    h.profile().WriteInt("Scale3D", "YCheck", 0);
    h.profile().WriteInt("Scale3D", "ZCheck", 0);
    ASSERT_TRUE(h.StartMenu(kScale3D));
    h.DialogOk();
    ClickAt3D({0, 0, 0});
    const auto lines = Lines3D();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Get(lines[0], f::line3d::x1), c.to[0].x);
    EXPECT_EQ(Get(lines[0], f::line3d::y1), c.to[0].y);
    EXPECT_EQ(Get(lines[0], f::line3d::z1), c.to[0].z);
    EXPECT_EQ(Get(lines[0], f::line3d::x2), c.to[1].x);
    EXPECT_EQ(Get(lines[0], f::line3d::y2), c.to[1].y);
    EXPECT_EQ(Get(lines[0], f::line3d::z2), c.to[1].z);
    h.app().current_command()->End();
  }
}

TEST_F(Scale3DTest, ReferenceLinesGiveTheRatioAndALineWithoutLengthIsRefused) {
  SelectedLine({1, 1, 1}, {2, 2, 2});
  const int flat = h.doc().AddLine(100, 100, 106, 108, 3, 0);  // length 10
  // This line stands upright, so its length lies in z alone: the ratio 25 / 10 = 2.5 comes out
  // only if lengths are measured in space.
  const int space = h.doc().Add3DLine(200, 200, 0, 200, 200, 25);  // length 25
  const int point_like = h.doc().Add3DLine(300, 300, 1, 300, 300, 1);
  const int circle = h.doc().AddCircle(400, 400, 5, 0, 0);
  h.profile().WriteInt("Scale3D", "Line", 1);
  ASSERT_TRUE(h.StartMenu(kScale3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照線分１：どの線を");
  const int beeps = h.beeps();
  // A first line without length would put 0 under the ratio. It is refused with a beep, as the
  // circle is, and step 3 goes on waiting.
  LineAt(300, 300, point_like);
  h.ClickAt(300, 300);
  LineAt(400, 405, circle);
  h.ClickAt(400, 405);
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(Command()->step(), 3);
  LineAt(103, 104, flat);
  h.ClickAt(103, 104);
  EXPECT_EQ(h.last_prompt(), "拡大・縮小の参照線分２：どの線に");
  EXPECT_NEAR(h.app().current_request()->anchor3d.z, 3, 1e-12);
  // A second line without length gives the factor 0: asked again.
  LineAt(300, 300, point_like);
  h.ClickAt(300, 300);
  EXPECT_EQ(h.last_message(), "拡大率が０になっています。");
  // The refusal keeps the first line, so the next pick is again measured against its length of 10.
  EXPECT_EQ(Command()->step(), 4);
  LineAt(200, 200, space);
  h.ClickAt(200, 200);
  EXPECT_DOUBLE_EQ(Command()->settings().ScaleX, 2.5);
  const PrimitiveRecord* scaled = nullptr;
  // The scaled line starts at 1 * 2.5, which is exact; the reference lines start at 200 and 300,
  // so x1 tells it apart.
  for (const PrimitiveRecord* r : Lines3D())
    if (Get(r, f::line3d::x1) == 2.5) scaled = r;
  ASSERT_NE(scaled, nullptr);
  EXPECT_DOUBLE_EQ(Get(scaled, f::line3d::z2), 5);
}

TEST_F(Scale3DTest, ZeroFactorsEndAStartWithoutDialogReopenTheDialogOrAskAgain) {
  SelectedLine({1, 1, 1}, {2, 2, 2});
  h.profile().WriteInt("Scale3D", "Scale", 1);
  h.profile().WriteString("Scale3D", "ScaleZ", "0");
  h.profile().WriteInt("Scale3D", "ZCheck", 0);  // tested before the checks apply
  // The start still reports true, but with no dialog to go back to, the command ends after the
  // message.
  ASSERT_TRUE(h.StartMenuWithoutDialog(kScale3D));
  EXPECT_EQ(h.last_message(), "拡大率が０になっています。");
  EXPECT_FALSE(h.Running());
  // Cleared so that the message checked next has to come from the second start.
  h.user().messages.clear();

  Select(0);
  ASSERT_TRUE(h.StartMenu(kScale3D));
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "拡大率が０になっています。");
  ASSERT_NE(Command(), nullptr);
  // Started with its dialog, the command answers the zero by showing the dialog again and keeps
  // running.
  EXPECT_EQ(h.app().CurrentOptionDialog(), &Command()->dialog());
  // By reference points: a second point at the centre's x gives X factor 0.
  Command()->dialog().UserSetChecked(CScale3DDlg::kIndependent, true);
  h.DialogOk();
  h.user().messages.clear();
  ClickAt3D({0, 0, 0});
  ClickAt3D({1, 1, 1});
  // The factors would be 0 / 1 = 0, 2 / 1 and 2 / 1. A single zero is enough to refuse the point;
  // step 2 waits for another and the line stays as it was.
  ClickAt3D({0, 2, 2});
  EXPECT_EQ(h.last_message(), "拡大率が０になっています。");
  EXPECT_EQ(Command()->step(), 2);
  EXPECT_DOUBLE_EQ(Get(Lines3D()[0], f::line3d::x2), 2);
}

TEST_F(Scale3DTest, AFullStoreEndsWithTheMemoryMessage) {
  while (h.doc().used_count() * 2 <= h.doc().capacity() + 10) SelectedLine({1, 0, 0}, {2, 0, 0});
  // The lines fill more than half the store, so their copies cannot fit, and the limit keeps the
  // store from growing to make room.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  h.profile().WriteInt("Scale3D", "Scale", 1);
  h.profile().WriteString("Scale3D", "ScaleX", "2");
  h.profile().WriteInt("Scale3D", "Keep", 1);
  const int live = h.doc().live_count();
  ASSERT_TRUE(h.StartMenu(kScale3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  // Copies made before the room ran out must not stay behind.
  EXPECT_EQ(h.doc().live_count(), live);
}

TEST_F(Scale3DTest, DialogCopiesOnesAndTicksByEditCheck) {
  SelectedLine({1, 1, 1}, {2, 2, 2});
  // OK in the first pass stores Scale ticked and Line off, so the start values are written again
  // for the second.
  for (int edit_check : {1, 0}) {
    SCOPED_TRACE(edit_check);
    h.app().settings.bEditCheck = edit_check;
    h.profile().WriteInt("Scale3D", "Scale", 0);
    h.profile().WriteInt("Scale3D", "Line", 1);
    h.profile().WriteInt("Scale3D", "YCheck", 0);
    h.profile().WriteInt("Scale3D", "ZCheck", 0);
    ASSERT_TRUE(h.StartMenu(kScale3D));
    CScale3DDlg& d = Command()->dialog();
    EXPECT_FALSE(d.Visible(CScale3DDlg::kXPick));
    d.SetText(CScale3DDlg::kScaleX, "2");
    d.SetText(CScale3DDlg::kScaleY, "3");
    d.PressButton(CScale3DDlg::kXCopy);  // X takes Y
    EXPECT_EQ(d.Text(CScale3DDlg::kScaleX), "3");
    // The order counts: X has already taken 3 from Y, so Z gets 3 and not the 2 first put into X.
    d.PressButton(CScale3DDlg::kZCopy);  // Z takes X
    EXPECT_EQ(d.Text(CScale3DDlg::kScaleZ), "3");
    // "1" sets the field whatever "bEditCheck" says; only the ticks follow it.
    d.PressButton(CScale3DDlg::kZOne);
    EXPECT_EQ(d.Text(CScale3DDlg::kScaleZ), "1");
    EXPECT_EQ(d.Checked(CScale3DDlg::kZCheck), edit_check == 1);
    d.UserSetText(CScale3DDlg::kScaleY, "4");
    // At 1, typing a factor ticks its axis and Scale, which takes the tick off Line; at 0 these
    // three ticks stay as they were.
    EXPECT_EQ(d.Checked(CScale3DDlg::kYCheck), edit_check == 1);
    EXPECT_EQ(d.Checked(CScale3DDlg::kScale), edit_check == 1);
    EXPECT_EQ(d.Checked(CScale3DDlg::kLine), edit_check == 0);
    // The three ways of giving the factors exclude each other.
    d.UserSetChecked(CScale3DDlg::kIndependent, true);
    EXPECT_FALSE(d.Checked(CScale3DDlg::kScale));
    EXPECT_FALSE(d.Checked(CScale3DDlg::kLine));
    d.UserSetChecked(CScale3DDlg::kLine, true);
    EXPECT_FALSE(d.Checked(CScale3DDlg::kIndependent));
    d.UserSetChecked(CScale3DDlg::kScale, true);
    EXPECT_FALSE(d.Checked(CScale3DDlg::kLine));
    h.DialogOk();
    EXPECT_EQ(h.profile().GetInt("Scale3D", "Scale", -1), 1);
    // ScaleY is stored as 4 even in the pass where its axis stayed unticked. The text is read as a
    // number, so the way it is written does not matter.
    EXPECT_DOUBLE_EQ(std::stod(h.profile().GetString("Scale3D", "ScaleY", "0")), 4);
    EXPECT_DOUBLE_EQ(std::stod(h.profile().GetString("Scale3D", "ScaleZ", "0")), 1);
    EXPECT_EQ(h.last_prompt(), "拡大・縮小の中心を指示");
    h.app().current_command()->End();
    // The next pass starts the command again and needs a selection; record 0 is the line drawn
    // before the loop.
    Select(0);
  }
}

}  // namespace
}  // namespace commands::model3d
