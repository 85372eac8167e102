// Opening a DWG drawing of AC1015 into a document, as the program's open
// does (our DWG layer's read and the conversion), against opening the same
// drawing's DXF twin through our DXF layer in the same run. Two drawings:
// example_2000 beside the DXF its writing program saved of it, and the
// largest AC1015 sample (sample_AC1015, 1.3 MB), which comes without a twin,
// beside the DXF our DXF writer makes of what we read. Target: the DWG open
// at most 2 times the DXF one (counter dwg_per_dxf); the layers' reads alone
// are given too (layer_dwg_per_dxf).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/drawing_open.h"
#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"
#include "platform/user_services.h"

namespace {

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("orv_dwg_open_bench");
  return folder.path();
}

// The program's DWG and DXF open, with no one to answer a message.
struct Exchange {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Bench"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  Exchange() {
    platform::SetAppProfile(&profile);
    exchange::dwg::ExchangeEnvironment environment;
    environment.profile = &profile;
    exchange::dwg::InstallDwgExchange(environment);
  }
  ~Exchange() {
    fileio::SetDwgExchange(nullptr);
    platform::SetAppProfile(nullptr);
  }
};

// Seconds for the layer alone to read the bytes, or a negative value.
double LayerSeconds(const std::string& bytes) {
  exchange::dwg::toolkit::DwgToolkit kit;
  kit.ToolkitStart(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const auto drawing = kit.ToolkitLoadBytes(bytes);
  const double seconds = bench::SecondsSince(start);
  return drawing ? seconds : -1;
}

// The DWG sample copied into the scratch folder, and its DXF twin: the
// sample's own, or the one our writer makes of our reading.
bool Prepare(const std::string& name, bool own_twin, std::filesystem::path* dwg, std::filesystem::path* dxf,
             std::string* dwg_bytes, std::string* dxf_bytes) {
  const std::string samples = std::string(ORV_DWG_MATERIAL_DIR) + "/samples/";
  *dwg = Folder() / (name + ".dwg");
  *dxf = Folder() / (name + ".dxf");
  if (!platform::ReadWholeFile(samples + name + ".dwg", dwg_bytes)) return false;
  if (own_twin) {
    if (!platform::ReadWholeFile(samples + name + ".dxf", dxf_bytes)) return false;
  } else {
    exchange::dwg::toolkit::DwgToolkit kit;
    kit.ToolkitStart(nullptr);
    const auto drawing = kit.ToolkitLoadBytes(*dwg_bytes);
    std::string error;
    if (!drawing || !exchange::dwg::toolkit::WriteDxfText(*drawing, dxf_bytes, &error)) return false;
  }
  std::ofstream(*dwg, std::ios::binary | std::ios::trunc) << *dwg_bytes;
  std::ofstream(*dxf, std::ios::binary | std::ios::trunc) << *dxf_bytes;
  return true;
}

void BM_OpenDwgAgainstDxfTwin(benchmark::State& state, const char* name, bool own_twin) {
  Exchange exchange;
  std::filesystem::path dwg, dxf;
  std::string dwg_bytes, dxf_bytes;
  if (!Prepare(name, own_twin, &dwg, &dxf, &dwg_bytes, &dxf_bytes)) {
    state.SkipWithError("the sample or its twin cannot be read");
    return;
  }
  // Totals over the iterations, each opening both in turn: one slow step on
  // a busy machine moves the ratios less than it would move one iteration's.
  double open_dwg = 0, open_dxf = 0, layer_dwg = 0, layer_dxf = 0;
  for (auto _ : state) {
    const double dwg_now = bench::OpenSeconds(dwg, 1), dxf_now = bench::OpenSeconds(dxf, 1);
    const double layer_dwg_now = LayerSeconds(dwg_bytes), layer_dxf_now = LayerSeconds(dxf_bytes);
    if (dwg_now <= 0 || dxf_now <= 0 || layer_dwg_now <= 0 || layer_dxf_now <= 0) {
      state.SkipWithError("an open failed");
      break;
    }
    open_dwg += dwg_now;
    open_dxf += dxf_now;
    layer_dwg += layer_dwg_now;
    layer_dxf += layer_dxf_now;
    state.SetIterationTime(dwg_now);
  }
  const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["dwg_ms"] = open_dwg * 1000 / runs;
  state.counters["dxf_ms"] = open_dxf * 1000 / runs;
  state.counters["dwg_per_dxf"] = open_dxf > 0 ? open_dwg / open_dxf : 0;
  state.counters["layer_dwg_ms"] = layer_dwg * 1000 / runs;
  state.counters["layer_dxf_ms"] = layer_dxf * 1000 / runs;
  state.counters["layer_dwg_per_dxf"] = layer_dxf > 0 ? layer_dwg / layer_dxf : 0;
}
BENCHMARK_CAPTURE(BM_OpenDwgAgainstDxfTwin, example_2000, "example_2000", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenDwgAgainstDxfTwin, sample_AC1015, "sample_AC1015", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
