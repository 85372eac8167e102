// A drawing of 100,000 lines and 10,000 texts saved and opened as an SXF
// file in the SFC form, and in the same run saved and opened as a plain
// native file, both through the document's save and open. Target: each SFC
// step at most 3 times the native one (counters save_per_native and
// open_per_native).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "exchange/sxf/sxf_converter.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kLines = 100000;
constexpr int kTexts = 10000;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder = [] {
    exchange::sxf::InstallSxfConverter(nullptr);
    return platform::testing::ScratchFolder("orv_sxf_bench");
  }();
  return folder.path();
}

void MakeDrawing(document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  fileio::NewDrawing(doc, state);
  for (int i = 0; i < kLines; ++i) doc->AddLine(i, 0, i, 1000, 0, 0);
  const char* kWords[] = {"\x95\xc7", "\x92\x8c\x41", "\x8f\xb0\x31\x32", "\x94\xe0"};  // 壁 柱A 床12 扉
  for (int i = 0; i < kTexts; ++i) doc->AddText(kWords[i % 4], i * 10, 50, 0);
}

// Seconds to save the drawing to `path`, or a negative value when it failed.
double SaveSeconds(const std::filesystem::path& path, document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  const auto start = std::chrono::steady_clock::now();
  if (!fileio::SaveDrawing(path, doc, state, false)) return -1;
  return bench::SecondsSince(start);
}

// Seconds to open `path` into a fresh drawing, or a negative value when it
// failed or came back without the records.
double OpenSeconds(const std::filesystem::path& path) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  const auto start = std::chrono::steady_clock::now();
  if (!fileio::OpenDrawing(path, &doc, &state)) return -1;
  const double seconds = bench::SecondsSince(start);
  return doc.used_count() >= kLines + kTexts ? seconds : -1;
}

void BM_SfcAgainstNative(benchmark::State& state) {
  const auto sfc = Folder() / "plan.sfc";
  const auto native = Folder() / "plan.mpx";
  document::COrvaneDoc doc;
  fileio::DrawingFileState file_state;
  MakeDrawing(&doc, &file_state);
  // Totals over the iterations: one slow step on a busy machine moves the
  // ratios less than it would move a single iteration's.
  double save_sfc = 0, save_native = 0, open_sfc = 0, open_native = 0;
  for (auto _ : state) {
    const double save_native_now = SaveSeconds(native, &doc, &file_state);
    const double save_sfc_now = SaveSeconds(sfc, &doc, &file_state);
    const double open_native_now = OpenSeconds(native);
    const double open_sfc_now = OpenSeconds(sfc);
    if (save_native_now <= 0 || save_sfc_now <= 0 || open_native_now <= 0 || open_sfc_now <= 0) {
      state.SkipWithError("save or open failed");
      break;
    }
    save_sfc += save_sfc_now;
    save_native += save_native_now;
    open_sfc += open_sfc_now;
    open_native += open_native_now;
    state.SetIterationTime(save_sfc_now + open_sfc_now);
  }
  const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["save_sfc_ms"] = save_sfc * 1000 / runs;
  state.counters["save_native_ms"] = save_native * 1000 / runs;
  state.counters["open_sfc_ms"] = open_sfc * 1000 / runs;
  state.counters["open_native_ms"] = open_native * 1000 / runs;
  state.counters["save_per_native"] = save_native > 0 ? save_sfc / save_native : 0;
  state.counters["open_per_native"] = open_native > 0 ? open_sfc / open_native : 0;
}
BENCHMARK(BM_SfcAgainstNative)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
