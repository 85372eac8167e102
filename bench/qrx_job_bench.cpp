// The road around an image engine on a 4000 x 3000 24-bit photo whose whole
// picture is selected (apply mode 1): the copy of the selection rectangle
// the engine reads, the duplicate of the whole image the result goes into,
// and the compositing through the selection mask. The engine hands its
// source back as its result, so the time is the road's own. Selections with
// a plain mask (all 255) and with a feathered one (every level).
// Counters: job_per_memcpy = preparing, the worker's end and compositing
// over a malloc and memcpy of the image's bytes in the same run (aim: at
// most 3); apply_per_memcpy = putting the result into the document with its
// undo snapshot, over the same memcpy (printed, not bounded).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "bench/memcpy_baseline.h"
#include "bench/qrx_photo.h"
#include "imageeditor/processing/image_job.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

constexpr std::uint32_t kWidth = 4000, kHeight = 3000;

struct World {
  World() : profile(store, "Software\\TARQ\\Pixmere"), app(profile) {
    app.undo_folder = folder.path();
  }
  platform::testing::ScratchFolder folder{"qrx_job_bench"};
  platform::SettingsStore store;
  platform::Profile profile;
  QrxAppState app;
};

// The whole picture selected; `feathered` ramps the mask through every
// level so that compositing cannot take its plain copy.
void SelectAll(CQRXDoc& doc, bool feathered) {
  doc.selection_rect = {0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)};
  CreateDIB(&doc.selection_mask, kWidth, kHeight, 8, true, 255, 255, 255);
  if (!feathered) return;
  DibAccess mask(doc.selection_mask);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* row = mask.row(y);
    for (std::uint32_t x = 0; x < kWidth; ++x) row[x] = static_cast<std::uint8_t>((x + y) & 0xFF);
  }
}

void BM_QrxJobAgainstMemcpy(benchmark::State& state) {
  World world;
  CQRXDoc doc(world.app);
  doc.image = bench::MakePhoto(kWidth, kHeight, 11, 30);
  doc.UpdateImageState();
  SelectAll(doc, state.range(0) != 0);

  ImageJobKind kind;
  kind.work = [](ImageJobRecord& r, EngineProgress&) {
    r.result = std::move(r.source_copy);
    return kOk;
  };
  CancelToken token;
  double job = 0, apply = 0, copy = 0;
  for (auto _ : state) {
    copy += bench::MemcpySeconds(doc.image.data(), doc.image.size());
    auto start = std::chrono::steady_clock::now();
    auto record = PrepareImageJob(kind, 33000, doc, nullptr);
    if (!record || record->apply_mode != kApplySelectionRect) {
      state.SkipWithError("the job did not work on the selection rectangle");
      return;
    }
    JobProgress progress(token, nullptr, nullptr);
    RunImageJobWork(kind, *record, progress);
    const double road = bench::SecondsSince(start);
    start = std::chrono::steady_clock::now();
    if (Failed(ApplyImageJobResult(std::move(record)))) {
      state.SkipWithError("the job failed");
      return;
    }
    const double put = bench::SecondsSince(start);
    state.SetIterationTime(road);
    job += road;
    apply += put;
  }
  state.counters["job_per_memcpy"] = job / copy;
  state.counters["apply_per_memcpy"] = apply / copy;
  state.SetLabel(state.range(0) ? "feathered mask" : "plain mask");
}
BENCHMARK(BM_QrxJobAgainstMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
