/*
 * Checks that the document's adders and polyline makers write the right record types, record
 * counts, header attributes and geometry fields. The fixture loads a set of current attributes,
 * each adder is called with small distinct arguments, and the resulting records are read back
 * through typed field descriptors. Return values are record indexes, so the tests also follow how
 * primitives pack one behind another up to the end marker. Refusals are reported as -1 and must
 * leave the used count alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"

namespace document {
namespace {

using namespace geometry;

// Each attribute gets a value that differs from the others and from a new drawing's default, so a
// swapped or forgotten field shows up in the checks.
class MakersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    CurrentAttributes& a = doc.current_attributes();
    a.layer = 12;
    a.svalue = 3;
    a.color = 5;
    a.ltype = 2;
    a.width = 4;
    a.group = 300;
    a.material = 9;
  }

  void ExpectCurrentAttributes(const PrimitiveRecord& head) {
    // The attribute word holds svalue in its top four bits and the layer in the lower twelve: 3
    // and 12 give 0x3000 + 0x00C.
    EXPECT_EQ(head.attr(), 0x300C);
    EXPECT_EQ(head.color(), 5);
    EXPECT_EQ(head.ltype(), 2);
    EXPECT_EQ(head.width(), 4);
    EXPECT_EQ(head.group(), 300);
    EXPECT_EQ(head.material(), 9);
    EXPECT_EQ(head.delundo(), 0);
    EXPECT_EQ(head.creundo(), 0);
  }

  // Bytes 1-15 of a continuation record carry nothing.
  void ExpectBareContinuation(const PrimitiveRecord& r) {
    EXPECT_EQ(r.type(), CMARK);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(r.bytes[i], 0) << "byte " << i;
  }

  COrvaneDoc doc;
};

TEST_F(MakersTest, AddersWriteTheirTypeAndFields) {
  struct Case {
    const char* label;
    int index;
    std::uint8_t type;
    int nrec;
  };
  // The adders run inside this initializer, and a braced list is evaluated from left to right, so
  // the table order is also the order in the array. The heads land at 0, 1, 2, 4, 6, 8, 10, 12, 13
  // and 14, and the end marker at 17. Reordering rows also changes the numbers used as cases[n]
  // below.
  const Case cases[] = {
      {"point", doc.AddPoint(1, 2, 3, 1), OBJ_POINT, 1},
      {"line", doc.AddLine(1, 2, 3, 4, 5, 6), OBJ_LINE, 1},
      {"circle", doc.AddCircle(1, 2, 3, 4, 5), OBJ_CIRCLE, 2},
      {"arc", doc.AddArc(1, 2, 3, 10, 20, 4, 5), OBJ_ARC, 2},
      {"arc twin", doc.AddArcTwin(1, 2, 3, 10, 20, 4, 5), OBJ_ARC, 2},
      {"ellipse", doc.AddEllipse(1, 2, 3, 4, 30, 5, 6), OBJ_ELLIPSE, 2},
      {"elliptic arc", doc.AddEllipticArc(1, 2, 3, 4, 30, 10, 20, 5, 6), OBJ_EARC, 2},
      {"rect item", doc.AddRectItem(1, 2, 3, 4, 77), OBJ_RECTITEM, 1},
      {"3d line", doc.Add3DLine(1, 2, 3, 4, 5, 6), OBJ_3DLINE, 1},
      {"light", doc.AddLight(1, 2, 3, 4, 5, 6, 42), OBJ_LIGHT, 3},
  };
  int expected_index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.index, expected_index);
    expected_index += c.nrec;
    const PrimitiveRecord* head = doc.RecordAt(c.index);
    EXPECT_EQ(head->type(), c.type);
    EXPECT_EQ(head->nrec(), c.nrec);
    ExpectCurrentAttributes(*head);
    for (int i = 1; i < c.nrec; ++i) ExpectBareContinuation(head[i]);
  }
  EXPECT_EQ(doc.RecordAt(expected_index)->type(), EMARK);

  const PrimitiveRecord* point = doc.RecordAt(cases[0].index);
  EXPECT_EQ(Get(point, fields::point::h), 3.0);
  EXPECT_EQ(Get(point, fields::point::kind), 1);
  EXPECT_EQ(Get(point, fields::point::t), 0.0);
  const PrimitiveRecord* circle = doc.RecordAt(cases[2].index);
  EXPECT_EQ(Get(circle, fields::circle::r), 3.0);
  // A full circle is stored as a sweep from 0 to 360 degrees in the same fields an arc uses.
  EXPECT_EQ(Get(circle, fields::circle::sdeg), 0.0);
  EXPECT_EQ(Get(circle, fields::circle::edeg), 360.0);
  EXPECT_EQ(Get(circle, fields::circle::fillcolor), 0);
  const PrimitiveRecord* arc = doc.RecordAt(cases[3].index);
  EXPECT_EQ(Get(arc, fields::circle::sdeg), 10.0);
  EXPECT_EQ(Get(arc, fields::circle::t), 5.0);
  const PrimitiveRecord* ellipse = doc.RecordAt(cases[5].index);
  EXPECT_EQ(Get(ellipse, fields::ellipse::rotate), 30.0);
  EXPECT_EQ(Get(ellipse, fields::ellipse::edeg), 360.0);
  EXPECT_EQ(Get(ellipse, fields::ellipse::yr), 4.0);
  EXPECT_EQ(Get(doc.RecordAt(cases[6].index), fields::ellipse::edeg), 20.0);
  EXPECT_EQ(Get(doc.RecordAt(cases[7].index), fields::rectitem::no), 77u);
  EXPECT_EQ(Get(doc.RecordAt(cases[8].index), fields::line3d::z2), 6.0);
  const PrimitiveRecord* light = doc.RecordAt(cases[9].index);
  EXPECT_EQ(Get(light, fields::light::refno), 42);
  EXPECT_EQ(Get(light, fields::light::z1), 6.0);
}

TEST_F(MakersTest, PolylinesHaveAHeadAndSegments) {
  const double xs[] = {0, 1, 1}, ys[] = {0, 0, 1};
  std::vector<PrimitiveRecord> buffer(4);
  // Two points give one segment, hence a head and one line. The result goes to the caller's
  // buffer, and the document stays empty, which the used count below confirms.
  EXPECT_EQ(doc.MakePolyline(buffer.data(), 2, xs, ys, 0, fields::polyline::kClosed, 7, 1, 2), 2);
  EXPECT_EQ(buffer[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(buffer[0].nrec(), 2);
  EXPECT_EQ(Get(buffer.data(), fields::polyline::polyflag), 1);
  EXPECT_EQ(Get(buffer.data(), fields::polyline::fillcolor), 7);
  EXPECT_EQ(buffer[1].type(), OBJ_LINE);  // a closed flag adds no closing segment
  EXPECT_EQ(buffer[1].flag(), kFlagMember);
  EXPECT_EQ(Get(&buffer[1], fields::line::h), 1.0);
  EXPECT_EQ(Get(&buffer[1], fields::line::t), 2.0);
  ExpectCurrentAttributes(buffer[1]);

  const double zs[] = {0, 0, 5};
  // One point makes no segment, so the call is refused before anything is added.
  EXPECT_EQ(doc.Add3DPolyline(1, xs, ys, zs, 0), -1);
  EXPECT_EQ(doc.used_count(), 0);
  const int index = doc.Add3DPolyline(3, xs, ys, zs, 1);
  ASSERT_EQ(index, 0);
  const PrimitiveRecord* poly = doc.RecordAt(index);
  EXPECT_EQ(poly->type(), OBJ_3DPOLY);
  EXPECT_EQ(poly->nrec(), 3);
  EXPECT_EQ(Get(poly, fields::poly3d::polyflag), 1);
  // Three points give a head and two segments; poly[2] is the second, ending at the third point,
  // where z is 5.
  EXPECT_EQ(poly[2].type(), OBJ_3DLINE);
  EXPECT_EQ(poly[2].flag(), kFlagMember);
  EXPECT_EQ(Get(&poly[2], fields::line3d::z2), 5.0);
  EXPECT_EQ(doc.used_count(), 3);
}

TEST_F(MakersTest, AFullArrayAddsNothing) {
  // An array without memory cannot grow: every adder refuses.
  doc.FreePrimitiveArray();
  // Adders of one record, of two records and of a polyline are tried, and none may raise the used
  // count.
  EXPECT_EQ(doc.AddLine(0, 0, 1, 1, 0, 0), -1);
  EXPECT_EQ(doc.AddCircle(0, 0, 1, 0, 0), -1);
  const double v[] = {0, 1};
  EXPECT_EQ(doc.Add3DPolyline(2, v, v, v, 0), -1);
  EXPECT_EQ(doc.used_count(), 0);
}

}  // namespace
}  // namespace document
