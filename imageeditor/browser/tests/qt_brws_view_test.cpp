/*
 * Drives the thumbnail browser with synthetic Qt events and checks the outcome in the document's
 * entry list, the grid's numbers and grabbed pixels. The fixture writes three red bitmaps into a
 * folder of its own and builds a view; tests that need the browser inside an MDI area or a main
 * frame drop that view and get another from ShowFolderInBrowser. Opening a folder leaves entry 0
 * selected, and several tests build on that. Mouse and key events go in through sendEvent, so
 * their effect can be checked on the next line, while layout changes and deferred deletion need
 * the event queue to run first.
 */
#include "imageeditor/browser/qt/brws_view.h"

#include <filesystem>

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include "imageeditor/browser/browser_dialogs.h"
#include "imageeditor/save_image.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "platform/settings_store.h"

namespace {

using namespace imageeditor;
namespace fs = std::filesystem;

// Gives each test a fresh folder with a.bmp, b.bmp and c.bmp, a settings profile and a shown view.
// The view starts without a folder; a test calls OpenFolder itself, so it can change settings
// before that.
class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs at the same time out of each other's files. A later process
    // may get the same id again, so leftovers are removed before the folder is created.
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
    // The document is handed over by unique_ptr, so from here on it is reached through
    // view->document().
    view = std::make_unique<CBrwsView>(std::make_unique<CBrwsDoc>(FormatRegistry::BuiltIn(), profile),
                                       profile);
    // A cell is 91 wide and the gap to the next is 3, so 94 is the step from column to column. Two
    // steps and 30 spare pixels leave room for at least two columns.
    view->resize(2 * 94 + 30, 400);
    view->show();
  }
  void TearDown() override {
    // The view goes before the files it shows. In tests that have already dropped it, resetting
    // the empty pointer does nothing.
    view.reset();
    fs::remove_all(folder);
  }
  QPoint CellCentre(int index) const { return view->CellRect(index, false).center(); }
  // Sends a press and its release to the viewport at one point. With twice set, a single
  // double-click event takes the place of the press; the ordinary click that a real mouse would
  // deliver before it is left out.
  void Press(QPoint at, Qt::KeyboardModifiers modifiers, bool twice = false) {
    QMouseEvent press(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, QPointF(at),
                      view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(view->viewport(), &press);
    // Qt's buttons() on a release leaves out the button just let go, hence NoButton here beside
    // LeftButton as the cause.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(view->viewport(), &release);
  }

  fs::path folder;
  // The order of these members matters: profile is built on store, so store must come first, and
  // view comes last so that it is destroyed before the profile it was given.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  std::unique_ptr<CBrwsView> view;
};

TEST_F(BrowserViewTest, ShowsTheFolderSelectsByClicksAndOpensByDoubleClick) {
  ASSERT_TRUE(view->OpenFolder(QString::fromStdString(folder.string())));
  // Asking for the folder that is already shown returns false, so a false result does not by
  // itself mean that the folder could not be read.
  EXPECT_FALSE(view->OpenFolder(QString::fromStdString(folder.string())));
  EXPECT_EQ(view->windowTitle(), QString::fromStdString("参照 - " + folder.string()));
  const BrowserEntryList& list = view->document().entries();
  ASSERT_EQ(list.size(), 3);
  EXPECT_GE(view->grid().columns(), 2);
  EXPECT_EQ(view->HitTest(CellCentre(1)), 1);

  // Entry 0 is selected from opening the folder. A count of 1 after this click shows that a plain
  // click replaces the selection, while the Ctrl click after it adds to it.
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
  // The colour is sampled two pixels in from the corner, where the cell's face shows and the
  // picture does not reach.
  const QRect selected = view->CellRect(1, false);
  const QRect plain = view->CellRect(0, false);
  EXPECT_EQ(shot.pixelColor(selected.topLeft() + QPoint(2, 2)), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(plain.topLeft() + QPoint(2, 2)), QColor(192, 192, 192));
  // The thumbnail area starts 5 pixels below the cell's top and is 80 high, so 5 + 40 is its
  // middle row, which the picture covers even though it is wider than high.
  const int stamp_middle = view->CellRect(0, true).top() + 5 + 40;
  EXPECT_EQ(shot.pixelColor(view->CellRect(0, true).center().x(), stamp_middle), QColor(255, 0, 0));

  // A movement key moves the focus and selects the entry alone.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  // The Ctrl click left the focus on entry 2, so Left goes to 1. Two entries were selected before
  // the key and one is after it.
  QCoreApplication::sendEvent(view.get(), &left);
  EXPECT_EQ(list.current(), 1);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  Press(CellCentre(2), Qt::ControlModifier);

  // Holds one list per emitted signal, so that the number of signals and the number of paths in a
  // signal can be checked apart.
  std::vector<QStringList> opened;
  QObject::connect(view.get(), &CBrwsView::openImages,
                   [&opened](const QStringList& paths) { opened.push_back(paths); });
  Press(CellCentre(2), Qt::ControlModifier, true);
  ASSERT_EQ(opened.size(), 1u);
  const QStringList paths = opened.at(0);
  ASSERT_GE(paths.size(), 1);
  // Just the last path is pinned down. How many other selected entries come along is left open by
  // the size check above.
  EXPECT_EQ(paths.back(), QString::fromStdString((folder / "c.bmp").string()));
  // A double click between cells opens nothing.
  Press(QPoint(1, 1), {}, true);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BrowserViewTest, StampSizeFromTheSettingsAndANarrowWindowShowsOneColumn) {
  // Written settings have no effect on the view until ReloadSettings. The cell is 11 wider than
  // the thumbnail: 120 gives 131, and the fallback of 80 gives 91.
  profile.WriteInt("Album", "StampSize", 120);
  profile.WriteInt("Album", "SelectionRed", 255);
  profile.WriteInt("Album", "SelectionBlue", 0);
  view->ReloadSettings();
  EXPECT_EQ(view->grid().cell_width(), 131);
  // 60 pixels are less than one cell of 131, yet the grid must keep one column; with none, entries
  // could not be placed in rows at all.
  view->resize(60, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->grid().columns(), 1);
  ASSERT_TRUE(view->OpenFolder(QString::fromStdString(folder.string())));
  const QImage shot = view->viewport()->grab().toImage();
  // Entry 0 is selected by the opening itself, so its face shows the new selection colour without
  // a click.
  EXPECT_EQ(shot.pixelColor(view->CellRect(0, false).topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
  // An unknown size falls back to 80.
  profile.WriteInt("Album", "StampSize", 90);
  view->ReloadSettings();
  EXPECT_EQ(view->grid().cell_width(), 91);

  // The entry at the top stays at the top when the cells change size.
  BrowserEntryList& list = view->document().entries();
  // With the 3 files this makes 63 entries, or 32 rows of two, enough to scroll row 10 to the top
  // of a window 300 high. The copies are put straight into the list and have no files behind them.
  for (int i = 0; i < 60; ++i) {
    auto entry = std::make_shared<CThumbnailEntry>();
    entry->CopyFrom(*list.GetEntry(0));
    entry->file_name = "more" + std::to_string(i) + ".bmp";
    list.Append(entry);
  }
  view->resize(300, 300);
  QCoreApplication::processEvents();
  // A client 250 wide: 2 columns of 80, 3 of 60.
  view->resize(250 + view->width() - view->viewport()->width(), 300);
  QCoreApplication::processEvents();
  // The entries were appended without telling the view, so the layout is worked out again here. A
  // scroll bar clamps setValue to its range, and with a range for fewer rows the 10 below would
  // not stick.
  view->UpdateLayout();
  // The step is 94 with thumbnails of 80 and 74 with 60. In 250 pixels that is 188 for two
  // columns, where three would take 282, and later 222 for three, where four would take 296.
  ASSERT_EQ(view->grid().columns(), 2);
  view->verticalScrollBar()->setValue(10);  // entry 20 at the top
  profile.WriteInt("Album", "StampSize", 60);
  view->ReloadSettings();
  ASSERT_EQ(view->grid().columns(), 3);
  // The scroll bar counts rows, not pixels or entries. Row 10 of two columns starts with entry 20;
  // in three columns entry 20 stands in row 6, which holds 18 to 20, so the division rounds down.
  EXPECT_EQ(view->verticalScrollBar()->value(), 20 / 3);
}

}  // namespace

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/qrx_menu_table.h"
#include "imageeditor/qrx_toolbar.h"

namespace {

// A second ShowFolderInBrowser on the same area must reuse the browser it finds there: same
// pointer, still one subwindow, but new title and entries.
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
  // The folder now also contains the subfolder "other", which does not count as an entry.
  EXPECT_EQ(first->document().entries().size(), 3);
  CBrwsView* second = ShowFolderInBrowser(&area, FormatRegistry::BuiltIn(), profile, other.string(), services);
  EXPECT_EQ(second, first);
  EXPECT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.activeSubWindow()->windowTitle(), QString::fromStdString("参照 - " + other.string()));
  ASSERT_EQ(first->document().entries().size(), 1);
  // No click is needed, as the single entry is selected from opening. The path has to arrive at
  // the open_image service, which is how the browser hands images to its host.
  first->OpenSelectedImages();
  EXPECT_EQ(opened, std::vector<std::string>{(other / "x.bmp").string()});
}

}  // namespace

#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "imageeditor/printing/qt/image_printing.h"
#include "imageeditor/qt/main_frame.h"

namespace {

// Sends one mouse event, unlike Press, so that a drag can be put together from a press, moves and
// a release at different points. The buttons argument is the state after the event, so a release
// passes NoButton.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, modifiers);
  QCoreApplication::sendEvent(target, &event);
}

std::vector<std::string> Names(const BrowserEntryList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.size(); ++i) names.push_back(list.GetEntry(i)->file_name);
  return names;
}

// The size limit sits on the MDI subwindow around the browser, not on the browser itself. Entering
// full-screen edit sets it and leaving must lift it again, or the window would stay limited in
// normal use.
TEST_F(BrowserViewTest, InFullScreenEditTheBrowserWindowMayGrowPastTheScreen) {
  view.reset();
  CQRXMainFrame frame;
  frame.resize(900, 700);
  frame.show();
  CBrwsView* browser =
      ShowFolderInBrowser(frame.mdi_area(), FormatRegistry::BuiltIn(), profile, folder.string(), {});
  ASSERT_TRUE(browser);
  auto* sub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
  ASSERT_TRUE(sub);
  // QWIDGETSIZE_MAX is Qt's default maximum and stands for no limit.
  const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  EXPECT_EQ(sub->maximumSize(), unlimited);
  frame.SetFullScreenEdit(true);
  const QRect screen = frame.screen()->geometry();
  EXPECT_EQ(sub->maximumWidth(), screen.width());
  // The menu bar's height less 2 comes on top of the screen's height: with a screen of 1080 and a
  // menu bar of 22 the limit is 1100.
  EXPECT_EQ(sub->maximumHeight(), screen.height() + frame.menuBar()->sizeHint().height() - 2);
  frame.SetFullScreenEdit(false);
  EXPECT_EQ(sub->maximumSize(), unlimited);
}

// One press can end as a reorder, a click or an opening, depending on where the button is
// released: on another entry, on the same one, or outside the browser.
TEST_F(BrowserViewTest, DraggingTheSelectionReordersAndDroppingOutsideOpens) {
  view.reset();
  CQRXMainFrame frame;
  frame.resize(900, 700);
  frame.show();
  std::vector<std::string> opened;
  BrowserWindowServices services;
  services.open_image = [&opened](const std::string& path) { opened.push_back(path); };
  CBrwsView* browser =
      ShowFolderInBrowser(frame.mdi_area(), FormatRegistry::BuiltIn(), profile, folder.string(), services);
  ASSERT_NE(browser, nullptr);
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(browser->parentWidget());
  sub->move(0, 0);
  // Four column steps hold the three entries in one row, and 416 pixels in a frame of 900 leave
  // free workspace on the right for the later drop.
  sub->resize(4 * 94 + 40, 300);
  QCoreApplication::processEvents();
  BrowserEntryList& list = browser->document().entries();
  ASSERT_EQ(list.size(), 3);
  const auto centre = [browser](int index) { return browser->CellRect(index, false).center(); };

  // a dragged onto c goes after it.
  QWidget* port = browser->viewport();
  // Entry 0 is already selected, so this press takes hold of the selection. The release on c
  // decides the target; b is merely passed on the way.
  SendMouse(port, QEvent::MouseButtonPress, centre(0), Qt::LeftButton);
  SendMouse(port, QEvent::MouseMove, centre(1), Qt::LeftButton);
  SendMouse(port, QEvent::MouseButtonRelease, centre(2), Qt::NoButton);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b.bmp", "c.bmp", "a.bmp"}));
  // The selection belongs to the entry and not to the index: a.bmp went from 0 to 2 and is still
  // the selected one.
  EXPECT_TRUE(list.IsEntrySelected(2));
  EXPECT_TRUE(list.modified);
  // A press and release on the same selected entry is a plain click.
  SendMouse(port, QEvent::MouseButtonPress, centre(2), Qt::LeftButton);
  SendMouse(port, QEvent::MouseButtonRelease, centre(2), Qt::NoButton);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_TRUE(opened.empty());

  // Dropped in the empty workspace beside the browser: the image opens.
  const QPoint workspace =
      port->mapFrom(frame.mdi_area(), QPoint(frame.mdi_area()->width() - 10, frame.mdi_area()->height() - 10));
  // The drop point lies outside the viewport, yet the release is sent to the viewport. Qt does the
  // same with a real mouse, as the widget that got the press keeps receiving events until the
  // button is up.
  SendMouse(port, QEvent::MouseButtonPress, centre(2), Qt::LeftButton);
  SendMouse(port, QEvent::MouseButtonRelease, workspace, Qt::NoButton);
  EXPECT_EQ(opened, std::vector<std::string>{(folder / "a.bmp").string()});
  // A drop outside opens the image but must leave the order alone.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b.bmp", "c.bmp", "a.bmp"}));

  // Esc leaves the full-screen view.
  frame.SetActiveImageQuery([] { return true; });
  frame.SetFullScreenView(true);
  ASSERT_TRUE(frame.full_screen_view());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to the browser, which has the focus in real use, and not to the frame, so the
  // test covers the way from one to the other.
  QCoreApplication::sendEvent(browser, &esc);
  EXPECT_FALSE(frame.full_screen_view());
}

// Follows one browser from its creation to its closing inside a plain QMainWindow. The steps build
// on each other: the command states are checked while the list is untouched, before the sort, and
// the close comes last because it destroys the browser.
TEST_F(BrowserViewTest, TheBrowserMenusFollowTheActiveWindowAndTheirCommandsRun) {
  view.reset();
  QMainWindow main;
  QMenu* file = main.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  file->setObjectName(QStringLiteral("file"));
  QAction* open = file->addAction(QStringLiteral("開く(&O)..."));
  open->setData(kCmdFileOpen);
  // The image's own close and delete stay out of the browser's menu.
  QAction* close = file->addAction(QStringLiteral("閉じる(&C)"));
  close->setData(kCmdFileClose);
  QAction* remove = file->addAction(QStringLiteral("削除(&D)"));
  remove->setData(32876);
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(900, 700);
  main.show();
  std::vector<int> pages;
  BrowserWindowServices services;
  services.preferences = [&pages](int page) { pages.push_back(page); };
  CBrwsView* browser = ShowFolderInBrowser(area, FormatRegistry::BuiltIn(), profile, folder.string(), services);
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(browser->menus().size(), 2u);
  // The browser's file menu takes the first place in the menu bar. The main window's own file menu
  // is hidden, not removed, so it can come back later.
  EXPECT_EQ(main.menuBar()->actions().value(0), browser->menus()[0]->menuAction());
  EXPECT_TRUE(browser->menus()[0]->menuAction()->isVisible());
  EXPECT_FALSE(file->menuAction()->isVisible());
  // The hidden file menu's open leads the browser's file menu; its close
  // and delete are not offered.
  QMetaObject::invokeMethod(browser->menus()[0], "aboutToShow");
  // Emitting aboutToShow by name fills the menu without popping it up. The comparison is by
  // pointer: the main menu's own action is shared, so triggering it here runs the same command.
  EXPECT_EQ(browser->menus()[0]->actions().value(0), open);
  EXPECT_TRUE(browser->menus()[0]->actions().value(1)->isSeparator());
  EXPECT_EQ(browser->menus()[0]->actions().value(2), browser->command(kCmdBrowseFolder));
  EXPECT_FALSE(browser->menus()[0]->actions().contains(close));
  EXPECT_FALSE(browser->menus()[0]->actions().contains(remove));
  // Shown again, the menu offers the same items once.
  const QList<QAction*> shown = browser->menus()[0]->actions();
  QMetaObject::invokeMethod(browser->menus()[0], "aboutToShow");
  // The menu is filled at each showing. Equal lists of pointers show that the borrowed action and
  // its separator are not added a second time.
  EXPECT_EQ(browser->menus()[0]->actions(), shown);

  // What the menu enables: three entries, one selected.
  struct Case {
    int id;
    bool enabled;
  } cases[] = {{kCmdBrowserSort, true},      {kCmdBrowserRename, true}, {kCmdBrowserFindNext, false},
               {kCmdBrowserSave, false},     {kCmdBrowserOpen, true},   {kCmdBrowserInfo, true}};
  // At this point nothing has been searched for and the list has not been changed, the states in
  // which find next and save are off.
  for (const Case& c : cases) EXPECT_EQ(browser->IsCommandEnabled(c.id), c.enabled) << c.id;
  ASSERT_NE(browser->command(kCmdBrowserFind), nullptr);
  EXPECT_EQ(browser->command(kCmdBrowserFind)->shortcut(), QKeySequence(QStringLiteral("Alt+F3")));
  ASSERT_NE(browser->command(kCmdPrint), nullptr);
  EXPECT_EQ(browser->command(kCmdPrint)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  if (QPrinterInfo::defaultPrinter().isNull() && !HasPdfOutput()) {
    // Without a printer, and without even a PDF file to print into, the
    // print commands only say so.
    platform::RecordingUserServices user;
    // For the length of this block messages are recorded instead of shown, so the three commands
    // return at once and leave one message each.
    platform::ScopedUserServices scope{&user};
    for (int id : {kCmdPageSetup, kCmdPrint, kCmdPrintPreview}) browser->RunCommand(id);
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, "通常使うﾌﾟﾘﾝﾀがｲﾝｽﾄｰﾙされていません。");
  }

  // The sort sheet from the menu: names descending.
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    // The runner stands in for the user. The cast to a reference throws if the command opens some
    // other dialog, so a wrong dialog cannot pass unnoticed.
    auto& sheet = dynamic_cast<CSortPropertySheet&>(dialog);
    // In the sheet 1 means descending, as the names below show, whereas an order of 1 passed to
    // SortThumbnails is ascending.
    sheet.primary.order = 1;
    return 1;
  });
  browser->command(kCmdBrowserSort)->trigger();
  // The runner is global, so it is taken out again before another command or test can open a
  // dialog.
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(Names(browser->document().entries()), (std::vector<std::string>{"c.bmp", "b.bmp", "a.bmp"}));
  browser->RunCommand(kCmdBrowserPreferences);
  EXPECT_EQ(pages, std::vector<int>{4});

  // The context menu holds information and opening.
  std::unique_ptr<QMenu> context(browser->CreateContextMenu(nullptr));
  // The menu was created without a parent, so the caller owns it and the unique_ptr deletes it.
  ASSERT_TRUE(context);
  ASSERT_EQ(context->actions().size(), 2);
  EXPECT_EQ(context->actions()[0]->text(), QStringLiteral("情報(&I)"));
  EXPECT_EQ(context->actions()[1]->text(), QStringLiteral("QRX で開く(&O)"));

  // Fitting the window: three cells in one row.
  browser->FitToThumbnails();
  QCoreApplication::processEvents();
  // Three cells of 91, two gaps of 3 and 6 more make 285 pixels.
  EXPECT_EQ(browser->viewport()->width(), 3 * 91 + 2 * 3 + 6);
  EXPECT_EQ(browser->grid().columns(), 3);

  // Closing the browser brings the main file menu back.
  browser->RunCommand(kCmdBrowserClose);
  QCoreApplication::processEvents();
  // With no event loop running, objects handed to deleteLater are not freed by processEvents
  // alone, so their deletion is forced here. The browser pointer must not be used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindBrowserView(area), nullptr);
  EXPECT_TRUE(file->menuAction()->isVisible());
}

}  // namespace

#include <fstream>

#include "imageeditor/browser/qt/thumbnail_qimage.h"
#include "imageeditor/common/qt/browser_look.h"

namespace {

// Runs last in this program: the look, once installed, stays for the run.
// A colour data file whose browser table sends every colour to entry 4
// (blue) shows that thumbnails are made through the installed table.
TEST_F(BrowserViewTest, DrawsWithTheLookTheMainFrameInstalled) {
  const fs::path data = folder / "look";
  fs::create_directories(data);
  {
    // The inner block closes the stream, so the data is on disk before the look is installed from
    // it.
    std::ofstream file(data / "QCD.DAT", std::ios::binary);
    const std::string tables(65536, '\0'), browser(32768, '\4');
    file << tables << browser;
  }
  const fs::path was = fs::current_path();
  // The data file is found through the current directory. That directory belongs to the whole
  // process, so it is put back right after the call, before a failing ASSERT could leave the test.
  fs::current_path(data);
  const BrowserLook& look = InstallBrowserLook(24, QApplication::font());
  fs::current_path(was);
  ASSERT_TRUE(look.colour_data.loaded);

  // A new view is needed, as the fixture's one was built before the look was installed.
  CBrwsView fresh(std::make_unique<CBrwsDoc>(FormatRegistry::BuiltIn(), profile), profile);
  EXPECT_EQ(fresh.font().pixelSize(), 12);
  EXPECT_EQ(fresh.grid().cell_height(), 80 + look.small_font_height + 10);
  fresh.resize(400, 400);
  fresh.show();
  // A picture larger than a thumbnail is shrunk and mapped through the table.
  const fs::path pictures = folder / "big";
  fs::create_directories(pictures);
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 200, 100, 24, false, 255, 0, 0), kOk);
  EncodeRequest request;
  request.path = (pictures / "big.bmp").string();
  request.image = &image;
  request.save_format = 1;
  request.sub_type = 1;
  std::uint16_t index = 0xFFFF;
  ASSERT_EQ(EncodeImageFile(request, profile, &index), kOk);
  fresh.OpenFolder(QString::fromStdString(pictures.string()));
  ASSERT_EQ(fresh.document().entries().size(), 1);
  const QImage thumbnail = ThumbnailQImage(*fresh.document().entries().GetEntry(0)->thumbnail);
  ASSERT_FALSE(thumbnail.isNull());
  // The source picture is pure red, so entry 4 can come only from the table. pixelIndex works on
  // images with a colour table, not on true-colour ones.
  EXPECT_EQ(thumbnail.pixelIndex(thumbnail.width() / 2, thumbnail.height() / 2), 4);

  // While the selection is dragged the cursor is our own picture.
  const QPoint at = fresh.CellRect(0, false).center();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), fresh.viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(fresh.viewport(), &press);
  // 30 pixels to the right of the centre is still inside the 91 wide cell, so the drag cursor
  // appears before another entry is reached.
  const QPoint to = at + QPoint(30, 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), fresh.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(fresh.viewport(), &move);
  EXPECT_EQ(fresh.viewport()->cursor().shape(), Qt::BitmapCursor);
  // Released where it was pressed, the drag changes nothing in the list, but the arrow cursor must
  // return.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), fresh.viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(fresh.viewport(), &release);
  EXPECT_EQ(fresh.viewport()->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
