/*
 * Checks the JWC read and write settings in three places: the values they are built with, their
 * trip through a profile, and their trip through INI setting files. The round trips change a few
 * fields from the defaults, save, load into newly built structs and compare, so a field lost on
 * the way shows up as its default. The file functions return an empty string on success and a
 * message otherwise. A load refused for the wrong kind of file must leave the settings as they
 * were.
 */
#include "exchange/jwc/jwc_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace exchange::jwc {
namespace {

TEST(JwcSettings, BuiltInTables) {
  const JwcReadSettings r;
  EXPECT_EQ(r.colors[0], 5);
  EXPECT_EQ(r.colors[7], 2);
  EXPECT_EQ(r.colors[16], 16);
  // Entry n belongs to JWC layer n - 1, so entry 256 is layer F-F and entry 257 the auxiliary
  // lines. Both give 255 rather than their own index.
  EXPECT_EQ(r.layers[1], 1);
  EXPECT_EQ(r.layers[255], 255);
  EXPECT_EQ(r.layers[256], 255);
  EXPECT_EQ(r.layers[257], 255);
  EXPECT_EQ(r.line_types[9], 3);
  EXPECT_EQ(r.groups[17], 17000);

  const JwcWriteSettings w;
  // Many samples sit on either side of a step in the table: colour 246 still gives pen 5, while
  // 247 gives pen 6.
  struct Case {
    int color, pen;
  } colors[] = {{0, 2},   {1, 6},   {2, 6},   {3, 5},   {8, 2},   {9, 6},   {32, 2},
                {33, 6},  {34, 6},  {35, 4},  {38, 4},  {39, 3},  {43, 1},  {47, 6},
                {51, 5},  {55, 6},  {59, 4},  {243, 5}, {246, 5}, {247, 6}, {248, 6},
                {249, 2}, {255, 2}};
  for (const Case& c : colors) EXPECT_EQ(w.colors[c.color], c.pen) << c.color;
  const int line_types[] = {1, 1, 4, 2, 5, 7, 1, 1};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(w.line_types[t], line_types[t]) << t;
  EXPECT_EQ(w.layers[12], 12);
  EXPECT_EQ(JwcPenTable().pens[7], 6);
}

TEST(JwcSettings, ThresholdTextTypeStaysWithinTheSlots) {
  JwcWriteSettings w;
  // The field itself accepts any number; the accessor brings it into 1 to 10, so -3 gives 1 and
  // 500 gives 10.
  for (auto [stored, used] : {std::pair{7, 7}, {0, 1}, {-3, 1}, {10, 10}, {11, 10}, {500, 10}}) {
    w.nThresholdTextType = stored;
    EXPECT_EQ(w.ThresholdTextType(), used) << stored;
  }
}

TEST(JwcSettings, ProfileRoundTripAndMissingKeys) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  JwcSettings loaded;
  LoadJwcSettings(profile, &loaded);  // nothing stored: the built-in values
  EXPECT_EQ(loaded.write.colors[3], 5);

  JwcSettings s;
  s.read.PointCircleR = 0.1 + 0.2;
  s.read.layers[257] = 200;
  s.read.DimLine = 9;
  s.write.CirclePointR = 12.5;
  s.write.layers[12] = 0x35;
  s.write.bHojoGroup = 1;
  s.pens.pens[3] = 5;
  SaveJwcSettings(profile, s);
  EXPECT_EQ(profile.GetString("JWCWrite", "CirclePointR"), "12.5");
  // Finding the value under this spelling shows that key lookup ignores case; a miss would return
  // the default 0.
  EXPECT_EQ(profile.GetInt("JWCRead", "DimLine", 0), 9);  // stored as "Dimline"
  JwcSettings back;
  LoadJwcSettings(profile, &back);
  // The sum 0.1 + 0.2 is not exactly 0.3 in a double, so this comparison allows for the last
  // digits.
  EXPECT_DOUBLE_EQ(back.read.PointCircleR, 0.3);
  EXPECT_EQ(back.read.layers[257], 200);
  EXPECT_EQ(back.read.DimLine, 9);
  EXPECT_EQ(back.write.CirclePointR, 12.5);
  EXPECT_EQ(back.write.layers[12], 0x35);
  EXPECT_EQ(back.write.bHojoGroup, 1);
  EXPECT_EQ(back.pens.pens[3], 5);

  // Nothing stored gives page 0, and so does the stored 7 against the limit of 3 passed in, while
  // 2 comes back unchanged.
  EXPECT_EQ(LoadJwcSheetPage(profile, false, 3), 0);
  SaveJwcSheetPage(profile, false, 7);
  EXPECT_EQ(LoadJwcSheetPage(profile, false, 3), 0);  // out of range
  SaveJwcSheetPage(profile, true, 2);
  EXPECT_EQ(LoadJwcSheetPage(profile, true, 3), 2);
}

class JwcSettingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("orv_jwc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(JwcSettingFileTest, ReadFileRoundTripAndDefaults) {
  JwcReadSettings r;
  JwcPenTable pens;
  r.colors[3] = 9;
  r.layers[0x24] = 77;
  r.groups[17] = 9000;
  r.bDimension = 1;
  pens.pens[7] = 4;
  const std::filesystem::path file = dir / "read.ini";
  EXPECT_EQ(SaveJwcReadSettingFile(file, r, pens, "25"), "");
  const platform::IniFile ini = [&] {
    platform::IniFile i;
    i.Load(file);
    return i;
  }();
  // The key names are checked in the file itself, since a round trip would pass with any spelling
  // used on both sides. Entry 0x24 is JWC layer 0x23, written as "2-3"; group entry 16 is "f".
  EXPECT_EQ(ini.GetString("LayerTable", "2-3"), "77");
  EXPECT_EQ(ini.GetString("GroupTable", "f"), "16000");
  EXPECT_EQ(ini.GetString("PenNoTable", "Dimension"), "5");

  JwcReadSettings back;
  JwcPenTable back_pens;
  std::string radius = "100";
  EXPECT_EQ(LoadJwcReadSettingFile(file, &back, &back_pens, &radius), "");
  EXPECT_EQ(back.colors[3], 9);
  EXPECT_EQ(back.layers[0x24], 77);
  EXPECT_EQ(back.groups[17], 9000);
  EXPECT_EQ(back.bDimension, 1);
  EXPECT_EQ(back_pens.pens[7], 4);
  EXPECT_EQ(radius, "25");

  // Missing keys: "F-F" and "HOJO" give 255, colours their own number.
  platform::IniFile bare = platform::IniFile::FromText("[JWCReadSetting]\r\nJWCR=1\r\n");
  // The structs still hold the values of the first load, so missing keys must overwrite them:
  // entry 0x24 goes from 77 back to 0x24.
  EXPECT_EQ(ApplyJwcReadSettingFile(bare, &back, &back_pens, &radius), "");
  EXPECT_EQ(back.layers[256], 255);
  EXPECT_EQ(back.layers[257], 255);
  EXPECT_EQ(back.layers[0x24], 0x24);
  EXPECT_EQ(back.colors[3], 3);
  // Colour 7 returns to its built-in 2, not to 7.
  EXPECT_EQ(back.colors[7], 2);
  EXPECT_EQ(back_pens.pens[1], 4);  // built-in read colour 5, less 1
  EXPECT_EQ(back.groups[16], 16000);
}

TEST_F(JwcSettingFileTest, WriteFileLayerNamesAndMarks) {
  JwcWriteSettings w;
  JwcPenTable pens;
  std::string radius = "100";
  platform::IniFile ini = platform::IniFile::FromText(
      "[JWCWriteSetting]\r\nJWCW=1\r\n[LayerTable]\r\n12=3-4\r\n13=3-4 \r\n14=3-a\r\n"
      "15=zz\r\n");
  EXPECT_EQ(ApplyJwcWriteSettingFile(ini, &w, &pens, &radius), "");
  EXPECT_EQ(w.layers[12], 0x34 + 1);  // drawing layer 12 to JWC layer 0x34
  EXPECT_EQ(w.layers[13], 0x34 + 1);  // the INI file drops surrounding blanks
  EXPECT_EQ(w.layers[14], 14);        // lower case matches no name: unchanged
  EXPECT_EQ(w.layers[15], 15);
  // The text above has no entry for this flag, so 1 is what a missing key gives.
  EXPECT_EQ(w.bPenDiff, 1);

  // The marks: a read file in the write sheet and the other way round.
  const std::filesystem::path read_file = dir / "read.ini", write_file = dir / "write.ini";
  ASSERT_EQ(SaveJwcReadSettingFile(read_file, JwcReadSettings{}, pens, "1"), "");
  ASSERT_EQ(SaveJwcWriteSettingFile(write_file, w, pens, "50"), "");
  JwcWriteSettings unchanged = w;
  // A value other than the default, so that a refused load which reset the struct would be
  // noticed.
  unchanged.nOrigin = 5;
  JwcWriteSettings probe = unchanged;
  EXPECT_EQ(LoadJwcWriteSettingFile(read_file, &probe, &pens, &radius),
            kJwcNotWriteSettingFileText);
  EXPECT_EQ(probe.nOrigin, 5);
  JwcReadSettings read_probe;
  read_probe.nFont = 2;
  EXPECT_EQ(LoadJwcReadSettingFile(write_file, &read_probe, &pens, &radius),
            kJwcNotReadSettingFileText);
  EXPECT_EQ(read_probe.nFont, 2);

  JwcWriteSettings back;
  EXPECT_EQ(LoadJwcWriteSettingFile(write_file, &back, &pens, &radius), "");
  EXPECT_EQ(back.layers[12], 0x35);
  EXPECT_EQ(radius, "50");
}

TEST_F(JwcSettingFileTest, UnwritableFileIsReported) {
  // Neither parent folder exists, and saving must report that instead of creating them.
  const std::filesystem::path file = dir / "missing" / "folder" / "x.ini";
  const std::string message = SaveJwcWriteSettingFile(file, JwcWriteSettings{}, {}, "1");
  EXPECT_NE(message.find(kJwcSettingFileWriteFailed), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace exchange::jwc
