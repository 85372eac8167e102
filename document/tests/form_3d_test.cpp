/*
 * Checks how plane primitives are turned into 3D records: lines, outlines and circles become 3D
 * lines, faces or packages of faces, depending on whether they have a thickness. Each test makes
 * its source with the document's record makers, passes it to ConvertTo3D and reads the returned
 * buffer by position, since heads and edges follow one another in a fixed order. The direction in
 * which an outline is drawn matters, so signed areas are compared as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/form_3d.h"
#include "document/orvane_doc.h"

namespace document {
namespace {

using namespace geometry;
namespace f3 = fields::line3d;

class Form3D : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    // Set before any record is made, since the makers give new records the current attributes; the
    // tests look for 9 and 4 again in the converted records.
    doc_.current_attributes().color = 9;
    doc_.current_attributes().material = 4;
  }
  // Makes a head and one member per segment, as many records as there are points. A closed outline
  // must repeat its first point at the end, and ys needs the length of xs.
  std::vector<PrimitiveRecord> Polyline(std::vector<double> xs, std::vector<double> ys,
                                        bool closed, double h, double t) {
    std::vector<PrimitiveRecord> r(xs.size());
    doc_.MakePolyline(r.data(), static_cast<int>(xs.size()), xs.data(), ys.data(), 0,
                      closed ? 1 : 0, 0, h, t);
    return r;
  }
  // Signed area of a 3D face in the xy plane (positive counter-clockwise).
  static double Area(const PrimitiveRecord* face) {
    double nx, ny, nz;
    // The normal's z is twice the signed area: for a 10 by 5 rectangle it is 100, halved to 50.
    CalcRecordPolygonNormal(face, face->nrec(), &nx, &ny, &nz);
    return nz / 2;
  }
  COrvaneDoc doc_;
};

TEST_F(Form3D, LineWithoutHeightIsA3DLineAndWithHeightAWall) {
  PrimitiveRecord line[1];
  doc_.MakeLine(line, 0, 0, 4, 0, 1, 0);
  RecordBuffer flat = ConvertTo3D(line, 1, 0);
  ASSERT_EQ(flat.count(), 1);
  EXPECT_EQ(flat[0].type(), OBJ_3DLINE);
  EXPECT_EQ(Get(flat.data(), f3::z1), 1.0);
  EXPECT_EQ(Get(flat.data(), f3::z2), 1.0);
  EXPECT_EQ(flat[0].color(), 9);
  EXPECT_EQ(flat[0].material(), 4);

  // Thickness 2.5 on height 1 lifts the wall's upper edge to 3.5. The face is a head and four
  // edges: along the bottom, up, back along the top and down again.
  Set(line, fields::line::t, 2.5);
  RecordBuffer wall = ConvertTo3D(line, 1, 0);
  ASSERT_EQ(wall[0].type(), OBJ_3DPOLY);
  EXPECT_EQ(wall[0].nrec(), 5);
  EXPECT_EQ(Get(wall.data(), fields::poly3d::polyflag), 1);
  const double z[] = {1, 1, 3.5, 3.5};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Get(&wall[i], f3::z1), z[i - 1]) << i;
    EXPECT_EQ(wall[i].flag(), kFlagMember);
  }
  EXPECT_EQ(Get(&wall[4], f3::z2), 1.0);  // the face closes

  // The last argument asks for a second face. Its head is at index 5 and its first edge at 6,
  // starting at x 4, the far end of the line.
  RecordBuffer two = ConvertTo3D(line, 1, 1);
  ASSERT_EQ(two.count(), 10);  // the second face follows the first
  EXPECT_EQ(Get(&two[6], f3::x1), 4.0);
}

TEST_F(Form3D, ClockwiseRectangleWithHeightIsAPrism) {
  // The corners go up the left side first, which makes the outline clockwise. Its first member
  // ends at y 5; were the source itself reversed, that member would run along the bottom and end
  // at y 0.
  std::vector<PrimitiveRecord> rect = Polyline({0, 0, 10, 10, 0}, {0, 5, 5, 0, 0}, true, 1, 3);
  double nx, ny, nz;
  CalcRecordPolygonNormal(rect.data(), 5, &nx, &ny, &nz);
  ASSERT_LT(nz, 0);  // drawn clockwise
  RecordBuffer out = ConvertTo3D(rect.data(), 5, 0);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].type(), OBJ_PACKAGE);
  // One package head, a top and a bottom of 5 records each and four walls of 5: 1 + 10 + 20 = 31.
  // The top head is thus at 1, the bottom head at 6, and the walls begin at 11.
  EXPECT_EQ(out[0].nrec(), 31);
  EXPECT_EQ(out[0].bytes[16], 0);
  EXPECT_EQ(out[0].bytes[17], 3);
  const PrimitiveRecord* top = &out[1];
  const PrimitiveRecord* bottom = &out[6];
  EXPECT_DOUBLE_EQ(Area(top), 50);      // counter-clockwise
  EXPECT_DOUBLE_EQ(Area(bottom), -50);  // facing down
  EXPECT_EQ(Get(&top[1], f3::z1), 4.0);
  EXPECT_EQ(Get(&bottom[1], f3::z1), 1.0);
  for (int w = 0; w < 4; ++w) EXPECT_EQ(out[11 + 5 * w].type(), OBJ_3DPOLY) << w;
  // The source is not changed by the reversal.
  EXPECT_EQ(Get(&rect[1], fields::line::y2), 5.0);
}

TEST_F(Form3D, OutlineShapes) {
  struct Case {
    const char* name;
    bool closed;
    double t;
    int n;           // first primitive's record count
    std::uint8_t type;
  };
  // Three segments with height give a package head and three walls of 5 records, 16 in all.
  // Without height the outline stays one face with a record per point, 4 when open and 5 when
  // closed.
  const Case cases[] = {
      {"open, three segments, with height", false, 2, 16, OBJ_PACKAGE},
      {"open, flat", false, 0, 4, OBJ_3DPOLY},
      {"closed, flat", true, 0, 5, OBJ_3DPOLY},
  };
  for (const Case& c : cases) {
    std::vector<PrimitiveRecord> p =
        c.closed ? Polyline({0, 4, 4, 0, 0}, {0, 0, 4, 4, 0}, true, 0, c.t)
                 : Polyline({0, 4, 4, 0}, {0, 0, 4, 4}, false, 0, c.t);
    RecordBuffer out = ConvertTo3D(p.data(), static_cast<int>(p.size()), 0);
    // Stops the test before out[0] is read from an empty buffer.
    ASSERT_FALSE(out.empty()) << c.name;
    EXPECT_EQ(out[0].type(), c.type) << c.name;
    EXPECT_EQ(out[0].nrec(), c.n) << c.name;
  }
}

TEST_F(Form3D, CircleBecomesAFlatFaceAndOtherKindsHaveNoForm) {
  std::vector<PrimitiveRecord> c(2);
  doc_.MakeCircle(c.data(), 0, 0, 5, 2, 0);
  RecordBuffer face = ConvertTo3D(c.data(), 2, 0);
  ASSERT_FALSE(face.empty());
  EXPECT_EQ(face[0].type(), OBJ_3DPOLY);
  // A head and 36 edges, one for every 10 degrees.
  EXPECT_EQ(face[0].nrec(), 37);
  EXPECT_GT(Area(face.data()), 0);

  std::vector<PrimitiveRecord> curve = Polyline({0, 1, 2}, {0, 1, 0}, false, 0, 0);
  // The same open polyline would convert as a face if it kept its plain polyid; with 3 the result
  // is an empty buffer, which is how a kind without a 3D form is reported.
  Set(curve.data(), fields::polyline::polyid, 3);
  EXPECT_TRUE(ConvertTo3D(curve.data(), 3, 0).empty());
  std::vector<PrimitiveRecord> text(5);
  doc_.MakeText(text.data(), "A", 0, 0, 0);
  EXPECT_TRUE(ConvertTo3D(text.data(), 4, 0).empty());
}

TEST_F(Form3D, ReversalSwapsMembersAndTheirEnds) {
  std::vector<PrimitiveRecord> p = Polyline({0, 1, 1, 0}, {0, 0, 1, 1}, false, 0, 0);
  EXPECT_EQ(ReversePolylineRecords(p.data(), 4), 0);
  // The points (0,0), (1,0), (1,1), (0,1) are walked backwards. The last member, from (1,1) to
  // (0,1), comes first with its ends exchanged, while the head keeps its place.
  const double want[][4] = {{0, 1, 1, 1}, {1, 1, 1, 0}, {1, 0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Get(&p[i + 1], fields::line::x1), want[i][0]) << i;
    EXPECT_EQ(Get(&p[i + 1], fields::line::y1), want[i][1]) << i;
    EXPECT_EQ(Get(&p[i + 1], fields::line::x2), want[i][2]) << i;
    EXPECT_EQ(Get(&p[i + 1], fields::line::y2), want[i][3]) << i;
  }
}

}  // namespace
}  // namespace document
