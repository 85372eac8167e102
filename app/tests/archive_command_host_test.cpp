// The archive commands on screen: option dialog 523 built from its
// template, and the file dialogs of the program's host.
#include "app/qt/archive_command_host.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <stdlib.h>

#include <functional>

#include "ui/qt/dialog_widget.h"

namespace {

namespace fs = std::filesystem;

// What the next modal file dialog shows (its title and chosen filter
// entry); `finish` then answers it.
struct Shown {
  QString title, filter;
};
void WhenShown(Shown* shown, std::function<void(QFileDialog*)> finish) {
  QTimer::singleShot(0, [shown, finish] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown->title = dialog->windowTitle();
    shown->filter = dialog->selectedNameFilter();
    finish(dialog);
  });
}

TEST(ArchiveCommandWidgets, OptionDialogShowsItsTextsAndHidesCab) {
  CCompSaveDlg dialog;
  dialog.archive_choice = 1;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  widget.adjustSize();
  QApplication::processEvents();
  EXPECT_EQ(widget.windowTitle().toStdString(), "圧縮保存");
  EXPECT_TRUE(widget.ClippedTexts().isEmpty()) << widget.ClippedTexts().join(", ").toStdString();
  EXPECT_FALSE(widget.ControlWidget(CCompSaveDlg::kCab)->isVisible());
  auto* zip = qobject_cast<QAbstractButton*>(widget.ControlWidget(CCompSaveDlg::kZip));
  auto* lha = qobject_cast<QAbstractButton*>(widget.ControlWidget(CCompSaveDlg::kLha));
  ASSERT_TRUE(zip && lha);
  EXPECT_TRUE(zip->isChecked());
  lha->click();
  EXPECT_EQ(dialog.archive_choice, 0);
  EXPECT_FALSE(zip->isChecked());
  widget.Detach();
}

// The save dialog offers the proposed name in its folder with the chosen
// filter entry, and gives back the typed name and the entry the user left
// selected (the command then packs by the name's extension).
TEST(ArchiveCommandWidgets, SaveDialogOffersTheNameAndTheFilterEntry) {
  std::string name = (fs::temp_directory_path() / "orv_archive_host_XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  const fs::path folder = name;
  QtArchiveCommandHost host(nullptr);
  Shown shown;
  WhenShown(&shown, [](QFileDialog* dialog) {
    // The LHA entry chosen, then a name ending in ".zip" typed.
    dialog->selectNameFilter(dialog->nameFilters().at(0));
    dialog->selectFile(QStringLiteral("site.zip"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  int filter_index = 2;
  fs::path archive;
  ASSERT_TRUE(host.ChooseArchiveToSave((folder / "plan.zip").string(), &filter_index, &archive));
  EXPECT_EQ(shown.title.toStdString(), "保存する書庫ファイルを指定");
  EXPECT_TRUE(shown.filter.startsWith(QStringLiteral("ZIP圧縮ﾌｧｲﾙ(*.zip)")));
  EXPECT_EQ(archive, folder / "site.zip");
  EXPECT_EQ(filter_index, 1);
  fs::remove_all(folder);
}

TEST(ArchiveCommandWidgets, OpenDialogAsksForAnLhaArchive) {
  QtArchiveCommandHost host(nullptr);
  Shown shown;
  WhenShown(&shown, [](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
  fs::path archive;
  EXPECT_FALSE(host.ChooseArchiveToOpen(&archive));
  EXPECT_EQ(shown.title.toStdString(), "解凍するファイル");
  EXPECT_TRUE(shown.filter.startsWith(QStringLiteral("LHA圧縮ﾌｧｲﾙ(*.lzh)")));
  EXPECT_TRUE(archive.empty());
}

}  // namespace
