/*
 * Drives the main window without a user: keys, menu actions, commands and timer ticks are sent to
 * a CMainFrame, and the tests look at its windows, titles, menus and at the application state
 * behind it. The command harness supplies the application and profile, and scripted prompts and
 * recorded message boxes give the answers a user would. Much of the work happens in posted events,
 * so Drain usually stands between an action and its check. Makers, probes and prompts installed
 * for the whole program are taken out again by the tests that set them.
 */
#include "app/qt/main_window.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <unistd.h>

#include <filesystem>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "app/qt/drawing_window.h"
#include "app/qt/floating_window.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/save_commands.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"
#include "platform/user_services.h"

namespace {

// Stands in for a real command in a harness slot. Start only counts and returns 1, and the command
// then stays current until the test calls End.
class StartCounter : public command::CCommand {
 public:
  int starts = 0;
  int choice = -2;
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override {
    ++starts;
    return 1;
  }
  void OnPoint(command::CommandView*) override { choice = menu_choice; }
};

// Finds the slot by keyword so that the tests do not depend on the order of the command table; -1
// means no slot has it.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (CommandSlotKeyword(slot) == keyword) return slot;
  }
  return -1;
}

// Closed windows are deleted later through DeferredDelete events, which processEvents does not
// deliver here, so they are sent explicitly. Several rounds are run because handling one event can
// post another.
void Drain() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() { platform::SetAppProfile(&harness.profile()); }
  // The profile belongs to the harness, a member that is destroyed after this body has run, so the
  // global pointer is cleared while the profile still exists.
  ~MainFrameTest() override { platform::SetAppProfile(nullptr); }

  // Saves an empty drawing under the given name and returns its path. A failed save is reported
  // but does not stop the test.
  std::filesystem::path WriteFixture(const std::string& name) {
    // Static, so one scratch folder serves all tests of the run. Tests that delete it at their end
    // rely on the next call creating it again.
    static const platform::testing::ScratchFolder scratch("orv_main_frame");
    const auto folder = scratch.path();
    std::filesystem::create_directories(folder);  // a test may have removed it
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    fileio::DrawingFileState state;
    const auto path = folder / name;
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    return path;
  }

  command::testing::CommandHarness harness;
};

TEST_F(MainFrameTest, MenuBarHasJapaneseMenusAndOneActionPerId) {
  CMainFrame frame(&harness.app());
  const auto menus = frame.menuBar()->actions();
  ASSERT_FALSE(menus.empty());
  EXPECT_EQ(menus.front()->text(), QStringLiteral("ファイル(&F)"));
  ASSERT_NE(frame.ActionForId(57601), nullptr);
  EXPECT_EQ(frame.ActionForId(32785)->text(), QStringLiteral("線分(&L)"));

  // A menu file with only the 3D title replaces only that menu.
  const MenuNode* before_2d = frame.Menu("2D");
  // Kept as a number so that the later comparison does not go through a node obtained before the
  // menus were loaded.
  const std::size_t count_2d = before_2d->children.size();
  frame.LoadMenus("TITLE 3D\nBEGIN\nPOPUP \"X\"\nBEGIN\nMENUITEM \"a\", ID_FILE_OPEN\nEND\nEND\n",
                  "3D");
  EXPECT_EQ(frame.Menu("2D")->children.size(), count_2d);
  ASSERT_EQ(frame.Menu("3D")->children.size(), 1u);
  // The menu just loaded is also the one on the bar now, so its popup X comes first.
  EXPECT_EQ(frame.menuBar()->actions().front()->text(), QStringLiteral("X"));
}

TEST_F(MainFrameTest, TypedKeywordAndMenuStartTheCommand) {
  const int slot = SlotOf("LINE");
  ASSERT_GE(slot, 0);
  auto* line = harness.Put<StartCounter>(slot);
  harness.app().settings.IdleSel = 1;  // line drawing is not the idle state
  CMainFrame frame(&harness.app());
  for (char c : std::string("LINE")) {
    // Qt's letter keys follow the character order, so 'L' gives Key_A + 11, which is Key_L. The
    // text is passed as well, as a real key press would carry it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, QString(QChar(c)));
    // The keys go to the window area, not to the command line bar, so this also checks that typing
    // there ends up on the command line.
    QCoreApplication::sendEvent(frame.mdi_area(), &press);
  }
  EXPECT_EQ(frame.command_line_bar()->text(), QStringLiteral("LINE"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(frame.mdi_area(), &enter);
  Drain();
  EXPECT_EQ(line->starts, 1);
  EXPECT_EQ(frame.command_line().text(), "");

  line->End();
  // The menu has to start the command from the idle state; were it still running, the second count
  // would not show a plain start.
  ASSERT_EQ(harness.app().current_command(), nullptr);
  frame.ActionForId(32785)->trigger();
  Drain();
  EXPECT_EQ(line->starts, 2);

  // A list pick reaches the running command as its choice.
  frame.set_list_menu_answer(2);
  frame.ShowListMenu(0, 0, "a\n-\nc");
  Drain();
  // The choice is compared only while the command is still current.
  if (harness.app().current_command() == line) {
    EXPECT_EQ(line->menu_choice, 2);
  }
}

TEST_F(MainFrameTest, OpensDrawingsAndRefusesDamagedOnes) {
  CMainFrame frame(&harness.app());
  const auto good = WriteFixture("plan.mpz");
  ASSERT_TRUE(std::filesystem::exists(good));
  EXPECT_TRUE(frame.OpenDocumentFile(good));
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  EXPECT_EQ(frame.drawing_count(), 1);

  const auto bad = good.parent_path() / "broken.mpz";
  // 300 equal bytes make a file that exists and can be read but is no drawing, so the refusal
  // comes from its content and not from a missing file.
  ASSERT_TRUE(platform::WriteFileAtomically(bad, std::string(300, '\x7f')));
  platform::RecordingUserServices user;
  // From here to the end of the test, message boxes go to the recorder and do not block the run.
  platform::ScopedUserServices scope(&user);
  EXPECT_FALSE(frame.OpenDocumentFile(bad));
  // The failed open must not leave an empty window behind.
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);

  // Closing is refused while a command runs.
  const int slot = SlotOf("LINE");
  auto* line = harness.Put<StartCounter>(slot);
  harness.app().settings.IdleSel = 1;
  // The command is started on the harness view, not on a view of the opened window.
  harness.app().SetActiveCommandView(&harness.view());
  frame.DispatchCommand(32785);
  ASSERT_EQ(harness.app().current_command(), line);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  line->End();
  // Two windows on one drawing: closing one keeps the drawing open.
  frame.mdi_area()->setActiveSubWindow(frame.mdi_area()->subWindowList().front());
  frame.DispatchCommand(57648);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  // drawing_count counts drawings, not windows: two windows on one file give 1, and it drops to 0
  // when the last of them closes.
  EXPECT_EQ(frame.drawing_count(), 1);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  EXPECT_EQ(frame.drawing_count(), 0);
  std::filesystem::remove_all(good.parent_path());
}

// Gives the first menu among the objects the action was added to, or null when it sits in none.
// The tests use it to reach a menu through one of its items, whatever its title or place.
QMenu* MenuHolding(QAction* action) {
  for (QObject* object : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(object)) return menu;
  return nullptr;
}

TEST_F(MainFrameTest, ClosingAModifiedDrawingAsksToSaveIt) {
  CMainFrame frame(&harness.app());
  const auto path = WriteFixture("changed.mpz");
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  // Set by hand, so the drawing counts as changed although its content is still the same as on
  // disk.
  frame.ActiveDocument()->SetModifiedFlag(true);

  // Two windows: closing one asks nothing.
  frame.DispatchCommand(57648);
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);
  frame.mdi_area()->subWindowList().back()->close();
  Drain();
  EXPECT_TRUE(user.messages.empty());
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);

  // The last one asks; Cancel keeps it.
  user.QueueReply(platform::kIdCancel);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "changed.mpz への変更を保存しますか?");
  // The style may carry other bits such as an icon, so only the button part is compared.
  EXPECT_EQ(user.messages[0].style & platform::kMbButtonMask, platform::kMbYesNoCancel);
  ASSERT_EQ(frame.drawing_count(), 1);

  // Yes saves over its file, then the window closes.
  document::COrvaneDoc* doc = frame.ActiveDocument();
  // The fixture was saved empty, so a used record in the file read back below can only come from
  // this line being saved.
  doc->AddLine(0, 0, 10, 10, 0, 0);
  user.QueueReply(platform::kIdYes);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  EXPECT_EQ(frame.drawing_count(), 0);
  {
    document::COrvaneDoc reread;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::OpenDrawing(path, &reread, &state));
    EXPECT_GT(reread.used_count(), 0u);
  }

  // No closes without saving; closing the program asks as well.
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  frame.ActiveDocument()->SetModifiedFlag(true);
  user.QueueReply(platform::kIdCancel);
  // close() returns false when the window refuses, which is how the Cancel answer shows here.
  EXPECT_FALSE(frame.close()) << "Cancel keeps the program";
  EXPECT_EQ(frame.drawing_count(), 1);
  user.QueueReply(platform::kIdNo);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  EXPECT_EQ(frame.drawing_count(), 0);
  std::filesystem::remove_all(path.parent_path());
}

TEST_F(MainFrameTest, MenuItemsGreyByTheirRulesAndListRecentFiles) {
  CMainFrame frame(&harness.app());
  QAction* line = frame.ActionForId(32785);
  ASSERT_NE(line, nullptr);
  QMenu* draw = MenuHolding(line);
  ASSERT_NE(draw, nullptr);
  // The items are enabled or greyed when their menu is about to show. Emitting the signal runs
  // that update without opening the menu on screen, and it has to be repeated after each change of
  // settings.
  emit draw->aboutToShow();
  EXPECT_FALSE(line->isEnabled()) << "no drawing";

  const auto path = WriteFixture("menus.mpz");
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  harness.app().settings.nUse3d = 1;
  harness.app().settings.Mode3D = 0;
  emit draw->aboutToShow();
  EXPECT_TRUE(line->isEnabled());
  harness.app().settings.Mode3D = 1;  // 3D editing: the 2D items grey
  emit draw->aboutToShow();
  EXPECT_FALSE(line->isEnabled());
  // The time-shadow and equal-time diagrams and the shadow chart come with
  // any drawing.
  for (int id : {32975, 32974}) {
    QAction* shadow = frame.ActionForId(id);
    ASSERT_NE(shadow, nullptr) << id;
    emit MenuHolding(shadow)->aboutToShow();
    EXPECT_TRUE(shadow->isVisible()) << id;
    EXPECT_TRUE(shadow->isEnabled()) << id;
  }
  if (QAction* chart = frame.ActionForId(33350)) {
    emit MenuHolding(chart)->aboutToShow();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(chart->isEnabled());
  }

  // The active drawing window chooses the menu bar on the next tick.
  struct MenuCase {
    // With use_3d 1 the mode picks between the two menus, and with 2 both modes give BOTH2D. The
    // last case repeats the first to check the way back from BOTH2D.
    int use_3d, mode_3d;
    const char* menu;
  } menu_cases[] = {{1, 0, "2D"}, {1, 1, "3D"}, {2, 0, "BOTH2D"}, {2, 1, "BOTH2D"}, {1, 0, "2D"}};
  for (const MenuCase& c : menu_cases) {
    harness.app().settings.nUse3d = c.use_3d;
    harness.app().settings.Mode3D = c.mode_3d;
    // Called directly so that the test need not wait for a real tick.
    frame.OnTimer();
    EXPECT_EQ(frame.shown_menu(), c.menu) << c.use_3d << " " << c.mode_3d;
  }
  harness.app().settings.Mode3D = 1;
  frame.OnTimer();
  ASSERT_EQ(frame.shown_menu(), "3D");
  // No tick follows this line, so the File menu checks below start with the 3D bar still shown.
  harness.app().settings.Mode3D = 0;

  // The opened file is listed above Exit with its whole path.
  QAction* exit = frame.ActionForId(57665);
  ASSERT_NE(exit, nullptr);
  QMenu* file = MenuHolding(exit);
  ASSERT_NE(file, nullptr);
  emit file->aboutToShow();
  const QList<QAction*> items = file->actions();
  const qsizetype exit_at = items.indexOf(exit);
  // The two places before Exit are read next, the file entry at exit_at - 2 and the separator at
  // exit_at - 1.
  ASSERT_GE(exit_at, 2);
  EXPECT_EQ(items[exit_at - 2]->text(), QStringLiteral("&1 ") + QString::fromStdString(path.string()));
  EXPECT_TRUE(items[exit_at - 1]->isSeparator());
  emit file->aboutToShow();
  EXPECT_EQ(file->actions().size(), items.size()) << "listed once, not again at each opening";
  // A menu bar built again lists them in its own File menu.
  frame.LoadMenus({});
  // The bar was rebuilt, so Exit is looked up again and the earlier action and menu pointers are
  // no longer used.
  QMenu* rebuilt = MenuHolding(frame.ActionForId(57665));
  ASSERT_NE(rebuilt, nullptr);
  emit rebuilt->aboutToShow();
  EXPECT_EQ(rebuilt->actions().size(), items.size());

  // An entry whose file has gone is taken off the list when chosen.
  const std::string gone = (path.parent_path() / "gone.mpz").string();
  harness.app().AddToRecentFileList(gone);
  emit rebuilt->aboutToShow();
  // Two files are listed now, newest first: the missing one at Exit - 3, the older one at Exit - 2
  // and the separator at Exit - 1.
  QAction* first = rebuilt->actions()[rebuilt->actions().indexOf(frame.ActionForId(57665)) - 3];
  ASSERT_EQ(first->text(), QStringLiteral("&1 ") + QString::fromStdString(gone));
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  first->trigger();
  // Choosing the missing file leaves just the file opened at the start.
  ASSERT_EQ(harness.app().recent_files().size(), 1u);
  EXPECT_EQ(harness.app().recent_files().front(), path.string());
  std::filesystem::remove_all(path.parent_path());
}

// A drawing window widget that is a command view.
class ViewWidget : public QWidget, public command::CommandView {
 public:
  explicit ViewWidget(document::COrvaneDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc) {}
  document::COrvaneDoc* Document() override { return doc_; }
  command::Point2d ScreenToWorld(int x, int y) const override { return {double(x), double(y)}; }
  bool SnapPoint(command::Point3d in, command::Point3d* out) override { return false; }
  command::Point3d LastPoint() const override { return {}; }
  void SetLastPoint(command::Point3d) override {}

 private:
  document::COrvaneDoc* doc_;
};

TEST_F(MainFrameTest, TimerFollowsTheActiveWindowsViewAndMaximizesBySetting) {
  // The maker must be in place before a drawing is opened, since that is when the window's widget
  // is made.
  SetDrawingWidgetMaker([](document::COrvaneDoc* doc, QWidget* parent) -> QWidget* {
    return new ViewWidget(doc, parent);
  });
  // Puts the maker back even when a failed ASSERT leaves the test early. It is declared outside
  // the inner block, so the frame is destroyed first.
  struct RestoreMaker {
    ~RestoreMaker() { SetDrawingWidgetMaker({}); }
  } restore;
  {
    CMainFrame frame(&harness.app());
    frame.show();
    harness.app().settings.bInitMaximize = 0;
    ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("first.mpz")));
    QMdiSubWindow* first = frame.mdi_area()->subWindowList().front();
    EXPECT_FALSE(first->isMaximized());
    harness.app().settings.bInitMaximize = 1;
    ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("second.mpz")));
    QMdiSubWindow* second = frame.mdi_area()->subWindowList().back();
    EXPECT_TRUE(second->isMaximized());

    frame.OnTimer();
    // The application learns of the active view on a tick, hence the OnTimer call before the
    // check. The cast goes across from the widget to its other base.
    EXPECT_EQ(harness.app().ActiveCommandView(), dynamic_cast<command::CommandView*>(second->widget()));
    EXPECT_EQ(harness.app().ActiveCommandDocument(), frame.ActiveDocument());
    frame.mdi_area()->setActiveSubWindow(first);
    frame.OnTimer();
    EXPECT_EQ(harness.app().ActiveCommandView(), dynamic_cast<command::CommandView*>(first->widget()));
    // A closed window's view does not stay behind in the application.
    first->close();
    Drain();
    frame.OnTimer();
    EXPECT_EQ(harness.app().ActiveCommandView(), dynamic_cast<command::CommandView*>(second->widget()))
        << "the remaining window became active";
    frame.mdi_area()->closeAllSubWindows();
    Drain();
    // OnTimer is not called by hand here: closing the last window and draining the events must be
    // enough to clear the view, or the application would keep a pointer to a deleted widget.
    EXPECT_EQ(harness.app().ActiveCommandView(), nullptr);
  }
}

TEST_F(MainFrameTest, FloatingWindowsHideAndComeBackWithoutTheFocus) {
  CMainFrame frame(&harness.app());
  frame.show();
  // One window is shown and the other is left hidden, to tell restoring the earlier state from
  // simply showing everything.
  QWidget shown(nullptr, Qt::Tool), hidden(nullptr, Qt::Tool);
  shown.show();
  QtFloatingWindow shown_entry(&shown), hidden_entry(&hidden);
  COrvaneApp& app = harness.app();
  app.AddFloatingWindow(&shown_entry);
  app.AddFloatingWindow(&hidden_entry);
  app.HideFloatingWindows();
  EXPECT_FALSE(shown.isVisible());
  app.ShowFloatingWindows();
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(hidden.isVisible()) << "a window hidden before stays hidden";
  EXPECT_FALSE(shown.testAttribute(Qt::WA_ShowWithoutActivating)) << "the attribute is restored";
  // The application was given pointers to entries on this stack frame, so they are taken off its
  // list before they go out of scope.
  app.RemoveFloatingWindow(&shown_entry);
  app.RemoveFloatingWindow(&hidden_entry);
}

// Answers the save dialog with a fixed name.
class ScriptedSavePrompt : public fileio::SavePathPrompt {
 public:
  std::filesystem::path answer;
  int asked = 0;
  bool Prompt(std::filesystem::path* path, bool, document::COrvaneDoc*,
              fileio::DrawingFileState*) override {
    ++asked;
    if (answer.empty()) return false;
    *path = answer;
    return true;
  }
};

TEST_F(MainFrameTest, SaveCommandsWriteTheActiveDrawingAndRetitleItsWindows) {
  CMainFrame frame(&harness.app());
  ScriptedSavePrompt prompt;
  // The prompt is installed for the whole program and lives on this stack frame, so it is removed
  // again at the end of the test.
  fileio::SetSavePathPrompt(&prompt);
  ASSERT_TRUE(frame.NewDocument());
  frame.DispatchCommand(57648);  // a second window on it
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 2);

  // Save on an untitled drawing asks for a name; Cancel writes nothing.
  const auto folder = WriteFixture("unused.mpz").parent_path();
  // The answer is still empty at this point, so the prompt is asked once and cancels.
  frame.DispatchCommand(fileio::kCommandFileSave);
  EXPECT_EQ(prompt.asked, 1);
  prompt.answer = folder / "named.mpz";
  frame.DispatchCommand(fileio::kCommandFileSaveAs);
  EXPECT_TRUE(std::filesystem::exists(prompt.answer));
  // Both windows show the new name, each with its number.
  QStringList titles;
  // Creation order is asked for explicitly, since the numbers 1 and 2 in the titles are compared
  // by position.
  for (QMdiSubWindow* window : frame.mdi_area()->subWindowList(QMdiArea::CreationOrder))
    titles << window->windowTitle();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("named.mpz:1"), QStringLiteral("named.mpz:2")}));
  ASSERT_FALSE(harness.app().recent_files().empty());
  EXPECT_EQ(harness.app().recent_files().front(), prompt.answer.string());

  // A copy keeps the drawing's own name.
  prompt.answer = folder / "copy.mpz";
  frame.DispatchCommand(fileio::kCommandFileSaveCopyAs);
  EXPECT_TRUE(std::filesystem::exists(prompt.answer));
  EXPECT_EQ(frame.mdi_area()->subWindowList(QMdiArea::CreationOrder).front()->windowTitle(),
            QStringLiteral("named.mpz:1"));
  fileio::SetSavePathPrompt(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, FourViewsLeaveFourWindowsOfTheDrawing) {
  std::vector<std::pair<QWidget*, int>> shown;
  DrawingWidgetProbe probe;
  // Records which widget was sent which view command and reports it as handled.
  probe.view_menu = [&shown](QWidget* widget, int id) {
    shown.emplace_back(widget, id);
    return true;
  };
  SetDrawingWidgetProbe(probe);
  CMainFrame frame(&harness.app());
  ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("other.mpz")));
  ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("four.mpz")));
  // Opening gave the drawing one window and this adds four, so it has five; with the window of
  // other.mpz the area holds six.
  for (int i = 0; i < 4; ++i) frame.DispatchCommand(57648);
  Drain();
  ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 6);
  document::COrvaneDoc* doc = frame.ActiveDocument();

  frame.DispatchCommand(33075);
  Drain();
  int of_drawing = 0;
  for (QMdiSubWindow* window : frame.mdi_area()->subWindowList()) {
    // The frame tells the document of the active window, so each window is activated in turn to
    // find out whose it is.
    frame.mdi_area()->setActiveSubWindow(window);
    if (frame.ActiveDocument() == doc) ++of_drawing;
  }
  EXPECT_EQ(of_drawing, 4);
  // One of the five windows was closed to leave four, and the window of the other drawing is still
  // there: 4 + 1 = 5.
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 5);
  ASSERT_EQ(shown.size(), 4u);
  const int expected[] = {33063, 33072, 33066, 33062};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].second, expected[i]);
    // Comparing each widget with the earlier ones proves that the four views went to four
    // different windows, not several to the same one.
    for (int j = 0; j < i; ++j) EXPECT_NE(shown[i].first, shown[j].first);
  }
  SetDrawingWidgetProbe({});
}

// アイコンの整列: the minimised windows go side by side along the bottom of
// the area from its left, in the order they were opened, wherever they
// were moved; the open window stays where it is.
TEST_F(MainFrameTest, ArrangeIconsLinesUpTheMinimisedWindowsAlongTheBottom) {
  CMainFrame frame(&harness.app());
  // A fixed size gives the minimised windows room to stand next to each other in one row.
  frame.resize(1000, 800);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("first.mpz")));
  ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("second.mpz")));
  ASSERT_TRUE(frame.OpenDocumentFile(WriteFixture("third.mpz")));
  Drain();
  const QList<QMdiSubWindow*> windows = frame.mdi_area()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 3);
  windows[2]->setGeometry(40, 30, 300, 200);
  windows[0]->showMinimized();
  windows[1]->showMinimized();
  Drain();
  // Moved away from the bottom, and the first one to the right of where it belongs, so the command
  // has real work to do.
  windows[0]->move(200, 100);
  windows[1]->move(350, 50);

  frame.DispatchCommand(57649);
  Drain();
  const QRect area = frame.mdi_area()->viewport()->rect();
  EXPECT_EQ(windows[0]->geometry().bottomLeft(), area.bottomLeft());
  // QRect's right() is the last column inside the rectangle, so right() + 1 means the second
  // window touches the first: one at 0 with width 160 ends at 159 and the next starts at 160.
  EXPECT_EQ(windows[1]->geometry().left(), windows[0]->geometry().right() + 1);
  EXPECT_EQ(windows[1]->geometry().bottom(), area.bottom());
  EXPECT_EQ(windows[2]->geometry(), QRect(40, 30, 300, 200));
  EXPECT_FALSE(windows[2]->isMinimized());
}

}  // namespace
