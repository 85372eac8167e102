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
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "display3d/qt/qt_gl_context.h"
#include "document/orvane_doc.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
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

// The picture as Pillow reads it: a BMP of the size the settings gave, the
// cuboid where the plan view's camera puts it.
void ExpectCuboidPicture(const std::filesystem::path& picture, const PlanCamera& camera, int width,
                         int height) {
  const PillowPicture read = ReadWithPillow(picture);
  ASSERT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.format, "BMP");
  ASSERT_EQ(read.width, width);
  ASSERT_EQ(read.height, height);
  EXPECT_EQ(SilhouetteMismatches(read, camera, 1.5), std::string());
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
  ExpectCuboidPicture(picture, camera, 80, 60);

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

// The drawing saved under another name after its rendering (名前をつけて保存
// in its own window, reached with Ctrl+Tab): the ray-trace window's
// picture is of the drawing now named VARIANT.MPX, so closing it asks
// about VARIANT.MPX's rendering and its 名前をつけて保存 proposes
// VARIANT.bmp. Both named SCENE, the file the drawing no longer is, and a
// user taking the proposal wrote the variant's picture over SCENE's.
TEST(RayTraceJourney, PictureOfADrawingSavedUnderAnotherNameIsNamedAfterIt) {
  journeys::Journey journey(std::chrono::seconds(90));
  StartOnCuboid(journey, 80, 60);
  view::DrawingView* drawing = DrawingViewOf(journey);
  ASSERT_NE(drawing, nullptr);
  const PlanCamera camera(*drawing, 80, 60);
  QMdiSubWindow* window = StartRendering(journey);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForRenderingEnd(journey, window, 40000))
      << "the rendering does not end: " << window->windowTitle().toStdString();

  ASSERT_TRUE(journeys::BackToTheDrawing(journey)) << "Ctrl+Tab left the ray-trace window active";
  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "VARIANT.MPX");
  EXPECT_EQ(saved.Boxes().size(), 1u) << "the cuboid is not in the drawing saved: " << saved.Describe();
  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(journey.WaitUntil([&] { return RayTraceSubWindow(journey) == window; }))
      << "Ctrl+Tab did not bring the ray-trace window back";

  // Closing the unsaved picture asks about the drawing by its new name;
  // キャンセル keeps the window.
  QString question;
  journey.AnswerNextDialog([&journey, &question](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "not the save question: " << dialog->windowTitle().toStdString();
    question = box->text();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.answers_used()) << "closing the unsaved picture asked nothing";
  EXPECT_EQ(question, QStringLiteral("VARIANT.MPX のレンダリング結果を保存しますか？"));
  ASSERT_EQ(RayTraceSubWindow(journey), window) << "キャンセル closed the ray-trace window";

  // The save dialog proposes the drawing's new name; the picture is written
  // where the user takes it.
  QString proposed;
  const std::filesystem::path picture = journey.folder() / "VARIANT.bmp";
  journey.AnswerNextDialog([&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << "no file name box in " << dialog->windowTitle().toStdString();
    proposed = name->text();
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(picture.string()));
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "the save dialog or the colour dialog did not come";
  journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr && std::filesystem::exists(picture); });
  EXPECT_EQ(proposed, QStringLiteral("VARIANT.bmp"));
  ASSERT_TRUE(std::filesystem::exists(picture)) << "no picture written";
  EXPECT_FALSE(std::filesystem::exists(journey.folder() / "SCENE.bmp"));
  ExpectCuboidPicture(picture, camera, 80, 60);

  // Saved, the picture closes without a question; the drawing's window
  // stays on its new file.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().mdi_area()->subWindowList().size() == 1; }))
      << "the saved picture's window did not close: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.DrawingPath(), journey.folder() / "VARIANT.MPX");
}

// A terrain of quads whose corners leave their planes (as imported
// terrains and twisted skins have them) over a floor, written as a user's
// drawing: seen from the south-west, the picture rendered with the
// settings' grid of 50 cells a side is the one rendered with a grid of one
// cell, which holds every face; before, rays through cells beyond a face's
// corners missed it and the floor showed through the terrain. The trace
// changes nothing: the drawing saved after it holds, as the independent
// reader reads it, every figure as it was.
TEST(RayTraceJourney, TwistedFacesShowTheSameWhateverTheGridOfTheSettings) {
  const auto fill = [](document::COrvaneDoc& doc) {
    const auto add = [&](const std::vector<std::array<double, 3>>& corners, int colour) {
      doc.current_attributes().color = static_cast<std::uint8_t>(colour);
      doc.current_attributes().layer = 3;
      std::vector<geometry::PrimitiveRecord> face = journeys::Make3DPolyline(doc, corners, true);
      ASSERT_FALSE(face.empty());
      ASSERT_GE(doc.AddPrimitive(static_cast<int>(face.size()), face.data()), 0);
    };
    add({{2000, 6000, -9000.5}, {46000, 6000, -9000.5}, {46000, 50000, -9000.5}, {2000, 50000, -9000.5}}, 5);
    const auto height = [](double x, double y) { return 1900 * std::sin(x / 2230.0) * std::cos(y / 2780.0); };
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double x0 = 8000 + 4800.25 * i, y0 = 12000 + 4800.25 * j, x1 = x0 + 4800.25, y1 = y0 + 4800.25;
        add({{x0, y0, height(x0, y0)}, {x1, y0, height(x1, y0)}, {x1, y1, height(x1, y1)}, {x0, y1, height(x0, y1)}}, 3);
      }
  };
  std::vector<PillowPicture> pictures;
  for (const std::uint32_t cells : {1u, 50u}) {
    SCOPED_TRACE(std::to_string(cells) + " cells a side");
    journeys::Journey journey(std::chrono::seconds(90));
    journey.SetSetting("Raytrace", "ScreenCheck", 1u);
    journey.SetSetting("Raytrace", "ScreenWidth", 160u);
    journey.SetSetting("Raytrace", "ScreenHeight", 120u);
    for (const char* key : {"ListX", "ListY", "ListZ"}) journey.SetSetting("Raytrace", key, cells);
    journeys::StartWith3D(journey, "TERRAIN.MPX", fill);
    // The file as opened, before anything is done in it.
    const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
    std::filesystem::copy_file(journey.DrawingPath(), before);
    journey.TypeLine(QStringLiteral("SW"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << "SW runs on";
    QMdiSubWindow* window = StartRendering(journey);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForRenderingEnd(journey, window, 60000))
        << "the rendering does not end: " << window->windowTitle().toStdString();
    const std::filesystem::path picture = journey.folder() / "TERRAIN.bmp";
    ASSERT_TRUE(journeys::SaveRayTracePicture(journey, picture));
    pictures.push_back(ReadWithPillow(picture));
    ASSERT_TRUE(pictures.back().error.empty()) << pictures.back().error;
    ASSERT_EQ(pictures.back().width, 160);
    ASSERT_EQ(pictures.back().height, 120);

    ASSERT_TRUE(journeys::BackToTheDrawing(journey));
    journey.Save();
    const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath());
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.FigureChanges().empty() && diff.OnlyBefore().empty() && diff.OnlyAfter().empty())
        << "the trace changed the drawing: " << diff.Describe();
  }
  ASSERT_EQ(pictures.size(), 2u);
  // The terrain and the floor fill much of the picture: not a picture of
  // the background alone.
  const std::array<int, 3> corner = pictures[0].At(0, 0);
  int terrain = 0, differing = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const std::array<int, 3> one = pictures[0].At(x, y), fifty = pictures[1].At(x, y);
      terrain += one != corner;
      for (int c = 0; c < 3; ++c)
        if (std::abs(one[c] - fifty[c]) > 1) {
          ++differing;
          break;
        }
    }
  EXPECT_GT(terrain, 160 * 120 / 8);
  EXPECT_EQ(differing, 0) << "pixels of the picture of 50 cells a side differ from the picture of one cell";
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
  ExpectCuboidPicture(picture, camera, 96, 72);
}

}  // namespace
