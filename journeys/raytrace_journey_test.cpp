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
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "display3d/qt/qt_gl_context.h"
#include "journeys/journey_harness.h"
#include "journeys/raytrace_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingViewOf;
using journeys::PillowPicture;
using journeys::PlanCamera;
using journeys::RayTraceSubWindow;
using journeys::ReadWithPillow;
using journeys::SilhouetteMismatches;
using journeys::StartOnCuboid;
using journeys::WaitForRenderingEnd;

// レンダリング/開始, and the window it opened (null, with a failure, when none).
QMdiSubWindow* StartRendering(journeys::Journey& journey) {
  return journeys::OpenRayTraceFromMenu(journey, QStringLiteral("開始"));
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

// The scale and paper of a drawing, asked for in the ray-trace window (its
// menu item, its keyword typed), which is no drawing's window: a beep, and
// no command left running with no dialog, which only Escape in a drawing
// window ended; in the drawing's window the dialog comes, and キャンセル
// ends it.
TEST(RayTraceJourney, ScaleAndPaperAskedInTheRayTraceWindowBeepAndLeaveNoCommandRunning) {
  journeys::Journey journey(std::chrono::seconds(90));
  StartOnCuboid(journey, 80, 60);
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000)) << window->windowTitle().toStdString();
  const QString title = QStringLiteral("縮尺・用紙の設定");
  struct Row {
    const char* way;
    std::function<void()> ask;
  };
  const Row rows[] = {
      {"menu", [&] { journey.Menu({QStringLiteral("ファイル"), QStringLiteral("縮尺と用紙"), QStringLiteral("縮尺・用紙サイズ")}); }},
      {"typed", [&] { journey.TypeLine(QStringLiteral("DSCALE")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way);
    ASSERT_EQ(RayTraceSubWindow(journey), window) << "the ray-trace window is not active";
    const int beeps = journey.beeps();
    row.ask();
    journey.Settle();
    EXPECT_EQ(journey.beeps(), beeps + 1) << "no beep";
    EXPECT_EQ(journey.running_command(), QString()) << "a command runs on with no dialog";
    EXPECT_EQ(journey.ActiveDialog(), nullptr) << journey.ActiveDialogTitle().toStdString();
    ASSERT_TRUE(journeys::BackToTheDrawing(journey));
    row.ask();
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialogTitle() == title; }))
        << "in the drawing's window no dialog: " << journey.ActiveDialogTitle().toStdString();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); })) << "キャンセル did not end it";
    journey.Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(journey.WaitUntil([&] { return RayTraceSubWindow(journey) == window; })) << "Ctrl+Tab did not go back";
  }
}

// The OpenGL rendering (レンダリングの設定's "Render" 2), on the test X
// server: the picture saved shows the cuboid where the camera puts it, as
// the ray tracer's does, and the window's renderings one after the other
// (開始 again, each on a thread of its own) hold no more OpenGL contexts
// than the first: each one's context, with its framebuffer of the
// picture's size, went with it, where it had stayed behind its ended
// thread, some 11 MB a rendering of 1024 x 768.
TEST(RayTraceGlJourney, OpenGLRenderingsOneAfterTheOtherShowTheCuboidAndKeepNoContextBehind) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("Raytrace", "Render", 2u);
  StartOnCuboid(journey, 96, 72);
  view::DrawingView* drawing = DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const PlanCamera camera(*drawing, 96, 72);
  journeys::RenderingWatch watch(journey);
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(journey.WaitUntil([&] { return watch.ended(); }, 40000)) << "the rendering does not end";
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000)) << window->windowTitle().toStdString();
  ASSERT_EQ(journey.ActiveDialog(), nullptr) << "the rendering said: " << journey.ActiveDialogTitle().toStdString();
  const int contexts = display3d::LiveQtGLContexts();
  for (int again = 1; again <= 3; ++again) {
    SCOPED_TRACE(again);
    watch.Reset();
    journey.Menu({QStringLiteral("レンダリング"), QStringLiteral("開始")});
    ASSERT_TRUE(journey.WaitUntil([&] { return watch.ended(); }, 40000)) << "the rendering does not end";
    ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000)) << window->windowTitle().toStdString();
    EXPECT_EQ(display3d::LiveQtGLContexts(), contexts) << "the rendering left its OpenGL context behind";
  }
  const std::filesystem::path picture = journey.folder() / "OPENGL.bmp";
  ASSERT_TRUE(journeys::SaveRayTracePicture(journey, picture));
  const PillowPicture read = ReadWithPillow(picture);
  ASSERT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.format, "BMP");
  ASSERT_EQ(read.width, 96);
  ASSERT_EQ(read.height, 72);
  EXPECT_EQ(SilhouetteMismatches(read, camera, 1.5), std::string());
}

}  // namespace
