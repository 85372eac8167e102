/*
 * Checks the step between the drawing's records and the property pages, without any dialog.
 * Loading gathers the selected objects into per-kind page data, where each field is marked same,
 * mixed or changed; storing writes the changed fields back, applying their operators object by
 * object. A test therefore sets a value, sometimes an operator, and the changed state, then stores
 * and reads the records. Some stores replace whole runs of records, so those tests look objects up
 * again among the live ones instead of trusting an old index. Closing a polyline is tested here as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "commands/edit/property/field_text.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "geometry/format_double.h"

namespace commands::edit::property::testing {
namespace {

namespace f = geometry::fields;

// Comparing rounded text instead of doubles keeps the expected values free of noise in the last
// bits.
std::string Shown(double v) { return geometry::FormatDoubleString(v, geometry::kDecimalsTrim); }

// Load fills p from the current selection and Store writes p back to the same drawing. Between the
// two, a test plays the part of the dialog by editing p directly.
class PageDataTest : public ::testing::Test {
 protected:
  void Load() { LoadPageData(h.doc(), 0, &p); }
  void Store(StoreOptions options = {}) { StorePageData(&h.doc(), p, options); }
  document::COrvaneDoc& doc() { return h.doc(); }
  PropertyHarness h;
  PropertyPages p;
};

TEST_F(PageDataTest, CountsPerKindInSlotOrder) {
  h.Select(doc().AddLine(0, 0, 10, 0, 0, 0));
  h.Select(doc().AddCircle(0, 0, 5, 0, 0));
  h.Select(doc().AddLine(0, 5, 10, 5, 0, 0));
  doc().AddLine(0, 9, 10, 9, 0, 0);  // not selected
  Load();
  // The attributes page covers objects of different kinds, so it counts both lines and the circle,
  // while the unselected line counts nowhere.
  EXPECT_EQ(p.attributes.count, 3);
  EXPECT_EQ(p.lines.count, 2);
  EXPECT_EQ(p.circles.count, 1);
  for (int slot = 0; slot < kPageSlots; ++slot) {
    if (slot == kSlotAttributes || slot == kSlotLines || slot == kSlotCircles) continue;
    EXPECT_EQ(p.Count(slot), 0) << slot;
  }
}

TEST_F(PageDataTest, HiddenLayersCountNowhereButOverlaysDo) {
  // New objects take the current layer, so it is 2 while the first two are made and goes back to 1
  // for the visible line.
  doc().current_attributes().layer = 2;
  const int hidden_line = doc().AddLine(0, 0, 10, 0, 0, 0);
  PrimitiveRecord overlay{};
  doc().GetCurrentAttributes(&overlay);
  overlay.set_type(geometry::OBJ_OVERLAY);
  overlay.set_nrec(1);
  const int hidden_overlay = doc().AddPrimitive(1, &overlay);
  doc().current_attributes().layer = 1;
  h.Select(hidden_line);
  h.Select(hidden_overlay);
  h.Select(doc().AddLine(0, 5, 10, 5, 0, 0));
  // The layer is hidden only after selecting, so the hidden line is left out by the loading and
  // not by the selection.
  doc().ShowLayer(2, 0, 0);
  ASSERT_TRUE(doc().IsLayerHidden(2));
  Load();
  // The visible line and the overlay make 2; the hidden line is missing here and in the line
  // count.
  EXPECT_EQ(p.attributes.count, 2);
  EXPECT_EQ(p.lines.count, 1);
  EXPECT_EQ(p.overlays.count, 1);
  // A changed layer reaches the overlay but not the hidden line.
  p.attributes.layer = 7;
  p.attributes.state[AttributePageData::kLayer] = kFieldChanged;
  Store();
  EXPECT_EQ(doc().records()[hidden_overlay].layer(), 7);
  EXPECT_EQ(doc().records()[hidden_line].layer(), 2);
}

TEST_F(PageDataTest, MixedAndDerivedValuesOfLines) {
  h.Select(doc().AddLine(0, 0, 10, 0, 0, 0));
  h.Select(doc().AddLine(5, 5, 15, 5, 0, 0));
  Load();
  using L = LinePageData;
  EXPECT_EQ(p.lines.state[L::kX1], kFieldMixed);
  EXPECT_EQ(p.lines.state[L::kY1], kFieldMixed);
  // The ends differ, but both lines are 10 long at angle 0. Derived values are compared by their
  // results, not by the coordinates behind them.
  EXPECT_EQ(p.lines.state[L::kLength], kFieldSame);
  EXPECT_EQ(p.lines.state[L::kAngle], kFieldSame);
  EXPECT_EQ(p.lines.length, 10);
  EXPECT_EQ(p.lines.angle, 0);
}

TEST_F(PageDataTest, DerivedValuesShown) {
  // Worked values: the line to (3, 4) has length 5 and angle atan2(4, 3) = 53.13. A sweep across 0
  // adds a full turn, 60 - 300 + 360 = 120, and equal start and end angles mean the whole circle,
  // not an empty arc. From 350 to 10 the sweep is 20 degrees, so at radius 10 the length is 10 *
  // 20 * pi / 180 = 3.49. The ellipse area is pi * 2 * 1.
  const struct {
    const char* what;
    std::function<int(document::COrvaneDoc&)> add;
    std::function<std::string(const PropertyPages&)> shown;
    const char* expected;
  } cases[] = {
      {"line length", [](auto& d) { return d.AddLine(0, 0, 3, 4, 0, 0); },
       [](const auto& q) { return Shown(q.lines.length); }, "5"},
      {"line angle", [](auto& d) { return d.AddLine(0, 0, 3, 4, 0, 0); },
       [](const auto& q) { return Shown(q.lines.angle); }, "53.130102354156"},
      {"arc sweep across 0", [](auto& d) { return d.AddArc(0, 0, 10, 300, 60, 0, 0); },
       [](const auto& q) { return Shown(q.arcs.sweep); }, "120"},
      {"arc of equal angles", [](auto& d) { return d.AddArc(0, 0, 10, 45, 45, 0, 0); },
       [](const auto& q) { return Shown(q.arcs.sweep); }, "360"},
      {"arc central angle", [](auto& d) { return d.AddArc(0, 0, 10, 350, 10, 0, 0); },
       [](const auto& q) { return Shown(q.arcs.sweep); }, "20"},
      {"arc length", [](auto& d) { return d.AddArc(0, 0, 10, 350, 10, 0, 0); },
       [](const auto& q) { return Shown(q.arcs.length); }, "3.4906585039887"},
      {"circumference", [](auto& d) { return d.AddCircle(0, 0, 1, 0, 0); },
       [](const auto& q) { return Shown(q.circles.circumference); }, "6.2831853071796"},
      {"circle area", [](auto& d) { return d.AddCircle(0, 0, 1, 0, 0); },
       [](const auto& q) { return Shown(q.circles.area); }, "3.1415926535898"},
      {"3D line about x", [](auto& d) { return d.Add3DLine(0, 0, 0, 1, 1, 0); },
       [](const auto& q) { return Shown(q.lines_3d.angle_x); }, "0"},
      {"3D line about y", [](auto& d) { return d.Add3DLine(0, 0, 0, 1, 1, 0); },
       [](const auto& q) { return Shown(q.lines_3d.angle_y); }, "90"},
      {"3D line about z", [](auto& d) { return d.Add3DLine(0, 0, 0, 1, 1, 0); },
       [](const auto& q) { return Shown(q.lines_3d.angle_z); }, "45"},
      {"ellipse area", [](auto& d) { return d.AddEllipse(0, 0, 2, 1, 0, 0, 0); },
       [](const auto& q) { return Shown(q.ellipses.area); }, "6.2831853071796"},
  };
  for (const auto& c : cases) {
    // A new drawing per case keeps the selection to one object; a second would make values mixed.
    PropertyHarness fresh;
    const int i = c.add(fresh.doc());
    fresh.Select(i);
    PropertyPages q;
    LoadPageData(fresh.doc(), 0, &q);
    EXPECT_EQ(c.shown(q), c.expected) << c.what;
  }
}

TEST_F(PageDataTest, DamagedValuesLoadAsMixed) {
  const int i = doc().AddLine(0, 0, 10, 0, 0, 0);
  // The value is written straight into the record, the way a damaged drawing would hold it. One
  // bad coordinate also spoils the length worked out from it, so both fields are mixed even with a
  // single line selected, while x2 stays usable.
  Set(doc().records() + i, f::line::x1, std::nan(""));
  h.Select(i);
  Load();
  EXPECT_EQ(p.lines.state[LinePageData::kX1], kFieldMixed);
  EXPECT_EQ(p.lines.state[LinePageData::kLength], kFieldMixed);
  EXPECT_EQ(p.lines.state[LinePageData::kX2], kFieldSame);
  // A change of another field does not write the damaged one.
  p.lines.y2 = 3;
  p.lines.state[LinePageData::kY2] = kFieldChanged;
  Store();
  // NaN compares unequal even to itself, so isnan is the only way to see that it survived.
  EXPECT_TRUE(std::isnan(Get(doc().records() + i, f::line::x1)));
  EXPECT_EQ(Get(doc().records() + i, f::line::y2), 3);
}

TEST_F(PageDataTest, ElevationAddedToEachLine) {
  const int a = doc().AddLine(0, 0, 10, 0, 0, 0);
  const int b = doc().AddLine(0, 5, 10, 5, 2, 0);
  h.Select(a);
  h.Select(b);
  Load();
  EXPECT_EQ(p.attributes.state[AttributePageData::kH], kFieldMixed);
  p.attributes.h = 5;
  // Without the operator, the 5 would replace both elevations. With it, 0 becomes 5 and 2 becomes
  // 7.
  p.attributes.op[AttributePageData::kOpH] = kOperatorAdd;
  p.attributes.state[AttributePageData::kH] = kFieldChanged;
  Store();
  EXPECT_EQ(Get(doc().records() + a, f::line::h), 5);
  EXPECT_EQ(Get(doc().records() + b, f::line::h), 7);
}

TEST_F(PageDataTest, FillMixedByRgbOnlyWith253) {
  const int c = doc().AddCircle(0, 0, 5, 0, 0);
  const int e = doc().AddEllipse(0, 0, 5, 3, 0, 0, 0);
  for (int i : {c, e}) {
    // The circle's field descriptors are used on the ellipse too, which relies on both kinds
    // keeping their fill at the same place in the record.
    Set(doc().records() + i, f::circle::fillcolor, 253);
    h.Select(i);
  }
  Set(doc().records() + c, f::circle::fillrgb, 0x112233u);
  Set(doc().records() + e, f::circle::fillrgb, 0x445566u);
  Load();
  EXPECT_EQ(p.attributes.state[AttributePageData::kFill], kFieldMixed);
  // The RGB values still differ, but with fill colour 5 they have no say, so the fill now counts
  // as common.
  for (int i : {c, e}) Set(doc().records() + i, f::circle::fillcolor, 5);
  Load();
  EXPECT_EQ(p.attributes.state[AttributePageData::kFill], kFieldSame);
  EXPECT_EQ(p.attributes.fill_color, 5);
}

TEST_F(PageDataTest, LayerChangeReachesPolylineSegments) {
  const int poly = AddPolyline(doc(), {0, 10, 10}, {0, 0, 10});
  h.Select(poly);
  Load();
  p.attributes.layer = 9;
  p.attributes.state[AttributePageData::kLayer] = kFieldChanged;
  Store();
  // A polyline is a head record followed by its segments, nrec records in all. Each of them
  // carries its own layer, so changing the head alone would split the polyline across layers.
  for (int i = poly; i < poly + doc().records()[poly].nrec(); ++i)
    EXPECT_EQ(doc().records()[i].layer(), 9) << i;
}

TEST_F(PageDataTest, RadiusOperatorsKeepRadiiPositive) {
  const struct {
    int op;
    double operand, result;
  } cases[] = {{kOperatorMultiply, 2, 10},  {kOperatorMultiply, 0, 5}, {kOperatorDivide, 0, 5},
               {kOperatorSubtract, 5, 5},   {kOperatorSubtract, 2, 3}, {kOperatorMultiply, -1, 5},
               {kOperatorSet, 0, 5},        {kOperatorAdd, 1, 6}};
  // A result that is not above 0 is dropped and the radius stays 5: 5 - 5 = 0, 5 * -1 = -5 and a
  // plain 0 all fail. A factor or divisor of 0 also changes nothing, while 5 - 2 = 3 goes through.
  for (const auto& c : cases) {
    PropertyHarness fresh;
    const int i = fresh.doc().AddCircle(0, 0, 5, 0, 0);
    fresh.Select(i);
    PropertyPages q;
    LoadPageData(fresh.doc(), 0, &q);
    q.circles.radius = c.operand;
    q.circles.op[CirclePageData::kRadius] = c.op;
    q.circles.state[CirclePageData::kRadius] = kFieldChanged;
    StorePageData(&fresh.doc(), q, {});
    EXPECT_EQ(Get(fresh.doc().records() + i, f::circle::r), c.result) << c.op << " " << c.operand;
  }
}

TEST_F(PageDataTest, AnglesNormalisedOnWriting) {
  const int arc = doc().AddArc(0, 0, 10, 300, 60, 0, 0);
  const int earc = doc().AddEllipticArc(0, 0, 10, 5, 0, 10, 100, 0, 0);
  h.Select(arc);
  h.Select(earc);
  Load();
  p.arcs.start = 90;
  p.arcs.op[ArcPageData::kStart] = kOperatorAdd;
  p.arcs.state[ArcPageData::kStart] = kFieldChanged;
  using E = EllipticArcPageData;
  for (int field : {E::kStart, E::kEnd}) {
    p.elliptic_arcs.op[field] = kOperatorAdd;
    p.elliptic_arcs.state[field] = kFieldChanged;
  }
  // The operand 90 is added to each stored angle, not to a common one: the arc's 300 + 90 = 390
  // wraps to 30, the elliptic arc's 10 and 100 become 100 and 190 without wrapping.
  p.elliptic_arcs.start = p.elliptic_arcs.end = 90;
  Store();
  EXPECT_EQ(Get(doc().records() + arc, f::circle::sdeg), 30);
  EXPECT_EQ(Get(doc().records() + earc, f::ellipse::sdeg), 100);
  EXPECT_EQ(Get(doc().records() + earc, f::ellipse::edeg), 190);
}

TEST_F(PageDataTest, TransparencyWrittenIntoEveryCircle) {
  const int a = doc().AddCircle(0, 0, 5, 0, 0);
  const int b = doc().AddCircle(20, 0, 5, 0, 0);
  // Only this circle is given a fill colour, yet the transparency must reach both.
  Set(doc().records() + a, f::circle::fillcolor, 3);
  h.Select(a);
  h.Select(b);
  Load();
  ASSERT_TRUE(ParsePercentField("33", &p.circles.transparency));
  p.circles.state[CirclePageData::kTransparency] = kFieldChanged;
  Store();
  EXPECT_EQ(Get(doc().records() + a, f::circle::tp), 84);
  EXPECT_EQ(Get(doc().records() + b, f::circle::tp), 84);
  Load();
  // The stored 84 is 32.9 percent, so the page shows the 33 that was typed.
  EXPECT_EQ(FormatPercentField(p.circles.transparency), "33");
}

TEST_F(PageDataTest, ClosingPolylines) {
  // Three segments: a closing fourth, in the polyline's attributes, at the end.
  doc().current_attributes().color = 6;
  const int open = AddPolyline(doc(), {0, 10, 10, 0}, {0, 0, 10, 10});
  // The current colour moves away from 6, so the 6 found on the closing segment can only come from
  // the polyline itself.
  doc().current_attributes().color = 1;
  const int closed = ClosePolyline(&doc(), open);
  ASSERT_GT(closed, open);
  // The longer run gets a new place, so the head is read at the returned index; the old one is
  // free afterwards.
  const PrimitiveRecord* head = doc().records() + closed;
  EXPECT_EQ(head->nrec(), 5);
  EXPECT_EQ(Get(head, f::polyline::polyflag) & 1, 1);
  // Records 1 to 3 are the original segments; record 4 runs from the last point (0, 10) back to
  // the first (0, 0).
  const PrimitiveRecord& last = head[4];
  EXPECT_EQ(last.type(), geometry::OBJ_LINE);
  EXPECT_TRUE(last.flag() & geometry::kFlagMember);
  EXPECT_EQ(last.color(), 6);
  EXPECT_EQ(Get(&last, f::line::x1), 0);
  EXPECT_EQ(Get(&last, f::line::y1), 10);
  EXPECT_EQ(Get(&last, f::line::x2), 0);
  EXPECT_EQ(Get(&last, f::line::y2), 0);
  EXPECT_EQ(doc().records()[open].type(), geometry::OBJ_FREE);

  // Ends that meet within 1e-10: only the flag.
  const int ring = AddPolyline(doc(), {0, 10, 10, 1e-11}, {0, 0, 10, 0});
  const int used = doc().used_count();
  // The same index comes back because nothing was added: the gap of 1e-11 is below the limit.
  EXPECT_EQ(ClosePolyline(&doc(), ring), ring);
  EXPECT_EQ(doc().used_count(), used);
  EXPECT_EQ(doc().records()[ring].bytes[17], 1);

  // One segment cannot be closed.
  const int single = AddPolyline(doc(), {0, 10}, {0, 0});
  // The index is also unchanged when closing is refused, so a caller has to look at the flag to
  // tell this from the ring above.
  EXPECT_EQ(ClosePolyline(&doc(), single), single);
  EXPECT_EQ(doc().records()[single].bytes[17], 0);
}

TEST_F(PageDataTest, DivisionsOutsideAByteAreRefused) {
  const int curve = AddPolyline(doc(), {0, 10, 20}, {0, 10, 0}, 3);
  Set(doc().records() + curve, f::polyline::ndivide, 8);
  h.Select(curve);
  // The count is kept in one byte, where 256 would wrap to 0 and -3 to 253. Such values must be
  // refused before the write, leaving the 8.
  for (int divisions : {0, 256, -3}) {
    // Loading again each time starts from fresh states, so no change is carried over from the
    // previous value.
    Load();
    p.polylines.divisions = divisions;
    p.polylines.state[PolylinePageData::kDivisions] = kFieldChanged;
    Store();
    for (const PrimitiveRecord* c : h.Live(geometry::OBJ_POLYLINE))
      if (Get(c, f::polyline::polyid) == 3) {
        EXPECT_EQ(Get(c, f::polyline::ndivide), 8) << divisions;
      }
  }
}

TEST_F(PageDataTest, TransparencyOfASplineRegeneratesItsPolyline) {
  const int curve = AddPolyline(doc(), {0, 10, 20, 30}, {0, 10, 0, 10}, 3);
  Set(doc().records() + curve, f::polyline::ndivide, 8);
  const int generated = doc().GenerateCurve(curve);
  ASSERT_GE(generated, 0);
  // The curve and the polyline generated from it are tied by sharing a reference number. Only the
  // curve is selected, so the polyline has to follow through this link.
  Set(doc().records() + curve, f::polyline::refno, 1);
  Set(doc().records() + generated, f::polyline::refno, 1);
  h.Select(curve);
  Load();
  EXPECT_EQ(p.polylines.count, 1);
  EXPECT_EQ(p.polylines.kind, 2);
  p.polylines.transparency = 128;
  p.polylines.state[PolylinePageData::kTransparency] = kFieldChanged;
  Store();
  int curves = 0, polylines = 0;
  // The two start values differ, so if neither object is found the comparison below cannot pass by
  // accident.
  int curve_number = -1, polyline_number = -2;
  // Regenerating may replace the records, so both objects are found by their polyid: 3 for the
  // curve, 1 for the generated polyline.
  for (const PrimitiveRecord* r : h.Live(geometry::OBJ_POLYLINE)) {
    if (Get(r, f::polyline::polyid) == 3) {
      ++curves;
      curve_number = Get(r, f::polyline::refno);
      EXPECT_EQ(Get(r, f::polyline::tp), 128);
    } else if (Get(r, f::polyline::polyid) == 1) {
      ++polylines;
      polyline_number = Get(r, f::polyline::refno);
    }
  }
  // Exactly one of each must remain; a leftover from before the change would make a count 2.
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(polylines, 1);
  EXPECT_EQ(curve_number, polyline_number);
  EXPECT_NE(curve_number, 0);
}

TEST_F(PageDataTest, BlockReferences2DAnd3D) {
  ASSERT_EQ(doc().DefineBlock(doc().AddLine(0, 0, 1, 1, 0, 0), "A", 0, 0, 0, 0), 1);
  const int flat = doc().AddBlockReference("A", 0, 0, 0, 1, 1, 0);
  const int solid = doc().AddBlockReferenceEx("A", 10, 0, 0, 1, 1, 0, 0, 0, 2);
  ASSERT_GE(flat, 0);
  ASSERT_GE(solid, 0);
  h.Select(flat);
  h.Select(solid);
  Load();
  using B = BlockPageData;
  EXPECT_EQ(p.blocks.count, 2);
  // One reference is flat and one is 3D, so the fields that only the 3D form has are mixed, while
  // the x scale of 1 is common to both.
  EXPECT_EQ(p.blocks.state[B::k3D], kFieldMixed);
  EXPECT_EQ(p.blocks.state[B::kXRotation], kFieldMixed);
  EXPECT_EQ(p.blocks.state[B::kZScale], kFieldMixed);
  EXPECT_EQ(p.blocks.state[B::kXScale], kFieldSame);
  p.blocks.z_scale = 3;
  p.blocks.state[B::kZScale] = kFieldChanged;
  // Taken before the store, to show that a new z scale does not turn the flat reference into a
  // longer 3D one.
  const int flat_records = doc().records()[flat].nrec();
  Store();
  int seen = 0;
  for (const PrimitiveRecord* r : h.Live(geometry::OBJ_BLOCK)) {
    ++seen;
    // Three or more records mark the 3D form, whose z scale sits in the third record. The offset
    // 160 counts from the start of the run; less the 128 bytes before that record, it is 32.
    if (r->nrec() >= 3)
      EXPECT_EQ(r[2].Get<double>(160 - 128), 3);
    else
      EXPECT_EQ(r->nrec(), flat_records);
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(PageDataTest, HolePolygonsAndPackagesAreOnlyShown) {
  PrimitiveRecord package[2]{};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  doc().MakeLine(&package[1], 0, 0, 1, 1, 0, 0);
  const int plain = doc().AddPrimitive(2, package);
  package[0].bytes[16] = 1;  // a block's package
  const int generated = doc().AddPrimitive(2, package);
  h.Select(plain);
  h.Select(generated);
  Load();
  // The package that belongs to a block is skipped although it is selected. The plain one has 2
  // records, its head and one line, hence 1 element.
  EXPECT_EQ(p.packages.count, 1);
  EXPECT_EQ(p.packages.elements, 1);
  EXPECT_EQ(p.packages.records, 2);
  EXPECT_EQ(p.packages.state[PackagePageData::kSolid], kFieldMixed);
  EXPECT_FALSE(p.HasChanges());
}

// Derived or display-only fields such as the line length, the number of holes and the 3D mark do
// not count as changes even when marked changed. One editable field, here y2, is enough.
TEST_F(PageDataTest, OnlyEditableChangesCount) {
  p.Clear();
  EXPECT_FALSE(p.HasChanges());
  p.lines.state[LinePageData::kLength] = kFieldChanged;
  p.hole_polygons.state[HolePolygonPageData::kHoles] = kFieldChanged;
  p.blocks.state[BlockPageData::k3D] = kFieldChanged;
  EXPECT_FALSE(p.HasChanges());
  p.lines.state[LinePageData::kY2] = kFieldChanged;
  EXPECT_TRUE(p.HasChanges());
}

}  // namespace
}  // namespace commands::edit::property::testing
