// The hidden-line engine against an independent rasteriser: random boxes
// seen by the same view, their faces filled by OpenGL (llvmpipe on the test
// X server) into the depth buffer with a polygon offset, then every edge
// drawn depth-tested. The engine's visible lines, drawn with the same pixel
// rule, must light the same pixels except within 2 pixels of edge ends and
// of crossings of edges on the picture.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtOpenGL/QOpenGLShaderProgram>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "display3d/hidden_line_engine.h"
#include "display3d/hide_line_lists.h"
#include "document/orvane_doc.h"
#include "view/view_transform.h"

namespace display3d {
namespace {

// Checks which box edges the hidden-line engine leaves visible by comparing two bitmaps of one
// scene, pixel by pixel. For each seed the corners of random boxes go into a document and into a
// plain array. The document feeds the face list, the engine and a simple line drawer; the array is
// projected and handed to OpenGL. Both paths go through the one view, so it is fitted before
// either starts. The picture size here ties together the viewport, the view's screen rectangle and
// the bitmaps, which are indexed y * kW + x.
constexpr int kW = 320, kH = 240;

using P3 = std::array<float, 3>;  // picture x, y (pixels, y down) and depth -1..1

// Faces (triangles) into the depth buffer only, pushed back by a polygon
// offset; then the lines in white, depth-tested. Black elsewhere.
QImage DrawWithGl(const std::vector<std::array<P3, 3>>& triangles,
                  const std::vector<std::array<P3, 2>>& lines) {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  // The context must be current before the framebuffer, program and functions below can be used.
  // Every failure returns a null image, which the test asserts on.
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  // Declared outside the block so that the framebuffer and program are destroyed at its end, while
  // their context is still current.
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
    // A bound location takes effect only at linking, so this comes before link().
    program.bindAttributeLocation("pos", 0);
    if (!program.link() || !program.bind()) return {};
    // Pixel coordinates to clip space, taken at the pixel's centre and with y turned upward: (0,
    // 0) gives x = 1/320 - 1 and y = 1 - 1/240, the centre of the top left pixel.
    auto ndc = [](const P3& p, float* out) {
      out[0] = 2.0f * (p[0] + 0.5f) / kW - 1.0f;
      out[1] = 1.0f - 2.0f * (p[1] + 0.5f) / kH;
      out[2] = p[2];
    };
    program.enableAttributeArray(0);
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    // Edges lie in the planes of their own faces. Without the offset, rounding would let a face
    // hide parts of its own border; the offset acts on filled polygons only, so the lines keep
    // their true depth.
    gl->glPolygonOffset(1.0f, 4.0f);
    // The colour of the cleared background: faces leave a trace only in the depth buffer.
    program.setUniformValue("colour", QColor(0, 0, 0));
    for (const auto& t : triangles) {
      float v[9];
      for (int k = 0; k < 3; ++k) ndc(t[k], v + 3 * k);
      program.setAttributeArray(0, GL_FLOAT, v, 3);
      gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    program.setUniformValue("colour", QColor(255, 255, 255));
    for (const auto& l : lines) {
      float v[6];
      ndc(l[0], v);
      ndc(l[1], v + 3);
      program.setAttributeArray(0, GL_FLOAT, v, 3);
      gl->glDrawArrays(GL_LINES, 0, 2);
    }
    gl->glFinish();
    // toImage() turns the picture so that row 0 is the top, which matches the y flip in ndc.
    image = fbo.toImage().convertToFormat(QImage::Format_RGB32);
    fbo.release();
  }
  context.doneCurrent();
  return image;
}

// Lines drawn by the same rule GL uses for thin lines is not ours to copy:
// a plain DDA over the longer axis, one pixel per step, is close enough
// within the tolerance the comparison allows.
void DrawLine(std::vector<std::uint8_t>* lit, double x0, double y0, double x1, double y1) {
  // From (0, 0) to (3.2, 1) this is 4 steps, so 5 samples, with x falling in pixels 0, 0, 1, 2, 3.
  // A line of no length has 0 steps and lights one pixel; the test on steps below avoids dividing
  // by zero.
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps ? static_cast<double>(i) / steps : 0;
    const int x = static_cast<int>(std::floor(x0 + t * (x1 - x0)));
    const int y = static_cast<int>(std::floor(y0 + t * (y1 - y0)));
    if (x >= 0 && y >= 0 && x < kW && y < kH) (*lit)[y * kW + x] = 1;
  }
}

// Searches a square of 2r + 1 pixels a side, the pixel itself included; places outside the picture
// count as unlit.
bool Near(const std::vector<std::uint8_t>& lit, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kW && ny < kH && lit[ny * kW + nx]) return true;
    }
  return false;
}

TEST(HiddenLinesAgainstOpenGL, SameVisibleEdgesExceptAtEndsAndCrossings) {
  for (int seed : {91, 92, 93}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(0, 700), size(80, 250), height(50, 400);
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    std::vector<std::array<std::array<double, 3>, 4>> faces;
    for (int b = 0; b < 10; ++b) {
      const double x0 = pos(rng), y0 = pos(rng), x1 = x0 + size(rng), y1 = y0 + size(rng),
                   z1 = height(rng);
      // Corners run counter-clockwise seen from outside the box, so each normal points outward.
      // Boxes all stand on z = 0 and may run into one another.
      const std::array<std::array<std::array<double, 3>, 4>, 6> box = {{
          {{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}},
          {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
          {{{x0, y0, 0}, {x1, y0, 0}, {x1, y0, z1}, {x0, y0, z1}}},
          {{{x0, y1, 0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, 0}}},
          {{{x0, y0, 0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, 0}}},
          {{{x1, y0, 0}, {x1, y1, 0}, {x1, y1, z1}, {x1, y0, z1}}},
      }};
      for (const auto& f : box) {
        double xs[5], ys[5], zs[5];
        // k = 4 wraps to corner 0, so the polyline ends where it began.
        for (int k = 0; k < 5; ++k) {
          xs[k] = f[k % 4][0];
          ys[k] = f[k % 4][1];
          zs[k] = f[k % 4][2];
        }
        ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
        faces.push_back(f);
      }
    }
    doc.CalcExtents(1);
    const double* e = doc.extents();
    const view::Box3 extents{e[0], e[1], e[2], e[3], e[4], e[5]};
    view::ViewTransform v;
    v.SetScreenRect(0, 0, kW, kH);
    v.m_nProjection = view::kAxonometric;
    // Seeds 91, 92 and 93 give kinds 4, 1 and 2, so each seed looks from another axonometric
    // setting.
    v.m_nAxonometricKind = 1 + seed % 4;
    v.FitCameraToExtents(extents);
    v.SetupProjection(extents);
    v.ZoomExtents3D(extents);

    // The engine's lines, through the command's own lists.
    FaceListBuilder list;
    ASSERT_TRUE(list.Begin(FaceListBuilder::StartCapacity(doc.used_count())));
    ASSERT_TRUE(list.Build(doc));
    const PerspectiveList window = MakeWindowList(v, 1);
    HiddenLineInput in;
    in.flags = PerspectiveFlags(false, false, false);
    in.view = v;
    // These pointers reach into list and window, so both must stay alive and unchanged until
    // MakeHiddenLines has returned.
    in.faces = list.items().data();
    in.face_items = list.used();
    in.window = window.data();
    in.window_items = static_cast<int>(window.size());
    PerspectiveList result;
    ASSERT_EQ(MakeHiddenLines(in, {}, &result), 0);
    auto pixel = [&](double u, double w, double* px, double* py) {
      v.WorldToScreenF(u, w, px, py, 0);
    };
    std::vector<std::uint8_t> ours(kW * kH, 0);
    // Item 0 is the head, and its count bounds the walk. Each header is followed by its vertices,
    // and its own count leads to the next header.
    for (int i = 1; i < result[0].count();) {
      const PerspectiveItem& h = result[i];
      const int n = h.vertices();
      // A closed polygon of 4 vertices has 4 segments, the last from vertex 3 back to vertex 0
      // through the modulo below; an open line of 4 has 3.
      const int segments = h.kind() == kItemClosedPolygon ? n : n - 1;
      for (int k = 0; k < segments; ++k) {
        const PerspectiveItem& a = result[i + 1 + k];
        const PerspectiveItem& b = result[i + 1 + (k + 1) % n];
        double x0, y0, x1, y1;
        pixel(a.x(), a.y(), &x0, &y0);
        pixel(b.x(), b.y(), &x1, &y1);
        DrawLine(&ours, x0, y0, x1, y1);
      }
      i += h.count();
    }

    // The same faces and edges for GL, depths scaled by the view's range
    // (nearer smaller).
    const double mid = (v.m_DepthMax + v.m_DepthMin) / 2,
                 half = 0.6 * (v.m_DepthMax - v.m_DepthMin);
    // The factor 0.6 leaves a margin: depths 0 to 100 give mid 50 and half 60, so the ends land at
    // about -0.83 and 0.83, clear of the clipping planes at -1 and 1.
    auto project = [&](const std::array<double, 3>& p) {
      double u, w, d, px, py;
      v.ProjectToView(p[0], p[1], p[2], &u, &w, &d);
      pixel(u, w, &px, &py);
      return P3{static_cast<float>(px), static_cast<float>(py), static_cast<float>((d - mid) / half)};
    };
    std::vector<std::array<P3, 3>> triangles;
    std::vector<std::array<P3, 2>> lines;
    std::vector<std::array<double, 2>> special;  // edge ends and crossings
    for (const auto& f : faces) {
      const P3 q[4] = {project(f[0]), project(f[1]), project(f[2]), project(f[3])};
      // The diagonal q[0]-q[2] only splits the fill and is not added to the lines. An edge shared
      // by two faces of a box is listed twice, which does no harm.
      triangles.push_back({q[0], q[1], q[2]});
      triangles.push_back({q[0], q[2], q[3]});
      for (int k = 0; k < 4; ++k) {
        lines.push_back({q[k], q[(k + 1) % 4]});
        special.push_back({q[k][0], q[k][1]});
      }
    }
    for (std::size_t a = 0; a < lines.size(); ++a)
      for (std::size_t b = a + 1; b < lines.size(); ++b) {
        // Solves p + t r = q + s s' for the two edges on the picture, whatever their depths. For
        // (0,0)-(10,0) and (5,-5)-(5,5), den is 100 and t and s are both 0.5, giving (5, 0).
        // Parallel edges, among them the two copies of a shared edge, have den 0 and are skipped;
        // their ends are already in the list.
        const double px = lines[a][0][0], py = lines[a][0][1];
        const double rx = lines[a][1][0] - px, ry = lines[a][1][1] - py;
        const double qx = lines[b][0][0], qy = lines[b][0][1];
        const double sx = lines[b][1][0] - qx, sy = lines[b][1][1] - qy;
        const double den = rx * sy - ry * sx;
        if (den == 0) continue;
        const double t = ((qx - px) * sy - (qy - py) * sx) / den;
        const double s = ((qx - px) * ry - (qy - py) * rx) / den;
        if (t >= 0 && t <= 1 && s >= 0 && s <= 1) special.push_back({px + t * rx, py + t * ry});
      }
    const QImage gl = DrawWithGl(triangles, lines);
    ASSERT_FALSE(gl.isNull()) << "no OpenGL context on the test X server";
    std::vector<std::uint8_t> theirs(kW * kH, 0);
    int lit = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        theirs[y * kW + x] = qRed(gl.pixel(x, y)) > 128;
        lit += theirs[y * kW + x];
      }
    auto near_special = [&](int x, int y) {
      // Measured from the pixel's centre: a special point at x = 10 excuses columns 7 to 12.
      for (const auto& s : special)
        if (std::fabs(s[0] - (x + 0.5)) <= 2.5 && std::fabs(s[1] - (y + 0.5)) <= 2.5) return true;
      return false;
    };
    int differences = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool a = ours[y * kW + x], b = theirs[y * kW + x];
        if (a == b) continue;
        // A line one pixel aside is the same line drawn by another rule.
        if (a && Near(theirs, x, y, 1)) continue;
        // The tolerance runs both ways, so an edge the engine missed counts just as one it wrongly
        // showed.
        if (b && Near(ours, x, y, 1)) continue;
        if (near_special(x, y)) continue;
        ++differences;
      }
    // Guards against a nearly empty picture, where finding no differences would prove little.
    EXPECT_GT(lit, 500);
    EXPECT_EQ(differences, 0);
    std::printf("seed %d: %d pixels lit by OpenGL, %d differences\n", seed, lit, differences);
  }
}

}  // namespace
}  // namespace display3d
