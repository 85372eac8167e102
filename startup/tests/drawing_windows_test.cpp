// The frame with the real drawing view in its windows.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtPrintSupport/QPrinter>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/document_commands.h"
#include "app/qt/drawing_pictures.h"
#include "app/qt/drawing_settings_host.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/printer_setup.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bars.h"
#include "startup/tests/qt/window_test_support.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_view_window.h"
#include "command/testing/command_harness.h"
#include "commands/document/document_commands.h"
#include "desktop/qt/program_icons.h"
#include "display3d/display_services.h"
#include "display3d/hidden_surface_paint.h"
#include "display3d/zbuffer_part_command.h"
#include "document/attribute_tables.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/raster/dib_image.h"
#include "platform/cp932.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "platform/qt/process_until.h"
#include "platform/settings_store.h"
#include "ui/command_dialog.h"
#include "view/qt/drawing_view.h"
#include "view/navigation/display_services.h"
#include "view/navigation/view_settings_target.h"
#include "view/qt/drawing_view_input.h"
#include "view/print/qt/print_commands.h"

namespace {

class Recorder : public command::CCommand {
 public:
  int starts = 0;
  int Start(command::CommandView*, document::COrvaneDoc*, int) override {
    ++starts;
    return 1;
  }
};

class DrawingWindowsTest : public ::testing::Test {
 protected:
  DrawingWindowsTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    folder = std::filesystem::temp_directory_path() /
             ("orv_drawing_windows_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~DrawingWindowsTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  // A small native drawing with one line across its paper.
  std::filesystem::path WriteDrawing(const std::string& name) {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.AddLine(10, -10, 400, -280, 0, 0);
    fileio::DrawingFileState state;
    const auto path = folder / name;
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    return path;
  }

  // The command slot of the keyword "LINE" (-1 when there is none).
  static int LineSlot() {
    for (int i = 0; i < kCommandSlots; ++i)
      if (CommandSlotKeyword(i) == "LINE") return i;
    return -1;
  }

  view::DrawingView* ViewOf(QMdiSubWindow* window) {
    return qobject_cast<view::DrawingView*>(window->widget());
  }

  void Settle(view::DrawingView* view) {
    for (int i = 0; i < 2000 && (i < 5 || (view && view->IsPassRunning())); ++i)
      QCoreApplication::processEvents();
  }

  command::testing::CommandHarness harness;
  std::filesystem::path folder;
};

TEST_F(DrawingWindowsTest, OpenedDrawingIsPaintedInItsWindow) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("plan.mpz")));
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr) << "the drawing window holds the drawing view";
  Settle(view);
  EXPECT_EQ(view->history().next, 1) << "the view took its first window range";
  EXPECT_EQ(view->backing_image().size(), view->size());
  // The painted image is not only the background.
  const QImage& image = view->backing_image();
  const QRgb background = image.pixel(0, 0);
  bool painted = false;
  for (int y = 0; y < image.height() && !painted; y += 2)
    for (int x = 0; x < image.width() && !painted; x += 2) painted = image.pixel(x, y) != background;
  EXPECT_TRUE(painted);

  // A second window on the drawing holds its own view.
  frame.DispatchCommand(57648);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  view::DrawingView* second = ViewOf(frame.mdi_area()->subWindowList().back());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, view);
  Settle(second);
}

// A drawing placing a picture file shows the picture's pixels in its
// window, where the reference lies.
TEST_F(DrawingWindowsTest, ImageReferenceIsPaintedWithItsPicture) {
  const auto picture = folder / "red.bmp";
  {
    exchange::raster::CDibImage red;
    ASSERT_TRUE(red.Create(300, 200, 24));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) red.SetPixel(x, y, {200, 0, 0});
    ASSERT_TRUE(red.Save(picture));
  }
  const auto path = folder / "pictured.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.AddLine(10, -10, 400, -280, 0, 0);
    document::DocumentReferences refs(doc, nullptr, &ProgramPictureLoader());
    document::ImagePlacement at;
    at.x = 60, at.y = -250;
    ASSERT_GE(refs.AddImageReference(nullptr, platform::Utf8ToCp932(picture.string()), at), 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  const QImage& image = view->backing_image();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(200, 0, 0);
  EXPECT_GT(red, 400) << "the picture's pixels are painted";
}

TEST_F(DrawingWindowsTest, FrameAndDrawingWindowsShowTheProgramIcon) {
  ASSERT_TRUE(desktop::InstallProgramIcon("orvane"));
  const QImage icon = desktop::ProgramIcon("orvane").pixmap(32, 32).toImage();
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("plan.mpz")));
  frame.DispatchCommand(57648);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  EXPECT_EQ(frame.windowIcon().pixmap(32, 32).toImage(), icon);
  for (QMdiSubWindow* window : frame.mdi_area()->subWindowList())
    EXPECT_EQ(window->windowIcon().pixmap(32, 32).toImage(), icon);
  QGuiApplication::setWindowIcon(QIcon());
}

TEST_F(DrawingWindowsTest, TitleFollowsTheProjectionOfTheView) {
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("model.mpz")));
  QMdiSubWindow* window = frame.mdi_area()->subWindowList().front();
  view::DrawingView* view = ViewOf(window);
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.OnTimer();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("model.mpz")) << "2D shows no suffix";
  view->transform().m_nProjection = 1;
  frame.OnTimer();
  frame.OnTimer();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("model.mpz - [平面図]"));
  view->transform().m_nProjection = 7;
  frame.OnTimer();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("model.mpz - [パース]"));
  view->transform().m_nProjection = 0;
  frame.OnTimer();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("model.mpz"));
  // With 2D and 3D at once the projection chooses the menu bar.
  harness.app().settings.nUse3d = 2;
  frame.OnTimer();
  EXPECT_EQ(frame.shown_menu(), "BOTH2D");
  view->transform().m_nProjection = 6;
  frame.OnTimer();
  EXPECT_EQ(frame.shown_menu(), "BOTH3D");
}

TEST_F(DrawingWindowsTest, KeywordTypedOverTheViewStartsItsCommand) {
  const int slot = LineSlot();
  ASSERT_GE(slot, 0);
  auto* line = harness.Put<Recorder>(slot);
  harness.app().settings.IdleSel = 1;
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("keys.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  // The frame has seen its window; the command gets the harness's view.
  frame.OnTimer();
  harness.app().SetActiveCommandView(&harness.view());
  for (char c : std::string("LINE")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(view, &press);
  }
  EXPECT_EQ(frame.command_line().text(), "LINE");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(view, &enter);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(line->starts, 1);
}

// An opened drawing's view takes the keyboard focus with its window, and so
// does the view of a window the program activates: without it the first
// click into a drawing only gave the view the focus and was lost.
TEST_F(DrawingWindowsTest, ActivatedDrawingWindowsGiveTheirViewTheFocus) {
  CMainFrame frame(&harness.app());
  frame.show();
  QApplication::setActiveWindow(&frame);
  if (!platform::ProcessUntil([&] { return frame.isActiveWindow(); })) GTEST_SKIP() << "the platform activates no window";
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("first.mpz")));
  QMdiSubWindow* first = frame.mdi_area()->activeSubWindow();
  ASSERT_NE(first, nullptr);
  Settle(ViewOf(first));
  EXPECT_TRUE(ViewOf(first)->hasFocus());
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("second.mpz")));
  QMdiSubWindow* second = frame.mdi_area()->activeSubWindow();
  ASSERT_NE(second, first);
  Settle(ViewOf(second));
  EXPECT_TRUE(ViewOf(second)->hasFocus());
  frame.mdi_area()->setActiveSubWindow(first);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ViewOf(first)->hasFocus());
  // The program's window activated again with the focus nowhere gives it to
  // the active drawing.
  ViewOf(first)->clearFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(&frame);
  EXPECT_TRUE(platform::ProcessUntil([&] { return frame.isActiveWindow() && ViewOf(first)->hasFocus(); }));
}

// New drawing windows cascade inside the client area, each a title bar
// right of and below the one before, as the system places new child
// windows; one that would leave the area starts at its corner again.
TEST_F(DrawingWindowsTest, NewDrawingWindowsCascadeInsideTheClientArea) {
  harness.app().settings.bInitMaximize = 0;
  CMainFrame frame(&harness.app());
  frame.resize(1200, 900);
  frame.show();
  QCoreApplication::processEvents();
  const QRect area = frame.mdi_area()->viewport()->rect();
  std::vector<QRect> placed;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("cascade" + std::to_string(i) + ".mpz")));
    QMdiSubWindow* window = frame.mdi_area()->activeSubWindow();
    ASSERT_NE(window, nullptr);
    Settle(ViewOf(window));
    placed.push_back(window->geometry());
  }
  EXPECT_EQ(placed[0].topLeft(), QPoint(0, 0));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(area.contains(placed[i])) << placed[i].x() << "," << placed[i].y();
    if (i == 0) continue;
    const QPoint step = placed[i].topLeft() - placed[i - 1].topLeft();
    const bool cascaded = step.x() > 0 && step.x() == step.y() && step.x() < 60;
    EXPECT_TRUE(cascaded || placed[i].topLeft() == QPoint(0, 0)) << step.x() << "," << step.y();
  }
}

// The drawing settings sheet reads and writes the file-side settings of the
// drawing it was started on, and starts by its keyword.
TEST_F(DrawingWindowsTest, DrawingSettingsReachTheOpenDrawingsFileState) {
  CMainFrame frame(&harness.app());
  frame.show();
  const auto path = WriteDrawing("settings.mpz");
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  MainFrameDrawingSettingsHost host(&frame, &harness.app());
  document::DrawingFileSettings settings = host.FileSettings(doc);
  EXPECT_EQ(settings.path, path.string());
  settings.comment = std::string(300, 'x');  // more than the field holds
  settings.frame_color = 0x0000FF;
  settings.frame_shown = 0;
  host.SetFileSettings(doc, settings);
  const document::DrawingFileSettings back = host.FileSettings(doc);
  EXPECT_EQ(back.comment, std::string(255, 'x'));
  EXPECT_EQ(back.frame_color, 0x0000FF);
  EXPECT_EQ(back.frame_shown, 0);
  // A drawing that is not open here has no file settings.
  document::COrvaneDoc other;
  EXPECT_TRUE(host.FileSettings(other).path.empty());

  RegisterDocumentCommands();
  harness.app().CreateCommands();
  frame.OnTimer();
  harness.app().settings.IdleSel = 1;
  ASSERT_TRUE(harness.app().OnCommandMessage(33021));
  ASSERT_NE(harness.app().current_command(), nullptr);
  EXPECT_STREQ(harness.app().current_command()->GetRuntimeClass(), "CPropDrawing");
  harness.app().current_command()->End();
}

TEST_F(DrawingWindowsTest, OptionCommandsSizeTheViewExactlyAndStepItsHistory) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  command::optcmd::OptionCommandViewWindow* window = command::optcmd::TheOptionCommandViewWindow();
  ASSERT_NE(window, nullptr);
  for (const QSize size : {QSize(389, 213), QSize(500, 301)}) {
    window->SizeClientArea(view->input(), size.width(), size.height());
    Settle(view);
    EXPECT_EQ(view->size(), size) << "whatever the frame's borders";
    EXPECT_EQ(frame.mdi_area()->subWindowList().front()->pos(), QPoint(0, 0));
  }
  view::ViewTransform& t = view->transform();
  const double centre = t.m_WinCenterX;
  window->PushViewHistory(view->input());
  t.SetWorldWindow(t.m_WinXMin + 5000, t.m_WinYMin, t.m_WinXMax + 5000, t.m_WinYMax, 0);
  ASSERT_NE(t.m_WinCenterX, centre);
  ASSERT_TRUE(window->StepViewHistoryBack(view->input(), 0)) << "the entry before the position";
  EXPECT_NEAR(t.m_WinCenterX, centre, 1e-6);
}

// Option commands open a further window on the active drawing (hidden when
// asked) and close one drawing view's window.
TEST_F(DrawingWindowsTest, OptionCommandsOpenAFurtherWindowAndCloseOneView) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  command::optcmd::OptionCommandProgramWindows* windows = command::optcmd::TheOptionCommandProgramWindows();
  ASSERT_NE(windows, nullptr);
  document::COrvaneDoc& doc = view->document();
  const std::vector<command::CommandView*> before = windows->DrawingViews(doc);
  ASSERT_TRUE(windows->OpenFurtherWindow(false));
  const std::vector<command::CommandView*> after = windows->DrawingViews(doc);
  ASSERT_EQ(after.size(), before.size() + 1);
  command::CommandView* further = after.back();
  EXPECT_FALSE(windows->ViewVisible(*further)) << "asked for hidden";
  windows->CloseView(*further);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows->DrawingViews(doc).size(), before.size());
}

// The typed "dump" opens the record dump of the active drawing over its
// whole record array.
TEST_F(DrawingWindowsTest, TypedDumpOpensTheRecordDumpOfTheActiveDrawing) {
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("dump.mpz")));
  frame.OnTimer();
  InstallRecordDump(harness.app());
  int shown = -1;
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    shown = dialog.template_id();
    return 2;
  });
  EXPECT_TRUE(harness.app().ExecuteTypedCommand("dump"));
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(shown, 413);
}

// A 3D display that draws the view's projection as one line.
class LineProjection : public view::navigation::Display3DServices {
 public:
  bool MethodOn(view::navigation::HiddenSurfaceMethod) const override { return false; }
  void SetMethodOn(view::navigation::HiddenSurfaceMethod, bool) override {}
  bool BuildHiddenSurfaceTree() override { return false; }
  bool IsTreeBuilding() const override { return false; }
  void FreeHiddenSurfaceTree() override {}
  bool Has3DDialog() const override { return false; }
  void Open3DDialog() override {}
  void Close3DDialog() override {}
  bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>* records) override {
    document::COrvaneDoc scratch;
    scratch.InitDrawingData(10);
    scratch.AddLine(-1, 0, 1, 1, 0, 0);
    records->assign(scratch.records(), scratch.records() + scratch.used_count());
    return converts;
  }
  bool converts = true;
};

// The grid settings commands reach the frame's grid button through the
// view, and a point mark drawn twice at one place leaves the picture as it was.
TEST_F(DrawingWindowsTest, ViewSettingsReachTheGridButtonAndPointMarksUndoThemselves) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("grid.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  view::navigation::ViewSettingsTarget* settings = view::navigation::ViewSettingsOf(&view->input());
  ASSERT_NE(settings, nullptr);

  auto grid_checked = [&] {
    for (int bar = 0; bar < app::kToolBarCount; ++bar) {
      if (!frame.command_tool_bar(bar)->isVisible()) continue;
      for (QAction* action : frame.command_tool_bar(bar)->actions())
        if (action->data().toInt() == 32781) return action->isChecked();
    }
    ADD_FAILURE() << "no grid button on a shown bar";
    return false;
  };
  settings->SetGridButtonChecked(true);
  EXPECT_TRUE(grid_checked());
  settings->SetGridButtonChecked(false);
  EXPECT_FALSE(grid_checked());

  const QImage before = view->backing_image().copy();
  const view::ViewTransform& t = view->transform();
  const command::Point3d centre{t.m_WinCenterX, t.m_WinCenterY, 0};
  settings->DrawPointMark(centre);
  EXPECT_NE(view->backing_image(), before);
  settings->DrawPointMark(centre);
  EXPECT_EQ(view->backing_image(), before);
}

TEST_F(DrawingWindowsTest, ViewMenuItemsActOnTheActiveDrawingView) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("menu.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  const int pushes = view->history().next;
  const double y = view->transform().m_WinCenterY, h = view->transform().m_WinHeight;
  frame.DispatchCommand(33025);  // pan up
  EXPECT_NEAR(view->transform().m_WinCenterY, y + 0.25 * h, 1e-9 * h);
  EXPECT_EQ(view->history().next, pushes + 1);
  frame.DispatchCommand(32959);  // previous view
  EXPECT_NEAR(view->transform().m_WinCenterY, y, 1e-9 * h);
  Settle(view);

  // The plan drawing of a perspective opens in a window of its own; a
  // failed conversion opens none.
  LineProjection display;
  view->display3d_services = &display;
  view->transform().m_nProjection = view::kPerspective;
  display.converts = false;
  const int beeps = harness.beeps();
  frame.DispatchCommand(33276);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  EXPECT_EQ(harness.beeps(), beeps + 1);
  display.converts = true;
  frame.DispatchCommand(33276);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  document::COrvaneDoc* made = frame.ActiveDocument();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, &view->document());
  EXPECT_TRUE(made->IsModified());
  view::DrawingView* made_view = ViewOf(frame.mdi_area()->activeSubWindow());
  Settle(made_view);
  EXPECT_EQ(made_view->transform().m_nProjection, view::kPlan2D);
  view->display3d_services = nullptr;
}

// The drawings of the windows are the application's drawings: opening one
// again by name brings its window to the front, the lookups by path see it,
// a detached open of it goes through a temporary copy, and its last window
// closing lets it go.
TEST_F(DrawingWindowsTest, WindowDrawingsAreTheApplicationsDrawings) {
  COrvaneApp& app = harness.app();
  CMainFrame frame(&app);
  frame.show();
  const auto plan = WriteDrawing("plan.mpz");
  const auto other = WriteDrawing("other.mpz");
  ASSERT_TRUE(frame.OpenDocumentFile(plan));
  ASSERT_TRUE(frame.OpenDocumentFile(other));
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  EXPECT_EQ(app.IsDocumentOpen(plan), 1);
  EXPECT_EQ(app.drawing_documents().drawings().size(), 2u);

  // Again by name, in another case, through the frame and through the
  // application: the first window comes to the front, nothing is read.
  QMdiSubWindow* plan_window = frame.mdi_area()->subWindowList().front();
  std::string upper = plan.string();
  upper.replace(upper.size() - 8, 8, "PLAN.MPZ");
  ASSERT_TRUE(frame.OpenDocumentFile(upper));
  EXPECT_EQ(frame.mdi_area()->activeSubWindow(), plan_window);
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().back());
  fileio::OpenedDrawing* again = app.OpenDocumentFile(plan);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->doc.get(), frame.ActiveDocument());
  EXPECT_EQ(frame.mdi_area()->activeSubWindow(), plan_window);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  EXPECT_EQ(app.drawing_documents().drawings().size(), 2u);

  // A drawing the window holds is read for reference use from a copy,
  // without a window.
  fileio::OpenedDrawing* detached = app.OpenDetachedDocument(plan, 2);
  ASSERT_NE(detached, nullptr);
  EXPECT_TRUE(detached->state->opened_from_copy);
  EXPECT_FALSE(detached->visible);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  EXPECT_TRUE(app.drawing_documents().CloseDrawing(detached->doc.get()));

  // A drawing the application opens visibly gets a window of the frame.
  const auto third = WriteDrawing("third.mpz");
  fileio::OpenedDrawing* opened = app.OpenDocumentFile(third);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 3);
  EXPECT_EQ(frame.ActiveDocument(), opened->doc.get());

  // The last window of a drawing closing closes the drawing.
  delete plan_window;
  EXPECT_EQ(app.IsDocumentOpen(plan), 0);
  EXPECT_EQ(app.drawing_documents().drawings().size(), 2u);
  // The set closing a drawing closes its windows.
  EXPECT_TRUE(app.drawing_documents().CloseDrawing(opened->doc.get()));
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  EXPECT_EQ(frame.drawing_count(), 1);
}

// A full repaint of a view reloads a changed symbol drawing of the cache
// when the symbol update setting is 2, and leaves it when it is 0.
TEST_F(DrawingWindowsTest, FullRepaintReloadsChangedSymbols) {
  COrvaneApp& app = harness.app();
  CMainFrame frame(&app);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("host.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);

  auto write_symbol = [&](double x, int age_seconds) {
    document::COrvaneDoc symbol;
    ASSERT_EQ(symbol.InitDrawingData(100), 1);
    symbol.AddLine(x, 0, x + 10, 0, 0, 0);
    fileio::DrawingFileState state;
    const auto path = folder / "bolt.mpz";
    ASSERT_TRUE(fileio::SaveDrawing(path, &symbol, &state, false));
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(age_seconds));
  };
  write_symbol(1, -100);
  const std::string stored = (folder / "bolt.mpz").string();
  document::LinkedFileCacheEntry* entry = app.LoadSymbol(stored);
  ASSERT_NE(entry, nullptr);
  auto first_x = [&] {
    const document::LinkedFileCacheEntry* e = app.FindSymbol(stored);
    for (const geometry::PrimitiveRecord& r : e->saved_records)
      if (r.type() == geometry::OBJ_LINE) return r.Get<double>(16);
    return -1.0;
  };
  EXPECT_EQ(first_x(), 1);

  struct Case {
    int mode;
    double x_written;
    double x_after;
  };
  for (const Case& c : {Case{0, 2, 1}, Case{2, 3, 3}}) {
    SCOPED_TRACE(c.mode);
    app.settings.nSymbolUpdate = c.mode;
    write_symbol(c.x_written, static_cast<int>(c.x_written) * 10);
    view->InvalidateView();
    EXPECT_EQ(app.settings.nSymbolUpdate, c.mode);
    EXPECT_EQ(first_x(), c.x_after);
    Settle(view);
  }
}

// A command that waits for input until it is ended.
class Waiting : public command::CCommand {
 public:
  int ends = 0;
  int End() override {
    ++ends;
    return command::CCommand::End();
  }
};

class CancelledPrintDialogs : public view::print::PrintDialogs {
 public:
  bool AskPrint(QPrinter*, QWidget*) override {
    ++asked;
    return false;
  }
  bool AskPrinterSetup(QPrinter*, QWidget*) override {
    ++asked;
    return false;
  }
  int asked = 0;
};

// File > Print ends the running command before its dialog; printing
// without the dialog (the batch prints go that way) and the printer setup
// leave it running.
TEST_F(DrawingWindowsTest, PrintEndsTheRunningCommandPrintWithoutDialogDoesNot) {
  const int slot = LineSlot();
  ASSERT_GE(slot, 0);
  auto* waiting = harness.Put<Waiting>(slot);
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("print.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.OnTimer();
  CancelledPrintDialogs dialogs;
  view::print::SetPrintDialogs(&dialogs);
  QPrinter& printer = AppPrinter(harness.app());
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::filesystem::path pdf = folder / "direct.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));

  ASSERT_TRUE(harness.app().StartCommand(32785, "LINE", 0, false));
  ASSERT_EQ(harness.app().current_command(), waiting);
  frame.DispatchCommand(57608);  // print without the dialog
  frame.DispatchCommand(57606);  // printer setup, cancelled
  EXPECT_EQ(waiting->ends, 0);
  EXPECT_EQ(harness.app().current_command(), waiting);
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
  EXPECT_EQ(dialogs.asked, 1);
  frame.DispatchCommand(57607);  // print, its dialog cancelled
  EXPECT_EQ(waiting->ends, 1);
  EXPECT_EQ(harness.app().current_command(), nullptr);
  EXPECT_EQ(dialogs.asked, 2);
  view::print::SetPrintDialogs(nullptr);
}

}  // namespace

// With the Z-buffer display switched on from the view menu, an axonometric
// view paints the drawing's face shaded in its colour; switched off, the
// face is drawn as its outline again.
TEST_F(DrawingWindowsTest, ZBufferDisplayPaintsShadedFaces) {
  const auto path = folder / "face.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.current_attributes().color = 2;
    const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {0, 0, 0, 0, 0};
    ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->display3d_services, nullptr);
  Settle(view);
  frame.DispatchCommand(33067);  // axonometric from the south-west
  Settle(view);
  ASSERT_EQ(view->transform().m_nProjection, view::kAxonometric);

  const std::uint32_t rgb = view->document().color_table()[2].Get<std::uint32_t>(
      document::color_entry::kColor);
  const auto& l = view->transform().m_LightDir;
  const double b = std::clamp(((l[2] + 1) * 0.5 + 0.2) * 0.8333333333333334, 0.0, 1.0);
  const QRgb shaded = qRgb(static_cast<int>(std::min(255.0, (rgb & 0xFF) * b)),
                           static_cast<int>(std::min(255.0, ((rgb >> 8) & 0xFF) * b)),
                           static_cast<int>(std::min(255.0, ((rgb >> 16) & 0xFF) * b)));
  auto shaded_pixels = [&] {
    const QImage image = view->backing_image().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (shaded & 0xFFFFFF);
    return n;
  };
  const int before = shaded_pixels();
  frame.DispatchCommand(33139);  // Z-buffer display on
  EXPECT_TRUE(view->display3d_services->MethodOn(view::navigation::HiddenSurfaceMethod::kZBuffer));
  Settle(view);
  EXPECT_GT(shaded_pixels(), before + 1000);
  const int full = shaded_pixels();

  // A click, Escape or Space while the renderer draws stops the repaint and
  // is used up; a repaint asked for meanwhile waits for the renderer's end.
  // A timer (the window system's input comes the same way) delivers each
  // once the renderer runs (its switch is off while it draws).
  auto while_rendering = [&](std::function<void()> act) {
    int done = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (done == 0 && view->display3d.zbuffer == 0) {
        ++done;
        act();
      }
    });
    timer.start();
    view->InvalidateView();
    Settle(view);
    timer.stop();
    return done;
  };
  const QPoint at(5, 5);
  auto click = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
  };
  auto key = [&](Qt::Key k) {
    return [view, k] {
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
      QCoreApplication::sendEvent(view, &press);
    };
  };
  for (const std::function<void()>& input :
       std::vector<std::function<void()>>{click, key(Qt::Key_Escape), key(Qt::Key_Space)}) {
    EXPECT_EQ(while_rendering(input), 1);
    EXPECT_FALSE(view->IsPassRunning());
    EXPECT_LT(shaded_pixels(), full / 2);
    EXPECT_EQ(harness.app().current_command(), nullptr);
  }
  EXPECT_EQ(while_rendering(key(Qt::Key_A)), 1);  // used up, no stop
  EXPECT_EQ(shaded_pixels(), full);
  EXPECT_EQ(while_rendering([view] { view->InvalidateView(); }), 1);
  EXPECT_FALSE(view->IsPassRunning());
  EXPECT_EQ(shaded_pixels(), full);

  frame.DispatchCommand(33139);  // and off
  Settle(view);
  EXPECT_FALSE(view->display3d_services->MethodOn(view::navigation::HiddenSurfaceMethod::kZBuffer));
  EXPECT_LT(shaded_pixels(), before + 1000);
}

// With "HighLight" on, a selected face is drawn again as selected over the
// Z-buffer picture; unselected, the picture is the shaded face alone.
TEST_F(DrawingWindowsTest, ZBufferDisplayShowsTheSelectionOverThePicture) {
  const auto path = folder / "selected.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {0, 0, 0, 0, 0};
    ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  harness.app().settings.HighLight = 1;
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.DispatchCommand(33067);  // axonometric
  frame.DispatchCommand(33139);  // Z-buffer display on
  Settle(view);
  const QImage plain = view->backing_image().copy();
  view->document().SelectAll(1, 0, 0);
  view->InvalidateView();
  Settle(view);
  const QImage selected = view->backing_image().copy();
  int changed = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) changed += plain.pixel(x, y) != selected.pixel(x, y);
  EXPECT_GT(changed, 100);
  harness.app().settings.HighLight = 0;
  view->InvalidateView();
  Settle(view);
  EXPECT_EQ(view->backing_image(), plain);
}

// With the list-priority display on, the view paints the faces back to
// front: where a higher face covers a lower one the higher face's shaded
// colour shows, elsewhere the lower face's.
TEST_F(DrawingWindowsTest, ListPriorityDisplayPaintsTheNearerFaceOnTop) {
  const auto path = folder / "bsp_paint.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    const double lx[] = {0, 300, 300, 0, 0}, ly[] = {-300, -300, 0, 0, -300}, lz[] = {0, 0, 0, 0, 0};
    const double hx[] = {100, 200, 200, 100, 100}, hy[] = {-200, -200, -100, -100, -200},
                 hz[] = {50, 50, 50, 50, 50};
    const int low = doc.Add3DPolyline(5, lx, ly, lz, 1), high = doc.Add3DPolyline(5, hx, hy, hz, 1);
    ASSERT_GE(low, 0);
    ASSERT_GE(high, 0);
    geometry::Set(doc.records() + low, geometry::fields::poly3d::fillcolor, 1);
    geometry::Set(doc.records() + high, geometry::fields::poly3d::fillcolor, 2);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.DispatchCommand(33067);  // axonometric
  Settle(view);
  frame.DispatchCommand(33073);  // list-priority display on
  view->InvalidateView();
  Settle(view);
  ASSERT_TRUE(view->display3d.hidden_line);

  const view::ViewTransform& t = view->transform();
  const double up[3] = {0, 0, 1};
  auto colour_of = [&](int number) {
    const std::uint32_t rgb =
        view->document().color_table()[number].Get<std::uint32_t>(document::color_entry::kColor);
    return display3d::ShadeColour(rgb & 0xFFFFFF, display3d::FaceIntensity(up, t.m_LightDir));
  };
  auto pixel_at = [&](double x, double y, double z) {
    double u, v, d;
    t.ProjectToView(x, y, z, &u, &v, &d);
    int px, py;
    t.WorldToScreen(u, v, &px, &py, 0);
    const QRgb c = view->backing_image().pixel(px, py);
    return Rgb(qRed(c), qGreen(c), qBlue(c));
  };
  EXPECT_EQ(pixel_at(150, -150, 50), colour_of(2));  // the higher face over the lower
  EXPECT_EQ(pixel_at(40, -260, 0), colour_of(1));    // the lower face alone
}

// The view menu's list-priority switch builds the drawing's tree behind
// its progress window and comes on; switched off, the tree is freed.
TEST_F(DrawingWindowsTest, ListPrioritySwitchBuildsTheTree) {
  const auto path = folder / "bsp.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    for (double z : {0.0, 50.0}) {
      const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {z, z, z, z, z};
      ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    }
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  auto* services = dynamic_cast<display3d::DisplayServices*>(view->display3d_services);
  ASSERT_NE(services, nullptr);
  Settle(view);
  frame.DispatchCommand(33067);  // axonometric
  Settle(view);
  frame.DispatchCommand(33073);  // list-priority display on
  Settle(view);
  EXPECT_TRUE(services->MethodOn(view::navigation::HiddenSurfaceMethod::kBsp));
  ASSERT_NE(services->data()->tree(), nullptr);
  EXPECT_TRUE(services->data()->IsCurrent(view->document()));
  EXPECT_EQ(ShownDialog(30724), nullptr);  // the progress window is gone

  // Escape in the progress window while the polygons are collected: the
  // previous tree stays. Its close box cancels: no tree.
  const display3d::BspTreeNode* tree = services->data()->tree();
  const double xs[] = {0, 10, 10, 0, 0}, ys[] = {0, 0, 10, 10, 0}, zs[] = {9, 9, 9, 9, 9};
  ASSERT_GE(view->document().Add3DPolyline(5, xs, ys, zs, 1), 0);
  harness.app().settings.nESCCheck = 1;
  QTimer::singleShot(0, [] {
    if (ui::DialogWidget* progress = ShownDialog(30724)) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(progress, &escape);
    }
  });
  EXPECT_TRUE(services->BuildHiddenSurfaceTree());
  EXPECT_EQ(services->data()->tree(), tree);
  EXPECT_FALSE(services->data()->IsCurrent(view->document()));
  QTimer::singleShot(0, [] {
    if (ui::DialogWidget* progress = ShownDialog(30724)) progress->close();
  });
  EXPECT_FALSE(services->BuildHiddenSurfaceTree());
  EXPECT_EQ(services->data()->tree(), nullptr);
  EXPECT_TRUE(services->data()->CancelKept(view->document()));
  EXPECT_EQ(ShownDialog(30724), nullptr);

  frame.DispatchCommand(33073);  // and off
  Settle(view);
  EXPECT_FALSE(services->MethodOn(view::navigation::HiddenSurfaceMethod::kBsp));
  EXPECT_EQ(services->data(), nullptr);
}

// The drawing keeps the tree: a second window on it paints the tree the
// first built, switching off in either frees it, and closing the drawing
// takes it along.
TEST_F(DrawingWindowsTest, WindowsOfADrawingShareItsTree) {
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("shared.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  {
    const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {5, 5, 5, 5, 5};
    ASSERT_GE(view->document().Add3DPolyline(5, xs, ys, zs, 1), 0);
  }
  frame.DispatchCommand(57648);  // a second window
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  view::DrawingView* second = ViewOf(frame.mdi_area()->subWindowList().back());
  ASSERT_NE(second, nullptr);
  Settle(second);
  auto* first_services = dynamic_cast<display3d::DisplayServices*>(view->display3d_services);
  auto* second_services = dynamic_cast<display3d::DisplayServices*>(second->display3d_services);
  ASSERT_NE(first_services, nullptr);
  ASSERT_NE(second_services, nullptr);
  ASSERT_NE(first_services, second_services);
  ASSERT_TRUE(first_services->BuildHiddenSurfaceTree());
  const display3d::BspTreeNode* tree = first_services->TreeForPaint();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(second_services->data(), first_services->data());
  EXPECT_EQ(second_services->TreeForPaint(), tree);  // current: no second build
  second_services->FreeHiddenSurfaceTree();
  EXPECT_EQ(first_services->data(), nullptr);

  ASSERT_TRUE(second_services->BuildHiddenSurfaceTree());
  std::weak_ptr<void> held = view->document().bsp_data();
  ASSERT_FALSE(held.expired());
  view->document().SetModifiedFlag(false);
  frame.mdi_area()->closeAllSubWindows();
  for (int i = 0; i < 5 && !held.expired(); ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 0);
  EXPECT_TRUE(held.expired());
}

// ZBUFPART in a plan view: two clicks draw the face shaded inside their
// rectangle only, into the view's picture; it stays there until the view
// is drawn anew from the drawing.
TEST_F(DrawingWindowsTest, PartialZBufferPatchStaysUntilTheNextRepaint) {
  display3d::RegisterDisplay3DCommands();
  harness.app().CreateCommands();
  const auto path = folder / "part.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.current_attributes().color = 2;
    const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {0, 0, 0, 0, 0};
    ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.OnTimer();
  const QImage before = view->backing_image().copy();
  int ax, ay, bx, by;
  view->transform().WorldToScreen(100, -100, &ax, &ay, 0);
  view->transform().WorldToScreen(200, -200, &bx, &by, 0);
  ASSERT_GT(std::abs(bx - ax), 10);
  frame.DispatchCommand(33262);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ClickInWidget(view, QPoint(bx, by));
  ClickInWidget(view, QPoint(ax, ay));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const QImage after = view->backing_image();
  const QRect patch = QRect(QPoint(ax, ay), QPoint(bx, by)).normalized();
  int inside = 0, outside = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const bool differs = after.pixel(x, y) != before.pixel(x, y);
      if (patch.contains(x, y)) inside += differs;
      else outside += differs;
    }
  EXPECT_GT(inside, patch.width() * patch.height() / 2);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(harness.app().current_command(), nullptr);
  view->InvalidateView();
  Settle(view);
  EXPECT_EQ(view->backing_image(), before);
}

// ZBUFPART's drawing is stopped by a click, Escape or Space that comes while
// it draws: the patch stays unfinished, the command ends and the input is
// used up (the click does not become a point of anything). A key that
// does not stop it is used up too and the patch is finished.
TEST_F(DrawingWindowsTest, PartialZBufferStopsAtAClickEscapeOrSpace) {
  display3d::RegisterDisplay3DCommands();
  harness.app().CreateCommands();
  const auto path = folder / "stop.mpz";
  {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.current_attributes().color = 2;
    const double xs[] = {0, 300, 300, 0, 0}, ys[] = {-300, -300, 0, 0, -300}, zs[] = {0, 0, 0, 0, 0};
    ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
  }
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  frame.OnTimer();
  const QImage before = view->backing_image().copy();
  int ax, ay, bx, by;
  view->transform().WorldToScreen(100, -100, &ax, &ay, 0);
  view->transform().WorldToScreen(200, -200, &bx, &by, 0);
  const QRect patch = QRect(QPoint(ax, ay), QPoint(bx, by)).normalized();
  const int used_count = view->document().used_count();

  // Runs ZBUFPART with `input` arriving during the drawing; the pixels of
  // the patch that changed.
  auto run = [&](QEvent* input) {
    frame.DispatchCommand(33262);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ClickInWidget(view, QPoint(bx, by));
    const QPoint at(ax, ay);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QCoreApplication::processEvents();
    // Posted now, delivered only when the drawing lets events through.
    QCoreApplication::postEvent(view, input);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(harness.app().current_command(), nullptr);
    EXPECT_EQ(view->document().used_count(), used_count);
    const QImage after = view->backing_image();
    int changed = 0;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
      for (int x = patch.left(); x <= patch.right(); ++x) changed += after.pixel(x, y) != before.pixel(x, y);
    view->InvalidateView();
    Settle(view);
    EXPECT_EQ(view->backing_image(), before);
    return changed;
  };
  const int full = run(new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  EXPECT_GT(full, patch.width() * patch.height() / 2);
  const QPoint elsewhere(ax + 3, ay + 3);
  const struct {
    const char* name;
    QEvent* input;
  } stops[] = {
      {"click", new QMouseEvent(QEvent::MouseButtonPress, elsewhere, view->mapToGlobal(elsewhere),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier)},
      {"Escape", new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)},
      {"Space", new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier)},
  };
  for (const auto& stop : stops) {
    EXPECT_LT(run(stop.input), full / 2) << stop.name;
    EXPECT_FALSE(view->IsPassRunning()) << stop.name;
  }
}

namespace {

// Switching 3D editing brings the active drawing view along: on, a plan
// view without a 3D view among its previous ones shows the south-west
// axonometric view; off, the plan view comes back from the ring.
TEST_F(DrawingWindowsTest, ThreeDEditingBringsTheActiveViewAlong) {
  CMainFrame frame(&harness.app());
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("edit3d.mpz")));
  QMdiSubWindow* window = frame.mdi_area()->subWindowList().front();
  frame.mdi_area()->setActiveSubWindow(window);
  view::DrawingView* view = ViewOf(window);
  ASSERT_NE(view, nullptr);
  Settle(view);
  AppSettings& settings = harness.app().settings;
  settings.nUse3d = 1;
  settings.Mode3D = 0;
  ASSERT_EQ(view->transform().m_nProjection, view::kPlan2D);
  ASSERT_TRUE(harness.app().OnCommandMessage(33087));
  EXPECT_EQ(settings.Mode3D, 1);
  EXPECT_EQ(view->transform().m_nProjection, view::kAxonometric);
  ASSERT_TRUE(harness.app().OnCommandMessage(33087));
  EXPECT_EQ(settings.Mode3D, 0);
  EXPECT_EQ(view->transform().m_nProjection, view::kPlan2D);
}

}  // namespace
