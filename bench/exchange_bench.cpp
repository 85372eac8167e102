// Opening a DXF drawing of one million LINE entities, written by ezdxf's
// r12writer, into a document (the layer's read and the conversion), against
// ezdxf.readfile of the same file in the same run (its own reading time, as
// the Python side measures it, without starting the interpreter).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "platform/numbers.h"
#include "platform/testing/scratch_folder.h"

namespace {

constexpr int kLines = 1000000;

// The file, written once per run; empty when python3 with ezdxf is missing.
const std::filesystem::path& MillionLineFile() {
  static const std::filesystem::path path = [] {
    static const platform::testing::ScratchFolder folder("orv_exchange_bench");
    const auto file = folder.path() / "lines.dxf";
    const std::string command =
        "/usr/bin/python3 -c \"import sys\nfrom ezdxf.addons import r12writer\n"
        "with r12writer(sys.argv[1]) as d:\n"
        "  for i in range(" + std::to_string(kLines) + "):\n"
        "    d.add_line((i, 0), (i, 100), layer='WALL')\" '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) return std::filesystem::path();
    return file;
  }();
  return path;
}

void BM_OpenDxfIntoDocument(benchmark::State& state) {
  const auto& file = MillionLineFile();
  if (file.empty()) {
    state.SkipWithError("python3 with ezdxf is needed to write the file");
    return;
  }
  for (auto _ : state) {
    exchange::dwg::CDwgSession session{exchange::dwg::ExchangeEnvironment{}};
    session.Init(true);
    if (session.LoadFile(file) != 0) {
      state.SkipWithError("the file did not load");
      return;
    }
    document::COrvaneDoc doc;
    doc.InitDrawingData();
    exchange::dwg::CDwgReader reader;
    reader.SetTarget(&doc, &session);
    reader.Run();
    session.Close();
    benchmark::DoNotOptimize(doc.used_count());
  }
}
BENCHMARK(BM_OpenDxfIntoDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EzdxfReadfile(benchmark::State& state) {
  const auto& file = MillionLineFile();
  if (file.empty()) {
    state.SkipWithError("python3 with ezdxf is needed to write the file");
    return;
  }
  for (auto _ : state) {
    const std::string command =
        "/usr/bin/python3 -c \"import sys, time, ezdxf\nt = time.perf_counter()\n"
        "ezdxf.readfile(sys.argv[1])\nprint(time.perf_counter() - t)\" '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[64] = {};
    const bool read = pipe && std::fgets(buffer, sizeof buffer, pipe);
    if (pipe) pclose(pipe);
    if (!read) {
      state.SkipWithError("ezdxf.readfile failed");
      return;
    }
    state.SetIterationTime(platform::ParseDouble(buffer));
  }
}
BENCHMARK(BM_EzdxfReadfile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
