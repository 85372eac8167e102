/*
 * Checks the Qt batch dialog, the folder name helpers and the progress dialog by calling their
 * methods and reading their widgets, without running them modally. Choosing an output type refills
 * the sub type list and picks the entry remembered in the profile under that type's key, so the
 * tests store the number before they choose the type. Results such as the pattern and output
 * folder are read after the dialog has been closed by one of its own methods.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "imageeditor/qt/batch_dialog.h"
#include "imageeditor/qt/batch_progress_dialog.h"
#include "imageeditor/qt/folder_chooser.h"
#include "imageeditor/tests/peer_tools.h"

namespace imageeditor {
namespace {

class BatchDialogTest : public ::testing::Test {
 protected:
  // Declared before profile_, which is built on it: members are constructed in the order of
  // declaration.
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
};

TEST_F(BatchDialogTest, StoredSubTypeBeyondTheListSelectsTheLast) {
  profile_.WriteInt("BatchSubTypes", "TGA", 7);
  CBatchDlg dialog(FormatRegistry::BuiltIn(), profile_);
  // The index counts from 0 and output_type() from 1, so 24 gives 25. The stored 7 lies beyond
  // TGA's list and is brought down to its last entry, 5.
  dialog.SetOutputTypeIndex(24);
  EXPECT_EQ(dialog.output_type(), 25);
  EXPECT_EQ(dialog.sub_type_list()->currentText(), QStringLiteral("24 ﾋﾞｯﾄ - 非圧縮"));
  EXPECT_EQ(dialog.sub_type(), 5);
  EXPECT_EQ(dialog.type_key(), QStringLiteral("TGA"));
}

TEST_F(BatchDialogTest, OptionsButtonOnlyForFormatsWithAPage) {
  CBatchDlg dialog(FormatRegistry::BuiltIn(), profile_);
  int opened_page = -1;
  dialog.SetOptionsHandler([&](int page) { opened_page = page; });
  QStringList enabled;
  // Goes through every type and notes those that enable the button; the first three letters of an
  // entry are its key.
  for (int i = 0; i < dialog.type_list()->count(); ++i) {
    dialog.SetOutputTypeIndex(i);
    if (dialog.options_button()->isEnabled()) enabled << dialog.type_list()->currentText().left(3);
  }
  EXPECT_EQ(enabled, (QStringList{"GIF", "JIF", "JPG", "PCX", "PNG", "RAW", "TIF", "WPG"}));
  dialog.SetOutputTypeIndex(25);
  dialog.OnOptions();
  // Pages count from 0 in the order of the list above, where 6 is the place of TIF.
  EXPECT_EQ(opened_page, 6);
}

TEST_F(BatchDialogTest, EachTypeShowsItsOwnRememberedSubType) {
  profile_.WriteInt("BatchSubTypes", "PGM", 1);
  CBatchDlg dialog(FormatRegistry::BuiltIn(), profile_);
  dialog.SetOutputTypeIndex(16);
  EXPECT_EQ(dialog.sub_type_list()->currentText(), QStringLiteral("ﾊﾞｲﾅﾘ ｴﾝｺｰﾄﾞ"));
  // Only PGM has a stored number, so this type must show its own first choice and not take over
  // the 1.
  dialog.SetOutputTypeIndex(13);
  EXPECT_EQ(dialog.sub_type_list()->currentText(), QStringLiteral("ｱｽｷｰ ｴﾝｺｰﾄﾞ"));
  dialog.SetOutputTypeIndex(1);
  EXPECT_EQ(dialog.sub_type_list()->count(), 1);
  EXPECT_EQ(dialog.sub_type_list()->currentText(), QStringLiteral("なし"));
}

TEST_F(BatchDialogTest, SelectAllTakesThePatternOfTheChosenEntry) {
  CBatchDlg dialog(FormatRegistry::BuiltIn(), profile_);
  // Filter index 2 yields the extension of registry entry 1, so the filter numbers run one ahead
  // of the registry's.
  dialog.SetFilterIndex(2);
  dialog.OnSelectAll();
  EXPECT_TRUE(dialog.select_all());
  std::string first;
  FormatRegistry::BuiltIn().GetEntryExtension(1, &first);
  EXPECT_EQ(dialog.pattern(), QString::fromStdString("*." + first));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  CBatchDlg typed(FormatRegistry::BuiltIn(), profile_);
  // Text typed into the file name field takes precedence over the filter's pattern. The field is
  // found by the object name it has inside Qt's own file dialog, so a native dialog would not
  // offer it.
  typed.file_dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("*.gif");
  typed.OnSelectAll();
  EXPECT_EQ(typed.pattern(), QStringLiteral("*.gif"));
}

TEST_F(BatchDialogTest, ResultsAreTakenWhenTheDialogCloses) {
  CBatchDlg dialog(FormatRegistry::BuiltIn(), profile_);
  dialog.SetOutputFolder("/tmp/a");
  dialog.output_folder_edit()->setText("/tmp/b");
  // Even a cancelled dialog takes over the edited folder, so the text in the field wins over the
  // one set earlier.
  dialog.reject();
  EXPECT_EQ(dialog.output_folder(), QStringLiteral("/tmp/b"));
  EXPECT_EQ(dialog.file_dialog()->labelText(QFileDialog::Accept), QStringLiteral("開始(&S)"));
}

TEST(FolderChooserTest, RootKeepsItsSeparatorOthersLoseIt) {
  EXPECT_EQ(ChosenFolder("/"), QStringLiteral("/"));
  EXPECT_EQ(ChosenFolder("/home/images/"), QStringLiteral("/home/images"));
  EXPECT_EQ(ChosenFolder("/home/images"), QStringLiteral("/home/images"));
  // The limit of 10 includes the dots: seven characters are kept and three dots added. A path
  // within the limit is returned whole.
  EXPECT_EQ(ElidedFolder("/home/images/scans", 10), QStringLiteral("/home/i..."));
  EXPECT_EQ(ElidedFolder("/home", 10), QStringLiteral("/home"));
}

TEST(BatchProgressTest, ButtonsFollowTheRunAndTheLogIsSaved) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  CBatchProgressDlg progress(profile, nullptr);
  EXPECT_FALSE(progress.ok_button()->isEnabled());
  EXPECT_FALSE(progress.save_button()->isEnabled());
  progress.AddLogLine("一行目");
  progress.AddLogLine("..OK.");
  // The newest line becomes the current row, which keeps the end of the log in view during a run.
  EXPECT_EQ(progress.log_list()->currentRow(), 1);
  EXPECT_FALSE(progress.AbortRequested());
  // The click only raises a flag for the running job to ask about; the buttons change over when
  // Finish is called.
  progress.abort_button()->click();
  EXPECT_TRUE(progress.AbortRequested());
  progress.Finish();
  EXPECT_TRUE(progress.ok_button()->isEnabled());
  EXPECT_FALSE(progress.abort_button()->isEnabled());
  testing::ScratchFolder folder;
  ASSERT_EQ(progress.WriteLog(folder / "run.log"), kOk);
  // Each line ends in CR LF, the last one included, and the Japanese text is written as UTF-8.
  EXPECT_EQ(testing::ReadFile(folder / "run.log"), "一行目\r\n..OK.\r\n");
  EXPECT_NE(profile.GetString("General", "LogDirectory", ""), "");
  progress.ok_button()->click();
  EXPECT_TRUE(progress.done_pressed());
}

}  // namespace
}  // namespace imageeditor
