// The ray-trace window in the main frame, offscreen: opened from a drawing
// view by 33193, rendering on its thread while the user-interface thread
// stays responsive, stopped by Esc, saved, and closed by the frame's rules.
#include "render/qt/raytrace_window.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageLayout>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/input_method_off.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/camera/camera_command.h"
#include "render/camera/camera_dialog.h"
#include "render/continue_dialog.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/qt/rendering_menu.h"
#include "render/render_settings.h"
#include "render/render_dialogs.h"
#include "ui/command_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "render/section/section_command.h"
#include "view/navigation/navigation_target.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_navigation.h"
#include "view/print/qt/print_commands.h"

namespace render {
namespace {

using namespace std::chrono_literals;

// Fills the picture row by row, a little slowly, and can hold at one pixel
// until it is stopped.
class SlowEngine : public engine::RenderEngine {
 public:
  // Follows the order of calls a window expects from an engine: statuses 2 and 3 at the start,
  // then the rows, then the resume position, and statuses 5 and 0 at the end. The captions checked
  // below follow these four numbers. It runs on the rendering thread, so it reaches the window
  // only through these posting and querying calls.
  int RayTrace() override {
    window->PostStatus(2);
    window->PostStatus(3);
    // Both are 0 for a fresh picture, and the stopping place after a stop.
    const int first_row = window->ResumeRow(), first_column = window->ResumeColumn();
    for (int r = first_row; r <= render_bottom; ++r) {
      // Only the first row starts at the resume column. Resumed at column 20 of row 10, it fills
      // row 10 from 20 on and row 11 from the left edge.
      for (int c = r == first_row ? first_column : render_left; c <= render_right; ++c) {
        if (r == hold_row && c == hold_column) {
          // Set before the wait, so the test knows that the engine stands at this pixel when it
          // sends its stop.
          held = true;
          // Gives up after 10000 waits of at least 1 ms, so a test that never stops the engine
          // does not hang for good.
          for (int i = 0; i < 10000 && !window->StopRequested(); ++i)
            std::this_thread::sleep_for(1ms);
        }
        // Asked before the pixel is set, so the position kept is the first pixel not yet drawn.
        // Resuming there leaves no gap and draws nothing twice.
        if (window->StopRequested()) {
          window->SetResumePosition(c, r);
          window->PostStatus(5);
          window->PostStatus(0);
          return 1;
        }
        picture.SetPixel(c, r, {200, 100, 50});
      }
      // Stretches the rendering, so the user-interface thread has time to show that it still runs.
      std::this_thread::sleep_for(1ms);
      // Sent once the row is complete; a row broken off by a stop is not announced here.
      window->InvalidateRow(r);
    }
    // A finished picture has no place to go on from, so the position returns to the start.
    window->SetResumePosition(0, 0);
    window->PostStatus(5);
    window->PostStatus(0);
    return 1;
  }
  // The default of -1 matches no pixel, so the engine runs straight through. These are plain
  // integers read by the rendering thread, so change them only while no rendering runs.
  int hold_row = -1, hold_column = -1;
  // Atomic because the rendering thread sets it while the test's thread polls it.
  std::atomic<bool> held{false};
};

class RayTraceWindowTest : public ::testing::Test {
 protected:
  RayTraceWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    InstallRayTraceWindows();
    // The process number keeps test programs running side by side out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             ("orv_raytrace_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~RayTraceWindowTest() override {
    // The openers, the camera views and the modal runner are process-wide, and some runners
    // capture a test's local variables. They are taken down here so that nothing from this test is
    // called in the next.
    SetChildWindowOpener(kCmdRenderStart, {});
    SetChildWindowOpener(kCmdRehearsal, {});
    SetChildWindowOpener(kCmdContinuousRender, {});
    camera::SetCameraViews(nullptr);
    ui::SetModalRunner(nullptr);
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  // A drawing with one square face 0 … 1000 on the ground, opened in the
  // frame and shown in perspective from above and to the south.
  view::DrawingView* OpenDrawing(CMainFrame& frame,
                                 const std::vector<camera::CameraRecords>& cameras = {}) {
    // The drawing is built and saved by itself first, because the frame opens documents from a
    // path. This also gives the windows the name house.mpz that their captions show.
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    const auto face = engine::scene_fixtures::Contour(
        {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
    doc.AddPrimitive(static_cast<int>(face.size()), face.data());
    // A camera is stored as one primitive of three records.
    for (const camera::CameraRecords& c : cameras) doc.AddPrimitive(3, c.data());
    fileio::DrawingFileState state;
    const auto path = folder / "house.mpz";
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    frame.resize(900, 700);
    frame.show();
    EXPECT_TRUE(frame.OpenDocumentFile(path));
    auto* window = frame.mdi_area()->subWindowList().front();
    window->showNormal();
    // Kept small on purpose: the picture takes its size from the view, and fewer pixels render
    // faster.
    window->resize(420, 340);
    auto* view = qobject_cast<view::DrawingView*>(window->widget());
    // Lets the pending show and resize events run, so the view has its final size before the
    // projection is set up for it.
    for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
    view::ViewTransform& t = view->transform();
    t.m_nProjection = view::kPerspective;
    // The eye stands south of the face and 2000 above it, and looks at the centre of the face.
    t.m_EyeX = 500, t.m_EyeY = -1500, t.m_EyeZ = 2000;
    t.m_TargetX = 500, t.m_TargetY = 500, t.m_TargetZ = 0;
    const view::Box3 box{0, 0, 0, 1000, 1000, 0};
    t.SetupProjection(box);
    // The extents are fitted last, since they depend on the eye, the target and the projection set
    // above.
    t.ZoomExtents3D(box);
    return view;
  }

  // Runs the event loop until the window's rendering ended.
  bool WaitForEnd(CRayTraceWindow* window, int timeout_ms = 60000) {
    // Sees only an end signalled after this call. Start waiting before the event loop could have
    // delivered the end, or the wait lasts until the timeout and returns false.
    bool ended = false;
    auto connection = QObject::connect(window, &CRayTraceWindow::renderingEnded,
                                       [&ended] { ended = true; });
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < timeout_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The slot refers to a local variable, so it must not outlive this call.
    QObject::disconnect(connection);
    return ended;
  }

  // Opens the window from the view at full size with a given engine, whose ownership passes to the
  // window.
  CRayTraceWindow* Open(CMainFrame& frame, view::DrawingView* view,
                        std::unique_ptr<engine::RenderEngine> engine) {
    return OpenRayTraceWindow(frame, view, frame.ActiveDocument(), {}, std::move(engine));
  }

  command::testing::CommandHarness harness;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  std::filesystem::path folder;
};

TEST_F(RayTraceWindowTest, RendersRowByRowWhileTheProgramStaysUsable) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  document::COrvaneDoc* doc = frame.ActiveDocument();
  auto engine = std::make_unique<SlowEngine>();
  CRayTraceWindow* window = Open(frame, view, std::move(engine));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  // The picture has one pixel more than the view is wide; the tests on reduced sizes count with
  // the same extra pixel.
  EXPECT_EQ(window->core().engine().picture.width(), view->width() + 1);

  std::vector<QString> captions;
  int rows = 0, ticks = 0;
  bool disabled_seen = false, greyed_seen = false;
  // Connected after the opening, yet the expected list begins with the first status. This holds as
  // long as no status is delivered before events run again here.
  QObject::connect(window, &CRayTraceWindow::captionChanged,
                   [&](const QString& c) { captions.push_back(c); });
  QObject::connect(window, &CRayTraceWindow::rowPainted, [&](int) { ++rows; });
  QTimer timer;
  // The timer fires on the user-interface thread, so a tick proves that the thread is not blocked,
  // and it samples the state in the middle of the rendering.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (!view->isEnabled()) disabled_seen = true;
    if (doc->HasActiveRayTraceView()) greyed_seen = true;
  });
  timer.start(5);
  ASSERT_TRUE(WaitForEnd(window));
  timer.stop();
  // One more round handles what was still queued when the end was signalled.
  QCoreApplication::processEvents();

  const int height = window->core().engine().picture.height();
  EXPECT_EQ(rows, height) << "every row repainted on its own";
  // Each row takes at least 1 ms, so a picture of 300 rows would leave time for up to 60 ticks;
  // asking for 5 allows for a slow machine.
  EXPECT_GE(ticks, 5) << "the user-interface thread kept running";
  EXPECT_TRUE(disabled_seen);
  EXPECT_TRUE(greyed_seen) << "undo and saves see the rendering";
  // What was locked for the rendering must be released at its end.
  EXPECT_TRUE(view->isEnabled());
  EXPECT_FALSE(doc->HasActiveRayTraceView());
  // The window is the drawing's second: numbered, its state after the number.
  const std::vector<QString> expected = {
      "house.mpz:2 - レイトレース準備中...", "house.mpz:2 - レイトレース中...",
      "house.mpz:2 - レイトレース終了中...", "house.mpz:2"};
  EXPECT_EQ(captions, expected);
  // The parent is the frame's subwindow, whose title has to follow the caption without a state
  // left behind.
  EXPECT_EQ(window->parentWidget()->windowTitle(), "house.mpz:2");
  EXPECT_TRUE(frame.mdi_area()->subWindowList(QMdiArea::CreationOrder).front()->windowTitle().startsWith(
      "house.mpz:1 "));
  // A finished picture counts as unsaved until it is written to a file.
  EXPECT_TRUE(window->core().unsaved());
}

TEST_F(RayTraceWindowTest, EscStopsWithinAPixelAndResumeGoesOn) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  auto engine = std::make_unique<SlowEngine>();
  // The engine moves into the window on the next lines; this pointer stays usable as long as the
  // window keeps it.
  SlowEngine* slow = engine.get();
  // Set before the opening, while the rendering thread does not exist yet.
  slow->hold_row = 10, slow->hold_column = 20;
  CRayTraceWindow* window = Open(frame, view, std::move(engine));
  ASSERT_NE(window, nullptr);
  while (!slow->held) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

  // Closing while busy: Yes stops, and the window stays.
  services.QueueReply(platform::kIdYes);
  EXPECT_FALSE(window->QueryClose());
  ASSERT_TRUE(WaitForEnd(window));
  // The engine stood at this pixel and had not drawn it, so this is where it must go on.
  EXPECT_EQ(window->core().ResumeColumn(), 20);
  EXPECT_EQ(window->core().ResumeRow(), 10);

  // The rendering has ended, so the fields may be changed. Row 12 is reached only if the resume
  // goes on past row 10, and column 3 only if the later rows start at the left edge again, not at
  // column 20.
  slow->hold_row = 12, slow->hold_column = 3;
  // Cleared before the command, or the loop below would end at once on the value left from the
  // first stop.
  slow->held = false;
  frame.DispatchCommand(kCmdRenderResume);
  while (!slow->held) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Handed straight to the window, so the test does not depend on which widget has the focus.
  QCoreApplication::sendEvent(window, &esc);
  ASSERT_TRUE(WaitForEnd(window));
  EXPECT_EQ(window->core().ResumeColumn(), 3);
  EXPECT_EQ(window->core().ResumeRow(), 12);
  // Esc again while not busy does nothing.
  QCoreApplication::sendEvent(window, &esc);
  EXPECT_FALSE(window->core().busy());
  // A stopped picture may be resumed again.
  EXPECT_EQ(window->CommandEnabled(kCmdRenderResume), true);
  // The drawing view has no rendering to stop.
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().front());
  services.Clear();
  frame.DispatchCommand(kCmdRenderStop);
  // With the drawing window active the command finds no rendering, and the user hears a beep.
  EXPECT_EQ(services.beeps.size(), 1u);
}

TEST_F(RayTraceWindowTest, SavesThePictureAndClosesOnlyWhenSaved) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  QString asked_name;
  const auto target = folder / "house.bmp";
  // Stands in for the file dialog: keeps the name offered and answers with a fixed path.
  window->save_path_prompt = [&](const QString&, const QString&, const QString& name) {
    asked_name = name;
    return target;
  };
  int dialogs = 0;
  // Answers 1 to the colour dialog without opening it, so its choices stay as they were built.
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    ++dialogs;
    EXPECT_EQ(dialog.template_id(), kRenderColorDialog);
    return 1;
  });
  // Unsaved: Cancel keeps the window, Yes saves it and then it may close.
  services.QueueReply(platform::kIdCancel);
  // Refused before a file dialog is reached; the counts below would show one.
  EXPECT_FALSE(window->QueryClose());
  services.QueueReply(platform::kIdYes);
  EXPECT_TRUE(window->QueryClose());
  // The name offered is the drawing's own with the picture's extension: house.mpz gives house.bmp.
  EXPECT_EQ(asked_name, "house.bmp");
  // One dialog for two closing attempts: the cancelled one asked for no colours.
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(window->core().unsaved());

  // A failed write is told and leaves the picture unsaved.
  window->core().set_unsaved(true);
  window->save_path_prompt = [&](const QString&, const QString&, const QString&) {
    // The parent folder does not exist, so the file cannot be created.
    return folder / "no such folder" / "x.bmp";
  };
  services.Clear();
  EXPECT_FALSE(window->OnFileSaveAs());
  EXPECT_TRUE(window->core().unsaved());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "書き込みに失敗しました");
}

TEST_F(RayTraceWindowTest, ScrollBarsOnlyForAPictureLargerThanTheWindow) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  // Makes the window larger than its picture in both directions.
  window->parentWidget()->resize(window->parentWidget()->size() + QSize(200, 200));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->horizontal_bar()->isVisible());
  EXPECT_FALSE(window->vertical_bar()->isVisible());
  // Now smaller than the picture, which keeps the size it was rendered at.
  window->parentWidget()->resize(200, 150);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->horizontal_bar()->isVisible());
  const int range = window->horizontal_bar()->maximum();
  EXPECT_GT(range, 0);
  window->horizontal_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // One page is a tenth of the range, but at least one pixel: a range of 57 moves 5, a range of 6
  // still moves 1.
  EXPECT_EQ(window->scroll_position().x(), std::max(range / 10, 1));
}

// A real scene: the face covers the middle of the picture in its material's
// colour, the corners show the background.
TEST_F(RayTraceWindowTest, RendersARealSceneFromTheViewsCamera) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  // Goes through the command and passes no engine, so the window renders with the real one.
  frame.DispatchCommand(kCmdRenderStart);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  // Subwindows are listed in the order of their creation, so the new one is last.
  auto* window = qobject_cast<CRayTraceWindow*>(frame.mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  const exchange::raster::CDibImage& picture = window->core().engine().picture;
  exchange::raster::PixelColor corner, middle;
  // Serves as the background colour for every comparison below.
  ASSERT_TRUE(picture.GetPixel(0, 0, &corner));
  // Where the view shows the face's centre.
  double u, v, d, x, y;
  // The same three steps the view uses to draw: project to the view plane, divide by the depth,
  // then map to pixels.
  view->transform().ProjectToView(500, 500, 0, &u, &v, &d);
  view->transform().PerspectiveDivide(&u, &v, &d);
  view->transform().WorldToScreenF(u, v, &x, &y, 1);
  ASSERT_TRUE(picture.GetPixel(static_cast<int>(x), static_cast<int>(y), &middle));
  EXPECT_NE(corner, middle);
  // Just inside each corner of the face the face shows, just outside the
  // background: the picture's pixels are where the view shows them.
  auto pixel_at = [&](double wx, double wy) {
    view->transform().ProjectToView(wx, wy, 0, &u, &v, &d);
    view->transform().PerspectiveDivide(&u, &v, &d);
    view->transform().WorldToScreenF(u, v, &x, &y, 1);
    exchange::raster::PixelColor c;
    // Rounded to the nearest pixel, since points close to an edge are tested.
    EXPECT_TRUE(picture.GetPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), &c));
    return c;
  };
  for (auto [cx, cy] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}}) {
    // The signs point inwards from each corner. For (1000, 0) they give -30 and 30, so (970, 30)
    // is tested inside the face and (1030, -30) outside it.
    const double in_x = cx == 0 ? 30 : -30, in_y = cy == 0 ? 30 : -30;
    EXPECT_NE(pixel_at(cx + in_x, cy + in_y), corner) << cx << "," << cy;
    // Compared for equality, which works because the background has the same colour everywhere
    // outside the face.
    EXPECT_EQ(pixel_at(cx - in_x, cy - in_y), corner) << cx << "," << cy;
  }
  EXPECT_EQ(window->core().status_text(), "");
}

}  // namespace
}  // namespace render

namespace render {
namespace {

// Only a drawing view or another ray-trace window can be the source; one
// opened from another window takes its camera at the reduced size.
TEST_F(RayTraceWindowTest, SourcesOfAWindow) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  QWidget stranger;
  // A widget that is neither kind of window gives null, and the count below shows that no empty
  // window is left behind.
  EXPECT_EQ(OpenRayTraceWindow(frame, &stranger, frame.ActiveDocument()), nullptr);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);

  CRayTraceWindow* first = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(WaitForEnd(first));
  RayTraceOpenRequest half;
  half.reduction = 0.5;
  CRayTraceWindow* second = OpenRayTraceWindow(frame, first, frame.ActiveDocument(), half,
                                               std::make_unique<SlowEngine>());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(WaitForEnd(second));
  const auto& a = first->core().engine();
  const auto& b = second->core().engine();
  // The extra pixel is taken off before halving and added again: a picture 401 wide gives 400 / 2
  // + 1 = 201.
  EXPECT_EQ(b.picture.width(), (a.picture.width() - 1) / 2 + 1);
  // Half the pixels must cover the same field of view, so each is twice as wide.
  EXPECT_DOUBLE_EQ(b.pixel_width, a.pixel_width * 2);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 3);
}

// Rehearsal: the window renders at the fraction of the view the settings ask.
TEST_F(RayTraceWindowTest, RehearsalRendersAtTheReducedSize) {
  CMainFrame frame(&harness.app());
  InstallRenderingMenu(&frame);
  view::DrawingView* view = OpenDrawing(frame);
  harness.profile().WriteInt(kRaytraceSection, "RehearsalRadio", 2);
  // 16 is the divisor of the area, so each side is divided by 4: a view 400 wide gives 400 / 4 + 1
  // = 101 pixels. Both values are stored before the command, which takes its size from them.
  harness.profile().WriteInt(kRaytraceSection, "Rehearsal", 16);
  frame.DispatchCommand(kCmdRehearsal);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  auto* window = qobject_cast<CRayTraceWindow*>(frame.mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  EXPECT_EQ(window->core().engine().picture.width(), view->width() / 4 + 1);
  EXPECT_EQ(window->core().engine().picture.height(), view->height() / 4 + 1);
}

// Continuous rendering end to end: a drawing with two cameras gives two
// pictures in the chosen folder, rendered by the real engine, while the
// user-interface thread keeps running; the window is busy until the end.
TEST_F(RayTraceWindowTest, ContinuousRenderingSavesOnePicturePerCamera) {
  {
    // Without a camera: the message, and no window.
    CMainFrame frame(&harness.app());
    InstallRenderingMenu(&frame);
    OpenDrawing(frame);
    frame.DispatchCommand(kCmdContinuousRender);
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back().text, "カメラが設定されていません");
    EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  }
  CMainFrame frame(&harness.app());
  InstallRenderingMenu(&frame);

  const std::filesystem::path out = folder / "pictures";
  // Made beforehand, because the dialog refuses a folder that does not exist.
  std::filesystem::create_directories(out);
  OpenDrawing(frame, {camera::MakeCamera(1, "南", {500, -1500, 2000}, {500, 500, 0}, 35, 0, 0, 0),
                      camera::MakeCamera(2, "A/B", {2500, 500, 2000}, {500, 500, 0}, 35, 0, 0,
                                         0)});
  int dialogs = 0;
  // Plays the user: types the folder and presses OK. The dialog itself checks and stores the
  // choice, as it does on screen.
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    ++dialogs;
    EXPECT_EQ(dialog.template_id(), kRenderContinueDialog);
    dialog.Open();
    dialog.UserSetText(kContinueFolder, out.string());
    dialog.PressButton(1);
    return dialog.result();
  });
  frame.DispatchCommand(kCmdContinuousRender);
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  auto* window = qobject_cast<CRayTraceWindow*>(frame.mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->series(), nullptr);
  // Busy as soon as the command returns, before any picture is done.
  EXPECT_TRUE(window->core().busy());
  int ticks = 0;
  bool busy_between = true;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    // Looks at the moments between two pictures, when one rendering has ended and the next has not
    // begun. The window must still count as busy there, or it could be closed in the middle of the
    // series.
    if (!window->series()->finished() && !window->core().busy()) busy_between = false;
  });
  timer.start(5);
  QElapsedTimer clock;
  clock.start();
  // The whole series gets two minutes; running out of time shows as a series that is not finished.
  while (!window->series()->finished() && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  timer.stop();
  ASSERT_TRUE(window->series()->finished());
  EXPECT_TRUE(busy_between);
  EXPECT_GT(ticks, 0);
  // The files are named after the cameras, in the order of the list. A slash cannot stand in a
  // file name, so A/B is saved as AIB.
  EXPECT_EQ(window->series()->saved(),
            (std::vector<std::filesystem::path>{out / "南.bmp", out / "AIB.bmp"}));
  for (const auto& p : window->series()->saved()) EXPECT_TRUE(std::filesystem::exists(p)) << p;
  EXPECT_FALSE(window->core().busy());
  // The series wrote each picture itself, so closing the window has nothing to ask.
  EXPECT_FALSE(window->core().unsaved());
  EXPECT_EQ(harness.profile().GetString("RayTraceContinue", "Path", ""), out.string() + "/");
}

// Dialog 494 on screen: the preview draws the drawing once a camera is
// selected, through the edited camera.
TEST_F(RayTraceWindowTest, CameraDialogPreviewShowsTheSelectedCamera) {
  CMainFrame frame(&harness.app());
  InstallRenderingMenu(&frame);
  OpenDrawing(frame);
  document::COrvaneDoc* doc = frame.ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // Lines across the face (the preview draws every second primitive).
  for (int k = 0; k < 4; ++k) doc->AddLine(0, 250.0 * k, 1000, 1000 - 250.0 * k, 0, 0);
  // Brings the extents up to date with the lines just added.
  doc->CalcExtents(0);
  std::vector<camera::CameraRecords> list{
      camera::MakeCamera(1, "front", {500, -1500, 1500}, {500, 500, 0}, 35, 0, 0, 0)};
  camera::CCameraDlg dialog;
  // The dialog works on the caller's list through a pointer, so the list is declared first and
  // outlives it.
  dialog.list = &list;
  dialog.doc = doc;
  dialog.Open();
  // Declared after the dialog it shows, so it is destroyed first.
  ui::DialogWidget widget(dialog);
  widget.resize(widget.sizeHint());
  widget.show();
  QCoreApplication::processEvents();
  // Looked up by object name, so renaming the preview widget breaks this test.
  auto* preview = widget.findChild<QWidget*>("camera_preview");
  ASSERT_NE(preview, nullptr);
  // The picture before any selection, kept for the comparison below.
  const QImage empty = preview->grab().toImage();
  dialog.UserSelect(camera::kCameraList, 0);
  // The selection changes the model at once, but the preview repaints when events run.
  QCoreApplication::processEvents();
  const QImage shown = preview->grab().toImage();
  EXPECT_NE(empty, shown) << "the face is drawn once a camera is selected";
  // Turning the camera changes the picture.
  dialog.PressButton(camera::kCameraLeft);
  QCoreApplication::processEvents();
  EXPECT_NE(preview->grab().toImage(), shown);
}

// Printing on PDF, read back with poppler: the picture keeps its aspect in
// the area the margins leave, in the corner the print placement names.
TEST_F(RayTraceWindowTest, PrintedPictureFollowsTheMarginsAndThePlacement) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  const int pw = window->core().engine().picture.width();
  const int ph = window->core().engine().picture.height();
  // The expected sizes below take the width as the limit, which needs a picture wider than tall.
  ASSERT_GT(pw, ph);
  fileio::DrawingFileState* state = frame.FileStateOf(frame.ActiveDocument());
  ASSERT_NE(state, nullptr);
  fileio::PrintSettings& print = state->settings.print;
  print.margins_on = 1;
  // In millimetres; four different values, so two margins that were swapped would show.
  print.margin_left = 10, print.margin_top = 20, print.margin_right = 30, print.margin_bottom = 40;
  print.align_reference = 1;
  QTemporaryDir dir;
  // The page itself has no margins, so those of the print settings are the only ones that count.
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
  // 254 dots an inch: 10 pixels a millimetre; the margins leave
  // (100, 200) … (1800, 2570), 1700 pixels wide.
  const int width = 1700, height = ph * 1700 / pw;
  struct Case {
    int placement;
    QRect expected;
  };
  // Placement 8 puts the picture at the bottom of the area, 0 at the top. The left edge is the
  // same in both, because the picture fills the width.
  const Case cases[] = {{8, QRect(100, 2570 - height, width, height)},
                        {0, QRect(100, 200, width, height)}};
  for (const Case& c : cases) {
    print.align_position = c.placement;
    const std::filesystem::path pdf = dir.filePath("picture.pdf").toStdString();
    ASSERT_TRUE(window->PrintToPdf(pdf, a4, 254));
    const QString base = dir.filePath("page");
    QProcess tool;
    // Read back at the resolution it was printed with, so one pixel of the image is one printed
    // dot. The singlefile option leaves the page number out of the file name used below.
    tool.start("pdftoppm", {"-r", "254", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                            base});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QImage page(base + ".png");
    ASSERT_FALSE(page.isNull());
    // 210 mm at 10 pixels each; a wrong page size would make the positions below meaningless.
    EXPECT_EQ(page.width(), 2100);
    // The picture's colour (200, 100, 50), by its extent.
    int l = page.width(), t = page.height(), r = -1, b = -1;
    // Widens the extent by each matching pixel. It starts inside out, so a right edge still at -1
    // afterwards means the colour was nowhere on the page.
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor px = page.pixelColor(x, y);
        // Allows some deviation, since scaling and conversion may shift the colour a little.
        if (std::abs(px.red() - 200) < 30 && std::abs(px.green() - 100) < 30 &&
            std::abs(px.blue() - 50) < 30) {
          l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        }
      }
    ASSERT_GE(r, 0) << c.placement;
    EXPECT_NEAR(l, c.expected.left(), 3) << c.placement;
    EXPECT_NEAR(t, c.expected.top(), 3) << c.placement;
    // The extent holds the last matching column, while the expected edge is the one just after it.
    EXPECT_NEAR(r + 1, c.expected.left() + c.expected.width(), 3) << c.placement;
    EXPECT_NEAR(b + 1, c.expected.top() + c.expected.height(), 3) << c.placement;
  }
  // While rendering nothing prints.
  window->OnRenderStart();
  EXPECT_FALSE(window->PrintToPdf(dir.filePath("busy.pdf").toStdString(), a4, 254));
  // Refused before the file is created, not after.
  EXPECT_FALSE(std::filesystem::exists(dir.filePath("busy.pdf").toStdString()));
  // Waits for the rendering just started, so the window is not torn down in the middle of it.
  ASSERT_TRUE(WaitForEnd(window));
}

// The frame's side of partial rendering and of the camera's show buttons:
// the section opens a window whose picture is the section, and "新規窓"
// gets a new drawing window whose view then shows the camera.
TEST_F(RayTraceWindowTest, SectionAndCameraWindowsOfTheFrame) {
  CMainFrame frame(&harness.app());
  InstallRenderingMenu(&frame);
  view::DrawingView* view = OpenDrawing(frame);
  document::COrvaneDoc* doc = frame.ActiveDocument();
  command::CommandView* input = &view->input();
  const SectionWindows& windows = CurrentSectionWindows();
  // The rectangle is in the view's own pixels, the same ones in which a section is dragged.
  const PixelBox client = windows.client_rect(input);
  EXPECT_EQ(client.right, view->width());
  EXPECT_EQ(client.bottom, view->height());
  // Dragged leftwards; the window normalises it.
  ASSERT_TRUE(windows.open(input, doc, {110, 60, 10, 10}, true));
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  auto* window = qobject_cast<CRayTraceWindow*>(frame.mdi_area()->subWindowList().back()->widget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->core().engine().picture.width(), 100);
  EXPECT_EQ(window->core().engine().picture.height(), 50);
  // The size is known from the start, so the real engine need not finish the picture.
  window->core().Stop();
  ASSERT_TRUE(WaitForEnd(window));
  // Without a view there is no camera to take the section from.
  EXPECT_FALSE(windows.open(nullptr, doc, {0, 0, 10, 10}, false));

  // A new window on the drawing, shown through the camera.
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().front());
  view::navigation::NavigationTarget* target = camera::TheCameraViews().OpenNew(doc);
  ASSERT_NE(target, nullptr);
  // It must be the new window's own target, or the camera would change the view already open.
  EXPECT_NE(target, &view->navigation().target());
  const camera::CameraRecords c =
      camera::MakeCamera(4, "front", {500, -1500, 800}, {500, 500, 0}, 50, 0, 0, 0);
  ASSERT_TRUE(camera::ShowCameraInView(target, c));
  // Showing a camera and remembering its number are separate calls; the number is needed to tell
  // later which camera a view shows.
  camera::TheCameraViews().Remember(target, 4);
  auto* shown = qobject_cast<view::DrawingView*>(frame.mdi_area()->activeSubWindow()->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().m_nProjection, view::kPerspective);
  EXPECT_DOUBLE_EQ(shown->transform().m_FocalLength, 50);
  // The number is kept on the view widget as a dynamic property.
  EXPECT_EQ(shown->property("orv_camera_refno").toInt(), 4);
  EXPECT_EQ(view->transform().m_FocalLength, 35) << "the first window keeps its view";
}

// The right button in the window opens the application's popup menu at the
// pointer, as in a drawing window, unless "RButtonPMenu" turns that off.
TEST_F(RayTraceWindowTest, RightButtonOpensTheApplicationsPopupMenu) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  // Collects the requested positions in place of opening a menu, which would wait for the user.
  struct PopupFrame : command::testing::FakeFrame {
    void ShowPopupMenu(int x, int y) override { popups.emplace_back(x, y); }
    std::vector<QPoint> popups;
  } popup_frame;
  // Kept so that it can be put back: the replacement is a local of this test and the application
  // must not hold it afterwards.
  command::CommandFrame* own_frame = harness.app().Frame();
  harness.app().SetFrame(&popup_frame);
  struct Case {
    int r_button_p_menu;
    Qt::MouseButton button;
    bool shown;
  };
  // Of the values tried, 1 alone turns the menu off. The left button opens none even when the
  // setting allows it.
  const Case cases[] = {{0, Qt::RightButton, true},
                        {2, Qt::RightButton, true},
                        {1, Qt::RightButton, false},
                        {0, Qt::LeftButton, false}};
  const QPoint at(30, 20);
  for (const Case& c : cases) {
    harness.app().settings.RButtonPMenu = c.r_button_p_menu;
    // Emptied for each case, so the count belongs to this press.
    popup_frame.popups.clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(window->mapToGlobal(at)),
                      c.button, c.button, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    ASSERT_EQ(popup_frame.popups.size(), c.shown ? 1u : 0u) << c.r_button_p_menu;
    if (c.shown) {
      // The menu gets the position on the screen, not the one inside the window.
      EXPECT_EQ(popup_frame.popups[0], window->mapToGlobal(at));
    }
  }
  harness.app().SetFrame(own_frame);
}

// The picture's print preview has the print preview's bar; its print
// button goes through the print dialog, and the drawing's print settings
// are greyed.
TEST_F(RayTraceWindowTest, PrintPreviewOfThePictureHasThePreviewBar) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  struct RefusingDialogs : view::print::PrintDialogs {
    // Counts the question, then refuses it: the comma drops the count and returns false.
    bool AskPrint(QPrinter*, QWidget*) override { return ++asked, false; }
    bool AskPrinterSetup(QPrinter*, QWidget*) override { return false; }
    int asked = 0;
  } dialogs;
  view::print::SetPrintDialogs(&dialogs);
  QTemporaryDir dir;
  // One printer serves the whole application, so the file name set here is taken off again at the
  // end.
  QPrinter& printer = view::print::ApplicationPrinter();
  // Printing to a file makes a started job visible: if the file exists, something was printed.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("preview.pdf"));
  using Preview = view::print::PrintPreviewDialog;
  std::unique_ptr<Preview> preview = window->MakePrintPreview();
  const std::pair<int, const char*> bar[] = {
      {Preview::kPrint, "印刷(&P)..."},   {Preview::kSettings, "設定(&S)..."},
      {Preview::kNext, "次ﾍﾟｰｼﾞ(&N)"},   {Preview::kPrevious, "前ﾍﾟｰｼﾞ(&V)"},
      {Preview::kZoomIn, "ｽﾞｰﾑｲﾝ(&I)"},  {Preview::kZoomOut, "ｽﾞｰﾑｱｳﾄ(&O)"},
      {Preview::kClose, "閉じる(&C)"}};
  for (const auto& [id, caption] : bar) {
    ASSERT_NE(preview->button(id), nullptr) << id;
    EXPECT_EQ(preview->button(id)->text(), QString::fromUtf8(caption));
    // Every button of the bar works except the settings, which belong to the drawing.
    EXPECT_EQ(preview->button(id)->isEnabled(), id != Preview::kSettings) << id;
  }
  preview->show();
  // Has the pages laid out now, so the page count is known before it is checked.
  preview->preview()->updatePreview();
  EXPECT_EQ(preview->page_count(), 1);
  preview->button(Preview::kPrint)->click();
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("preview.pdf"))) << "the print dialog was cancelled";
  preview->button(Preview::kClose)->click();
  EXPECT_FALSE(preview->isVisible());
  // Withdrawn before the local object it points to goes out of scope.
  view::print::SetPrintDialogs(nullptr);
  printer.setOutputFileName(QString());
}

// Whichever button closed the save dialogs, the input method goes off when
// the application asks for that after dialogs.
TEST_F(RayTraceWindowTest, SaveAsSwitchesTheInputMethodOffAfterItsDialogs) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenDrawing(frame);
  CRayTraceWindow* window = Open(frame, view, std::make_unique<SlowEngine>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForEnd(window));
  int closed = 0;
  // Counts the calls in place of touching a real input method.
  SetInputMethodCloser([&closed] { ++closed; });
  struct Case {
    int auto_off;
    bool path_chosen;
    int colour_answer;
    bool saved;
    int closed;
  };
  // The first case is cancelled in the file dialog, the second in the colour dialog, and the third
  // is saved. Each closes the input method once, not once per dialog. The last is saved with the
  // setting off and closes nothing.
  const Case cases[] = {{1, false, 1, false, 1},
                        {1, true, 2, false, 1},
                        {1, true, 1, true, 1},
                        {0, true, 1, true, 0}};
  for (const Case& c : cases) {
    harness.app().settings.bAutoIMEOff = c.auto_off;
    closed = 0;
    window->save_path_prompt = [&](const QString&, const QString&, const QString&) {
      // An empty path is how the prompt reports a cancel.
      return c.path_chosen ? folder / "saved.bmp" : std::filesystem::path();
    };
    // An answer of 2 cancels the colour dialog, so nothing is saved although a path was chosen.
    ui::SetModalRunner([&](ui::DialogModel&) { return c.colour_answer; });
    EXPECT_EQ(window->OnFileSaveAs(), c.saved);
    EXPECT_EQ(closed, c.closed) << c.auto_off << c.path_chosen << c.colour_answer;
  }
  // The closer refers to a local counter, so it is removed before the test returns.
  SetInputMethodCloser(nullptr);
}

// A shown camera that switched the application to 3D has the frame show
// the 3D menu at once.
TEST_F(RayTraceWindowTest, TheFrameShowsTheMenuOfTheModeACameraSet) {
  CMainFrame frame(&harness.app());
  InstallRenderingMenu(&frame);
  OpenDrawing(frame);
  harness.app().settings.nUse3d = 1;
  harness.app().settings.Mode3D = 0;
  // Starts from the other menu, so the change below is real.
  frame.ShowMenu("2D");
  // Setting the mode does not switch the menu by itself; the call after it has the frame do so.
  harness.app().settings.Mode3D = 1;
  camera::TheCameraViews().ShowMenuOfMode();
  EXPECT_EQ(frame.shown_menu(), "3D");
}

}  // namespace
}  // namespace render
