// The ray-trace window through the real window: a cuboid placed with CUBE
// is rendered from the menu, the picture saved as BMP through the save
// dialog and the colour dialog, and checked with Pillow; the window keeps
// inside the window area when it grows to a picture larger than the area,
// and its whole frame lies on the screen it is shown on.
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cstdio>
#include <string>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

// A drawing with the 3D functions in use (settings queued before it add to
// them), a picture size of its own for the ray tracer, and a cuboid of 20 m across in the middle of the A2
// sheet, placed as a user places it.
void StartOnCuboid(journeys::Journey& journey, int picture_width, int picture_height) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("Raytrace", "ScreenCheck", 1u);
  journey.SetSetting("Raytrace", "ScreenWidth", static_cast<std::uint32_t>(picture_width));
  journey.SetSetting("Raytrace", "ScreenHeight", static_cast<std::uint32_t>(picture_height));
  for (const char* size : {"xSize", "ySize", "zSize"}) journey.SetSetting("Cube", size, std::string("20000"));
  journey.Start(journey.WriteDrawing("SCENE.MPX"));
  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_FALSE(journey.ActiveDialogTitle().isEmpty()) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*29700,21000"));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";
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
  QDeadlineTimer deadline(limit_ms);
  while (!deadline.hasExpired()) {
    if (drawing->isEnabled() && !window->windowTitle().contains(QStringLiteral(" - "))) return true;
    journey.Settle(20);
  }
  return false;
}

// What Pillow reads in the file: "width height colours", or the error.
std::string PillowReads(const std::filesystem::path& picture) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
      "print(im.format, im.size[0], im.size[1], len(set(im.convert('RGB').getdata())))\" '" +
      picture.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(RayTraceJourney, RenderedPictureSavedAsBmpReadsInPillow) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnCuboid(journey, 80, 60);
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
  journey.Settle(200);
  EXPECT_TRUE(journey.answers_used()) << "the save dialog or the colour dialog did not come";
  EXPECT_EQ(file_dialog_title, QStringLiteral("名前をつけて保存"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(std::filesystem::exists(picture)) << "no picture written";

  // 24 bits as the colour dialog proposes; the cuboid and the background
  // make more than one colour.
  const std::string read = PillowReads(picture);
  int width = 0, height = 0, colours = 0;
  char format[16] = {};
  ASSERT_EQ(std::sscanf(read.c_str(), "%15s %d %d %d", format, &width, &height, &colours), 4) << read;
  EXPECT_STREQ(format, "BMP");
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 60);
  EXPECT_GT(colours, 1) << "the picture is blank";

  // The program still answers: back in the drawing's window (Ctrl+Tab), a
  // command starts and ends.
  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  journey.Settle(100);
  ASSERT_EQ(RayTraceSubWindow(journey), nullptr) << "Ctrl+Tab left the ray-trace window active";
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
  journey.Settle(100);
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
  journey.Settle(100);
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
