// Speed of SCALE when numeric texts follow the lengths of their lines: a
// scale of 100,000 selected lines of which 10,000 own a linked length text
// with "Dim" 1, against the same scale with "Dim" 0, in the same run.
// Target: at most 5 times the plain scale (texts are found by link number
// through one map per edit, not by a scan per line).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/memcpy_baseline.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace {

constexpr int kScale = 32817;
constexpr int kLines = 100000, kLinked = 10000;

// Seconds of one scale by 2 of the drawing's lines with "Dim" `dim`.
double ScaleSeconds(int dim, int* texts_after) {
  command::testing::CommandHarness h;
  commands::edit::RegisterEditCommands();
  h.app().CreateCommands();
  for (int i = 0; i < kLines; ++i) {
    const int line = h.doc().AddLine(i, 0, i, 1, 0, 0);
    h.doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
    if (i < kLinked) {
      h.doc().records()[line].set_linkno(static_cast<std::uint16_t>(i + 1));
      const int text = h.doc().AddNumericText(1, "", i, 2, 0);
      h.doc().records()[text].set_linkno(static_cast<std::uint16_t>(i + 1));
    }
  }
  h.doc().CountSelected();
  h.profile().WriteInt("Scale", "Scale", 1);
  h.profile().WriteInt("Scale", "Dim", dim);
  h.profile().WriteString("Scale", "ScaleX", "2");
  h.profile().WriteString("Scale", "ScaleY", "2");
  h.Start(kScale);
  h.DialogOk();
  const auto start = std::chrono::steady_clock::now();
  h.ClickAt(-1000, -1000);
  const double seconds = bench::SecondsSince(start);
  *texts_after = 0;
  for (int i = 0; i < h.doc().used_count(); i += geometry::RecordStep(h.doc().records()[i]))
    if (h.doc().records()[i].type() == geometry::OBJ_NUMTEXT &&
        geometry::IsLive(h.doc().records()[i]))
      ++*texts_after;
  return seconds;
}

void BM_LinkedTextsAgainstPlainScale(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    int texts = 0;
    const double plain = ScaleSeconds(0, &texts);
    const double linked = ScaleSeconds(1, &texts);
    if (texts != kLinked) state.SkipWithError("the linked texts were not replaced");
    ratio = linked / plain;
    state.SetIterationTime(linked);
  }
  state.counters["per_plain"] = ratio;
}
BENCHMARK(BM_LinkedTextsAgainstPlainScale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
