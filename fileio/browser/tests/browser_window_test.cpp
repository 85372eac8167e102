#include "fileio/browser/qt/browser_window.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <fstream>

#include "fileio/browser/qt/folder_tree.h"
#include "fileio/tests/test_drawings.h"
#include "platform/qt/screen_fit.h"
#include "platform/settings_store.h"

namespace fileio::browser {
namespace {

// Draws every drawing as a red square on white; records what was opened.
class FakeProgram : public BrowserProgram, public ThumbnailSource {
 public:
  ThumbnailSource& thumbnails() override { return *this; }
  void OpenDocumentFile(const std::filesystem::path& path) override { opened.push_back(path); }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  bool IsOpen(const std::filesystem::path&) override { return false; }
  bool SetFileComment(const std::filesystem::path& path, const std::string& comment) override {
    comments.emplace_back(path.filename().string(), comment);
    return store_comments;
  }
  std::vector<std::pair<std::string, std::string>> comments;
  bool store_comments = true;
  bool Describe(const std::filesystem::path& path, int w, int h, DrawingFacts* facts,
                std::string* png) override {
    ++described;
    facts->comment = path.stem().string();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = h / 4; y < h * 3 / 4; ++y)
      for (int x = w / 4; x < w * 3 / 4; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    *png = ThumbnailPng(image);
    return true;
  }
  bool Decodes(const std::string& png, int w, int h) override {
    const QImage image = ThumbnailFromPng(png);
    return image.width() == w && image.height() == h;
  }

  std::vector<std::filesystem::path> opened;
  std::vector<std::string> asked;
  bool answer = true;
  int described = 0;
};

class BrowserWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* name : {"grid.mpz", "b.MPZ", "a.mpz", "note.txt"})
      std::ofstream(folder / name) << name;
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  FakeProgram program;
  std::filesystem::path folder;
};

TEST_F(BrowserWindowTest, BrowsesAFolderAndOpensByDoubleClick) {
  BrowserWindows windows(&program, &profile);
  BrowserWindow* window = windows.Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "ﾌｧｲﾙ一覧 1");
  window->resize(600, 400);
  window->LoadFolder(folder, false);
  ASSERT_EQ(window->entries().size(), 3u);
  EXPECT_EQ(program.described, 3);
  // Name order: a, b, grid.
  EXPECT_EQ(window->entries()[window->order()[0]].texts[kNameText], "a.MPZ");
  // The pictures are not blank.
  const QImage picture = window->pictures()[0].toImage();
  ASSERT_EQ(picture.width(), 90);
  EXPECT_EQ(picture.pixel(45, 45), qRgb(255, 0, 0));
  EXPECT_TRUE(std::filesystem::exists(folder / kCacheFileName));
  // The progress window went away and gave the window back.
  EXPECT_TRUE(window->isEnabled());
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == QStringLiteral("ﾌｧｲﾙ読み込み中")) EXPECT_FALSE(top->isVisible());

  // The second load comes from the cache.
  window->LoadFolder(folder, false);
  EXPECT_EQ(program.described, 3);

  // A double click on the first thumbnail opens a.mpz.
  QCoreApplication::processEvents();
  ASSERT_EQ(window->entries().size(), 3u);
  ASSERT_EQ(window->folder(), folder);
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->grid(), &click);
  ASSERT_EQ(program.opened.size(), 1u);
  EXPECT_EQ(program.opened[0].filename(), "a.mpz");

  // The report view lists the same drawings.
  window->Action(kBrowseReport);
  EXPECT_FALSE(window->report()->isHidden());
  EXPECT_EQ(window->report()->topLevelItemCount(), 3);
  EXPECT_EQ(profile.GetInt("BrowseDlg", "ViewKind", 0), 1);

  // Column clicks: another column ascends, the same one again descends.
  auto names = [window] {
    std::string out;
    for (int i = 0; i < window->report()->topLevelItemCount(); ++i)
      out += window->report()->topLevelItem(i)->text(0).toStdString() + " ";
    return out;
  };
  emit window->report()->header()->sectionClicked(1);
  emit window->report()->header()->sectionClicked(0);
  EXPECT_EQ(names(), "a.MPZ b.MPZ grid.MPZ ");
  emit window->report()->header()->sectionClicked(0);
  EXPECT_EQ(names(), "grid.MPZ b.MPZ a.MPZ ");
}

TEST_F(BrowserWindowTest, CommentsAreEditedInPlace) {
  BrowserWindows windows(&program, &profile);
  BrowserWindow* window = windows.Open();
  window->resize(600, 400);
  window->LoadFolder(folder, false);
  const int first = window->order()[0];  // a.mpz
  ASSERT_TRUE(window->BeginCommentEdit(first));
  EXPECT_TRUE(window->comment_editor()->isVisible());
  EXPECT_EQ(window->comment_editor()->text(), QStringLiteral("a"));
  // The same text (in any case) stores nothing.
  window->comment_editor()->setText(QStringLiteral("A"));
  window->EndCommentEdit();
  EXPECT_TRUE(program.comments.empty());
  EXPECT_FALSE(window->comment_editor()->isVisible());

  window->BeginCommentEdit(first);
  window->comment_editor()->setText(QStringLiteral("new"));
  window->EndCommentEdit();
  ASSERT_EQ(program.comments.size(), 1u);
  EXPECT_EQ(program.comments[0], (std::pair<std::string, std::string>{"a.mpz", "new"}));
  EXPECT_EQ(window->CommentLabel(first), "new");

  // A refused comment leaves the line as it was.
  program.store_comments = false;
  window->BeginCommentEdit(first);
  window->comment_editor()->setText(QStringLiteral("refused"));
  window->EndCommentEdit();
  EXPECT_EQ(window->CommentLabel(first), "new");

  // No editing in the report view; with comments off no line is hit.
  window->Action(kBrowseReport);
  EXPECT_FALSE(window->BeginCommentEdit(first));
}

// A kept rectangle larger than the screen, or beyond it, opens within the
// screen's work area, frame included.
TEST_F(BrowserWindowTest, AWindowKeptLargerThanTheScreenOpensWithinIt) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  struct Kept {
    int left, top, right, bottom;
  };
  for (const Kept& kept : {Kept{100, 100, 100 + work.width() + 200, 100 + work.height() + 200},
                           Kept{work.right() - 50, work.bottom() - 50, work.right() + 350, work.bottom() + 250}}) {
    SCOPED_TRACE(kept.left);
    profile.WriteInt("BrowseDlg", "DlgL", kept.left);
    profile.WriteInt("BrowseDlg", "DlgT", kept.top);
    profile.WriteInt("BrowseDlg", "DlgR", kept.right);
    profile.WriteInt("BrowseDlg", "DlgB", kept.bottom);
    BrowserWindows windows(&program, &profile);
    BrowserWindow* window = windows.Open();
    const QRect framed = window->geometry().marginsAdded(platform::WindowFrameMargins(window));
    EXPECT_TRUE(work.contains(framed)) << framed.x() << ", " << framed.y() << " " << framed.width() << " x "
                                       << framed.height() << " on " << work.width() << " x " << work.height();
    windows.DestroyAll();
  }
}

TEST_F(BrowserWindowTest, SlotsAreReusedAndCascaded) {
  // A rectangle the tests' screen has room for, cascade and all.
  profile.WriteInt("BrowseDlg", "DlgL", 100);
  profile.WriteInt("BrowseDlg", "DlgT", 100);
  profile.WriteInt("BrowseDlg", "DlgR", 500);
  profile.WriteInt("BrowseDlg", "DlgB", 400);
  BrowserWindows windows(&program, &profile);
  std::vector<BrowserWindow*> opened;
  for (int i = 0; i < 11; ++i) opened.push_back(windows.Open());
  EXPECT_EQ(opened[10]->pos(), opened[0]->pos());
  EXPECT_EQ(opened[1]->pos() - opened[0]->pos(), QPoint(10, 10));
  opened[2]->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(windows.count(), 10);
  BrowserWindow* again = windows.Open();
  EXPECT_EQ(again->slot(), 2);
  EXPECT_EQ(again->windowTitle().toStdString(), "ﾌｧｲﾙ一覧 3");
  windows.DestroyAll();
  EXPECT_EQ(windows.count(), 0);
}

TEST_F(BrowserWindowTest, SizeCommandsAskOnceAndRebuild) {
  BrowserWindows windows(&program, &profile);
  BrowserWindow* window = windows.Open();
  window->LoadFolder(folder, false);
  window->Action(kBrowseSmall);
  window->Action(kBrowseSmall);
  EXPECT_EQ(program.asked, (std::vector<std::string>{kResizeQuestion}));
  EXPECT_EQ(window->pictures()[0].width(), 40);
  EXPECT_EQ(profile.GetInt("BrowseDlg", "ThumbSizeX", 0), 50);
  EXPECT_EQ(window->Action(kBrowseClose), 2);
  // Closing keeps the place, the tree's width and the folder.
  window->close();
  EXPECT_GT(profile.GetInt("BrowseDlg", "Listwidth", 0), 0);
  EXPECT_GT(profile.GetInt("BrowseDlg", "DlgR", 0), profile.GetInt("BrowseDlg", "DlgL", 0));
  EXPECT_EQ(profile.GetString("BrowseDlg", "startPath", ""), folder.string());
}

void Wheel(QScrollArea* area, int delta) {
  QWheelEvent event(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area->viewport(), &event);
}

// A notch moves the grid by half a row (thumbnail and its text lines);
// forward scrolls up; finer wheels move once a notch has gathered.
TEST_F(BrowserWindowTest, WheelNotchesMoveHalfARow) {
  for (int i = 0; i < 40; ++i) std::ofstream(folder / ("d" + std::to_string(i) + ".mpz")) << i;
  BrowserWindows windows(&program, &profile);
  BrowserWindow* window = windows.Open();
  window->resize(600, 400);
  window->show();
  window->LoadFolder(folder, false);
  QCoreApplication::processEvents();
  QScrollBar* bar = window->scroll_area()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 400);
  ASSERT_EQ(bar->value(), 0);
  Wheel(window->scroll_area(), -120);
  const int half_row = bar->value();
  const int thumb = window->settings().thumb_height;
  EXPECT_GT(half_row, thumb / 2);  // the text lines count too
  EXPECT_LT(half_row, thumb);
  Wheel(window->scroll_area(), -240);
  EXPECT_EQ(bar->value(), 3 * half_row);
  Wheel(window->scroll_area(), 120);
  EXPECT_EQ(bar->value(), 2 * half_row);
  for (int i = 0; i < 3; ++i) Wheel(window->scroll_area(), -40);
  EXPECT_EQ(bar->value(), 3 * half_row);
  Wheel(window->scroll_area(), 1200);
  EXPECT_EQ(bar->value(), 0);
  windows.DestroyAll();
}

// The tree: "/" and the home folder on top; a folder is found from the top
// with the longest prefix, and listed only when reached.
TEST(FolderTree, TopsAndLookUpByPathPrefix) {
  const std::filesystem::path home = testing::TestFolder("FolderTreeHome");
  std::filesystem::create_directories(home / "plans" / "2024");
  std::filesystem::create_directories(home / "Archive");
  std::filesystem::create_directories(home / ".hidden");
  std::ofstream(home / "plans" / "a.mpz") << "x";
  FolderTreeModel model(home);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0, 0).data().toString().toStdString(), "/");
  EXPECT_EQ(model.PathOf(model.index(1, 0)), home);
  // Not listed before it is expanded, but shown as expandable.
  EXPECT_TRUE(model.hasChildren(model.index(1, 0)));
  EXPECT_EQ(model.rowCount(model.index(1, 0)), 0);

  bool whole = false;
  QModelIndex found = model.IndexOf(home / "plans" / "2024", &whole);
  EXPECT_TRUE(whole);
  EXPECT_EQ(model.PathOf(found), home / "plans" / "2024");
  EXPECT_EQ(found.parent().parent(), model.index(1, 0));  // under the home top
  // Folders only, no hidden ones, by name without regard to case.
  const QModelIndex top = model.index(1, 0);
  ASSERT_EQ(model.rowCount(top), 2);
  EXPECT_EQ(model.index(0, 0, top).data().toString().toStdString(), "Archive");
  EXPECT_EQ(model.index(1, 0, top).data().toString().toStdString(), "plans");
  // A folder that has gone: as far as the path matched.
  found = model.IndexOf(home / "plans" / "gone" / "deeper", &whole);
  EXPECT_FALSE(whole);
  EXPECT_EQ(model.PathOf(found), home / "plans");
  // Outside the home folder: from "/".
  found = model.IndexOf(home.parent_path(), &whole);
  EXPECT_TRUE(whole);
  QModelIndex up = found;
  while (up.parent().isValid()) up = up.parent();
  EXPECT_EQ(up, model.index(0, 0));
  EXPECT_FALSE(model.IndexOf("relative/path").isValid());
}

// A stored start folder is selected and loaded again, once the window is
// up: the window shows before any of its drawings is read for its picture.
TEST_F(BrowserWindowTest, StartFolderIsRestored) {
  profile.WriteString("BrowseDlg", "startPath", folder.string());
  BrowserWindows windows(&program, &profile);
  BrowserWindow* window = windows.Open();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(program.described, 0);
  for (int i = 0; i < 100 && window->entries().empty(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(window->folder(), folder);
  EXPECT_EQ(window->entries().size(), 3u);
  windows.DestroyAll();
}

}  // namespace
}  // namespace fileio::browser
