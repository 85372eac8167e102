// Speed of picking and snapping on a drawing of one million mixed
// primitives (lines, arcs, circles, texts, polylines and packages): the
// nearest primitive under the cursor, snapping in modes 1, 4 and 9, and the
// window selection of a rectangle holding 1% of the drawing. Each runs both
// ways in the same run: argument 0 scans every record, 1 goes through the
// grid of plan bounds (built once, outside the timing). The grid's upkeep
// after an edit is measured apart. Target: each within 16 ms, so that the
// snap marker follows the cursor without a visible pause.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/orvane_doc.h"
#include "view/pick/pick_index.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace {

constexpr int kPrimitives = 1000000;
constexpr int kColumns = 1000;
constexpr double kPitch = 100;  // one primitive per 100 x 100 cell

struct World {
  document::COrvaneDoc doc;
  view::ViewTransform t;
  view::pick::PickSettings settings;
  view::pick::SnapState state;
  std::unique_ptr<view::pick::PickView> pick;

  World() {
    doc.InitDrawingData(4 * kPrimitives);
    geometry::PrimitiveRecord b[16];
    for (int i = 0; i < kPrimitives; ++i) {
      const double x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
      switch (i % 6) {
        case 0: doc.AddLine(x, y, x + 60, y + 30, 0, 0); break;
        case 1: doc.AddArc(x + 30, y + 30, 25, 10, 200, 0, 0); break;
        case 2: doc.AddCircle(x + 40, y + 40, 20, 0, 0); break;
        case 3: doc.AddText("TEXT", x, y, 0); break;
        case 4: {
          const double xs[4] = {x, x + 50, x + 50, x};
          const double ys[4] = {y, y, y + 50, y + 60};
          const int n = doc.MakePolyline(b, 4, xs, ys, 0, 0, 0, 0, 0);
          doc.AddPrimitive(n, b);
          break;
        }
        default: {
          b[0] = geometry::PrimitiveRecord{};
          doc.GetCurrentAttributes(&b[0]);
          b[0].set_type(geometry::OBJ_PACKAGE);
          b[0].set_nrec(3);
          doc.MakeLine(&b[1], x, y, x + 40, y, 0, 0);
          doc.MakeLine(&b[2], x, y + 10, x + 40, y + 10, 0, 0);
          doc.AddPrimitive(3, b);
          break;
        }
      }
    }
    // A 640 x 400 client showing 3200 x 2000 units: the radius is 150.
    t.SetScreenRect(0, 0, 640, 400);
    t.SetWorldWindow(40000, 40000, 43200, 42000, 0);
    pick = std::make_unique<view::pick::PickView>(doc, t, settings, state);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// A cursor in the middle of the drawing.
constexpr double kX = 50012, kY = 50007;

void BM_PickEntityAt(benchmark::State& state) {
  World& w = TheWorld();
  w.pick->set_use_index(state.range(0) != 0);
  w.pick->PickEntityAt(kX, kY, 3, 3, 1, 0, 0, 3);
  for (auto _ : state) benchmark::DoNotOptimize(w.pick->PickEntityAt(kX, kY, 3, 3, 1, 0, 0, 3));
  w.pick->set_use_index(true);
}
BENCHMARK(BM_PickEntityAt)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first search after an edit: 0 a selection flag written in place
// (the records are compared, nothing to redo), 1 a line moved in place (it
// joins the primitives tested on every search).
void BM_PickAfterEdit(benchmark::State& state) {
  World& w = TheWorld();
  w.pick->PickEntityAt(kX, kY, 3, 3, 1, 0, 0, 3);
  const int edit = static_cast<int>(state.range(0));
  for (auto _ : state) {
    geometry::PrimitiveRecord& r = w.doc.records()[0];
    if (edit == 0) r.set_flag(r.flag() ^ geometry::kFlagSelected);
    if (edit == 1) r.Set<double>(16, r.Get<double>(16) == 0 ? 1 : 0);
    benchmark::DoNotOptimize(w.pick->PickEntityAt(kX, kY, 3, 3, 1, 0, 0, 3));
  }
}
BENCHMARK(BM_PickAfterEdit)->ArgName("edit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Building the grid anew, as after a change of the records' structure (in
// the memory of the previous build, as a view's grid does).
void BM_PickIndexBuild(benchmark::State& state) {
  World& w = TheWorld();
  const document::COrvaneDoc& doc = w.doc;
  const view::pick::PickIndexKey key{doc.records(), doc.used_count(),
                                     doc.page_settings().drawing_scale};
  view::pick::PlanPickIndex index;
  index.Build(doc.records(), doc.used_count(), key);
  for (auto _ : state) {
    index.Build(doc.records(), doc.used_count(), key);
    benchmark::DoNotOptimize(index.IsHead(0));
  }
}
BENCHMARK(BM_PickIndexBuild)->Unit(benchmark::kMillisecond);

void BM_SnapPoint(benchmark::State& state) {
  World& w = TheWorld();
  w.state.snap_mode = static_cast<int>(state.range(0));
  w.pick->set_use_index(state.range(1) != 0);
  double x, y, z;
  w.pick->SnapPoint(kX, kY, &x, &y, &z, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(w.pick->SnapPoint(kX, kY, &x, &y, &z, 0, 0));
  w.pick->set_use_index(true);
}
BENCHMARK(BM_SnapPoint)
    ->ArgNames({"mode", "indexed"})
    ->ArgsProduct({{1, 4, 9}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SelectWindowOfOnePercent(benchmark::State& state) {
  World& w = TheWorld();
  w.pick->set_use_index(state.range(0) != 0);
  // 100 x 100 cells of the 1000 x 1000.
  view::pick::SelectRect r;
  r.x1 = 30000, r.y1 = 30000, r.x2 = 40000, r.y2 = 40000;
  for (auto _ : state) {
    state.PauseTiming();
    w.doc.SelectAll(0, 0, 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(w.pick->SelectWindow(r));
  }
  state.counters["selected"] = w.doc.selected_count();
  w.pick->set_use_index(true);
}
BENCHMARK(BM_SelectWindowOfOnePercent)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
