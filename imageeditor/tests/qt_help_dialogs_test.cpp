/*
 * Checks the tip, about, file open and file save dialogs by calling their methods and reading
 * their getters, without showing a window or running an event loop. The tip tests share a
 * temporary folder and a profile, so a dialog built later in the same test can go on from what an
 * earlier one kept. The two file dialog tests build a store and profile of their own and then look
 * up the keys that a finished dialog leaves there.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <fstream>

#include "imageeditor/qt/help_dialogs.h"

namespace imageeditor {
namespace {

class HelpDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "qrx_help_dialogs_test";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string WriteTips(const std::string& text) {
    const auto path = folder_ / "tips.txt";
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before a dialog opens it. Binary mode keeps the line ends as given on every
    // platform.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path folder_;
  platform::SettingsStore store_;
  // Built from store_, so store_ has to stay declared above it: members are initialised in the
  // order of their declaration.
  platform::Profile profile_{store_, "Software\\TARQ\\Pixmere"};
};

TEST_F(HelpDialogsTest, TipsContinueFromRunToRun) {
  // The line after the semicolon and the blank line must not count as tips. That leaves two, which
  // the second run relies on: it starts at the second, and one step further wraps round to the
  // first.
  const std::string path = WriteTips("; tips\nFirst tip.\n\nSecond tip.\n");
  {
    CTipOfTheDayDlg tips(profile_, path);
    EXPECT_EQ(tips.tip_text(), QStringLiteral("First tip."));
    EXPECT_TRUE(tips.show_at_startup());
  }
  CTipOfTheDayDlg next_run(profile_, path);
  EXPECT_EQ(next_run.tip_text(), QStringLiteral("Second tip."));
  next_run.OnNextTip();
  EXPECT_EQ(next_run.tip_text(), QStringLiteral("First tip."));
}

TEST_F(HelpDialogsTest, MissingOrEmptyTipsDisableNext) {
  // A file that does not exist and one without a single tip in it must end the same way: the
  // fallback text and no way to go on.
  for (const bool exists : {false, true}) {
    const std::string path =
        exists ? WriteTips("; only comments\n\n") : (folder_ / "none.txt").string();
    CTipOfTheDayDlg tips(profile_, path);
    EXPECT_EQ(tips.tip_text(), QString::fromUtf8(kTipsFileMissing));
    EXPECT_FALSE(tips.next_button()->isEnabled());
  }
}

TEST_F(HelpDialogsTest, AboutBoxListsMemory) {
  CAboutBoxDlg about(24);
  bool memory = false, dib = false;
  for (int i = 0; i < about.lines()->count(); ++i) {
    const QString line = about.lines()->item(i)->text();
    // The memory line is matched by its start only, since the amount after it differs between
    // machines. The DIB line is compared whole, because its 24 comes from the constructor's
    // argument.
    memory = memory || line.startsWith(QString::fromUtf8(" 全ﾒﾓﾘ"));
    dib = dib || line == QString::fromUtf8(" DIB の出力値\t\t24BPP");
  }
  EXPECT_TRUE(memory);
  EXPECT_TRUE(dib);
}

}  // namespace
}  // namespace imageeditor

#include "imageeditor/qt/file_open_dialog.h"

namespace imageeditor {
namespace {

TEST(FileOpenDialogTest, DescribesTheFileUnderTheCursor) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  CFileOpenDlg dialog(FormatRegistry::BuiltIn(), profile);
  EXPECT_EQ(dialog.size_text(), QString::fromUtf8("なし"));
  dialog.OnFileNameChange(QStringLiteral(ORV_TEST_DATA_DIR "/bitfields_44_byte_header.bmp"));
  EXPECT_TRUE(dialog.size_text().startsWith(QString::fromUtf8("幅: ")));
  EXPECT_FALSE(dialog.colour_text().isEmpty());
  // Comes after a file that could be read, so the size shown for that one has to be replaced and
  // not left standing.
  dialog.OnFileNameChange(QStringLiteral(ORV_TEST_DATA_DIR "/no_such_file.bmp"));
  EXPECT_EQ(dialog.size_text(), QString::fromUtf8("なし"));
  EXPECT_EQ(dialog.filter_index(), 1);  // all files first
  EXPECT_EQ(dialog.TakeResult(), -1);    // never accepted: nothing stored
  EXPECT_FALSE(profile.GetString("FileOpenDialog", "OpenDir", "").size() > 0);
}

}  // namespace
}  // namespace imageeditor

#include <QtWidgets/QComboBox>

#include "imageeditor/qt/file_save_dialog.h"
#include "imageeditor/save_formats.h"

namespace imageeditor {
namespace {

TEST(FileSaveDialogTest, TypesSubTypesAndExtensions) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  CFileSaveAsDlg dialog(profile, "/old/place/scan");
  EXPECT_EQ(dialog.format(), 1);
  int jpeg = 0;
  for (const SaveFormat& format : SaveFormats())
    if (format.extension == ".jpg") jpeg = format.number;
  // Still 0 if no format has this extension, so the test stops here instead of selecting a format
  // that does not exist.
  ASSERT_GT(jpeg, 0);
  dialog.SelectFormat(jpeg);
  // With JPEG selected, ".jpeg" becomes the format's own ".jpg", while ".gif", an ending of
  // another kind, is left as typed.
  EXPECT_EQ(dialog.TakeResult("/out/scan.jpeg"), "/out/scan.jpg");
  EXPECT_EQ(dialog.TakeResult("/out/scan.gif"), "/out/scan.gif");
  EXPECT_EQ(profile.GetInt("SaveAsDialog", "SaveAsIndex", 0), jpeg);
  EXPECT_EQ(profile.GetString("SaveAsDialog", "SaveAsDir"), "/out");
  EXPECT_EQ(dialog.TakeResult(""), "");
}

}  // namespace
}  // namespace imageeditor
