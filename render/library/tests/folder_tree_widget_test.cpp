// The folder tree window offscreen on temporary folders: items, label
// editing, keys, scripted drops, and the trash as the desktop reads it.
#include "render/library/qt/folder_tree_widget.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <fstream>
#include <random>

#include "render/preview/tests/editor_test_support.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temp directory, holding only an empty "program" to begin
// with. Tests build their tree as a local, so the widget is gone before the destructor removes the
// folder. `profile` comes from the base fixture and holds the settings that name a library's root.
class FolderTreeWindow : public testing::EditorTest {
 protected:
  FolderTreeWindow() {
    // The random suffix keeps test processes that run side by side out of each other's folders.
    std::random_device random;
    base = fs::temp_directory_path() / ("orv_tree_widget_" + std::to_string(random()));
    fs::create_directories(base / "program");
  }
  ~FolderTreeWindow() override {
    // The error_code overload reports failure instead of throwing, which a destructor must not do;
    // a folder that can't be removed is left behind.
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  // sendEvent calls the handler directly, so the checks after a Key call need no event loop.
  void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
  }
  // A drop of `files` at the item's place, Ctrl held or not.
  bool Drop(FolderTreeWidget& tree, QTreeWidgetItem* item, const QList<QUrl>& urls, bool ctrl,
            const QString& text = {}) {
    QMimeData data;
    // Empty arguments add no format at all, so the text-only case carries no URL list, not even an
    // empty one.
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    // The rectangle is in viewport coordinates, which is why the events go to the viewport. The
    // item has to be laid out, so callers show the tree and expand its parents first.
    const QPointF at = tree.visualItemRect(item).center();
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    // Both actions are offered, which leaves the choice between move and copy to the Ctrl state.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QApplication::sendEvent(tree.viewport(), &enter);
    // As in a real drag, a refused enter gets no move or drop. False therefore means refused at
    // the enter or at the drop.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QApplication::sendEvent(tree.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QApplication::sendEvent(tree.viewport(), &drop);
    return drop.isAccepted();
  }
  static QUrl Url(const fs::path& p) { return QUrl::fromLocalFile(QString::fromStdString(p.string())); }

  fs::path base;
};

// No root is written to the profile here, so the tree falls back to Library/Light below the
// program folder.
TEST_F(FolderTreeWindow, RootItemFoldersAndLabelEditing) {
  fs::path root = base / "program" / "Library" / "Light";
  fs::create_directories(root / "lamps" / "desk");
  fs::create_directories(root / "suns");
  FolderTreeWidget tree(LibraryKind::kLight, base / "program", base / "user");
  tree.resize(300, 400);
  tree.show();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* top = tree.topLevelItem(0);
  EXPECT_EQ(top->text(0).toStdString(), "ライトフォルダ(" + root.string() + ")");
  EXPECT_FALSE(top->flags() & Qt::ItemIsEditable) << "the root is not renamed";
  top->setExpanded(true);
  ASSERT_EQ(top->childCount(), 2);
  EXPECT_EQ(top->child(0)->text(0), "lamps");
  // Checked through the indicator policy, not a child count, so the check holds whether or not an
  // item for "desk" exists before "lamps" is opened.
  EXPECT_EQ(top->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  // A rename to an existing name: the label returns.
  QTreeWidgetItem* lamps = top->child(0);
  // setText raises the same change signal as an edit typed into the label, so this runs the rename
  // on disk. "suns" is taken, hence the old label.
  lamps->setText(0, "suns");
  EXPECT_EQ(lamps->text(0), "lamps");
  EXPECT_TRUE(fs::is_directory(root / "lamps"));
  lamps->setText(0, "zlamps");
  EXPECT_TRUE(fs::is_directory(root / "zlamps"));
  // "suns" now comes first and "zlamps" second, so the renamed item moved from index 0 to 1.
  EXPECT_EQ(top->child(1)->text(0), "zlamps") << "sorted again";

  // New folders, F5 keeping the selection, Shift+Delete for good.
  tree.setCurrentItem(top);
  tree.NewFolder();
  EXPECT_EQ(tree.currentItem()->text(0).toStdString(), "新規フォルダ(0)") << "being renamed";
  // NewFolder leaves the new folder current. Without going back to the root, the second one would
  // be created inside the first.
  tree.setCurrentItem(top);
  tree.NewFolder();
  EXPECT_TRUE(fs::is_directory(root / "新規フォルダ(0)"));
  EXPECT_TRUE(fs::is_directory(root / "新規フォルダ(1)"));
  // ItemOf maps a node of the folder model to its widget item, so the selection is made by way of
  // the model.
  tree.setCurrentItem(tree.ItemOf(tree.tree().root()->children[1].get()));
  // Kept as a path, because a refresh may replace nodes and items and a pointer could not be
  // compared afterwards.
  const std::string selected = tree.tree().SelectedPath();
  Key(&tree, Qt::Key_F5);
  EXPECT_EQ(tree.tree().SelectedPath(), selected);
  EXPECT_EQ(tree.currentItem()->text(0).toStdString(), fs::path(selected).filename().string());
  std::vector<fs::path> asked;
  // Captured by reference, so flipping it changes the reply without installing the callback again.
  bool answer = false;
  tree.confirm_delete = [&](const fs::path& path) {
    asked.push_back(path);
    return answer;
  };
  Key(&tree, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_TRUE(fs::exists(selected)) << "not confirmed";
  answer = true;
  Key(&tree, Qt::Key_Delete, Qt::ShiftModifier);
  // Two equal entries: each key press asked once, and the refusal left the same folder selected
  // for the second press.
  EXPECT_EQ(asked, (std::vector<fs::path>{selected, selected}));
  EXPECT_FALSE(fs::exists(selected));
  // The deleted folder lay directly below the root, so the selection falls back to its parent, the
  // root item.
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
  // Two original folders plus two new ones, less the deleted one, make 3.
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 3);
}

TEST_F(FolderTreeWindow, DropsMoveOrCopyAndRefuseText) {
  // Must be in the profile before the tree is built, since the tree's top item is already in place
  // after construction.
  profile.WriteString("MaterialLibrary", "Root", (base / "lib").string());
  fs::create_directories(base / "lib" / "in");
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "a.mat") << "a";
  std::ofstream(base / "outside" / "b.mat") << "b";
  {
    // The inner block ends the tree's life before the last check, which reads what closing it
    // wrote to the profile.
    FolderTreeWidget tree(LibraryKind::kMaterial, base / "program", base / "user");
    tree.resize(300, 400);
    tree.show();
    QTreeWidgetItem* top = tree.topLevelItem(0);
    top->setExpanded(true);
    QTreeWidgetItem* in = top->child(0);
    ASSERT_TRUE(in);
    EXPECT_TRUE(Drop(tree, in, {Url(base / "outside" / "a.mat")}, false));
    EXPECT_TRUE(fs::exists(base / "lib/in/a.mat"));
    EXPECT_FALSE(fs::exists(base / "outside/a.mat")) << "moved";
    EXPECT_TRUE(Drop(tree, in, {Url(base / "outside" / "b.mat")}, true));
    EXPECT_TRUE(fs::exists(base / "lib/in/b.mat"));
    EXPECT_TRUE(fs::exists(base / "outside/b.mat")) << "Ctrl copies";
    EXPECT_FALSE(Drop(tree, in, {}, false, "just text")) << "text is no file operation";

    // A closed folder opens after ten further moves over it.
    fs::create_directories(base / "lib" / "in" / "sub" / "deeper");
    tree.Refresh();
    // Fetched again after Refresh, since the earlier item pointers may no longer be valid.
    top = tree.topLevelItem(0);
    top->setExpanded(true);
    in = top->child(0);
    ASSERT_TRUE(in);
    in->setExpanded(true);
    QTreeWidgetItem* sub = nullptr;
    for (int i = 0; i < in->childCount(); ++i)
      if (in->child(i)->text(0) == "sub") sub = in->child(i);
    ASSERT_TRUE(sub);
    ASSERT_FALSE(sub->isExpanded());
    QMimeData data;
    data.setUrls({Url(base / "outside" / "b.mat")});
    const QPoint at = tree.visualItemRect(sub).center();
    // One enter, ten moves that leave the folder closed (i = 0 to 9), and an eleventh that opens
    // it. No event loop runs in between, so the opening depends on the number of moves and not on
    // a timer.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    for (int i = 0; i < 10; ++i) {
      QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree.viewport(), &move);
      EXPECT_FALSE(sub->isExpanded()) << i;
    }
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    EXPECT_TRUE(sub->isExpanded()) << "the counter passed 9";
    // Ends the drag without a drop, so no file operation follows.
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree.viewport(), &leave);
    // The folder current at closing is the one stored under "Path".
    tree.setCurrentItem(in);
  }
  EXPECT_EQ(profile.GetString("MaterialLibrary", "Path", ""), (base / "lib/in").string())
      << "written when the tree closes";
}

TEST_F(FolderTreeWindow, DeleteGoesToTheDesktopsTrash) {
  // The trash of a scratch home, listed by the desktop's own tool.
  const fs::path home = base / "home";
  fs::create_directories(home / "share");
  // A null result means the variable was unset, which differs from set but empty; the restore
  // below relies on that difference.
  const QByteArray old_home = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "share").string()));
  // Library and trash lie below the same scratch home, hence normally on one file system, where
  // the home trash applies.
  profile.WriteString("LightLibrary", "Root", (home / "lib").string());
  const std::string name = "trash-me-" + std::to_string(std::random_device{}());
  fs::create_directories(home / "lib" / name);
  // Recorded here and asserted only after XDG_DATA_HOME is restored, because a failing ASSERT
  // returns from the test at once.
  bool trashed = false;
  {
    FolderTreeWidget tree(LibraryKind::kLight, base / "program", base / "user");
    QTreeWidgetItem* top = tree.topLevelItem(0);
    top->setExpanded(true);
    ASSERT_EQ(top->childCount(), 1);
    tree.setCurrentItem(top->child(0));
    // Without Shift the folder goes to the trash; no confirm_delete callback is installed for this
    // case.
    Key(&tree, Qt::Key_Delete);
    trashed = !fs::exists(home / "lib" / name);
  }
  std::string listed;
  int gio_status = -1;
  const std::string command = "XDG_DATA_HOME='" + (home / "share").string() + "' gio trash --list 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) listed += buffer;
    // Stays -1 if the pipe can't be opened; 0 means that the tool ran and succeeded, and only then
    // is its listing compared.
    gio_status = pclose(pipe);
  }
  if (old_home.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", old_home);
  ASSERT_TRUE(trashed) << "moved away";
  // gio needs the desktop's file-system daemon; where it runs it lists the
  // folder, elsewhere the trash's own record says the same.
  if (gio_status == 0) EXPECT_NE(listed.find(name), std::string::npos) << listed;
  EXPECT_TRUE(fs::is_directory(home / "share" / "Trash" / "files" / name));
  // The trash keeps the original location in a separate .trashinfo file. Searching for the plain
  // path works because the names made here need no escaping.
  std::ifstream info(home / "share" / "Trash" / "info" / (name + ".trashinfo"));
  const std::string record((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
  EXPECT_NE(record.find("Path=" + (home / "lib" / name).string()), std::string::npos) << record;
}

}  // namespace
}  // namespace render::library
