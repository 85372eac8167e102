// Option-command events: a million eight-argument events (four I4, four R8,
// all by reference) dispatched as the host dispatches a plug-in's fire (the
// generation's row looked up, the argument list checked, the row's handler
// called) at a do-nothing row, against as many plain indirect calls with
// those arguments in the same run.
// Counters: ratio = indirect calls' time / dispatch time (aim: at least 0.1).
#include <benchmark/benchmark.h>

#include <chrono>

#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_session.h"

namespace {

using namespace command::optcmd;

constexpr int kEvents = 1000000;

std::int32_t DoNothing(OptionCommandSession&, OrvOptCmdArg* args) {
  benchmark::DoNotOptimize(args);
  return ORV_OPTCMD_DONE;
}

using Plain = void (*)(std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, double*, double*, double*,
                       double*);
void PlainDoNothing(std::int32_t* a, std::int32_t*, std::int32_t*, std::int32_t*, double*, double*, double*,
                    double* h) {
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(h);
}

void BM_EightArgumentEventsAgainstIndirectCalls(benchmark::State& state) {
  const EventRow row{9000, kAllGenerations, "BENCH", DoNothing, 8,
                     {ORV_OPTCMD_I4, ORV_OPTCMD_I4, ORV_OPTCMD_I4, ORV_OPTCMD_I4, ORV_OPTCMD_R8, ORV_OPTCMD_R8,
                      ORV_OPTCMD_R8, ORV_OPTCMD_R8}};
  std::int32_t i[4] = {1, 2, 3, 4};
  double r[4] = {1, 2, 3, 4};
  OrvOptCmdArg args[8] = {{ORV_OPTCMD_I4, 0, &i[0]}, {ORV_OPTCMD_I4, 0, &i[1]}, {ORV_OPTCMD_I4, 0, &i[2]},
                          {ORV_OPTCMD_I4, 0, &i[3]}, {ORV_OPTCMD_R8, 0, &r[0]}, {ORV_OPTCMD_R8, 0, &r[1]},
                          {ORV_OPTCMD_R8, 0, &r[2]}, {ORV_OPTCMD_R8, 0, &r[3]}};
  OptionCommandSession session;  // not running: the do-nothing row never touches it
  volatile Plain plain = PlainDoNothing;
  double dispatch_s = 0, plain_s = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int e = 0; e < kEvents; ++e) {
      const EventRow* found = FindEvent(Generation::kV120, ORV_OPTCMD_EVENT_END_RUN);
      benchmark::DoNotOptimize(found);
      if (CheckEventArguments(row, args, 8) == ORV_OPTCMD_DONE) row.handler(session, args);
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int e = 0; e < kEvents; ++e) plain(&i[0], &i[1], &i[2], &i[3], &r[0], &r[1], &r[2], &r[3]);
    auto t2 = std::chrono::steady_clock::now();
    dispatch_s += std::chrono::duration<double>(t1 - t0).count();
    plain_s += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = plain_s / dispatch_s;
}
BENCHMARK(BM_EightArgumentEventsAgainstIndirectCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
