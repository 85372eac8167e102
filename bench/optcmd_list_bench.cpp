// Option-command primitive lists: a plug-in reads every primitive of a
// drawing of a million lines with the read event and rebuilds each in its
// record buffer with the append event, against reading the same values
// through the record accessors into a std::vector in the same run.
// Counters: ratio = accessor time / plug-in time (aim: at least 0.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

constexpr int kLines = 1000000;

// What the list carries of a line.
struct LineValues {
  int type, flag, attr, color, ltype, width, material, nrec, group, undo, link;
  double x1, y1, x2, y2, h, t;
};

void BM_PluginReadsAndRebuildsAMillionLines(benchmark::State& state) {
  command::optcmd::testing::OptionCommandHarness run;
  if (!run.Register(0, ORV_OPTCMD_COPY_PLUGIN) || !run.Run(0)) {
    state.SkipWithError("the copying plug-in did not start");
    return;
  }
  document::COrvaneDoc& doc = run.h().doc();
  std::vector<PrimitiveRecord> lines(kLines);
  for (int i = 0; i < kLines; ++i)
    doc.MakeLine(&lines[static_cast<std::size_t>(i)], i, 0, i, 1 + i % 7, 0, 0);
  if (doc.AddPrimitive(kLines, lines.data()) < 0) {
    state.SkipWithError("the drawing did not take the lines");
    return;
  }
  command::optcmd::COptCommand& command = run.command();
  double plugin_s = 0, accessors_s = 0;
  for (auto _ : state) {
    command.CommandRecordBuffer.Clear();
    std::int32_t mode = 1;
    OrvOptCmdArg resume = {ORV_OPTCMD_I4, 0, &mode};
    auto t0 = std::chrono::steady_clock::now();
    command.session().Invoke(ORV_OPTCMD_RESUME, &resume, 1);
    auto t1 = std::chrono::steady_clock::now();
    std::vector<LineValues> values;
    const PrimitiveRecord* records = doc.records();
    for (int i = 0; i < doc.used_count() && records[i].type() != geometry::EMARK;
         i += geometry::RecordStep(records[i])) {
      const PrimitiveRecord* r = records + i;
      values.push_back({r->type(), r->flag(), r->attr(), r->color(), r->ltype(), r->width(), r->material(),
                        r->nrec(), r->group(), r->Get<std::uint16_t>(12), r->linkno(), Get(r, f::line::x1),
                        Get(r, f::line::y1), Get(r, f::line::x2), Get(r, f::line::y2), Get(r, f::line::h),
                        Get(r, f::line::t)});
    }
    auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(values.data());
    plugin_s += std::chrono::duration<double>(t1 - t0).count();
    accessors_s += std::chrono::duration<double>(t2 - t1).count();
    if (command.CommandRecordBuffer.count() != kLines || static_cast<int>(values.size()) != kLines) {
      state.SkipWithError("not every line was copied");
      return;
    }
  }
  state.counters["ratio"] = accessors_s / plugin_s;
}
BENCHMARK(BM_PluginReadsAndRebuildsAMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
