/*
 * Tests the template text file and the dialog that edits it. A line with a comma is a template and
 * is listed; other lines are not listed but have to survive each add and delete byte for byte. The
 * parsed file therefore holds the lines, the listed rows and the line number of each row. The
 * dialog tests share a fixture with a temporary folder, an application profile and recorded user
 * services, and a stored path must be in the profile before Open, which loads the file from it.
 */
#include "commands/annotation/dimension_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::annotation {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

TEST(DimTemplateFile, LinesAndCells) {
  struct Case {
    const char* line;
    bool is_template;
    DimTemplateCells cells;
  };
  // The comma alone decides, so ",,,,,," is a template of seven empty cells. Blanks and tabs
  // around a cell are trimmed, missing cells are empty, and cells after the seventh are dropped.
  const Case cases[] = {
      {"", false, {}},
      {"no comma here", false, {}},
      {"A, 1, 2, 3, 4, 5, 6", true, {"A", "1", "2", "3", "4", "5", "6"}},
      {",,,,,,", true, {}},
      {" \tmy name \t,  10.50 ,3.", true, {"my name", "10.50", "3.", "", "", "", ""}},
      {"a,1,2,3,4,5,6,7,8", true, {"a", "1", "2", "3", "4", "5", "6"}},
      {"x,", true, {"x", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    DimTemplateCells cells;
    EXPECT_EQ(ParseDimTemplateLine(c.line, &cells), c.is_template) << c.line;
    if (c.is_template) EXPECT_EQ(cells, c.cells) << c.line;
  }
  // The name is written as the two CP932 bytes 96 BC. The empty cell keeps its separators, so the
  // cells after it stay in their columns when read again.
  EXPECT_EQ(FormatDimTemplateLine({"名", "1", "", "3", "4", "5", "6"}),
            "\x96\xbc, 1, , 3, 4, 5, 6");
}

TEST(DimTemplateFile, ValuesInShortestForm) {
  // Text that is not a number becomes "0". An empty cell is different: the OK test below shows
  // that it stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"10.50", "10.5"}, {"3.", "3"}, {"abc", "0"}, {"-2.25", "-2.25"}, {"7", "7"}};
  for (const auto& [cell, value] : cases) EXPECT_EQ(DimTemplateValue(cell), value) << cell;
}

TEST(DimTemplateFile, DrawingExtensionsAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"a.txt", false}, {"a.mpz", true}, {"a.Dxf", true}, {"a.DWG", true}, {"a.mdl", true},
      {"a.mppx", true}, {"a", false},    {"a.csv", false}};
  for (const auto& [name, refused] : cases) EXPECT_EQ(IsDrawingExtension(name), refused) << name;
}

TEST(DimTemplateFile, ReadingStopsAfter256Templates) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += "t" + std::to_string(i) + ", 1\r\n";
  const DimTemplateFile file = ParseDimTemplateFile(bytes);
  EXPECT_EQ(file.rows.size(), 256u);
  // The limit applies to the listed rows only; all 300 lines are kept, so the ones past the limit
  // are still there to be written back.
  EXPECT_EQ(file.lines.size(), 300u);
  EXPECT_EQ(file.rows.back()[0], "t255");
}

class DimTemplateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application profile is a global pointer to a member of this fixture, so TearDown has to
    // clear it before the member is destroyed.
    platform::SetAppProfile(&profile);
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("dimtpl_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = folder / "t.txt";
  }
  void TearDown() override {
    platform::SetAppProfile(nullptr);
    fs::remove_all(folder);
  }
  // A failed ASSERT returns from this helper only; the calling test goes on.
  void Write(const std::string& bytes) { ASSERT_TRUE(platform::WriteFileAtomically(path, bytes)); }
  // Stores the path under the key of mode 0. A dialog with FigureMode 1 uses "TemplateFile_O", so
  // its test writes that key itself.
  void OpenWith(CDimTemplateDlg& d) {
    profile.WriteString("Dimension", "TemplateFile", path.string());
    d.Open();
  }

  // Members are built in this order and destroyed in reverse: store has to precede the profile
  // built on it, and services the scope object that takes its address.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  fs::path folder, path;
};

TEST_F(DimTemplateDialogTest, AddAndDeleteKeepTheLinesTheListDoesNotShow) {
  // Decoding and re-encoding this line could change its bytes, so the comparisons below demand
  // that it is copied as it is.
  const std::string invalid_cp932 = "\x81\x7f bad";  // not CP932, no comma
  // Has an overlong cell and two cells more than a template uses; rewriting the line from its
  // parsed cells would lose the 7 and 8.
  const std::string long_line = "L, " + std::string(400, '9') + ", 2, 3, 4, 5, 6, 7, 8";
  Write("# notes\r\nA, 1, 2, 3, 4, 5, 6\r\n" + invalid_cp932 + "\r\n" + long_line + "\r\n");
  CDimTemplateDlg d;
  d.Values = {"11", "12", "13", "14", "15", "16", "", ""};
  OpenWith(d);
  ASSERT_EQ(d.RowCount, 2);
  EXPECT_EQ(d.Text(kTemplatePath), path.string());
  // Add before the chosen row.
  d.UserSelect(kTemplateList, 1);
  EXPECT_EQ(d.SelectedRow, 1);
  EXPECT_EQ(d.Text(kTemplateName), "L");
  d.UserSetText(kTemplateName, "New");
  d.PressButton(kTemplateAdd);
  // The new line goes directly before the line of the chosen row, not after the previous template,
  // so the unlisted line stays ahead of it.
  EXPECT_EQ(ReadBytes(path), "# notes\r\nA, 1, 2, 3, 4, 5, 6\r\n" + invalid_cp932 +
                                 "\r\nNew, 11, 12, 13, 14, 15, 16\r\n" + long_line + "\r\n");
  EXPECT_EQ(d.RowCount, 3);
  // The added row takes the index of the row it was put before and stays chosen, which is what
  // lets Delete remove it next.
  EXPECT_EQ(d.SelectedRow, 1);
  EXPECT_EQ(d.Text(kTemplateName), "New");
  // Delete it again.
  d.PressButton(kTemplateDelete);
  EXPECT_EQ(ReadBytes(path), "# notes\r\nA, 1, 2, 3, 4, 5, 6\r\n" + invalid_cp932 + "\r\n" +
                                 long_line + "\r\n");
  // Without a chosen row the new one comes after the last template.
  d.UserSelect(kTemplateList, -1);
  EXPECT_EQ(d.SelectedRow, -1);
  d.UserSetText(kTemplateName, "End");
  d.PressButton(kTemplateAdd);
  EXPECT_EQ(d.file().rows.back()[0], "End");
  EXPECT_EQ(d.file().row_lines.back(), 4u);
}

TEST_F(DimTemplateDialogTest, RefusedAddsAndFailedWrites) {
  Write("A, 1\r\n");
  CDimTemplateDlg d;
  OpenWith(d);
  // A comma in the name beeps and writes nothing.
  d.UserSetText(kTemplateName, "a,b");
  // A comma in the name would split it into two cells on the next read and shift the values by
  // one.
  d.PressButton(kTemplateAdd);
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_EQ(ReadBytes(path), "A, 1\r\n");
  // A file that cannot be replaced: message, old file intact.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  d.UserSetText(kTemplateName, "b");
  d.PressButton(kTemplateAdd);
  // Permissions come back before any check can end the test early, because TearDown has to be able
  // to delete the folder.
  fs::permissions(folder, fs::perms::owner_all);
  // Root is not bound by the folder's permissions, so the write would succeed and these checks
  // would not hold.
  if (::geteuid() != 0) {
    ASSERT_FALSE(services.messages.empty());
    EXPECT_NE(services.messages.back().text.find("書き込みに失敗しました"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), "A, 1\r\n");
    EXPECT_EQ(d.RowCount, 1);
  }
  // 256 templates listed: adding does nothing.
  std::string full;
  for (int i = 0; i < 256; ++i) full += "t, 1\r\n";
  Write(full);
  CDimTemplateDlg f;
  OpenWith(f);
  f.UserSetText(kTemplateName, "x");
  f.PressButton(kTemplateAdd);
  EXPECT_EQ(ReadBytes(path), full);
}

TEST_F(DimTemplateDialogTest, OkReturnsTheChosenValuesAndRemembersTheFile) {
  Write("A, 10.50, 3., x, , 2, 1\r\n");
  CDimTemplateDlg d;
  d.FigureMode = 1;
  profile.WriteString("Dimension", "TemplateFile_O", path.string());
  d.Open();
  EXPECT_EQ(d.ColumnTitles()[5], "ｻｲｽﾞ1");
  d.PressButton(1);  // no row chosen
  EXPECT_EQ(d.Values, (std::array<std::string, 8>{}));
  // A second dialog finds the file through the stored path and this time has a row chosen.
  CDimTemplateDlg e;
  e.FigureMode = 1;
  e.Open();
  e.UserSelect(kTemplateList, 0);
  e.PressButton(1);
  EXPECT_EQ(e.result(), 1);
  // The name is left out and the six values fill the first six slots: "10.50" is shortened, "x"
  // turns into "0", and the last two slots stay empty.
  EXPECT_EQ(e.Values, (std::array<std::string, 8>{"10.5", "3", "0", "", "2", "1", "", ""}));
  EXPECT_EQ(profile.GetString("Dimension", "TemplateFile_O", ""), path.string());
  EXPECT_EQ(profile.GetInt("Dimension", "nTopIndex_O", -1), 0);
  // The fallback "none" comes back, so OK in mode 1 did not touch the key of the other mode.
  EXPECT_EQ(profile.GetString("Dimension", "TemplateFile", "none"), "none");
}

TEST_F(DimTemplateDialogTest, AnUnreadableStoredFileLeavesTheListEmptyAndThePath) {
  const fs::path missing = folder / "gone.txt";
  profile.WriteString("Dimension", "TemplateFile", missing.string());
  profile.WriteInt("Dimension", "nTopIndex", 7);
  CDimTemplateDlg d;
  d.Open();
  EXPECT_EQ(d.RowCount, 0);
  EXPECT_EQ(d.FileLoaded, 0);
  EXPECT_EQ(d.Text(kTemplatePath), "");
  EXPECT_TRUE(d.Control(kTemplateList).items.empty());
  d.PressButton(kTemplateDelete);  // nothing chosen: nothing written
  EXPECT_FALSE(fs::exists(missing));
  d.PressButton(1);
  // OK keeps the stored path although the path box was empty, while the stale top index 7 is
  // replaced by 0.
  EXPECT_EQ(profile.GetString("Dimension", "TemplateFile", ""), missing.string());
  EXPECT_EQ(profile.GetInt("Dimension", "nTopIndex", -1), 0);
}

TEST_F(DimTemplateDialogTest, ChoosingAFile) {
  CDimTemplateDlg d;
  d.Open();  // no stored file: empty list
  EXPECT_EQ(d.RowCount, 0);
  std::vector<fs::path> offered = {folder / "drawing.dxf", folder / "new.txt"};
  int asked = 0;
  // Returns no file once both offers are used, so a dialog that kept asking would be cancelled
  // instead of reading past the end of the list.
  d.choose_file = [&](bool save) -> std::optional<fs::path> {
    EXPECT_FALSE(save);
    return asked < 2 ? std::optional(offered[asked++]) : std::nullopt;
  };
  d.PressButton(kTemplateChooseFile);
  EXPECT_EQ(asked, 2);  // the drawing was refused and the dialog asked again
  EXPECT_EQ(d.TemplatePath, folder / "new.txt");
  EXPECT_TRUE(fs::exists(folder / "new.txt"));  // created empty
  EXPECT_EQ(d.FileLoaded, 1);
  // Adding to a file nobody loaded asks where to save; an existing file
  // keeps its lines.
  Write("keep me\r\nA, 1\r\n");
  CDimTemplateDlg e;
  e.choose_file = [&](bool save) -> std::optional<fs::path> {
    EXPECT_TRUE(save);
    return path;
  };
  e.Values = {"1", "2", "3", "4", "5", "6", "", ""};
  e.Open();
  e.UserSetText(kTemplateName, "B");
  e.PressButton(kTemplateAdd);
  // The chosen file's lines are read before the save, so the new template is appended to them and
  // does not replace them.
  EXPECT_EQ(ReadBytes(path), "keep me\r\nA, 1\r\nB, 1, 2, 3, 4, 5, 6\r\n");
  EXPECT_EQ(e.RowCount, 2);
}

}  // namespace
}  // namespace commands::annotation
