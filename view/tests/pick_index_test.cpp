// The grid-backed search under the cursor must give exactly the answers of
// the scan over every record: the answer, the ten cache entries in order
// with their distances and member offsets, ties, and the stop at the first
// text without strict distances; also after edits, undo and redo.
#include <cmath>
#include <cstring>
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

// Builds random drawings and asks each question twice, once with the index off and once with it
// on, demanding identical results. The scan is the reference, so no expected answers are written
// down. The helpers assert inside void functions, which ends only the helper; callers therefore
// test HasFatalFailure() after each call, or later queries would run on after a mismatch.
class PickIndexTest : public PickFixture {
 protected:
  // Fixed seed: with the same standard library each test replays the same drawings and queries,
  // since every test gets a fresh fixture. An added or removed draw shifts all draws after it in
  // that test.
  std::mt19937 rng{20261217};
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  // Both ends are included, unlike U, which stops short of b. I(0, 4) has five outcomes, so I(0,
  // 4) == 0 holds about one time in five. The range must not be empty: b below a is undefined.
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

  // Changes the layer bits of the head record only and keeps its other attribute bits. Later
  // records of the run, such as package members, keep their own layer. The run must not be empty,
  // and the layer must fit kLayerMask because it is not masked here.
  void OnLayer(std::vector<PrimitiveRecord>* run, int layer) {
    PrimitiveRecord& h = (*run)[0];
    h.set_attr(static_cast<std::uint16_t>((h.attr() & ~kLayerMask) | layer));
  }

  // A random primitive around (cx, cy); some repeat exactly to make ties.
  void AddRandom(double cx, double cy) {
    std::vector<PrimitiveRecord> run;
    const double x = cx + U(-60, 60), y = cy + U(-60, 60);
    // Eleven outcomes: 0 to 9 have their own case and 10 falls to the default. A new case needs
    // the upper bound raised too.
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
        // AddText has already put the text into the document and its layer was set there, so it
        // must not reach AddRun below, which would be handed an empty run after OnLayer had
        // touched its missing head.
        return;
      }
      case 9: {
        // A repeat of the previous primitive: equal distances.
        const int n = doc.used_count();
        // With no primitive yet there is nothing to repeat, and this call adds nothing. A drawing
        // can thus hold fewer primitives than the count asked for.
        if (n == 0) return;
        int head = 0;
        // The walk has no way to ask for the last primitive, so it runs through all of them and
        // keeps the last head seen. The copy then takes everything from there to the used count,
        // members included.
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
    // Applies to repeats as well: a repeat has the shape of its model but may land on another
    // layer. A selected flag copied from the model stays, as the next step only ever sets it.
    OnLayer(&run, I(1, 4));
    if (I(0, 4) == 0) run[0].set_flag(run[0].flag() | kFlagSelected);
    AddRun(run);
  }

  // Cluster centres lie 100 apart, from 0 to 1200 across and 0 to 800 up, and anchors scatter up
  // to 60 around them, so neighbouring clusters overlap. Queries elsewhere in the fixture range
  // from -200 to 1500 by -200 to 1000 to cover this area and a margin with few or no hits.
  void AddDrawing(int count) {
    for (int k = 0; k < count; ++k) {
      // Clusters, so that many hits lie near each other.
      const double cx = 100 * I(0, 12), cy = 100 * I(0, 8);
      AddRandom(cx, cy);
    }
  }

  // Record indices at which primitives begin, in walk order. It is a snapshot: a changed record
  // count or added primitives call for a new one. The const records() is read, so no writable
  // pointer is handed out.
  std::vector<int> Heads() {
    std::vector<int> heads;
    for (PrimitiveSpan p : WalkPrimitives(std::as_const(doc).records(), doc.used_count()))
      heads.push_back(p.index);
    return heads;
  }

  // Runs one search both ways and compares everything it leaves behind.
  template <typename Search>
  void Compare(const Search& search, const std::string& what) {
    // The scan goes first and its cache is copied, because the second search writes to the same
    // slots. The callable runs exactly twice and must ask the same question both times, so random
    // arguments have to be drawn before the call. The index is left switched on.
    view.set_use_index(false);
    const int linear = search();
    std::vector<std::tuple<int, int, double>> want;
    std::vector<std::vector<PrimitiveRecord>> buffers;
    for (int k = 0; k < kPickSlots; ++k) {
      want.emplace_back(view.cache()[k].index, view.cache()[k].sub, view.cache()[k].distance);
      buffers.push_back(view.cache()[k].buffer);
    }
    view.set_use_index(true);
    const int indexed = search();
    ASSERT_EQ(indexed, linear) << what;
    for (int k = 0; k < kPickSlots; ++k) {
      ASSERT_EQ(view.cache()[k].index, std::get<0>(want[k])) << what << " entry " << k;
      ASSERT_EQ(view.cache()[k].sub, std::get<1>(want[k])) << what << " entry " << k;
      // Compared exactly, without tolerance: the index may only choose which primitives are
      // measured, not measure them differently.
      ASSERT_EQ(view.cache()[k].distance, std::get<2>(want[k])) << what << " entry " << k;
      // Equal sizes are asserted first, so that the byte comparison below cannot index past the
      // end of the saved buffer.
      ASSERT_EQ(view.cache()[k].buffer.size(), buffers[k].size()) << what << " entry " << k;
      for (std::size_t b = 0; b < buffers[k].size(); ++b)
        ASSERT_EQ(std::memcmp(view.cache()[k].buffer[b].bytes, buffers[k][b].bytes, kRecordSize), 0)
            << what << " entry " << k;
    }
  }

  // Symbols and overlays of a small drawing, some overlays on layer 2 (hidden
  // in some drawings: end point snapping still looks at them).
  void AddReferences(int count) {
    for (int k = 0; k < count; ++k) {
      const double x = 100 * I(0, 12) + U(-40, 40), y = 100 * I(0, 8) + U(-40, 40);
      // The second argument is 1 or 2, the two entries SetUpReferencedDrawings fills for symbols
      // and for overlays, so that method has to run before any search meets these references.
      std::vector<PrimitiveRecord> run =
          Reference(I(0, 1) ? OBJ_SYMBOL : OBJ_OVERLAY, I(1, 2), x, y, I(0, 3) == 0 ? 8 : 0);
      OnLayer(&run, I(1, 2));
      AddRun(run);
    }
    // A package of a curve polyline only, an empty package and a block's
    // package: rectangle rules skip or judge them apart from their bounds.
    AddRun(Package({Polyline({300, 340, 360}, {300, 330, 300}, 2)}));
    AddRun(Package({}));
    AddRun(Package({Line(500, 500, 540, 520)}, 1));
  }

  // Fills the drawings that references point to. Symbols and overlays use them crosswise: 1 is
  // shape_a as a symbol but shape_b as an overlay, and shape_b has an extra arc of radius 25, so
  // mixing up the two tables changes the geometry found.
  void SetUpReferencedDrawings() {
    for (document::COrvaneDoc* d : {&shape_a, &shape_b}) {
      d->InitDrawingData(200);
      d->AddLine(0, 0, 30, 10, 0, 0);
      d->AddCircle(10, 10, 8, 0, 0);
      d->AddLine(-20, 5, 20, -5, 0, 0);
    }
    shape_b.AddArc(0, 0, 25, 0, 180, 0, 0);
    refs.symbols[1] = &shape_a, refs.symbols[2] = &shape_b;
    refs.overlays[1] = &shape_b, refs.overlays[2] = &shape_a;
  }

  // refs holds the addresses of these two, so they must stay in place while any search can follow
  // a reference.
  document::COrvaneDoc shape_a, shape_b;

  // Sends one random question through both FindNearestEntity and PickEntityEx, the second taking
  // the same values in a filter plus an edit filter. The stage and query number go into the
  // failure text to locate a mismatch.
  void CompareExpandingSearches(int queries, const std::string& stage) {
    static const std::uint32_t kMasks[] = {kPickAll,
                                           kPickLine,
                                           kPickLine | kPickArc | kPickCircle | kPickPolyline,
                                           kPickText | kPickLine,
                                           kPickPackage | kPickRectItem,
                                           kPickPoint | kPickSymbol | kPickOverlay};
    static const std::uint32_t kExpand[] = {0, kExpandAll, kExpandPackage, kExpandPolyline,
                                            kExpandSymbol | kExpandOverlay};
    const std::vector<int> heads = Heads();
    for (int q = 0; q < queries; ++q) {
      settings.bSearchStrictDist = I(0, 1);
      settings.BlockRect = I(0, 1);
      const double x = U(-200, 1500), y = U(-200, 1000);
      // The bounds 5 and 4 are the last positions of the six masks and five expansions above; they
      // have to change together with the tables.
      const std::uint32_t mask = kMasks[I(0, 5)], expand = kExpand[I(0, 4)];
      const int sf = I(1, 3), lf = I(1, 3), ct = I(0, 1);
      int start = 0;
      // About one query in four starts at a random primitive head, the others at record 0. This
      // needs a drawing with at least one primitive.
      if (I(0, 3) == 0) start = heads[I(0, static_cast<int>(heads.size()) - 1)];
      const std::string what = stage + " query " + std::to_string(q) + " mask " +
                               std::to_string(mask) + " expand " + std::to_string(expand);
      Compare([&] { return view.FindNearestEntity(mask, x, y, sf, lf, ct, start, expand); },
              what + " nearest");
      if (HasFatalFailure()) return;
      PickFilter f;
      f.typeMask = mask, f.x = x, f.y = y, f.stateFilter = sf, f.lockFilter = lf;
      f.checkTolerance = ct, f.startIndex = start, f.expandMask = expand, f.editFilter = I(0, 3);
      Compare([&] { return view.PickEntityEx(f); }, what + " ex");
      if (HasFatalFailure()) return;
    }
  }

  // SnapPoint both ways: answer, point, kind and the cache left behind.
  void CompareSnaps(int queries, const std::string& stage) {
    static const int kModes[] = {kSnapEnd, kSnapIntersection, kSnapCustom,
                                 kSnapEndOrIntersection, kSnapPerpendicular, kSnapOnLine,
                                 kSnapMid, kSnapCentre, kSnapTangent, kSnapSegmentEnd};
    static const int kMulti[] = {139, 0x7F, 0x8, 0x2 | 0x10, 0x1 | 0x4};
    for (int q = 0; q < queries; ++q) {
      // The modes take turns, so 200 queries try each of the ten 20 times. The parity test below
      // uses the same q: modes at even positions get the points near line ends, and reordering the
      // table changes which ones do.
      state.snap_mode = kModes[q % 10];
      settings.nMultiSnapMode = kMulti[I(0, 4)];
      settings.bSearchStrictDist = I(0, 1);
      settings.BlockRect = I(0, 1);
      double x = U(-200, 1500), y = U(-200, 1000);
      if (q % 2 == 0) {
        // Near a line's end, anywhere within and around the radius.
        const PrimitiveRecord* r = std::as_const(doc).records() + I(0, doc.used_count() - 1);
        // Any record may be drawn, also a line inside a package. If it is not a line, the random
        // point chosen above stays.
        if (r->type() == OBJ_LINE)
          x = r->Get<double>(16) + U(-35, 35), y = r->Get<double>(24) + U(-35, 35);
      }
      const std::string what = stage + " query " + std::to_string(q) + " mode " +
                               std::to_string(state.snap_mode) + " at " + std::to_string(x) +
                               "," + std::to_string(y);
      double want[3] = {0, 0, 0};
      // -1 means that no run has been recorded yet. The scan's run stores its kind and point here,
      // and the indexed run is checked against them.
      int want_kind = -1;
      Compare(
          [&] {
            // Reset before each run, so that a kind left by an earlier search cannot pass for this
            // one's answer.
            state.snap_kind = -1;
            double p[3];
            const int found = view.SnapPoint(x, y, &p[0], &p[1], &p[2], 1, 0);
            if (want_kind == -1) {
              if (found) std::copy(p, p + 3, want);
              want_kind = state.snap_kind;
            } else {
              // EXPECT rather than ASSERT, because this lambda returns a value and ASSERT needs a
              // void function. The point is read only when one was found, as p is otherwise not
              // set.
              EXPECT_EQ(state.snap_kind, want_kind) << what;
              if (found)
                EXPECT_TRUE(p[0] == want[0] && p[1] == want[1] && p[2] == want[2]) << what;
            }
            return found;
          },
          what);
      if (HasFatalFailure()) return;
    }
  }

  // A window, crossing or fence selection both ways, from the same records:
  // answer, records, count, beeps and redraws.
  void CompareRectangleSelections(int queries, const std::string& stage) {
    for (int q = 0; q < queries; ++q) {
      settings.BlockRect = I(0, 1);
      const int mode = I(0, 2);
      SelectRect r;
      r.x1 = U(-200, 1400), r.y1 = U(-200, 900);
      // About one rectangle in five may reach 1500 units each way, the rest 250. The offsets can
      // be negative, so the second corner may lie on any side of the first.
      const double size = I(0, 4) == 0 ? 1500 : 250;
      r.x2 = r.x1 + U(-size, size), r.y2 = r.y1 + U(-size, size);
      r.selectMode = I(0, 2), r.highlight = I(0, 1);
      const std::string what = stage + " query " + std::to_string(q) + " mode " +
                               std::to_string(mode) + " select mode " +
                               std::to_string(r.selectMode);
      const int n = doc.used_count();
      // Selecting changes the records, so Compare would not do here: the state is saved first and
      // put back between the runs. One record beyond the used count is included, which also shows
      // up a write just past the end.
      const std::vector<PrimitiveRecord> before(doc.records(), doc.records() + n + 1);
      const int count_before = doc.selected_count();
      auto run = [&] {
        // Both logs start empty for each run, so they hold the beeps and redraws of that selection
        // alone.
        recorder.calls.clear();
        services.beeps.clear();
        return mode == 0 ? view.SelectWindow(r) : mode == 1 ? view.SelectCrossing(r)
                                                            : view.SelectTouching(r);
      };
      view.set_use_index(false);
      const int linear = run();
      const std::vector<PrimitiveRecord> after(doc.records(), doc.records() + n + 1);
      const int count_after = doc.selected_count();
      const auto calls = recorder.calls;
      const auto beeps = services.beeps;
      // Restores the records and the selected count together; with only one of them put back, the
      // indexed run would start from a different state than the scan. After the second run nothing
      // is restored, so the next query starts with the selection this one left.
      doc.SetRecords(0, n + 1, before.data());
      doc.set_selected_count(count_before);
      view.set_use_index(true);
      ASSERT_EQ(run(), linear) << what;
      ASSERT_EQ(doc.selected_count(), count_after) << what;
      ASSERT_EQ(std::memcmp(doc.records(), after.data(), (n + 1) * kRecordSize), 0) << what;
      ASSERT_EQ(services.beeps, beeps) << what;
      ASSERT_EQ(recorder.calls.size(), calls.size()) << what;
      for (std::size_t c = 0; c < calls.size(); ++c) {
        ASSERT_EQ(recorder.calls[c].name, calls[c].name) << what;
        ASSERT_EQ(recorder.calls[c].index, calls[c].index) << what;
      }
    }
  }

  // Compares the single pick and the candidate list on the same random point and filters. Only the
  // pick takes the tolerance and mf arguments.
  void CompareMany(int queries, const std::string& stage) {
    const std::vector<int> heads = Heads();
    for (int q = 0; q < queries; ++q) {
      settings.bSearchStrictDist = I(0, 1);
      settings.BlockRect = I(0, 1);
      const double x = U(-200, 1500), y = U(-200, 1000);
      const int sf = I(1, 3), lf = I(1, 3), ef = I(0, 3), ct = I(0, 1), mf = I(0, 1);
      int start = 0;
      // About a third of the queries start at a primitive head. The next line then overrides one
      // query in ten with any number up to two past the used count, so starts beyond the last
      // record are tried as well.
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

// The four drawings grow from 150 to 450 additions and go through each combination of layer 2
// hidden and layer 3 locked: 0 has both, 1 neither, 2 only the hidden layer, 3 only the locked
// one. The same view serves them all, so its index must notice each new drawing.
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

// The view is kept through all stages, so an index that misses an edit answers from the state
// before it. Each stage ends the test on a mismatch, which names the first edit that went wrong.
TEST_F(PickIndexTest, MatchesTheScanAfterEditsUndoAndRedo) {
  AddDrawing(300);
  CompareMany(40, "before edits");
  ASSERT_FALSE(HasFatalFailure());

  // Moving a primitive in place: the grid must not keep its old cell.
  const std::vector<int> heads = Heads();
  for (int k = 0; k < 20; ++k) {
    PrimitiveRecord* r = doc.RecordAt(heads[I(0, static_cast<int>(heads.size()) - 1)]);
    // Offset 16 is x1, so only one end moves by 700 and the line also becomes longer or changes
    // direction.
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
  // A writer that keeps its address across searches: the records are
  // compared before each search.
  view.set_index_compares_records(true);
  // A line takes one record, so the first of the near lines, at y 60, is far_line + 1. From the
  // cursor at y 52 it is 8 away and wins until the far line is moved to y 53, at distance 1.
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

TEST_F(PickIndexTest, AnnouncedWritesThroughAKeptPointerAreSeen) {
  const int far_line = AddRun(Line(5000, 5000, 5100, 5000));
  for (int k = 0; k < 40; ++k) AddRun(Line(0, 60 + 3 * k, 100, 60 + 3 * k));
  PrimitiveRecord* r = doc.records() + far_line;
  EXPECT_EQ(view.PickEntityAt(50, 52, 3, 3, 1, 0, 0, 3), far_line + 1);
  r->Set<double>(24, 53), r->Set<double>(40, 53);
  r->Set<double>(16, 0), r->Set<double>(32, 100);
  // Has to follow the last write: unlike the test above, this one does not turn on the comparison
  // of records, and the call is what announces the change.
  doc.NoteRecordsChanged();
  EXPECT_EQ(view.PickEntityAt(50, 52, 3, 3, 1, 0, 0, 3), far_line);
}

// Checks the cost as well as the answers: index_builds() has to stay at 1 through flag changes,
// moves, additions, deletes, undo and redo.
TEST_F(PickIndexTest, EditsUpdateTheGridWithoutBuildingItAnew) {
  AddDrawing(400);
  // The answer does not matter; this search makes the index build its grid for the first time, so
  // that later builds can be counted from 1.
  view.PickEntityAt(300, 300, 3, 3, 1, 0, 0, 3);
  ASSERT_EQ(view.index_builds(), 1);
  const std::vector<int> heads = Heads();
  auto any_head = [&] { return heads[I(0, static_cast<int>(heads.size()) - 1)]; };

  // Selection, layer and colour changes: nothing for the grid to redo.
  for (int k = 0; k < 50; ++k) doc.SetPrimitiveFlags(any_head(), kFlagSelected, I(0, 1));
  doc.RecordAt(any_head())->set_color(7);
  CompareMany(30, "after flag changes");
  ASSERT_FALSE(HasFatalFailure());
  // Shapes moved in place and primitives added at the end.
  for (int k = 0; k < 20; ++k) {
    PrimitiveRecord* r = doc.RecordAt(any_head());
    if (r->type() == OBJ_LINE || r->type() == OBJ_POINT) r->Set<double>(16, U(-100, 1400));
  }
  AddDrawing(40);
  CompareMany(60, "after moves and additions");
  ASSERT_FALSE(HasFatalFailure());
  doc.BeginUndoStep();
  for (int k = 0; k < 10; ++k) doc.DeletePrimitive(any_head());
  doc.UndoStep();
  doc.RedoStep();
  CompareMany(30, "after delete, undo and redo");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(view.index_builds(), 1);

  // A primitive whose record count changes reshapes the walk: built anew.
  PrimitiveRecord* head = doc.RecordAt(heads[0]);
  const int keep = head->nrec();
  // One record more makes the first primitive swallow the record after it: a single line at record
  // 0 would now reach over record 1, and the walk would go on at record 2. Every search in the
  // next comparison sees this, yet only one new build is expected.
  head->set_nrec(static_cast<std::uint16_t>(keep + 1));
  CompareMany(10, "after a record count change");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(view.index_builds(), 2);
  doc.RecordAt(heads[0])->set_nrec(static_cast<std::uint16_t>(keep));
  CompareMany(10, "after the count is back");
}

TEST_F(PickIndexTest, ExpandingSearchesMatchTheScan) {
  SetUpReferencedDrawings();
  for (int drawing = 0; drawing < 3; ++drawing) {
    doc.InitDrawingData(3000);
    AddDrawing(150 + 100 * drawing);
    AddReferences(10);
    // Layer 2, which holds about half of the references, is hidden in the middle drawing only.
    doc.ShowLayer(2, drawing == 1 ? 0 : 1, 0);
    CompareExpandingSearches(150, "drawing " + std::to_string(drawing));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PickIndexTest, SnapsLikeTheScan) {
  SetUpReferencedDrawings();
  for (int drawing = 0; drawing < 4; ++drawing) {
    doc.InitDrawingData(3000);
    AddDrawing(150 + 100 * drawing);
    AddReferences(10);
    doc.ShowLayer(2, drawing == 1 ? 0 : 1, 0);
    // Dense short lines: grid cells smaller than the radius.
    if (drawing == 3)
      for (int k = 0; k < 3000; ++k) {
        const double x = U(-100, 1400), y = U(-100, 900);
        AddRun(Line(x, y, x + U(-8, 8), y + U(-8, 8)));
      }
    CompareSnaps(200, "drawing " + std::to_string(drawing));
    if (HasFatalFailure()) return;
  }
}

TEST_F(PickIndexTest, RectangleSelectionsMatchTheScan) {
  SetUpReferencedDrawings();
  for (int drawing = 0; drawing < 3; ++drawing) {
    doc.InitDrawingData(3000);
    AddDrawing(200 + 100 * drawing);
    AddReferences(10);
    doc.LockLayer(3, drawing == 2 ? 1 : 0, 0);
    CompareRectangleSelections(150, "drawing " + std::to_string(drawing));
    if (HasFatalFailure()) return;
  }
}

// Repeats the edit sequence for the searches CompareMany leaves out. Within a stage the rectangle
// selections come last, and the selection they leave is carried into the next stage.
TEST_F(PickIndexTest, SnapsSearchesAndSelectionsMatchAfterEditsUndoAndRedo) {
  SetUpReferencedDrawings();
  AddDrawing(300);
  AddReferences(8);
  doc.ShowLayer(2, 0, 0);
  auto all = [&](const std::string& stage) {
    CompareSnaps(60, stage);
    if (!HasFatalFailure()) CompareExpandingSearches(40, stage);
    if (!HasFatalFailure()) CompareRectangleSelections(30, stage);
  };
  all("before edits");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<int> heads = Heads();
  auto any_head = [&] { return heads[I(0, static_cast<int>(heads.size()) - 1)]; };
  for (int k = 0; k < 30; ++k) {
    PrimitiveRecord* r = doc.RecordAt(any_head());
    if (r->type() == OBJ_LINE) r->Set<double>(32, r->Get<double>(32) - 500);
  }
  all("after moves");
  ASSERT_FALSE(HasFatalFailure());
  doc.BeginUndoStep();
  for (int k = 0; k < 30; ++k) doc.DeletePrimitive(any_head());
  all("after deletes");
  ASSERT_FALSE(HasFatalFailure());
  doc.UndoStep();
  all("after undo");
  ASSERT_FALSE(HasFatalFailure());
  doc.RedoStep();
  all("after redo");
  ASSERT_FALSE(HasFatalFailure());
  AddDrawing(60);
  all("after additions");
}

// Covers the three results of PlanBounds: 1 with a box filled in, 0 for a primitive that cannot be
// hit, and -1 for one that no box can describe.
TEST(PlanBoundsTest, CoversWhatTheRulesMeasure) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  PrimitiveRecord circle[2];
  doc.MakeCircle(circle, 10, 20, -5, 0, 0);  // a negative radius still bounds
  double box[4];
  ASSERT_EQ(PlanBounds(circle, 2, 1, box, 0), 1);
  // The centre (10, 20) and radius 5 give 10 - 5 = 5 as the lowest x, in box[0], and 20 + 5 = 25
  // as the highest y, in box[3]. Using the radius with its sign would swap low and high.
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
