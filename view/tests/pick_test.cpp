#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "document/block_table.h"
#include "document/expanded_copy.h"
#include "geometry/text_frame.h"
#include "view/tests/pick_test_support.h"

namespace view::pick {
namespace {

using namespace geometry;

TEST_F(PickFixture, RadiusIsStrictAndTiesGoToTheLowerIndex) {
  ASSERT_DOUBLE_EQ(t.m_PickTolerance, 30);
  const int far = doc.AddLine(0, 30, 100, 30, 0, 0);  // exactly at the radius
  EXPECT_EQ(view.PickEntityAt(50, 0, 3, 3, 1, 0, 0, 3), -1);
  EXPECT_EQ(view.PickEntityAt(50, 0, 3, 3, 0, 0, 0, 3), far);
  const int a = doc.AddLine(0, 10, 100, 10, 0, 0);
  const int b = doc.AddLine(0, -10, 100, -10, 0, 0);
  EXPECT_EQ(view.PickEntityAt(50, 0, 3, 3, 1, 0, 0, 3), a);
  EXPECT_EQ(view.cache()[0].index, a);
  EXPECT_EQ(view.cache()[1].index, b);
  EXPECT_EQ(view.cache()[2].index, far);
  // A start index at or past the record count scans nothing.
  EXPECT_EQ(view.PickEntityAll(50, 0, 3, 3, 0, doc.used_count()), -1);
  EXPECT_EQ(view.cache()[0].index, -1);
  // A search that hits nothing answers -1 with or without the check.
  settings.bSearchStrictDist = 0;
  EXPECT_EQ(view.PickEntityAll(500, 300, 3, 3, 0, 0), -1);
  EXPECT_EQ(view.PickEntityAll(500, 300, 3, 3, 1, 0), -1);
}

TEST_F(PickFixture, CacheKeepsTheTenNearestSortedAndDropsCopies) {
  const int order[12] = {7, 2, 11, 5, 0, 9, 3, 10, 1, 8, 6, 4};
  int index_of[12];
  for (int k : order) index_of[k] = doc.AddPoint(100 + k + 1, 100, 0, 0);
  view.PickEntityAll(100, 100, 3, 3, 0, 0);
  for (int slot = 0; slot < kPickSlots; ++slot) {
    EXPECT_EQ(view.cache()[slot].index, index_of[slot]) << slot;
    EXPECT_DOUBLE_EQ(view.cache()[slot].distance, slot + 1);
  }
  // Insertion directly: equal distances stay behind, a buffer leaves with
  // its entry.
  PickCache cache;
  PrimitiveRecord r{};
  for (int k = 0; k < kPickSlots; ++k) cache.Insert(k, 5, -1, &r, 1);
  EXPECT_EQ(cache.Insert(99, 5, -1), 0xFFFF);
  EXPECT_EQ(cache.Insert(-1, 1, -1), 0xFFFF);
  EXPECT_EQ(cache.Insert(50, 4, 3), 0);
  EXPECT_EQ(cache[0].sub, 3);
  EXPECT_TRUE(cache[0].buffer.empty());
  EXPECT_EQ(cache[9].index, 8);
  cache.Reset();
  EXPECT_EQ(cache[0].index, -1);
  EXPECT_EQ(cache[0].distance, DBL_MAX);
}

TEST_F(PickFixture, TypeMaskAdmitsEachTypeByItsBit) {
  struct Case {
    std::uint32_t mask;
    int type;
    bool admitted;
  } cases[] = {
      {kPickPoint, OBJ_POINT, true},        {kPickLine, OBJ_LINE, true},
      {kPickLine, OBJ_POINT, false},        {kPickText, OBJ_TEXT, true},
      {kPickText, OBJ_NUMTEXT, true},       {kPickNumText, OBJ_NUMTEXT, true},
      {kPickNumText, OBJ_TEXT, false},      {kPickRectItem, OBJ_RECTITEM, true},
      {kPickPackage, OBJ_PACKAGE, true},    {kPickProperty, OBJ_PROPERTY, true},
      {kPickAll, OBJ_POLYGON, false},       {kPickAll, OBJ_FREE, false},
      {0x10e, OBJ_CIRCLE, true},            {0x10e, OBJ_ARC, true},
      {0x10e, OBJ_POLYLINE, true},          {0x10e, OBJ_TEXT, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeAdmitted(c.mask, c.type), c.admitted) << c.type;

  // A polygon lying under the cursor is never picked, whatever the mask.
  PrimitiveRecord polygon = Line(0, 0, 100, 0)[0];
  polygon.set_type(OBJ_POLYGON);
  doc.AddPrimitive(1, &polygon);
  const int point = doc.AddPoint(50, 5, 0, 0);
  PickFilter f;
  f.x = 50, f.y = 0;
  EXPECT_EQ(view.PickEntityEx(f), point);
  f.typeMask = kPickLine;
  EXPECT_EQ(view.PickEntityEx(f), -1);
}

TEST_F(PickFixture, CurvePolylinesAreNeverHitTheirGeneratedPolylinesAre) {
  const int curve = AddRun(Polyline({0, 100}, {0, 0}, 2));
  EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), -1);
  const int generated = AddRun(Polyline({0, 100}, {0, 2}, 1));
  EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), generated);
  EXPECT_NE(curve, generated);
  // The segment offset of a polyline hit.
  const int poly = AddRun(Polyline({200, 300, 300}, {0, 0, 100}));
  double d;
  int seg = -1;
  EXPECT_EQ(view.PickPolylineSegment(R(poly), Count(poly), 305, 50, &d, &seg), 1);
  EXPECT_EQ(seg, 2);
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_EQ(view.PickPolylineSegment(R(curve), Count(curve), 50, 0, &d, &seg), 0);
}

TEST_F(PickFixture, BlockRectChoosesBetweenTheReferenceAndItsPackage) {
  document::BlockTable& table = doc.block_table();
  table.set_count(1);
  document::SetBlockName(table.entry(0), "B");
  const double box[6] = {0, 0, 0, 50, 50, 0};
  document::SetBlockExtents(table.entry(0), box);
  document::SetBlockRecordCount(table.entry(0), 1);
  std::vector<PrimitiveRecord> block(2);
  doc.GetCurrentAttributes(&block[0]);
  block[0].set_type(OBJ_BLOCK);
  block[0].set_nrec(2);
  SetText(block.data(), RecordText{0, 32, 32}, "B");
  block[1].set_type(CMARK);
  block[1].Set<double>(16, 100), block[1].Set<double>(24, 100);
  block[1].Set<double>(40, 1), block[1].Set<double>(48, 1);
  const int ref = AddRun(block);
  const int package = AddRun(Package({Line(100, 100, 150, 100)}, 1));
  settings.BlockRect = 0;
  EXPECT_EQ(view.PickEntityAll(120, 101, 3, 3, 1, 0), package);
  settings.BlockRect = 1;
  EXPECT_EQ(view.PickEntityAll(120, 101, 3, 3, 1, 0), ref);
  EXPECT_DOUBLE_EQ(view.cache()[0].distance, 1);
  EXPECT_EQ(view.cache()[1].index, -1);
  // The top edge of the placed box.
  EXPECT_EQ(view.PickEntityAll(120, 148, 3, 3, 1, 0), ref);
  // A reference naming no definition is never hit.
  SetText(R(ref), RecordText{0, 32, 32}, "NONE");
  EXPECT_EQ(view.PickEntityAll(120, 148, 3, 3, 1, 0), -1);
}

// A text of a known frame at (100, 100) with alignment code g.
struct TextCase {
  int g, column, row;
};

TEST_F(PickFixture, TextRuleFollowsTheAlignmentCode) {
  const TextCase cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {4, 0, 1}, {5, 1, 1},
                            {6, 2, 1}, {8, 0, 2}, {9, 1, 2}, {10, 2, 2}};
  for (const TextCase& c : cases) {
    doc.InitDrawingData(100);
    const int i = doc.AddText("ABCD", 100, 100, 0);
    ASSERT_GE(i, 0);
    Set(R(i), fields::text::genten, c.g);
    double xs[5], ys[5];
    CalcTextRecordFrame(R(i), Count(i), doc.page_settings().drawing_scale, xs, ys);
    const double W = std::hypot(xs[3] - xs[0], ys[3] - ys[0]);
    const double H = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
    ASSERT_GT(W, 2);
    ASSERT_GT(H, 2);
    // The box the rule places by (column, row) covers the point near its
    // far corner, whatever the text's size: distance 0.
    const double u = -c.column * W / 2 + W - 0.5, v = -c.row * H / 2 + H - 0.5;
    double d = -1;
    int sub = -1;
    ASSERT_EQ(view.HitTestPrimitive(R(i), Count(i), 100 + u, 100 + v, &d, -1, 0, &sub), 1) << c.g;
    EXPECT_EQ(d, 0) << c.g;
    // Just beyond the box's left edge: a distance (strict) or a miss.
    const double outside_u = -c.column * W / 2 - 1;
    settings.bSearchStrictDist = 1;
    EXPECT_EQ(view.HitTestPrimitive(R(i), Count(i), 100 + outside_u, 100 + v, &d, -1, 0, &sub),
              1);
    EXPECT_GT(d, 0) << c.g;
    settings.bSearchStrictDist = 0;
    EXPECT_EQ(view.HitTestPrimitive(R(i), Count(i), 100 + outside_u, 100 + v, &d, -1, 0, &sub),
              0);
    settings.bSearchStrictDist = 1;
  }
}

TEST_F(PickFixture, LooseDistanceEndsTheScanAtTheFirstTextHit) {
  const int line = doc.AddLine(0, 95, 400, 95, 0, 0);
  const int first = doc.AddText("AAAA", 100, 100, 0);
  const int second = doc.AddText("AAAA", 100, 100, 0);
  settings.bSearchStrictDist = 0;
  // Both texts contain the point; the scan stops at the first one.
  EXPECT_EQ(view.PickEntityAll(101, 101, 3, 3, 1, 0), first);
  EXPECT_EQ(view.cache()[1].index, line);
  for (int k = 0; k < kPickSlots; ++k) EXPECT_NE(view.cache()[k].index, second);
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 101, 101, 3, 3, 1, 0, 0), first);
  EXPECT_EQ(view.cache()[1].index, line);
  settings.bSearchStrictDist = 1;
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 101, 101, 3, 3, 1, 0, 0), first);
  EXPECT_EQ(view.cache()[1].index, second);
}

TEST_F(PickFixture, PropertyRanksBehindEveryRealHit) {
  PrimitiveRecord property{};
  doc.GetCurrentAttributes(&property);
  property.set_type(OBJ_PROPERTY);
  property.set_nrec(1);
  const int p = doc.AddPrimitive(1, &property);
  EXPECT_EQ(view.PickEntityAll(0, 0, 3, 3, 0, 0), p);
  EXPECT_EQ(view.PickEntityAll(0, 0, 3, 3, 1, 0), -1);
  const int line = doc.AddLine(0, 29, 100, 29, 0, 0);
  EXPECT_EQ(view.PickEntityAll(0, 0, 3, 3, 1, 0), line);
  EXPECT_EQ(view.cache()[1].index, p);
  // Inside a package the line member wins too.
  const int package = AddRun(Package({{property}, Line(300, 300, 400, 300)}));
  double d;
  int sub = -1;
  EXPECT_EQ(view.HitTestPrimitive(R(package), Count(package), 350, 310, &d, -1, 0, &sub), 1);
  EXPECT_EQ(sub, 2);
  EXPECT_DOUBLE_EQ(d, 10);
}

TEST_F(PickFixture, FiltersOfStateLockLayerAndLife) {
  const int plain = doc.AddLine(0, 10, 100, 10, 0, 0);
  const int selected = doc.AddLine(0, 5, 100, 5, 0, 0);
  doc.SetPrimitiveFlags(selected, kFlagSelected, 1);
  doc.current_attributes().layer = 2;
  const int locked = doc.AddLine(0, 2, 100, 2, 0, 0);
  doc.current_attributes().layer = 3;
  const int hidden = doc.AddLine(0, 0, 100, 0, 0, 0);
  doc.current_attributes().layer = 1;
  const int deleted = doc.AddLine(0, 1, 100, 1, 0, 0);
  R(deleted)->set_delundo(1);
  doc.LockLayer(2, 1, 0);
  doc.ShowLayer(3, 0, 0);
  ASSERT_TRUE(doc.IsLayerLocked(2));
  ASSERT_TRUE(doc.IsLayerHidden(3));
  struct Case {
    int state, lock, expected;
  } cases[] = {{3, 3, locked}, {3, 1, selected}, {1, 1, plain}, {2, 3, selected}, {1, 2, locked},
               {2, 2, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(view.PickEntityAll(50, 0, c.state, c.lock, 1, 0), c.expected)
        << c.state << " " << c.lock;
  (void)hidden;
}

TEST_F(PickFixture, EditFilterByKinds) {
  const int flat = doc.AddLine(0, 0, 100, 0, 0, 0);
  const int solid = doc.Add3DLine(0, 5, 0, 100, 5, 0);
  settings.edit2d = 1, settings.edit3d = 0;
  EXPECT_EQ(view.PickEntityAt(50, 4, 3, 3, 1, 0, 0, 1), flat);   // 3D lines not editable
  EXPECT_EQ(view.PickEntityAt(50, 4, 3, 3, 1, 0, 0, 3), solid);  // but shown
  settings.view3d = 0;
  EXPECT_EQ(view.PickEntityAt(50, 4, 3, 3, 1, 0, 0, 3), flat);
  settings.edit2d = 0, settings.edit3d = 1, settings.view3d = 1;
  EXPECT_EQ(view.PickEntityAt(50, 1, 3, 3, 1, 0, 0, 0), solid);
}

TEST_F(PickFixture, NamedSearchesUseTheirOwnMask) {
  const int line = doc.AddLine(0, 0, 100, 0, 0, 0);
  const int text = doc.AddText("AAAA", 0, 3, 0);
  const int package = AddRun(Package({Line(0, 6, 100, 6)}));
  struct Case {
    int (PickView::*search)(double, double, int, int, int, int, std::uint32_t);
    int expected;
  } cases[] = {{&PickView::PickLine, line}, {&PickView::PickText, text},
               {&PickView::PickPackage, package}};
  for (const Case& c : cases) EXPECT_EQ((view.*c.search)(50, 4, 3, 3, 1, 0, 0), c.expected);
  // Expanded, the package's member is a line.
  EXPECT_EQ(view.PickLine(50, 5.5, 3, 3, 1, 0, kExpandPackage), package + 1);
}

TEST_F(PickFixture, MembersOfPackagesAndPolylines) {
  const int package = AddRun(Package({Line(0, 0, 100, 0), Line(0, 50, 100, 50)}));
  EXPECT_EQ(view.PickEntityAt(50, 48, 3, 3, 1, 0, 1, 3), package + 2);
  EXPECT_EQ(view.PickEntityAt(50, 48, 3, 3, 1, 0, 0, 3), package);
  // Expanded: each member under its own index, nothing cached as a whole.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 50, 48, 3, 3, 1, 0, kExpandPackage), package + 2);
  EXPECT_EQ(view.cache()[1].index, package + 1);
  EXPECT_EQ(view.cache()[2].index, -1);
  const int poly = AddRun(Polyline({200, 300, 300}, {0, 0, 100}));
  EXPECT_EQ(view.FindNearestEntity(kPickLine, 305, 50, 3, 3, 1, 0, kExpandPolyline), poly + 2);
  // The member's type must be admitted.
  EXPECT_EQ(view.FindNearestEntity(kPickArc, 305, 50, 3, 3, 1, 0, kExpandPolyline), -1);
  // An expanded primitive is not tested whole even when nothing is hit.
  EXPECT_EQ(view.FindNearestEntity(kPickPackage, 50, 48, 3, 3, 1, 0, kExpandPackage), -1);
}

TEST_F(PickFixture, CompoundCountsPastTheArrayAreCut) {
  // A package whose count runs past the used records: no read beyond.
  auto run = Package({Line(0, 0, 100, 0)});
  run[0].set_nrec(60000);
  const int package = AddRun(run);
  EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), package);
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 50, 1, 3, 3, 1, 0, kExpandAll), package + 1);
  // NaN coordinates are a miss.
  doc.InitDrawingData(100);
  const int line = doc.AddLine(NAN, 0, 100, 0, 0, 0);
  const int circle = doc.AddCircle(50, NAN, 10, 0, 0);
  EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), -1);
  (void)line;
  (void)circle;
}

class ReferenceFixture : public PickFixture {
 protected:
  ReferenceFixture() {
    symbol.InitDrawingData(100);
    symbol.AddLine(0, 0, 10, 0, 0, 0);
    symbol.current_attributes().layer = 5;
    symbol.AddLine(0, 20, 10, 20, 0, 0);
    symbol.current_attributes().layer = 1;
    symbol.extents()[0] = 0, symbol.extents()[1] = 0, symbol.extents()[2] = 0;
    symbol.extents()[3] = 10, symbol.extents()[4] = 20, symbol.extents()[5] = 0;
    refs.symbols[1] = &symbol;
    refs.overlays[1] = &symbol;
  }
  document::COrvaneDoc symbol;
};

TEST_F(ReferenceFixture, SymbolMembersArePlacedAndCachedUnderTheReference) {
  const int ref = AddRun(Reference(OBJ_SYMBOL, 1, 200, 100));
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 102, 3, 3, 1, 0, kExpandSymbol), ref);
  const PickEntry& e = view.cache()[0];
  EXPECT_EQ(e.sub, 0);
  ASSERT_EQ(e.buffer.size(), 1u);
  EXPECT_DOUBLE_EQ(e.buffer[0].Get<double>(16), 200);  // placed
  EXPECT_DOUBLE_EQ(e.buffer[0].Get<double>(24), 100);
  EXPECT_DOUBLE_EQ(e.distance, 2);
  // The cached drawing itself is left as read.
  EXPECT_DOUBLE_EQ(symbol.records()[0].Get<double>(16), 0);
  // Layer mode 1: a member on a layer hidden in the symbol drawing is skipped.
  symbol.ShowLayer(5, 0, 0);
  R(ref)->bytes[18] = 1;
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 118, 3, 3, 1, 0, kExpandSymbol), ref);
  EXPECT_EQ(view.cache()[0].sub, 0);
  R(ref)->bytes[18] = 0;
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 118, 3, 3, 1, 0, kExpandSymbol), ref);
  EXPECT_EQ(view.cache()[0].sub, 1);
  // Whole (not expanded): the nearest member, sub = its index.
  double d;
  int sub = -1;
  EXPECT_EQ(view.HitTestPrimitive(R(ref), Count(ref), 205, 118, &d, -1, 0, &sub), 1);
  EXPECT_EQ(sub, 1);
}

TEST_F(ReferenceFixture, HiddenSymbolsAreHitByTheirBoxAndMissingOnesNever) {
  const int ref = AddRun(Reference(OBJ_SYMBOL, 1, 200, 100, /*flag=*/1));
  // The box's right edge x = 210 runs from y 100 to 120.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 212, 110, 3, 3, 1, 0, kExpandSymbol), ref);
  EXPECT_DOUBLE_EQ(view.cache()[0].distance, 2);
  EXPECT_EQ(view.cache()[0].sub, -1);
  R(ref)->bytes[16] = 9;  // names no drawing that can be had
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 212, 110, 3, 3, 1, 0, kExpandSymbol), -1);
  R(ref)->bytes[17] = 0;
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 212, 110, 3, 3, 1, 0, kExpandSymbol), -1);
}

TEST_F(ReferenceFixture, SymbolReferringToItselfEndsAndKeepsTheOuterWalk) {
  // The symbol drawing holds a package with a reference to itself, then a line.
  document::COrvaneDoc self;
  self.InitDrawingData(100);
  std::vector<PrimitiveRecord> inner = Reference(OBJ_SYMBOL, 2, 0, 0);
  std::vector<PrimitiveRecord> package = Package({inner});
  self.AddPrimitive(static_cast<int>(package.size()), package.data());
  self.AddLine(0, 0, 10, 0, 0, 0);
  refs.symbols[2] = &self;
  const std::vector<PrimitiveRecord> before(self.records(), self.records() + self.used_count());
  const int ref = AddRun(Reference(OBJ_SYMBOL, 2, 200, 100));
  double d;
  int sub = -1;
  ASSERT_EQ(view.HitTestPrimitive(R(ref), Count(ref), 205, 103, &d, -1, 0, &sub), 1);
  EXPECT_DOUBLE_EQ(d, 3);
  EXPECT_EQ(sub, 4);  // the line follows the package of four records
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 103, 3, 3, 1, 0, kExpandAll), ref);
  EXPECT_EQ(view.cache()[0].sub, 4);
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(self.records()[k], before[k]);
}

TEST_F(ReferenceFixture, OverlaysOnlyThroughExpansionAndDuringSnapsOnHiddenLayers) {
  doc.current_attributes().layer = 4;
  const int ref = AddRun(Reference(OBJ_OVERLAY, 1, 200, 100));
  doc.current_attributes().layer = 1;
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 101, 3, 3, 1, 0, 0), -1);
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 101, 3, 3, 1, 0, kExpandOverlay), ref);
  doc.ShowLayer(4, 0, 0);
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 101, 3, 3, 1, 0, kExpandOverlay), -1);
  // While snapping the overlay's layer does not keep it out.
  state.snap_mode = kSnapMid;
  double x, y, z;
  EXPECT_EQ(view.SnapPoint(205, 101, &x, &y, &z, 1, 0), 1);
  EXPECT_DOUBLE_EQ(x, 205);
  EXPECT_DOUBLE_EQ(y, 100);
}

TEST_F(ReferenceFixture, SymbolInsideAnOverlayIsPlacedByBoth) {
  // The overlay drawing holds a symbol reference at (50, 0); the overlay
  // is placed at (200, 100): the symbol's first line runs from (250, 100).
  document::COrvaneDoc overlay;
  overlay.InitDrawingData(100);
  std::vector<PrimitiveRecord> inner = Reference(OBJ_SYMBOL, 1, 50, 0);
  overlay.AddPrimitive(3, inner.data());
  overlay.AddLine(0, 0, 10, 0, 0, 0);
  refs.overlays[2] = &overlay;
  const int ref = AddRun(Reference(OBJ_OVERLAY, 2, 200, 100));
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 255, 102, 3, 3, 1, 0, kExpandAll), ref);
  EXPECT_DOUBLE_EQ(view.cache()[0].distance, 2);
  EXPECT_EQ(view.cache()[0].sub, 0);  // the symbol reference inside the overlay
  ASSERT_FALSE(view.cache()[0].buffer.empty());
  EXPECT_DOUBLE_EQ(view.cache()[0].buffer[0].Get<double>(16), 250);
  // The overlay's own line is found as well, and neither drawing moved.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 101, 3, 3, 1, 0, kExpandAll), ref);
  EXPECT_EQ(view.cache()[0].sub, 3);
  EXPECT_DOUBLE_EQ(overlay.records()[3].Get<double>(16), 0);
  EXPECT_DOUBLE_EQ(symbol.records()[0].Get<double>(16), 0);
}

TEST_F(PickFixture, DrafterTurnsTheCursorBackFirst) {
  const int line = doc.AddLine(0, 0, 100, 0, 0, 0);
  t.m_bDrafter = 1;
  t.m_nDraftMode = 0;
  t.SetDraftAngle(90);
  double vx, vy;
  t.RotateToView(50, 3, &vx, &vy);
  EXPECT_EQ(view.PickEntityAt(vx, vy, 3, 3, 1, 0, 0, 3), line);
  EXPECT_NEAR(view.cache()[0].distance, 3, 1e-9);
  // FindNearestEntity takes the point as it is.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 50, 3, 3, 3, 1, 0, 0), line);
}

TEST_F(PickFixture, PerspectiveDropsWhatLiesOutsideTheViewVolume) {
  t.m_nProjection = kPerspective;
  t.m_EyeX = 0, t.m_EyeY = 0, t.m_EyeZ = 1000;
  t.m_TargetX = 0, t.m_TargetY = 0, t.m_TargetZ = 0;
  t.SetupProjection(Box3{-500, -500, 0, 500, 500, 100});
  double u, v, w;
  ASSERT_EQ(t.IsPointVisible(100, 50, 0, &u, &v, &w, 1), 1);
  t.SetWorldWindow(u - 1, v - 1, u + 1, v + 1, 0);
  const int seen = doc.AddPoint(100, 50, 0, 0);
  EXPECT_EQ(view.PickEntityAll(u, v, 3, 3, 1, 0), seen);
  EXPECT_NEAR(view.cache()[0].distance, 0, 1e-9);
  // Behind the eye: never, even where its picture would fall.
  doc.InitDrawingData(100);
  doc.AddPoint(-100, -50, 2000, 0);
  EXPECT_EQ(view.PickEntityAll(u, v, 3, 3, 0, 0), -1);
}

TEST_F(PickFixture, LightNumbersBeyondTheTableReadAsFlagsZero) {
  doc.reference_expansion().tables.light(5)[36] = 0x2;
  const int light = doc.AddLight(0, 0, 0, 100, 0, 0, 5);
  ASSERT_GE(light, 0);
  // Number 5: the position alone.
  EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), -1);
  EXPECT_EQ(view.PickEntityAll(1, 1, 3, 3, 1, 0), light);
  for (int number : {300, 65535}) {
    Set(R(light), fields::light::refno, number);
    EXPECT_EQ(view.PickEntityAll(50, 1, 3, 3, 1, 0), light) << number;
  }
}

TEST_F(PickFixture, ProjectedTestsInAnElevation) {
  t.m_nProjection = kSouth;  // u = x, v = z
  const int line3d = doc.Add3DLine(0, 500, 0, 100, 500, 100);
  const int flat = doc.AddLine(0, 0, 100, 0, 40, 0);  // at elevation 40
  EXPECT_EQ(view.PickEntityAll(50, 51, 3, 3, 1, 0), line3d);
  EXPECT_EQ(view.PickEntityAll(50, 42, 3, 3, 1, 0), flat);
  EXPECT_DOUBLE_EQ(view.cache()[0].distance, 2);
  // A thick line becomes its vertical rectangle: its top edge is hit.
  Set(R(flat), fields::line::t, 100.0);
  EXPECT_EQ(view.PickEntityAll(50, 139, 3, 3, 1, 0), flat);
  // Texts and embedded items have no projected form.
  const int text = doc.AddText("AAAA", 300, 0, 0);
  const int item = doc.AddRectItem(300, 10, 50, 50, 1);
  EXPECT_NE(view.PickEntityAll(301, 1, 3, 3, 0, 0), text);
  EXPECT_NE(view.cache()[0].index, item);
  // A circle is tested by its outline at its elevation.
  const int circle = doc.AddCircle(500, 0, 50, 10, 0);
  EXPECT_EQ(view.PickEntityAll(549, 11, 3, 3, 1, 0), circle);
}

}  // namespace
}  // namespace view::pick
