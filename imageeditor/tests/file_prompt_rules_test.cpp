/*
 * Checks the rules behind the file prompts, the tips and the memory lines of the about box as
 * plain values, without showing a dialog. The prompt and tip tests that need settings build their
 * own SettingsStore with a Profile over it, so they start from the defaults and see just what they
 * wrote themselves. Within such a test the order counts: defaults are read first, then a choice is
 * stored and read back. The remaining tests pass numbers or text to a function and compare the
 * text it returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "imageeditor/file_prompt_rules.h"
#include "imageeditor/tips_file.h"

namespace imageeditor {
namespace {

constexpr const char* kAppKey = "Software\\TARQ\\Pixmere";

// The root keeps its slash, since an empty result already stands for a name without a folder. A
// path that ends in a slash is taken as the folder itself.
TEST(FilePromptRulesTest, FoldersOfChosenPaths) {
  const char* cases[][2] = {
      {"/home/a/scan.jpg", "/home/a"}, {"/scan.jpg", "/"}, {"scan.jpg", ""}, {"/home/a/", "/home/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfChosenPath(c[0]), c[1]) << c[0];
}

TEST(FilePromptRulesTest, OpenAndSaveRememberFolderAndFormat) {
  platform::SettingsStore store;
  platform::Profile profile(store, kAppKey);
  EXPECT_EQ(ReadOpenPromptMemory(profile).filter_index, 0);
  EXPECT_EQ(ReadSavePromptMemory(profile).format, 1);
  // Before a folder was chosen both start in the user's home folder.
  const char* home = std::getenv("HOME");
  const std::string first = home && *home ? home : "/";
  EXPECT_EQ(ReadOpenPromptMemory(profile).folder, first);
  EXPECT_EQ(ReadSavePromptMemory(profile).folder, first);

  // The prompt's first filter is the one for all files, so filter 5 stands for format entry 4. The
  // returned number is that entry, while the filter index is stored unchanged for the next prompt.
  EXPECT_EQ(StoreOpenPromptChoice(profile, "/photos/a.bmp", 5), 4);
  EXPECT_EQ(ReadOpenPromptMemory(profile).folder, "/photos");
  EXPECT_EQ(ReadOpenPromptMemory(profile).filter_index, 5);
  EXPECT_EQ(StoreOpenPromptChoice(profile, "/photos/a.bmp", 1), 0);  // all files: detect

  StoreSavePromptChoice(profile, "/out/scan.jpg", 7, "JPG", 2);
  EXPECT_EQ(ReadSavePromptMemory(profile).format, 7);
  EXPECT_EQ(ReadSavePromptMemory(profile).folder, "/out");
  EXPECT_EQ(profile.GetInt("SaveAsTypes", "JPG", -1), 2);
  // Sub types are stored under the format's extension. With an empty extension there is no name to
  // store the 3 under, and no nameless value may appear in the section.
  StoreSavePromptChoice(profile, "/out/scan.xyz", 9, "", 3);
  EXPECT_FALSE(store.GetValue(profile.SectionKey("SaveAsTypes"), ""));

  // A stored number outside the format list falls back to format 1 instead of reaching the prompt.
  profile.WriteInt("SaveAsDialog", "SaveAsIndex", 99);
  EXPECT_EQ(ReadSavePromptMemory(profile).format, 1);
}

TEST(FilePromptRulesTest, OpenPreviewLines) {
  // The depth is bits per plane times planes, 8 x 3 = 24. The 16,777,216 colours are given in
  // units of ten thousand, rounded down to 1677.
  OpenPreviewTexts t = OpenPreview(true, 640, 480, 8, 3);
  EXPECT_TRUE(t.described);
  EXPECT_EQ(t.size, "幅: 640\t高さ: 480");
  EXPECT_EQ(t.colours, "24 Bits/Pixel (1677 万 色)");
  EXPECT_EQ(OpenPreview(true, 10, 10, 4, 1).colours, "4 Bits/Pixel (16 色)");
  EXPECT_EQ(OpenPreview(true, 10, 10, 1, 1).colours, "1 Bit/Pixel (2 色)");
  t = OpenPreview(true, 0, 10, 8, 1);
  EXPECT_FALSE(t.described);
  EXPECT_EQ(t.size, "なし");
  EXPECT_EQ(t.colours, "");
  EXPECT_FALSE(OpenPreview(false, 10, 10, 8, 1).described);
}

TEST(FilePromptRulesTest, FileInformationTexts) {
  EXPECT_EQ(FormatWithThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatWithThousands(999), "999");
  EXPECT_EQ(FormatWithThousands(1000), "1,000");
  EXPECT_EQ(FormatWithThousands(0), "0");

  // 29 characters: up to the last separator within the first 22, as stored.
  FolderLines lines = SplitFolderForDisplay("/home/Program Files/Images/Scans");
  // The separators are at offsets 0, 5, 19 and 26. The one at 19 is the last that is early enough,
  // and it stays on the first line.
  EXPECT_EQ(lines.first, "/home/Program Files/...");
  EXPECT_EQ(lines.second, "Images/Scans");
  lines = SplitFolderForDisplay("/short/Folder");
  EXPECT_EQ(lines.first, "/short/Folder");
  EXPECT_EQ(lines.second, "");
  // No separator early enough: the folder stays whole.
  lines = SplitFolderForDisplay("/averyveryverylongfoldername/x");
  // Here the separators are at 0 and 28, so the split falls behind the leading one.
  EXPECT_EQ(lines.first, "/...");
  EXPECT_EQ(lines.second, "averyveryverylongfoldername/x");
}

TEST(TipsFileTest, SkipsCommentsAndWraps) {
  TipsReader reader("; comment\n\n first indented\n\tTabbed\nThe tip.\r\n", 0);
  ASSERT_TRUE(reader.has_tips());
  EXPECT_EQ(reader.NextTip(), "The tip.\n");
  EXPECT_EQ(reader.NextTip(), "The tip.\n");  // wrapped to the start

  // Offset 4 is the first byte after "One\n". After "Two\n" the position is 8, the end of the
  // text, from where the next call wraps to the start.
  TipsReader two("One\nTwo\n", 4);
  EXPECT_EQ(two.NextTip(), "Two\n");
  EXPECT_EQ(two.position(), 8u);
  EXPECT_EQ(two.NextTip(), "One\n");
  // A position beyond the file starts again at its beginning.
  TipsReader beyond("One\n", 500);
  EXPECT_EQ(beyond.NextTip(), "One\n");
}

TEST(TipsFileTest, FileWithoutTipsEnds) {
  for (const char* bytes : {"", "; only\n\n  indented\n", ";x"}) {
    TipsReader reader(bytes, 0);
    // Wrapping around would find no tip here either, so NextTip has to give up and return its
    // fixed text.
    EXPECT_FALSE(reader.has_tips()) << bytes;
    EXPECT_EQ(reader.NextTip(), kTipsFileMissing);
  }
}

TEST(TipsFileTest, ChangedFileStartsAtTheFirstTip) {
  platform::SettingsStore store;
  platform::Profile profile(store, kAppKey);
  profile.WriteInt("Tip", "FilePos", 40);
  profile.WriteString("Tip", "TimeStamp", "Thu Dec 17 10:00:00 2026");
  // The matching stamp has to be tried first, because the call with a different stamp overwrites
  // the stored one as well as returning 0.
  EXPECT_EQ(TipStartPosition(profile, "Thu Dec 17 10:00:00 2026"), 40u);
  EXPECT_EQ(TipStartPosition(profile, "Fri Dec 18 10:00:00 2026"), 0u);
  EXPECT_EQ(profile.GetString("Tip", "TimeStamp"), "Fri Dec 18 10:00:00 2026");
}

}  // namespace
}  // namespace imageeditor

#include "imageeditor/about_info.h"

namespace imageeditor {
namespace {

TEST(AboutInfoTest, MemoryLinesFromTheKernelReport) {
  EXPECT_EQ(AboutMemoryValue(1048576), "1MB");
  EXPECT_EQ(AboutMemoryValue(1048575), "1023KB");
  EXPECT_EQ(AboutMemoryValue(5u << 20 | 0x3FF), "5MB");
  // The load comes from the available memory, not from MemFree: (4194304 - 1048576) / 4194304 is
  // 75 %. The report counts in kB, while the free disk space is passed in bytes.
  const std::vector<std::string> lines = AboutMemoryLines(
      "MemTotal:       4194304 kB\nMemFree:  1 kB\nMemAvailable:   1048576 kB\n"
      "SwapTotal:      0 kB\nSwapFree: 0 kB\n",
      std::uint64_t{512} * 1024);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " ﾒﾓﾘ ﾛｰﾄﾞ ｲﾝﾃﾞｯｸｽ\t\t75 %");
  EXPECT_EQ(lines[1], " 全ﾒﾓﾘ\t\t\t4096MB");
  EXPECT_EQ(lines[2], " 使用可能ﾒﾓﾘ\t\t1024MB");
  EXPECT_EQ(lines[3], " 全ﾍﾟｰｼﾞﾝｸﾞ ﾒﾓﾘ\t\t0KB");
  EXPECT_EQ(lines[5], " ﾃﾝﾎﾟﾗﾘ ﾄﾞﾗｲﾌﾞの空き容量\t512KB");
  // A damaged report and no free space known: zeros, no disk line.
  EXPECT_EQ(AboutMemoryLines("garbage", std::nullopt).size(), 5u);
}

}  // namespace
}  // namespace imageeditor
