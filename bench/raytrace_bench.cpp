// The ray tracer's whole pictures against POV-Ray on the same scenes, one
// thread, anti-aliasing off, 640 x 480. Scene A: a floor square of 40,000
// units, a cube of 2,000 on it, one shadow-casting point light at
// (3000, -4000, 8000), eye (0, -8000, 6000) looking at the origin with a
// horizontal field of view of 54 degrees. Scene B: a terrain of 100 x 100
// squares of 100 units split into 20,000 triangles, heights within +-600,
// the same light, eye (0, -9000, 7000).
//
// Counters (median of five renderings each): ours_rays_per_cpu_s, camera
// rays over the CPU-seconds from the start of tracing (status 3) to the
// end of the pixel loop; povray_rays_per_cpu_s, its "Rays:" count over its
// trace CPU-seconds; ratio = ours / povray (at least 0.8 on A and 0.6 on
// B); ours_build_s beside povray_parse_bound_s.
//
// Render mode 1 on scene A against mode 0 in the same run (median of five
// each): mode1_pixels_per_cpu_s counts the CPU-seconds of the Z-buffer pass
// (status 1 to 2) and of the pixel loop (status 3 to the end),
// mode0_pixels_per_cpu_s those of the pixel loop; the scene build, which
// both do alike, is left out of both. mode1_per_mode0 = mode 1 / mode 0
// (at least 1).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "platform/testing/scratch_folder.h"
#include "render/engine/render_engine.h"

namespace {

using geometry::PrimitiveRecord;
using render::engine::CRtVector;
using render::engine::RenderEngine;

constexpr int kWidth = 640, kHeight = 480, kRuns = 5;
const CRtVector kLight(3000, -4000, 8000);

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Times the stages of a rendering by the statuses it posts.
class TimingWindow : public render::engine::RenderWindow {
 public:
  bool StopRequested() const override { return false; }
  int ResumeColumn() const override { return 0; }
  int ResumeRow() const override { return 0; }
  void SetResumePosition(int, int) override {}
  void PostStatus(int code) override {
    if (code == 1) zbuffer_start = CpuSeconds();
    if (code == 2) build_start = CpuSeconds();
    if (code == 3) trace_start = CpuSeconds();
    if (code == 5 && trace_end == 0) trace_end = CpuSeconds();
  }
  void InvalidateRow(int) override {}
  void InvalidateAll() override {}
  int ShowErrorLog(const std::string&, int) override { return 1; }
  int ShowMessageBox(std::string_view, int) override { return 1; }
  double zbuffer_start = 0, build_start = 0, trace_start = 0, trace_end = 0;
};

struct Triangle {
  CRtVector a, b, c;
};
struct Polygon {
  std::vector<CRtVector> points;
};

struct Scene {
  std::vector<Polygon> faces;
  CRtVector eye;
};

Scene SceneA() {
  Scene s;
  s.eye = {0, -8000, 6000};
  const double f = 20000, c = 1000;
  s.faces.push_back({{{-f, -f, 0}, {f, -f, 0}, {f, f, 0}, {-f, f, 0}}});
  // The cube's six squares, wound outward.
  const double z0 = 0, z1 = 2 * c;
  s.faces.push_back({{{-c, -c, z1}, {c, -c, z1}, {c, c, z1}, {-c, c, z1}}});
  s.faces.push_back({{{-c, -c, z0}, {-c, c, z0}, {c, c, z0}, {c, -c, z0}}});
  s.faces.push_back({{{-c, -c, z0}, {c, -c, z0}, {c, -c, z1}, {-c, -c, z1}}});
  s.faces.push_back({{{c, c, z0}, {-c, c, z0}, {-c, c, z1}, {c, c, z1}}});
  s.faces.push_back({{{c, -c, z0}, {c, c, z0}, {c, c, z1}, {c, -c, z1}}});
  s.faces.push_back({{{-c, c, z0}, {-c, -c, z0}, {-c, -c, z1}, {-c, c, z1}}});
  return s;
}

Scene SceneB() {
  Scene s;
  s.eye = {0, -9000, 7000};
  auto height = [](int i, int j) {
    return 600 * std::sin(i * 0.21) * std::cos(j * 0.17) * 0.9 + 60 * std::sin(i * j * 0.05);
  };
  auto point = [&](int i, int j) { return CRtVector((i - 50) * 100.0, (j - 50) * 100.0, height(i, j)); };
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      s.faces.push_back({{point(i, j), point(i + 1, j), point(i + 1, j + 1)}});
      s.faces.push_back({{point(i, j), point(i + 1, j + 1), point(i, j + 1)}});
    }
  }
  return s;
}

void AddFace(document::COrvaneDoc* doc, const Polygon& face) {
  std::vector<PrimitiveRecord> records(1);
  records[0].set_type(geometry::OBJ_3DPOLY);
  records[0].set_nrec(static_cast<std::uint16_t>(face.points.size() + 1));
  records[0].set_material(1);
  records[0].bytes[17] = 1;
  for (std::size_t i = 0; i < face.points.size(); ++i) {
    const CRtVector& a = face.points[i];
    const CRtVector& b = face.points[(i + 1) % face.points.size()];
    PrimitiveRecord edge{};
    edge.set_type(geometry::OBJ_3DLINE);
    edge.set_nrec(1);
    const double values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    for (int k = 0; k < 6; ++k) edge.Set<double>(16 + 8 * k, values[k]);
    records.push_back(edge);
  }
  doc->AddPrimitive(static_cast<int>(records.size()), records.data());
}

void AddLight(document::COrvaneDoc* doc) {
  render::LightRecord light;
  render::InitLight(&light);
  light.Kind = 2;
  light.Enabled = 1;
  light.CastsShadow = 1;
  light.ShadowCoefficient = 1.0;
  light.Diffuse = {0, 255, 255, 255};
  light.Intensity = 1.0;
  light.Kc = 1, light.Kl = 0, light.Kq = 0;
  render::RecordToBytes(light, doc->reference_expansion().tables.light(1));
  std::vector<PrimitiveRecord> records(3);
  records[0].set_type(geometry::OBJ_LIGHT);
  records[0].set_nrec(3);
  records[0].Set<std::uint16_t>(20, 1);
  for (int i = 1; i < 3; ++i) {
    records[i].set_type(geometry::OBJ_3DLINE);
    records[i].set_nrec(1);
  }
  const double values[6] = {kLight.x, kLight.y, kLight.z, 0, 0, 0};
  for (int k = 0; k < 6; ++k) records[1].Set<double>(16 + 8 * k, values[k]);
  doc->AddPrimitive(3, records.data());
}

// Our rendering of the scene in a render mode: {camera rays (pixels) per
// CPU-second, build seconds}; mode 1 counts its Z-buffer pass in.
std::pair<double, double> RenderOurs(const Scene& scene, int mode = 0) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(200000);
  render::MaterialRecord grey;
  render::InitMaterial(&grey);
  grey.Diffuse = {0, 200, 200, 200};
  render::RecordToBytes(grey, doc.reference_expansion().tables.material(1));
  CRtVector lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
  for (const Polygon& face : scene.faces) {
    AddFace(&doc, face);
    for (const CRtVector& p : face.points) {
      lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
  }
  AddLight(&doc);
  hi.z = std::max(hi.z, kLight.z);
  double* e = doc.extents();
  e[0] = lo.x, e[1] = lo.y, e[2] = lo.z, e[3] = hi.x, e[4] = hi.y, e[5] = hi.z;

  RenderEngine engine;
  TimingWindow window;
  engine.CreatePicture(&window, &doc, kWidth, kHeight, 24);
  engine.window = &window;
  engine.render_right = kWidth - 1;
  engine.render_bottom = kHeight - 1;
  engine.anti = 0;
  engine.eye = scene.eye;
  engine.target = {0, 0, 0};
  CRtVector f = engine.target - engine.eye;
  f.Normalize();
  CRtVector r = f.Cross({0, 0, 1});
  r.Normalize();
  const CRtVector u = r.Cross(f);
  engine.rotation_a = {r.x, -u.x, f.x};
  engine.rotation_b = {-r.y, u.y, f.y};
  engine.rotation_c = {r.z, u.z, f.z};
  engine.focal_distance = 35;
  engine.pixel_width = engine.pixel_height =
      35 * std::tan(27 * std::numbers::pi / 180) / (kWidth / 2.0);
  engine.mode = mode;
  engine.RayTrace();
  double trace = window.trace_end - window.trace_start;
  if (mode == render::engine::kModeZBuffer) trace += window.build_start - window.zbuffer_start;
  return {kWidth * kHeight / std::max(trace, 1e-9), window.trace_start - window.build_start};
}

std::string PovVector(const CRtVector& v) {
  std::ostringstream out;
  out.precision(17);
  out << "<" << v.x << "," << v.y << "," << v.z << ">";
  return out.str();
}

// POV-Ray on the same scene: {rays per trace CPU-second, parse + bounding
// seconds}; {-1, -1} when it is not installed or fails.
std::pair<double, double> RenderPovray(const Scene& scene, const std::filesystem::path& folder) {
  if (access("/usr/bin/povray", X_OK) != 0) return {-1, -1};
  const auto pov = folder / "scene.pov";
  {
    std::ofstream out(pov);
    out << "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n"
        << "camera { perspective location " << PovVector(scene.eye)
        << " sky <0,0,1> up <0,0,1> right <-4/3,0,0> look_at <0,0,0> angle 54 }\n"
        << "light_source { " << PovVector(kLight) << " color rgb 1 }\n"
        << "#declare M = texture { pigment { color rgb 0.78 } finish { ambient 0.2 diffuse 1 } }\n"
        << "mesh {\n";
    for (const Polygon& face : scene.faces) {
      for (std::size_t i = 1; i + 1 < face.points.size(); ++i)
        out << "triangle { " << PovVector(face.points[0]) << ", " << PovVector(face.points[i])
            << ", " << PovVector(face.points[i + 1]) << " }\n";
    }
    out << "texture { M } }\n";
  }
  const std::string command = "/usr/bin/povray -D +WT1 -A +W640 +H480 +I" + pov.string() +
                              " +O" + (folder / "scene.png").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, -1};
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pclose(pipe) != 0) return {-1, -1};
  auto cpu_after = [&](const std::string& label) {
    const std::regex pattern(label + "[^\\n]*\\n[^\\n]*with ([0-9.]+) CPU-seconds");
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stod(m[1]) : -1.0;
  };
  std::smatch rays;
  if (!std::regex_search(text, rays, std::regex("Rays:\\s+([0-9]+)"))) return {-1, -1};
  const double trace = cpu_after("Trace Time:");
  if (trace <= 0) return {-1, -1};
  return {std::stod(rays[1]) / trace,
          std::max(0.0, cpu_after("Parse Time:")) + std::max(0.0, cpu_after("Bounding Time:"))};
}

void RunScene(benchmark::State& state, const Scene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  for (auto _ : state) {
    std::vector<double> ours, build, peer, parse;
    for (int run = 0; run < kRuns; ++run) {
      const auto [rays, seconds] = RenderOurs(scene);
      ours.push_back(rays);
      build.push_back(seconds);
      const auto [peer_rays, peer_seconds] = RenderPovray(scene, folder);
      peer.push_back(peer_rays);
      parse.push_back(peer_seconds);
    }
    state.counters["ours_rays_per_cpu_s"] = bench::Median(ours);
    state.counters["ours_build_s"] = bench::Median(build);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_rays_per_cpu_s"] = p;
      state.counters["povray_parse_bound_s"] = bench::Median(parse);
      state.counters["ratio"] = bench::Median(ours) / p;
    }
  }
}

void BM_ZBufferModeSceneA(benchmark::State& state) {
  const Scene scene = SceneA();
  for (auto _ : state) {
    std::vector<double> mode0, mode1;
    for (int run = 0; run < kRuns; ++run) {
      mode0.push_back(RenderOurs(scene, render::engine::kModeRayTrace).first);
      mode1.push_back(RenderOurs(scene, render::engine::kModeZBuffer).first);
    }
    state.counters["mode0_pixels_per_cpu_s"] = bench::Median(mode0);
    state.counters["mode1_pixels_per_cpu_s"] = bench::Median(mode1);
    state.counters["mode1_per_mode0"] = bench::Median(mode1) / bench::Median(mode0);
  }
}

void BM_RayTraceSceneA(benchmark::State& state) { RunScene(state, SceneA()); }
void BM_RayTraceSceneB(benchmark::State& state) { RunScene(state, SceneB()); }
BENCHMARK(BM_RayTraceSceneA)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RayTraceSceneB)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ZBufferModeSceneA)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
