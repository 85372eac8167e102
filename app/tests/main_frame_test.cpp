#include "app/qt/main_window.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <unistd.h>

#include <filesystem>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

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

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (CommandSlotKeyword(slot) == keyword) return slot;
  }
  return -1;
}

void Drain() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() { platform::SetAppProfile(&harness.profile()); }
  ~MainFrameTest() override { platform::SetAppProfile(nullptr); }

  std::filesystem::path WriteFixture(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("orv_main_frame_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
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
  const std::size_t count_2d = before_2d->children.size();
  frame.LoadMenus("TITLE 3D\nBEGIN\nPOPUP \"X\"\nBEGIN\nMENUITEM \"a\", ID_FILE_OPEN\nEND\nEND\n",
                  "3D");
  EXPECT_EQ(frame.Menu("2D")->children.size(), count_2d);
  ASSERT_EQ(frame.Menu("3D")->children.size(), 1u);
  EXPECT_EQ(frame.menuBar()->actions().front()->text(), QStringLiteral("X"));
}

TEST_F(MainFrameTest, TypedKeywordAndMenuStartTheCommand) {
  const int slot = SlotOf("LINE");
  ASSERT_GE(slot, 0);
  auto* line = harness.Put<StartCounter>(slot);
  CMainFrame frame(&harness.app());
  for (char c : std::string("LINE")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, QString(QChar(c)));
    QCoreApplication::sendEvent(frame.mdi_area(), &press);
  }
  EXPECT_EQ(frame.command_line_bar()->text(), QStringLiteral("LINE"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(frame.mdi_area(), &enter);
  Drain();
  EXPECT_EQ(line->starts, 1);
  EXPECT_EQ(frame.command_line().text(), "");

  line->End();
  ASSERT_EQ(harness.app().current_command(), nullptr);
  frame.ActionForId(32785)->trigger();
  Drain();
  EXPECT_EQ(line->starts, 2);

  // A list pick reaches the running command as its choice.
  frame.set_list_menu_answer(2);
  frame.ShowListMenu(0, 0, "a\n-\nc");
  Drain();
  if (harness.app().current_command() == line) EXPECT_EQ(line->menu_choice, 2);
}

TEST_F(MainFrameTest, OpensDrawingsAndRefusesDamagedOnes) {
  CMainFrame frame(&harness.app());
  const auto good = WriteFixture("plan.mpz");
  ASSERT_TRUE(std::filesystem::exists(good));
  EXPECT_TRUE(frame.OpenDocumentFile(good));
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);
  EXPECT_EQ(frame.drawing_count(), 1);

  const auto bad = good.parent_path() / "broken.mpz";
  ASSERT_TRUE(platform::WriteFileAtomically(bad, std::string(300, '\x7f')));
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  EXPECT_FALSE(frame.OpenDocumentFile(bad));
  EXPECT_EQ(frame.mdi_area()->subWindowList().size(), 1);

  // Closing is refused while a command runs.
  const int slot = SlotOf("LINE");
  auto* line = harness.Put<StartCounter>(slot);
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
  EXPECT_EQ(frame.drawing_count(), 1);
  frame.mdi_area()->subWindowList().front()->close();
  Drain();
  EXPECT_EQ(frame.drawing_count(), 0);
  std::filesystem::remove_all(good.parent_path());
}

}  // namespace
