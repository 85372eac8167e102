#include "commands/edit/clip_delete.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commands/edit/document_clip_view.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

// The length of what GEOS keeps of a line: the part inside (or outside) the
// polygon.
double GeosKeptLength(GEOSContextHandle_t g, const ClipRegion& region, double x1, double y1,
                      double x2, double y2, bool keep_inside) {
  GEOSCoordSequence* ring = GEOSCoordSeq_create_r(g, region.px.size(), 2);
  for (unsigned i = 0; i < region.px.size(); ++i) {
    GEOSCoordSeq_setX_r(g, ring, i, region.px[i]);
    GEOSCoordSeq_setY_r(g, ring, i, region.py[i]);
  }
  GEOSGeometry* polygon = GEOSGeom_createPolygon_r(g, GEOSGeom_createLinearRing_r(g, ring), nullptr, 0);
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(g, 2, 2);
  GEOSCoordSeq_setX_r(g, seq, 0, x1);
  GEOSCoordSeq_setY_r(g, seq, 0, y1);
  GEOSCoordSeq_setX_r(g, seq, 1, x2);
  GEOSCoordSeq_setY_r(g, seq, 1, y2);
  GEOSGeometry* segment = GEOSGeom_createLineString_r(g, seq);
  GEOSGeometry* kept = keep_inside ? GEOSIntersection_r(g, segment, polygon)
                                   : GEOSDifference_r(g, segment, polygon);
  double length = 0;
  GEOSLength_r(g, kept, &length);
  GEOSGeom_destroy_r(g, kept);
  GEOSGeom_destroy_r(g, segment);
  GEOSGeom_destroy_r(g, polygon);
  return length;
}

double KeptLength(EditHarness& h) {
  double length = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE)
      length += std::hypot(Get(p, line::x2) - Get(p, line::x1), Get(p, line::y2) - Get(p, line::y1));
  return length;
}

TEST(ClipDeleteTest, ClippedLinesMatchGeos) {
  GEOSContextHandle_t g = GEOS_init_r();
  // A concave polygon (an L) and a rectangle.
  ClipRegion shapes[2];
  shapes[0].px = {0, 10, 10, 4, 4, 0, 0};
  shapes[0].py = {0, 0, 4, 4, 10, 10, 0};
  shapes[1] = ClipRegion::Rectangle(-2, -3, 6, 5);
  struct Segment {
    double x1, y1, x2, y2;
  } segments[] = {
      {-5, 2, 15, 2}, {2, -5, 2, 15}, {-1, -1, 12, 12}, {6, 6, 8, 8},
      {1, 1, 3, 3},   {-5, 7, 15, 7}, {3, 12, 12, 3},   {20, 20, 30, 31},
  };
  for (int side = 0; side < 2; ++side) {
    for (const ClipRegion& region : shapes) {
      for (const Segment& s : segments) {
        EditHarness h;
        h.doc().AddLine(s.x1, s.y1, s.x2, s.y2, 0, 0);
        DocumentClipView view(&h.doc(), &h.view());
        ClipDelete(&view, region, side, region.px.size() == 5);
        const double expected = GeosKeptLength(g, region, s.x1, s.y1, s.x2, s.y2, side == 1);
        EXPECT_NEAR(KeptLength(h), expected, 1e-9)
            << "side " << side << " line " << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
      }
    }
  }
  GEOS_finish_r(g);
}

// The array and the undo buffer as bytes, each with its end marker.
std::vector<std::uint8_t> StoreBytes(const document::COrvaneDoc& doc) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(doc.records());
  const auto* u = reinterpret_cast<const std::uint8_t*>(doc.undo_records());
  std::vector<std::uint8_t> bytes(a, a + (doc.used_count() + 1) * geometry::kRecordSize);
  bytes.insert(bytes.end(), u, u + (doc.undo_used() + 1) * geometry::kRecordSize);
  return bytes;
}

// A line whose pieces the array cannot take stays whole, whether its first
// piece is refused or only its second (the first then taken back).
TEST(ClipDeleteTest, FullStoreKeepsTheCutFigureWhole) {
  for (const int capacity : {1003, 1004}) {
    EditHarness h;
    h.doc().InitDrawingData(capacity);
    h.doc().SetRecordLimitForTesting(h.doc().capacity());
    const int a = h.doc().AddLine(-5, 5, 15, 5, 0, 0);  // two pieces to keep
    const int b = h.doc().AddLine(-5, 6, 15, 6, 0, 0);
    ASSERT_GE(b, 0);
    const std::vector<std::uint8_t> before = StoreBytes(h.doc());
    DocumentClipView view(&h.doc(), &h.view());
    const int beeps = h.beeps();
    ClipDelete(&view, ClipRegion::Rectangle(0, 0, 10, 10), 0, true);
    EXPECT_TRUE(h.IsLive(a)) << capacity;
    EXPECT_TRUE(h.IsLive(b)) << capacity;
    EXPECT_GT(h.beeps(), beeps) << capacity;
    EXPECT_EQ(h.LiveCount(), 2) << capacity;
    EXPECT_EQ(h.doc().used_count(), 2) << capacity;
    EXPECT_EQ(StoreBytes(h.doc()), before) << capacity;
  }
}

TEST(ClipDeleteTest, PolygonPrimitiveWhollyInside) {
  // The rectangle deletes a closed polyline wholly inside whatever its kind;
  // a polygon clip keeps a figure it has no rule for.
  EditHarness h;
  PrimitiveRecord polygon[1] = {};
  polygon[0].set_type(geometry::OBJ_POLYGON);
  polygon[0].set_nrec(1);
  const int index = h.doc().AddPrimitive(1, polygon);
  DocumentClipView view(&h.doc(), &h.view());
  ClipRegion square;
  square.px = {-10, 10, 10, -10, -10};
  square.py = {-10, -10, 10, 10, -10};
  ClipDelete(&view, square, 0, false);
  EXPECT_TRUE(h.IsLive(index));
}

// The clip walk asks for both rectangle tests at once, from one box of the
// figure: touching (the result) and wholly inside, in a plain and in a
// turned frame; a figure without a box touches and is never inside, and an
// index past the drawing neither.
TEST(ClipDeleteTest, BothRectangleTestsFromOneBox) {
  for (bool turned : {false, true}) {
    EditHarness h;
    h.view().drafter = turned;
    h.view().drafter_angle = 30;
    PrimitiveRecord polygon[1] = {};
    polygon[0].set_type(geometry::OBJ_POLYGON);
    polygon[0].set_nrec(1);
    const struct {
      const char* name;
      int index;
      int contact;
      bool inside;
    } cases[] = {
        {"inside", h.doc().AddLine(1, 1, 2, 2, 0, 0), 1, true},
        {"crossing", h.doc().AddLine(-15, 5, 15, 5, 0, 0), 1, false},
        {"outside", h.doc().AddLine(40, 40, 45, 45, 0, 0), 0, false},
        {"no box", h.doc().AddPrimitive(1, polygon), 1, false},
        {"past the drawing", h.doc().used_count() + 1, 0, false},
    };
    DocumentClipView view(&h.doc(), &h.view());
    for (const auto& c : cases) {
      bool inside = !c.inside;
      EXPECT_EQ(view.RectHitTests(c.index, -10, -10, 10, 10, &inside), c.contact)
          << c.name << (turned ? " turned" : "");
      EXPECT_EQ(inside, c.inside) << c.name << (turned ? " turned" : "");
      EXPECT_EQ(view.RectHitTests(c.index, -10, -10, 10, 10, nullptr), c.contact) << c.name;
      EXPECT_EQ(view.RectHitTest(c.index, 0, -10, -10, 10, 10), c.inside ? 1 : 0) << c.name;
      EXPECT_EQ(view.RectHitTest(c.index, 1, -10, -10, 10, 10), c.contact) << c.name;
    }
  }
}

// A clip decides a point by the region's own inside test, points on and
// next to a rectangle's edges and corners included, whatever shortcut the
// walk takes for rectangles: near and far from the origin, on both sides,
// and for five-point polygons that only look like rectangles.
TEST(ClipDeleteTest, PointsNearRectangleEdgesFollowTheRegionsInsideTest) {
  struct Shape {
    const char* name;
    ClipRegion region;
    double x0, y0, x1, y1;  // where to put points: around these bounds
  };
  auto polygon = [](std::vector<double> x, std::vector<double> y) {
    ClipRegion r;
    r.px = std::move(x);
    r.py = std::move(y);
    return r;
  };
  const Shape shapes[] = {
      {"rectangle", ClipRegion::Rectangle(0, 0, 10, 5), 0, 0, 10, 5},
      {"far rectangle", ClipRegion::Rectangle(1e6, -2e6, 1e6 + 3, -2e6 + 0.5), 1e6, -2e6,
       1e6 + 3, -2e6 + 0.5},
      {"turning the other way",
       polygon({10, 10, 0, 0, 10}, {0, 5, 5, 0, 0}), 0, 0, 10, 5},
      {"edges not taking turns",
       polygon({0, 10, 0, 0, 0}, {0, 0, 0, 5, 0}), 0, 0, 10, 5},
      {"trapezoid", polygon({0, 10, 8, 2, 0}, {0, 0, 5, 5, 0}), 0, 0, 10, 5},
  };
  const double offsets[] = {-1, -1e-6, -1e-9, -1e-12, 0, 1e-12, 1e-9, 1e-6, 1};
  for (const Shape& shape : shapes) {
    std::vector<double> xs = {(shape.x0 + shape.x1) / 2}, ys = {(shape.y0 + shape.y1) / 2};
    for (const double d : offsets) {
      xs.push_back(shape.x0 + d), xs.push_back(shape.x1 + d);
      ys.push_back(shape.y0 + d), ys.push_back(shape.y1 + d);
    }
    for (int side = 0; side < 2; ++side) {
      EditHarness h;
      struct Placed {
        int index;
        double x, y;
      };
      std::vector<Placed> points;
      for (const double x : xs)
        for (const double y : ys) points.push_back({h.doc().AddPoint(x, y, 0, 0), x, y});
      DocumentClipView view(&h.doc(), &h.view());
      ClipDelete(&view, shape.region, side, /*rectangle=*/false);
      for (const Placed& p : points)
        EXPECT_EQ(h.IsLive(p.index), shape.region.Inside(p.x, p.y) == (side == 1))
            << shape.name << " side " << side << " at " << p.x << "," << p.y;
    }
  }
}

// The walk deletes whole figures together, yet the drawing and its undo
// buffer end as cutting or deleting every figure one by one in array order
// leaves them, and Undo restores the same drawing: whole deletions mixed
// with cuts and kept figures, on both sides.
// A polyline of one line member, of a kind (byte 16) and reference number.
int AddPolyline(EditHarness& h, int kind, int refno, double x1, double y1, double x2, double y2);

TEST(ClipDeleteTest, WholeDeletionsMixedWithCutsEqualOneByOne) {
  const ClipRegion box = ClipRegion::Rectangle(0, 0, 10, 10);
  struct Line {
    double x1, y1, x2, y2;
  };
  const std::vector<Line> lines = {
      {1, 1, 2, 2},     {3, 3, 4, 4},   {-5, 5, 15, 5},  {5, 1, 5, 2},    {20, 20, 30, 30},
      {21, 21, 31, 31}, {2, 8, 3, 9},   {5, -5, 5, 15},  {40, 0, 50, 0},  {6, 6, 7, 7},
      {-9, -9, -8, -8}, {-5, 7, 4, 7}, {8, 8, 9, 9},    {60, 60, 61, 61},
  };
  const std::vector<Line> crossing = {
      {-5, 3, 15, 3}, {5, -5, 5, 5}, {-3, -3, 13, 13}, {10, 2, 12, 2}, {0, 4, -2, 4}, {-1, 5, 11, 5.5},
  };
  // Thousands of lines far outside and inside, so that the figures lie
  // deep in the array and the deletions waiting for the undo buffer go in
  // several flushes on either side, one of them between a curve polyline
  // and its generated polyline.
  constexpr int kMany = 5000;
  for (int side = 0; side < 2; ++side) {
    EditHarness walked, single;
    for (EditHarness* h : {&walked, &single}) {
      document::COrvaneDoc& doc = h->doc();
      for (int i = 0; i < kMany; ++i) doc.AddLine(100 + i, 100, 101 + i, 100, 0, 0);
      // Lines of no step across the boundary: the walk cuts them on its
      // own, without the general cut.
      for (const Line& l : crossing) doc.AddLine(l.x1, l.y1, l.x2, l.y2, 0, 0);
      AddPolyline(*h, 2, 7, 1, 1, 2, 2);
      for (int i = 0; i < kMany; ++i) doc.AddLine(1 + i * 1e-4, 1, 2, 2, 0, 0);
      AddPolyline(*h, 1, 7, 3, 3, 4, 4);
      // Levels to age: the figures were created a step ago, one of them
      // was deleted in the last step and that step undone.
      doc.BeginUndoStep();
      const int first = doc.used_count();
      for (const Line& l : lines) doc.MarkPrimitiveCreated(doc.AddLine(l.x1, l.y1, l.x2, l.y2, 0, 0), 1);
      doc.BeginUndoStep();
      doc.DeletePrimitive(first + 2, 1);
      doc.OnEditUndo();
    }
    DocumentClipView walked_view(&walked.doc(), &walked.view());
    DocumentClipView single_view(&single.doc(), &single.view());
    EXPECT_GT(ClipDelete(&walked_view, box, side, /*rectangle=*/true), 0) << side;
    single.doc().BeginUndoStep();
    const int end = single.doc().used_count();
    // Figure by figure: a deleted figure's head keeps its record count.
    for (int i = 0; i < end; i += geometry::RecordStep(single.doc().records()[i]))
      CutAtRegion(&single_view, i, box, side);
    EXPECT_EQ(StoreBytes(walked.doc()), StoreBytes(single.doc())) << "side " << side;
    walked.doc().OnEditUndo();
    single.doc().OnEditUndo();
    EXPECT_EQ(StoreBytes(walked.doc()), StoreBytes(single.doc())) << "undone, side " << side;
  }
}

// Every figure a clip deletes whole is erased from the views, each once, and
// a drawing without views or hook is told of none.
TEST(ClipDeleteTest, FiguresDeletedWholeAreErasedFromTheViews) {
  EditHarness h;
  std::vector<int> inside;
  for (int i = 0; i < 40; ++i) inside.push_back(h.doc().AddLine(1 + i * 0.1, 1, 2 + i * 0.1, 2, 0, 0));
  h.doc().AddLine(50, 50, 60, 60, 0, 0);  // outside: kept
  h.doc().BeginUndoStep();
  h.drawn.calls.clear();
  DocumentClipView view(&h.doc(), &h.view());
  ASSERT_EQ(ClipDelete(&view, ClipRegion::Rectangle(0, 0, 10, 10), 0, /*rectangle=*/true), 40);
  std::vector<int> erased;
  for (const auto& call : h.drawn.calls)
    if (call.name == "DrawOrEraseAt" && call.on == 0) erased.push_back(call.index);
  EXPECT_EQ(erased, inside);
  EXPECT_TRUE(h.doc().DrawsAnywhere());
  document::COrvaneDoc alone;
  alone.InitDrawingData(100);
  EXPECT_FALSE(alone.DrawsAnywhere());
  alone.SetServerItemsChangedHook([] {});
  EXPECT_TRUE(alone.DrawsAnywhere());
}

// A cut figure is erased before its kept pieces are drawn, each piece is
// drawn once, and what the clip keeps whole is neither erased nor drawn:
// the views show the clipped drawing without a repaint.
TEST(ClipDeleteTest, CutFiguresAreErasedAndTheirPiecesDrawn) {
  EditHarness h;
  document::COrvaneDoc& doc = h.doc();
  const int across = doc.AddLine(-5, 5, 5, 5, 0, 0);      // cut: the left piece stays
  const int inside = doc.AddLine(1, 1, 2, 2, 0, 0);       // deleted whole
  const int twice = doc.AddLine(-5, 7, 15, 7, 0, 0);      // cut: pieces on both sides
  const int kept = doc.AddLine(50, 50, 60, 60, 0, 0);     // outside: untouched
  const int circle = doc.AddCircle(10, 0, 3, 0, 0);       // cut into arcs
  doc.BeginUndoStep();
  const int end = doc.used_count();
  h.drawn.calls.clear();
  DocumentClipView view(&doc, &h.view());
  ASSERT_EQ(ClipDelete(&view, ClipRegion::Rectangle(0, 0, 10, 10), 0, /*rectangle=*/true), 4);
  std::vector<std::pair<int, int>> calls;  // index, on
  for (const auto& call : h.drawn.calls)
    if (call.name == "DrawOrEraseAt") calls.emplace_back(call.index, call.on);
  std::vector<int> erased, drawn;
  for (const auto& [index, on] : calls) (on ? drawn : erased).push_back(index);
  EXPECT_EQ(erased, (std::vector<int>{across, inside, twice, circle}));
  // Every piece lies behind the old end and is drawn once, after its
  // figure went from the screen.
  std::vector<int> pieces;
  for (int i = end; i < doc.used_count(); i = geometry::NextRecordIndex(i, doc.records()[i])) pieces.push_back(i);
  EXPECT_EQ(drawn, pieces);
  ASSERT_EQ(pieces.size(), 4u);  // one left of the first line, two of the second, one arc
  const auto at = [&](int index, int on) {
    return std::find(calls.begin(), calls.end(), std::pair{index, on}) - calls.begin();
  };
  EXPECT_LT(at(across, 0), at(pieces[0], 1));
  EXPECT_LT(at(twice, 0), at(pieces[1], 1));
  EXPECT_LT(at(circle, 0), at(pieces[3], 1));
  EXPECT_EQ(at(kept, 0), static_cast<long>(calls.size()));
}

// An arc stored past 0 or a full turn (DIVIDE between two arcs stores
// such angles) is cut where the region's side crosses it, as the same arc
// stored from 300 to 60: the part right of x = 8, around 0 degrees, goes
// and the two ends stay, ending at +-acos(0.8).
TEST(ClipDeleteTest, ArcsStoredPastZeroOrAFullTurnAreCutAtTheRegionsSide) {
  namespace circle = geometry::fields::circle;
  const double c = std::acos(0.8) * 180 / 3.141592653589793;
  const std::pair<double, double> storings[] = {{300, 60}, {-60, 60}, {300, 420}, {-420, -300}};
  for (const auto& [s, e] : storings) {
    SCOPED_TRACE(::testing::Message() << s << ".." << e);
    EditHarness h;
    document::COrvaneDoc& doc = h.doc();
    const int arc = doc.AddArc(0, 0, 10, s, e, 0, 0);
    DocumentClipView view(&doc, &h.view());
    ASSERT_EQ(ClipDelete(&view, ClipRegion::Rectangle(8, -20, 20, 20), 0, /*rectangle=*/true), 1);
    EXPECT_FALSE(h.IsLive(arc));
    std::vector<std::pair<double, double>> kept;
    for (const PrimitiveRecord* p : h.Live()) {
      ASSERT_EQ(p->type(), geometry::OBJ_ARC);
      double a = Get(p, circle::sdeg), b = Get(p, circle::edeg);
      geometry::NormalizeAngleDeg(&a);
      geometry::NormalizeAngleDeg(&b);
      kept.push_back({a, b});
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(kept[0].first, c, 1e-9);
    EXPECT_NEAR(kept[0].second, 60, 1e-9);
    EXPECT_NEAR(kept[1].first, 300, 1e-9);
    EXPECT_NEAR(kept[1].second, 360 - c, 1e-9);
  }
}

// The clip services of a DocumentClipView behind a view of another class:
// the walk then asks the view about every figure instead of deciding plain
// lines by itself.
class ForwardingClipView final : public document::ClipView {
 public:
  explicit ForwardingClipView(DocumentClipView* to) : to_(to) {}
  document::COrvaneDoc* GetDocument() override { return to_->GetDocument(); }
  bool GetTextOutline(int index, double x[5], double y[5]) override { return to_->GetTextOutline(index, x, y); }
  int RectHitTest(int index, int mode, double xmin, double ymin, double xmax, double ymax) override {
    return to_->RectHitTest(index, mode, xmin, ymin, xmax, ymax);
  }
  int RectHitTests(int index, double xmin, double ymin, double xmax, double ymax, bool* inside) override {
    return to_->RectHitTests(index, xmin, ymin, xmax, ymax, inside);
  }
  bool IsDrafterRotationOn() const override { return to_->IsDrafterRotationOn(); }
  void RotateToWorld(double* x, double* y) const override { to_->RotateToWorld(x, y); }
  void RotateToView(double* x, double* y) const override { to_->RotateToView(x, y); }

 private:
  DocumentClipView* to_;
};

// Plain lines are decided by the walk itself; the outcome is that of asking
// the view about each: lines inside, outside, crossing, lying on the
// rectangle's edges and corners, single points, lines with coordinates that
// are not numbers, lines on a hidden layer, and lines that carry undo levels
// or a record count of their own among them, for both sides, with and
// without the rectangle's own rule, byte for byte, and after Undo.
TEST(ClipDeleteTest, PlainLinesDecidedByTheWalkEqualAskingTheView) {
  const double nan = std::nan("");
  struct Line {
    double x1, y1, x2, y2;
  };
  std::vector<Line> lines = {
      {1, 1, 2, 2},   {-5, 5, 15, 5},  {40, 0, 50, 0},  {0, 0, 10, 10}, {0, 0, 0, 10},  {10, 2, 10, 8},
      {0, 0, 0, 0},   {10, 10, 10, 10}, {5, 5, 5, 5},   {10, 0, 20, 0}, {-3, 10, 0, 10}, {nan, 1, 2, 2},
      {1, nan, 2, 2}, {1, 1, nan, nan}, {nan, nan, nan, nan}, {-1, -1, 11, 11}, {2, 3, 2, 3}, {11, 5, 12, 6},
  };
  std::uint32_t seed = 2024;
  const auto next = [&seed] { return static_cast<double>((seed = seed * 1664525u + 1013904223u) >> 24) / 8.0 - 8; };
  for (int i = 0; i < 300; ++i) lines.push_back({next(), next(), next(), next()});
  const ClipRegion box = ClipRegion::Rectangle(0, 0, 10, 10);
  for (int side = 0; side < 2; ++side) {
    for (bool rectangle : {false, true}) {
      EditHarness by_walk, by_view;
      for (EditHarness* h : {&by_walk, &by_view}) {
        document::COrvaneDoc& doc = h->doc();
        doc.layer_table()[3].bytes[document::layer_entry::kFlags] = document::layer_entry::kHidden;
        for (std::size_t k = 0; k < lines.size(); ++k) {
          const Line& l = lines[k];
          const int index = doc.AddLine(l.x1, l.y1, l.x2, l.y2, 0, 0);
          PrimitiveRecord* r = doc.RecordAt(index);
          if (k % 7 == 3) r->set_attr(3);                         // on the hidden layer
          if (k % 11 == 5) r->set_nrec(1);                        // a count of its own
          if (k % 13 == 6) doc.MarkPrimitiveCreated(index, 1);    // an undo level
          if (k % 17 == 8) r->Set<std::uint16_t>(10, 99);         // a group
        }
        doc.BeginUndoStep();
      }
      DocumentClipView walk_view(&by_walk.doc(), &by_walk.view());
      DocumentClipView plain_view(&by_view.doc(), &by_view.view());
      ForwardingClipView asking_view(&plain_view);
      const std::string what = "side " + std::to_string(side) + (rectangle ? ", rectangle" : "");
      EXPECT_EQ(ClipDelete(&walk_view, box, side, rectangle), ClipDelete(&asking_view, box, side, rectangle)) << what;
      EXPECT_EQ(StoreBytes(by_walk.doc()), StoreBytes(by_view.doc())) << what;
      by_walk.doc().OnEditUndo();
      by_view.doc().OnEditUndo();
      EXPECT_EQ(StoreBytes(by_walk.doc()), StoreBytes(by_view.doc())) << "undone, " << what;
    }
  }
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

// A polyline of one line member, of a kind (byte 16) and reference number.
int AddPolyline(EditHarness& h, int kind, int refno, double x1, double y1, double x2, double y2) {
  geometry::PrimitiveRecord p[2] = {};
  p[0].set_type(geometry::OBJ_POLYLINE);
  p[0].set_nrec(2);
  p[0].bytes[16] = static_cast<std::uint8_t>(kind);
  p[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(refno));
  p[1].set_type(geometry::OBJ_LINE);
  p[1].set_flag(geometry::kFlagMember);
  Set(&p[1], geometry::fields::line::x1, x1);
  Set(&p[1], geometry::fields::line::y1, y1);
  Set(&p[1], geometry::fields::line::x2, x2);
  Set(&p[1], geometry::fields::line::y2, y2);
  return h.doc().AddPrimitive(2, p);
}

TEST(ClipDeleteTest, PolylinesAreDeletedWholeWithTheirPartnerOrKept) {
  EditHarness h;
  const int generated = AddPolyline(h, 1, 5, 40, 40, 45, 45);  // outside
  const int curve = AddPolyline(h, 2, 5, 1, 1, 2, 2);          // inside, its partner
  const int crossing = AddPolyline(h, 0, 0, -5, 5, 5, 5);      // crosses
  DocumentClipView view(&h.doc(), &h.view());
  ClipDelete(&view, ClipRegion::Rectangle(0, 0, 10, 10), 1, true);
  EXPECT_FALSE(h.IsLive(generated));
  EXPECT_FALSE(h.IsLive(curve));  // deleted with its generated polyline
  EXPECT_TRUE(h.IsLive(crossing));
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST(ClipDeleteTest, APartnerFarAheadOfTheWalkGoesWithTheLevelsOfTheNewStep) {
  EditHarness h;
  document::COrvaneDoc& doc = h.doc();
  doc.BeginUndoStep();
  const int generated = AddPolyline(h, 1, 5, 1, 1, 2, 2);  // inside
  doc.MarkPrimitiveCreated(generated, 1);
  // Kept, and many: the partner lies far ahead of the figure the walk
  // deletes it with.
  for (int i = 0; i < 1500; ++i) doc.AddLine(100 + i, 100, 101 + i, 100, 0, 0);
  doc.MarkPrimitiveCreated(AddPolyline(h, 2, 5, 40, 40, 45, 45), 1);  // outside, the partner
  const int live = h.LiveCount();
  DocumentClipView view(&doc, &h.view());
  ClipDelete(&view, ClipRegion::Rectangle(0, 0, 10, 10), 0, true);
  EXPECT_EQ(h.LiveCount(), live - 2);
  // Undo brings both back: the partner was deleted with the created level
  // of the step before, not that of the clip's own step.
  doc.OnEditUndo();
  EXPECT_EQ(h.LiveCount(), live);
}

// The clip ages the levels of the step it opens as its walk goes, yet ends
// as opening the step first and then cutting figure by figure: with an
// undone creation the new step discards, levels of an earlier step, and a
// figure whose partner lies far ahead of the walk (aged before it goes).
TEST(ClipDeleteTest, AgeingAlongTheWalkEqualsOpeningTheStepFirst) {
  const ClipRegion box = ClipRegion::Rectangle(0, 0, 10, 10);
  for (int side = 0; side < 2; ++side) {
    EditHarness walked, single;
    for (EditHarness* h : {&walked, &single}) {
      document::COrvaneDoc& doc = h->doc();
      doc.BeginUndoStep();
      doc.MarkPrimitiveCreated(AddPolyline(*h, 1, 5, 1, 1, 2, 2), 1);  // inside
      doc.MarkPrimitiveCreated(doc.AddLine(-5, 5, 15, 5, 0, 0), 1);    // crosses
      for (int i = 0; i < 1500; ++i) doc.AddLine(100 + i, 100, 101 + i, 100, 0, 0);
      doc.MarkPrimitiveCreated(AddPolyline(*h, 2, 5, 40, 40, 45, 45), 1);  // the partner
      doc.MarkPrimitiveCreated(doc.AddLine(3, 3, 4, 4, 0, 0), 1);          // inside
      // A creation undone: the clip's new step frees it for good.
      doc.BeginUndoStep();
      doc.MarkPrimitiveCreated(doc.AddLine(6, 6, 7, 7, 0, 0), 1);
      doc.OnEditUndo();
    }
    DocumentClipView walked_view(&walked.doc(), &walked.view());
    DocumentClipView single_view(&single.doc(), &single.view());
    ClipDelete(&walked_view, box, side, /*rectangle=*/true);
    single.doc().BeginUndoStep();
    const int end = single.doc().used_count();
    // Figure by figure, each step taken before its cut frees the figure.
    for (int i = 0; i < end;) {
      const int next = geometry::NextRecordIndex(i, single.doc().records()[i]);
      CutAtRegion(&single_view, i, box, side);
      i = next;
    }
    EXPECT_EQ(StoreBytes(walked.doc()), StoreBytes(single.doc())) << "side " << side;
    { auto a = StoreBytes(walked.doc()), b = StoreBytes(single.doc()); size_t k = 0; while (k < a.size() && k < b.size() && a[k] == b[k]) ++k; fprintf(stderr, "sizes %zu %zu first diff at byte %zu record %zu (array used %d, undo used %d)\n", a.size(), b.size(), k, k / 64, walked.doc().used_count(), walked.doc().undo_used()); if (k < a.size() && k < b.size()) { size_t r = k / 64 * 64; for (int j = 0; j < 64; ++j) fprintf(stderr, "%02x%s", a[r + j], j == 63 ? "\n" : " "); for (int j = 0; j < 64; ++j) fprintf(stderr, "%02x%s", b[r + j], j == 63 ? "\n" : " "); } }
    walked.doc().OnEditUndo();
    single.doc().OnEditUndo();
    EXPECT_EQ(StoreBytes(walked.doc()), StoreBytes(single.doc())) << "undone, side " << side;
  }
}

}  // namespace
}  // namespace commands::edit::testing
