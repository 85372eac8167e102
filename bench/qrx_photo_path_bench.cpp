// A 6000 x 4000 (24-megapixel) JPEG photo opened, filtered and saved as
// JPEG through the image editor's own path, without a window: the
// document's open (the file decoded into the document), the menu command's
// job (asked through its dialog, which OK confirms as the settings fill
// it; prepared, worked, put into the document with its undo snapshot) and
// the document's save in the file's own format (JPEG at the settings'
// quality, 85). Against vips doing the same on the same file, whole command
// less its start-up: `vips conv` with the kernel's integer mask, `vips
// rank` with the same window and rank, `vips rotate` by the angle our
// engine really turns, `vips resize` with linear interpolation, `vips
// sharpen` standing in for the unsharp mask (vips has none of that kind)
// and `vips copy` for open and save alone; JPEG out at Q=85.
//
// The two sides run in turns, five rounds; the counter is the median of
// the rounds' ratios. Counters: ours_ms and vips_ms (medians of each
// side); per_vips = ours / vips: aim at most 1.2 for a filter's whole path
// and at most 1.1 for open and save alone. ours_peak_mb and vips_peak_mb:
// the peak resident memory of one more run of each, in a process of its
// own; memory_per_vips = ours / vips (aim: at most 2.5). Skipped without
// /usr/bin/vips.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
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
#include "ui/command_dialog.h"
#include "ui/dialog_model.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;
constexpr int kRounds = 5;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_photo_path_bench");
  return folder.path();
}

const std::string& PhotoPath() {
  static const std::string path = bench::WritePhotoJpeg(Folder(), kWidth, kHeight);
  return path;
}

struct Setting {
  const char* section;
  const char* key;
  int value;
};

struct Operation {
  const char* name;
  std::uint32_t command;  // 0: open and save alone
  // The peer: its operation and the arguments after the output file; a
  // kernel code above 0 writes that kernel's mask and passes it.
  const char* peer;
  std::string peer_arguments;
  int kernel_code = 0;
  // What the command's dialog shows (and OK confirms) from the settings.
  std::vector<Setting> settings = {};
  // The size the result must have, to show the job did what was meant.
  std::uint32_t result_width = kWidth, result_height = kHeight;
};

// Our rotation turns by degrees x 3.14 / pi.
std::string PeerDegrees(double degrees) { return std::to_string(degrees * 3.14 / 3.14159265358979323846); }

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"open_save", 0, "copy", ""},
      {"blur", 33016, "conv", "--precision integer", 10},
      {"sharpen", 33018, "conv", "--precision integer", 20},
      {"emboss", 33025, "conv", "--precision integer", 1},
      // vips has no unsharp mask of this kind: its own sharpening stands in.
      {"unsharp_mask", 33042, "sharpen", "", 0, {{"UnsharpMask", "Clipping", 1}, {"UnsharpMask", "Strength", 2}}},
      {"median_3x3", 33027, "rank", "3 3 4"},
      {"minimum_3x3", 33026, "rank", "3 3 0"},
      {"maximum_3x3", 33024, "rank", "3 3 8"},
      {"rotate_30", 33002, "rotate", PeerDegrees(30), 0,
       {{"Rotate", "DegreesGroup", 3}, {"Rotate", "Degrees", 30}, {"Rotate", "Direction", 1}}, 0, 0},
      {"resize_50", 33006, "resize", "0.5 --kernel linear", 0,
       {{"Resize", "SizeGroup", 5}, {"Resize", "MaintainAspectRatio", 0}, {"Resize", "Width", 3000},
        {"Resize", "Height", 2000}},
       3000, 2000},
      {"resize_137", 33006, "resize", "1.37 --kernel linear", 0,
       {{"Resize", "SizeGroup", 5}, {"Resize", "MaintainAspectRatio", 0}, {"Resize", "Width", 8220},
        {"Resize", "Height", 5480}},
       8220, 5480},
  };
  return operations;
}

std::string PeerCommand(const Operation& op, const std::string& out) {
  std::string command = "/usr/bin/vips " + std::string(op.peer) + " " + PhotoPath() + " " + out + "[Q=85]";
  if (op.kernel_code > 0) {
    const std::filesystem::path mask = Folder() / (std::string(op.name) + ".mat");
    bench::WriteVipsKernelMask(op.kernel_code, mask);
    command += " " + mask.string();
  }
  return command + " " + op.peer_arguments;
}

// Open, the command's job and save through one document; -1 on failure.
double OurSeconds(const Operation& op, const std::string& out) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Bench\\QRX");
  for (const Setting& setting : op.settings) profile.WriteInt(setting.section, setting.key, setting.value);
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
    // A rotation's result is larger; its size is only checked to be new.
    const DibLayout result = LayoutOf(doc.image);
    const bool resized = result.width != kWidth || result.height != kHeight;
    if (op.result_width == 0 ? !resized : result.width != op.result_width || result.height != op.result_height)
      return -1;
  }
  if (!doc.SaveImage(out, false)) return -1;
  return bench::SecondsSince(start);
}

// The peak resident memory in kB of `work` run in a child process of its
// own (or, with `of_its_children`, of the programs it runs and waits for);
// -1 when it could not be measured. The child starts as a copy of this
// process, which holds little by then (the photo is on disk).
long PeakKilobytesInChild(const std::function<void()>& work, bool of_its_children) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(ends[0]);
    work();
    rusage usage{};
    getrusage(of_its_children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    const long kilobytes = usage.ru_maxrss;
    const bool written = write(ends[1], &kilobytes, sizeof kilobytes) == sizeof kilobytes;
    _exit(written ? 0 : 1);
  }
  close(ends[1]);
  long kilobytes = -1;
  if (read(ends[0], &kilobytes, sizeof kilobytes) != sizeof kilobytes) kilobytes = -1;
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kilobytes : -1;
}

void BM_QrxPhotoPathAgainstVips(benchmark::State& state) {
  const Operation& op = Operations()[state.range(0)];
  // A person pressing OK on the command's dialog as it opens.
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    dialog.Open();
    dialog.PressButton(1);
    return dialog.result();
  });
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
  const long our_peak = PeakKilobytesInChild([&] { OurSeconds(op, ours_out); }, false);
  const long their_peak = PeakKilobytesInChild([&] { bench::CommandSeconds(peer); }, true);
  if (our_peak > 0 && their_peak > 0) {
    state.counters["ours_peak_mb"] = our_peak / 1024.0;
    state.counters["vips_peak_mb"] = their_peak / 1024.0;
    state.counters["memory_per_vips"] = static_cast<double>(our_peak) / static_cast<double>(their_peak);
  }
  state.counters["ours_ms"] = bench::Median(ours) * 1000;
  state.counters["vips_ms"] = bench::Median(theirs) * 1000;
  state.counters["per_vips"] = bench::Median(ratios);
  state.SetLabel(op.name);
}
BENCHMARK(BM_QrxPhotoPathAgainstVips)
    ->DenseRange(0, static_cast<int>(Operations().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
