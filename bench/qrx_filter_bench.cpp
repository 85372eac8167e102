// The image editor's built-in blur, sharpen and emboss kernels, its free
// rotation by 10, 45 and 100 degrees and its 3 x 3 rank filters (median,
// minimum, maximum) on a 6000 x 4000 24-bit photo, against vips
// (libvips-tools) doing the same in the same run: `vips conv` with the same
// integer mask, scale and offset, `vips rotate` by the angle our engine
// really turns (it takes pi as 3.14) and `vips rank` with the same window
// and rank. The peer's plain read and write of the same file (`vips copy`)
// is subtracted from its time.
//
// Each side runs twice: on one core (this process pinned to one processor,
// so the engine's job keeps its rows on one thread; vips under taskset on
// that processor with --vips-concurrency=1) and on every core the process
// may use (vips with its default concurrency). The runs are interleaved,
// ours then the peer's, five rounds; the fastest of each kind is kept (for
// the peer its fastest copy is taken from its fastest run of the work).
// Counters: ours_1_ms, vips_1_ms, ours_all_ms, vips_all_ms; one_core_ratio =
// ours_1 / vips_1 (aim: at most 1) and all_cores_ratio = ours_all /
// vips_all (aim: at most 1). Skipped without /usr/bin/vips.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "bench/vips_kernel_mask.h"
#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr int kRounds = 5;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_filter_bench");
  return folder.path();
}

// The photo, and the same photo in vips's own format for the peer (its
// reading then costs a mapping, as ours costs nothing).
const HDIB& Photo() {
  static const HDIB photo = [] {
    HDIB dib = bench::MakePhoto(kWidth, kHeight, 11, 30);
    std::string ppm;
    EncodePXM(dib, 20, true, "", &ppm);
    platform::WriteFileAtomically(Folder() / "photo.ppm", ppm);
    bench::CommandSeconds("/usr/bin/vips copy " + (Folder() / "photo.ppm").string() + " " +
                          (Folder() / "photo.v").string());
    return dib;
  }();
  return photo;
}

struct Operation {
  const char* name;
  int kernel_code;  // 0: a rotation or a rank filter
  double degrees;
  int rank = -1;  // kRankMinimum, kRankMedian or kRankMaximum; -1: none
};

const Operation kOperations[] = {
    {"blur_10", 10, 0},    {"blur_11", 11, 0},    {"sharpen_20", 20, 0}, {"sharpen_21", 21, 0},
    {"emboss_1", 1, 0},    {"rotate_10", 0, 10},  {"rotate_45", 0, 45},  {"rotate_100", 0, 100},
    {"median_3x3", 0, 0, kRankMedian}, {"minimum_3x3", 0, 0, kRankMinimum}, {"maximum_3x3", 0, 0, kRankMaximum},
};

// The vips arguments after "vips": the mask file written for a kernel.
std::string PeerArguments(const Operation& op, const std::string& in, const std::string& out) {
  if (op.rank >= 0) {
    // The place in the nine's order: 0 the lowest, 4 the median, 8 the highest.
    const int index = op.rank == kRankMinimum ? 0 : op.rank == kRankMedian ? 4 : 8;
    return "rank " + in + " " + out + " 3 3 " + std::to_string(index);
  }
  if (op.kernel_code == 0) {
    // Our engine turns by degrees x 3.14 / pi.
    const double degrees = op.degrees * 3.14 / 3.14159265358979323846;
    return "rotate " + in + " " + out + " " + std::to_string(degrees);
  }
  const std::filesystem::path mask = Folder() / (std::string(op.name) + ".mat");
  bench::WriteVipsKernelMask(op.kernel_code, mask);
  return "conv " + in + " " + out + " " + mask.string() + " --precision integer";
}

Status Ours(const Operation& op, HDIB* out) {
  if (op.rank >= 0) return RankFilterDIB(nullptr, Photo(), out, op.rank);
  if (op.kernel_code != 0) return ApplyKernelFilter(nullptr, Photo(), out, 24, op.kernel_code);
  return RotateDIB(nullptr, Photo(), out, op.degrees, 1, 0, 0, 0, true);
}

double OurSeconds(const Operation& op) {
  HDIB out;
  const auto start = std::chrono::steady_clock::now();
  if (Failed(Ours(op, &out))) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of the peer's runs of its command and of its plain copy of
// the same file; the difference is the peer's time for the work. Taking
// each fastest apart keeps one lucky or unlucky run of either from
// deciding the difference alone.
struct PeerRuns {
  double plain = -1, timed = -1;
  bool failed = false;
  void Run(const std::string& prefix, const std::string& arguments, const std::string& in,
           const std::string& out) {
    const double p = bench::CommandSeconds(prefix + "copy " + in + " " + out);
    const double t = bench::CommandSeconds(prefix + arguments);
    if (p < 0 || t < 0) failed = true;
    if (p >= 0) plain = plain < 0 ? p : std::min(plain, p);
    if (t >= 0) timed = timed < 0 ? t : std::min(timed, t);
  }
  double Seconds() const { return failed ? -1 : std::max(timed - plain, 1e-6); }
};

void BM_FiltersAgainstVips(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  if (access("/usr/bin/vips", X_OK) != 0) {
    state.SkipWithError("vips (libvips-tools) is needed");
    return;
  }
  Photo();
  const std::string in = (Folder() / "photo.v").string();
  const std::string out = (Folder() / "out.v").string();
  const std::string arguments = PeerArguments(op, in, out);

  cpu_set_t every;
  sched_getaffinity(0, sizeof(every), &every);
  const int core = std::max(sched_getcpu(), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  const std::string one_core = "taskset -c " + std::to_string(core) + " /usr/bin/vips --vips-concurrency=1 ";
  const std::string all_cores = "/usr/bin/vips ";

  double ours_1 = -1, ours_all = -1;
  PeerRuns vips_1_runs, vips_all_runs;
  const auto keep = [](double* best, double seconds) {
    if (seconds >= 0) *best = *best < 0 ? seconds : std::min(*best, seconds);
  };
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      sched_setaffinity(0, sizeof(one), &one);
      keep(&ours_1, OurSeconds(op));
      sched_setaffinity(0, sizeof(every), &every);
      vips_1_runs.Run(one_core, arguments, in, out);
      keep(&ours_all, OurSeconds(op));
      vips_all_runs.Run(all_cores, arguments, in, out);
    }
    state.SetIterationTime(std::max(ours_all, 1e-6));
  }
  if (ours_1 < 0 || ours_all < 0) {
    state.SkipWithError("engine failed");
    return;
  }
  const double vips_1 = vips_1_runs.Seconds(), vips_all = vips_all_runs.Seconds();
  if (vips_1 < 0 || vips_all < 0) {
    state.SkipWithError(("failed: vips " + arguments).c_str());
    return;
  }
  state.counters["ours_1_ms"] = ours_1 * 1000;
  state.counters["vips_1_ms"] = vips_1 * 1000;
  state.counters["ours_all_ms"] = ours_all * 1000;
  state.counters["vips_all_ms"] = vips_all * 1000;
  state.counters["one_core_ratio"] = ours_1 / vips_1;
  state.counters["all_cores_ratio"] = ours_all / vips_all;
  state.SetLabel(op.name);
}
BENCHMARK(BM_FiltersAgainstVips)
    ->DenseRange(0, static_cast<int>(std::size(kOperations)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
