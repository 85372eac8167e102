// The ray tracer's whole pictures against POV-Ray on the same scenes,
// anti-aliasing off: scenes A (a cube on a floor) and B (a terrain of
// 20,000 triangles), render/engine/testing/povray_scenes.h, with the same
// camera, light and materials in both renderers.
//
// BM_RayTraceSceneA/B, one thread each, 640 x 480 (median of five
// renderings each): ours_rays_per_cpu_s, camera rays over the CPU-seconds
// from the start of tracing (status 3) to the end of the pixel loop;
// povray_rays_per_cpu_s, its "Rays:" count over its trace CPU-seconds
// (+WT1); ratio = ours / povray (at least 0.9 on A and 0.8 on B). Each of
// our renderings is followed by POV-Ray's, and the ratios are those of each
// pair, of which the median is kept: the host's speed drifts over a run,
// and the two renderings of a pair see the same host;
// ours_build_s beside povray_parse_bound_s. The pictures are compared too,
// so that a rendering fault cannot hide behind a good speed: psnr_db, the
// peak signal-to-noise ratio of our picture against POV-Ray's (at least 30
// dB), and max_column_diff, the largest mean absolute difference of a
// picture column over its pixels and channels (at most 8 units of 255).
//
// BM_RayTraceAllCoresSceneA/B, 1600 x 1200, both renderers on every
// processor the process may use (POV-Ray with +WT set to that count; the
// counter threads), as the user waits for them: ours_wall_s from the call
// of the rendering (scene build included) to its return, povray_wall_s
// from starting the program to its end (median of five renderings each,
// the two interleaved); wall_ratio = povray_wall_s / ours_wall_s (at least
// 1: ours no slower; the median of the pairs' ratios, as above); psnr_db
// and max_column_diff as above.
//
// BM_RayTraceSpheres/N, scene C (four spheres of small triangles, about N
// faces in all, under two shadow-casting lights), one thread each, 640 x
// 480 (median of five renderings each, the two interleaved): ours_cpu_s,
// the CPU-seconds of our tracing as above, povray_trace_cpu_s, POV-Ray's
// trace CPU-seconds (+WT1); cpu_per_povray = ours_cpu_s /
// povray_trace_cpu_s, the median of the pairs' ratios as above (at most
// 1.2 at 50,000 and at 100,000 faces, run on
// one core); faces, the count the scene holds; psnr_db and max_column_diff
// as above. BM_RayTraceAllCoresSpheres/N, the same scene as
// BM_RayTraceAllCoresSceneA/B (wall_ratio at least 1).
//
// BM_ZBufferModeSceneA/B, render mode 1 against mode 0 on the same scene in
// the same run (median of five each): mode1_pixels_per_cpu_s counts the
// CPU-seconds of the Z-buffer pass (status 1 to 2) and of the pixel loop
// (status 3 to the end), mode0_pixels_per_cpu_s those of the pixel loop;
// the scene build, which both do alike, is left out of both.
// mode1_per_mode0 = mode 1 / mode 0 (at least 1); one thread each.
// Mode 1's picture is compared with mode 0's, not with POV-Ray's: mode 0
// is the one compared with POV-Ray above, and mode 1 takes the face that
// each pixel shows from the Z buffer, whose outlines of faces differ from
// the rays' by a pixel, so it agrees with mode 0 everywhere else.
// mode1_psnr_db and mode1_max_column_diff as psnr_db and max_column_diff
// above, of mode 1 against mode 0 (at least 30 dB on both scenes, at most
// 8).
// BM_RayTraceTerrain/N, scene D (a terrain of about N triangles under two
// shadow-casting lights), one thread each, 640 x 480, three pairs of
// renderings in turns: ours_tracing_s, the CPU-seconds of our scene build
// (status 2 to 3) and tracing together, against povray_trace_cpu_s, its
// trace CPU-seconds; tracing_per_povray, the median of the pairs' ratios
// (at most 1 at 320,000 and at 1,000,000 faces). Each of our renderings
// runs in a child process of its own, so that its peak memory is its own:
// ours_peak_mib, the growth of the child's peak resident memory over what
// it held when it started (the drawing's records and the tracer's
// tables; ours_drawing_mib, the part of it taken before the rendering
// starts, by the drawing made for it; ours_copy_mib, the part taken from
// then to the start of the scene build, mostly by the rendering's own copy
// of the drawing, whose records' block takes the scene's table by record
// as the build walks past the records and then holds the packed grid;
// ours_scene_mib, the part taken by the scene build, mostly its cell
// lists; the rest is what the packed grid and the trace take beyond that
// block),
// against povray_peak_mib, the peak of POV-Ray's process (its
// parse of the scene included); peak_per_povray, the median of the pairs'
// ratios (at most 2 at 320,000 and 1,000,000 faces). Above 10,000 faces
// each pair also renders ours at 10,000: per_10k_faces, the median of
// ours_tracing_s over that (at most 3 at 1,000,000: the cost grows far
// slower than the faces). psnr_db and max_column_diff as above.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "platform/cpu_count.h"
#include "platform/testing/scratch_folder.h"
#include "render/engine/render_engine.h"
#include "render/engine/testing/povray_scenes.h"

namespace {

using render::engine::testing::ComparePictures;
using render::engine::testing::ComparisonScene;
using render::engine::testing::PictureDifference;
using render::engine::testing::PovrayCamera;
using render::engine::testing::RenderOurs;
using render::engine::testing::RenderPovray;
using render::engine::testing::Rgb;
using render::engine::testing::SceneA;
using render::engine::testing::SceneB;
using render::engine::testing::SceneC;
using render::engine::testing::SceneD;
using render::engine::testing::SceneRendering;

constexpr int kWidth = 640, kHeight = 480, kRuns = 5;
constexpr int kWideWidth = 1600, kWideHeight = 1200;

void ReportPictures(benchmark::State& state, const Rgb& ours, const Rgb& peer, int width,
                    int height) {
  const PictureDifference d = ComparePictures(ours, peer, width, height);
  state.counters["psnr_db"] = d.psnr_db;
  state.counters["max_column_diff"] = d.max_column_diff;
}

void RunScene(benchmark::State& state, const ComparisonScene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  for (auto _ : state) {
    std::vector<double> ours, build, peer, parse, pair_ratios;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kRuns; ++run) {
      PovrayCamera camera;
      SceneRendering mine = RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight, &camera);
      ours.push_back(mine.rays_per_cpu_s);
      build.push_back(mine.setup_s);
      SceneRendering theirs = RenderPovray(scene, camera, 1, kWidth, kHeight, folder);
      peer.push_back(theirs.rays_per_cpu_s);
      parse.push_back(theirs.setup_s);
      if (theirs.rays_per_cpu_s > 0) pair_ratios.push_back(mine.rays_per_cpu_s / theirs.rays_per_cpu_s);
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["ours_rays_per_cpu_s"] = bench::Median(ours);
    state.counters["ours_build_s"] = bench::Median(build);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_rays_per_cpu_s"] = p;
      state.counters["povray_parse_bound_s"] = bench::Median(parse);
      state.counters["ratio"] = bench::Median(pair_ratios);
      ReportPictures(state, our_picture, peer_picture, kWidth, kHeight);
    }
  }
}

void RunSceneCpu(benchmark::State& state, const ComparisonScene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  for (auto _ : state) {
    std::vector<double> ours, build, peer, pair_ratios;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kRuns; ++run) {
      PovrayCamera camera;
      SceneRendering mine =
          RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight, &camera);
      ours.push_back(mine.trace_cpu_s);
      build.push_back(mine.setup_s);
      SceneRendering theirs = RenderPovray(scene, camera, 1, kWidth, kHeight, folder);
      peer.push_back(theirs.trace_cpu_s);
      if (theirs.trace_cpu_s > 0) pair_ratios.push_back(mine.trace_cpu_s / theirs.trace_cpu_s);
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["faces"] = static_cast<double>(scene.faces.size());
    state.counters["ours_cpu_s"] = bench::Median(ours);
    state.counters["ours_build_s"] = bench::Median(build);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_trace_cpu_s"] = p;
      state.counters["cpu_per_povray"] = bench::Median(pair_ratios);
      ReportPictures(state, our_picture, peer_picture, kWidth, kHeight);
    }
  }
}

void RunSceneOnAllCores(benchmark::State& state, const ComparisonScene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  const int threads = platform::UsableProcessors();
  for (auto _ : state) {
    std::vector<double> ours, peer, pair_ratios;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kRuns; ++run) {
      PovrayCamera camera;
      SceneRendering mine = RenderOurs(scene, render::engine::kModeRayTrace, threads, kWideWidth,
                                  kWideHeight, &camera);
      ours.push_back(mine.wall_s);
      SceneRendering theirs = RenderPovray(scene, camera, threads, kWideWidth, kWideHeight, folder);
      peer.push_back(theirs.wall_s);
      if (mine.wall_s > 0) pair_ratios.push_back(theirs.wall_s / mine.wall_s);
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["threads"] = threads;
    state.counters["ours_wall_s"] = bench::Median(ours);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_wall_s"] = p;
      state.counters["wall_ratio"] = bench::Median(pair_ratios);
      ReportPictures(state, our_picture, peer_picture, kWideWidth, kWideHeight);
    }
  }
}

void RunZBufferMode(benchmark::State& state, const ComparisonScene& scene) {
  for (auto _ : state) {
    std::vector<double> mode0, mode1;
    Rgb mode0_picture, mode1_picture;
    for (int run = 0; run < kRuns; ++run) {
      SceneRendering plain = RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight);
      mode0.push_back(plain.rays_per_cpu_s);
      SceneRendering zbuffer = RenderOurs(scene, render::engine::kModeZBuffer, 1, kWidth, kHeight);
      mode1.push_back(zbuffer.rays_per_cpu_s);
      mode0_picture = std::move(plain.picture);
      mode1_picture = std::move(zbuffer.picture);
    }
    state.counters["mode0_pixels_per_cpu_s"] = bench::Median(mode0);
    state.counters["mode1_pixels_per_cpu_s"] = bench::Median(mode1);
    state.counters["mode1_per_mode0"] = bench::Median(mode1) / bench::Median(mode0);
    const PictureDifference d = ComparePictures(mode1_picture, mode0_picture, kWidth, kHeight);
    state.counters["mode1_psnr_db"] = d.psnr_db;
    state.counters["mode1_max_column_diff"] = d.max_column_diff;
  }
}

void BM_ZBufferModeSceneA(benchmark::State& state) { RunZBufferMode(state, SceneA()); }
void BM_ZBufferModeSceneB(benchmark::State& state) { RunZBufferMode(state, SceneB()); }

void BM_RayTraceSceneA(benchmark::State& state) { RunScene(state, SceneA()); }
void BM_RayTraceSceneB(benchmark::State& state) { RunScene(state, SceneB()); }
BENCHMARK(BM_RayTraceSceneA)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RayTraceSceneB)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RayTraceSpheres(benchmark::State& state) {
  RunSceneCpu(state, SceneC(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RayTraceSpheres)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// A process's resident memory of a kind ("VmRSS", "VmHWM") in bytes, or -1.
double StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024;
  return -1;
}

// Moves `size` bytes through `transfer` (read or write on a pipe), part
// by part; false when the pipe ends first or fails.
template <typename Transfer>
bool Whole(Transfer transfer, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t moved = transfer(done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  return Whole([&](std::size_t at, std::size_t n) { return write(fd, p + at, n); }, size);
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  return Whole([&](std::size_t at, std::size_t n) { return read(fd, p + at, n); }, size);
}

// Our rendering of the scene, one thread, in a child process: its build
// and trace CPU-seconds, the growth of its peak resident memory from its
// start (peak_bytes) and its picture. The peak is set back to the
// resident memory at the start (clear_refs 5), so that the pages the child
// shares with this process count only as far as it touches them anew.
SceneRendering RenderOursInChild(const ComparisonScene& scene, PovrayCamera* camera) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return {};
  }
  if (child == 0) {
    close(channel[0]);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const double start_rss = StatusBytes("VmRSS");
    PovrayCamera seen;
    SceneRendering mine =
        RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight, &seen);
    const double figures[6] = {mine.setup_s,
                               mine.trace_cpu_s,
                               StatusBytes("VmHWM") - start_rss,
                               mine.resident_before_bytes - start_rss,
                               mine.resident_at_build_bytes - mine.resident_before_bytes,
                               mine.resident_at_trace_bytes - mine.resident_at_build_bytes};
    const std::uint64_t size = mine.picture.size();
    const bool sent = WriteAll(channel[1], figures, sizeof figures) &&
                      WriteAll(channel[1], &seen, sizeof seen) &&
                      WriteAll(channel[1], &size, sizeof size) &&
                      WriteAll(channel[1], mine.picture.data(), size);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  SceneRendering mine;
  double figures[6];
  std::uint64_t size = 0;
  bool received = ReadAll(channel[0], figures, sizeof figures) &&
                  ReadAll(channel[0], camera, sizeof *camera) &&
                  ReadAll(channel[0], &size, sizeof size) && size < (1u << 30);
  if (received) {
    mine.picture.resize(size);
    received = ReadAll(channel[0], mine.picture.data(), size);
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  mine.setup_s = figures[0];
  mine.trace_cpu_s = figures[1];
  mine.peak_bytes = figures[2];
  mine.resident_before_bytes = figures[3];
  // Growths, carried in the fields of the resident memory they end at.
  mine.resident_at_build_bytes = figures[4];
  mine.resident_at_trace_bytes = figures[5];
  return mine;
}

void BM_RayTraceTerrain(benchmark::State& state) {
  constexpr int kPairs = 3, kBaseFaces = 10000;
  const int faces = static_cast<int>(state.range(0));
  const ComparisonScene scene = SceneD(faces);
  const ComparisonScene base = faces > kBaseFaces ? SceneD(kBaseFaces) : ComparisonScene{};
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  constexpr double kMib = 1024.0 * 1024.0;
  for (auto _ : state) {
    std::vector<double> ours, build, peer, ours_peak, drawing, copy, scene_tables, peer_peak,
        ratios, peak_ratios, growth;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kPairs; ++run) {
      PovrayCamera camera;
      SceneRendering mine = RenderOursInChild(scene, &camera);
      if (mine.trace_cpu_s < 0) {
        state.SkipWithError("our rendering failed");
        return;
      }
      const double tracing = mine.setup_s + mine.trace_cpu_s;
      ours.push_back(tracing);
      build.push_back(mine.setup_s);
      ours_peak.push_back(mine.peak_bytes / kMib);
      drawing.push_back(mine.resident_before_bytes / kMib);
      copy.push_back(mine.resident_at_build_bytes / kMib);
      scene_tables.push_back(mine.resident_at_trace_bytes / kMib);
      SceneRendering theirs = RenderPovray(scene, camera, 1, kWidth, kHeight, folder);
      if (theirs.trace_cpu_s > 0) {
        peer.push_back(theirs.trace_cpu_s);
        peer_peak.push_back(theirs.peak_bytes / kMib);
        ratios.push_back(tracing / theirs.trace_cpu_s);
        peak_ratios.push_back(mine.peak_bytes / theirs.peak_bytes);
      }
      if (!base.faces.empty()) {
        PovrayCamera unused;
        const SceneRendering small = RenderOursInChild(base, &unused);
        if (small.trace_cpu_s > 0) growth.push_back(tracing / (small.setup_s + small.trace_cpu_s));
      }
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["faces"] = static_cast<double>(scene.faces.size());
    state.counters["ours_tracing_s"] = bench::Median(ours);
    state.counters["ours_build_s"] = bench::Median(build);
    state.counters["ours_peak_mib"] = bench::Median(ours_peak);
    state.counters["ours_drawing_mib"] = bench::Median(drawing);
    state.counters["ours_copy_mib"] = bench::Median(copy);
    state.counters["ours_scene_mib"] = bench::Median(scene_tables);
    if (!growth.empty()) state.counters["per_10k_faces"] = bench::Median(growth);
    if (!peer.empty()) {
      state.counters["povray_trace_cpu_s"] = bench::Median(peer);
      state.counters["povray_peak_mib"] = bench::Median(peer_peak);
      state.counters["tracing_per_povray"] = bench::Median(ratios);
      state.counters["peak_per_povray"] = bench::Median(peak_ratios);
      ReportPictures(state, our_picture, peer_picture, kWidth, kHeight);
    }
  }
}
BENCHMARK(BM_RayTraceTerrain)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(320000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ZBufferModeSceneA)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ZBufferModeSceneB)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RayTraceAllCoresSceneA(benchmark::State& state) { RunSceneOnAllCores(state, SceneA()); }
void BM_RayTraceAllCoresSceneB(benchmark::State& state) { RunSceneOnAllCores(state, SceneB()); }
BENCHMARK(BM_RayTraceAllCoresSceneA)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RayTraceAllCoresSceneB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
void BM_RayTraceAllCoresSpheres(benchmark::State& state) {
  RunSceneOnAllCores(state, SceneC(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RayTraceAllCoresSpheres)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
