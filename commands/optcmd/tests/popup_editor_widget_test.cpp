/*
 * Runs the real Qt dialog over a temporary folder and checks that the widgets follow the editor
 * model. Files are dropped, undone and redone through the dialog's own calls, and accept() then
 * does the registration and hands the pages back to the popup. Messages go to a recording service,
 * so no box blocks the run. The second test points XDG_DATA_HOME elsewhere to see which folder the
 * dialog picks for itself.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "commands/optcmd/qt/popup_editor_dialog.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;

TEST(PopupEditorWidget, ListsPluginsWithTheirPicturesTabsTheFourPageGroupsAndFollowsUndo) {
  char pattern[] = "/tmp/popup_editor_widget_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  std::ofstream(folder / "good.so") << "x";
  std::ofstream(folder / "bad.so") << "x";
  // Having a bitmap of the same name is enough to be listed; whether it can be decoded affects
  // just the picture.
  std::ofstream(folder / "bad.bmp") << "not a bitmap";
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString((folder / "good.bmp").string()), "BMP"));

  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped(&user);
  app::CommandPopupMenu popup;
  app::OptionCommandRecords records{};
  platform::SettingsStore store;
  PluginRegistry registry(store);
  CPopupEditorDialog dialog(popup, records, registry, {0, 1, folder, {}});
  dialog.show();

  auto* tabs = dialog.findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Page 17-Page 32"));
  EXPECT_TRUE(dialog.windowTitle().endsWith(QString::fromStdString(" : " + folder.string())));
  ASSERT_EQ(dialog.file_list()->count(), 2);
  // The list is sorted by name, so bad precedes good although it was written later.
  QListWidgetItem* bad = dialog.file_list()->item(0);
  QListWidgetItem* good = dialog.file_list()->item(1);
  EXPECT_EQ(bad->text(), QStringLiteral("bad"));
  EXPECT_TRUE(bad->icon().isNull()) << "an unreadable bitmap lists the file without a picture";
  EXPECT_FALSE(good->icon().isNull());
  EXPECT_GT(dialog.all_icons()->count(), 300);

  EXPECT_FALSE(dialog.undo_button()->isEnabled());
  good->setSelected(true);
  dialog.SetTab(1);
  // The page is counted within the tab: tab 1, page 0 is index 1 * 16 + 0 = 16 in the model.
  dialog.DropSelectedFilesOn(0, 5);  // page 17, cell 5
  EXPECT_EQ(dialog.model().Cell(16, 5), 34100);
  EXPECT_EQ(records[0].Path, (folder / "good.so").string());
  EXPECT_TRUE(dialog.undo_button()->isEnabled());
  EXPECT_FALSE(dialog.redo_button()->isEnabled());
  dialog.Undo();
  EXPECT_FALSE(dialog.undo_button()->isEnabled());
  EXPECT_TRUE(dialog.redo_button()->isEnabled());
  // Compares with a freshly built popup, since the dialog was given one with its built-in
  // contents.
  EXPECT_EQ(popup.pages[16][5], app::CommandPopupMenu().pages[16][5]) << "the popup waits for OK";

  // Enter in the folder tree opens the chosen folder and keeps the editor.
  const fs::path inner = folder / "inner";
  fs::create_directory(inner);
  std::ofstream(inner / "only.so") << "x";
  std::ofstream(inner / "only.bmp") << "x";
  dialog.ShowFolder(inner);
  dialog.folder_tree()->setFocus();
  QApplication::processEvents();
  // Whether the window gets keyboard focus depends on the platform Qt runs on, so without focus
  // this part is skipped and does not fail.
  if (dialog.folder_tree()->hasFocus()) {
    // With the tree focused, accept() must not close the dialog, and result() stays 0.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
  }
  ASSERT_EQ(dialog.file_list()->count(), 1);

  // OK: the placed file is no plug-in, so its registration fails, is
  // reported with its path and its record cleared; the pages go back.
  dialog.Redo();
  // Focus has to leave the tree first, otherwise accept() would again act on the folder and never
  // reach registration.
  dialog.file_list()->setFocus();
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "登録に失敗しました:" + (folder / "good.so").string());
  EXPECT_TRUE(records[0].Path.empty());
  EXPECT_EQ(popup.pages[16][5], 34100);
  // The dialog saves the current tab, set to 1 above. The default of -1 would show that nothing
  // was written.
  EXPECT_EQ(platform::AppProfile().GetInt("OptionPopUpEdit", "SheetPage", -1), 1);
  fs::remove_all(folder);
}

TEST(PopupEditorWidget, WithoutAFolderItOpensInTheOptionCommandFolder) {
  char pattern[] = "/tmp/popup_editor_home_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path data = fs::path(pattern) / "data";
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may become invalid once setenv changes the variable.
  // Afterwards the pointer is only tested for null.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  {
    platform::RecordingUserServices user;
    platform::ScopedUserServices scoped(&user);
    app::CommandPopupMenu popup;
    app::OptionCommandRecords records{};
    platform::SettingsStore store;
    PluginRegistry registry(store);
    CPopupEditorDialog dialog(popup, records, registry, {0, 1, {}, {}});
    const fs::path folder = data / "orvane" / "optcmd";
    // Not even the data folder existed before, so the constructor has to create the whole chain.
    EXPECT_TRUE(fs::is_directory(folder)) << "made when missing";
    EXPECT_TRUE(dialog.windowTitle().endsWith(QString::fromStdString(" : " + folder.string())))
        << dialog.windowTitle().toStdString();
  }
  // An unset variable is not the same as an empty one, so it is removed again if it was absent at
  // the start.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace command::optcmd
