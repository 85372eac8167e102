// The Z-buffer renderer's nearest-face map against an independent
// rasteriser: the same faces, projected by the same view, drawn by OpenGL
// (llvmpipe on the test X server) depth-tested in one flat colour each.
// The maps must agree except on pixels at an edge of either picture.
#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <array>
#include <cstdio>
#include <random>
#include <vector>

#include "display3d/zbuffer_renderer.h"
#include "document/orvane_doc.h"
#include "view/view_transform.h"

namespace display3d {
namespace {

constexpr int kW = 320, kH = 240;
// The renderer's cell (x, y) is sampled at (x + 1/2, y - 1/2) of the
// picture (spans rounded to the nearer pixel centre, rows on the scan line
// half a pixel above); GL samples its pixel at (x + 1/2, y + 1/2), so the
// vertices go to GL one pixel lower.
constexpr float kShiftX = 0, kShiftY = 1;

struct Triangle {
  double x[3], y[3], z[3];
};

// Flat-coloured triangles given in picture pixels (x right, y down) and a
// depth in -1..1 (nearer smaller), drawn into an image of w x h. Colour
// (red) n + 1 for triangle n, black where nothing is.
QImage DrawWithGl(const std::vector<std::array<float, 9>>& triangles) {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  QImage image;
  {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject fbo(kW, kH, format);
    if (!fbo.bind()) return {};
    QOpenGLFunctions* gl = context.functions();
    gl->glViewport(0, 0, kW, kH);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClearDepthf(1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DITHER);
    QOpenGLShaderProgram program;
    program.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                    "attribute highp vec3 pos;\n"
                                    "void main() { gl_Position = vec4(pos, 1.0); }\n");
    program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                    "uniform lowp vec4 colour;\n"
                                    "void main() { gl_FragColor = colour; }\n");
    program.bindAttributeLocation("pos", 0);
    if (!program.link() || !program.bind()) return {};
    for (std::size_t n = 0; n < triangles.size(); ++n) {
      float ndc[9];
      for (int k = 0; k < 3; ++k) {
        ndc[3 * k] = 2.0f * (triangles[n][3 * k] + kShiftX) / kW - 1.0f;
        ndc[3 * k + 1] = 1.0f - 2.0f * (triangles[n][3 * k + 1] + kShiftY) / kH;
        ndc[3 * k + 2] = triangles[n][3 * k + 2];
      }
      program.setUniformValue("colour", QColor(static_cast<int>(n) + 1, 0, 0));
      program.enableAttributeArray(0);
      program.setAttributeArray(0, GL_FLOAT, ndc, 3);
      gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl->glFinish();
    image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
    fbo.release();
  }
  context.doneCurrent();
  return image;
}

TEST(FaceMapAgainstOpenGL, SameNearestFaceExceptOnEdges) {
  // Triangles each in its own slab of height, tilted within it, so none
  // cuts another while many overlap on the picture.
  std::mt19937 rng(90);
  std::uniform_real_distribution<double> across(0, 1000), tilt(0, 5);
  std::vector<Triangle> triangles;
  for (int i = 0; i < 60; ++i) {
    Triangle t;
    const double cx = across(rng), cy = across(rng);
    for (int k = 0; k < 3; ++k) {
      t.x[k] = cx + across(rng) * 0.4 - 200;
      t.y[k] = cy + across(rng) * 0.4 - 200;
      t.z[k] = i * 8 + tilt(rng);
    }
    triangles.push_back(t);
  }
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  std::vector<int> record_of;
  for (const Triangle& t : triangles) {
    const double xs[] = {t.x[0], t.x[1], t.x[2], t.x[0]}, ys[] = {t.y[0], t.y[1], t.y[2], t.y[0]},
                 zs[] = {t.z[0], t.z[1], t.z[2], t.z[0]};
    record_of.push_back(doc.Add3DPolyline(4, xs, ys, zs, 1));
    ASSERT_GE(record_of.back(), 0);
  }
  doc.CalcExtents(1);
  const double* e = doc.extents();
  const view::Box3 box{e[0], e[1], e[2], e[3], e[4], e[5]};
  view::ViewTransform v;
  v.SetScreenRect(0, 0, kW, kH);
  v.m_nProjection = view::kAxonometric;  // from the south-west
  v.FitCameraToExtents(box);
  v.SetupProjection(box);
  v.ZoomExtents3D(box);

  CZBufferRenderer z;
  z.view = &v;
  z.back_faces_hidden = 0;
  ASSERT_EQ(z.RenderForEngine(doc), 1);

  // The same vertices as the renderer puts them on the picture, depths
  // scaled by its range.
  const double mid = (v.m_DepthMax + v.m_DepthMin) / 2, half = 0.6 * (v.m_DepthMax - v.m_DepthMin);
  std::vector<std::array<float, 9>> gl_triangles;
  for (const Triangle& t : triangles) {
    std::array<float, 9> g;
    for (int k = 0; k < 3; ++k) {
      double u, w, d;
      v.ProjectToView(t.x[k], t.y[k], t.z[k], &u, &w, &d);
      int px, py;
      v.WorldToScreen(u, w, &px, &py, 0);
      g[3 * k] = static_cast<float>(px);
      g[3 * k + 1] = static_cast<float>(py);
      g[3 * k + 2] = static_cast<float>((d - mid) / half);
    }
    gl_triangles.push_back(g);
  }
  const QImage gl = DrawWithGl(gl_triangles);
  ASSERT_FALSE(gl.isNull()) << "no OpenGL context on the test X server";

  // Both maps as triangle numbers, -1 where nothing is.
  std::vector<int> ours(kW * kH), theirs(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int record = z.GetFaceIndexRow(y)[x];
      int n = -1;
      for (std::size_t i = 0; i < record_of.size(); ++i)
        if (record_of[i] == record) n = static_cast<int>(i);
      ours[y * kW + x] = n;
      theirs[y * kW + x] = qRed(gl.pixel(x, y)) - 1;
    }
  auto on_edge = [&](const std::vector<int>& map, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
        if (map[ny * kW + nx] != map[y * kW + x]) return true;
      }
    return false;
  };
  int covered = 0, ours_covered = 0, edge_differences = 0, inner_differences = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      covered += theirs[y * kW + x] >= 0;
      ours_covered += ours[y * kW + x] >= 0;
      if (ours[y * kW + x] == theirs[y * kW + x]) continue;
      if (on_edge(ours, x, y) || on_edge(theirs, x, y)) ++edge_differences;
      else ++inner_differences;
    }
  EXPECT_GT(covered, kW * kH / 10);
  // Away from edges the two agree; on edges the rules of which pixel a
  // border takes differ: at most 2 % of the covered pixels (1 % measured).
  EXPECT_EQ(inner_differences, 0);
  EXPECT_LT(edge_differences, covered / 50);
  std::printf("covered %d (ours %d), differences on edges %d\n", covered, ours_covered, edge_differences);
}

}  // namespace
}  // namespace display3d
