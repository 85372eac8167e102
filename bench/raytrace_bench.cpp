// The ray tracer's whole pictures against POV-Ray on the same scenes,
// anti-aliasing off. Scene A: a floor square of 40,000 units, a cube of
// 2,000 on it, one shadow-casting point light at (3000, -4000, 8000), eye
// (0, -8000, 6000) looking at the origin with a horizontal field of view of
// 54 degrees. Scene B: a terrain of 100 x 100 squares of 100 units split
// into 20,000 triangles, heights within +-600, the same light, eye
// (0, -9000, 7000). Both renderers trace one ray through every pixel
// centre with the same camera, light and materials, so that their pictures
// agree but for the edges of faces and shadows.
//
// BM_RayTraceSceneA/B, one thread each, 640 x 480 (median of five
// renderings each): ours_rays_per_cpu_s, camera rays over the CPU-seconds
// from the start of tracing (status 3) to the end of the pixel loop;
// povray_rays_per_cpu_s, its "Rays:" count over its trace CPU-seconds
// (+WT1); ratio = ours / povray (at least 0.9 on A and 0.8 on B);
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
// 1: ours no slower); psnr_db and max_column_diff as above.
//
// Render mode 1 on scene A against mode 0 in the same run (median of five
// each): mode1_pixels_per_cpu_s counts the CPU-seconds of the Z-buffer pass
// (status 1 to 2) and of the pixel loop (status 3 to the end),
// mode0_pixels_per_cpu_s those of the pixel loop; the scene build, which
// both do alike, is left out of both. mode1_per_mode0 = mode 1 / mode 0
// (at least 1); one thread each.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "platform/cpu_count.h"
#include "platform/testing/scratch_folder.h"
#include "render/engine/render_engine.h"

namespace {

using geometry::PrimitiveRecord;
using render::engine::CRtVector;
using render::engine::RenderEngine;

constexpr int kWidth = 640, kHeight = 480, kRuns = 5;
constexpr int kWideWidth = 1600, kWideHeight = 1200;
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

// A picture's rows top first, R, G, B.
using Rgb = std::vector<std::uint8_t>;

Rgb PictureRgb(const exchange::raster::CDibImage& image) {
  Rgb rgb(static_cast<std::size_t>(image.width()) * image.height() * 3);
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < image.width(); ++i) {
      exchange::raster::PixelColor c;
      image.GetPixel(i, j, &c);
      std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(j) * image.width() + i) * 3;
      p[0] = c.red, p[1] = c.green, p[2] = c.blue;
    }
  return rgb;
}

struct Rendering {
  double rays_per_cpu_s = -1;  // camera rays (pixels) per CPU-second of tracing
  double setup_s = -1;         // our scene build; POV-Ray's parse and bounding
  double wall_s = -1;          // the whole rendering as the user waits for it
  Rgb picture;
};

struct Camera {
  CRtVector eye, right, up, direction;  // POV-Ray's camera vectors
};

// Our rendering of the scene in a render mode on `threads` threads; mode 1
// counts its Z-buffer pass in the tracing time. The camera vectors of the
// rendering go to *camera.
Rendering RenderOurs(const Scene& scene, int mode, int threads, int width, int height,
                     Camera* camera = nullptr) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(200000);
  render::MaterialRecord grey;
  render::InitMaterial(&grey);
  grey.Diffuse = {0, 200, 200, 200};
  grey.Ambient = 0.2;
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
  engine.CreatePicture(&window, &doc, width, height, 24);
  engine.window = &window;
  engine.threads = threads;
  engine.screen_width = width;
  engine.screen_height = height;
  engine.render_right = width - 1;
  engine.render_bottom = height - 1;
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
      35 * std::tan(27 * std::numbers::pi / 180) / (width / 2.0);
  // Rays through the pixel centres, as POV-Ray casts them.
  engine.offset_x = 0.5;
  engine.offset_y = -0.5;
  engine.mode = mode;
  const auto start = std::chrono::steady_clock::now();
  engine.RayTrace();
  Rendering out;
  out.wall_s = bench::SecondsSince(start);
  double trace = window.trace_end - window.trace_start;
  if (mode == render::engine::kModeZBuffer) trace += window.build_start - window.zbuffer_start;
  out.rays_per_cpu_s = static_cast<double>(width) * height / std::max(trace, 1e-9);
  out.setup_s = window.trace_start - window.build_start;
  out.picture = PictureRgb(engine.picture);
  if (camera != nullptr) {
    camera->eye = engine.eye;
    camera->right = engine.CameraToWorld({width * engine.pixel_width, 0, 0});
    camera->up = engine.CameraToWorld({0, height * engine.pixel_height, 0});
    camera->direction = engine.CameraToWorld({0, 0, engine.focal_distance});
  }
  return out;
}

std::string PovVector(const CRtVector& v) {
  std::ostringstream out;
  out.precision(17);
  out << "<" << v.x << "," << v.y << "," << v.z << ">";
  return out.str();
}

// POV-Ray on the same scene with the same camera on `threads` threads.
// Empty (wall_s -1) when it is not installed or fails.
Rendering RenderPovray(const Scene& scene, const Camera& camera, int threads, int width,
                       int height, const std::filesystem::path& folder) {
  if (access("/usr/bin/povray", X_OK) != 0) return {};
  const auto pov = folder / "scene.pov";
  const auto picture = folder / "scene.bmp";
  {
    std::ofstream out(pov);
    out << "#version 3.7;\nglobal_settings { assumed_gamma 1.0 ambient_light rgb 1 }\n"
        << "camera { perspective location " << PovVector(camera.eye) << " direction "
        << PovVector(camera.direction) << " right " << PovVector(camera.right) << " up "
        << PovVector(camera.up) << " }\n"
        << "light_source { " << PovVector(kLight) << " color rgb 1 }\n"
        << "#declare M = texture { pigment { color rgb " << 200 / 255.0
        << " } finish { ambient 0.2 diffuse 1 brilliance 1 } }\n"
        << "mesh {\n";
    for (const Polygon& face : scene.faces) {
      for (std::size_t i = 1; i + 1 < face.points.size(); ++i)
        out << "triangle { " << PovVector(face.points[0]) << ", " << PovVector(face.points[i])
            << ", " << PovVector(face.points[i + 1]) << " }\n";
    }
    out << "texture { M } }\n";
  }
  const std::string command = "/usr/bin/povray -D +WT" + std::to_string(threads) + " -A +FB +W" +
                              std::to_string(width) + " +H" + std::to_string(height) +
                              " File_Gamma=1.0 +I" + pov.string() + " +O" + picture.string() +
                              " 2>&1";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pclose(pipe) != 0) return {};
  Rendering out;
  out.wall_s = bench::SecondsSince(start);
  auto cpu_after = [&](const std::string& label) {
    const std::regex pattern(label + "[^\\n]*\\n[^\\n]*with ([0-9.]+) CPU-seconds");
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stod(m[1]) : -1.0;
  };
  std::smatch rays;
  if (!std::regex_search(text, rays, std::regex("Rays:\\s+([0-9]+)"))) return {};
  const double trace = cpu_after("Trace Time:");
  if (trace > 0) out.rays_per_cpu_s = std::stod(rays[1]) / trace;
  out.setup_s = std::max(0.0, cpu_after("Parse Time:")) + std::max(0.0, cpu_after("Bounding Time:"));
  exchange::raster::CDibImage image;
  if (!image.Load(picture) || image.width() != width || image.height() != height) return {};
  out.picture = PictureRgb(image);
  return out;
}

// The peak signal-to-noise ratio of one picture against the other, in dB
// (99 for equal pictures), and the largest mean absolute difference of a
// column over its pixels and channels.
std::pair<double, double> ComparePictures(const Rgb& ours, const Rgb& peer, int width,
                                          int height) {
  if (ours.size() != peer.size() || ours.empty()) return {0, 255};
  double squares = 0, worst_column = 0;
  for (int i = 0; i < width; ++i) {
    double column = 0;
    for (int j = 0; j < height; ++j)
      for (int ch = 0; ch < 3; ++ch) {
        const std::size_t at = (static_cast<std::size_t>(j) * width + i) * 3 + ch;
        const double d = std::abs(static_cast<int>(ours[at]) - static_cast<int>(peer[at]));
        squares += d * d;
        column += d;
      }
    worst_column = std::max(worst_column, column / (3.0 * height));
  }
  const double mse = squares / static_cast<double>(ours.size());
  return {mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0, worst_column};
}

void ReportPictures(benchmark::State& state, const Rgb& ours, const Rgb& peer, int width,
                    int height) {
  const auto [psnr, column] = ComparePictures(ours, peer, width, height);
  state.counters["psnr_db"] = psnr;
  state.counters["max_column_diff"] = column;
}

void RunScene(benchmark::State& state, const Scene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  for (auto _ : state) {
    std::vector<double> ours, build, peer, parse;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kRuns; ++run) {
      Camera camera;
      Rendering mine = RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight, &camera);
      ours.push_back(mine.rays_per_cpu_s);
      build.push_back(mine.setup_s);
      Rendering theirs = RenderPovray(scene, camera, 1, kWidth, kHeight, folder);
      peer.push_back(theirs.rays_per_cpu_s);
      parse.push_back(theirs.setup_s);
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["ours_rays_per_cpu_s"] = bench::Median(ours);
    state.counters["ours_build_s"] = bench::Median(build);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_rays_per_cpu_s"] = p;
      state.counters["povray_parse_bound_s"] = bench::Median(parse);
      state.counters["ratio"] = bench::Median(ours) / p;
      ReportPictures(state, our_picture, peer_picture, kWidth, kHeight);
    }
  }
}

void RunSceneOnAllCores(benchmark::State& state, const Scene& scene) {
  const platform::testing::ScratchFolder scratch("raytrace_bench");
  const std::filesystem::path& folder = scratch.path();
  const int threads = platform::UsableProcessors();
  for (auto _ : state) {
    std::vector<double> ours, peer;
    Rgb our_picture, peer_picture;
    for (int run = 0; run < kRuns; ++run) {
      Camera camera;
      Rendering mine = RenderOurs(scene, render::engine::kModeRayTrace, threads, kWideWidth,
                                  kWideHeight, &camera);
      ours.push_back(mine.wall_s);
      Rendering theirs = RenderPovray(scene, camera, threads, kWideWidth, kWideHeight, folder);
      peer.push_back(theirs.wall_s);
      our_picture = std::move(mine.picture);
      peer_picture = std::move(theirs.picture);
    }
    state.counters["threads"] = threads;
    state.counters["ours_wall_s"] = bench::Median(ours);
    const double p = bench::Median(peer);
    if (p > 0) {
      state.counters["povray_wall_s"] = p;
      state.counters["wall_ratio"] = p / bench::Median(ours);
      ReportPictures(state, our_picture, peer_picture, kWideWidth, kWideHeight);
    }
  }
}

void BM_ZBufferModeSceneA(benchmark::State& state) {
  const Scene scene = SceneA();
  for (auto _ : state) {
    std::vector<double> mode0, mode1;
    for (int run = 0; run < kRuns; ++run) {
      mode0.push_back(
          RenderOurs(scene, render::engine::kModeRayTrace, 1, kWidth, kHeight).rays_per_cpu_s);
      mode1.push_back(
          RenderOurs(scene, render::engine::kModeZBuffer, 1, kWidth, kHeight).rays_per_cpu_s);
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

void BM_RayTraceAllCoresSceneA(benchmark::State& state) { RunSceneOnAllCores(state, SceneA()); }
void BM_RayTraceAllCoresSceneB(benchmark::State& state) { RunSceneOnAllCores(state, SceneB()); }
BENCHMARK(BM_RayTraceAllCoresSceneA)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RayTraceAllCoresSceneB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
