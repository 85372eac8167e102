// What a native save takes from the program's windows and settings: the
// drawing's main view and the hidden-surface switches go into the header,
// and a reopened drawing's view starts where the saved one was.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/orvane_app.h"
#include "startup/qt/drawing_file_hooks.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/byte_order.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "platform/settings_store.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

class FileHooksInWindow : public ::testing::Test {
 protected:
  // The hooks are given the application before they are installed, so a save never meets them
  // without one. The process id in the folder name keeps test runs going on at the same time
  // apart.
  FileHooksInWindow() {
    hooks.SetApp(&harness.app());
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    fileio::SetFileHooks(&hooks);
    folder = std::filesystem::temp_directory_path() / ("orv_file_hooks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  // The hooks are taken out first: they are a member of this fixture, and the global pointer must
  // not outlive it.
  ~FileHooksInWindow() override {
    fileio::SetFileHooks(nullptr);
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }
  // Gives null when the subwindow holds some other widget, so callers check the result.
  static view::DrawingView* ViewOf(QMdiSubWindow* window) {
    return qobject_cast<view::DrawingView*>(window->widget());
  }
  // Runs at least five rounds of events, then goes on while the view's drawing pass runs, up to
  // 2000 rounds so that a pass that never ends cannot hang the test. A null view gets just the
  // five rounds.
  static void Settle(view::DrawingView* view) {
    for (int i = 0; i < 2000 && (i < 5 || (view && view->IsPassRunning())); ++i)
      QCoreApplication::processEvents();
  }

  command::testing::CommandHarness harness;
  AppFileHooks hooks;
  std::filesystem::path folder;
};

TEST_F(FileHooksInWindow, SavedHeaderHoldsTheMainViewAndHiddenSurfaceSettings) {
  {
    // This document has no window. It only supplies the file that is opened below, and the block
    // ends its life before any frame exists.
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    doc.AddLine(10, -10, 400, -280, 0, 0);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(folder / "plan.mpx", &doc, &state, false));
  }
  // Neighbouring switches get different values, 1, 0 and 1, so that a value written to the next
  // one's place would show in the checks of the header.
  harness.app().settings.bHSBackface = 1;
  harness.app().settings.bHSColor = 0;
  harness.app().settings.bBspEdgeLine = 1;
  for (const char* name : {"view.mpx", "view.mpz"}) {
    SCOPED_TRACE(name);
    CMainFrame frame(&harness.app());
    frame.resize(800, 600);
    frame.show();
    ASSERT_TRUE(frame.OpenDocumentFile(folder / "plan.mpx"));
    view::DrawingView* shown = ViewOf(frame.mdi_area()->subWindowList().front());
    ASSERT_NE(shown, nullptr);
    Settle(shown);
    // Set only after the view has settled, so that the opening of the drawing cannot replace this
    // window.
    shown->transform().SetWorldWindow(100, -200, 300, -50, 0);
    // The expected values are read back from the transform and not taken from the numbers passed
    // in, so the test holds even if the transform adjusts the window to the view's shape.
    const fileio::MainViewValues expected = MainViewValuesOf(shown->transform());
    ASSERT_GT(expected.width, 0);
    document::COrvaneDoc& doc = *shown->input().Document();
    ASSERT_TRUE(fileio::SaveDrawing(folder / name, &doc, frame.FileStateOf(&doc), false));

    // The values are read from the document's header block after the save, at byte offsets. The
    // window's four doubles lie eight bytes apart, at 288, 296, 304 and 312.
    const auto* h = doc.header_block();
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 256), expected.centre_x);
    EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 272), expected.width);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 288 + 8 * i), expected.window[i]);
    EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 544), expected.view3d[0]);  // the focal length
    EXPECT_EQ(fileio::LoadI32(h + 1896), 1);
    EXPECT_EQ(fileio::LoadI32(h + 1900), 0);
    EXPECT_EQ(fileio::LoadI32(h + 1904), 1);

    // Reopened, the drawing's view shows the saved window.
    CMainFrame again(&harness.app());
    // The same size as the first frame, so that both views have the same proportions when their
    // centres are compared.
    again.resize(800, 600);
    again.show();
    ASSERT_TRUE(again.OpenDocumentFile(folder / name));
    view::DrawingView* reopened = ViewOf(again.mdi_area()->subWindowList().front());
    ASSERT_NE(reopened, nullptr);
    Settle(reopened);
    const fileio::MainViewValues back = MainViewValuesOf(reopened->transform());
    EXPECT_NEAR(back.centre_x, expected.centre_x, 1e-6);
    EXPECT_NEAR(back.centre_y, expected.centre_y, 1e-6);
  }
}

}  // namespace
