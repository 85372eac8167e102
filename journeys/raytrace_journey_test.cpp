// The ray-trace window through the real window: a cuboid placed with CUBE
// is rendered from the menu, the picture saved as BMP through the save
// dialog and the colour dialog, and read with Pillow: the cuboid's outline,
// projected here from the plan view the picture is taken from, stands out
// of the background where the camera puts it; the window keeps inside the
// window area when it grows to a picture larger than the area, and its
// whole frame lies on the screen it is shown on.
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

// Where CUBE centres the cuboid of 20 m across: away from the middle of
// the A2 sheet, so that a picture turned over or shifted shows it elsewhere.
constexpr double kCuboidX = 18000, kCuboidY = 26000, kCuboidHalf = 10000;

// A drawing with the 3D functions in use (settings queued before it add to
// them), a picture size of its own for the ray tracer, and the cuboid on
// the A2 sheet, placed as a user places it.
void StartOnCuboid(journeys::Journey& journey, int picture_width, int picture_height) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("Raytrace", "ScreenCheck", 1u);
  journey.SetSetting("Raytrace", "ScreenWidth", static_cast<std::uint32_t>(picture_width));
  journey.SetSetting("Raytrace", "ScreenHeight", static_cast<std::uint32_t>(picture_height));
  for (const char* size : {"xSize", "ySize", "zSize"}) journey.SetSetting("Cube", size, std::string("20000"));
  journey.Start(journey.WriteDrawing("SCENE.MPX"));
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_TRUE(journey.WaitUntil([&] { return !journey.ActiveDialogTitle().isEmpty(); })) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*%1,%2").arg(kCuboidX).arg(kCuboidY));
  // Escape at the next point brings the dialog back; キャンセル ends CUBE.
  journey.Escape();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() != nullptr; }))
      << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); })) << "CUBE runs on";
}

// The ray-trace window: the active child window once レンダリング/開始 has
// opened it (the drawing's view is a view, this one is not).
QMdiSubWindow* RayTraceSubWindow(journeys::Journey& journey) {
  QMdiSubWindow* active = journey.frame().mdi_area()->activeSubWindow();
  if (!active || qobject_cast<view::DrawingView*>(active->widget())) return nullptr;
  return active;
}

// レンダリング/開始, and the window it opened (null, with a failure, when none).
QMdiSubWindow* StartRendering(journeys::Journey& journey) {
  journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("開始")});
  QMdiSubWindow* window = RayTraceSubWindow(journey);
  EXPECT_NE(window, nullptr) << "レンダリング/開始 opened no ray-trace window";
  return window;
}

// The drawing's own window: the ray-trace window greys it when its thread
// starts rendering and gives it back once the thread has ended.
view::DrawingView* DrawingViewOf(journeys::Journey& journey) {
  for (QMdiSubWindow* sub : journey.frame().mdi_area()->subWindowList())
    if (auto* drawing = qobject_cast<view::DrawingView*>(sub->widget())) return drawing;
  return nullptr;
}

// Waits until the rendering has ended: the drawing's window is usable
// again and the caption carries no rendering state (" - " and the state).
// The caption alone tells nothing before the thread's first state arrives,
// nor in the moment between its last state and its end, when the window
// still greys its saving; false when the time runs out.
bool WaitForRenderingEnd(journeys::Journey& journey, QMdiSubWindow* window, int limit_ms) {
  view::DrawingView* drawing = DrawingViewOf(journey);
  if (!drawing) return false;
  return journey.WaitUntil(
      [&] { return drawing->isEnabled() && !window->windowTitle().contains(QStringLiteral(" - ")); }, limit_ms);
}

// A picture as Pillow reads it: its format and RGB rows from the top.
struct PillowPicture {
  std::string format, error;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

PillowPicture ReadWithPillow(const std::filesystem::path& picture) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "sys.stdout.write('%s %d %d\\n' % (im.format, im.size[0], im.size[1])); sys.stdout.flush(); "
      "sys.stdout.buffer.write(im.convert('RGB').tobytes())\" '" +
      picture.string() + "' 2>&1";
  PillowPicture read;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  const std::size_t line = out.find('\n');
  char format[16] = {};
  if (line == std::string::npos ||
      std::sscanf(out.substr(0, line).c_str(), "%15s %d %d", format, &read.width, &read.height) != 3 ||
      out.size() - line - 1 != static_cast<std::size_t>(read.width) * read.height * 3) {
    read.error = out.substr(0, 500);
    read.width = read.height = 0;
    return read;
  }
  read.format = format;
  read.rgb.assign(out.begin() + static_cast<std::ptrdiff_t>(line) + 1, out.end());
  return read;
}

// The camera of a picture of a fixed size rendered from a plan view, as
// the user knows it: the view shows the drawing point (x, y) at the client
// pixel ((x - left) * scale_x + screen_left, (top - y) * scale_y +
// screen_top); the picture is the view's client area widened about its
// centre to the picture's own aspect, its last pixel on the area's edge.
struct PlanCamera {
  double left = 0, top = 0, scale_x = 1, scale_y = 1, screen_left = 0, screen_top = 0;
  int client_width = 1, client_height = 1, width = 1, height = 1;

  explicit PlanCamera(view::DrawingView& view, int picture_width, int picture_height) {
    const view::ViewTransform& t = view.transform();
    left = t.m_WinXMin, top = t.m_WinYMax, scale_x = t.m_ScaleX, scale_y = t.m_ScaleY;
    screen_left = t.m_ScrLeft, screen_top = t.m_ScrTop;
    client_width = view.width(), client_height = view.height();
    width = picture_width, height = picture_height;
  }
  // The picture's column and row of a drawing point.
  void Project(double x, double y, double* column, double* row) const {
    const double client_x = (x - left) * scale_x + screen_left;
    const double client_y = (top - y) * scale_y + screen_top;
    const double zoom = std::min(static_cast<double>(width - 1) / client_width,
                                 static_cast<double>(height - 1) / client_height);
    *column = (client_x - client_width / 2.0) * zoom + (width - 1) / 2.0;
    *row = (client_y - client_height / 2.0) * zoom + (height - 1) / 2.0;
  }
};

// The cuboid seen from above in the picture: every pixel more than
// `margin` pixels inside its projected outline differs from the background
// (the colour of the picture's corners, far from the cuboid), every pixel
// more than `margin` outside it is the background. The mismatches, none
// when the picture shows the cuboid where the camera puts it.
std::string SilhouetteMismatches(const PillowPicture& picture, const PlanCamera& camera, double margin) {
  double c0, r0, c1, r1;
  camera.Project(kCuboidX - kCuboidHalf, kCuboidY + kCuboidHalf, &c0, &r0);
  camera.Project(kCuboidX + kCuboidHalf, kCuboidY - kCuboidHalf, &c1, &r1);
  const std::array<int, 3> background = picture.At(0, 0);
  std::string found;
  for (const auto& [x, y] : {std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1},
                             std::pair{picture.width - 1, picture.height - 1}})
    if (picture.At(x, y) != background) found += "the corners differ; ";
  if (c1 - c0 < 4 * margin || r1 - r0 < 4 * margin)
    return "the cuboid projects to " + std::to_string(c1 - c0) + " x " + std::to_string(r1 - r0) + " pixels";
  int inside_wrong = 0, outside_wrong = 0;
  std::string first;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const bool inside = x > c0 + margin && x < c1 - margin && y > r0 + margin && y < r1 - margin;
      const bool outside = x < c0 - margin || x > c1 + margin || y < r0 - margin || y > r1 + margin;
      const bool is_background = picture.At(x, y) == background;
      if ((inside && is_background) || (outside && !is_background)) {
        ++(inside ? inside_wrong : outside_wrong);
        if (first.empty()) first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
  if (inside_wrong + outside_wrong == 0) return found;
  return found + std::to_string(inside_wrong) + " pixels inside the outline " + std::to_string(c0) + "," +
         std::to_string(r0) + " - " + std::to_string(c1) + "," + std::to_string(r1) +
         " show the background and " + std::to_string(outside_wrong) + " outside it do not" + first;
}

TEST(RayTraceJourney, RenderedPictureSavedAsBmpShowsTheCuboidWhereTheCameraPutsIt) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey, 80, 60);
  view::DrawingView* drawing = DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->transform().m_nProjection, view::kPlan2D) << "the journey renders the plan";
  const PlanCamera camera(*drawing, 80, 60);
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000))
      << "the rendering does not end: " << window->windowTitle().toStdString();

  const std::filesystem::path picture = journey.folder() / "PICTURE.bmp";
  QString file_dialog_title;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    file_dialog_title = dialog->windowTitle();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) name = dialog->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr) << "no file name box in " << dialog->windowTitle().toStdString();
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdString(picture.string()));
    // Return takes the name; a user presses it again when the dialog
    // first went to the folder of the typed path.
    for (int press = 0; press < 3 && dialog->isVisible(); ++press) QTest::keyClick(name, Qt::Key_Return);
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "the save dialog or the colour dialog did not come";
  journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr && std::filesystem::exists(picture); });
  EXPECT_EQ(file_dialog_title, QStringLiteral("名前をつけて保存"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(std::filesystem::exists(picture)) << "no picture written";

  // 24 bits as the colour dialog proposes, the size of the settings, the
  // cuboid where the plan view's camera puts it.
  const PillowPicture read = ReadWithPillow(picture);
  ASSERT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.format, "BMP");
  ASSERT_EQ(read.width, 80);
  ASSERT_EQ(read.height, 60);
  EXPECT_EQ(SilhouetteMismatches(read, camera, 1.5), std::string());

  // The program still answers: back in the drawing's window (Ctrl+Tab), a
  // command starts and ends.
  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&] { return RayTraceSubWindow(journey) == nullptr; }))
      << "Ctrl+Tab left the ray-trace window active";
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  journey.RightClick(journey.ViewPoint(0.1, 0.1));
  EXPECT_TRUE(journey.running_command().isEmpty());
}

// A picture larger than the window area of the 1280 x 1024 screen: the
// ray-trace window is as large as the area allows and lies wholly inside
// it, where the whole picture can be seen and scrolled.
TEST(RayTraceJourney, WindowGrownToItsPictureStaysInsideTheWindowArea) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey, 1600, 1200);
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  // Esc stops the rendering; the window keeps its place.
  journey.Escape();
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000)) << "Esc did not stop the rendering";
  const QRect area = journey.frame().mdi_area()->rect();
  const QRect placed = window->geometry();
  EXPECT_TRUE(area.contains(placed)) << "the window at " << placed.x() << "," << placed.y() << " "
                                     << placed.width() << "x" << placed.height() << " leaves the area "
                                     << area.width() << "x" << area.height();
  EXPECT_GT(placed.width(), area.width() / 2) << "the window did not grow to its picture";
}

// The ray-trace window's frame, title bar included, in screen coordinates,
// against the work area of the screen it is on: the parts outside it, or
// an empty text when it lies wholly on the screen.
std::string FrameOffScreen(QMdiSubWindow* window) {
  const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
  const QScreen* screen = window->screen();
  if (!screen) return "no screen";
  const QRect work = screen->availableGeometry();
  if (work.contains(frame)) return {};
  const auto text = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  return "the frame at " + text(frame) + " leaves the screen's work area " + text(work);
}

// Renders a picture of the size and checks the window it opened lies on
// the screen and still shows most of the picture's width.
void ExpectRayTraceWindowOnScreen(journeys::Journey& journey, int picture_width, int picture_height) {
  StartOnCuboid(journey, picture_width, picture_height);
  const QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_EQ(primary->geometry().size(), QSize(1280, 1024)) << "the journeys run on a 1280 x 1024 screen";
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  journey.Escape();
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000)) << "Esc did not stop the rendering";
  EXPECT_EQ(FrameOffScreen(window), std::string());
  const int room = primary->availableGeometry().width();
  EXPECT_GE(window->width(), std::min(picture_width, room / 2)) << "the window did not grow to its picture";
}

TEST(RayTraceJourney, SmallPictureWindowLiesOnTheScreen) {
  journeys::Journey journey(std::chrono::seconds(60));
  ExpectRayTraceWindowOnScreen(journey, 80, 60);
}

TEST(RayTraceJourney, PictureLargerThanTheScreenKeepsItsWindowOnTheScreen) {
  journeys::Journey journey(std::chrono::seconds(60));
  ExpectRayTraceWindowOnScreen(journey, 1600, 1200);
}

// The main window's placement kept from a larger screen reaches past this
// one's bottom and right edges; the ray-trace window still opens where the
// user sees all of it.
TEST(RayTraceJourney, WindowLiesOnTheScreenUnderAMainWindowLargerThanTheScreen) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "Position", std::string("0,0,1600,1200"));
  journey.SetSetting("General", "Maximized", 0u);
  ExpectRayTraceWindowOnScreen(journey, 1600, 1200);
}

}  // namespace
