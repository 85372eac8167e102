// The frame with the real drawing view in its windows.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <unistd.h>

#include <filesystem>

#include "app/command_dispatch.h"
#include "app/document_commands.h"
#include "app/qt/drawing_settings_host.h"
#include "app/orvane_app.h"
#include "app/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "platform/settings_store.h"
#include "ui/command_dialog.h"
#include "view/qt/drawing_view.h"
#include "view/navigation/display_services.h"
#include "view/qt/drawing_view_input.h"

namespace {

// Stands in for a real command: it counts its starts and reports success, so a test can see that a
// start arrived without any drawing taking place.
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
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which the destructor deletes whole.
    folder = std::filesystem::temp_directory_path() /
             ("orv_drawing_windows_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~DrawingWindowsTest() override {
    // The views and the profile pointer are taken back while the harness they refer to still
    // exists, since members are destroyed only after this body.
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
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // path. A failed save is recorded here and the test goes on.
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    return path;
  }

  // Gives null when the window holds some other widget, so callers check the result before using
  // it.
  view::DrawingView* ViewOf(QMdiSubWindow* window) {
    return qobject_cast<view::DrawingView*>(window->widget());
  }

  // Runs at least five event rounds, then goes on only while the view's pass is running. A pass
  // that ends in round 40 ends the loop there, while one that never ends is given up after 2000
  // rounds instead of hanging the test. A null view gets just the five rounds.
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
  // The backing image has to match the widget's size, or the pixels sampled below would not
  // represent the whole view.
  EXPECT_EQ(view->backing_image().size(), view->size());
  // The painted image is not only the background.
  const QImage& image = view->backing_image();
  // The corner pixel serves as the background colour. One sampled pixel that differs from it is
  // enough, so both loops stop at the first hit and looking at every second row and column
  // suffices.
  const QRgb background = image.pixel(0, 0);
  bool painted = false;
  for (int y = 0; y < image.height() && !painted; y += 2)
    for (int x = 0; x < image.width() && !painted; x += 2) painted = image.pixel(x, y) != background;
  EXPECT_TRUE(painted);

  // A second window on the drawing holds its own view.
  frame.DispatchCommand(57648);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  // subWindowList gives the windows in order of creation by default, so the last one is the window
  // just opened.
  view::DrawingView* second = ViewOf(frame.mdi_area()->subWindowList().back());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, view);
  Settle(second);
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
  // The projection is written straight into the transform, which tells nobody. The frame finds the
  // change on its timer tick, which the test calls directly instead of waiting for it.
  view->transform().m_nProjection = 1;
  frame.OnTimer();
  // The second tick, with nothing changed, shows that the suffix is not appended again to a title
  // that already has it.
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
  // Looked up by keyword, so the test does not depend on the slot's number. The check below keeps
  // a -1 from being used as a slot.
  int slot = -1;
  for (int i = 0; i < kCommandSlots; ++i)
    if (CommandSlotKeyword(i) == "LINE") slot = i;
  ASSERT_GE(slot, 0);
  auto* line = harness.Put<Recorder>(slot);
  // While IdleSel is 0, line drawing is itself the idle state. With 1, LINE is an ordinary command
  // whose start can be counted.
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
    // Qt's letter keys are consecutive, so 'L', 11 places after 'A', becomes Key_A + 11, which is
    // Key_L. The character is passed as text too, as a real key press would carry it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(view, &press);
  }
  // The keys were sent to the view, so the text in the frame's command line shows that the view
  // hands typing on.
  EXPECT_EQ(frame.command_line().text(), "LINE");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(view, &enter);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(line->starts, 1);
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
  // The host gets the frame as well as the application, since it has to find the open drawing that
  // belongs to a given document.
  MainFrameDrawingSettingsHost host(&frame, &harness.app());
  document::DrawingFileSettings settings = host.FileSettings(doc);
  EXPECT_EQ(settings.path, path.string());
  settings.comment = std::string(300, 'x');  // more than the field holds
  settings.frame_color = 0x0000FF;
  settings.frame_shown = 0;
  host.SetFileSettings(doc, settings);
  const document::DrawingFileSettings back = host.FileSettings(doc);
  // Of the 300 characters set, the first 255 come back. The longer comment is cut, not refused.
  EXPECT_EQ(back.comment, std::string(255, 'x'));
  EXPECT_EQ(back.frame_color, 0x0000FF);
  EXPECT_EQ(back.frame_shown, 0);
  // A drawing that is not open here has no file settings.
  document::COrvaneDoc other;
  EXPECT_TRUE(host.FileSettings(other).path.empty());

  // The commands are registered and created first, and only then does the tick let the frame take
  // notice of its window before the start by id.
  RegisterDocumentCommands();
  harness.app().CreateCommands();
  frame.OnTimer();
  harness.app().settings.IdleSel = 1;
  ASSERT_TRUE(harness.app().OnCommandMessage(33021));
  ASSERT_NE(harness.app().current_command(), nullptr);
  EXPECT_STREQ(harness.app().current_command()->GetRuntimeClass(), "CPropDrawing");
  // The command is ended here because the frame, a local of this test, is destroyed before the
  // harness and its application.
  harness.app().current_command()->End();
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
  // Replaces the modal loop, which would otherwise block the test waiting for a user. It notes
  // which dialog was asked for and returns 2, the standard Cancel code, at once.
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    shown = dialog.template_id();
    return 2;
  });
  EXPECT_TRUE(harness.app().ExecuteTypedCommand("dump"));
  // The runner captures a local by reference, so it must be removed before the test returns.
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(shown, 413);
}

// A 3D display that draws the view's projection as one line.
class LineProjection : public view::navigation::Display3DServices {
 public:
  bool MethodOn(view::navigation::HiddenSurfaceMethod) const override { return false; }
  void SetMethodOn(view::navigation::HiddenSurfaceMethod, bool) override {}
  bool BuildHiddenSurfaceTree() override { return false; }
  void FreeHiddenSurfaceTree() override {}
  bool Has3DDialog() const override { return false; }
  void Open3DDialog() override {}
  void Close3DDialog() override {}
  // Fills the records whatever the result, so a failing conversion still hands over a line. The
  // caller has to go by the returned value and not by whether records came back.
  bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>* records) override {
    document::COrvaneDoc scratch;
    scratch.InitDrawingData(10);
    scratch.AddLine(-1, 0, 1, 1, 0, 0);
    // The records are copied out because the scratch document that owns them ends with this call.
    records->assign(scratch.records(), scratch.records() + scratch.used_count());
    return converts;
  }
  bool converts = true;
};

TEST_F(DrawingWindowsTest, ViewMenuItemsActOnTheActiveDrawingView) {
  CMainFrame frame(&harness.app());
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteDrawing("menu.mpz")));
  view::DrawingView* view = ViewOf(frame.mdi_area()->subWindowList().front());
  ASSERT_NE(view, nullptr);
  Settle(view);
  // Read only after the view has settled, because its first window range is itself an entry in the
  // history.
  const int pushes = view->history().next;
  const double y = view->transform().m_WinCenterY, h = view->transform().m_WinHeight;
  frame.DispatchCommand(33025);  // pan up
  // Panning up moves the centre by a quarter of the window height: with a height of 400 it rises
  // by 100. The tolerance scales with the height, since the actual value depends on how the
  // drawing was fitted.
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
  // Only the difference is checked, so beeps from the earlier menu commands do not matter.
  const int beeps = harness.beeps();
  frame.DispatchCommand(33276);
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  EXPECT_EQ(harness.beeps(), beeps + 1);
  display.converts = true;
  frame.DispatchCommand(33276);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  // The new window has become the active one, so the frame's active document is the converted
  // drawing and no longer the perspective it came from.
  document::COrvaneDoc* made = frame.ActiveDocument();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, &view->document());
  EXPECT_TRUE(made->IsModified());
  view::DrawingView* made_view = ViewOf(frame.mdi_area()->activeSubWindow());
  Settle(made_view);
  // The source view is still in perspective, so the plan projection here is the new window's own
  // and was not taken over from it.
  EXPECT_EQ(made_view->transform().m_nProjection, view::kPlan2D);
  // The view keeps a plain pointer to the local display, which is destroyed before the frame and
  // its views because it was declared later. The pointer is cleared so that the view cannot reach
  // it while closing.
  view->display3d_services = nullptr;
}

}  // namespace
