/*
 * Exercises the linking of dimension value texts to the parts they measure, against a real
 * document held by a command harness. A case draws lines, arcs, polylines and texts, fills the
 * settings, builds a links object over the document and then reads the resulting records back.
 * Linked partners share one nonzero link number, while 0 marks a record as unlinked. Rebuilding a
 * value yields a new or changed record, so results are looked up by type, string or returned
 * index. Undo counts are taken after the setup, which leaves only the tested operation in the
 * difference.
 */
#include "commands/annotation/dimension_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/annotation/tests/link_fixtures.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/attribute_word.h"
#include "geometry/record_walk.h"

namespace commands::annotation {
namespace {

namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

// Holds the document along with the two inputs of the links object. A test fills `settings` before
// calling Links(), so the values are in place when the object is built.
class LinksFixture : public ::testing::Test {
 protected:
  DimensionLinks Links() { return DimensionLinks(h.doc(), settings, reading); }

  int Line(double x1, double y1, double x2, double y2, int link = 0) {
    return testing::AddLinkedLine(h.doc(), x1, y1, x2, y2, link);
  }
  int Text(const std::string& s, double x, double y, int link = 0) {
    return testing::AddLinkedText(h.doc(), s, x, y, link);
  }
  int Numeric(double value, double x, double y, int link = 0) {
    return testing::AddLinkedNumeric(h.doc(), value, x, y, link);
  }
  // Draws (0,0), (1000,0), (1000,2000) as three records. The member ending at vertex k is record
  // k, so member 1 is 1000 long and member 2 is 2000. The link number goes into the local array
  // before the polyline is added, and a member of 0 leaves the polyline unlinked.
  int Polyline(int link_member = 0, int link = 0) {
    const double xs[] = {0, 1000, 1000}, ys[] = {0, 0, 2000};
    std::vector<PrimitiveRecord> r(3);
    h.doc().MakePolyline(r.data(), 3, xs, ys, 0, 0, 0, 0, 0);
    if (link_member) r[link_member].set_linkno(static_cast<std::uint16_t>(link));
    return h.doc().AddPrimitive(3, r.data());
  }
  void Select(int index) { h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1); }
  // ORs the bit in, so other flags of the layer entry survive. The index is the same layer number
  // that SetPrimitiveLayer takes in these tests.
  void Lock(int layer) {
    h.doc().layer_table()[layer].bytes[document::layer_entry::kFlags] |=
        document::layer_entry::kLocked;
  }
  // Returns pointers into the document's records. The tests fetch them again after a link, a
  // release or an undo instead of keeping an earlier result.
  std::vector<const PrimitiveRecord*> Live(int type) { return testing::LiveOfType(h.doc(), type); }
  std::string String(const PrimitiveRecord* t) {
    return geometry::ReadTextString(t, t->nrec());
  }

  command::testing::CommandHarness h;
  DimensionLinkSettings settings;
  DimensionParams reading;
};

TEST_F(LinksFixture, MeasuresOfParts) {
  // The factor divides the drawn length: the 3000 by 4000 line is 5000 long and measures 5000 / 2
  // = 2500.
  h.doc().text_values().annotation_factor = 2;
  const int line = Line(0, 0, 3000, 4000);
  const int circle = h.doc().AddCircle(0, 0, 1000, 0, 0);
  // The end angle is smaller than the start, so the sweep must wrap: 270 to 90 is 180 degrees,
  // half the circumference, about 3141.59, which the factor halves to 1570.8. A plain difference
  // of the angles would give -180.
  const int arc = h.doc().AddArc(0, 0, 1000, 270, 90, 0, 0);  // across 0 degrees
  const int poly = Polyline();
  DimensionLinks links = Links();
  EXPECT_DOUBLE_EQ(links.MeasurePart(line), 2500);
  EXPECT_NEAR(links.MeasurePart(circle), 6.283185307179586 * 1000 / 2, 1e-9);
  EXPECT_NEAR(links.MeasurePart(arc), 1000 * 3.14159265358979323846 / 2, 1e-9);
  EXPECT_DOUBLE_EQ(links.MeasurePart(poly + 2), 1000);  // the member measured as a line
  // A negative index stands for no part and measures 0 instead of reading a record.
  EXPECT_DOUBLE_EQ(links.MeasurePart(-1), 0);
}

TEST_F(LinksFixture, DefaultPlacesOfValueTexts) {
  settings.Rise = 10;
  // The place is the circle's leftmost point, 100 - 1000 = -900. Text reading at 90 degrees has
  // its upper side to the left, so the rise of 10 moves it to -910.
  const int circle = h.doc().AddCircle(100, 0, 1000, 0, 0);
  const int line = Line(0, 0, 0, 2000);  // upwards: reads upwards
  DimensionLinks links = Links();
  const ValueTextPlacement c = links.CalcValueTextPlacement(circle);
  EXPECT_DOUBLE_EQ(c.angle, 90);
  EXPECT_DOUBLE_EQ(c.at.x, -900);
  EXPECT_TRUE(c.round);
  const int text = Text("x", 0, 0);
  links.PlaceValueText(circle, text);
  // Outside the leftmost point by the rise, reading upwards.
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(text), tf::x), -910);
  EXPECT_NEAR(Get(h.doc().RecordAt(text), tf::y), 0, 1e-9);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(text), tf::kaiten), 90);
  EXPECT_EQ(Get(h.doc().RecordAt(text), tf::genten), 1);
  const ValueTextPlacement l = links.CalcValueTextPlacement(line);
  EXPECT_DOUBLE_EQ(l.angle, 90);
  // The six sectors around the place give the alignment codes.
  const int alignments[6] = {0, 1, 2, 10, 9, 8};
  for (int k = 0; k < 6; ++k) {
    // Aims at the middle of a sector, 30 degrees past its start, so rounding cannot tip the cursor
    // into a neighbour. With the line's angle of 90, k = 0 looks towards 120 degrees and k = 1
    // towards 180.
    const Point cursor = Add(l.at, Dir(l.angle + 60 * k + 30), 100);
    // Works on a local copy of the text's first record, the rest zeroed, so the document's own
    // text keeps its place through the six rounds.
    PrimitiveRecord t[4] = {*h.doc().RecordAt(text)};
    DimensionLinks::PlaceAtCursor(t, l, 1000, cursor);
    EXPECT_EQ(Get(t, tf::genten), alignments[k]) << k;
  }
}

TEST_F(LinksFixture, RebuiltValueTextKeepsPlaceAttributesAndLink) {
  settings.Unit = 3;  // km
  settings.Decimal = 1;
  const int old = Text("abc", 500, 600, 7);
  // Colour, angle and alignment get values that a freshly made text would be unlikely to have, so
  // their survival shows that they were taken over from the old text.
  PrimitiveRecord* t = h.doc().RecordAt(old);
  t->set_color(4);
  Set(t, tf::kaiten, 30.0);
  Set(t, tf::genten, static_cast<std::uint16_t>(5));
  DimensionLinks links = Links();
  // The value is in millimetres: 1500000 is 1.5 km, and one decimal prints "1.5". The result is a
  // record index, checked for being non-negative before it is used to look up the record.
  const int rebuilt = links.MakeValueText(old, 1500000, true, nullptr);
  ASSERT_GE(rebuilt, 0);
  const PrimitiveRecord* r = h.doc().RecordAt(rebuilt);
  EXPECT_EQ(r->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(String(r), "1.5");
  EXPECT_DOUBLE_EQ(Get(r, tf::x), 500);
  EXPECT_DOUBLE_EQ(Get(r, tf::kaiten), 30);
  EXPECT_EQ(Get(r, tf::genten), 5);
  EXPECT_EQ(r->color(), 4);
  EXPECT_EQ(r->linkno(), 7);
  // Its format read back.
  DimensionLinkSettings back;
  // `back` starts from the defaults, so the unit 3 and the single decimal can only have come from
  // the text record.
  DimensionLinks::TakeFormatFromText(r, &back);
  EXPECT_EQ(back.Unit, 3);
  EXPECT_EQ(back.Decimal, 1);
}

TEST_F(LinksFixture, LinkingReleasesFormerPartnersInOneUndoStep) {
  const int line = Line(0, 0, 2000, 0, 5);
  Text("old", 1000, 100, 5);
  const int text = Text("new", 1000, 200);
  // Read after the line and both texts exist, since only the steps added by LinkPair matter here.
  const int steps = h.doc().undo_count();
  DimensionLinks links = Links();
  ASSERT_EQ(links.LinkPair(line, 0, text), 1);
  EXPECT_EQ(h.doc().undo_count(), steps + 1);
  const auto lines = Live(geometry::OBJ_LINE);
  const auto numeric = Live(geometry::OBJ_NUMTEXT);
  const auto plain = Live(geometry::OBJ_TEXT);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(numeric.size(), 1u);
  ASSERT_EQ(plain.size(), 1u);
  // The number itself is left open: it has to be nonzero and the same on both partners.
  EXPECT_NE(lines[0]->linkno(), 0);
  EXPECT_EQ(numeric[0]->linkno(), lines[0]->linkno());
  EXPECT_EQ(String(numeric[0]), "2000");
  EXPECT_EQ(plain[0]->linkno(), 0);  // the former partner is plain now
  EXPECT_EQ(String(plain[0]), "old");
  // A single undo has to bring back the whole former state: two plain texts, no numeric one and
  // the line's link 5.
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 0u);
  EXPECT_EQ(Live(geometry::OBJ_TEXT).size(), 2u);
  EXPECT_EQ(Live(geometry::OBJ_LINE)[0]->linkno(), 5);
}

TEST_F(LinksFixture, LinkingAPolylineMemberMarksOnlyThatMember) {
  const int poly = Polyline();
  const int text = Text("t", 1100, 1000);
  DimensionLinks links = Links();
  // Member 2 runs from (1000,0) to (1000,2000), hence the value "2000" below. A value taken from
  // the whole polyline would read 3000.
  ASSERT_EQ(links.LinkPair(poly, 2, text), 1);
  const auto polys = Live(geometry::OBJ_POLYLINE);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0][0].linkno(), 0);
  EXPECT_EQ(polys[0][1].linkno(), 0);
  EXPECT_NE(polys[0][2].linkno(), 0);
  EXPECT_EQ(String(Live(geometry::OBJ_NUMTEXT)[0]), "2000");
}

TEST_F(LinksFixture, NearestTextWithinTheLimitAndNeverOnALockedLayer) {
  const int line = Line(0, 0, 1000, 0);
  // The search limit is the line's own length of 1000. This text lies 1500 away and is out of
  // reach, while the later one at 300 is found.
  const int far = Text("far", 500, 1500);
  DimensionLinks links = Links();
  EXPECT_EQ(links.FindNearestText(line), -1);  // beyond the line's length
  const int near = Text("near", 500, 300);
  EXPECT_EQ(links.FindNearestText(line), near);
  geometry::SetPrimitiveLayer(3, h.doc().RecordAt(near));
  Lock(3);
  // With the near text locked the search finds nothing, and it does not fall back on the far text
  // beyond the limit.
  EXPECT_EQ(links.FindNearestText(line), -1);
  (void)far;
}

TEST_F(LinksFixture, ChangeRecomputesLinkedValues) {
  settings.Pos = 1;
  const int line = Line(0, 0, 3000, 0, 9);
  const int text = Numeric(1000, 0, 0, 9);
  // Link 11 has no other holder, so there is nothing to measure and the value must stay 1234. The
  // plain text with link 12 is in the same position.
  const int orphan = Numeric(1234, 0, 500, 11);
  const int plain = Text("plain", 0, 900, 12);
  for (int i : {text, orphan, plain}) Select(i);
  const int steps = h.doc().undo_count();
  DimensionLinks links = Links();
  // True recomputes and false, as in the release test, unlinks. The line is not selected: its text
  // finds it through link 9 and goes from 1000 to 3000.
  ASSERT_EQ(links.ApplyToSelection(true), 1);
  EXPECT_EQ(h.doc().undo_count(), steps + 1);
  const auto numeric = Live(geometry::OBJ_NUMTEXT);
  ASSERT_EQ(numeric.size(), 2u);
  std::vector<std::string> strings;
  for (const PrimitiveRecord* r : numeric) strings.push_back(String(r));
  EXPECT_EQ(strings, (std::vector<std::string>{"3000", "1234"}));
  // The linked one stands at its line's middle now.
  for (const PrimitiveRecord* r : numeric)
    if (r->linkno() == 9) EXPECT_DOUBLE_EQ(Get(r, tf::x), 1500);
  // A plain text without a partner stays as it was.
  ASSERT_EQ(Live(geometry::OBJ_TEXT).size(), 1u);
  EXPECT_EQ(String(Live(geometry::OBJ_TEXT)[0]), "plain");
  (void)line;
  h.doc().OnEditUndo();
  std::vector<double> before;
  // Compares the stored values and not the strings, so the undo is shown to restore the number
  // behind the text as well.
  for (const PrimitiveRecord* r : Live(geometry::OBJ_NUMTEXT)) before.push_back(Get(r, tf::value));
  EXPECT_EQ(before, (std::vector<double>{1000, 1234}));
}

TEST_F(LinksFixture, ReleaseMakesTextsPlainAndClearsPolylinesAndPartners) {
  // Only member 1 carries link 21. Its partner text is not selected, so it can lose its link only
  // by way of the polyline.
  const int poly = Polyline(1, 21);
  Text("partner", 500, 100, 21);
  // A numeric text without a link still turns into a plain text on release.
  const int bare = Numeric(50, 0, 3000);
  Line(0, 5000, 100, 5000, 22);
  const int locked_partner = Text("locked", 0, 5100, 22);
  geometry::SetPrimitiveLayer(4, h.doc().RecordAt(locked_partner));
  Lock(4);
  const int line22 = 3;  // the line of link 22
  (void)line22;
  Select(poly);
  Select(bare);
  // Steps from primitive to primitive, because the polyline takes three records, and picks the
  // line by its type.
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (h.doc().RecordAt(p.index)->type() == geometry::OBJ_LINE) Select(p.index);
  DimensionLinks links = Links();
  ASSERT_EQ(links.ApplyToSelection(false), 1);
  EXPECT_TRUE(Live(geometry::OBJ_NUMTEXT).empty());
  for (const PrimitiveRecord* r : Live(geometry::OBJ_POLYLINE))
    for (int k = 0; k < r->nrec(); ++k) EXPECT_EQ(r[k].linkno(), 0);
  for (const PrimitiveRecord* r : Live(geometry::OBJ_TEXT)) {
    if (String(r) == "partner") EXPECT_EQ(r->linkno(), 0);
    // A partner on a locked layer is left alone.
    if (String(r) == "locked") EXPECT_EQ(r->linkno(), 22);
  }
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
}

TEST_F(LinksFixture, AFailedLinkLeavesNothingBehind) {
  h.doc().InitDrawingData(1010);
  // Holding the limit at the present capacity keeps the drawing from growing while the link is
  // being made.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  const int line = Line(0, 0, 2000, 0);
  const int text = Text(std::string(200, 'a'), 1000, 100);
  const int used = h.doc().used_count();
  const int live = h.doc().live_count();
  DimensionLinks links = Links();
  EXPECT_EQ(links.LinkPair(line, 0, text), 0);
  // The used count also spans records that are no longer live, so together with the live count it
  // shows that nothing was left appended, not even as dead records.
  EXPECT_EQ(h.doc().used_count(), used);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
}

}  // namespace
}  // namespace commands::annotation
