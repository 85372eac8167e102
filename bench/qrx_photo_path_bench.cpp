// A 6000 x 4000 (24-megapixel) JPEG photo opened, filtered and saved as
// JPEG through the image editor's own path, without a window: the
// document's open (the file decoded into the document), the menu command's
// job (prepared, worked, put into the document with its undo snapshot)
// and the document's save in the file's own format (JPEG at the settings'
// quality, 85). Against vips doing the same on the same file, whole command
// less its start-up (`vips conv` with the kernel's integer mask, `vips
// rank` with the same window and rank, `vips copy` for open and save alone;
// JPEG out at Q=85).
//
// The two sides run in turns, five rounds; the counter is the median of
// the rounds' ratios. Counters: ours_ms and vips_ms (medians of each
// side); per_vips = ours / vips: aim at most 1.2 for a filter's whole path
// and at most 1.1 for open and save alone. Skipped without /usr/bin/vips.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "bench/vips_kernel_mask.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/image_commands.h"
#include "imageeditor/processing/image_job.h"
#include "imageeditor/qrx_doc.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr int kRounds = 5;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_photo_path_bench");
  return folder.path();
}

const std::string& PhotoPath() {
  static const std::string path = [] {
    const std::string file = (Folder() / "photo.jpg").string();
    std::string bytes;
    EncodeJPG(bench::MakePhoto(kWidth, kHeight, 11, 30), 85, 300, 0, &bytes);
    platform::WriteFileAtomically(file, bytes);
    return file;
  }();
  return path;
}

struct Operation {
  const char* name;
  std::uint32_t command;  // 0: open and save alone
  int kernel_code;        // the peer's mask; 0: a rank
  int rank_index;         // the peer's place in the nine's order
};

const Operation kOperations[] = {
    {"open_save", 0, 0, 0},         {"blur", 33016, 10, 0},   {"sharpen", 33018, 20, 0},
    {"emboss", 33025, 1, 0},        {"median_3x3", 33027, 0, 4}, {"minimum_3x3", 33026, 0, 0},
    {"maximum_3x3", 33024, 0, 8},
};

std::string PeerCommand(const Operation& op, const std::string& out) {
  const std::string in = PhotoPath();
  const std::string jpeg_out = out + "[Q=85]";
  if (op.command == 0) return "/usr/bin/vips copy " + in + " " + jpeg_out;
  if (op.kernel_code == 0)
    return "/usr/bin/vips rank " + in + " " + jpeg_out + " 3 3 " + std::to_string(op.rank_index);
  const std::filesystem::path mask = Folder() / (std::string(op.name) + ".mat");
  bench::WriteVipsKernelMask(op.kernel_code, mask);
  return "/usr/bin/vips conv " + in + " " + jpeg_out + " " + mask.string() + " --precision integer";
}

// Open, the command's job and save through one document; -1 on failure.
double OurSeconds(const Operation& op, const std::string& out) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Bench\\QRX");
  QrxAppState app(profile);
  app.undo_folder = Folder();
  const auto start = std::chrono::steady_clock::now();
  CQRXDoc doc(app);
  if (!doc.OnOpenDocument(PhotoPath())) return -1;
  if (op.command != 0) {
    auto record = PrepareImageJob(ImageCommandKind(), op.command, doc, nullptr);
    if (!record) return -1;
    CancelToken token;
    JobProgress progress(token, nullptr, nullptr);
    RunImageJobWork(ImageCommandKind(), *record, progress);
    if (Failed(ApplyImageJobResult(std::move(record)))) return -1;
  }
  if (!doc.SaveImage(out, false)) return -1;
  return bench::SecondsSince(start);
}

void BM_QrxPhotoPathAgainstVips(benchmark::State& state) {
  const Operation& op = kOperations[state.range(0)];
  if (access("/usr/bin/vips", X_OK) != 0) {
    state.SkipWithError("vips (libvips-tools) is needed");
    return;
  }
  const std::string ours_out = (Folder() / "ours.jpg").string();
  const std::string vips_out = (Folder() / "vips.jpg").string();
  const std::string peer = PeerCommand(op, vips_out);
  const double start_up = bench::PeerStartUp("vips", Folder());
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double our_seconds = OurSeconds(op, ours_out);
      const double peer_seconds = bench::CommandSeconds(peer);
      if (our_seconds < 0 || peer_seconds < 0) {
        const std::string why = our_seconds < 0 ? "our path failed" : "failed: " + peer;
        state.SkipWithError(why.c_str());
        return;
      }
      const double their_seconds = std::max(peer_seconds - start_up, 1e-6);
      ours.push_back(our_seconds);
      theirs.push_back(their_seconds);
      ratios.push_back(our_seconds / their_seconds);
    }
    state.SetIterationTime(bench::Median(ours));
  }
  state.counters["ours_ms"] = bench::Median(ours) * 1000;
  state.counters["vips_ms"] = bench::Median(theirs) * 1000;
  state.counters["per_vips"] = bench::Median(ratios);
  state.SetLabel(op.name);
}
BENCHMARK(BM_QrxPhotoPathAgainstVips)
    ->DenseRange(0, static_cast<int>(std::size(kOperations)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
