// Speed of PROPERTY on a large selection: loading the page data of 100,000
// selected lines and applying one changed field (their start x), against
// one CloneSelectionForEdit of the same selection, in the same run.
// per_clone: property seconds over clone seconds, taken over kRounds rounds,
// each round timing the clone and then the property path on a fresh drawing
// of its own; the median of the rounds' ratios is kept, since the host's
// speed drifts over a run and the two sides of one round see the same host.
// Target: at most 3 times the clone (one linear walk per loader and
// writer, no index of the selection).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "command/testing/command_harness.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace {

namespace prop = commands::edit::property;

constexpr int kLines = 100000;
constexpr int kRounds = 11;

void AddSelectedLines(document::COrvaneDoc& doc) {
  for (int i = 0; i < kLines; ++i) {
    const int line = doc.AddLine(i, 0, i, 1, 0, 0);
    doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  }
  doc.CountSelected();
}

double CloneSeconds() {
  command::testing::CommandHarness h;
  AddSelectedLines(h.doc());
  h.doc().BeginUndoStep();
  const auto start = std::chrono::steady_clock::now();
  h.doc().CloneSelectionForEdit();
  return bench::SecondsSince(start);
}

double LoadAndApplySeconds(bool* written) {
  command::testing::CommandHarness h;
  AddSelectedLines(h.doc());
  prop::PropertyPages pages;
  const auto start = std::chrono::steady_clock::now();
  int first = 0, count = 0;
  h.doc().MoveSelectionToEnd(&first, &count);
  prop::LoadPageData(h.doc(), first, &pages);
  pages.lines.x1 = 5;
  pages.lines.op[prop::LinePageData::kX1] = prop::kOperatorAdd;
  pages.lines.state[prop::LinePageData::kX1] = prop::kFieldChanged;
  h.doc().BeginUndoStep();
  commands::edit::ReplaceSelectionByCopies(&h.doc());
  prop::StorePageData(&h.doc(), pages, {});
  const double seconds = bench::SecondsSince(start);
  const int last = h.doc().FindFirstSelected();
  *written = last >= 0 && h.doc().records()[last].Get<double>(16) == 5;
  return seconds;
}

void BM_LoadAndApplyAgainstClone(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> ratios, property_seconds;
    for (int round = 0; round < kRounds; ++round) {
      bool written = false;
      const double clone = CloneSeconds();
      const double property = LoadAndApplySeconds(&written);
      if (!written) {
        state.SkipWithError("the changed field was not written");
        return;
      }
      ratios.push_back(property / clone);
      property_seconds.push_back(property);
    }
    state.SetIterationTime(bench::Median(property_seconds));
    state.counters["per_clone"] = bench::Median(ratios);
  }
}
BENCHMARK(BM_LoadAndApplyAgainstClone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
