// The grid-backed search under the cursor must give exactly the answers of
// the scan over every record: the answer, the ten cache entries in order
// with their distances and member offsets, ties, and the stop at the first
// text without strict distances; also after edits, undo and redo.
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "geometry/record_walk.h"

#include "view/pick/pick_index.h"
#include "view/tests/pick_test_support.h"

namespace view::pick {
namespace {

using namespace geometry;

class PickIndexTest : public PickFixture {
 protected:
  std::mt19937 rng{20261217};
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

  void OnLayer(std::vector<PrimitiveRecord>* run, int layer) {
    PrimitiveRecord& h = (*run)[0];
    h.set_attr(static_cast<std::uint16_t>((h.attr() & ~kLayerMask) | layer));
  }

  // A random primitive around (cx, cy); some repeat exactly to make ties.
  void AddRandom(double cx, double cy) {
    std::vector<PrimitiveRecord> run;
    const double x = cx + U(-60, 60), y = cy + U(-60, 60);
    switch (I(0, 10)) {
      case 0: run = Line(x, y, x + U(-80, 80), y + U(-80, 80)); break;
      case 1: run = Line(x, y, x + U(-80, 80), y); break;  // horizontal
      case 2: run = Circle(x, y, U(1, 50)); break;
      case 3: {
        run.resize(2);
        doc.MakeArc(run.data(), x, y, U(1, 50), U(0, 360), U(0, 360), 0, 0);
        break;
      }
      case 4: run = Polyline({x, x + 40, x + 40, x}, {y, y, y + U(5, 50), y + 50}); break;
      case 5: run = Package({Line(x, y, x + 30, y), Circle(x + 10, y + 5, 8)}); break;
      case 6: {
        run.resize(1);
        doc.GetCurrentAttributes(&run[0]);
        run[0].set_type(OBJ_RECTITEM);
        run[0].set_nrec(1);
        run[0].Set<double>(16, x), run[0].Set<double>(24, y);
        run[0].Set<double>(32, U(5, 40)), run[0].Set<double>(40, U(5, 40));
        break;
      }
      case 7: {
        run.resize(1);
        doc.GetCurrentAttributes(&run[0]);
        run[0].set_type(OBJ_POINT);
        run[0].set_nrec(1);
        run[0].Set<double>(16, x), run[0].Set<double>(24, y);
        break;
      }
      case 8: {
        const int at = doc.AddText(I(0, 1) ? "AB" : "TEXT", x, y, 0);
        if (at >= 0) {
          doc.RecordAt(at)[1].Set<std::uint16_t>(18, static_cast<std::uint16_t>(I(1, 9)));
          doc.RecordAt(at)[2].Set<double>(16, U(0, 360));
          doc.RecordAt(at)->set_attr(
              static_cast<std::uint16_t>((doc.RecordAt(at)->attr() & ~kLayerMask) | I(1, 4)));
        }
        return;
      }
      case 9: {
        // A repeat of the previous primitive: equal distances.
        const int n = doc.used_count();
        if (n == 0) return;
        int head = 0;
        for (PrimitiveSpan p : WalkPrimitives(doc.records(), n)) head = p.index;
        run.assign(doc.records() + head, doc.records() + n);
        break;
      }
      default: {
        run.resize(1);
        doc.GetCurrentAttributes(&run[0]);
        run[0].set_type(OBJ_PROPERTY);
        run[0].set_nrec(1);
        break;
      }
    }
    OnLayer(&run, I(1, 4));
    if (I(0, 4) == 0) run[0].set_flag(run[0].flag() | kFlagSelected);
    AddRun(run);
  }

  void AddDrawing(int count) {
    for (int k = 0; k < count; ++k) {
      // Clusters, so that many hits lie near each other.
      const double cx = 100 * I(0, 12), cy = 100 * I(0, 8);
      AddRandom(cx, cy);
    }
  }

  std::vector<int> Heads() {
    std::vector<int> heads;
    for (PrimitiveSpan p : WalkPrimitives(std::as_const(doc).records(), doc.used_count()))
      heads.push_back(p.index);
    return heads;
  }

  // Runs one search both ways and compares everything it leaves behind.
  template <typename Search>
  void Compare(const Search& search, const std::string& what) {
    view.set_use_index(false);
    const int linear = search();
    std::vector<std::tuple<int, int, double>> want;
    for (int k = 0; k < kPickSlots; ++k)
      want.emplace_back(view.cache()[k].index, view.cache()[k].sub, view.cache()[k].distance);
    view.set_use_index(true);
    const int indexed = search();
    ASSERT_EQ(indexed, linear) << what;
    for (int k = 0; k < kPickSlots; ++k) {
      ASSERT_EQ(view.cache()[k].index, std::get<0>(want[k])) << what << " entry " << k;
      ASSERT_EQ(view.cache()[k].sub, std::get<1>(want[k])) << what << " entry " << k;
      ASSERT_EQ(view.cache()[k].distance, std::get<2>(want[k])) << what << " entry " << k;
    }
  }

  void CompareMany(int queries, const std::string& stage) {
    const std::vector<int> heads = Heads();
    for (int q = 0; q < queries; ++q) {
      settings.bSearchStrictDist = I(0, 1);
      settings.BlockRect = I(0, 1);
      const double x = U(-200, 1500), y = U(-200, 1000);
      const int sf = I(1, 3), lf = I(1, 3), ef = I(0, 3), ct = I(0, 1), mf = I(0, 1);
      int start = 0;
      if (!heads.empty() && I(0, 2) == 0) start = heads[I(0, static_cast<int>(heads.size()) - 1)];
      if (I(0, 9) == 0) start = I(0, doc.used_count() + 2);  // maybe inside a primitive
      const std::string what = stage + " query " + std::to_string(q) + " at " +
                               std::to_string(x) + "," + std::to_string(y) + " strict " +
                               std::to_string(settings.bSearchStrictDist) + " start " +
                               std::to_string(start);
      Compare([&] { return view.PickEntityAt(x, y, sf, lf, ct, start, mf, ef); }, what);
      if (HasFatalFailure()) return;
      Compare([&] { return view.CollectPickCandidates(x, y, sf, lf, start, ef); }, what);
      if (HasFatalFailure()) return;
    }
  }
};

TEST_F(PickIndexTest, MatchesTheScanOnRandomDrawingsAndFilters) {
  for (int drawing = 0; drawing < 4; ++drawing) {
    doc.InitDrawingData(2000);
    AddDrawing(150 + 100 * drawing);
    // Coordinates at the ends of the double range stretch the grid.
    if (drawing == 3) AddRun(Line(-1e300, 0, 1e300, 1)), AddRun(Line(0, -1e300, 3, 1e300));
    doc.ShowLayer(2, drawing % 2 == 0 ? 0 : 1, 0);
    doc.LockLayer(3, drawing % 3 == 0 ? 1 : 0, 0);
    CompareMany(150, "drawing " + std::to_string(drawing));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PickIndexTest, MatchesTheScanAfterEditsUndoAndRedo) {
  AddDrawing(300);
  CompareMany(40, "before edits");
  ASSERT_FALSE(HasFatalFailure());

  // Moving a primitive in place: the grid must not keep its old cell.
  const std::vector<int> heads = Heads();
  for (int k = 0; k < 20; ++k) {
    PrimitiveRecord* r = doc.RecordAt(heads[I(0, static_cast<int>(heads.size()) - 1)]);
    if (r->type() == OBJ_LINE) r->Set<double>(16, r->Get<double>(16) + 700);
  }
  CompareMany(40, "after moves");
  ASSERT_FALSE(HasFatalFailure());

  doc.BeginUndoStep();
  for (int k = 0; k < 30; ++k) doc.DeletePrimitive(heads[I(0, static_cast<int>(heads.size()) - 1)]);
  CompareMany(40, "after deletes");
  ASSERT_FALSE(HasFatalFailure());
  doc.UndoStep();
  CompareMany(40, "after undo");
  ASSERT_FALSE(HasFatalFailure());
  doc.RedoStep();
  CompareMany(40, "after redo");
  ASSERT_FALSE(HasFatalFailure());
  AddDrawing(50);
  CompareMany(40, "after additions");
}

TEST_F(PickIndexTest, FindsAPrimitiveMovedThroughAWritablePointer) {
  const int far_line = AddRun(Line(5000, 5000, 5100, 5000));
  // Enough hits near the cursor that the search stops before far cells.
  for (int k = 0; k < 40; ++k) AddRun(Line(0, 60 + 3 * k, 100, 60 + 3 * k));
  PrimitiveRecord* r = doc.records() + far_line;  // kept across the searches
  EXPECT_EQ(view.PickEntityAt(50, 52, 3, 3, 1, 0, 0, 3), far_line + 1);
  r->Set<double>(16, 0), r->Set<double>(24, 53);  // x1, y1
  r->Set<double>(32, 100), r->Set<double>(40, 53);  // x2, y2
  EXPECT_EQ(view.PickEntityAt(50, 52, 3, 3, 1, 0, 0, 3), far_line);
  EXPECT_EQ(view.cache()[0].distance, 1);
}

TEST(PlanBoundsTest, CoversWhatTheRulesMeasure) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  PrimitiveRecord circle[2];
  doc.MakeCircle(circle, 10, 20, -5, 0, 0);  // a negative radius still bounds
  double box[4];
  ASSERT_EQ(PlanBounds(circle, 2, 1, box, 0), 1);
  EXPECT_EQ(box[0], 5);
  EXPECT_EQ(box[3], 25);
  // Not finite coordinates: tested on every search instead.
  PrimitiveRecord line;
  doc.MakeLine(&line, 0, 0, std::nan(""), 1, 0, 0);
  EXPECT_EQ(PlanBounds(&line, 1, 1, box, 0), -1);
  // Half a circle record cannot be hit.
  EXPECT_EQ(PlanBounds(circle, 1, 1, box, 0), 0);
}

}  // namespace
}  // namespace view::pick
