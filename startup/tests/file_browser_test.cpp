// The file browser through the program: BROWSE opens a window, the window
// shows drawn thumbnails of real drawings from a folder, writes the cache
// and opens a drawing on a double click.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <unistd.h>

#include <filesystem>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/file_browser_host.h"
#include "app/qt/main_window.h"
#include "view/qt/drawing_view.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/browser/browser_cache.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

class FileBrowserTest : public ::testing::Test {
 protected:
  FileBrowserTest() {
    platform::SetAppProfile(&harness.profile());
    // The drawings at 1:1 on a free-size sheet, so that their figures and
    // not their paper give the pictures' shapes.
    harness.profile().WriteString("General", "PlotScale", "1");
    harness.profile().WriteInt("General", "PaperType", 0);
    InstallDrawingViews(harness.app());
    folder = std::filesystem::temp_directory_path() / ("orv_browser_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const char* name : {"grid.mpz", "plan.mpz", "site.mpz"}) {
      document::COrvaneDoc doc;
      fileio::DrawingFileState state;
      EXPECT_TRUE(fileio::NewDrawing(&doc, &state));
      ++n;
      for (int i = 0; i <= 4; ++i) {
        doc.AddLine(i * 1000.0, 0, i * 1000.0, 4000.0 * n, 0, 0);
        doc.AddLine(0, i * 1000.0 * n, 4000.0, i * 1000.0 * n, 0, 0);
      }
      std::snprintf(state.settings.comment.data(), state.settings.comment.size(), "comment %d", n);
      EXPECT_TRUE(fileio::SaveDrawing(folder / name, &doc, &state, false));
    }
  }
  ~FileBrowserTest() override {
    RemoveFileBrowser();
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  command::testing::CommandHarness harness;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::filesystem::path folder;
};

TEST_F(FileBrowserTest, BrowseShowsDrawnThumbnailsAndOpensOne) {
  CMainFrame frame(&harness.app());
  InstallFileBrowser(&frame, &harness.app());
  FileBrowserHost* host = GetFileBrowserHost();
  ASSERT_NE(host, nullptr);
  fileio::browser::BrowserWindow* window = host->windows().Open();
  ASSERT_NE(window, nullptr);
  window->resize(700, 500);
  window->LoadFolder(folder, false);
  ASSERT_EQ(window->entries().size(), 3u);
  EXPECT_EQ(window->entries()[window->order()[1]].texts[fileio::browser::kNameText], "plan.MPZ");
  EXPECT_EQ(window->entries()[window->order()[1]].texts[fileio::browser::kCommentText], "comment 2");
  // Each picture holds more than the background and its outline.
  for (const QPixmap& pixmap : window->pictures()) {
    const QImage picture = pixmap.toImage();
    ASSERT_EQ(picture.width(), 90);
    const QRgb background = picture.pixel(45, 1);
    int drawn = 0;
    for (int y = 2; y < 88; ++y)
      for (int x = 2; x < 88; ++x) drawn += picture.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, 20);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / fileio::browser::kCacheFileName));
  // Nothing was left open by the pass.
  EXPECT_EQ(frame.drawing_count(), 0);
  EXPECT_TRUE(harness.app().drawing_documents().drawings().empty());

  QCoreApplication::processEvents();
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(40, 40), QPointF(40, 40), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->grid(), &click);
  EXPECT_EQ(frame.drawing_count(), 1);
}

// The bounding box of what differs from the picture's background, inside
// its outline.
QRect DrawnBox(const QImage& picture) {
  const QRgb background = picture.pixel(picture.width() / 2, 1);
  QRect box;
  for (int y = 2; y < picture.height() - 2; ++y)
    for (int x = 2; x < picture.width() - 2; ++x)
      if (picture.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

// A drawing open in a window is drawn as that window shows it: turned by
// the window's drafter or projection; the window keeps its own view.
TEST_F(FileBrowserTest, ThumbnailFollowsTheWindowsDrafterAndProjection) {
  CMainFrame frame(&harness.app());
  ASSERT_TRUE(frame.OpenDocumentFile(folder / "site.mpz"));  // 4000 wide, 12000 tall
  document::COrvaneDoc* doc = frame.ActiveDocument();
  ASSERT_NE(doc, nullptr);
  view::DrawingView* window = nullptr;
  for (document::DocumentView* shown : doc->views())
    if (!window) window = dynamic_cast<view::DrawingView*>(shown);
  ASSERT_NE(window, nullptr);
  const fileio::DrawingFileState* state = frame.FileStateOf(doc);

  const QRect upright = DrawnBox(RenderDrawingThumbnail(harness.app(), *doc, state, 120, 120));
  EXPECT_GT(upright.height(), 2 * upright.width());
  window->transform().m_bDrafter = 1;
  window->transform().m_nDraftMode = 0;
  window->transform().SetDraftAngle(90);
  const view::ViewTransform before = window->transform();
  const QRect turned = DrawnBox(RenderDrawingThumbnail(harness.app(), *doc, state, 120, 120));
  EXPECT_GT(turned.width(), 2 * turned.height());
  EXPECT_EQ(window->transform().m_WinXMin, before.m_WinXMin);
  EXPECT_EQ(window->transform().m_ScaleX, before.m_ScaleX);
  EXPECT_EQ(window->transform().m_ScrRight, before.m_ScrRight);

  // Seen from the south, the flat drawing is one horizontal line.
  window->transform().m_bDrafter = 0;
  window->transform().m_nProjection = view::kSouth;
  const QRect south = DrawnBox(RenderDrawingThumbnail(harness.app(), *doc, state, 120, 120));
  EXPECT_GT(south.width(), 60);
  EXPECT_LE(south.height(), 3) << south.height();
  EXPECT_EQ(window->transform().m_nProjection, view::kSouth);
}

// Every thumbnail has its black outline on all four sides, over the
// drawing's background.
TEST_F(FileBrowserTest, ThumbnailHasItsOutline) {
  CMainFrame frame(&harness.app());
  ASSERT_TRUE(frame.OpenDocumentFile(folder / "plan.mpz"));
  document::COrvaneDoc* doc = frame.ActiveDocument();
  ASSERT_NE(doc, nullptr);
  harness.app().settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  const QImage picture = RenderDrawingThumbnail(harness.app(), *doc, frame.FileStateOf(doc), 90, 70);
  ASSERT_EQ(picture.size(), QSize(90, 70));
  const struct {
    int x, y;
  } sides[] = {{45, 0}, {45, 69}, {0, 35}, {89, 35}};
  for (const auto& side : sides) {
    SCOPED_TRACE(std::to_string(side.x) + "," + std::to_string(side.y));
    EXPECT_EQ(picture.pixel(side.x, side.y), qRgb(0, 0, 0));
  }
}

}  // namespace
