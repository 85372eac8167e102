// The image editor started on a 6000 x 4000 (24-megapixel) JPEG photo, to
// the end of its first paint: `qrx --screenshot shot.png photo.jpg`, a whole
// process, which starts the program, opens the photo into its window, paints
// it and writes the window as a PNG picture. Against a plain Qt Widgets
// program doing the same (bench/peers/qt_photo_viewer.cpp): the same toolkit
// starting on the same display, the photo decoded by Qt's own reader on the
// same libjpeg-turbo, shown at full size in a scrolled window of the size of
// our main window, and its window written as a PNG the same way. What the
// peer lacks (menus, tool bars, docked bars, the settings) is ours to pay
// for; a command-line tool that never paints would leave out the window.
//
// Both sides run in turns, seven rounds, each run a process of its own with
// a fresh settings folder; the counter is the median of the rounds' ratios.
// Counters: ours_ms and qt_ms (medians), per_qt = ours / qt (aim: at most
// 1); ours_peak_mb and qt_peak_mb (the largest resident size of a run),
// memory_per_qt = ours / qt (aim: at most 1.2). Skipped when the programs
// are missing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/qrx_photo.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

extern char** environ;

namespace {

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr int kRounds = 7;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_first_paint_bench");
  return folder.path();
}

const std::string& PhotoPath() {
  static const std::string path = bench::WritePhotoJpeg(Folder(), kWidth, kHeight);
  return path;
}

// The build folder's programs: this benchmark runs from <build>/bench.
std::filesystem::path BuildFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

struct Run {
  double seconds = -1;
  double peak_mb = 0;
};

// Runs the program with its arguments as a process of its own, its output
// thrown away, with the display the benchmarks were given (or none, where
// Qt draws off screen) and a settings folder of its own.
Run RunProgram(const std::vector<std::string>& words, const std::filesystem::path& settings) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
        entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
      continue;
    environment.push_back(entry);
  }
  if (const char* display = std::getenv("ORV_GL_DISPLAY"); display && *display)
    environment.push_back(std::string("DISPLAY=") + display);
  else
    environment.push_back("QT_QPA_PLATFORM=offscreen");
  std::filesystem::remove_all(settings);
  std::filesystem::create_directories(settings);
  environment.push_back("XDG_CONFIG_HOME=" + settings.string());
  std::vector<char*> argv, envp;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.seconds = bench::SecondsSince(start);
  run.peak_mb = usage.ru_maxrss / 1024.0;
  return run;
}

// The width and height of a PNG file; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes) || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  const auto be32 = [&](std::size_t at) {
    return static_cast<int>(static_cast<std::uint8_t>(bytes[at]) << 24 | static_cast<std::uint8_t>(bytes[at + 1]) << 16 |
                            static_cast<std::uint8_t>(bytes[at + 2]) << 8 | static_cast<std::uint8_t>(bytes[at + 3]));
  };
  return {be32(16), be32(20)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_QrxFirstPaintAgainstQt(benchmark::State& state) {
  const std::filesystem::path build = BuildFolder();
  const std::string qrx = (build / "bin" / "qrx").string();
  const std::string viewer = (build / "bench_peers" / "qt_photo_viewer").string();
  if (access(qrx.c_str(), X_OK) != 0 || access(viewer.c_str(), X_OK) != 0) {
    state.SkipWithError("qrx and the Qt peer are needed");
    return;
  }
  const std::string ours_shot = (Folder() / "ours.png").string();
  const std::string qt_shot = (Folder() / "qt.png").string();
  const std::vector<std::string> ours = {qrx, "--screenshot", ours_shot, PhotoPath()};
  // A first run of ours gives the size of its window, which the peer takes.
  if (RunProgram(ours, Folder() / "settings").seconds < 0) {
    state.SkipWithError("qrx --screenshot failed");
    return;
  }
  const auto [width, height] = PngSize(ours_shot);
  if (width <= 0 || height <= 0) {
    state.SkipWithError("qrx wrote no picture");
    return;
  }
  const std::vector<std::string> peer = {viewer, PhotoPath(), qt_shot, std::to_string(width), std::to_string(height)};
  if (RunProgram(peer, Folder() / "settings").seconds < 0) {
    state.SkipWithError("the Qt peer failed");
    return;
  }
  std::vector<double> ours_ms, qt_ms, ratios, ours_mb, qt_mb;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const Run a = RunProgram(ours, Folder() / "settings");
      const Run b = RunProgram(peer, Folder() / "settings");
      if (a.seconds < 0 || b.seconds < 0) {
        state.SkipWithError("a run failed");
        return;
      }
      ours_ms.push_back(a.seconds * 1e3);
      qt_ms.push_back(b.seconds * 1e3);
      ratios.push_back(a.seconds / b.seconds);
      ours_mb.push_back(a.peak_mb);
      qt_mb.push_back(b.peak_mb);
    }
    state.SetIterationTime(Median(ours_ms) / 1e3);
  }
  const double ours_peak = *std::max_element(ours_mb.begin(), ours_mb.end());
  const double qt_peak = *std::max_element(qt_mb.begin(), qt_mb.end());
  state.counters["ours_ms"] = Median(ours_ms);
  state.counters["qt_ms"] = Median(qt_ms);
  state.counters["per_qt"] = Median(ratios);
  state.counters["ours_peak_mb"] = ours_peak;
  state.counters["qt_peak_mb"] = qt_peak;
  state.counters["memory_per_qt"] = ours_peak / qt_peak;
}
BENCHMARK(BM_QrxFirstPaintAgainstQt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
