// A drawing of 200,000 lines and 20,000 texts saved and opened as JWC, and in
// the same run saved and opened as a plain native file, both through the
// document's save and open. Target: each JWC step at most 2 times the native
// one (counters save_per_native and open_per_native).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/drawing_open.h"
#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "exchange/jwc/jwc_converter.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kLines = 200000;
constexpr int kTexts = 20000;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder = [] {
    exchange::jwc::InstallJwcConverter(nullptr);
    return platform::testing::ScratchFolder("orv_jwc_bench");
  }();
  return folder.path();
}

void MakeDrawing(document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  fileio::NewDrawing(doc, state);
  for (int i = 0; i < kLines; ++i) doc->AddLine(i, 0, i, 1000, 0, 0);
  // One character each: the JWC string area holds at most 65,535 bytes.
  const char* kChars[] = {"\x95\xc7", "\x92\x8c", "\x8f\xb0", "\x94\xe0"};  // 壁 柱 床 扉
  for (int i = 0; i < kTexts; ++i) doc->AddText(kChars[i % 4], i * 10, 50, 0);
}

void BM_JwcAgainstNative(benchmark::State& state) {
  const auto jwc = Folder() / "plan.jwc";
  const auto native = Folder() / "plan.mpx";
  document::COrvaneDoc doc;
  fileio::DrawingFileState file_state;
  MakeDrawing(&doc, &file_state);
  // Totals over the iterations: one slow step on a busy machine moves the
  // ratios less than it would move a single iteration's.
  double save_jwc = 0, save_native = 0, open_jwc = 0, open_native = 0;
  for (auto _ : state) {
    const double save_native_now = bench::SaveSeconds(native, &doc, &file_state);
    const double save_jwc_now = bench::SaveSeconds(jwc, &doc, &file_state);
    const double open_native_now = bench::OpenSeconds(native, kLines + kTexts);
    const double open_jwc_now = bench::OpenSeconds(jwc, kLines + kTexts);
    if (save_native_now <= 0 || save_jwc_now <= 0 || open_native_now <= 0 || open_jwc_now <= 0) {
      state.SkipWithError("save or open failed");
      break;
    }
    save_jwc += save_jwc_now;
    save_native += save_native_now;
    open_jwc += open_jwc_now;
    open_native += open_native_now;
    state.SetIterationTime(save_jwc_now + open_jwc_now);
  }
  const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["save_jwc_ms"] = save_jwc * 1000 / runs;
  state.counters["save_native_ms"] = save_native * 1000 / runs;
  state.counters["open_jwc_ms"] = open_jwc * 1000 / runs;
  state.counters["open_native_ms"] = open_native * 1000 / runs;
  state.counters["save_per_native"] = save_native > 0 ? save_jwc / save_native : 0;
  state.counters["open_per_native"] = open_native > 0 ? open_jwc / open_native : 0;
}
BENCHMARK(BM_JwcAgainstNative)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
