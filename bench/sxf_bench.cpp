// A drawing of 100,000 lines and 10,000 texts saved and opened as an SXF
// file in the SFC form, and in the same run saved and opened as a plain
// native file, both through the document's save and open. Target: each SFC
// step at most 3 times the native one (counters save_per_native and
// open_per_native). Each iteration times all four steps; a ratio is of each
// step's best time over the iterations, so a step slowed by the machine
// (this host hands out fresh memory at speeds that vary tenfold, and the
// SFC open's readers on other cores wait for whatever else runs there)
// decides nothing. The *_ms counters are the medians.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/drawing_open.h"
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

void BM_SfcAgainstNative(benchmark::State& state) {
  const auto sfc = Folder() / "plan.sfc";
  const auto native = Folder() / "plan.mpx";
  document::COrvaneDoc doc;
  fileio::DrawingFileState file_state;
  MakeDrawing(&doc, &file_state);
  std::vector<double> save_sfc, save_native, open_sfc, open_native;
  double best_save_sfc = 0, best_save_native = 0, best_open_sfc = 0, best_open_native = 0;
  for (auto _ : state) {
    const double save_native_now = bench::SaveSeconds(native, &doc, &file_state);
    const double save_sfc_now = bench::SaveSeconds(sfc, &doc, &file_state);
    const double open_native_now = bench::OpenSeconds(native, kLines + kTexts);
    const double open_sfc_now = bench::OpenSeconds(sfc, kLines + kTexts);
    if (save_native_now <= 0 || save_sfc_now <= 0 || open_native_now <= 0 || open_sfc_now <= 0) {
      state.SkipWithError("save or open failed");
      break;
    }
    save_sfc.push_back(save_sfc_now * 1000);
    save_native.push_back(save_native_now * 1000);
    open_sfc.push_back(open_sfc_now * 1000);
    open_native.push_back(open_native_now * 1000);
    bench::KeepBest(&best_save_sfc, save_sfc_now);
    bench::KeepBest(&best_save_native, save_native_now);
    bench::KeepBest(&best_open_sfc, open_sfc_now);
    bench::KeepBest(&best_open_native, open_native_now);
    state.SetIterationTime(save_sfc_now + open_sfc_now);
  }
  state.counters["save_sfc_ms"] = bench::Median(save_sfc);
  state.counters["save_native_ms"] = bench::Median(save_native);
  state.counters["open_sfc_ms"] = bench::Median(open_sfc);
  state.counters["open_native_ms"] = bench::Median(open_native);
  if (best_save_native > 0 && best_open_native > 0) {
    state.counters["save_per_native"] = best_save_sfc / best_save_native;
    state.counters["open_per_native"] = best_open_sfc / best_open_native;
  }
}
BENCHMARK(BM_SfcAgainstNative)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
