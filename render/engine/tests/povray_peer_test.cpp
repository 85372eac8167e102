// Whole pictures against POV-Ray: each fixture is written both as drawing
// records and as an equivalent POV-Ray scene, both trace the same ray
// through every pixel centre, and the pictures agree per channel within a
// few units on nearly all pixels off the edges of faces and shadows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;
using render::testing::TempFolder;

// For each fixture the test first renders with the engine, which also leaves the camera's vectors
// in the test object, then writes a POV-Ray scene from those vectors, runs the program and reads
// its picture back. A second walk over the engine's primary rays gives a face number per pixel,
// and the comparison uses it to leave out pixels beside a border. The order matters: RenderPovray
// reads the camera that RenderOurs stored. Pictures and face tables are kW × kH with the top row
// first, so pixel (i, j) is entry j * kW + i, times 3 for colour channels.
constexpr int kW = 640, kH = 480;

// No stop is ever requested and the resume position is column 0, row 0, so one RayTrace call
// covers the whole picture. The message calls return 1 at once instead of waiting for a user.
class NoStopWindow : public RenderWindow {
 public:
  bool StopRequested() const override { return false; }
  int ResumeColumn() const override { return 0; }
  int ResumeRow() const override { return 0; }
  void SetResumePosition(int, int) override {}
  void PostStatus(int) override {}
  void InvalidateRow(int) override {}
  void InvalidateAll() override {}
  int ShowErrorLog(const std::string&, int) override { return 1; }
  int ShowMessageBox(std::string_view, int) override { return 1; }
};

struct Face {
  std::vector<Point> points;
  // Counted from 1, as in the drawing's material table; Fixture::materials is therefore indexed
  // with material - 1.
  int material;
};
struct Material {
  int r, g, b;
  double ambient, reflectivity;
};
struct Light {
  int kind;  // 1 parallel, 2 point
  // `to` gives a parallel light its direction; the POV-Ray scene leaves it out for a point light.
  Point at, to;
};
struct Fixture {
  const char* name;
  std::vector<Face> faces;
  std::vector<Material> materials;  // material i + 1
  std::vector<Light> lights;
  Point eye, target;
};

std::string Pov(const Point& p) {
  std::ostringstream out;
  // 17 significant digits bring any double back exactly, so both programs work from the same
  // coordinates.
  out.precision(17);
  out << "<" << p.x << "," << p.y << "," << p.z << ">";
  return out.str();
}
std::string Pov(const CRtVector& p) { return Pov(Point{p.x, p.y, p.z}); }

// Reads a binary PPM of 8-bit channels (comment lines allowed) into rows
// of R, G, B.
bool ReadPpm(const std::filesystem::path& path, std::vector<std::uint8_t>* rgb) {
  std::ifstream in(path, std::ios::binary);
  // A token starting with # is dropped with the rest of its line. When the input runs out the
  // token is empty, which the header check below rejects.
  auto token = [&in]() {
    std::string t;
    while (in >> t) {
      if (t[0] != '#') return t;
      std::string rest;
      std::getline(in, rest);
    }
    return std::string();
  };
  const std::string magic = token();
  const std::string w = token(), h = token(), max = token();
  // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace freely
  // here could swallow pixel bytes whose values are 9, 10 or 32.
  in.get();
  if (magic != "P6" || w != std::to_string(kW) || h != std::to_string(kH) || max != "255")
    return false;
  rgb->resize(static_cast<std::size_t>(kW) * kH * 3);
  in.read(reinterpret_cast<char*>(rgb->data()), static_cast<std::streamsize>(rgb->size()));
  // Fewer than 640 × 480 × 3 = 921,600 bytes sets the stream's fail bit, so a picture cut short is
  // refused.
  return static_cast<bool>(in);
}

class PovrayPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A peer that is missing fails the test: it must not pass unchecked.
    ASSERT_EQ(access("/usr/bin/povray", X_OK), 0)
        << "POV-Ray (the Debian package povray) is not installed";
  }

  // Renders the fixture with the engine: the picture's rows top first,
  // R, G, B; and the face each pixel's primary ray hits.
  void RenderOurs(const Fixture& f, std::vector<std::uint8_t>* rgb, std::vector<int>* faces) {
    // The fatal ASSERT macros leave with a plain return, which is why this method returns void and
    // hands its results back through the pointers and the camera members.
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    auto& tables = doc.reference_expansion().tables;
    for (std::size_t i = 0; i < f.materials.size(); ++i) {
      const Material& m = f.materials[i];
      MaterialRecord record;
      InitMaterial(&record);
      record.Diffuse = {0, std::uint8_t(m.r), std::uint8_t(m.g), std::uint8_t(m.b)};
      record.Ambient = m.ambient;
      record.Reflectivity = m.reflectivity;
      RecordToBytes(record, tables.material(static_cast<int>(i) + 1));
    }
    // The box starts inside out, so the first point replaces both corners.
    Point lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const Face& face : f.faces) {
      auto records = Contour(face.points);
      records[0].set_material(static_cast<std::uint8_t>(face.material));
      doc.AddPrimitive(static_cast<int>(records.size()), records.data());
      for (const Point& p : face.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    }
    for (std::size_t i = 0; i < f.lights.size(); ++i) {
      const Light& l = f.lights[i];
      LightRecord light;
      InitLight(&light);
      light.Kind = l.kind;
      light.Enabled = 1;
      light.CastsShadow = 1;
      light.ShadowCoefficient = 1.0;
      light.Diffuse = {0, 255, 255, 255};
      light.Specular = {0, 0, 0, 0};
      light.Intensity = 1;
      light.Kc = 1, light.Kl = 0, light.Kq = 0;
      RecordToBytes(light, tables.light(static_cast<int>(i) + 1));
      // A light is drawn as a header and two edges, three records counting the header. The header
      // holds the light's number from 1, which must match the row of the light table filled just
      // above.
      std::vector<PrimitiveRecord> records(3);
      records[0].set_type(geometry::OBJ_LIGHT);
      records[0].set_nrec(3);
      records[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(i + 1));
      records[1] = Edge(l.at, l.to);
      records[2] = Edge(l.at, l.to);
      doc.AddPrimitive(3, records.data());
    }
    // Only faces count towards the extents: the knife edge's light at z = 5000 does not widen
    // them.
    double* e = doc.extents();
    e[0] = lo.x, e[1] = lo.y, e[2] = lo.z, e[3] = hi.x, e[4] = hi.y, e[5] = hi.z;

    RenderEngine engine;
    NoStopWindow window;
    ASSERT_EQ(engine.CreatePicture(&window, &doc, kW, kH, 24), 1);
    engine.window = &window;
    Camera(f, &engine);
    ASSERT_EQ(engine.RayTrace(), 1);
    rgb->assign(static_cast<std::size_t>(kW) * kH * 3, 0);
    for (int j = 0; j < kH; ++j)
      for (int i = 0; i < kW; ++i) {
        exchange::raster::PixelColor c;
        engine.picture.GetPixel(i, j, &c);
        std::uint8_t* p = rgb->data() + (static_cast<std::size_t>(j) * kW + i) * 3;
        p[0] = c.red, p[1] = c.green, p[2] = c.blue;
      }
    // The face-ID picture, from the same primary rays.
    ASSERT_EQ(engine.BuildScene(), 1);
    faces->assign(static_cast<std::size_t>(kW) * kH, -1);
    for (int j = 0; j < kH; ++j)
      for (int i = 0; i < kW; ++i) {
        // The width is even, so no ray runs through the exact middle: column 319 lies at −0.5
        // pixel and column 320 at +0.5. These formulas must stay in step with the offsets set in
        // Camera, or the face numbers would belong to other rays than the picture.
        const CRtVector d = engine.CameraToWorld(
            {(i + 0.5 - kW / 2) * engine.pixel_width, (kH / 2 - j - 0.5) * engine.pixel_height,
             engine.focal_distance});
        GridWalk walk;
        int inside = 0;
        // A ray that misses the grid keeps the −1 set above.
        if (!engine.EnterGrid(engine.eye, d, &walk, &inside)) continue;
        CRtVector p, local;
        double distance = 0;
        (*faces)[static_cast<std::size_t>(j) * kW + i] =
            engine.FindNearestFace(&p, &local, engine.eye, d, d.Dot(d), engine.eye.Dot(engine.eye),
                                   &walk, &distance, -1);
      }
    engine.FreeScene();
    // Right and up span the whole picture, not one pixel, since POV-Ray takes its image plane's
    // size from them. Passing them through the engine's own transform gives POV-Ray the camera the
    // engine used, rather than one computed separately.
    camera_right_ = engine.CameraToWorld({kW * engine.pixel_width, 0, 0});
    camera_up_ = engine.CameraToWorld({0, kH * engine.pixel_height, 0});
    camera_direction_ = engine.CameraToWorld({0, 0, engine.focal_distance});
  }

  // A pinhole at the eye looking at the target, horizontal field of view
  // 54°, rays through the pixel centres.
  static void Camera(const Fixture& f, RenderEngine* engine) {
    engine->eye = {f.eye.x, f.eye.y, f.eye.z};
    engine->target = {f.target.x, f.target.y, f.target.z};
    CRtVector fwd = engine->target - engine->eye;
    fwd.Normalize();
    // The view must not be parallel to the z axis: the cross product would be zero and give no
    // right vector.
    CRtVector r = fwd.Cross({0, 0, 1});
    r.Normalize();
    const CRtVector u = r.Cross(fwd);
    // The negated terms, u.x and r.y, are zero when the eye and target share the same x, as in the
    // first two fixtures. Only the mirror fixture, looking from x = 500 to x = 0, tests these
    // signs.
    engine->rotation_a = {r.x, -u.x, fwd.x};
    engine->rotation_b = {-r.y, u.y, fwd.y};
    engine->rotation_c = {r.z, u.z, fwd.z};
    engine->focal_distance = 35;
    // Half the picture's width on the plane at distance 35 is 35 × tan 27° ≈ 17.83; spread over
    // 320 columns, that makes a pixel about 0.0557 wide.
    engine->pixel_width = engine->pixel_height = 35 * std::tan(27 * std::numbers::pi / 180) / (kW / 2.0);
    engine->offset_x = 0.5;   // px = (i + 0.5 − hw) × pixel width
    engine->offset_y = -0.5;  // py = (hh − j − 0.5) × pixel height
    engine->render_right = kW - 1;
    engine->render_bottom = kH - 1;
  }

  bool RenderPovray(const Fixture& f, const std::filesystem::path& folder,
                    std::vector<std::uint8_t>* rgb) {
    const auto pov = folder / "scene.pov";
    {
      // The stream lives in its own block so that the scene is flushed and closed before POV-Ray
      // opens it.
      std::ofstream out(pov);
      // A gamma of 1.0 here and in File_Gamma on the command line keeps the channels linear, so
      // they compare directly with the engine's bytes.
      out << "#version 3.7;\nglobal_settings { assumed_gamma 1.0 ambient_light rgb 1 "
             "max_trace_level 10 }\n"
          << "camera { perspective location " << Pov(Point{f.eye.x, f.eye.y, f.eye.z})
          << " direction " << Pov(camera_direction_) << " right " << Pov(camera_right_)
          << " up " << Pov(camera_up_) << " }\n";
      for (const Light& l : f.lights) {
        out << "light_source { " << Pov(l.at) << " color rgb 1";
        if (l.kind == 1) out << " parallel point_at " << Pov(l.to);
        out << " }\n";
      }
      for (const Face& face : f.faces) {
        const Material& m = f.materials[static_cast<std::size_t>(face.material - 1)];
        // POV-Ray wants the outline closed by repeating the first point, and the count includes
        // it: a square is written with 5 points.
        out << "polygon { " << face.points.size() + 1;
        for (const Point& p : face.points) out << ", " << Pov(p);
        out << ", " << Pov(face.points[0]) << " pigment { color rgb <" << m.r / 255.0 << ","
            << m.g / 255.0 << "," << m.b / 255.0 << "> } finish { ambient " << m.ambient
            << " diffuse 1 brilliance 1 reflection " << m.reflectivity << " } }\n";
      }
    }
    const auto out = folder / "scene.ppm";
    // -A turns antialiasing off, leaving one ray per pixel as in our picture; +FP asks for the PPM
    // format that ReadPpm takes.
    const std::string command = "/usr/bin/povray -D +WT1 -A +FP +W" + std::to_string(kW) +
                                " +H" + std::to_string(kH) + " File_Gamma=1.0 +I" +
                                pov.string() + " +O" + out.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    return ReadPpm(out, rgb);
  }

  // The share of pixels off edges whose channels differ by more than
  // `tolerance`; writes the difference picture when it is too large.
  double Mismatch(const Fixture& f, const std::vector<std::uint8_t>& ours,
                  const std::vector<std::uint8_t>& peer, const std::vector<int>& faces,
                  int tolerance, const std::filesystem::path& keep) {
    auto at = [](int i, int j) { return static_cast<std::size_t>(j) * kW + i; };
    int compared = 0, differing = 0;
    std::vector<std::uint8_t> diff(ours.size(), 0);
    // The outermost pixels are skipped because the 3 × 3 neighbourhood would reach outside the
    // picture.
    for (int j = 1; j < kH - 1; ++j) {
      for (int i = 1; i < kW - 1; ++i) {
        bool edge = false;
        for (int dj = -1; dj <= 1 && !edge; ++dj)
          for (int di = -1; di <= 1 && !edge; ++di) {
            if (faces[at(i + di, j + dj)] != faces[at(i, j)]) edge = true;
            // Shadow and mirror edges: a jump in our own picture.
            for (int ch = 0; ch < 3; ++ch)
              if (std::abs(ours[at(i + di, j + dj) * 3 + ch] - ours[at(i, j) * 3 + ch]) > 12)
                edge = true;
          }
        if (edge) continue;
        ++compared;
        bool differs = false;
        for (int ch = 0; ch < 3; ++ch) {
          const int d = std::abs(ours[at(i, j) * 3 + ch] - peer[at(i, j) * 3 + ch]);
          // Differences are magnified to be visible: 3 units show as 48, and 16 or more as full
          // brightness. Pixels skipped as edges stay black.
          diff[at(i, j) * 3 + ch] = static_cast<std::uint8_t>(std::min(255, d * 16));
          if (d > tolerance) differs = true;
        }
        if (differs) ++differing;
      }
    }
    // With nothing compared the share is 1, so an empty comparison fails instead of passing.
    const double share = compared == 0 ? 1.0 : static_cast<double>(differing) / compared;
    // Most of the picture is compared, not only a sliver between edges.
    EXPECT_GT(compared, kW * kH / 2) << f.name;
    // Keep this limit equal to the one the test puts on the returned share, so that a failing
    // fixture also leaves its picture.
    if (share > 0.01) {
      std::ofstream out(keep, std::ios::binary);
      out << "P6\n" << kW << " " << kH << "\n255\n";
      out.write(reinterpret_cast<const char*>(diff.data()), static_cast<std::streamsize>(diff.size()));
      ADD_FAILURE() << f.name << ": difference picture kept in " << keep;
    }
    return share;
  }

  CRtVector camera_right_, camera_up_, camera_direction_;
};

// `s` is half the side: Cube(0, 0, 600, 2) spans −600 to 600 in x and y and 0 to 1200 in z. The
// bottom is left out, as it would lie in the floor's plane z = 0. Each outline runs
// counterclockwise seen from outside.
std::vector<Face> Cube(double x, double y, double s, int material) {
  const double a = x - s, b = x + s, c = y - s, d = y + s, z0 = 0, z1 = 2 * s;
  return {{{{a, c, z1}, {b, c, z1}, {b, d, z1}, {a, d, z1}}, material},
          {{{a, c, z0}, {b, c, z0}, {b, c, z1}, {a, c, z1}}, material},
          {{{b, d, z0}, {a, d, z0}, {a, d, z1}, {b, d, z1}}, material},
          {{{b, c, z0}, {b, d, z0}, {b, d, z1}, {b, c, z1}}, material},
          {{{a, d, z0}, {a, c, z0}, {a, c, z1}, {a, d, z1}}, material}};
}

TEST_F(PovrayPeerTest, FixturesAgreeOffTheEdges) {
  const Face floor{{{-4000, -4000, 0}, {4000, -4000, 0}, {4000, 4000, 0}, {-4000, 4000, 0}}, 1};
  std::vector<Fixture> fixtures;
  // The knife edge: one square whose edge runs through the picture's
  // middle; both must put it in the same pixel column.
  fixtures.push_back({"knife edge",
                      {{{{0, -3000, 0}, {3000, -3000, 0}, {3000, 3000, 0}, {0, 3000, 0}}, 1}},
                      {{200, 180, 160, 0.3, 0}},
                      {{2, {1000, -2000, 5000}, {0, 0, 0}}},
                      {0, -1, 6000},
                      {0, 0, 0}});
  Fixture point{"point light and cube", {floor}, {{200, 200, 200, 0.2, 0}, {60, 120, 220, 0.2, 0}},
                {{2, {1500, -2000, 4000}, {0, 0, 0}}}, {0, -6000, 4000}, {0, 0, 300}};
  for (const Face& f : Cube(0, 0, 600, 2)) point.faces.push_back(f);
  fixtures.push_back(point);
  // The wall at y = 2000 uses material 3, the only one that reflects (0.5), so this fixture alone
  // compares mirrored rays.
  Fixture mirror{"parallel light and mirror",
                 {floor, {{{-3000, 2000, 0}, {3000, 2000, 0}, {3000, 2000, 3000}, {-3000, 2000, 3000}}, 3}},
                 {{200, 200, 200, 0.2, 0}, {220, 60, 60, 0.2, 0}, {40, 40, 40, 0.1, 0.5}},
                 {{1, {2000, -3000, 5000}, {0, 0, 0}}},
                 {500, -6000, 3000},
                 {0, 0, 600}};
  for (const Face& f : Cube(-800, 0, 500, 2)) mirror.faces.push_back(f);
  fixtures.push_back(mirror);

  TempFolder folder;
  for (const Fixture& f : fixtures) {
    std::vector<std::uint8_t> ours, peer;
    std::vector<int> faces;
    RenderOurs(f, &ours, &faces);
    ASSERT_TRUE(RenderPovray(f, folder.path(), &peer)) << f.name;
    const auto keep = std::filesystem::temp_directory_path() /
                      (std::string("povray_diff_") + std::to_string(getpid()) + ".ppm");
    EXPECT_LE(Mismatch(f, ours, peer, faces, 3, keep), 0.01) << f.name;
    // The name is the key to this check: renaming the fixture in one place only would silently
    // skip it.
    if (std::string(f.name) == "knife edge") {
      // Along the middle row: the first lit column is the same.
      auto first_lit = [&](const std::vector<std::uint8_t>& rgb) {
        const int j = kH / 2;
        for (int i = 0; i < kW; ++i)
          if (rgb[(static_cast<std::size_t>(j) * kW + i) * 3] > 20) return i;
        return -1;
      };
      EXPECT_EQ(first_lit(ours), first_lit(peer));
      // Two pictures with no lit pixel would agree at −1, and two lit from the left border at 0;
      // both are ruled out here.
      EXPECT_GT(first_lit(ours), 0);
    }
  }
}

}  // namespace
}  // namespace render::engine
