/*
 * Drives the template dialog through its real Qt widgets against a throwaway folder tree on disk.
 * The fixture makes a root with two folders and one CP932 phrase file and names that root in the
 * application profile, which has to happen before a dialog is built. The tests open tree items,
 * choose lines, drop a file or relabel a folder, then compare the widgets with the disk, the
 * profile and the recorded beeps.
 */
#include "text/dialogs/qt/text_template_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QTreeWidget>

#include <fstream>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace text {
namespace {

namespace fs = std::filesystem;

class TemplatePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    // The process id and test name keep runs at the same time apart; clearing the folder first
    // removes leftovers from a run that ended before TearDown.
    base = fs::temp_directory_path() /
           ("orv_picker_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    root = base / "root";
    fs::create_directories(root / "walls");
    fs::create_directories(root / "doors");
    // Binary mode keeps the CRLF line ends and CP932 bytes exactly as written. The comment line
    // gives no row, so the four lines show as three.
    std::ofstream(root / "walls" / "phrases.txt", std::ios::binary)
        << platform::Utf8ToCp932("// comment\r\n壁厚150'壁\r\n天井高 2400\r\nEND'終わり\r\n");
    profile.WriteString("TextTemplate", "TemplateRoot", root.string());
  }
  void TearDown() override {
    fs::remove_all(base);
    platform::SetAppProfile(nullptr);
  }

  // The tree item at a path of labels below the root, opening the items on
  // the way as the user would.
  QTreeWidgetItem* Item(CTextTemplateDlg& dialog, std::initializer_list<const char*> labels) {
    QTreeWidgetItem* item = dialog.tree_view()->topLevelItem(0);
    for (const char* label : labels) {
      // A label that was not found leaves item null, so the next round, or the final return, hands
      // nullptr to the caller. Expanding comes before the search because a folder's children may
      // not be filled until it is opened.
      if (!item) return nullptr;
      item->setExpanded(true);
      QTreeWidgetItem* found = nullptr;
      for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0).toStdString() == label) found = item->child(i);
      item = found;
    }
    return item;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  // Declared before scoped, which holds on to it: members are destroyed in reverse order, so
  // scoped ends while services still exists.
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  fs::path base, root;
};

TEST_F(TemplatePickerTest, ChosenLinesComeBackAndTheLineIsRememberedForTheSection) {
  {
    CTextTemplateDlg dialog;
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.list_view()->topLevelItemCount(), 0);  // empty at opening
    QTreeWidgetItem* file = Item(dialog, {"walls", "phrases.txt"});
    ASSERT_NE(file, nullptr);
    dialog.tree_view()->setCurrentItem(file);
    ASSERT_EQ(dialog.list_view()->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.list_view()->topLevelItem(0)->text(0).toStdString(), "壁");
    EXPECT_TRUE(dialog.list_view()->isColumnHidden(1));
    // Rows are selected as 2, then 0, yet the text comes back in row order: row 0 gives 壁厚150, row
    // 2 gives END, joined by CRLF with none at the end.
    dialog.list_view()->topLevelItem(2)->setSelected(true);
    dialog.list_view()->topLevelItem(0)->setSelected(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform::Cp932ToUtf8(dialog.TemplateText), "壁厚150\r\nEND");
  }
  EXPECT_EQ(profile.GetInt("TextTemplate", "SelectIndex", -1), 0);
  EXPECT_EQ(profile.GetString("TextTemplate", "TemplateCurrentFile"),
            (root / "walls" / "phrases.txt").string());
  // The -1 is the default passed in, so getting it back shows that nothing was stored under the
  // other section.
  EXPECT_EQ(profile.GetInt("Leader", "SelectIndex", -1), -1);

  // Reopened, the tree shows the last item; the list fills on the next
  // choice and selects the saved line.
  CTextTemplateDlg again;
  EXPECT_EQ(again.tree().SelectedPath(), root / "walls" / "phrases.txt");
  EXPECT_EQ(again.list_view()->topLevelItemCount(), 0);
  // The file is already the selected item, and Qt signals no change when the current item is set
  // to itself. Going to the root first makes the next line a real change that fills the list.
  again.tree_view()->setCurrentItem(again.ItemOf(again.tree().root()));
  again.tree_view()->setCurrentItem(Item(again, {"walls", "phrases.txt"}));
  ASSERT_EQ(again.list_view()->topLevelItemCount(), 3);
  EXPECT_TRUE(again.list_view()->topLevelItem(0)->isSelected());
  again.reject();
}

TEST_F(TemplatePickerTest, DroppingAFileOnAFolderItemMovesIt) {
  CTextTemplateDlg dialog;
  dialog.resize(600, 400);
  // The item rectangles used for the drop point need a shown, laid out tree, hence the fixed size
  // and the processed events.
  dialog.show();
  QCoreApplication::processEvents();
  QTreeWidgetItem* file = Item(dialog, {"walls", "phrases.txt"});
  QTreeWidgetItem* doors = Item(dialog, {"doors"});
  ASSERT_NE(file, nullptr);
  ASSERT_NE(doors, nullptr);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString((root / "walls" / "phrases.txt").string()))});
  const QPoint at = dialog.tree_view()->visualItemRect(doors).center();
  QWidget* viewport = dialog.tree_view()->viewport();
  // Item views receive drag events on their viewport, and visualItemRect gives viewport
  // coordinates, so the point fits without mapping. The events go in the order of a real drag:
  // enter, move, drop.
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &drop);
  EXPECT_TRUE(fs::exists(root / "doors" / "phrases.txt"));
  EXPECT_FALSE(fs::exists(root / "walls" / "phrases.txt"));
  EXPECT_NE(Item(dialog, {"doors", "phrases.txt"}), nullptr);
  dialog.reject();
}

TEST_F(TemplatePickerTest, RefusedLabelsBeepAndKeepTheOldName) {
  CTextTemplateDlg dialog;
  QTreeWidgetItem* walls = Item(dialog, {"walls"});
  ASSERT_NE(walls, nullptr);
  // Setting the text stands in for a finished edit. Joined to the root, this label would lead to
  // base/escape, which is why that path is checked below.
  walls->setText(0, "../escape");
  EXPECT_EQ(walls->text(0).toStdString(), "walls");
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_FALSE(fs::exists(base / "escape"));
  walls->setText(0, "outer");
  EXPECT_TRUE(fs::is_directory(root / "outer"));
  dialog.reject();
}

}  // namespace
}  // namespace text
