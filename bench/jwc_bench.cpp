// A drawing of 200,000 lines and 20,000 texts saved and opened as JWC, and in
// the same run saved and opened as a plain native file, both through the
// document's save and open: each JWC step should take at most twice the
// native one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/orvane_doc.h"
#include "document/text_services.h"
#include "exchange/jwc/jwc_converter.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"

namespace {

constexpr int kLines = 200000;
constexpr int kTexts = 20000;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("orv_jwc_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    exchange::jwc::InstallJwcConverter(nullptr);
    return f;
  }();
  return folder;
}

void MakeDrawing(document::COrvaneDoc* doc, fileio::DrawingFileState* state) {
  fileio::NewDrawing(doc, state);
  for (int i = 0; i < kLines; ++i) doc->AddLine(i, 0, i, 1000, 0, 0);
  // One character each: the JWC string area holds at most 65,535 bytes.
  const char* kChars[] = {"\x95\xc7", "\x92\x8c", "\x8f\xb0", "\x94\xe0"};  // 壁 柱 床 扉
  for (int i = 0; i < kTexts; ++i) doc->AddText(kChars[i % 4], i * 10, 50, 0);
}

void Save(benchmark::State& state, const char* name) {
  const std::filesystem::path path = Folder() / name;
  document::COrvaneDoc doc;
  fileio::DrawingFileState file_state;
  MakeDrawing(&doc, &file_state);
  for (auto _ : state) {
    if (!fileio::SaveDrawing(path, &doc, &file_state, false)) state.SkipWithError("save failed");
  }
}

void Open(benchmark::State& state, const char* name) {
  const std::filesystem::path path = Folder() / name;
  {
    document::COrvaneDoc doc;
    fileio::DrawingFileState file_state;
    MakeDrawing(&doc, &file_state);
    if (!fileio::SaveDrawing(path, &doc, &file_state, false)) {
      state.SkipWithError("save failed");
      return;
    }
  }
  for (auto _ : state) {
    document::COrvaneDoc doc;
    fileio::DrawingFileState file_state;
    if (!fileio::OpenDrawing(path, &doc, &file_state)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc.used_count());
  }
}

void BM_SaveJwc(benchmark::State& state) { Save(state, "plan.jwc"); }
void BM_SaveNative(benchmark::State& state) { Save(state, "plan.mpx"); }
void BM_OpenJwc(benchmark::State& state) { Open(state, "open.jwc"); }
void BM_OpenNative(benchmark::State& state) { Open(state, "open.mpx"); }

BENCHMARK(BM_SaveJwc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveNative)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenJwc)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenNative)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
