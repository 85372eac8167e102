// Speed of moving whole layers: 100,000 lines of layer 1 moved onto layer 2
// (move, overwrite) in a drawing of a million lines, against cloning the
// same 100,000 lines for an edit (copies appended, sources deleted for
// undo) in the same run. Target: the move at most 5 times the clone.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/layer/layer_transfer.h"
#include "document/orvane_doc.h"
#include "geometry/attribute_word.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kEvery = 10;  // every tenth line is on layer 1

void FillDrawing(document::COrvaneDoc* doc, bool select) {
  doc->InitDrawingData();
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_color(1);
  for (int i = 0; i < kLines; ++i) {
    geometry::Set(&r, geometry::fields::line::x2, static_cast<double>(i));
    const bool on_first = i % kEvery == 3;
    geometry::SetPrimitiveLayer(on_first ? 1 : 3, &r);
    r.set_flag(on_first && select ? geometry::kFlagSelected : 0);
    doc->AddPrimitive(1, &r);
  }
}

void BM_LayerMoveAgainstClone(benchmark::State& state) {
  double ratio = 0, clone_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    document::COrvaneDoc moved, cloned;
    FillDrawing(&moved, false);
    FillDrawing(&cloned, true);
    std::array<document::AttributeEntry, 256> table{};
    commands::layer::LayerTransferPlan plan;
    plan.target = 2;
    plan.selected[1] = true;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(commands::layer::TransferLayers(moved, table.data(), plan));
    const double move = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    cloned.BeginUndoStep();
    benchmark::DoNotOptimize(cloned.CloneSelectionForEdit());
    const double clone = bench::SecondsSince(start);
    ratio = move / clone;
    clone_ms = clone * 1000;
  }
  state.counters["move_per_clone"] = ratio;
  state.counters["clone_ms"] = clone_ms;
}
BENCHMARK(BM_LayerMoveAgainstClone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
