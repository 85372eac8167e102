/*
 * Checks the text file that holds the 255 attribute sets, one line for each row. Formatting turns
 * UTF-8 names into CP932 and parsing turns them back. The line parser works on a record that
 * already has values, so the tests fill records beforehand to tell fields that are kept from
 * fields that are replaced. The path functions add opening and saving on top and report failure by
 * returning false.
 */
#include "commands/layer/attribute_set_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"

namespace commands::layer {
namespace {

// The table most tests start from, with each record made from its row number.
AttributeSetTable StartupTable() {
  AttributeSetTable table;
  for (int i = 0; i < kAttributeSetCount; ++i) table[i] = StartupAttributeSet(i);
  return table;
}

TEST(AttributeSetFile, StartupRows) {
  const AttributeSetTable table = StartupTable();
  EXPECT_EQ(table[0].layer, 1);
  EXPECT_EQ(table[0].color, 1);
  // Layers simply count up, but colours start over: 33 % 32 + 1 = 2.
  EXPECT_EQ(table[33].color, 2);
  EXPECT_EQ(table[254].layer, 255);
  EXPECT_EQ(table[7].name, "");
  EXPECT_EQ(table[7].line_type, 1);
  EXPECT_EQ(table[7].width, 1);
  EXPECT_EQ(table[7].group, 1);
  EXPECT_EQ(table[7].material, 0);
  // The further values nobody shows start as 1, 0, 0, -1.
  EXPECT_EQ(table[7].further_int, 1);
  EXPECT_EQ(table[7].further_real1, 0.0);
  EXPECT_EQ(table[7].further_real2, 0.0);
  EXPECT_EQ(table[7].further_index, -1);
}

TEST(AttributeSetFile, LinesAreWrittenWithCrLf) {
  AttributeSetTable table = StartupTable();
  table[0].name = "壁";
  table[0].material = 12;
  const std::string bytes = FormatAttributeSetFile(table);
  // "壁" is 0x95 0xC7 in CP932.
  EXPECT_EQ(bytes.substr(0, 17), "1,1,1,1,1,\x95\xC7,12\r\n");
  // The last row ends with a line break too, so the count equals the number of rows.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 255);
}

TEST(AttributeSetFile, RoundTripKeepsNamesWithCommasAndBlanks) {
  AttributeSetTable table = StartupTable();
  // The comma inside the name must not be taken for the one in front of the material.
  table[0].name = "a,b";
  table[1].name = "outer wall";  // a blank used to cut the name and lose the material
  table[1].material = 77;
  table[2].name = "通り芯";
  // This row uses the largest accepted values, and the next one a name of the full 31 bytes.
  table[2].layer = 200, table[2].color = 252, table[2].line_type = 32, table[2].width = 16;
  table[2].group = 65535, table[2].material = 200;
  table[3].name = std::string(31, 'x');
  AttributeSetTable read;
  // Material is preset because a line without a readable material keeps the old one. Rows that
  // expect 0 would show 5 if the field were not written or not read.
  for (auto& set : read) set.material = 5;
  EXPECT_EQ(ParseAttributeSetFile(FormatAttributeSetFile(table), &read), 255);
  for (int i = 0; i < kAttributeSetCount; ++i) {
    EXPECT_EQ(read[i].name, table[i].name) << i;
    EXPECT_EQ(read[i].layer, table[i].layer) << i;
    EXPECT_EQ(read[i].color, table[i].color) << i;
    EXPECT_EQ(read[i].line_type, table[i].line_type) << i;
    EXPECT_EQ(read[i].width, table[i].width) << i;
    EXPECT_EQ(read[i].group, table[i].group) << i;
    EXPECT_EQ(read[i].material, table[i].material) << i;
  }
}

// A line to parse, the row it is parsed for, and the record expected. The row matters because it
// supplies the replacement for a layer or colour out of range.
struct LineCase {
  const char* line;
  int row;
  int layer, color, line_type, width, group;
  const char* name;
  int material;
};

TEST(AttributeSetFile, LinesAsRead) {
  // The row starts as layer 50, colour 40, line type 3, width 4, group 9,
  // name "old", material 33.
  const LineCase cases[] = {
      {"0,0,0,0,70000,x", 9, 10, 10, 1, 1, 1, "x", 33},
      {"5,6,7,8,9,name,100", 0, 5, 6, 7, 8, 9, "name", 100},
      {"5,6,7,8,9,name,250", 0, 5, 6, 7, 8, 9, "name", 0},
      {"5,6,7,8,9,name,-3", 0, 5, 6, 7, 8, 9, "name", 0},
      {"5,6,7,8,9,name,", 0, 5, 6, 7, 8, 9, "name", 33},
      {"5,6,7,8,9,name,abc", 0, 5, 6, 7, 8, 9, "name", 33},
      {"5,6,7,8,9,", 0, 5, 6, 7, 8, 9, "", 33},
      {"5,6,x,8,9,name,1", 0, 5, 6, 3, 4, 9, "", 33},
      {"garbage", 0, 50, 40, 3, 4, 9, "", 33},
      {"300,253,33,17,-1,n,2", 40, 41, 9, 1, 1, 1, "n", 2},
      {"99999999999999999999,1,1,1,1,n,2", 0, 1, 1, 1, 1, 1, "n", 2},
      {" 7, 8, 9, 10, 11,n,2", 0, 7, 8, 9, 10, 11, "n", 2},
  };
  for (const LineCase& c : cases) {
    AttributeSetRecord set;
    set.layer = 50, set.color = 40, set.line_type = 3, set.width = 4, set.group = 9;
    set.name = "old", set.material = 33;
    ParseAttributeSetLine(c.line, c.row, &set);
    EXPECT_EQ(set.layer, c.layer) << c.line;
    EXPECT_EQ(set.color, c.color) << c.line;
    EXPECT_EQ(set.line_type, c.line_type) << c.line;
    EXPECT_EQ(set.width, c.width) << c.line;
    EXPECT_EQ(set.group, c.group) << c.line;
    EXPECT_EQ(set.name, c.name) << c.line;
    EXPECT_EQ(set.material, c.material) << c.line;
  }
}

TEST(AttributeSetFile, LongNamesAreCutAtWholeCharacters) {
  AttributeSetRecord set;
  // 16 two-byte characters are 32 bytes: the 16th does not fit in 31.
  std::string line = "1,1,1,1,1,";
  for (int i = 0; i < 16; ++i) line += "\x95\xC7";
  // The limit of 31 applies to the CP932 bytes. Fifteen characters take 30, and half of the
  // sixteenth is not kept. The material after the cut name is still read.
  ParseAttributeSetLine(line + ",3", 0, &set);
  EXPECT_EQ(set.name.size(), 15u * 3);  // 15 characters of 3 UTF-8 bytes
  EXPECT_EQ(set.material, 3);
  // Only the first 255 bytes of the token count: the material beyond them
  // is not read.
  set.material = 4;
  ParseAttributeSetLine("1,1,1,1,1," + std::string(300, 'n') + ",9", 0, &set);
  EXPECT_EQ(set.name, std::string(31, 'n'));
  EXPECT_EQ(set.material, 4);
}

TEST(AttributeSetFile, ReadingStopsAtEmptyLineOrEnd) {
  const AttributeSetTable before = StartupTable();
  AttributeSetTable table = before;
  // The result is the number of rows filled, and rows beyond it keep what they held.
  EXPECT_EQ(ParseAttributeSetFile("2,2,2,2,2,a,1\r\n3,3,3,3,3,b,1\r\n4,4,4,4,4,c,1\r\n", &table), 3);
  EXPECT_EQ(table[0].name, "a");
  EXPECT_EQ(table[2].name, "c");
  for (int i = 3; i < kAttributeSetCount; ++i) EXPECT_EQ(table[i], before[i]) << i;

  table = before;
  // The empty second line ends the reading after one row, so the third line never reaches the
  // table.
  EXPECT_EQ(ParseAttributeSetFile("2,2,2,2,2,a,1\r\n\r\n4,4,4,4,4,c,1\r\n", &table), 1);
  EXPECT_EQ(table[2], before[2]);
  EXPECT_EQ(ParseAttributeSetFile("", &table), 0);
}

TEST(AttributeSetFile, FilesFailWithoutTouchingTheTable) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_attrset_test";
  std::filesystem::create_directories(folder);
  AttributeSetTable table = StartupTable();
  table[4].name = "x";
  EXPECT_TRUE(WriteAttributeSetFile(folder / "sets.txt", table));
  AttributeSetTable read = StartupTable();
  EXPECT_TRUE(ReadAttributeSetFile(folder / "sets.txt", &read));
  EXPECT_EQ(read[4].name, "x");
  // Copied after a successful read, so the table differs from the startup rows and a failed read
  // that reset it would be noticed.
  const AttributeSetTable kept = read;
  EXPECT_FALSE(ReadAttributeSetFile(folder / "missing.txt", &read));
  EXPECT_EQ(read, kept);
  // The parent folders do not exist, and writing reports that rather than creating them.
  EXPECT_FALSE(WriteAttributeSetFile(folder / "no" / "such" / "folder.txt", table));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace commands::layer
