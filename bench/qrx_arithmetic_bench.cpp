// Image arithmetic on two 4000 x 3000 24-bit photos, and in the same run
// ImageMagick's composite of the same two files (-compose Plus, Minus_Src,
// Difference, Darken, Lighten, Multiply) and vips add / subtract, each peer's
// plain read of the two files and write of one subtracted. Our engine runs
// on one thread, so the peers do too (-limit thread 1, VIPS_CONCURRENCY=1).
// Counters: convert_ratio = convert's time / ours (aim: at least 1, as fast
// as ImageMagick); vips_ratio the same for vips where it has the operation,
// printed, not bounded.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/arithmetic.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 4000, kHeight = 3000;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_arithmetic_bench");
  return folder.path();
}

const HDIB& Photo(int which) {
  static const HDIB photos[2] = {
      [] {
        HDIB dib = bench::MakePhoto(kWidth, kHeight, 7, 30);
        std::string ppm;
        EncodePXM(dib, 20, true, "", &ppm);
        platform::WriteFileAtomically(Folder() / "a.ppm", ppm);
        return dib;
      }(),
      [] {
        HDIB dib = bench::MakePhoto(kWidth, kHeight, 11, 45);
        std::string ppm;
        EncodePXM(dib, 20, true, "", &ppm);
        platform::WriteFileAtomically(Folder() / "b.ppm", ppm);
        return dib;
      }()};
  return photos[which];
}

struct Operation {
  const char* name;
  int function;
  int divisor;
  const char* compose;
  const char* vips;  // empty when vips has none
};

const Operation kOperations[] = {
    {"add", kArithmeticAdd, 1, "Plus", "add"},
    {"subtract", kArithmeticSubtract, 1, "Minus_Src", "subtract"},
    {"difference", kArithmeticDifference, 1, "Difference", ""},
    {"darkest", kArithmeticDarkest, 1, "Darken", ""},
    {"lightest", kArithmeticLightest, 1, "Lighten", ""},
    {"multiply", kArithmeticMultiply, 255, "Multiply", ""},
};

double Seconds(const std::string& command) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    const double seconds = bench::CommandSeconds(command);
    if (seconds < 0) return -1;
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_ArithmeticAgainstPeers(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  const HDIB& a = Photo(0);
  const HDIB& b = Photo(1);
  double ours = 0;
  int runs = 0;
  for (auto _ : state) {
    HDIB out;
    const auto start = std::chrono::steady_clock::now();
    if (Failed(CombineImagesArithmetic(nullptr, a, b, &out, 4, 4, op.divisor, 0, false, op.function))) {
      state.SkipWithError("engine failed");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ours += seconds;
    ++runs;
  }
  ours /= std::max(runs, 1);
  const std::string in_a = (Folder() / "a.ppm").string(), in_b = (Folder() / "b.ppm").string();
  const std::string ppm_out = (Folder() / "out.ppm").string();
  if (access("/usr/bin/convert", X_OK) == 0) {
    const std::string convert = "/usr/bin/convert -limit thread 1 " + in_a + " " + in_b + " ";
    const double plain = Seconds(convert + "-delete 1 " + ppm_out);
    const double timed = Seconds(convert + "-compose " + op.compose + " -composite " + ppm_out);
    if (plain >= 0 && timed >= 0) state.counters["convert_ratio"] = std::max(timed - plain, 1e-6) / ours;
  }
  if (op.vips[0] != '\0' && access("/usr/bin/vips", X_OK) == 0) {
    const std::string out_v = (Folder() / "out.v").string();
    const std::string vips = "VIPS_CONCURRENCY=1 /usr/bin/vips ";
    const double plain = Seconds(vips + "copy " + in_a + " " + out_v);
    const double timed = Seconds(vips + op.vips + " " + in_a + " " + in_b + " " + out_v);
    if (plain >= 0 && timed >= 0) state.counters["vips_ratio"] = std::max(timed - plain, 1e-6) / ours;
  }
  state.SetLabel(op.name);
}
BENCHMARK(BM_ArithmeticAgainstPeers)
    ->DenseRange(0, static_cast<int>(std::size(kOperations)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace
