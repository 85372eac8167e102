#include "imageeditor/browser/qt/brws_view.h"

#include <filesystem>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "imageeditor/save_image.h"
#include "platform/settings_store.h"

namespace {

using namespace imageeditor;
namespace fs = std::filesystem;

class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("qt_brws_view_test_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      HDIB image;
      ASSERT_EQ(CreateDIB(&image, 40, 20, 24, false, 255, 0, 0), kOk);
      EncodeRequest request;
      request.path = (folder / name).string();
      request.image = &image;
      request.save_format = 1;
      request.sub_type = 1;
      std::uint16_t index = 0xFFFF;
      ASSERT_EQ(EncodeImageFile(request, profile, &index), kOk);
    }
    view = std::make_unique<CBrwsView>(std::make_unique<CBrwsDoc>(FormatRegistry::BuiltIn(), profile),
                                       profile);
    view->resize(2 * 94 + 30, 400);
    view->show();
  }
  void TearDown() override {
    view.reset();
    fs::remove_all(folder);
  }
  QPoint CellCentre(int index) const { return view->CellRect(index, false).center(); }
  void Press(QPoint at, Qt::KeyboardModifiers modifiers, bool twice = false) {
    QMouseEvent press(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, QPointF(at),
                      view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(view->viewport(), &release);
  }

  fs::path folder;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  std::unique_ptr<CBrwsView> view;
};

TEST_F(BrowserViewTest, ShowsTheFolderSelectsByClicksAndOpensByDoubleClick) {
  ASSERT_TRUE(view->OpenFolder(QString::fromStdString(folder.string())));
  EXPECT_FALSE(view->OpenFolder(QString::fromStdString(folder.string())));
  EXPECT_EQ(view->windowTitle(), QString::fromStdString("参照 - " + folder.string()));
  const BrowserEntryList& list = view->document().entries();
  ASSERT_EQ(list.size(), 3);
  EXPECT_GE(view->grid().columns(), 2);
  EXPECT_EQ(view->HitTest(CellCentre(1)), 1);

  Press(CellCentre(1), {});
  EXPECT_EQ(list.current(), 1);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  Press(CellCentre(2), Qt::ControlModifier);
  EXPECT_EQ(list.GetSelectedCount(), 2);
  EXPECT_TRUE(list.IsEntrySelected(1));
  EXPECT_TRUE(list.IsEntrySelected(2));

  // Selected cells have the selection colour as face, the others grey; the
  // red thumbnail is drawn in the middle of its cell.
  const QImage shot = view->viewport()->grab().toImage();
  const QRect selected = view->CellRect(1, false);
  const QRect plain = view->CellRect(0, false);
  EXPECT_EQ(shot.pixelColor(selected.topLeft() + QPoint(2, 2)), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(plain.topLeft() + QPoint(2, 2)), QColor(192, 192, 192));
  const int stamp_middle = view->CellRect(0, true).top() + 5 + 40;
  EXPECT_EQ(shot.pixelColor(view->CellRect(0, true).center().x(), stamp_middle), QColor(255, 0, 0));

  // A movement key moves the focus and selects the entry alone.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &left);
  EXPECT_EQ(list.current(), 1);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  Press(CellCentre(2), Qt::ControlModifier);

  std::vector<QStringList> opened;
  QObject::connect(view.get(), &CBrwsView::openImages,
                   [&opened](const QStringList& paths) { opened.push_back(paths); });
  Press(CellCentre(2), Qt::ControlModifier, true);
  ASSERT_EQ(opened.size(), 1u);
  const QStringList paths = opened.at(0);
  ASSERT_GE(paths.size(), 1);
  EXPECT_EQ(paths.back(), QString::fromStdString((folder / "c.bmp").string()));
  // A double click between cells opens nothing.
  Press(QPoint(1, 1), {}, true);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BrowserViewTest, StampSizeFromTheSettingsAndANarrowWindowShowsOneColumn) {
  profile.WriteInt("Album", "StampSize", 120);
  profile.WriteInt("Album", "SelectionRed", 255);
  profile.WriteInt("Album", "SelectionBlue", 0);
  view->ReloadSettings();
  EXPECT_EQ(view->grid().cell_width(), 131);
  view->resize(60, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->grid().columns(), 1);
  ASSERT_TRUE(view->OpenFolder(QString::fromStdString(folder.string())));
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(view->CellRect(0, false).topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
  // An unknown size falls back to 80.
  profile.WriteInt("Album", "StampSize", 90);
  view->ReloadSettings();
  EXPECT_EQ(view->grid().cell_width(), 91);
}

}  // namespace

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/browser/qt/browser_window.h"

namespace {

TEST_F(BrowserViewTest, OneBrowserWindowIsReTargetedAndOpensImages) {
  view.reset();
  const fs::path other = folder / "other";
  fs::create_directories(other);
  fs::copy_file(folder / "a.bmp", other / "x.bmp");
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  std::vector<std::string> opened;
  BrowserWindowServices services;
  services.open_image = [&opened](const std::string& path) { opened.push_back(path); };
  CBrwsView* first = ShowFolderInBrowser(&area, FormatRegistry::BuiltIn(), profile, folder.string(), services);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->document().entries().size(), 3);
  CBrwsView* second = ShowFolderInBrowser(&area, FormatRegistry::BuiltIn(), profile, other.string(), services);
  EXPECT_EQ(second, first);
  EXPECT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.activeSubWindow()->windowTitle(), QString::fromStdString("参照 - " + other.string()));
  ASSERT_EQ(first->document().entries().size(), 1);
  first->OpenSelectedImages();
  EXPECT_EQ(opened, std::vector<std::string>{(other / "x.bmp").string()});
}

}  // namespace
