// The image editor's colour engines and filters on a 4000 x 3000 24-bit photo, and in
// the same run ImageMagick's convert and vips doing the same work, each
// peer's plain read and write of the file subtracted. Our engines run on one
// processor (the process is pinned to it while they run, so those that share
// their rows among processors keep to one thread), so the peers do too
// (-limit thread 1, VIPS_CONCURRENCY=1).
// Both sides are timed the same way, the fastest of three runs: our first
// run in a new process also pays for the kernel finding large pages, which a
// peer's process pays outside the difference of its two runs.
// Counters: ours_ms, our fastest run; convert_ratio = convert's time / ours (aim: at least 1, as fast
// as ImageMagick); vips_ratio the same for vips, printed where vips has the
// operation, not bounded. For the rotation also convert_psnr and vips_psnr:
// the PSNR in dB of the peer's picture against ours over the centre half of
// each side (the interior, away from the borders the methods treat
// differently), printed, not bounded.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/image_psnr.h"
#include "imageeditor/processing/colour/optimised_palette.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"
#include "imageeditor/formats/format_library.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 4000, kHeight = 3000;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_colour_bench");
  return folder.path();
}

// Written once as PPM (and its grey form as PGM) for the peers.
const HDIB& Photo() {
  static const HDIB photo = [] {
    HDIB dib = bench::MakePhoto(kWidth, kHeight, 7, 30);
    std::string ppm;
    EncodePXM(dib, 20, true, "", &ppm);
    platform::WriteFileAtomically(Folder() / "photo.ppm", ppm);
    return dib;
  }();
  return photo;
}

const HDIB& GreyPhoto() {
  static const HDIB grey = [] {
    HDIB dib;
    ConvertDIBToGreyScale(nullptr, Photo(), &dib);
    std::string pgm;
    EncodePXM(dib, 17, true, "", &pgm);
    platform::WriteFileAtomically(Folder() / "grey.pgm", pgm);
    return dib;
  }();
  return grey;
}

struct Operation {
  const char* name;
  bool grey_input;
  Status (*ours)(const HDIB&, HDIB*);
  const char* convert;  // arguments between input and output
  const char* vips;     // "vips <op> in out <args>", empty when vips has none
  bool psnr = false;    // the peers' pictures are compared with ours
  // How many times convert applies the operation in one run, its time then
  // taken as the share of one: an operation that takes the peer a few
  // milliseconds differs from the plain run by less than a run's noise.
  int convert_repeat = 1;
  // Arguments of convert's plain run: empty for an operation whose picture
  // keeps the input's size. One that shrinks it writes a quarter of the
  // bytes, so the plain run crops to the same size (a copy of rows) and the
  // difference of the two runs is the operation's work alone, not its work
  // less the writing it saves.
  const char* convert_plain = "";
};

const Operation kOperations[] = {
    {"grey", false, [](const HDIB& in, HDIB* out) { return ConvertDIBToGreyScale(nullptr, in, out); },
     "-grayscale Rec601Luma", "colourspace IN OUT b-w"},
    {"halve", false, [](const HDIB& in, HDIB* out) { return ResampleDIB(nullptr, in, out, kWidth / 2, kHeight / 2); },
     "-filter box -resize 50%", "shrink IN OUT 2 2", false, 1, "-crop 50%x50%+0+0 +repage"},
    {"gamma", false, [](const HDIB& in, HDIB* out) { return AdjustDIBGamma(nullptr, in, out, 2.2f); },
     "-gamma 2.2", "gamma IN OUT --exponent 2.2", false, 8},
    {"equalise", true, [](const HDIB& in, HDIB* out) { return EqualizeDIBHistogram(nullptr, in, out); },
     "-equalize", "hist_equal IN OUT"},
    {"diffuse_cube", false,
     [](const HDIB& in, HDIB* out) {
       return ConvertDIBColorDepth(nullptr, in, out, 8, 0, nullptr, kErrorDiffusion, false, "");
     },
     "-dither FloydSteinberg -remap netscape:", ""},
    {"optimised_256", false,
     [](const HDIB& in, HDIB* out) {
       ReduceColoursRequest request;
       request.method = kErrorDiffusion;
       return ReduceDIBColors(nullptr, in, out, request);
     },
     "-colors 256", ""},
    {"sharpen_20", false, [](const HDIB& in, HDIB* out) { return ApplyKernelFilter(nullptr, in, out, 24, 20); },
     "-define convolve:scale=0.1666666667 -virtual-pixel edge -morphology Convolve "
     "'3x3:0,-1,0,-1,10,-1,0,-1,0'",
     ""},
    {"blur_10", false, [](const HDIB& in, HDIB* out) { return ApplyKernelFilter(nullptr, in, out, 24, 10); },
     "-define convolve:scale=0.0227272727 -virtual-pixel edge -morphology Convolve "
     "'5x5:1,1,2,1,1,1,2,2,2,1,2,2,8,2,2,1,2,2,2,1,1,1,2,1,1'",
     ""},
    {"median", false, [](const HDIB& in, HDIB* out) { return RankFilterDIB(nullptr, in, out, kRankMedian); },
     "-statistic median 3x3", "rank IN OUT 3 3 4"},
    {"mirror", false, [](const HDIB& in, HDIB* out) { return MirrorDIB(nullptr, in, out); }, "-flop",
     "flip IN OUT horizontal"},
    {"quarter_turn", false, [](const HDIB& in, HDIB* out) { return RotateDIBRight90(nullptr, in, out); },
     "-rotate 90", "rot IN OUT d90"},
    // The engine takes pi as 3.14: the peers turn by 30 x 3.14 / pi degrees.
    {"rotate_30", false,
     [](const HDIB& in, HDIB* out) { return RotateDIB(nullptr, in, out, 30, 1, 0, 0, 0, true); },
     "-background black -rotate 29.98479", "rotate IN OUT 29.98479", true},
};

// The fastest of several runs: the peers' times are differences of two
// runs, so their noise must stay small. A quick operation (gamma takes the
// peer a few milliseconds in a run of a hundred) differs from its plain run
// by less than one run's noise, so quick commands run up to nine times;
// slow ones, whose difference dwarfs the noise, stop after three.
double Seconds(const std::string& command) {
  constexpr int kLeastRuns = 3, kMostRuns = 9;
  constexpr double kEnoughSeconds = 1.5;
  double best = -1, spent = 0;
  for (int i = 0; i < kMostRuns && (i < kLeastRuns || spent < kEnoughSeconds); ++i) {
    const double seconds = bench::CommandSeconds(command);
    if (seconds < 0) return -1;
    spent += seconds;
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// The PSNR of a peer's PPM output against our picture; -1 when unreadable.
double PsnrOfFile(const HDIB& ours, const std::filesystem::path& path) {
  std::string bytes;
  DecodedImage theirs;
  if (!platform::ReadWholeFile(path, &bytes) || Failed(DecodePXM(bytes, &theirs))) return -1;
  return CentredInteriorPsnr(ours, theirs.image, 0.5);
}

void BM_ColourAgainstPeers(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  const HDIB& input = op.grey_input ? GreyPhoto() : Photo();
  double ours = -1;
  HDIB out;
  // The engines that share their rows among processors keep to one here,
  // as the peers do.
  cpu_set_t every;
  sched_getaffinity(0, sizeof(every), &every);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  sched_setaffinity(0, sizeof(one), &one);
  for (auto _ : state) {
    out.reset();  // the last result is kept for the comparisons below
    const auto start = std::chrono::steady_clock::now();
    if (Failed(op.ours(input, &out))) {
      sched_setaffinity(0, sizeof(every), &every);
      state.SkipWithError("engine failed");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ours = ours < 0 ? seconds : std::min(ours, seconds);
  }
  sched_setaffinity(0, sizeof(every), &every);
  state.counters["ours_ms"] = ours * 1000;
  const std::string in = (Folder() / (op.grey_input ? "grey.pgm" : "photo.ppm")).string();
  const std::string ppm_out = (Folder() / (op.grey_input ? "out.pgm" : "out.ppm")).string();
  if (access("/usr/bin/convert", X_OK) == 0) {
    const std::string convert = "/usr/bin/convert -limit thread 1 " + in + " ";
    std::string arguments;
    for (int i = 0; i < op.convert_repeat; ++i) arguments += std::string(op.convert) + " ";
    const double plain = Seconds(convert + op.convert_plain + " " + ppm_out);
    const double timed = Seconds(convert + arguments + ppm_out);
    if (plain >= 0 && timed >= 0)
      state.counters["convert_ratio"] = std::max(timed - plain, 1e-6) / op.convert_repeat / ours;
    if (op.psnr && timed >= 0) state.counters["convert_psnr"] = PsnrOfFile(out, ppm_out);
  }
  if (op.vips[0] != '\0' && access("/usr/bin/vips", X_OK) == 0) {
    const std::string out_v = (Folder() / "out.v").string();
    std::string command = op.vips;
    command.replace(command.find("IN"), 2, in);
    command.replace(command.find("OUT"), 3, out_v);
    const std::string vips = "VIPS_CONCURRENCY=1 /usr/bin/vips ";
    const double plain = Seconds(vips + "copy " + in + " " + out_v);
    const double timed = Seconds(vips + command);
    if (plain >= 0 && timed >= 0) state.counters["vips_ratio"] = std::max(timed - plain, 1e-6) / ours;
    if (op.psnr && timed >= 0 && bench::CommandSeconds(vips + "copy " + out_v + " " + ppm_out) >= 0)
      state.counters["vips_psnr"] = PsnrOfFile(out, ppm_out);
  }
  state.SetLabel(op.name);
}
BENCHMARK(BM_ColourAgainstPeers)
    ->DenseRange(0, static_cast<int>(std::size(kOperations)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
