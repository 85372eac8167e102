// The displayed string of texts is read on every repaint: over 100,000
// one-line texts without codes, GetTextString (filtering and the code
// expansion check) must stay within 1.5 times GetTextStringRaw over the
// same texts in the same run (counter displayed_per_raw: the median ratio
// of the iterations, so that one iteration the machine interrupts does not
// decide the figure).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "geometry/primitive_record.h"
#include "text/text_string.h"

namespace {

constexpr int kTexts = 100000;

std::vector<geometry::PrimitiveRecord> MakeTexts() {
  const std::string line = "W1 \x95\x9d 900 x H2000 \xb6\xde\xd7\xbd";
  const int n = geometry::TextRecordCount(line.size());
  std::vector<geometry::PrimitiveRecord> records(static_cast<std::size_t>(n) * kTexts);
  for (int i = 0; i < kTexts; ++i) {
    geometry::PrimitiveRecord* head = records.data() + static_cast<std::size_t>(i) * n;
    head->set_type(geometry::OBJ_TEXT);
    geometry::StoreTextString(head, line);
  }
  return records;
}

void BM_DisplayedAgainstRawString(benchmark::State& state) {
  const std::vector<geometry::PrimitiveRecord> records = MakeTexts();
  const int n = static_cast<int>(records.size() / kTexts);
  std::vector<double> ratios;
  std::string out;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTexts; ++i)
      benchmark::DoNotOptimize(text::GetTextStringRaw(&records[static_cast<std::size_t>(i) * n],
                                                      n, &out));
    const double raw = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTexts; ++i)
      benchmark::DoNotOptimize(text::GetTextString(&records[static_cast<std::size_t>(i) * n], n,
                                                   &out, nullptr, nullptr));
    const double shown = bench::SecondsSince(start);
    ratios.push_back(shown / raw);
    state.SetIterationTime(shown);
  }
  state.counters["displayed_per_raw"] = bench::Median(ratios);
}
BENCHMARK(BM_DisplayedAgainstRawString)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
