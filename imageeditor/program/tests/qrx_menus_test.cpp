// The main window's menus as qrx builds them: every item of the menu table
// is in its menu with its text and keys and reaches a handler, no item of
// any menu is dead, no two commands share a key, and the keys reach the
// document.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "imageeditor/program/qrx_program.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_menu_table.h"
#include "imageeditor/qrx_startup.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/qt/qrx_pictures.h"
#include "imageeditor/qrx_toolbar.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/view/image_command_route.h"
#include "imageeditor/view/qt/image_view.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

void Collect(QMenu* menu, const QString& path, std::vector<std::pair<QString, QAction*>>* items) {
  emit menu->aboutToShow();
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      Collect(action->menu(), path + "/" + action->text(), items);
      continue;
    }
    items->emplace_back(path + "/" + action->text(), action);
  }
}

class QrxMenusTest : public ::testing::Test {
 protected:
  QrxMenusTest() {
    platform::SetAppProfile(&profile_);
    InstallQrxServices(app_, profile_, false);
    frame_ = MakeQrxMainWindow(app_);
    frame_->show();
  }
  ~QrxMenusTest() override {
    for (QMdiSubWindow* sub : frame_->mdi_area()->subWindowList())
      if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) window->document().SetModifiedFlag(false);
    frame_.reset();
    platform::SetAppProfile(nullptr);
  }

  QMenu* Menu(const QString& title) {
    for (QAction* action : frame_->menuBar()->actions())
      if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
  }

  platform::SettingsStore store_;
  platform::Profile profile_{store_, kQrxRegistryKey};
  QrxAppState app_{profile_};
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
  std::unique_ptr<CQRXMainFrame> frame_;
};

TEST_F(QrxMenusTest, MenuBarHoldsTheMenusInOrder) {
  QStringList titles;
  for (QAction* action : frame_->menuBar()->actions()) titles << action->text();
  const QStringList expected = {"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ｲﾒｰｼﾞ(&I)", "ｶﾗｰ(&C)",
                                "ｷｬﾌﾟﾁｬ(&C)", "ｳｲﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"};
  EXPECT_EQ(titles, expected);
}

TEST_F(QrxMenusTest, EveryTableItemIsInItsMenuWithItsKeysAndReachesAHandler) {
  std::map<int, QAction*> shown;
  for (QAction* top : frame_->menuBar()->actions()) {
    if (!top->menu()) continue;
    std::vector<std::pair<QString, QAction*>> items;
    Collect(top->menu(), top->text(), &items);
    for (const auto& [path, action] : items) shown[action->data().toInt()] = action;
  }
  for (const QrxMenuItem& item : QrxMainMenuItems()) {
    if (item.id == 0) continue;
    SCOPED_TRACE(item.id);
    EXPECT_TRUE(frame_->HasHandler(item.id)) << item.text;
    QAction* action = frame_->command(item.id);
    ASSERT_NE(action, nullptr);
    QList<QKeySequence> keys;
    if (const std::string accelerator = MenuItemAccelerator(item); !accelerator.empty())
      keys << QKeySequence(QString::fromUtf8(accelerator));
    for (const std::string& key : MenuItemKeys(item)) keys << QKeySequence(QString::fromUtf8(key));
    EXPECT_EQ(action->shortcuts(), keys) << item.text;
    if (!*item.menu || item.id == kCmdFirstRecentFile) continue;
    EXPECT_EQ(shown[item.id], action) << item.text;
    EXPECT_EQ(action->text().toStdString(), MenuItemLabel(item));
    // The item sits under the menu path the table names.
    QMenu* menu = Menu(QString::fromUtf8(item.menu));
    ASSERT_NE(menu, nullptr) << item.menu;
    for (const QString& title : QString::fromUtf8(item.submenu).split('/', Qt::SkipEmptyParts)) {
      QMenu* next = nullptr;
      for (QAction* entry : menu->actions())
        if (entry->menu() && entry->text() == title) next = entry->menu();
      ASSERT_NE(next, nullptr) << title.toStdString();
      menu = next;
    }
    EXPECT_TRUE(menu->actions().contains(action)) << item.text;
  }
}

TEST_F(QrxMenusTest, NoItemOfAnyMenuIsDeadAndNoKeyIsShared) {
  const std::string png = testing::TempDir() + "/menus.png";
  QImage picture(20, 10, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  OpenFromCommandLine(*frame_, app_, ParseQrxCommandLine({png}));
  ASSERT_EQ(frame_->mdi_area()->subWindowList().size(), 1);
  auto* view = qobject_cast<CQRXView*>(frame_->mdi_area()->subWindowList()[0]->widget());
  ASSERT_NE(view, nullptr);
  // With a selection every image command of a 24-bit image applies.
  frame_->command(kCmdSelectAll)->trigger();
  for (QAction* top : frame_->menuBar()->actions()) {
    std::vector<std::pair<QString, QAction*>> items;
    Collect(top->menu(), top->text(), &items);
    for (const auto& [path, action] : items) {
      // The frame's commands have their handlers; the image and colour menus'
      // items run through the view's routes or the document.
      if (action->actionGroup()) continue;  // the window list
      const int id = action->data().toInt();
      const auto routed = RoutedCommandsOf(id);
      const bool handled = frame_->HasHandler(id) ||
                           (routed && InstalledImageCommandRoute(*routed)) ||
                           view->IsCommandEnabled(id) || view->document().IsCommandEnabled(id);
      EXPECT_TRUE(handled) << path.toStdString() << " (" << id << ")";
    }
  }
  // A key given to two commands would run neither.
  std::map<QString, QString> owners;
  for (QAction* action : frame_->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const QString name = key.toString();
      const auto [it, fresh] = owners.emplace(name, action->text());
      EXPECT_TRUE(fresh) << name.toStdString() << ": " << it->second.toStdString() << " and "
                         << action->text().toStdString();
    }
  }
}

TEST_F(QrxMenusTest, ImageWindowCommandsFollowTheDocument) {
  const std::string png = testing::TempDir() + "/commands.png";
  QImage picture(20, 10, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  frame_->RefreshCommands();
  EXPECT_FALSE(frame_->command(kCmdFileSave)->isEnabled());
  EXPECT_FALSE(frame_->command(kCmdSelectAll)->isEnabled());
  OpenFromCommandLine(*frame_, app_, ParseQrxCommandLine({png}));
  auto* window = qobject_cast<CQRXImageWindow*>(frame_->mdi_area()->subWindowList().value(0)->widget());
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  frame_->RefreshCommands();
  EXPECT_TRUE(frame_->command(kCmdFileSave)->isEnabled());
  EXPECT_FALSE(frame_->command(kCmdEditUndo)->isEnabled());
  EXPECT_FALSE(frame_->command(kCmdSelectNone)->isEnabled());
  frame_->command(kCmdSelectAll)->trigger();
  EXPECT_EQ(doc.selection_rect.right, 20);
  EXPECT_TRUE(frame_->command(kCmdSelectNone)->isEnabled());
  EXPECT_TRUE(frame_->command(kCmdEditUndo)->isEnabled());
  frame_->command(kCmdEditUndo)->trigger();
  EXPECT_TRUE(IsEmptyRect(doc.selection_rect));
  EXPECT_FALSE(frame_->command(kCmdEditUndo)->isEnabled());
}

// A key pressed the moment the document turns free, or the moment a
// selection is made, finds the image menu's command enabled: its items are
// asked again before the key is matched, as the frame's own commands are,
// not only on the next pass of a timer (Ctrl+I right after a job, Shift+R
// right after select all).
TEST_F(QrxMenusTest, ImageMenuKeysWorkTheMomentTheirCommandTurnsEnabled) {
  const std::string png = testing::TempDir() + "/keys.png";
  QImage picture(6, 4, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  picture.setPixelColor(0, 0, Qt::yellow);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  OpenFromCommandLine(*frame_, app_, ParseQrxCommandLine({png}));
  auto* window = qobject_cast<CQRXImageWindow*>(frame_->mdi_area()->subWindowList().value(0)->widget());
  ASSERT_NE(window, nullptr);
  CQRXDoc& doc = window->document();
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  QMenu* image = Menu(QString::fromUtf8("ｲﾒｰｼﾞ(&I)"));
  ASSERT_NE(image, nullptr);
  const auto until = [](const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  };

  // The items as they were while a job ran.
  doc.job_running = true;
  emit image->aboutToShow();
  doc.job_running = false;
  const auto yellow_at = [&doc](std::uint32_t x, std::uint32_t y) {
    return (GetDIBPixelColor(x, y, doc.image) & 0xFFFFFFu) == 0x00FFFFu;
  };
  ASSERT_TRUE(yellow_at(0, 0));
  QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_I));
  EXPECT_TRUE(until([&] { return !doc.IsBusy() && yellow_at(0, 3); })) << "Ctrl+I right after the job did nothing";

  // The items as they were before the selection.
  ASSERT_TRUE(until([&] { return !doc.IsBusy(); }));
  doc.SetModifiedFlag(false);
  emit image->aboutToShow();
  frame_->command(kCmdSelectAll)->trigger();
  ASSERT_FALSE(IsEmptyRect(doc.selection_rect));
  QTest::keySequence(window, QKeySequence(Qt::SHIFT | Qt::Key_R));
  EXPECT_TRUE(until([&] { return !doc.IsBusy() && doc.IsModified(); }))
      << "Shift+R right after the selection did nothing";
}

// Without a help file the help commands say so instead of doing nothing.
TEST_F(QrxMenusTest, HelpWithoutAHelpFileSaysSo) {
  for (const int id : {kCmdHelpTopics, kCmdHelp, kCmdContextHelp}) {
    messages_.Clear();
    frame_->command(id)->trigger();
    ASSERT_EQ(messages_.messages.size(), 1u) << id;
    EXPECT_FALSE(messages_.messages[0].text.empty());
  }
}

// Every tool of the palette and every button the tool bar offers shows a
// picture of its own.
TEST_F(QrxMenusTest, ToolsAndToolBarButtonsHavePictures) {
  for (const ToolButtonInfo& tool : kToolButtons) {
    EXPECT_FALSE(ButtonPicture(tool.id).isNull()) << tool.tooltip;
    QAction* button = nullptr;
    for (auto* palette : frame_->findChildren<CToolPalette*>()) button = palette->action(tool.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon().cacheKey() != 0, true);
  }
  for (const int id : kCustomiseButtons) {
    EXPECT_FALSE(ButtonPicture(id).isNull()) << id;
    ASSERT_NE(frame_->command(id), nullptr) << id;
    EXPECT_FALSE(frame_->command(id)->icon().isNull()) << id;
  }
}

}  // namespace
}  // namespace imageeditor
