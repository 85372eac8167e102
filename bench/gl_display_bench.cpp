// OpenGL display speed: 100,352 triangular faces (a 224 x 224 terrain grid
// as closed 3D polygons, one colour, lit) in a 1280 x 1024 perspective view,
// against a reference that draws the same triangles with the same matrices,
// light and depth test from one vertex array with one glDrawArrays in the
// same kind of context, in the same run. Aims (the ratios printed):
// - per_reference: one view paint (records walked, scene built, drawn,
//   read back and written to the view's image) at most 2 x (reference +
//   one read-back);
// - compiled_per_reference: one frame of a scene built once, as the
//   walk-through animation draws, at most 1.5 x the reference.
// Runs on the X server of ORV_GL_DISPLAY (scripts/bench.sh starts one);
// without an OpenGL context the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/terrain.h"
#include "display3d/gl_renderer.h"
#include "display3d/qt/qt_gl_context.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "view/qt/qpainter_canvas.h"

namespace {

constexpr int kGrid = 224;
constexpr int kWidth = 1280, kHeight = 1024;

QGuiApplication* Application() {
  static int argc = 1;
  static char name[] = "gl_display_bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = [] {
    if (const char* display = std::getenv("ORV_GL_DISPLAY"); display && *display) {
      setenv("DISPLAY", display, 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else if (!std::getenv("QT_QPA_PLATFORM")) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  return app.get();
}

struct Terrain {
  document::COrvaneDoc doc;
  view::ViewTransform view;
  std::vector<float> reference;  // x, y, z, nx, ny, nz per vertex

  Terrain() {
    const std::vector<bench::TerrainTriangle> tris = bench::TerrainTriangles(kGrid);
    bench::AddTerrain(doc, tris);
    for (const auto& t : tris) {
      const double ux = t[3] - t[0], uy = t[4] - t[1], uz = t[5] - t[2];
      const double vx = t[6] - t[0], vy = t[7] - t[1], vz = t[8] - t[2];
      double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= l;
      ny /= l;
      nz /= l;
      for (int k = 0; k < 3; ++k)
        for (double v : {t[3 * k], t[3 * k + 1], t[3 * k + 2], nx, ny, nz})
          reference.push_back(static_cast<float>(v));
    }
    view.SetScreenRect(0, 0, kWidth, kHeight);
    view.m_nProjection = view::kPerspective;
    view.m_EyeX = -4000;
    view.m_EyeY = -6000;
    view.m_EyeZ = 9000;
    view.m_TargetX = kGrid * 50;
    view.m_TargetY = kGrid * 50;
    view.m_TargetZ = 0;
    const double* e = doc.extents();
    const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
    view.SetupProjection(box);
    view.ZoomExtents3D(box);
  }
};

Terrain& Scene() {
  static std::unique_ptr<Terrain> terrain = std::make_unique<Terrain>();
  return *terrain;
}

// A renderer with its own context, its matrices and light set, the
// reference's array drawn in it.
struct Reference {
  display3d::CGLRenderer gl;
  bool Open(Terrain& s) {
    gl.view = &s.view;
    gl.document = &s.doc;
    gl.context_factory = &display3d::MakeQtGLContext;
    gl.viewport_width = kWidth;
    gl.viewport_height = kHeight;
    return gl.CreateContext(false) == 1;
  }
  void Frame(Terrain& s) {
    gl.BeginFrame();
    gl.SetupProjection();
    gl.SetupModelView();
    gl.SetupLight();
    const float diffuse[4] = {0x60 / 255.f, 0xA0 / 255.f, 0x30 / 255.f, 1};
    const float ambient[4] = {diffuse[0] / 2, diffuse[1] / 2, diffuse[2] / 2, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), s.reference.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), s.reference.data() + 3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.reference.size() / 6));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
  }
};

void BM_GLViewPaintAgainstDrawArrays(benchmark::State& state) {
  Application();
  Terrain& s = Scene();
  Reference ref;
  if (!ref.Open(s)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  view::RgbImage frame;
  auto paint = [&] {
      view::QPainterCanvas canvas(&image);
      view::ViewTransform v = s.view;
      display3d::CGLRenderer gl;
      gl.view = &v;
      gl.document = &s.doc;
      gl.context_factory = &display3d::MakeQtGLContext;
      gl.Render(canvas);
  };
  // The view paints over and over: the first paint, which has the driver
  // set up its context, is not counted.
  paint();
  ref.gl.MakeCurrent();
  ref.Frame(s);
  double ours_s = 0, ref_s = 0;
  for (auto _ : state) {
    ours_s += bench::Seconds(paint);
    ref.gl.MakeCurrent();  // current again after the paint's context
    ref_s += bench::Seconds([&] {
      ref.Frame(s);
      ref.gl.ReadFrame(&frame);
    });
  }
  state.counters["per_reference"] = ours_s / ref_s;
}
BENCHMARK(BM_GLViewPaintAgainstDrawArrays)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GLCompiledFrameAgainstDrawArrays(benchmark::State& state) {
  Application();
  Terrain& s = Scene();
  Reference ref;
  if (!ref.Open(s)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  ref.gl.BuildScene();
  double ours_s = 0, ref_s = 0;
  for (auto _ : state) {
    ours_s += bench::Seconds([&] {
      ref.gl.BeginFrame();
      ref.gl.SetupProjection();
      ref.gl.SetupModelView();
      ref.gl.SetupLight();
      ref.gl.DrawBuiltScene();
      glFinish();
    });
    ref_s += bench::Seconds([&] { ref.Frame(s); });
  }
  state.counters["compiled_per_reference"] = ours_s / ref_s;
}
BENCHMARK(BM_GLCompiledFrameAgainstDrawArrays)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
