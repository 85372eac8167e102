/*
 * Tests the MPP and MPW dialogs in three layers: the rules for paper and scale, the dialogs driven
 * through GetOldFormatDialogs(), and whole open and save runs on files. The fixture replaces the
 * window by a runner that hands the opened dialog model to the current script. A script plays the
 * user, and the values, the profile or the written file show what came of it. Dialogs, converters,
 * profile and session flags are global, so the fixtures install them before a test and take them
 * away after it.
 */
#include "fileio/dialogs/old_file_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/file_hooks.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/old_native_formats.h"
#include "geometry/primitive_record.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace rc = old_read_control;
namespace wc = old_write_control;
namespace f = geometry::fields;

// The dialogs are installed with the address of this list, so it has static lifetime and outlives
// the tests.
const std::vector<ui::FontEntry> kFonts = {{"ＭＳ 明朝", ui::kTrueTypeFont},
                                           {"ＭＳ ゴシック", ui::kTrueTypeFont}};

// A fresh profile, the dialogs installed and the next modal dialogs run by
// a script instead of a window.
class OldFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    InstallOldFileDialogs(&kFonts);
    // The runner looks up script when a dialog runs, not now, so a test can change the script
    // between opening and saving. The count in runs also goes up when there is no script.
    ui::SetModalRunner([this](ui::DialogModel& model) {
      ++runs;
      model.Open();
      if (script) script(model);
      // A script that presses no button leaves the result at 0, which is turned into 2, the answer
      // of Cancel.
      return model.result() != 0 ? model.result() : 2;
    });
  }
  void TearDown() override {
    ui::SetModalRunner({});
    SetOldFormatDialogs(nullptr);
    platform::SetAppProfile(nullptr);
    // Puts the flags back even if a test stopped at a failed assertion while one of them was on.
    SessionFlags() = FileSessionFlags{};
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  std::function<void(ui::DialogModel&)> script;
  int runs = 0;
};

// Each side is compared with the standard sizes from A0 down, and the side that exceeds one first
// decides. For 1200 x 600, 1200 is above A0's 1189 at type 1, while 600 is above 594 only at A1,
// type 2: the result is type 1 with orientation 0. If neither side comes first, the result is type
// 7.
TEST(OldFileDialogRules, CustomPaperStartsAtTheFirstSmallerStandardType) {
  const struct {
    double width, height;
    int type, orientation;
  } cases[] = {
      {1200, 600, 1, 0},  // long side passes A0 first (n 1 < i 2)
      {600, 800, 2, 1},   // short side passes A1 first (i 2 < n 3)
      {100, 50, 7, 0},    // smaller than every type
      {500, 300, 7, 0},   // both sides pass at A3 together: neither comes first
  };
  for (const auto& c : cases) {
    // Starts at a value the function does not give, so the check shows that the orientation is set
    // for type 7 as well.
    int orientation = -1;
    EXPECT_EQ(PaperTypeForCustomSize(c.width, c.height, &orientation), c.type)
        << c.width << " x " << c.height;
    EXPECT_EQ(orientation, c.orientation);
  }
}

TEST(OldFileDialogRules, ProposedScaleKeepsTheFilesScaleWhileItFits) {
  OldWriteDialogValues values;
  values.largest = 319;
  values.rounded = 200;
  // Without an original scale the rounded divisor is used: 1 / 200 = 0.005.
  EXPECT_EQ(ProposedScaleText(values), "0.005");
  values.has_original = true;
  values.original_scale = 0.01;  // 1 / 0.01 = 100 <= 319
  EXPECT_EQ(ProposedScaleText(values), "0.01");
  values.original_scale = 0.001;  // 1000 > 319: the file's scale no longer fits
  EXPECT_EQ(ProposedScaleText(values), "0.005");
}

TEST_F(OldFileDialogs, ReadDialogRowsToggleAndGiveTheirValuesBack) {
  OldReadDialogValues values;
  values.file_name = "plan.mpp";
  values.scale_text = "自動";
  values.paper_type = 4;
  values.orientation = 1;
  // The rows run through the seven colours twice, first single-byte and then double-byte, so
  // colour 2 has rows 1 and 7 + 1 = 8.
  values.fonts[8].builtin = 0;  // the double-byte row of colour 2
  values.fonts[8].face = "ＭＳ ゴシック";
  values.fonts[8].bold = 1;
  values.fonts[3].builtin = 0;
  values.fonts[3].face = "No Such Face";  // falls back to the built-in font
  script = [](ui::DialogModel& m) {
    EXPECT_EQ(m.caption(), "MPP読み込み - plan.mpp");
    EXPECT_EQ(m.Text(rc::kScale), "自動");
    EXPECT_EQ(m.Control(rc::kScale).items.front(), "自動");
    // The paper type counts from 1 and the combo from 0, so type 4 is selection 3. The same shift
    // turns selection 0 into type 1 at the end.
    EXPECT_EQ(m.Selection(rc::kPaper), 3);
    EXPECT_TRUE(m.Checked(rc::kPortrait));
    EXPECT_FALSE(m.Checked(rc::kLandscape));
    // Seven colours, fourteen rows.
    EXPECT_TRUE(m.HasControl(rc::kFontComboFirst + 13));
    EXPECT_FALSE(m.HasControl(rc::kFontComboFirst + 14));
    EXPECT_TRUE(m.HasControl(rc::kSwatchFirst + 6));
    EXPECT_FALSE(m.HasControl(rc::kSwatchFirst + 7));
    // A row on the built-in font has B and I off and disabled.
    EXPECT_EQ(m.Control(rc::kFontComboFirst + 0).items[m.Selection(rc::kFontComboFirst)],
              "VEL-MOR");
    EXPECT_FALSE(m.Enabled(rc::kBoldFirst + 0));
    EXPECT_EQ(m.Control(rc::kFontComboFirst + 3).items[m.Selection(rc::kFontComboFirst + 3)],
              "VEL-MOR");
    EXPECT_EQ(m.Control(rc::kFontComboFirst + 8).items[m.Selection(rc::kFontComboFirst + 8)],
              "ＭＳ ゴシック");
    EXPECT_TRUE(m.Enabled(rc::kBoldFirst + 8));
    EXPECT_TRUE(m.Checked(rc::kBoldFirst + 8));
    // Choosing a face enables the toggles; a click flips the flag.
    const auto& faces = m.Control(rc::kFontComboFirst).items;
    // The face is looked up by name, so the test does not depend on the order of the combo's
    // items.
    const int mincho =
        static_cast<int>(std::find(faces.begin(), faces.end(), "ＭＳ 明朝") - faces.begin());
    m.UserSelect(rc::kFontComboFirst + 0, mincho);
    EXPECT_TRUE(m.Enabled(rc::kBoldFirst + 0));
    m.UserSetChecked(rc::kItalicFirst + 0, true);
    m.UserSetChecked(rc::kWidth0First + 5, true);
    m.UserSetChecked(rc::kBoldFirst + 8, false);
    m.UserSelect(rc::kPaper, 0);
    // The script sets both orientation buttons itself, clearing one and checking the other, as a
    // click on a pair of radio buttons would.
    m.UserSetChecked(rc::kPortrait, false);
    m.UserSetChecked(rc::kLandscape, true);
    m.UserSetText(rc::kScale, "50");
    m.UserSetChecked(rc::kAnkKanji, true);
    m.PressButton(1);
  };
  ASSERT_TRUE(GetOldFormatDialogs()->RunRead(false, &values));
  EXPECT_EQ(values.fonts[0].builtin, 0);
  EXPECT_EQ(values.fonts[0].face, "ＭＳ 明朝");
  EXPECT_EQ(values.fonts[0].italic, 1);
  EXPECT_EQ(values.fonts[5].width0, 1);
  EXPECT_EQ(values.fonts[8].bold, 0);
  // The user did not touch this row: its unknown face was replaced by the built-in font, and OK
  // hands that replacement back.
  EXPECT_EQ(values.fonts[3].builtin, 1);
  EXPECT_EQ(values.paper_type, 1);
  EXPECT_EQ(values.orientation, 0);
  EXPECT_EQ(values.scale_text, "50");
  EXPECT_EQ(values.ank_kanji, 1);
}

// Nine colours make 18 rows, so row 17 is the last. Button 2 is Cancel, and RunRead reports it as
// false.
TEST_F(OldFileDialogs, MpwReadDialogHasNineColoursAndCancelRefuses) {
  OldReadDialogValues values;
  values.file_name = "a.mpw";
  script = [](ui::DialogModel& m) {
    EXPECT_EQ(m.template_id(), kMpwReadDialog);
    EXPECT_EQ(m.caption(), "MPW読み込み - a.mpw");
    EXPECT_TRUE(m.HasControl(rc::kFontComboFirst + 17));
    EXPECT_FALSE(m.HasControl(rc::kFontComboFirst + 18));
    EXPECT_TRUE(m.HasControl(rc::kWidth0First + 17));  // 1435
    m.PressButton(2);
  };
  EXPECT_FALSE(GetOldFormatDialogs()->RunRead(true, &values));
}

TEST_F(OldFileDialogs, WriteDialogShowsScalesAndEditsTheMaps) {
  OldWriteDialogValues values;
  // The map is indexed by the drawing colour itself: colours up to 6 keep their number and higher
  // ones go to 5, so colour 10 starts as MPP 5.
  for (int n = 0; n < 253; ++n) values.colors[n] = n <= 6 ? n : 5;
  values.line_types.fill(1);
  values.largest = 319;
  values.rounded = 200;
  values.has_original = true;
  values.original_scale = 0.01;
  values.scale_text = ProposedScaleText(values);
  script = [](ui::DialogModel& m) {
    EXPECT_EQ(m.caption(), "MPP書き込み");
    EXPECT_EQ(m.Text(wc::kLargestLabel), "最小ｽｹｰﾙ:");
    // largest is a divisor and is shown as a scale: 1 / 319 = 0.0031347962382445.
    EXPECT_EQ(m.Text(wc::kLargest), "0.0031347962382445");
    EXPECT_EQ(m.Text(wc::kOriginalLabel), "元のｽｹｰﾙ:");
    EXPECT_EQ(m.Text(wc::kOriginal), "0.01");
    EXPECT_EQ(m.Text(wc::kScale), "0.01");
    EXPECT_EQ(m.Selection(wc::kDrawingColor), 0);
    EXPECT_EQ(m.Selection(wc::kMppColor), 0);  // colour 1 -> MPP 1
    // The two combos work as a pair. Choosing a drawing colour shows its present MPP colour, and
    // choosing an MPP colour then changes the map for that drawing colour. Selections count from
    // 0, so 9 stands for colour 10 and 1 for MPP 2.
    m.UserSelect(wc::kDrawingColor, 9);        // colour 10
    EXPECT_EQ(m.Selection(wc::kMppColor), 4);  // -> MPP 5
    m.UserSelect(wc::kMppColor, 1);            // colour 10 -> MPP 2
    // The line types work the same way: selection 2 is type 3, and selection 3 maps it to 4.
    m.UserSelect(wc::kDrawingLineType, 2);     // line type 3
    m.UserSelect(wc::kMppLineType, 3);         // -> MPP 4
    m.UserSetText(wc::kScale, "0.02");
    m.UserSetChecked(wc::kTextWidth, true);
    m.PressButton(1);
  };
  ASSERT_TRUE(GetOldFormatDialogs()->RunWrite(false, &values));
  EXPECT_EQ(values.colors[10], 2);
  // The neighbouring colour keeps its value, which shows that the selection changed one entry and
  // was not off by one.
  EXPECT_EQ(values.colors[9], 5);
  EXPECT_EQ(values.line_types[3], 4);
  EXPECT_EQ(values.scale_text, "0.02");
  EXPECT_EQ(values.text_width, 1);
}

// With has_original left off, the label and the field for the original scale stay empty and the
// proposal falls back to 1 / 200 = 0.005. The MPW dialog offers nine target colours.
TEST_F(OldFileDialogs, WriteDialogWithoutAFileLeavesTheOriginalEmpty) {
  OldWriteDialogValues values;
  values.largest = 319;
  values.rounded = 200;
  values.scale_text = ProposedScaleText(values);
  script = [](ui::DialogModel& m) {
    EXPECT_EQ(m.template_id(), kMpwWriteDialog);
    EXPECT_TRUE(m.HasControl(wc::kMpwColor));
    EXPECT_EQ(m.Control(wc::kMpwColor).items.size(), 9u);
    EXPECT_EQ(m.Text(wc::kOriginalLabel), "");
    EXPECT_EQ(m.Text(wc::kOriginal), "");
    EXPECT_EQ(m.Text(wc::kScale), "0.005");
    m.PressButton(1);
  };
  ASSERT_TRUE(GetOldFormatDialogs()->RunWrite(true, &values));
}

// An MPP file with one line from (0, 0) to (100, 0) MPP units at scale 1.
void WriteLineFile(const std::filesystem::path& path) {
  CMppConverter mpp;
  mpp.version = 5;
  mpp.scale = 1.0;
  mpp.views[2] = OldWindow{10, 20, 110, 80};
  mpp.view_window = OldWindow{-50, -40, 150, 85};
  // Room for the records must exist before SetWord fills them. There are two records for one line,
  // and the second carries 0xFFFF in its first word.
  ASSERT_TRUE(mpp.Allocate(2));
  mpp.count = 2;
  // The high byte of word 0 is the record kind, 2 for a line, and that of word 2 is the colour,
  // here 1. Words 3 to 6 are the start and end points: (0, 0) and (100, 0).
  const std::uint16_t line[7] = {0x0201, 0, 0x0101, 0, 0, 100, 0};
  for (int c = 0; c < 7; ++c) mpp.SetWord(0, c, line[c]);
  mpp.SetWord(1, 0, 0xFFFF);
  // Builds the header from the scale and windows set above, so it comes after them and before
  // Write.
  mpp.BuildHeader();
  ASSERT_EQ(mpp.Write(path), 0);
}

// Adds the real converters and an empty folder, so that OpenDrawing and SaveDrawing run the
// dialogs themselves. The base SetUp runs first and the base TearDown last, which keeps the
// dialogs installed for as long as the converters are.
class OldFileDialogsOnFiles : public OldFileDialogs {
 protected:
  void SetUp() override {
    OldFileDialogs::SetUp();
    InstallOldFormatConverters();
    folder = std::filesystem::temp_directory_path() / "orv_old_file_dialogs";
    // The folder name is fixed, so files of an earlier run are removed; otherwise a check that a
    // file was not written could find an old one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    SetFormatConverter(FileFormat::Mpp, nullptr);
    SetFormatConverter(FileFormat::Mpw, nullptr);
    OldFileDialogs::TearDown();
  }

  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::filesystem::path folder;
};

TEST_F(OldFileDialogsOnFiles, OpeningTakesPaperScaleFontsAndTheStoredViews) {
  WriteLineFile(folder / "A.MPP");
  script = [](ui::DialogModel& m) {
    EXPECT_EQ(m.caption(), "MPP読み込み - A.MPP");
    m.UserSelect(rc::kPaper, 3);  // A3
    m.UserSetChecked(rc::kLandscape, true);
    m.UserSetChecked(rc::kPortrait, false);
    m.UserSetText(rc::kScale, "50");
    m.UserSetChecked(rc::kAnkKanji, true);
    m.UserSetChecked(rc::kWidth0First + 2, true);
    m.PressButton(1);
  };
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "A.MPP", &doc, &state));
  EXPECT_EQ(runs, 1);
  const document::PageSettings& page = doc.page_settings();
  // Selection 3 is type 4, A3, which measures 420 x 297 with orientation 0.
  EXPECT_EQ(page.paper_size_index, 4);
  EXPECT_EQ(page.paper_orientation, 0);
  EXPECT_DOUBLE_EQ(page.paper_width, 420);
  EXPECT_DOUBLE_EQ(page.drawing_scale, 1.0 / 50);
  // The paper is centred on the line (0..100, 0).
  EXPECT_DOUBLE_EQ(page.paper_origin_x, 50 - 420 * 50 / 2.0);
  // At 1:50 the paper covers 420 * 50 = 21000 by 297 * 50 = 14850 drawing units. Half of that from
  // the line's middle (50, 0) puts the origin at (-10450, 7425).
  EXPECT_DOUBLE_EQ(page.paper_origin_y, 0 + 297 * 50 / 2.0);
  EXPECT_DOUBLE_EQ(state.settings.scale, 1.0 / 50);
  // The accepted values are remembered in the profile. The keys end in the row number counted from
  // 0: bWidth02 is row 2 and bVelFont13 the last MPP row.
  EXPECT_EQ(profile.GetInt("MppRead", "bAnkKanjiMpp", 0), 1);
  EXPECT_EQ(profile.GetInt("MppRead", "bWidth02", 0), 1);
  EXPECT_EQ(profile.GetInt("MppRead", "bVelFont13", 0), 1);
  EXPECT_EQ(profile.GetString("MppRead", "FaceName14", "unset"), "unset");  // MPP has 14 rows
  // Stored view 3 (index 2) became named view "3"; the view window went into
  // the header block.
  const unsigned char* view = state.view_states.data() + 2 * kViewStateSize;
  EXPECT_STREQ(reinterpret_cast<const char*>(view), "3");
  double window[4];
  // The view states are raw bytes: the name at offset 0 and four doubles from offset 32. Copying
  // them out avoids reading doubles through a byte pointer.
  std::memcpy(window, view + 32, sizeof window);
  EXPECT_DOUBLE_EQ(window[0], 10);
  EXPECT_DOUBLE_EQ(window[2], 110);
  // The stored window was 60 high, from 20 to 80. Its width of 100 is kept and the height becomes
  // 100 * 0.625 = 62.5.
  EXPECT_DOUBLE_EQ(window[3] - window[1], 100 * 0.625);
  EXPECT_EQ(state.view_states[0], 0);  // stored view 1 had no size
  double header_window[4];
  std::memcpy(header_window, doc.header_block() + 288, sizeof header_window);
  EXPECT_DOUBLE_EQ(header_window[0], -50);
  EXPECT_DOUBLE_EQ(header_window[2], 150);

  // Saved again, the named view goes back to the header.
  script = [](ui::DialogModel& m) { m.PressButton(1); };
  ASSERT_TRUE(SaveDrawing(folder / "B.MPP", &doc, &state));
  CMppConverter check;
  ASSERT_EQ(check.Read(folder / "B.MPP"), 0);
  check.ParseHeader();
  // Only the width is compared, with a small tolerance, since the height was changed on opening
  // and the numbers have passed through the file header.
  EXPECT_NEAR(check.views[2].right - check.views[2].left, 100, 1e-3);
  // An empty slot is written as three zeros: a window without a size.
  EXPECT_EQ(check.views[0].left, check.views[0].right);
}

TEST_F(OldFileDialogsOnFiles, QuietOpenAndSaveCopyRunNoDialogs) {
  WriteLineFile(folder / "A.MPP");
  // The script cancels, so a dialog that did appear would make the open or the save fail. Both
  // succeeding with runs at 0 shows that quiet_open and save_copy skip the dialogs.
  script = [](ui::DialogModel& m) { m.PressButton(2); };
  SessionFlags().quiet_open = true;
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "A.MPP", &doc, &state));
  SessionFlags().quiet_open = false;
  SessionFlags().save_copy = true;
  ASSERT_TRUE(SaveDrawing(folder / "B.MPP", &doc, &state));
  SessionFlags().save_copy = false;
  EXPECT_EQ(runs, 0);
  // Without the dialogs, Cancel ends both.
  document::COrvaneDoc other;
  DrawingFileState other_state;
  EXPECT_FALSE(OpenDrawing(folder / "A.MPP", &other, &other_state));
  EXPECT_FALSE(SaveDrawing(folder / "C.MPP", &doc, &state));
  EXPECT_FALSE(std::filesystem::exists(folder / "C.MPP"));
  // One run is for the refused open and one for the refused save; the cancelled save leaves no
  // file behind.
  EXPECT_EQ(runs, 2);
}

TEST_F(OldFileDialogsOnFiles, SavingWritesTheChosenScaleAndMaps) {
  WriteLineFile(folder / "A.MPP");
  script = [](ui::DialogModel& m) { m.PressButton(1); };
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(OpenDrawing(folder / "A.MPP", &doc, &state));
  // Replaces the script that accepted the read dialog, so this one meets the write dialog.
  script = [](ui::DialogModel& m) {
    // The file's own scale (1) still fits and is proposed.
    EXPECT_EQ(m.Text(wc::kOriginal), "1");
    EXPECT_EQ(m.Text(wc::kScale), "1");
    m.UserSelect(wc::kDrawingColor, 0);  // colour 1
    m.UserSelect(wc::kMppColor, 6);      // -> MPP 7
    m.UserSetText(wc::kScale, "2");
    m.PressButton(1);
  };
  ASSERT_TRUE(SaveDrawing(folder / "B.MPP", &doc, &state));
  // The map entry is stored under the number of the drawing colour.
  EXPECT_EQ(profile.GetInt("MppWrite", "Color1", 0), 7);
  CMppConverter check;
  ASSERT_EQ(check.Read(folder / "B.MPP"), 0);
  check.ParseHeader();
  EXPECT_DOUBLE_EQ(check.scale, 2.0);
  // Makes sure that the first record is a line before its words are read as colour and points.
  ASSERT_EQ(check.Word(0, 0) >> 8, 2);
  EXPECT_EQ(check.Word(0, 2) >> 8, 7);  // colour 1 written as MPP colour 7
  // Coordinates are signed 16-bit numbers kept in unsigned words. Both are cast before
  // subtracting, so a start of -25, stored as 0xFFE7, and an end of 25 would give 50 as well.
  EXPECT_EQ(
      static_cast<std::int16_t>(check.Word(0, 5)) - static_cast<std::int16_t>(check.Word(0, 3)),
      50);  // 100 drawing units at 2 per MPP unit
}

}  // namespace
}  // namespace fileio
