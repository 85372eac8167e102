// Timing outside programs (ImageMagick's convert, vips) in the same run as
// our own code: each command is timed whole, less the tool's start-up (the
// same tool on a 1 x 1 image, the fastest of a few runs: the first run
// after other work loads the tool cold, and a start-up taken too long
// leaves a short command almost no time of its own).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/atomic_file.h"

namespace bench {

// Seconds the shell command took; -1 when it failed.
inline double CommandSeconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline constexpr int kStartUpRuns = 5;

// The command that runs "convert" or "vips" on a tiny picture it writes in
// `folder`: the tool's start-up alone.
inline std::string PeerStartUpCommand(const std::string& tool, const std::filesystem::path& folder) {
  const std::string tiny = (folder / "tiny.ppm").string();
  platform::WriteFileAtomically(tiny, std::string("P6\n1 1\n255\n\0\0\0", 14));
  const std::string out = (folder / "tiny_out.ppm").string();
  return tool == "convert" ? "/usr/bin/convert " + tiny + " " + out
                           : "/usr/bin/vips copy " + tiny + " " + out;
}

// The start-up of "convert" or "vips", with a tiny picture in `folder`.
inline double PeerStartUp(const std::string& tool, const std::filesystem::path& folder) {
  static std::map<std::string, double> cache;
  if (!cache.count(tool)) {
    const std::string command = PeerStartUpCommand(tool, folder);
    double fastest = CommandSeconds(command);
    for (int run = 1; run < kStartUpRuns && fastest >= 0; ++run) {
      const double seconds = CommandSeconds(command);
      if (seconds >= 0) fastest = std::min(fastest, seconds);
    }
    cache[tool] = fastest;
  }
  return cache[tool];
}

// Times `command` of the tool for each iteration (manual time).
inline void RunPeer(benchmark::State& state, const std::string& tool, const std::string& command,
                    const std::filesystem::path& folder) {
  if (access(tool == "convert" ? "/usr/bin/convert" : "/usr/bin/vips", X_OK) != 0) {
    state.SkipWithError("peer not installed");
    return;
  }
  const double start_up = PeerStartUp(tool, folder);
  for (auto _ : state) {
    const double seconds = CommandSeconds(command);
    if (seconds < 0) {
      state.SkipWithError(("failed: " + command).c_str());
      return;
    }
    state.SetIterationTime(std::max(seconds - start_up, 1e-6));
  }
}

}  // namespace bench
