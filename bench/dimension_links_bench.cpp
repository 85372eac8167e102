// Speed of changing and of releasing 1,000 linked dimension pairs spread
// through a drawing of 100,000 primitives, each against a budget measured
// in the same run: 20 walks over the drawing's live primitives plus 5 times
// the 1,000 bare value-text rebuilds. Target: each at most 1 budget
// ("per_budget" at most 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/annotation/dimension_links.h"
#include "document/orvane_doc.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"

namespace {

using commands::annotation::DimensionLinks;
using commands::annotation::DimensionLinkSettings;
using commands::annotation::DimensionParams;

constexpr int kPrimitives = 100000;
constexpr int kPairs = 1000;

// Lines throughout; every 100th primitive pair a linked line and numeric
// text, the texts selected. The indices of the texts go to *texts.
void BuildDrawing(document::COrvaneDoc* doc, std::vector<int>* texts) {
  doc->InitDrawingData(document::kInitialRecordCapacity);
  int link = 1;
  for (int i = 0; i < kPrimitives - 2 * kPairs; ++i) {
    doc->AddLine(i, 0, i, 1, 0, 0);
    if (i % 98 == 0 && link <= kPairs) {
      const int line = doc->AddLine(i, 10, i + 500, 10, 0, 0);
      doc->RecordAt(line)->set_linkno(static_cast<std::uint16_t>(link));
      const int text = doc->AddNumericText(1, "", i, 20, 0);
      doc->RecordAt(text)->set_linkno(static_cast<std::uint16_t>(link));
      doc->SetPrimitiveFlags(text, geometry::kFlagSelected, 1);
      texts->push_back(text);
      ++link;
    }
  }
  doc->CountSelected();
}

double BudgetSeconds(document::COrvaneDoc& doc, const std::vector<int>& texts) {
  auto start = std::chrono::steady_clock::now();
  long long seen = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    seen += p.count;
  benchmark::DoNotOptimize(seen);
  const double walk = bench::SecondsSince(start);
  DimensionLinks links(doc, DimensionLinkSettings{}, DimensionParams{});
  start = std::chrono::steady_clock::now();
  for (int t : texts) {
    geometry::RecordBuffer preview;
    benchmark::DoNotOptimize(links.MakeValueText(t, 123.0, true, &preview));
  }
  const double rebuilds = bench::SecondsSince(start);
  return 20 * walk + 5 * rebuilds;
}

void TimeOperation(benchmark::State& state, bool change) {
  double ratio = 0;
  for (auto _ : state) {
    document::COrvaneDoc doc;
    std::vector<int> texts;
    BuildDrawing(&doc, &texts);
    const double budget = BudgetSeconds(doc, texts);
    DimensionLinks links(doc, DimensionLinkSettings{}, DimensionParams{});
    const auto start = std::chrono::steady_clock::now();
    if (!links.ApplyToSelection(change)) state.SkipWithError("the operation failed");
    const double run = bench::SecondsSince(start);
    ratio = run / budget;
    state.SetIterationTime(run);
  }
  state.counters["per_budget"] = ratio;
}

void BM_ChangeLinkedValues(benchmark::State& state) { TimeOperation(state, true); }
void BM_ReleaseLinkedValues(benchmark::State& state) { TimeOperation(state, false); }
BENCHMARK(BM_ChangeLinkedValues)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReleaseLinkedValues)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
