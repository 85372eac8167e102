// The record operations the 3D transforms share: scaling with paper-unit
// texts kept, the walk of a run, embedded items cloned, the angle mirrored
// about a trace, and turns about a free axis.
#include "commands/model3d/transform3d_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/copy_fixups.h"
#include "commands/edit/mirror_primitive.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace text = geometry::fields::text;

TEST(Transform3DRecords, MirrorAngleAboutAVerticalTrace) {
  // With the trace at 90 degrees, kind 0 gives 180 minus the angle: 30 becomes 150 and 180 becomes
  // 0. Kinds 1 and 2 give the negated angle: 30 becomes 330 and 270 becomes 90. Results are
  // brought into the range from 0 up to but not including 360, so 0 stays 0.
  const struct {
    int kind;
    double in, out;
  } cases[] = {{0, 30, 150}, {0, 0, 180}, {0, 180, 0}, {1, 30, 330},
               {2, 30, 330}, {2, 270, 90}, {2, 0, 0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(edit::MirrorAngle(c.kind, c.in, 90), c.out) << c.kind << " " << c.in;
}

TEST(Transform3DRecords, PaperTextMovesInPlanAndKeepsItsSizeAndElevation) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  const int t = doc.AddText("A", 1, 1, 3);
  PrimitiveRecord* r = doc.RecordAt(t);
  Set(r, text::h, 5.0);
  Set(r, text::scaleflag, 1);
  Set(r, text::rectflag, 1);
  Set(r, text::x1, 4.0);
  Set(r, text::y1, 6.0);
  // Noted before the call because ScaleRecord() works in place. With scaleflag set these two must
  // survive the factor of 2, while the position and x1, y1 double about the origin.
  const double takasa = Get(r, text::takasa), haba = Get(r, text::haba);
  ScaleRecord(r, 0, 0, 0, 2, 2, 2);
  EXPECT_DOUBLE_EQ(Get(r, text::x), 2.0);
  EXPECT_DOUBLE_EQ(Get(r, text::y), 2.0);
  EXPECT_DOUBLE_EQ(Get(r, text::h), 5.0);
  EXPECT_DOUBLE_EQ(Get(r, text::takasa), takasa);
  EXPECT_DOUBLE_EQ(Get(r, text::haba), haba);
  EXPECT_DOUBLE_EQ(Get(r, text::x1), 8.0);
  EXPECT_DOUBLE_EQ(Get(r, text::y1), 12.0);
  // A text in drawing units grows with the scale.
  const int u = doc.AddText("B", 1, 1, 3);
  PrimitiveRecord* plain = doc.RecordAt(u);
  Set(plain, text::scaleflag, 0);
  const double size = Get(plain, text::takasa);
  ScaleRecord(plain, 0, 0, 0, 2, 2, 2);
  EXPECT_DOUBLE_EQ(Get(plain, text::takasa), 2 * size);
}

TEST(Transform3DRecords, RunWalkStopsAtTheEndMarkerOrPastTheCount) {
  auto run = [] {
    std::vector<PrimitiveRecord> v(4);
    for (int i = 0; i < 3; ++i) {
      v[i].set_type(geometry::OBJ_3DLINE);
      v[i].set_nrec(1);
      Set(&v[i], line3d::x1, 1.0);
    }
    // Three lines and the marker fill the vector. With a count of 0 or less the marker is the only
    // thing that ends the walk, so without it the walk would leave the array.
    v[3].set_type(geometry::EMARK);
    return v;
  };
  // The walk stops only once it has gone past a positive count: 1 scales records 0 and 1, so two
  // lines change. 5 reaches beyond the run, and the marker stops it after three.
  const struct {
    int count;
    int scaled;
  } cases[] = {{0, 3}, {-1, 3}, {1, 2}, {5, 3}};
  for (const auto& c : cases) {
    std::vector<PrimitiveRecord> v = run();
    ScaleRecords(v.data(), c.count, 0, 0, 0, 3, 3, 3);
    int scaled = 0;
    for (int i = 0; i < 3; ++i) scaled += Get(&v[i], line3d::x1) == 3.0;
    EXPECT_EQ(scaled, c.scaled) << c.count;
  }
}

TEST(Transform3DRecords, ConsecutiveClonesTakeTheNextNumbers) {
  document::COrvaneDoc source, target;
  source.InitDrawingData(2000);
  target.InitDrawingData(2000);
  document::RectItem* item = source.CreateRectItem();
  item->number = 7;
  item->data = {9, 8};
  target.CreateRectItem()->number = 4;
  const int a = source.AddRectItem(0, 10, 5, 5, 7);
  const int b = source.AddRectItem(0, 10, 5, 5, 7);
  // Read before the first clone, since each clone uses up a number. Both records refer to item 7,
  // yet each gets a copy of its own: n for the first and n + 1 for the second, written into the
  // record passed in.
  const int n = static_cast<int>(target.GetNextRectItemNumber());
  EXPECT_TRUE(edit::CloneOleItem(source.RecordAt(a), source, target));
  EXPECT_TRUE(edit::CloneOleItem(source.RecordAt(b), source, target));
  EXPECT_EQ(Get(source.RecordAt(a), geometry::fields::rectitem::no), static_cast<unsigned>(n));
  EXPECT_EQ(Get(source.RecordAt(b), geometry::fields::rectitem::no), static_cast<unsigned>(n + 1));
  ASSERT_NE(target.FindRectItem(n + 1), nullptr);
  EXPECT_EQ(target.FindRectItem(n + 1)->data, item->data);
}

TEST(Transform3DRecords, TurnsAboutEachAxisKind) {
  const double s = 1 / std::sqrt(3.0);
  // Turns are right-handed, in degrees: 90 about x carries y to z. A free axis needs no unit
  // length, as {2, 0, 0} acts like x. A normal along -z reverses the sense, so x goes to -y. The
  // three fixed axes leave the direction at zero.
  const struct {
    const char* name;
    TurnAxis axis;
    command::Point3d direction, in, out;
    double angle;
  } cases[] = {
      {"x", TurnAxis::kX, {}, {0, 1, 0}, {0, 0, 1}, 90},
      {"y", TurnAxis::kY, {}, {0, 0, 1}, {1, 0, 0}, 90},
      {"z", TurnAxis::kZ, {}, {1, 0, 0}, {0, 1, 0}, 90},
      // A third of a turn about the diagonal carries x to y.
      {"diagonal", TurnAxis::kFree, {s, s, s}, {1, 0, 0}, {0, 1, 0}, 120},
      {"free along x", TurnAxis::kFree, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},
      {"normal along -z", TurnAxis::kWorkPlaneNormal, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpaceTurn turn{c.axis, {0, 0, 0}, c.direction, c.angle};
    const command::Point3d p = TurnPoint(c.in, turn);
    EXPECT_NEAR(p.x, c.out.x, 1e-12);
    EXPECT_NEAR(p.y, c.out.y, 1e-12);
    EXPECT_NEAR(p.z, c.out.z, 1e-12);
    // The records turn as the points do.
    PrimitiveRecord rec[2];
    rec[0].set_type(geometry::OBJ_3DLINE);
    rec[0].set_nrec(1);
    Set(&rec[0], line3d::x1, c.in.x);
    Set(&rec[0], line3d::y1, c.in.y);
    Set(&rec[0], line3d::z1, c.in.z);
    // TurnRecords() works on a run, so the single line gets a marker behind it.
    rec[1].set_type(geometry::EMARK);
    TurnRecords(rec, 1, turn);
    EXPECT_NEAR(Get(&rec[0], line3d::x1), c.out.x, 1e-12);
    EXPECT_NEAR(Get(&rec[0], line3d::y1), c.out.y, 1e-12);
    EXPECT_NEAR(Get(&rec[0], line3d::z1), c.out.z, 1e-12);
  }
}

TEST(Transform3DRecords, DrawingScaleFactorOfBadValuesIsOne) {
  document::COrvaneDoc doc;
  // NaN fails every ordered comparison, so a test such as ratio <= 0 would let it through, and
  // infinity passes a test for positive values; both need their own case.
  for (double ratio : {0.0, -2.0, std::nan(""), double(INFINITY)}) {
    doc.page_settings().annotation_ratio = ratio;
    EXPECT_EQ(DrawingScaleFactor(&doc), 1.0) << ratio;
  }
  doc.page_settings().annotation_ratio = 2;
  EXPECT_EQ(DrawingScaleFactor(&doc), 2.0);
  // Without a document the factor is 1 as well, so a null pointer is valid input here.
  EXPECT_EQ(DrawingScaleFactor(nullptr), 1.0);
}

}  // namespace
}  // namespace commands::model3d
