// The JWC option sheets driven through their page models.
#include "exchange/jwc/jwc_sheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "document/orvane_doc.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "text/text_services.h"
#include "ui/command_dialog.h"

namespace exchange::jwc {
namespace {

namespace sf = text::style_field;

// Answers the file dialog at once with the path in file, whether asked to load or to save. Sheets
// hold a pointer to it, so a test can change file between two button presses.
class FixedChooser : public JwcSettingFileChooser {
 public:
  bool ChooseSettingFile(bool, std::filesystem::path* path) override {
    *path = file;
    return true;
  }
  std::filesystem::path file;
};

class JwcSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // drawing that was not set up.
    ASSERT_TRUE(doc.InitDrawingData());
    doc.page_settings().drawing_scale = 0.01;
    folder = std::filesystem::temp_directory_path() / ("orv_jwc_sheet_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::unique_ptr<CJwcReadSheet> OpenRead() {
    auto sheet = std::make_unique<CJwcReadSheet>(&settings, "/tmp/plan.jwc");
    // The profile and chooser must be set before Open(), because the remembered tab comes from the
    // profile and decides which page is shown first.
    sheet->profile = &profile;
    sheet->chooser = &chooser;
    sheet->Open();
    return sheet;
  }
  // The sheet works on the exporter it is given, so the exporter must outlive it; the tests
  // declare it first.
  std::unique_ptr<CJwcWriteSheet> OpenWrite(JwcExporter* exporter, const std::filesystem::path& path = "/tmp/plan.jwc") {
    auto sheet = std::make_unique<CJwcWriteSheet>(&settings, exporter, path);
    sheet->profile = &profile;
    sheet->chooser = &chooser;
    sheet->Open();
    return sheet;
  }
  // Texts of `sizes` distinct heights.
  void AddTexts(int sizes) {
    // Each text is added right after the current style is changed, so the heights run 100, 200 and
    // so on, up to 1200 for twelve sizes.
    for (int i = 0; i < sizes; ++i) {
      document::TextStyle& style = styles.CurrentSetting().style;
      text::SetStyleDouble(&style, sf::kHeight, (i + 1) * 100.0);
      text::SetStyleDouble(&style, sf::kWidth, (i + 1) * 100.0);
      doc.AddText("T", 0, 0, 0);
    }
  }

  // The order of these members matters. The profile is built on the store, and the two scope
  // objects take the addresses of user and styles, so each must follow what it refers to.
  // Destruction runs in reverse, which ends both scopes while their targets still exist.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped_styles{&styles};
  document::COrvaneDoc doc;
  JwcSettings settings;
  FixedChooser chooser;
  std::filesystem::path folder;
};

TEST_F(JwcSheetTest, ReadSheetRemembersItsTabAndStartsOnTheFirstForOthers) {
  // There is no tab 7, so the sheet must open on the first one.
  profile.WriteInt("General", "JwcReadDialogPage", 7);
  auto sheet = OpenRead();
  EXPECT_EQ(sheet->page_switcher().current(), 0);
  EXPECT_EQ(sheet->caption(), "JWC読み込み : /tmp/plan.jwc");
  sheet->UserSelect(kJwcTabs, kReadLineTypeTab);
  EXPECT_EQ(sheet->page_switcher().current(), kReadLineTypeTab);
  // Button 2 is Cancel. It drops changes to the settings, yet the current tab is still remembered.
  sheet->PressButton(2);
  EXPECT_EQ(profile.GetInt("General", "JwcReadDialogPage", 0), kReadLineTypeTab);
  profile.WriteInt("General", "JwcReadDialogPage", 3);
  EXPECT_EQ(OpenRead()->page_switcher().current(), 3);
}

TEST_F(JwcSheetTest, ReadLayerTableScrollsToTheAuxiliaryLines) {
  settings.read.layers[257] = 200;
  auto sheet = OpenRead();
  sheet->UserSelect(kJwcTabs, kReadLayerTab);
  ui::DialogModel& layers = sheet->page(kReadLayerTab);
  EXPECT_EQ(layers.Text(kJwcReadLayerLabel1), "0-0");
  // The table has 257 entries shown ten at a time. Scroll position p puts entry p + 1 in the first
  // row, so the last position, 247, shows entries 248 to 257.
  EXPECT_EQ(layers.Control(kJwcReadLayerScroll).maximum, 247);  // first rows 1-248
  layers.UserSetPosition(kJwcReadLayerScroll, 247);
  EXPECT_EQ(sheet->first_layer_row(), 248);
  EXPECT_EQ(layers.Text(kJwcReadLayerLabel1), "F-7");  // entry 248: JWC layer 0xF7
  EXPECT_EQ(layers.Text(kJwcReadLayerLabel1 + 9), "補助線");
  // List indexes count from 0 while layers count from 1: layer 200 is index 199, and choosing
  // index 9 below stores layer 10.
  EXPECT_EQ(layers.Selection(kJwcReadLayerList1 + 9), 199);
  // A change in a row reaches the settings on OK.
  layers.UserSelect(kJwcReadLayerList1 + 9, 9);
  // The same rule with 17 group entries: position 7 shows entries 8 to 17, which puts the
  // auxiliary lines in the tenth row.
  layers.UserSetPosition(kJwcReadGroupScroll, 7);
  EXPECT_EQ(layers.Text(kJwcReadGroupLabel1 + 9), "補助線");
  layers.UserSetText(kJwcReadGroupEdit1 + 9, "5000");
  sheet->PressButton(1);
  EXPECT_EQ(settings.read.layers[257], 10);
  EXPECT_EQ(settings.read.groups[17], 5000);
}

TEST_F(JwcSheetTest, ReadSheetEnableRules) {
  // Dimensions start switched on, so the dependent fields are first seen enabled and then greyed
  // by clearing the box.
  settings.read.bDimension = 1;
  settings.read.DimText = 9;
  auto sheet = OpenRead();
  ui::DialogModel& colors = sheet->page(kReadColorTab);
  EXPECT_TRUE(colors.Enabled(kJwcReadDimText));
  colors.UserSetChecked(kJwcReadDimension, false);
  for (int id : {kJwcReadDimLine, kJwcReadDimCircle, kJwcReadDimText}) EXPECT_FALSE(colors.Enabled(id));
  ui::DialogModel& other = sheet->page(kReadOtherTab);
  other.UserSetChecked(kJwcReadFullWidth, true);
  EXPECT_TRUE(other.Enabled(kJwcReadHalfWidthHan));
  // The two width choices exclude each other: ticking this one clears full width, and the option
  // that depends on full width is greyed with it.
  other.UserSetChecked(kJwcReadAverageWidth, true);
  EXPECT_FALSE(other.Checked(kJwcReadFullWidth));
  EXPECT_FALSE(other.Enabled(kJwcReadHalfWidthHan));
  EXPECT_FALSE(other.Enabled(kJwcReadPointRadius));
  sheet->UserSelect(kJwcTabs, kReadOtherTab);
  // The radius field was greyed until now; ticking the point circle box comes before typing the
  // radius.
  other.UserSetChecked(kJwcReadPointCircle, true);
  other.UserSetText(kJwcReadPointRadius, "12.5");
  sheet->PressButton(1);
  EXPECT_EQ(settings.read.bDimension, 0);
  EXPECT_EQ(settings.read.DimText, 9);  // kept while greyed
  EXPECT_DOUBLE_EQ(settings.read.PointCircleR, 12.5);
}

TEST_F(JwcSheetTest, WrongSettingFileIsRefusedWithItsMessage) {
  chooser.file = folder / "write.ini";
  // A real write setting file is needed, so that the refusal comes from its kind and not from a
  // file that cannot be opened.
  ASSERT_EQ(SaveJwcWriteSettingFile(chooser.file, JwcWriteSettings{}, JwcPenTable{}, "1"), "");
  auto sheet = OpenRead();
  sheet->PressButton(kJwcReadLoadFile);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, kJwcNotReadSettingFileText);

  JwcExporter exporter(doc, settings.write);
  auto write = OpenWrite(&exporter);
  chooser.file = folder / "read.ini";
  // Both sheets share one chooser: the read sheet saves to read.ini, and the write sheet then
  // tries to load that same file. The count of two messages below also shows that the save itself
  // reported nothing.
  sheet->PressButton(kJwcReadSaveFile);
  write->PressButton(kJwcWriteLoadFile);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].text, kJwcNotWriteSettingFileText);
}

// The write sheet names the file it writes, whatever the drawing was last
// opened or saved as.
TEST_F(JwcSheetTest, WriteSheetNamesTheFileItWrites) {
  doc.set_file_path("/plans/GF.dwg");
  JwcExporter exporter(doc, settings.write);
  EXPECT_EQ(OpenWrite(&exporter, "/plans/GF.jwc")->caption(), "JWC書き込み : /plans/GF.jwc");
  // With an empty path the caption is the bare title, without the separator.
  EXPECT_EQ(OpenWrite(&exporter, {})->caption(), "JWC書き込み");
}

TEST_F(JwcSheetTest, WriteTablesScrollAndTakeTheirRows) {
  JwcExporter exporter(doc, settings.write);
  auto sheet = OpenWrite(&exporter);
  ui::DialogModel& colors = sheet->page(kWriteColorTab);
  // At the end of the scroll range the first row is colour 243 and the tenth is 252.
  colors.UserSetPosition(kJwcWriteColorScroll, colors.Control(kJwcWriteColorScroll).maximum);
  EXPECT_EQ(colors.Text(kJwcWriteColorNumber1), "243");
  EXPECT_EQ(colors.Text(kJwcWriteColorNumber1 + 9), "252");
  sheet->UserSelect(kJwcTabs, kWriteLayerTab);
  ui::DialogModel& layers = sheet->page(kWriteLayerTab);
  layers.UserSetPosition(kJwcWriteLayerScroll, 4);  // rows from layer 5
  EXPECT_EQ(layers.Text(kJwcWriteLayerNumber1), "5");
  // The list index is the JWC layer itself, and the settings store it plus one, so 0x20 here
  // becomes 0x21 after OK.
  layers.UserSelect(kJwcWriteLayerList1, 0x20);  // drawing layer 5 to JWC layer 0x20
  layers.UserSetText(kJwcWriteJwcName1, "KABE-1234X");
  EXPECT_FALSE(layers.Enabled(kJwcWriteHojoGroup));
  layers.UserSetChecked(kJwcWriteHojoGroupCheck, true);
  EXPECT_TRUE(layers.Enabled(kJwcWriteHojoGroup));
  layers.UserSetText(kJwcWriteHojoGroup, "17000");
  sheet->UserSelect(kJwcTabs, kWriteOtherTab);
  ui::DialogModel& other = sheet->page(kWriteOtherTab);
  // This option needs half-width text to be kept. Converting to full width greys it again, even
  // though keeping was ticked just before.
  EXPECT_FALSE(other.Enabled(kJwcWriteHalfWidthTwice));
  other.UserSetChecked(kJwcWriteKeepHalfWidth, true);
  EXPECT_TRUE(other.Enabled(kJwcWriteHalfWidthTwice));
  other.UserSetChecked(kJwcWriteToFullWidth, true);
  EXPECT_FALSE(other.Enabled(kJwcWriteHalfWidthTwice));
  other.UserSelect(kJwcWriteOrigin, 5);
  sheet->PressButton(1);
  EXPECT_EQ(settings.write.layers[5], 0x21);
  EXPECT_EQ(settings.write.bHojoGroup, 1);
  EXPECT_EQ(settings.write.HojoGroup, 17000);
  EXPECT_EQ(settings.write.nOrigin, 5);
  // OK must reach the exporter as well as the settings, since the exporter is what fills the file.
  EXPECT_EQ(exporter.settings().layers[5], 0x21);
  // The name follows the row it was typed in, not the layer 0x20 chosen in that row's list, and is
  // cut to eight characters.
  EXPECT_EQ(exporter.layer_names()[4], "KABE-123");  // JWC layer 4 from the row of layer 5
  EXPECT_EQ(JwcOriginCellCode(5), 6);
  EXPECT_EQ(JwcOriginFromCellCode(6), 5);
  // All nine origins must survive the trip to a cell code and back, so two origins sharing one
  // code would fail here.
  for (int origin = 0; origin < 9; ++origin)
    EXPECT_EQ(JwcOriginFromCellCode(JwcOriginCellCode(origin)), origin);
}

TEST_F(JwcSheetTest, TextTypesListsAndAnEditedPenReachTheFile) {
  {
    // With no texts in the drawing, both lists are empty. This exporter and sheet are gone before
    // the texts are added, and a new pair is built to see them.
    JwcExporter exporter(doc, settings.write);
    auto sheet = OpenWrite(&exporter);
    sheet->UserSelect(kJwcTabs, kWriteTextTypeTab);
    EXPECT_TRUE(sheet->page(kWriteTextTypeTab).Control(kJwcWriteSizeList).items.empty());
    EXPECT_TRUE(sheet->page(kWriteTextTypeTab).Control(kJwcWriteTypeList).items.empty());
  }
  AddTexts(12);
  JwcExporter exporter(doc, settings.write);
  auto sheet = OpenWrite(&exporter);
  sheet->UserSelect(kJwcTabs, kWriteTextTypeTab);
  ui::DialogModel& types = sheet->page(kWriteTextTypeTab);
  EXPECT_EQ(types.Control(kJwcWriteSizeList).items.size(), 12u);
  // Twelve heights give twelve sizes, but the list of types stops at ten.
  EXPECT_EQ(types.Control(kJwcWriteTypeList).items.size(), 10u);
  // List index 2 is type 3, and the file numbers its types the same way, so the new pen is looked
  // for in text_types[3].
  types.UserSelect(kJwcWriteTypeList, 2);  // type 3
  types.UserSetText(kJwcWriteTypePen, "5");
  types.UserLeaveControl(kJwcWriteTypePen);
  sheet->PressButton(1);
  JwcFile file;
  std::string error;
  ASSERT_TRUE(exporter.Fill(&file, &error));
  EXPECT_EQ(file.text_types[3].pen, 5);
}

TEST_F(JwcSheetTest, CancelLeavesTheSettings) {
  JwcExporter exporter(doc, settings.write);
  auto sheet = OpenWrite(&exporter);
  sheet->UserSelect(kJwcTabs, kWriteOtherTab);
  sheet->page(kWriteOtherTab).UserSetChecked(kJwcWriteKeepHalfWidth, true);
  sheet->PressButton(2);
  // The ticked box must stay within the page: neither the shared settings nor those of the
  // exporter take it up, though the tab is recorded.
  EXPECT_EQ(settings.write.nHankakuText, 0);
  EXPECT_EQ(exporter.settings().nHankakuText, 0);
  EXPECT_EQ(profile.GetInt("General", "JwcWriteDialogPage", 0), kWriteOtherTab);
}

}  // namespace
}  // namespace exchange::jwc
