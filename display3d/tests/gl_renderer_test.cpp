// The OpenGL display drawn into a real context on an X server: matrices as
// OpenGL holds them, and read-back pixels of small drawings. Runs on the
// server the test script starts (ORV_GL_DISPLAY, Qt's xcb platform); each
// test is skipped where no context can be had.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "display3d/gl_renderer.h"
#include "display3d/tests/face_records.h"
#include "app/app_settings.h"
#include "app/orvane_app.h"
#include "display3d/camera_path.h"
#include "display3d/qt/animation_player.h"
#include "display3d/qt/display3d_install.h"
#include "display3d/qt/walk_through_player.h"
#include "view/qt/drawing_view_input.h"
#include "view/navigation/display_services.h"
#include "display3d/qt/qt_gl_context.h"
#include "view/qt/drawing_view.h"
#include "view/qt/qpainter_canvas.h"
#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "platform/settings_store.h"

namespace display3d {
namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

std::vector<PrimitiveRecord> Square(const COrvaneDoc& doc, double x0, double y0, double x1,
                                    double y1, double z) {
  return Face(doc, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

using Rgb = std::array<int, 3>;

// The lit colour of a face facing straight up under the fixed light: the
// global and the light's ambient (0.2 each) on the ambient colour plus the
// diffuse share n·L = 0.534522.
int Lit(double diffuse, double ambient) {
  return static_cast<int>(std::lround(255 * std::min(1.0, 0.4 * ambient + 0.534522 * diffuse)));
}

class GLDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    SetColour(1, 0xFFFFFF);
    // The plan of the model over world 0..40 on a 40 x 40 client: world
    // (x, y) is pixel column floor(x), row floor(40 - y).
    view_.SetScreenRect(0, 0, 40, 40);
    view_.m_nProjection = view::kPlanCamera;
  }
  // The view's paint onto the picture, as onto a printer's page or the
  // view's own picture.
  int RenderOnto(QImage* page, bool printer, const AppSettings& settings) {
    view::QPainterCanvas canvas(page, printer);
    CGLRenderer gl;
    gl.view = &view_;
    gl.document = &doc_;
    gl.app_settings = &settings;
    gl.context_factory = &MakeQtGLContext;
    return gl.Render(canvas);
  }
  // An axonometric view of the box, zoomed to it.
  void LookAxonometric(const view::Box3& e) {
    view_.m_nProjection = view::kAxonometric;
    view_.m_nAxonometricKind = 1;
    view_.FitCameraToExtents(e);
    view_.SetupProjection(e);
    view_.ZoomExtents3D(e);
  }
  void SetColour(int number, std::uint32_t rgb) {
    doc_.color_table()[number].Set<std::uint32_t>(document::color_entry::kColor, rgb);
  }
  int Add(std::vector<PrimitiveRecord> r, int colour = 1, int material = 0) {
    r[0].set_color(static_cast<std::uint8_t>(colour));
    r[0].set_material(static_cast<std::uint8_t>(material));
    return doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  void SetMaterial(int index, const render::MaterialRecord& m) {
    render::RecordToBytes(m, doc_.reference_expansion().tables.material(index));
  }
  // Draws one frame; false (the test skipped) without a context.
  bool Draw(CGLRenderer& gl, bool printing = false) {
    doc_.CalcExtents(1);
    const view::Box3 e{doc_.extents()[0], doc_.extents()[1], doc_.extents()[2],
                       doc_.extents()[3], doc_.extents()[4], doc_.extents()[5]};
    view_.FitCameraToExtents(e);
    view_.SetupProjection(e);
    view_.SetWorldWindow(0, 0, 40, 40, 0);
    gl.view = &view_;
    gl.document = &doc_;
    gl.context_factory = &MakeQtGLContext;
    gl.back_colour = 0x000000;
    gl.viewport_width = 40;
    gl.viewport_height = 40;
    if (!gl.CreateContext(printing)) return false;
    return gl.DrawScene(&frame_) == 0;
  }
  Rgb At(double x, double y) const {
    const std::uint8_t* p = frame_.At(static_cast<int>(x), static_cast<int>(40 - y));
    return {p[0], p[1], p[2]};
  }

  COrvaneDoc doc_;
  view::ViewTransform view_;
  view::RgbImage frame_;
};

#define DRAW_OR_SKIP(gl, ...) \
  if (!Draw(gl, ##__VA_ARGS__)) GTEST_SKIP() << "no OpenGL context on this machine"

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance = 2) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "channel " << k;
}

TEST_F(GLDisplay, MatricesAreThoseOfThePureFunctions) {
  Add(Square(doc_, 10, 10, 30, 30, 0));
  for (int kind : {view::kPlanCamera, view::kPerspective}) {
    SCOPED_TRACE(kind);
    CGLRenderer gl;
    view_.m_nProjection = kind;
    if (kind == view::kPerspective) {
      view_.m_EyeX = 20;
      view_.m_EyeY = -100;
      view_.m_EyeZ = 50;
      view_.m_TargetX = view_.m_TargetY = 20;
      view_.m_TargetZ = 0;
    }
    DRAW_OR_SKIP(gl);
    double projection[16], model_view[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, model_view);
    const auto m = ModelViewFor(view_);
    // OpenGL keeps its matrices in single precision.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(model_view[i], m[i], 1e-6 * (1 + std::fabs(m[i]))) << i;
    const view::Box3 e{doc_.extents()[0], doc_.extents()[1], doc_.extents()[2],
                       doc_.extents()[3], doc_.extents()[4], doc_.extents()[5]};
    const GLProjection p = ProjectionFor(view_, e);
    const double w = p.right - p.left, h = p.top - p.bottom, d = p.far_plane - p.near_plane;
    if (p.perspective) {
      auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-6 * (1 + std::fabs(want))); };
      near(projection[0], 2 * p.near_plane / w);
      near(projection[10], -(p.far_plane + p.near_plane) / d);
      near(projection[14], -2 * p.far_plane * p.near_plane / d);
      EXPECT_EQ(projection[11], -1);
    } else {
      auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-6 * (1 + std::fabs(want))); };
      near(projection[0], 2 / w);
      near(projection[5], 2 / h);
      near(projection[10], -2 / d);
      near(projection[14], -(p.far_plane + p.near_plane) / d);
    }
  }
}

// A face turned up is lit; one turned down is seen from behind: drawn
// unless back faces are hidden.
TEST_F(GLDisplay, BackFacesHiddenOnlyWhenAsked) {
  Add(Square(doc_, 0, 0, 20, 40, 0));
  Add(Face(doc_, {{20, 0, 0}, {20, 40, 0}, {40, 40, 0}, {40, 0, 0}}));  // facing down
  for (int drawn : {1, 0}) {
    SCOPED_TRACE(drawn);
    CGLRenderer gl;
    gl.back_faces_drawn = drawn;
    DRAW_OR_SKIP(gl);
    ExpectNear(At(10, 20), {Lit(1, 0.5), Lit(1, 0.5), Lit(1, 0.5)});
    if (drawn) {
      // Lit from behind: only the ambient share.
      ExpectNear(At(30, 20), {Lit(0, 0.5), Lit(0, 0.5), Lit(0, 0.5)});
    } else {
      ExpectNear(At(30, 20), {0, 0, 0});
    }
  }
}

TEST_F(GLDisplay, ConcaveFaceKeepsItsNotchAndHolesStayOpen) {
  // An L: the square 0..20 with its upper right quarter cut away.
  Add(Face(doc_, {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}}));
  // A face with a hole: the square 22..38 around the hole 26..34.
  std::vector<PrimitiveRecord> outer = Square(doc_, 22, 22, 38, 38, 0);
  std::vector<PrimitiveRecord> inner =
      Face(doc_, {{26, 26, 0}, {26, 34, 0}, {34, 34, 0}, {34, 26, 0}});
  Add(HoleFace(outer, inner));
  CGLRenderer gl;
  DRAW_OR_SKIP(gl);
  const Rgb lit{Lit(1, 0.5), Lit(1, 0.5), Lit(1, 0.5)};
  ExpectNear(At(5, 5), lit);
  ExpectNear(At(15, 5), lit);
  ExpectNear(At(5, 15), lit);
  ExpectNear(At(15, 15), {0, 0, 0});  // the notch
  ExpectNear(At(24, 30), lit);
  ExpectNear(At(30, 30), {0, 0, 0});  // the hole
  ExpectNear(At(36, 24), lit);
}

// A see-through red face drawn first still lets the blue one beneath show:
// it is blended in the second pass with alpha 1 - transmittance.
TEST_F(GLDisplay, SeeThroughFaceBlendsOverTheOpaqueOne) {
  render::MaterialRecord red = Plain(255, 0, 0);
  red.Transparency = 0.5;
  SetMaterial(1, red);
  Add(Square(doc_, 0, 0, 40, 20, 10), 1, 1);  // above, see-through
  SetColour(2, 0xFF0000);                      // blue
  Add(Square(doc_, 0, 0, 40, 40, 0), 2, 0);
  // A material index beyond the table is drawn as no material.
  Add(Square(doc_, 0, 30, 10, 40, 20), 1, 255);
  CGLRenderer gl;
  gl.use_materials = 1;
  DRAW_OR_SKIP(gl);
  ASSERT_EQ(gl.see_through_batches().size(), 1u);
  const int lit = Lit(1, 0.5);
  ExpectNear(At(20, 10), {lit / 2, 0, lit / 2}, 3);
  ExpectNear(At(20, 25), {0, 0, lit});
}

TEST_F(GLDisplay, TexturedFaceShowsItsPictureAndAMissingOneStaysWhite) {
  render::MaterialRecord wood = Plain(0, 0, 0);
  wood.Texture.On = 1;
  std::strcpy(wood.Texture.Path, "red.bmp");
  wood.Texture.TileWidth = 40;
  wood.Texture.TileHeight = 40;
  SetMaterial(1, wood);
  render::MaterialRecord lost = wood;
  std::strcpy(lost.Texture.Path, "missing.bmp");
  SetMaterial(2, lost);
  Add(Square(doc_, 0, 0, 20, 40, 0), 1, 1);
  Add(Square(doc_, 20, 0, 40, 40, 0), 1, 2);
  CGLRenderer gl;
  gl.use_materials = 1;
  gl.load_picture = [](std::string_view path, exchange::raster::CDibImage* p) {
    if (path != "red.bmp") return false;
    // 3 x 3 shrinks to 2 x 2: still all red.
    if (!p->Create(3, 3, 24)) return false;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) p->SetPixel(x, y, {255, 0, 0});
    return true;
  };
  DRAW_OR_SKIP(gl);
  // Modulated: the white lit material (ambient 0.5 grey) times the picture.
  const int lit = Lit(1, 0.5);
  ExpectNear(At(10, 20), {lit, 0, 0}, 3);
  ExpectNear(At(30, 20), {lit, lit, lit}, 3);
}

TEST_F(GLDisplay, WireFrameDrawsOutlinesOnly) {
  Add(Square(doc_, 5.5, 5.5, 35.5, 35.5, 0));
  CGLRenderer gl;
  gl.wire_frame = 1;
  DRAW_OR_SKIP(gl);
  ExpectNear(At(20, 20), {0, 0, 0});
  EXPECT_GT(At(20, 5.5)[0], 100);
}

TEST_F(GLDisplay, PrintingClearsToWhite) {
  CGLRenderer gl;
  DRAW_OR_SKIP(gl, true);
  ExpectNear(At(20, 20), {255, 255, 255});
}

// A faulty face (no area, coordinates that are no number) is left out and
// the rest drawn.
TEST_F(GLDisplay, FaultyFacesAreSkipped) {
  Add(Face(doc_, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
  std::vector<PrimitiveRecord> bad = Square(doc_, 0, 0, 40, 40, 5);
  geometry::Set(&bad[2], geometry::fields::line3d::x1, std::nan(""));
  Add(bad);
  Add(Square(doc_, 20, 20, 40, 40, 0));
  CGLRenderer gl;
  DRAW_OR_SKIP(gl);
  ExpectNear(At(10, 10), {0, 0, 0});
  EXPECT_GT(At(30, 30)[0], 100);
}

// A printer canvas: the frame is rendered at the canvas's size on white,
// whatever the screen's background, and written onto the page.
TEST_F(GLDisplay, RenderOntoAPrinterCanvasOnWhite) {
  if (!MakeQtGLContext({16, 16, 24, 24})) GTEST_SKIP() << "no OpenGL context on this machine";
  Add(Square(doc_, 10, 10, 30, 30, 0));
  doc_.CalcExtents(1);
  const view::Box3 e{10, 10, 0, 30, 30, 0};
  view_.FitCameraToExtents(e);
  view_.SetupProjection(e);
  view_.SetWorldWindow(0, 0, 40, 40, 0);
  QImage page(40, 40, QImage::Format_RGB32);
  page.fill(Qt::black);
  AppSettings settings;
  settings.BackColor = 0x000000;
  ASSERT_EQ(RenderOnto(&page, true, settings), 0);
  EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
  EXPECT_GT(page.pixelColor(20, 20).red(), 150);  // the face, lit white
  EXPECT_LT(page.pixelColor(20, 20).red(), 250);
}

// The view's paint measures the drawing's box on the walk that gathers its
// scene: the box is the one CalcExtents(1) gives (a face on a hidden layer
// widens nothing) and the picture is, pixel for pixel, the one drawn after
// measuring the box on its own.
TEST_F(GLDisplay, ViewPaintMeasuresTheBoxOnItsWalkAndDrawsTheSamePicture) {
  if (!MakeQtGLContext({16, 16, 24, 24})) GTEST_SKIP() << "no OpenGL context on this machine";
  SetColour(2, 0x3080C0);
  Add(Square(doc_, 0, 0, 40, 40, 0), 2);
  Add(Face(doc_, {{10, 10, 5}, {30, 10, 8}, {20, 30, 12}}));
  Add(Face(doc_, {{25, 25, 2}, {38, 25, 2}, {38, 38, 9}, {25, 38, 9}}), 2);
  std::vector<PrimitiveRecord> hidden = Square(doc_, -50, -50, 90, 90, 40);
  hidden[0].set_attr(9);  // layer 9
  Add(hidden);
  doc_.layer_table()[9].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
  doc_.CalcExtents(1);
  const std::vector<double> box(doc_.extents(), doc_.extents() + 6);
  const view::Box3 e{box[0], box[1], box[2], box[3], box[4], box[5]};
  LookAxonometric(e);
  AppSettings settings;
  settings.BackColor = 0x000000;

  CGLRenderer alone;
  alone.view = &view_;
  alone.document = &doc_;
  alone.app_settings = &settings;
  alone.context_factory = &MakeQtGLContext;
  alone.LoadSettings(platform::AppProfile());
  alone.viewport_width = 40;
  alone.viewport_height = 40;
  ASSERT_EQ(alone.CreateContext(false), 1);
  ASSERT_EQ(alone.DrawScene(&frame_), 0);
  alone.ReleaseContext();

  for (int i = 0; i < 6; ++i) doc_.extents()[i] = 1e9;  // stale
  QImage page(40, 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  ASSERT_EQ(RenderOnto(&page, false, settings), 0);
  EXPECT_EQ(std::vector<double>(doc_.extents(), doc_.extents() + 6), box);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint8_t* p = frame_.At(x, y);
      if (page.pixel(x, y) != qRgb(p[0], p[1], p[2])) ++differing;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_NE(page.pixel(20, 20), qRgb(0, 0, 0));  // something was drawn
}

// A small scene against a picture kept in the test data: a box on a plane
// in an axonometric view, compared channel by channel with a tolerance.
TEST_F(GLDisplay, BoxOnAPlaneMatchesTheGoldenPicture) {
  SetColour(2, 0x3080C0);
  SetColour(3, 0x20A040);
  Add(Square(doc_, 0, 0, 40, 40, 0), 3);
  const double a = 12, b = 28, z0 = 0, z1 = 14;
  Add(Square(doc_, a, a, b, b, z1), 2);
  Add(Face(doc_, {{a, a, z0}, {b, a, z0}, {b, a, z1}, {a, a, z1}}), 2);
  Add(Face(doc_, {{b, a, z0}, {b, b, z0}, {b, b, z1}, {b, a, z1}}), 2);
  Add(Face(doc_, {{b, b, z0}, {a, b, z0}, {a, b, z1}, {b, b, z1}}), 2);
  Add(Face(doc_, {{a, b, z0}, {a, a, z0}, {a, a, z1}, {a, b, z1}}), 2);
  doc_.CalcExtents(1);
  const view::Box3 e{0, 0, 0, 40, 40, 14};
  LookAxonometric(e);
  CGLRenderer gl;
  gl.view = &view_;
  gl.document = &doc_;
  gl.context_factory = &MakeQtGLContext;
  gl.back_colour = 0xFFFFFF;
  gl.viewport_width = 40;
  gl.viewport_height = 40;
  gl.back_faces_drawn = 0;
  if (!gl.CreateContext(false)) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_EQ(gl.DrawScene(&frame_), 0);

  const std::string path = std::string(ORV_TEST_DATA_DIR) + "/gl_box.ppm";
  if (std::getenv("ORV_UPDATE_GOLDEN")) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n40 40\n255\n";
    out.write(reinterpret_cast<const char*>(frame_.pixels.data()),
              static_cast<std::streamsize>(frame_.pixels.size()));
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(w, 40);
  ASSERT_EQ(h, 40);
  std::vector<std::uint8_t> golden(40 * 40 * 3);
  in.read(reinterpret_cast<char*>(golden.data()), static_cast<std::streamsize>(golden.size()));
  // Rasterisers may differ at edges by a pixel: a few pixels may differ
  // much, the rest only slightly.
  int far_off = 0;
  for (std::size_t i = 0; i < golden.size(); ++i)
    if (std::abs(golden[i] - frame_.pixels[i]) > 6) ++far_off;
  EXPECT_LE(far_off, 3 * 40) << "channels far from the golden picture";
}

// One walk-through in a real drawing view: frames follow each other from
// the event loop until a synthesized left click stops them; the view keeps
// the last frame's camera.
class GLPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    app.CreateColorPens();
    ASSERT_EQ(doc.InitDrawingData(), 1);
    doc.color_table()[1].Set<std::uint32_t>(document::color_entry::kColor, 0x0000FF);
    auto floor = Square(doc, -5000, -5000, 5000, 5000, 0);
    floor[0].set_color(1);
    doc.AddPrimitive(static_cast<int>(floor.size()), floor.data());
    view = std::make_unique<view::DrawingView>(app, doc);
    view->resize(160, 120);
    view->show();
    view->transform().SetScreenRect(0, 0, 160, 120);
    keys = {KeyAt(35, 1500, 0, -8000, 0, 0), KeyAt(35, 1500, 2000, -7000, 0, 0)};
  }
  void TearDown() override {
    view.reset();
    DeleteColorPens();
  }
  // Runs the event loop until `done` or a second has passed.
  template <class F>
  bool RunUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents();
    return done();
  }
  COrvaneApp app;
  document::COrvaneDoc doc;
  std::unique_ptr<view::DrawingView> view;
  std::vector<CameraKey> keys;
};

TEST_F(GLPlayback, PlaysInTheViewUntilAClick) {
  const std::vector<CameraKey> frames = BuildFrames(keys, 3);
  auto* player = new AnimationPlayer(*view, frames, &app.settings, false, false);
  StopReason told = StopReason::kNone;
  player->on_stopped = [&told](StopReason r) { told = r; };
  if (!player->Start()) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_TRUE(RunUntil([&] { return player->playback().frames_shown() >= 6; }));
  // The floor fills the lower half of the picture in its lit red.
  const QColor c = view->backing_image().pixelColor(80, 110);
  EXPECT_GT(c.red(), 100);
  EXPECT_LT(c.blue(), 60);

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &press);
  EXPECT_EQ(told, StopReason::kLeftButton);
  EXPECT_FALSE(player->playback().playing());
  const int shown = player->playback().frames_shown();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(player->playback().frames_shown(), shown);
  const CameraKey& last = frames[static_cast<std::size_t>((shown - 1) % frames.size())];
  EXPECT_EQ(view->transform().m_nProjection, view::kPerspective);
  EXPECT_EQ(view->transform().m_EyeX, last.eye[0]);
  EXPECT_EQ(view->transform().m_EyeY, last.eye[1]);
}

// The view menu's OpenGL switch: a 3D projection of the view is painted by
// the OpenGL display into the view's picture.
TEST_F(GLPlayback, OpenGLSwitchPaintsTheViewsProjection) {
  if (!MakeQtGLContext({16, 16, 24, 24})) GTEST_SKIP() << "no OpenGL context on this machine";
  InstallDisplay3D(*view, app.settings);
  ASSERT_NE(view->display3d_services, nullptr);
  view::ViewTransform& t = view->transform();
  const view::Box3 e{-5000, -5000, 0, 5000, 5000, 0};
  t.m_nProjection = view::kPlanCamera;
  t.FitCameraToExtents(e);
  t.SetupProjection(e);
  t.SetWorldWindow(-5000, -5000, 5000, 5000, 0);
  view->display3d_services->SetMethodOn(view::navigation::HiddenSurfaceMethod::kOpenGL, true);
  EXPECT_EQ(view->display3d.opengl, 1);
  view->InvalidateView();
  RunUntil([&] { return !view->IsPassRunning(); });
  const QColor c = view->backing_image().pixelColor(80, 60);
  EXPECT_GT(c.red(), 100);  // the floor, lit red
  EXPECT_LT(c.green(), 60);
  view->display3d_services->SetMethodOn(view::navigation::HiddenSurfaceMethod::kOpenGL, false);
  EXPECT_EQ(view->display3d.opengl, 0);
}

// ANIMATE's player finds the drawing view of the command's view and tells
// the command how the playback ended; a view of another kind plays nothing.
TEST_F(GLPlayback, TheCommandsPlayerPlaysInItsDrawingViewUntilTheRightButton) {
  WalkThroughPlayer& player = TheGLWalkThroughPlayer();
  int told = 0;
  if (!player.Play(&view->input(), BuildFrames(keys, 3), AnimationOptions{},
                   [&told](int reason) { told = reason; }))
    GTEST_SKIP() << "no OpenGL context on this machine";
  // One playback at a time.
  EXPECT_FALSE(player.Play(&view->input(), BuildFrames(keys, 3), AnimationOptions{}, nullptr));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &press);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(view->transform().m_nProjection, view::kPerspective);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // The player is free again; a view that is no drawing view plays nothing.
  EXPECT_FALSE(player.Play(nullptr, BuildFrames(keys, 3), AnimationOptions{}, nullptr));
}

// Closing the view while the walk-through plays stops it and frees its
// context; nothing is drawn afterwards.
TEST_F(GLPlayback, ClosingTheViewStopsThePlayback) {
  auto* player = new AnimationPlayer(*view, BuildFrames(keys, 3), &app.settings, false, false);
  if (!player->Start()) GTEST_SKIP() << "no OpenGL context on this machine";
  ASSERT_TRUE(RunUntil([&] { return player->playback().frames_shown() >= 2; }));
  StopReason told = StopReason::kNone;
  player->on_stopped = [&told](StopReason r) { told = r; };
  view->close();
  EXPECT_EQ(told, StopReason::kClosed);
  view.reset();  // the player goes with the view
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// The user-interface thread keeps the context it let go for its next
// request; a context made on another thread (each rendering of a ray-trace
// window runs on a thread of its own) goes when it is let go, so that the
// renderings one after the other hold no more contexts than the first.
TEST(QtGLContexts, OnlyTheUserInterfaceThreadKeepsTheContextItLetGo) {
  if (!MakeQtGLContext({16, 16, 24, 24})) GTEST_SKIP() << "no OpenGL context on this machine";
  const int kept = LiveQtGLContexts();
  for (int i = 0; i < 3; ++i) {
    bool made = false;
    std::thread worker([&made] {
      std::unique_ptr<GLContext> context = MakeQtGLContext({64, 48, 24, 24});
      made = context != nullptr && context->MakeCurrent();
    });
    worker.join();
    ASSERT_TRUE(made) << "no context on another thread";
    EXPECT_EQ(LiveQtGLContexts(), kept) << "a context made on another thread outlived it (rendering " << i << ")";
  }
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<GLContext> context = MakeQtGLContext({32, 24, 24, 24});
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(LiveQtGLContexts(), kept) << "the kept context was not reused";
  }
  EXPECT_EQ(LiveQtGLContexts(), kept);
}

}  // namespace
}  // namespace display3d
