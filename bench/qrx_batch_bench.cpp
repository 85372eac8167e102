// Batch conversion of N JPEG photos of 320 x 240 into PNG through the real
// progress window (its log list shown, offscreen), against ImageMagick's
// "mogrify -format png" of the same files in the same run.
// Counters: per_mogrify = our time / mogrify's (aim: at most 1.5);
// late_per_early = the mean time of a file in the last quarter of the run /
// in the first quarter (aim: at most 1.25: the run does not slow as its log
// grows); ours_s and mogrify_s, the seconds of one run of each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <QtWidgets/QApplication>

#include "bench/memcpy_baseline.h"
#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "bench/qt/widget_application.h"
#include "imageeditor/batch_conversion.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/qt/batch_progress_dialog.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"
#include "platform/user_services.h"

namespace {

using namespace imageeditor;

constexpr int kPngFormat = 19;

QApplication* Application() { return bench::WidgetApplication("qrx_batch_bench"); }

// The progress window, with the moment each file starts (its title
// changes once a file, and once more at the end).
class TimedLog : public BatchLog {
 public:
  explicit TimedLog(CBatchProgressDlg& dialog) : dialog_(dialog) {}
  void AddLogLine(const std::string& text) override { dialog_.AddLogLine(text); }
  void SetTitle(const std::string& text) override {
    starts.push_back(std::chrono::steady_clock::now());
    dialog_.SetTitle(text);
  }
  bool AbortRequested() override { return dialog_.AbortRequested(); }
  void Finish() override { dialog_.Finish(); }
  std::vector<std::chrono::steady_clock::time_point> starts;

 private:
  CBatchProgressDlg& dialog_;
};

void BM_QrxBatchAgainstMogrify(benchmark::State& state) {
  Application();
  if (access("/usr/bin/mogrify", X_OK) != 0) {
    state.SkipWithError("mogrify not installed");
    return;
  }
  const int files = static_cast<int>(state.range(0));
  const platform::testing::ScratchFolder scratch("qrx_batch_bench");
  const std::filesystem::path in = scratch.path() / "in", ours = scratch.path() / "ours",
                              theirs = scratch.path() / "theirs";
  std::filesystem::create_directories(in);
  std::string jpeg;
  if (Failed(EncodeJPG(bench::MakePhoto(320, 240, 7, 3), 75, 72, 0, &jpeg))) {
    state.SkipWithError("no JPEG made");
    return;
  }
  BatchRequest request;
  request.input_folder = in.string();
  request.output_folder = ours.string();
  request.output_type = kPngFormat;
  request.suppress_messages = true;
  for (int i = 0; i < files; ++i) {
    const std::string name = "photo" + std::to_string(10000 + i) + ".jpg";
    platform::WriteFileAtomically(in / name, jpeg);
    request.names.push_back(name);
  }
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Bench\\QRX");
  BatchServices services;
  services.settings = &profile;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped(&user);

  double our_seconds = 0, their_seconds = 0, early = 0, late = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(ours);
    std::filesystem::remove_all(theirs);
    std::filesystem::create_directories(ours);
    std::filesystem::create_directories(theirs);
    CBatchProgressDlg dialog(profile, nullptr);
    dialog.show();
    TimedLog log(dialog);
    const auto start = std::chrono::steady_clock::now();
    if (RunBatchConversion(request, log, services) != files) state.SkipWithError("not every file converted");
    our_seconds += bench::SecondsSince(start);
    const std::size_t quarter = static_cast<std::size_t>(files) / 4;
    if (log.starts.size() == static_cast<std::size_t>(files) + 1 && quarter > 0) {
      early += std::chrono::duration<double>(log.starts[quarter] - log.starts[0]).count();
      late += std::chrono::duration<double>(log.starts.back() - log.starts[log.starts.size() - 1 - quarter]).count();
    }
    const double seconds = bench::CommandSeconds("cd " + in.string() + " && /usr/bin/mogrify -path " +
                                                 theirs.string() + " -format png '*.jpg'");
    if (seconds < 0) state.SkipWithError("mogrify failed");
    their_seconds += seconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["per_mogrify"] = our_seconds / their_seconds;
  state.counters["late_per_early"] = early > 0 ? late / early : 0;
  state.counters["ours_s"] = our_seconds / runs;
  state.counters["mogrify_s"] = their_seconds / runs;
}

BENCHMARK(BM_QrxBatchAgainstMogrify)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
