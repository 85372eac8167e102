// Journeys through the real QRX main window's frame: the status bar's
// panes under the pointer, the view menu's check marks, a file opened
// twice, what a killed save left beside a picture, printing without a
// printer and the full-screen view with its tool put away. Driven with the pointer, keys, menus
// and dialog buttons only; what is written is read back by Pillow and
// poppler.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include <QtCore/QProcess>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/journeys/qt/qrx_journey_steps.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/tools/qt/tool_palette.h"

namespace imageeditor {
namespace frame_journey {
namespace {

// A picture of 256 colours (a palette PNG) written by Pillow.
bool WritePalettePng(const std::string& path, int width, int height) {
  RunPython("import sys\nfrom PIL import Image\nw, h = int(sys.argv[2]), int(sys.argv[3])\n"
            "im = Image.new('P', (w, h))\n"
            "im.putpalette([v for i in range(256) for v in (i, 255 - i, (i * 7) % 256)])\n"
            "im.putdata([(x * 4 + y) % 256 for y in range(h) for x in range(w)])\n"
            "im.save(sys.argv[1])\n",
            {QString::fromStdString(path), QString::number(width), QString::number(height)});
  return std::filesystem::exists(path);
}

// Pillow's mode and size of a file: "RGB 64 32".
std::string ModeAndSize(const std::string& path) {
  return RunPython("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                   "print(im.mode, *im.size)\n",
                   {QString::fromStdString(path)});
}

// The picture as Pillow reads it, RGB rows from the top.
std::vector<std::uint8_t> Pixels(const std::string& path) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  QrxJourney::ReadWithPillow(path, &width, &height, &rgb);
  return rgb;
}

std::vector<std::uint8_t> UpsideDown(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::vector<std::uint8_t> turned(rgb.size());
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                turned.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
  return turned;
}

// The pointer moved onto the client point of an image window's picture.
void PointAt(CQRXImageWindow* window, QPoint client) { QTest::mouseMove(window->viewport(), client); }

// The pointer over each of two image windows shows that window's point and
// picture in the status bar, the active one or not; after the 256-colour
// picture is saved as a JPEG (F12), which turns it into full colour, the
// image pane says so. A thumbnail chosen in the browser shows its size and
// place, two chosen their count.
TEST(QrxFrameJourneyTest, StatusPanesFollowThePointerASaveAndTheBrowser) {
  QrxJourney journey(120);
  const std::string wide = journey.folder() + "/wide.png";
  const std::string paletted = journey.folder() + "/paletted.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(wide, 40, 30));
  ASSERT_TRUE(WritePalettePng(paletted, 64, 32));
  journey.Start({wide});
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(paletted)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }));
  // Side by side, so that the pointer can reach each.
  journey.Choose(QString::fromUtf8("ｳｲﾝﾄﾞｳ(&W)/並べて表示(&T)"));
  CQRXImageWindow* first = journey.ImageWindows()[0];
  CQRXImageWindow* second = journey.ImageWindows()[1];
  ASSERT_EQ(journey.ActiveImageWindow(), second);
  CImageStatusBar* bar = journey.frame().image_status_bar();
  // Undo kept in memory doubles the size the pane gives.
  const QString wide_info = QString::fromUtf8("画像:  40 x 30 x 1677 万 - 7.0 Kﾊﾞｲﾄ ");
  const QString paletted_info = QString::fromUtf8("画像:  64 x 32 x 256 - 4 Kﾊﾞｲﾄ ");
  const QString converted_info = QString::fromUtf8("画像:  64 x 32 x 1677 万 - 12 Kﾊﾞｲﾄ ");
  const auto panes_say = [&](const QString& position, const QString& info) {
    return QrxJourney::WaitFor([&] { return bar->position_text() == position && bar->info_text() == info; },
                               5000);
  };

  PointAt(first, QPoint(5, 7));
  EXPECT_TRUE(panes_say("  (5, 7)  ", wide_info))
      << "over the first window: " << bar->position_text().toStdString() << " | "
      << bar->info_text().toStdString();
  PointAt(second, QPoint(12, 3));
  EXPECT_TRUE(panes_say("  (12, 3)  ", paletted_info))
      << "over the second window: " << bar->position_text().toStdString() << " | "
      << bar->info_text().toStdString();
  PointAt(first, QPoint(39, 29));
  EXPECT_TRUE(panes_say("  (39, 29)  ", wide_info))
      << "back over the first window: " << bar->position_text().toStdString() << " | "
      << bar->info_text().toStdString();

  const std::string jpeg = journey.folder() + "/paletted.jpg";
  CQRXDoc& doc = second->document();
  QString asked;
  journey.OnNextDialog([&](QWidget& dialog) {
    // The question whether to turn the picture into full colour: yes.
    journey.OnNextDialog([&](QWidget& question) {
      if (auto* box = qobject_cast<QMessageBox*>(&question)) asked = box->text();
      QrxJourney::ClickButton(question, QString::fromUtf8("はい"));
    });
    AnswerFileDialog(dialog, "paletted", "JPG");
  });
  journey.Press(QKeySequence(Qt::Key_F12));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return std::filesystem::exists(jpeg) && NoDialogShows() && !doc.IsBusy(); }));
  EXPECT_TRUE(asked.contains(QString::fromUtf8("1677 万色に増色"))) << asked.toStdString();
  EXPECT_EQ(ModeAndSize(jpeg), "RGB 64 32\n");
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return bar->info_text() == converted_info; }, 5000))
      << "after the JPEG save the pane says " << bar->info_text().toStdString();

  // The browser on a folder of two pictures.
  const std::string folder = journey.folder() + "/photos";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(folder + "/a.png", 20, 16));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(folder + "/b.png", 28, 16));
  journey.OnNextDialog([&](QWidget& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << dialog.windowTitle().toStdString();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromStdString(folder));
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog.isVisible()) {
      auto* box = dialog.findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      QAbstractButton* ok = box->button(QDialogButtonBox::Ok) ? box->button(QDialogButtonBox::Ok)
                                                               : box->button(QDialogButtonBox::Open);
      ASSERT_NE(ok, nullptr);
      QTest::mouseClick(ok, Qt::LeftButton);
    }
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/参照(&B)..."));
  CBrwsView* browser = nullptr;
  ASSERT_TRUE(QrxJourney::WaitFor([&] {
    browser = FindBrowserView(journey.frame().mdi_area());
    return browser && browser->document().entries().size() == 2 && !browser->document().IsBusy();
  }));
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->CellRect(0, false).center());
  EXPECT_TRUE(QrxJourney::WaitFor(
      [&] { return bar->info_text() == QString::fromUtf8("ｻﾑﾈｲﾙ: 20 x 16 x 16.7 Million - (1 / 2) "); }, 5000))
      << "one thumbnail chosen: " << bar->info_text().toStdString();
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::ControlModifier, browser->CellRect(1, false).center());
  EXPECT_TRUE(QrxJourney::WaitFor(
      [&] { return bar->info_text() == QString::fromUtf8("ｻﾑﾈｲﾙ: 2 ﾌｧｲﾙ (全 2 ﾌｧｲﾙ) 選択しました "); }, 5000))
      << "two thumbnails chosen: " << bar->info_text().toStdString();
}

// The check marks of the view menu's bar items, read in the open menu,
// say whether their bar shows: before and after each item is chosen.
TEST(QrxFrameJourneyTest, BarItemsCarryTheirBarsCheckMarks) {
  QrxJourney journey(90);
  journey.Start({});
  struct Case {
    const char* item;
    std::function<QWidget*()> bar;
  };
  CQRXMainFrame& frame = journey.frame();
  const std::vector<Case> cases = {
      {"ﾂｰﾙﾊﾞｰ(&T)", [&] { return static_cast<QWidget*>(frame.tool_bar()); }},
      {"ｽﾃｰﾀｽ ﾊﾞｰ(&S)", [&] { return static_cast<QWidget*>(frame.image_status_bar()); }},
      {"ﾂｰﾙ ﾊﾟﾚｯﾄ(&L)", [&] { return static_cast<QWidget*>(frame.findChild<CToolPalette*>()); }},
  };
  const QString view_menu = QString::fromUtf8("表示(&V)");
  // The mark the item carries while the view menu is open.
  const auto mark = [&](const QString& text) {
    QMenuBar* menus = frame.menuBar();
    QMenu* menu = nullptr;
    for (QAction* action : menus->actions())
      if (action->text() == view_menu) {
        menu = action->menu();
        QTest::mouseClick(menus, Qt::LeftButton, Qt::NoModifier, menus->actionGeometry(action).center());
      }
    EXPECT_NE(menu, nullptr);
    if (!menu) return false;
    EXPECT_TRUE(QrxJourney::WaitFor([menu] { return menu->isVisible(); }, 5000));
    bool checked = false;
    for (QAction* action : menu->actions())
      if (action->text().section('\t', 0, 0) == text) checked = action->isChecked();
    QTest::keyClick(menu, Qt::Key_Escape);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return checked;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const QString item = QString::fromUtf8(c.item);
    QWidget* bar = c.bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(mark(item)) << "the bar shows, its item carries no mark";
    journey.Choose(view_menu + "/" + item);
    ASSERT_TRUE(QrxJourney::WaitFor([bar] { return !bar->isVisible(); }, 5000));
    EXPECT_FALSE(mark(item)) << "the bar is hidden, its item carries a mark";
    journey.Choose(view_menu + "/" + item);
    ASSERT_TRUE(QrxJourney::WaitFor([bar] { return bar->isVisible(); }, 5000));
    EXPECT_TRUE(mark(item)) << "the bar shows again, its item carries no mark";
  }
}

// A file chosen from the recent-file list while its window is open brings
// that window forward with its edit; no second window reads the file again.
TEST(QrxFrameJourneyTest, OpeningAnOpenFileBringsItsWindowForward) {
  QrxJourney journey(90);
  const std::string first = journey.folder() + "/first.png";
  const std::string second = journey.folder() + "/second.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(first, 30, 20));
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(second, 20, 30));
  const std::vector<std::uint8_t> flipped = UpsideDown(Pixels(first), 30, 20);
  journey.Start({first});
  CQRXDoc& doc = journey.ActiveImageWindow()->document();
  journey.Choose(kFlip);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); }));
  journey.OnNextDialog([&](QWidget& dialog) { AnswerFileDialog(dialog, QString::fromStdString(second)); });
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 2u; }));
  ASSERT_EQ(journey.ActiveImageWindow()->document().title, "second.png");

  // The list holds the newest first: second, then first. (The item's text
  // holds the file's path, so it is picked here rather than by a menu path.)
  QMenuBar* menus = journey.frame().menuBar();
  QAction* file_menu = nullptr;
  for (QAction* action : menus->actions())
    if (action->text() == QString::fromUtf8("ﾌｧｲﾙ(&F)") && action->isVisible()) file_menu = action;
  ASSERT_NE(file_menu, nullptr);
  QTest::mouseClick(menus, Qt::LeftButton, Qt::NoModifier, menus->actionGeometry(file_menu).center());
  QMenu* menu = file_menu->menu();
  ASSERT_TRUE(QrxJourney::WaitFor([menu] { return menu->isVisible(); }, 5000));
  QAction* recent = nullptr;
  for (QAction* action : menu->actions())
    if (action->isVisible() && action->text() == QStringLiteral("&2 ") + QString::fromStdString(first)) recent = action;
  ASSERT_NE(recent, nullptr) << "the recent files do not list " << first << " second";
  QTest::mouseMove(menu, menu->actionGeometry(recent).center());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(recent).center());
  ASSERT_TRUE(QrxJourney::WaitFor(
      [&] { return journey.ActiveImageWindow() && journey.ActiveImageWindow()->document().title == "first.png"; },
      5000));
  CQRXDoc& shown = journey.ActiveImageWindow()->document();
  EXPECT_TRUE(shown.IsModified()) << "the file was read again: the edit is not in the window shown";
  EXPECT_EQ(QrxJourney::RgbRows(shown.image), flipped);
  std::multiset<std::string> titles;
  for (CQRXImageWindow* window : journey.ImageWindows()) titles.insert(window->document().title);
  EXPECT_EQ(titles, (std::multiset<std::string>{"first.png", "second.png"}));
}

// Opens the menu of the menu bar titled `title` with a click and gives its
// visible item whose text reads `shown` as the menu shows it (a "&&" of
// the item's text shows as '&'); null when none does.
QAction* ShownMenuItem(QrxJourney& journey, const QString& title, const QString& shown, QMenu** opened) {
  QMenuBar* menus = journey.frame().menuBar();
  QAction* top = nullptr;
  for (QAction* action : menus->actions())
    if (action->text() == title && action->isVisible()) top = action;
  if (!top) return nullptr;
  QTest::mouseClick(menus, Qt::LeftButton, Qt::NoModifier, menus->actionGeometry(top).center());
  QMenu* menu = top->menu();
  if (!QrxJourney::WaitFor([menu] { return menu->isVisible(); }, 5000)) return nullptr;
  *opened = menu;
  for (QAction* action : menu->actions())
    if (action->isVisible() && action->iconText() == shown) return action;
  return nullptr;
}

// A picture in a folder and under a name with a '&': the window list and
// the recent files show its name and path as they are (the '&' was read
// as the mark of the item's key and vanished), and the picture closed
// opens again from its recent item, the pixels Pillow reads.
TEST(QrxFrameJourneyTest, ANameWithAnAmpersandIsListedAsItIsAndOpensFromTheList) {
  QrxJourney journey(90);
  const std::string folder = journey.folder() + "/R&D 資料";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/A&B 写真.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(path, 24, 16));
  journey.Start({path});
  ASSERT_EQ(journey.ImageWindows().size(), 1u);
  const QString title = journey.ImageWindows().front()->parentWidget()->windowTitle();
  ASSERT_TRUE(title.contains(QStringLiteral("A&B"))) << title.toStdString();

  QMenu* menu = nullptr;
  QAction* window_item = ShownMenuItem(journey, QString::fromUtf8("ｳｲﾝﾄﾞｳ(&W)"), QStringLiteral("1 ") + title, &menu);
  EXPECT_NE(window_item, nullptr) << "the window list does not show \"1 " << title.toStdString() << "\"";
  if (menu) QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !menu || !menu->isVisible(); }, 5000));

  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/閉じる(&C)"));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }));
  menu = nullptr;
  QAction* recent =
      ShownMenuItem(journey, QString::fromUtf8("ﾌｧｲﾙ(&F)"), QStringLiteral("1 ") + QString::fromStdString(path), &menu);
  ASSERT_NE(recent, nullptr) << "the recent files do not show \"1 " << path << "\"";
  QTest::mouseMove(menu, menu->actionGeometry(recent).center());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(recent).center());
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().size() == 1u; }))
      << "the recent item opened no window";
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(QrxJourney::ReadWithPillow(path, &width, &height, &rgb));
  EXPECT_EQ(QrxJourney::RgbRows(journey.ImageWindows().front()->document().image), rgb);
}

// What a save that was killed left beside a picture (a hidden temporary
// file of its name, some minutes old) goes at the next save into that
// folder; a temporary file of a file the program does not write, and one
// just made, stay.
TEST(QrxFrameJourneyTest, SaveRemovesWhatAKilledSaveLeftBesideThePicture) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 24, 18));
  const std::vector<std::uint8_t> flipped = UpsideDown(Pixels(png), 24, 18);
  const auto leave = [&](const std::string& name, std::chrono::minutes age) {
    const std::string path = journey.folder() + "/" + name;
    std::ofstream(path) << std::string(4000, 'x');
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    return path;
  };
  const std::string killed = leave(".photo.png.a1B2c3", std::chrono::minutes(5));
  const std::string other_killed = leave(".other.bmp.Zz9yX8", std::chrono::minutes(5));
  const std::string notes = leave(".notes.txt.q1W2e3", std::chrono::minutes(5));
  const std::string fresh = leave(".photo.png.n0W4ab", std::chrono::minutes(0));
  journey.Start({png});
  CQRXDoc& doc = journey.ActiveImageWindow()->document();
  journey.Choose(kFlip);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsBusy() && doc.IsModified(); }));
  journey.Press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !doc.IsModified() && NoDialogShows(); }));
  EXPECT_EQ(Pixels(png), flipped);
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_FALSE(std::filesystem::exists(other_killed));
  EXPECT_TRUE(std::filesystem::exists(notes)) << "a file of another program went";
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "a save that may still run lost its file";
}

// Without a system printer the print command offers Qt's PDF file: the
// print dialog comes (not the message that no printer is installed), and
// the page poppler reads holds the image at its size in pixels.
TEST(QrxFrameJourneyTest, PrintWithoutAPrinterWritesAPdfFile) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  const std::string pdf = journey.folder() + "/photo.pdf";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 48, 36));
  journey.Start({png});
  QString seen;
  journey.OnNextDialog([&](QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      seen = box->text();
      QrxJourney::ClickButton(dialog, "OK");
      return;
    }
    seen = dialog.metaObject()->className();
    auto* file = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr) << "the print dialog has no file name";
    ASSERT_TRUE(QrxJourney::WaitFor([file] { return file->isEnabled(); }, 3000))
        << "the print dialog does not print into a file";
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->rect().center());
    QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file, QString::fromStdString(pdf));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* print = buttons->button(QDialogButtonBox::Ok);
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
  });
  journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/印刷(&P)..."));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !seen.isEmpty() && NoDialogShows(); }));
  ASSERT_EQ(seen.toStdString(), "QPrintDialog");
  ASSERT_TRUE(QrxJourney::WaitFor(
      [&] { return std::filesystem::exists(pdf) && !journey.ActiveImageWindow()->document().IsBusy(); }));
  QProcess images;
  images.start("pdfimages", {"-list", QString::fromStdString(pdf)});
  ASSERT_TRUE(images.waitForFinished(30000)) << "pdfimages (poppler) is missing";
  // "page num type width height color ...", a rule, then one line an image.
  const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3) << lines.join('\n').toStdString();
  const QStringList image = lines[2].simplified().split(' ');
  ASSERT_GE(image.size(), 5);
  EXPECT_EQ(image[0], "1");
  EXPECT_EQ(image[3] + " x " + image[4], "48 x 36") << lines.join('\n').toStdString();
}

// Ctrl+Shift+F shows the active image alone on the screen: every bar of the
// frame hidden, the image window maximised over the whole screen, no menu
// bar on it. Esc brings the bars, the menu bar and the window's size back,
// and so does closing the image.
TEST(QrxFrameJourneyTest, FullScreenViewShowsTheImageAloneAndEscBringsTheLayoutBack) {
  QrxJourney journey(90);
  const std::string png = journey.folder() + "/photo.png";
  ASSERT_TRUE(QrxJourney::WritePngWithPillow(png, 48, 36));
  journey.Start({png});
  CQRXMainFrame& frame = journey.frame();
  CQRXImageWindow* window = journey.ActiveImageWindow();
  ASSERT_NE(window, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  // The bars as the user sees them: the status bar, every tool bar (the
  // standard one, the tool palette and the style bar) and dock (the colour
  // palette and the histogram).
  std::vector<QWidget*> bars = {frame.image_status_bar()};
  for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) bars.push_back(bar);
  for (QDockWidget* dock : frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) bars.push_back(dock);
  std::map<QWidget*, bool> shown;
  for (QWidget* bar : bars) shown[bar] = bar->isVisible();
  ASSERT_TRUE(frame.image_status_bar()->isVisible());
  ASSERT_TRUE(frame.tool_bar()->isVisible());
  const QRect screen = frame.screen()->geometry();
  const QRect frame_before = frame.geometry();
  const QRect child_before = sub->geometry();
  const auto global = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };

  // The paintbrush chosen on the palette is put away while the image only
  // shows, and comes back with the layout.
  auto* palette = frame.findChild<CToolPalette*>();
  ASSERT_NE(palette, nullptr);
  QTest::mouseClick(palette->widgetForAction(palette->action(kToolPaintbrush)), Qt::LeftButton);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return palette->current_tool() == kToolPaintbrush; }, 5000));

  journey.Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.full_screen_view() && sub->isMaximized(); }, 5000))
      << "Ctrl+Shift+F did not maximise the image window";
  EXPECT_EQ(palette->current_tool(), kToolNone) << "a tool stays chosen in full-screen view";
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return global(window->viewport()).contains(screen.center()); }, 5000));
  for (QWidget* bar : bars)
    EXPECT_FALSE(bar->isVisible()) << bar->metaObject()->className() << " " << bar->windowTitle().toStdString()
                                   << " shows in full-screen view";
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return global(sub).contains(screen); }, 5000))
      << "the image window covers " << global(sub).x() << "," << global(sub).y() << " " << sub->width() << " x "
      << sub->height() << ", not the screen of " << screen.width() << " x " << screen.height();
  EXPECT_LE(global(frame.menuBar()).bottom(), screen.top()) << "the menu bar shows on the screen";

  journey.Press(QKeySequence(Qt::Key_Escape));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !frame.full_screen_view(); }, 5000))
      << "Esc left it on; the keys went to "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return frame.geometry() == frame_before; }, 5000))
      << "the frame is at " << frame.geometry().x() << "," << frame.geometry().y() << " "
      << frame.geometry().width() << " x " << frame.geometry().height();
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_EQ(sub->geometry(), child_before);
  for (QWidget* bar : bars) EXPECT_EQ(bar->isVisible(), shown[bar]) << bar->metaObject()->className();
  EXPECT_GE(global(frame.menuBar()).top(), screen.top());
  EXPECT_EQ(palette->current_tool(), kToolPaintbrush) << "Esc did not give the tool back";

  // A left click on the image leaves full-screen view as Esc does, and
  // paints nothing.
  const Picture before_click = Held(window->document());
  journey.Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.full_screen_view() && sub->isMaximized(); }, 5000));
  QTest::mouseClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, window->viewport()->rect().center());
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return !frame.full_screen_view(); }, 5000))
      << "a left click left full-screen view on";
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return frame.geometry() == frame_before; }, 5000));
  EXPECT_EQ(palette->current_tool(), kToolPaintbrush);
  EXPECT_FALSE(window->document().IsModified()) << "the click painted";
  EXPECT_EQ(Differences(Held(window->document()), before_click), "");

  // Closing the image while it fills the screen (the file menu's close by
  // its keys, Alt+F and C) brings the layout back as well.
  journey.Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return frame.full_screen_view() && !frame.tool_bar()->isVisible(); }, 5000));
  journey.Press(QKeySequence(Qt::ALT | Qt::Key_F));
  ASSERT_TRUE(QrxJourney::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
      << "Alt+F opened no menu";
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
  ASSERT_TRUE(QrxJourney::WaitFor([&] { return journey.ImageWindows().empty(); }, 5000));
  EXPECT_TRUE(QrxJourney::WaitFor([&] { return !frame.full_screen_view() && frame.geometry() == frame_before; }, 5000))
      << "the frame stays full-screen without its image";
  for (QWidget* bar : bars) EXPECT_EQ(bar->isVisible(), shown[bar]) << bar->metaObject()->className();
}

}  // namespace
}  // namespace frame_journey
}  // namespace imageeditor
