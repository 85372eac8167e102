#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"

namespace document {
namespace {

using namespace geometry;
namespace fl = fields::line;

// A view that measures every text as a fixed outline.
class FixedOutline : public TextOutlineSource {
 public:
  bool GetTextOutline(const PrimitiveRecord*, int, double x[5], double y[5]) override {
    const double xs[5] = {0, 0, 4, 4, 0}, ys[5] = {0, 2, 2, 0, 0};
    for (int i = 0; i < 5; ++i) x[i] = xs[i], y[i] = ys[i];
    ++calls;
    return true;
  }
  int calls = 0;
};

class Leaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    doc_.current_attributes().color = 6;
  }
  static LeaderValues Values(std::vector<double> xs, std::vector<double> ys) {
    LeaderValues v;
    v.xs = std::move(xs);
    v.ys = std::move(ys);
    v.arrowstyle1 = 4;
    v.sa1 = 2;
    v.sa2 = 3;
    v.text = "NOTE";
    v.text_x = 30;
    v.text_y = 10;
    return v;
  }
  RecordBuffer Package(const LeaderValues& v) {
    RecordBuffer run;
    const int n = MakeLeader(doc_, v, &run);
    EXPECT_GT(n, 0);
    return MakeLeaderPackage(doc_, run.data(), n);
  }
  // The lines of the package that are not arrow marks: the first `count`.
  static void ExpectSegment(const PrimitiveRecord& r, double x1, double y1, double x2, double y2,
                            const char* what) {
    EXPECT_NEAR(Get(&r, fl::x1), x1, 1e-9) << what;
    EXPECT_NEAR(Get(&r, fl::y1), y1, 1e-9) << what;
    EXPECT_NEAR(Get(&r, fl::x2), x2, 1e-9) << what;
    EXPECT_NEAR(Get(&r, fl::y2), y2, 1e-9) << what;
  }
  COrvaneDoc doc_;
};

TEST_F(Leaders, RunAndPackageWithoutFrame) {
  RecordBuffer run;
  const int n = MakeLeader(doc_, Values({0, 10, 20}, {0, 10, 10}), &run);
  ASSERT_EQ(n, 3 + 4);
  EXPECT_EQ(run[0].type(), OBJ_LEADER);
  EXPECT_EQ(Get(run.data(), lead::nLine), 2);
  EXPECT_EQ(run[1].type(), OBJ2_LEADL);
  EXPECT_EQ(run[3].type(), OBJ_TEXT);
  RecordBuffer pkg = MakeLeaderPackage(doc_, run.data(), n);
  ASSERT_FALSE(pkg.empty());
  EXPECT_EQ(pkg[0].bytes[16], 4);
  EXPECT_EQ(pkg[0].nrec(), 1 + 2 + 2 + 4);
  ExpectSegment(pkg[1], 0, 0, 10, 10, "first segment");
  ExpectSegment(pkg[2], 10, 10, 20, 10, "second segment");
  // The arrow's tip at (0, 0); its lines run back towards (10, 10).
  for (int i = 3; i <= 4; ++i) {
    EXPECT_NEAR(Get(&pkg[i], fl::x1), 0, 1e-12);
    EXPECT_GT(Get(&pkg[i], fl::x2), 0);
    EXPECT_GT(Get(&pkg[i], fl::y2), 0);
  }
  EXPECT_EQ(pkg[5].type(), OBJ_TEXT);
  EXPECT_EQ(pkg[1].color(), 6);
}

TEST_F(Leaders, ArrowSitsOnTheFirstSegmentOfLength) {
  RecordBuffer pkg = Package(Values({0, 0, 10}, {0, 0, 0}));
  ASSERT_FALSE(pkg.empty());
  // Tip at the start of the second segment, pointing away from (10, 0).
  EXPECT_NEAR(Get(&pkg[3], fl::x1), 0, 1e-12);
  EXPECT_NEAR(Get(&pkg[3], fl::x2), 3, 1e-12);
}

TEST_F(Leaders, CuttingAndStretchingToTheFrame) {
  struct Case {
    const char* name;
    std::uint8_t leadid, flags;
    std::vector<double> xs, ys;
    double fx, fy, fw, fh;
    int segments;
    double end_x, end_y;  // end of the last segment kept
  };
  const Case cases[] = {
      {"rectangle cuts the second segment and drops the rest", 2, lead::kCutToFrame,
       {0, 10, 20, 30}, {0, 10, 10, 10}, 15, 5, 10, 10, 2, 15, 10},
      {"frame beyond the last point stretches it", 2, lead::kCutToFrame, {0, 5}, {10, 10}, 15,
       5, 10, 10, 1, 15, 10},
      {"ellipse: the crossing nearer the start", 3, lead::kCutToFrame, {0, 20}, {0, 0}, 20, 0,
       5, 3, 1, 15, 0},
      {"no cutting without the switch", 2, 0, {0, 10, 20, 30}, {0, 10, 10, 10}, 15, 5, 10, 10, 3,
       30, 10},
      {"a text-less leader is never cut", 2, lead::kCutToFrame | lead::kNoText, {0, 10, 20, 30},
       {0, 10, 10, 10}, 15, 5, 10, 10, 3, 30, 10},
  };
  for (const Case& c : cases) {
    LeaderValues v = Values(c.xs, c.ys);
    v.arrowstyle1 = 0;
    v.leadid = c.leadid;
    v.ledadflag = c.flags;
    v.frame_x = c.fx, v.frame_y = c.fy, v.frame_w = c.fw, v.frame_h = c.fh;
    RecordBuffer pkg = Package(v);
    ASSERT_FALSE(pkg.empty()) << c.name;
    const PrimitiveRecord& last = pkg[c.segments];
    EXPECT_NEAR(Get(&last, fl::x2), c.end_x, 1e-9) << c.name;
    EXPECT_NEAR(Get(&last, fl::y2), c.end_y, 1e-9) << c.name;
    // The frame follows the kept segments.
    if (c.leadid == 2) {
      ExpectSegment(pkg[c.segments + 1], c.fx, c.fy, c.fx + c.fw, c.fy, c.name);
    } else {
      EXPECT_EQ(pkg[c.segments + 1].type(), OBJ_ELLIPSE) << c.name;
    }
  }
}

TEST_F(Leaders, FrameFittedToTheText) {
  FixedOutline view;
  LeaderValues v = Values({0, 10}, {0, 10});
  v.leadid = 2;
  v.ledadflag = lead::kFitFrame;
  RecordBuffer run;
  ASSERT_GT(MakeLeader(doc_, v, &run, &view), 0);
  EXPECT_EQ(view.calls, 1);
  const PrimitiveRecord& rect = run[2];
  EXPECT_EQ(rect.type(), OBJ2_RECT);
  EXPECT_EQ(rect.Get<double>(lead::kFrameW), 4);
  EXPECT_EQ(rect.Get<double>(lead::kFrameH), 2);
  EXPECT_EQ(rect.Get<double>(lead::kFrameRotate), 0);

  // An elliptic frame keeps the shape its radii give and runs through the
  // corners of the text (4 x 2, so (2, 1) from its middle), whatever the
  // size of those radii: the leader command gives 1 and the aspect ratio.
  struct EllipseCase {
    const char* name;
    double shape_x, shape_y, xr, yr;
  };
  for (const EllipseCase& c : std::vector<EllipseCase>{
           {"radii of the text's size", 2, 1, 2 * std::sqrt(2.0), std::sqrt(2.0)},
           {"1 and the command's default aspect ratio", 1, 0.4, std::sqrt(4 + 1 / 0.16), 0.4 * std::sqrt(4 + 1 / 0.16)},
           {"a tall ellipse", 1, 2, std::sqrt(4.25), 2 * std::sqrt(4.25)},
       }) {
    v.leadid = 3;
    v.frame_w = c.shape_x, v.frame_h = c.shape_y;
    RecordBuffer ellipse;
    ASSERT_GT(MakeLeader(doc_, v, &ellipse, &view), 0) << c.name;
    const double xr = ellipse[2].Get<double>(lead::kFrameW), yr = ellipse[2].Get<double>(lead::kFrameH);
    EXPECT_DOUBLE_EQ(ellipse[2].Get<double>(lead::kFrameX), 2) << c.name;
    EXPECT_DOUBLE_EQ(ellipse[2].Get<double>(lead::kFrameY), 1) << c.name;
    EXPECT_NEAR(xr, c.xr, 1e-12) << c.name;
    EXPECT_NEAR(yr, c.yr, 1e-12) << c.name;
    EXPECT_NEAR((2 / xr) * (2 / xr) + (1 / yr) * (1 / yr), 1, 1e-12) << c.name << ": the corner is off the frame";
  }

  // Without a view the text frame is computed; with no text wanted nothing.
  v.leadid = 2;
  RecordBuffer computed;
  ASSERT_GT(MakeLeader(doc_, v, &computed), 0);
  EXPECT_GT(computed[2].Get<double>(lead::kFrameW), 0);
  EXPECT_NEAR(computed[2].Get<double>(lead::kFrameX), 30, 1e-9);
  v.ledadflag = lead::kFitFrame | lead::kNoText;
  v.frame_w = 99;
  RecordBuffer untouched;
  ASSERT_GT(MakeLeader(doc_, v, &untouched, &view), 0);
  EXPECT_EQ(untouched[2].Get<double>(lead::kFrameW), 99);
}

// A turned leader is drawn again as it was turned: its frame turns with
// its lines and its text, or the drawing built from it after the turn (at
// the next open, scale or change of its text) stands the frame upright
// again, off the text it went round.
TEST_F(Leaders, ATurnedFrameIsBuiltAgainAsItWasTurned) {
  namespace fe = fields::ellipse;
  for (const std::uint8_t kind : {lead::kRectFrame, lead::kEllipseFrame}) {
    SCOPED_TRACE(kind == lead::kRectFrame ? "rectangle" : "ellipse");
    LeaderValues v = Values({0, 10}, {0, 10});
    v.leadid = kind;
    v.frame_x = 15.5, v.frame_y = 5.25, v.frame_w = 10.5, v.frame_h = 6.25, v.frame_rotate = 10;
    RecordBuffer run;
    const int n = MakeLeader(doc_, v, &run);
    ASSERT_GT(n, 0);
    RecordBuffer drawn = MakeLeaderPackage(doc_, run.data(), n);
    ASSERT_FALSE(drawn.empty());
    const double a = 37.5, c = std::cos(a * kDegToRad), s = std::sin(a * kDegToRad);
    RotatePrimitive(run.data(), 1.5, -2.25, 0, a, c, s);
    RotatePrimitive(drawn.data(), 1.5, -2.25, 0, a, c, s);
    const RecordBuffer again = MakeLeaderPackage(doc_, run.data(), n);
    ASSERT_EQ(again.count(), drawn.count());
    int frames = 0;
    for (int k = 1; k < drawn.count(); ++k) {
      const PrimitiveRecord& was = drawn[k];
      const PrimitiveRecord& is = again[k];
      ASSERT_EQ(is.type(), was.type()) << k;
      if (was.type() == OBJ_LINE) {
        ExpectSegment(is, Get(&was, fl::x1), Get(&was, fl::y1), Get(&was, fl::x2), Get(&was, fl::y2), "line");
        ++frames;
      } else if (was.type() == OBJ_ELLIPSE) {
        EXPECT_NEAR(Get(&is, fe::x), Get(&was, fe::x), 1e-9);
        EXPECT_NEAR(Get(&is, fe::y), Get(&was, fe::y), 1e-9);
        EXPECT_NEAR(Get(&is, fe::rotate), Get(&was, fe::rotate), 1e-9);
        ++frames;
      }
    }
    EXPECT_GE(frames, kind == lead::kRectFrame ? 5 : 2);
  }
}

TEST_F(Leaders, ManySegmentsOutgrowAnyFixedWorkArea) {
  std::vector<double> xs, ys;
  for (int i = 0; i < 200; ++i) xs.push_back(i), ys.push_back(i % 2);
  RecordBuffer pkg = Package(Values(xs, ys));
  ASSERT_FALSE(pkg.empty());
  EXPECT_EQ(pkg[0].nrec(), 1 + 199 + 2 + 4);
}

TEST_F(Leaders, TextAttributesReachTheGeneratedPackage) {
  RecordBuffer run;
  const int n = MakeLeader(doc_, Values({0, 10}, {0, 0}), &run);
  const int leader = doc_.AddPrimitive(n, run.data());
  const int p = doc_.ExpandLeader(leader);
  ASSERT_GE(p, 0);
  EXPECT_EQ(SetLeaderTextAttribute(doc_, leader, 1, 44, 1), 1);
  EXPECT_EQ(doc_.RecordAt(leader + 2)->color(), 44);
  EXPECT_EQ(doc_.RecordAt(leader + 1)->color(), 0);  // the segment record is not a text
  const PrimitiveRecord* pkg = doc_.RecordAt(p);
  EXPECT_EQ(pkg[1 + 1 + 2].color(), 44);  // head, segment, arrow, then the text
  EXPECT_EQ(pkg[1].color(), 6);
  EXPECT_EQ(SetLeaderTextAttribute(doc_, p, 1, 1, 0), 0);  // a package is no leader
}

}  // namespace
}  // namespace document
