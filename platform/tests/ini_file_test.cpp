/*
 * Checks lookups, edits and file access for ini text. Parsed text is queried directly, edited text
 * is compared whole through ToText so that a stray change to an untouched line shows, and the
 * profile functions are run against a real file in the temporary folder.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// Two tests share this text, and their expected counts and edits depend on its exact lines,
// including the duplicate key and the blank lines between sections.
const char kConversion[] =
    "; conversion table\r\n"
    "[LayerTable]\r\n"
    "1=3\r\n"
    "  Key Two = \"quoted value\" \r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "\r\n"
    "[ColorTable]\r\n"
    "7=1\r\n"
    "\r\n"
    "[\x83\x8c\x83\x43\x83\x84] \r\n"  // a CP932 section name
    "x=\x95\x5c\r\n";

TEST(IniFile, LooksUpLikeThePrivateProfileFunctions) {
  const IniFile ini = IniFile::FromText(kConversion);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // Names match without regard to case or outer blanks, quotes around a value are dropped, and the
  // first of two equal keys wins.
  const Case cases[] = {
      {"LayerTable", "1", "3"},
      {"layertable", "KEY TWO", "quoted value"},
      {"LayerTable", "dup", "first"},
      {"  ColorTable ", "7", "1"},
      {"\x83\x8c\x83\x43\x83\x84", "X", "\x95\x5c"},
      {"LayerTable", "missing", "(default)"},
      {"NoSection", "1", "(default)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.GetString(c.section, c.key, "(default)"), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(ini.GetInt("LayerTable", "1", -1), 3);
  EXPECT_EQ(ini.GetInt("LayerTable", "Key Two", -1), 0);  // not a number
  // The default answers only for a missing key; the line above shows that a value which is present
  // but no number gives 0.
  EXPECT_EQ(ini.GetInt("LayerTable", "none", -1), -1);
  EXPECT_EQ(ini.SectionNames(),
            (std::vector<std::string>{"LayerTable", "ColorTable", "\x83\x8c\x83\x43\x83\x84"}));
  const auto pairs = ini.GetSection("LAYERTABLE");
  // The four are 1, Key Two and both dup lines: the listing keeps the duplicate that GetString
  // hides. Keys keep the spelling of the file.
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"Key Two", "quoted value"}));
}

TEST(IniFile, WritesChangeOnlyTheirLine) {
  IniFile ini = IniFile::FromText(kConversion);
  ini.Set("ColorTable", "7", "2");
  ini.Set("ColorTable", "8", "4");
  ini.Set("LTypeTable", "1", "1");
  std::string expected = kConversion;
  // The new key 8 belongs straight after the last key of its section, before the blank line that
  // parts it from the next one. A new section goes to the end after a blank line of its own.
  expected.replace(expected.find("7=1"), 3, "7=2\r\n8=4");
  expected += "\r\n[LTypeTable]\r\n1=1\r\n";
  EXPECT_EQ(ini.ToText(), expected);

  EXPECT_TRUE(ini.DeleteKey("layertable", "dup"));  // the first of two
  EXPECT_EQ(ini.GetString("LayerTable", "dup"), "second");
  EXPECT_TRUE(ini.DeleteSection("ColorTable"));
  EXPECT_FALSE(ini.HasSection("ColorTable"));
  EXPECT_FALSE(ini.DeleteSection("ColorTable"));
  // The whole section is replaced, so Key Two and the remaining dup go and one pair is left.
  ini.SetSection("LayerTable", {{"1", "9"}});
  EXPECT_EQ(ini.GetSection("LayerTable").size(), 1u);
  EXPECT_EQ(ini.GetString("LayerTable", "1"), "9");
}

TEST(IniFile, KeepsUnixLineEndingsAndAMissingFinalNewline) {
  IniFile ini = IniFile::FromText("[A]\nk=v");
  ini.Set("A", "k", "w");
  EXPECT_EQ(ini.ToText(), "[A]\nk=w");
  // Adding a line must first end k=w, which had no newline. The text uses \n alone, so the added
  // line does too.
  ini.Set("A", "n", "1");
  EXPECT_EQ(ini.ToText(), "[A]\nk=w\nn=1\n");
}

TEST(IniFile, FilesReadAndWriteAtomically) {
  const auto file = std::filesystem::temp_directory_path() / "orv-ini-test.ini";
  // The file name is fixed, so a file left by an aborted run would spoil the missing-file check
  // below.
  std::filesystem::remove(file);
  EXPECT_EQ(ReadProfileString(file, "S", "k", "def"), "def");  // missing file
  ASSERT_TRUE(WriteProfileString(file, "S", "k", "v"));
  ASSERT_TRUE(WriteProfileString(file, "S", "n", "12"));
  EXPECT_EQ(ReadProfileString(file, "s", "K"), "v");
  EXPECT_EQ(ReadProfileInt(file, "S", "n", 0), 12);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, &text));
  // Both keys are there, so the second write kept what the first had stored. A file created from
  // nothing gets CRLF line ends.
  EXPECT_EQ(text, "[S]\r\nk=v\r\nn=12\r\n");
  IniFile missing;
  std::string error;
  EXPECT_FALSE(missing.Load("/nonexistent/folder/x.ini", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteProfileString("/nonexistent/folder/x.ini", "S", "k", "v", &error));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform
