/*
 * Runs the archive dialog as a widget on a real archive packed in a scratch folder. Building the
 * dialog fills the list, a header click sorts it, and accepting extracts the selected rows, passes
 * the drawing among them to the opener and stores the column widths. The profile and user services
 * are global, so they are set before the dialog is built.
 */
#include "fileio/dialogs/qt/archive_list_dialog.h"

#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include "fileio/archive_library.h"
#include "fileio/tests/archive_test_support.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;

class Opener : public ExtractedDrawingOpener {
 public:
  void OpenExtracted(const fs::path& file) override { opened.push_back(file); }
  std::vector<fs::path> opened;
};

TEST(ArchiveListDialogWidget, ListsSortsAndExtractsTheSelection) {
  testing::ScratchFolder scratch;
  platform::SettingsStore store;
  platform::Profile profile(store, "Test");
  platform::SetAppProfile(&profile);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  for (auto [name, size] : {std::pair{"floor.mpz", 300}, {"readme.txt", 20}})
    ASSERT_TRUE(platform::WriteFileAtomically(scratch.path() / name, std::string(size, 'x')));
  // Both calls name the same a.lzh, so the second one adds to the archive and the list has two
  // rows.
  for (const char* name : {"floor.mpz", "readme.txt"})
    ASSERT_EQ(PackArchiveFile(scratch.path() / name, scratch.path() / "a.lzh", kArchiveLha), 0);

  Opener opener;
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // Some platforms do not let a program move the cursor, so the position check below runs only if
  // the move took effect.
  QCursor::setPos(centre);
  ArchiveListDialog dialog(scratch.path() / "a.lzh", scratch.path(), &opener);
  // Centred on the cursor.
  if (QCursor::pos() == centre)
    EXPECT_EQ(dialog.pos(), centre - QPoint(dialog.width() / 2, dialog.height() / 2));
  QTreeWidget* list = dialog.list();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->headerItem()->text(2).toStdString(), "圧縮サイズ");
  EXPECT_EQ(list->columnWidth(5), 200);
  EXPECT_EQ(dialog.windowTitle().toStdString(),
            "解凍読込 --- " + (scratch.path() / "a.lzh").string());
  // The sort key is static and outlives a dialog, so it gets a known value before the click.
  ArchiveListDialogModel::LastSortKey() = 0;
  emit list->header()->sectionClicked(1);  // by size: readme.txt first
  EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "readme.txt");

  list->topLevelItem(0)->setSelected(true);
  list->topLevelItem(1)->setSelected(true);
  list->setColumnWidth(0, 150);
  dialog.accept();
  EXPECT_EQ(opener.opened, std::vector<fs::path>{scratch.path() / "TmpExtra" / "floor.mpz"});
  EXPECT_TRUE(fs::exists(scratch.path() / "TmpExtra" / "readme.txt"));
  // The stored keys count from 1, so the width of column 0 is found under Column1.
  EXPECT_EQ(profile.GetInt("ExtrLDlg", "Column1", 0), 150);
  EXPECT_TRUE(user.messages.empty());
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace fileio
