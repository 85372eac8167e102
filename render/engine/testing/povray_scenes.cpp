/*
 * Builds scenes of plain polygons, renders the same scene with this engine and with the POV-Ray
 * program, and measures how far the two pictures differ. A scene first goes through RenderOurs,
 * which turns it into a drawing, traces it and can hand back the camera it used; RenderPovray
 * needs that camera, so it runs second. It writes the scene as text, runs the program as a child
 * process and reads times and ray counts out of what the child prints. Both give their picture as
 * packed RGB bytes, which ComparePictures and ColumnMeans then read.
 */
#include "render/engine/testing/povray_scenes.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "render/engine/render_engine.h"

namespace render::engine::testing {
namespace {

using geometry::PrimitiveRecord;

const CRtVector kLight(3000, -4000, 8000);
constexpr const char* kPovray = "/usr/bin/povray";

// CPU time of the whole process, summed over its threads: four threads busy for one second add
// four seconds. Rates based on it therefore stay comparable between thread counts.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the stages of a rendering by the statuses it posts.
// The process's resident memory in bytes (/proc/self/status), or -1.
double ResidentBytes() {
  // The kernel gives VmRSS in kB, hence the factor 1024; stod skips the blanks before the number
  // and stops at the unit.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  return -1;
}

// Stands in for a user's window during a measured rendering: it never asks to stop, resumes at 0,
// 0 and answers message boxes at once, so nothing waits for input. The statuses posted by the
// engine serve as its stopwatch.
class TimingWindow : public RenderWindow {
 public:
  bool StopRequested() const override { return false; }
  int ResumeColumn() const override { return 0; }
  int ResumeRow() const override { return 0; }
  void SetResumePosition(int, int) override {}
  void PostStatus(int code) override {
    if (code == 1) zbuffer_start = CpuSeconds();
    // The memory is read outside the timed spans.
    if (code == 2) {
      resident_at_build = ResidentBytes();
      build_start = CpuSeconds();
    }
    // The build's end is taken before the memory is read and the trace's start after it, so the
    // read counts toward neither.
    if (code == 3) {
      build_end = CpuSeconds();
      resident_at_trace = ResidentBytes();
      trace_start = CpuSeconds();
    }
    // Only the first status 5 sets the end; a later one would stretch the trace time.
    if (code == 5 && trace_end == 0) trace_end = CpuSeconds();
  }
  void InvalidateRow(int) override {}
  void InvalidateAll() override {}
  int ShowErrorLog(const std::string&, int) override { return 1; }
  int ShowMessageBox(std::string_view, int) override { return 1; }
  double zbuffer_start = 0, build_start = 0, build_end = 0, trace_start = 0, trace_end = 0;
  double resident_at_build = -1, resident_at_trace = -1;
};

// Adds one polygon as a head record followed by one edge record per vertex, so a triangle takes 4
// records. The head's count includes itself and must match the number of records passed on.
// Material 1 is the grey that RenderOurs stores in the document's table.
void AddFace(document::COrvaneDoc* doc, const ScenePolygon& face) {
  std::vector<PrimitiveRecord> records(1);
  records[0].set_type(geometry::OBJ_3DPOLY);
  records[0].set_nrec(static_cast<std::uint16_t>(face.points.size() + 1));
  records[0].set_material(1);
  records[0].bytes[17] = 1;
  for (std::size_t i = 0; i < face.points.size(); ++i) {
    const CRtVector& a = face.points[i];
    // The modulo closes the outline: the last edge runs back to point 0.
    const CRtVector& b = face.points[(i + 1) % face.points.size()];
    PrimitiveRecord edge{};
    edge.set_type(geometry::OBJ_3DLINE);
    edge.set_nrec(1);
    const double values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    // The edge's start fills bytes 16 to 39 of the record and its end bytes 40 to 63.
    for (int k = 0; k < 6; ++k) edge.Set<double>(16 + 8 * k, values[k]);
    records.push_back(edge);
  }
  doc->AddPrimitive(static_cast<int>(records.size()), records.data());
}

// Stores the light's values in the document's table at `slot` and adds a three-record primitive
// that refers to that slot; the position lies in the first line record. Each light needs a slot of
// its own, or a later one overwrites an earlier one's values.
void AddLight(document::COrvaneDoc* doc, int slot, const SceneLight& lamp) {
  LightRecord light;
  InitLight(&light);
  light.Kind = 2;
  light.Enabled = 1;
  light.CastsShadow = 1;
  light.ShadowCoefficient = 1.0;
  light.Diffuse = {0, 255, 255, 255};
  light.Intensity = lamp.intensity;
  // With these factors the attenuation 1 / (Kc + Kl·d + Kq·d²) is 1 at every distance, like that
  // of the POV-Ray lights written below, which are given no fading.
  light.Kc = 1, light.Kl = 0, light.Kq = 0;
  RecordToBytes(light, doc->reference_expansion().tables.light(slot));
  std::vector<PrimitiveRecord> records(3);
  records[0].set_type(geometry::OBJ_LIGHT);
  records[0].set_nrec(3);
  records[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(slot));
  for (int i = 1; i < 3; ++i) {
    records[i].set_type(geometry::OBJ_3DLINE);
    records[i].set_nrec(1);
  }
  const CRtVector& at = lamp.position;
  const double values[6] = {at.x, at.y, at.z, 0, 0, 0};
  for (int k = 0; k < 6; ++k) records[1].Set<double>(16 + 8 * k, values[k]);
  doc->AddPrimitive(3, records.data());
}

// Seventeen significant digits bring a double back exactly when it is read again, so corners
// shared by two triangles stay shared in the text.
std::string PovVector(const CRtVector& v) {
  std::ostringstream out;
  out.precision(17);
  out << "<" << v.x << "," << v.y << "," << v.z << ">";
  return out.str();
}

}  // namespace

// A cube with edges of 2000 standing on a square floor with sides of 40000: few faces, large areas
// of one shade and a hard shadow edge.
ComparisonScene SceneA() {
  ComparisonScene s;
  s.eye = {0, -8000, 6000};
  s.lights = {{kLight}};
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

// A wavy height field of 100 x 100 squares, each split into two triangles: 20000 faces. Neighbours
// compute a shared corner from the same i and j, so the surface has no cracks.
ComparisonScene SceneB() {
  ComparisonScene s;
  s.eye = {0, -9000, 7000};
  s.lights = {{kLight}};
  auto height = [](int i, int j) {
    return 600 * std::sin(i * 0.21) * std::cos(j * 0.17) * 0.9 + 60 * std::sin(i * j * 0.05);
  };
  auto point = [&](int i, int j) {
    return CRtVector((i - 50) * 100.0, (j - 50) * 100.0, height(i, j));
  };
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      s.faces.push_back({{point(i, j), point(i + 1, j), point(i + 1, j + 1)}});
      s.faces.push_back({{point(i, j), point(i + 1, j + 1), point(i, j + 1)}});
    }
  }
  return s;
}

// Four balls on a floor, each resting on it because its centre's height equals its radius. `faces`
// is an upper limit, except that the coarsest balls already give 4 x 8 + 1 = 33 faces. For 1000
// the loop stops at 8 stacks, since 9 would need 1152 triangles; the scene then has 4 x 224 + 1 =
// 897 faces.
ComparisonScene SceneC(int faces) {
  ComparisonScene s;
  s.eye = {0, -9000, 6000};
  s.lights = {{{3000, -4000, 8000}, 0.5}, {{-5000, -1500, 6000}, 0.5}};
  const double f = 6000;
  s.faces.push_back({{{-f, -f, 0}, {f, -f, 0}, {f, f, 0}, {-f, f, 0}}});
  // A sphere of `stacks` bands and twice as many slices has
  // 4 x stacks x (stacks - 1) triangles.
  int stacks = 2;
  while (4 * 4 * (stacks + 1) * stacks <= faces - 1) ++stacks;
  const int slices = 2 * stacks;
  struct Ball {
    CRtVector centre;
    double radius;
  };
  const Ball balls[4] = {{{-2200, -1800, 1400}, 1400},
                         {{2000, -1500, 1200}, 1200},
                         {{-1500, 2200, 1600}, 1600},
                         {{2400, 2400, 1000}, 1000}};
  for (const Ball& ball : balls) {
    auto point = [&](int band, int slice) {
      // Both poles are returned exactly, whatever the slice; computed from sine and cosine, they
      // would come out slightly different for each slice.
      if (band == 0) return ball.centre + CRtVector(0, 0, ball.radius);
      if (band == stacks) return ball.centre - CRtVector(0, 0, ball.radius);
      const double polar = std::numbers::pi * band / stacks;
      // The modulo gives the last slice the very points of slice 0, so the ball closes without a
      // gap from rounding.
      const double azimuth = 2 * std::numbers::pi * (slice % slices) / slices;
      return ball.centre + CRtVector(std::sin(polar) * std::cos(azimuth),
                                     std::sin(polar) * std::sin(azimuth), std::cos(polar))
                               .Scaled(ball.radius);
    };
    // Wound outward: counter-clockwise seen from outside.
    for (int band = 0; band < stacks; ++band)
      for (int slice = 0; slice < slices; ++slice) {
        const CRtVector a = point(band, slice), b = point(band + 1, slice),
                        c = point(band + 1, slice + 1), d = point(band, slice + 1);
        // At the top pole a and d are the same point, and at the bottom pole b and c are. The
        // triangle that would have no area is left out there, so the first and last bands have one
        // triangle per slice and the others two.
        if (band > 0) s.faces.push_back({{a, b, d}});
        if (band + 1 < stacks) s.faces.push_back({{b, c, d}});
      }
  }
  return s;
}

// A height field with sides of 10000, as fine as `faces` allows: n x n squares of two triangles.
// For 1000 faces n becomes 22, which gives 968, since 23 would need 1058. Below 8 faces n stays 1
// and the scene has two.
ComparisonScene SceneD(int faces) {
  ComparisonScene s;
  s.eye = {0, -9000, 6000};
  s.lights = {{{3000, -4000, 8000}, 0.5}, {{-5000, -1500, 6000}, 0.5}};
  int n = 1;
  while (2 * (n + 1) * (n + 1) <= faces) ++n;
  const double side = 10000, step = side / n;
  auto point = [&](int i, int j) {
    const double x = i * step - side / 2, y = j * step - side / 2;
    return CRtVector(x, y, 500 * std::sin(x * 0.0011) * std::cos(y * 0.0007) +
                               200 * std::sin((x + y) * 0.0031));
  };
  // The cast comes first so that the whole product is computed as size_t, not as int.
  s.faces.reserve(static_cast<std::size_t>(2) * n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      s.faces.push_back({{point(i, j), point(i + 1, j), point(i + 1, j + 1)}});
      s.faces.push_back({{point(i, j), point(i + 1, j + 1), point(i, j + 1)}});
    }
  return s;
}

// Packs the image as three bytes a pixel, red first, row after row with no padding, so pixel (i,
// j) starts at byte (j·width + i)·3.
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

// Fills a document from the scene, sets the engine up to look at the world's origin and times
// RayTrace. The eye must not lie straight above or below the origin: the view would be parallel to
// the z axis, and its cross product with that axis would have no length to normalize.
SceneRendering RenderOurs(const ComparisonScene& scene, int mode, int threads, int width,
                          int height, PovrayCamera* camera, PixelRayOffset offset) {
  document::COrvaneDoc doc;
  // The faces' records (a head and an edge a vertex), the lights' and room
  // to spare: the drawing grows by half once an addition leaves fewer than
  // 1000 records free, and a drawing grown by its last faces would hold
  // half as many records again as the scene.
  std::size_t records = 3 * scene.lights.size() + 2000;
  for (const ScenePolygon& face : scene.faces) records += face.points.size() + 1;
  doc.InitDrawingData(static_cast<int>(std::max<std::size_t>(records, 200000)));
  MaterialRecord grey;
  InitMaterial(&grey);
  grey.Diffuse = {0, 200, 200, 200};
  grey.Ambient = 0.2;
  RecordToBytes(grey, doc.reference_expansion().tables.material(1));
  CRtVector lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
  for (const ScenePolygon& face : scene.faces) {
    AddFace(&doc, face);
    for (const CRtVector& p : face.points) {
      lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
  }
  // Slots start at 1. Of a light's position only the height enters the extents, so a lamp off to
  // the side does not widen them.
  for (std::size_t i = 0; i < scene.lights.size(); ++i) {
    AddLight(&doc, static_cast<int>(i) + 1, scene.lights[i]);
    hi.z = std::max(hi.z, scene.lights[i].position.z);
  }
  double* e = doc.extents();
  e[0] = lo.x, e[1] = lo.y, e[2] = lo.z, e[3] = hi.x, e[4] = hi.y, e[5] = hi.z;

  RenderEngine engine;
  TimingWindow window;
  engine.CreatePicture(&window, &doc, width, height, 24);
  engine.window = &window;
  engine.threads = threads;
  engine.list_x = engine.list_y = engine.list_z = scene.grid;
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
  // Half the picture's width spans 27 degrees at the focal distance, which makes the horizontal
  // field 54 degrees. At a width of 640 a pixel measures 35 x 0.5095 / 320, about 0.0557. Pixels
  // are square, so the height only sets how much is seen vertically.
  engine.pixel_width = engine.pixel_height =
      35 * std::tan(27 * std::numbers::pi / 180) / (width / 2.0);
  engine.offset_x = offset.x;
  engine.offset_y = offset.y;
  engine.mode = mode;
  SceneRendering out;
  // Read once the document is filled and the picture created, so that the later readings can be
  // set against it.
  out.resident_before_bytes = ResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  engine.RayTrace();
  out.wall_s = SecondsSince(start);
  double trace = window.trace_end - window.trace_start;
  // In this mode the work between statuses 1 and 2 is counted as part of tracing.
  if (mode == kModeZBuffer) trace += window.build_start - window.zbuffer_start;
  out.trace_cpu_s = trace;
  // Counts one ray a pixel; shadow rays are not included. The lower limit avoids a division by
  // zero where the trace was too short to measure.
  out.rays_per_cpu_s = static_cast<double>(width) * height / std::max(trace, 1e-9);
  out.setup_s = window.build_end - window.build_start;
  out.resident_at_build_bytes = window.resident_at_build;
  out.resident_at_trace_bytes = window.resident_at_trace;
  out.picture = PictureRgb(engine.picture);
  if (camera != nullptr) {
    camera->eye = engine.eye;
    // POV-Ray's right and up vectors span the whole picture, not half of it or a single pixel. The
    // offset (0.5, -0.5) leaves the direction below straight ahead.
    camera->right = engine.CameraToWorld({width * engine.pixel_width, 0, 0});
    camera->up = engine.CameraToWorld({0, height * engine.pixel_height, 0});
    // POV-Ray's ray through a pixel centre is ours when its direction is
    // moved by our ray's offset from the centre.
    camera->direction =
        engine.CameraToWorld({(offset.x - 0.5) * engine.pixel_width,
                              (offset.y + 0.5) * engine.pixel_height, engine.focal_distance});
  }
  return out;
}

bool PovrayInstalled() { return access(kPovray, X_OK) == 0; }

// Renders the scene with the POV-Ray program, using `folder` for the scene file and the picture.
// An empty result is returned where the program is missing, fails, prints no ray count or leaves
// no picture of the size asked for.
SceneRendering RenderPovray(const ComparisonScene& scene, const PovrayCamera& camera, int threads,
                            int width, int height, const std::filesystem::path& folder) {
  if (!PovrayInstalled()) return {};
  const auto pov = folder / "scene.pov";
  const auto picture = folder / "scene.bmp";
  {
    // The inner block closes the stream, so the file is completely written before the child opens
    // it.
    std::ofstream out(pov);
    out << "#version 3.7;\nglobal_settings { assumed_gamma 1.0 ambient_light rgb 1 }\n"
        << "camera { perspective location " << PovVector(camera.eye) << " direction "
        << PovVector(camera.direction) << " right " << PovVector(camera.right) << " up "
        << PovVector(camera.up) << " }\n";
    for (const SceneLight& light : scene.lights)
      out << "light_source { " << PovVector(light.position) << " color rgb " << light.intensity
          << " }\n";
    // The same grey and ambient share as the material in RenderOurs. Gamma is 1 both here and for
    // the output file, so the bytes stay proportional to the light, as the engine's are.
    out << "#declare M = texture { pigment { color rgb " << 200 / 255.0
        << " } finish { ambient 0.2 diffuse 1 brilliance 1 } }\n"
        << "mesh {\n";
    for (const ScenePolygon& face : scene.faces) {
      // Splits the polygon into a fan around point 0: a square gives the triangles 0 1 2 and 0 2
      // 3. This covers the face exactly only if it is convex, as the faces of the scenes above
      // are.
      for (std::size_t i = 1; i + 1 < face.points.size(); ++i)
        out << "triangle { " << PovVector(face.points[0]) << ", " << PovVector(face.points[i])
            << ", " << PovVector(face.points[i + 1]) << " }\n";
    }
    out << "texture { M } }\n";
  }
  // The program itself, not a shell, is the child: its peak memory is then
  // the one wait4 reports.
  const std::vector<std::string> arguments = {kPovray,
                                              "-D",
                                              "+WT" + std::to_string(threads),
                                              "-A",
                                              "+FB",
                                              "+W" + std::to_string(width),
                                              "+H" + std::to_string(height),
                                              "File_Gamma=1.0",
                                              "+I" + pov.string(),
                                              "+O" + picture.string()};
  std::vector<char*> argv;
  // The pointers refer to the strings in `arguments`, which must stay unchanged until the child is
  // started. The list has to end with a null pointer.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int output[2];
  if (pipe(output) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output and error text go into the same pipe, whose text is searched for the statistics further
  // down.
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, kPovray, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its writing end before it reads: while that is open, read never
  // reports the end of the text. After a failed start no writer is left, so the loop ends at once.
  close(output[1]);
  std::string text;
  char buffer[4096];
  // The pipe is emptied before the child is waited for. The other way round, a child that prints
  // more than the pipe holds would block, and both would wait forever.
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  SceneRendering out;
  // Covers the program's whole run, with start, parsing and writing the picture, while RenderOurs
  // times RayTrace alone.
  out.wall_s = SecondsSince(start);
  // Linux reports ru_maxrss in kB.
  out.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024;
  // Finds the line with the label and takes the CPU seconds from the line after it, or -1 where
  // there are none. For the setup below, a missing stage counts as 0; a missing trace time stays
  // -1 and leaves the ray rate unset.
  auto cpu_after = [&](const std::string& label) {
    const std::regex pattern(label + "[^\\n]*\\n[^\\n]*with ([0-9.]+) CPU-seconds");
    std::smatch m;
    return std::regex_search(text, m, pattern) ? std::stod(m[1]) : -1.0;
  };
  std::smatch rays;
  if (!std::regex_search(text, rays, std::regex("Rays:\\s+([0-9]+)"))) return {};
  const double trace = cpu_after("Trace Time:");
  out.trace_cpu_s = trace;
  if (trace > 0) out.rays_per_cpu_s = std::stod(rays[1]) / trace;
  out.setup_s =
      std::max(0.0, cpu_after("Parse Time:")) + std::max(0.0, cpu_after("Bounding Time:"));
  exchange::raster::CDibImage image;
  if (!image.Load(picture) || image.width() != width || image.height() != height) return {};
  out.picture = PictureRgb(image);
  return out;
}

// Gives the peak signal-to-noise ratio in dB and the largest mean difference of any column. If
// every channel is off by 1, that is 48.13 dB and 1. The column value shows what the ratio
// averages away: one column of 640 off by 30 still gives 46.65 dB, but a column value of 30. Both
// pictures must be width x height; only their sizes are compared with each other.
PictureDifference ComparePictures(const Rgb& ours, const Rgb& peer, int width, int height) {
  // Pictures that cannot be compared get the worst values, so they cannot pass for a match.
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
  // Equal pictures would divide by zero; they get 99 dB.
  return {mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0, worst_column};
}

// The mean of all three channels down each column, from 0 to 255. A picture that does not fit the
// given size yields zeros, still one for each column.
std::vector<double> ColumnMeans(const Rgb& picture, int width, int height) {
  std::vector<double> means(static_cast<std::size_t>(std::max(width, 0)), 0.0);
  if (picture.size() != static_cast<std::size_t>(width) * height * 3 || height <= 0) return means;
  for (int i = 0; i < width; ++i) {
    double sum = 0;
    for (int j = 0; j < height; ++j)
      for (int ch = 0; ch < 3; ++ch)
        sum += picture[(static_cast<std::size_t>(j) * width + i) * 3 + ch];
    means[static_cast<std::size_t>(i)] = sum / (3.0 * height);
  }
  return means;
}

}  // namespace render::engine::testing
