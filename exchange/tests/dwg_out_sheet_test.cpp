// The export option sheet driven through its page models, and the writer's
// questions after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace exchange::dwg {
namespace {

class DwgOutSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio::SessionFlags() = {};
    ASSERT_TRUE(doc.InitDrawingData());
    environment.profile = &profile;
  }
  void TearDown() override { ui::SetModalRunner(nullptr); }

  // The sheet over `settings` and the tables of the drawing, opened.
  std::unique_ptr<CDwgOutSheet> OpenSheet(DwgWriteSettings* settings, DwgOutTables* tables) {
    *tables = BuildOutTables(doc, *settings, nullptr);
    auto sheet = std::make_unique<CDwgOutSheet>(settings, tables);
    sheet->profile = &profile;
    sheet->Open();
    return sheet;
  }

  // Runs the writer with the sheet shown; `on_sheet` plays the person on
  // each showing and answers with the button pressed.
  int Write(const std::function<int(CDwgOutSheet&, int showing)>& on_sheet, CDwgWriter* writer) {
    int showings = 0;
    ui::SetModalRunner([&](ui::DialogModel& model) {
      auto& sheet = static_cast<CDwgOutSheet&>(model);
      sheet.Open();
      const int button = on_sheet(sheet, showings++);
      sheet.PressButton(button);
      return sheet.result();
    });
    environment.show_export_sheet = true;
    CDwgSession session(environment);
    if (!session.Init(false) || session.CreateDocument() != 0) return -1;
    writer->SetTarget(&doc, &session, nullptr);
    const int result = writer->Run();
    session.Close();
    return result;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  ExchangeEnvironment environment;
  document::COrvaneDoc doc;
};

TEST_F(DwgOutSheetTest, TheGeneralPageEditsTheOptions) {
  DwgWriteSettings settings;
  settings.version = 1;
  DwgOutTables tables;
  const std::unique_ptr<CDwgOutSheet> opened = OpenSheet(&settings, &tables);
  CDwgOutSheet& sheet = *opened;
  ui::DialogModel& general = sheet.page(kGeneralTab);
  EXPECT_EQ(general.Control(kDwgOutVersion).items,
            (std::vector<std::string>{"GX3", "GX5/Release12", "Release13", "Release14"}));
  EXPECT_EQ(general.Selection(kDwgOutVersion), 1);
  general.UserSelect(kDwgOutVersion, 3);
  general.UserSetChecked(kDwgOutTextAsIs, true);
  EXPECT_FALSE(general.Checked(kDwgOutTextFit));
  general.UserSetChecked(kDwgOutDividePolygons, true);
  sheet.PressButton(1);
  EXPECT_EQ(settings.version, 3);
  EXPECT_EQ(settings.text_fit, 0);
  EXPECT_EQ(settings.div_poly_tri, 1);
}

TEST_F(DwgOutSheetTest, NamePagesEditCutAndRename) {
  doc.layer_table()[1].set_name("A");
  ASSERT_TRUE(doc.ResizeBlockTable(4));
  document::SetBlockName(doc.block_table().entry(0), "FLOOR PLAN");
  doc.block_table().set_count(1);
  DwgWriteSettings settings;
  settings.remove_space = 1;
  DwgOutTables tables;
  const std::unique_ptr<CDwgOutSheet> opened = OpenSheet(&settings, &tables);
  CDwgOutSheet& sheet = *opened;
  sheet.UserSelect(kDwgOutTabs, kLayerTab);
  ui::DialogModel& layers = sheet.page(kLayerTab);
  EXPECT_EQ(layers.Text(1201), "1");
  EXPECT_EQ(layers.Text(1211), "A");
  // Forty characters typed keep their first 32.
  layers.UserSetText(1221, std::string(40, 'L'));
  layers.PressButton(kDwgOutRowsDown);
  EXPECT_EQ(layers.Text(1201), "10");
  EXPECT_EQ(sheet.working_tables().layers[1].output, std::string(32, 'L'));
  // Naming the blocks by name takes the spaces out.
  sheet.UserSelect(kDwgOutTabs, kBlockTab);
  sheet.page(kBlockTab).PressButton(kDwgOutNamesByName);
  EXPECT_EQ(sheet.page(kBlockTab).Text(1243), "FLOORPLAN");
  sheet.PressButton(1);
  EXPECT_EQ(tables.blocks[0].output, "FLOORPLAN");
  EXPECT_EQ(settings.block_name, 1);
  EXPECT_EQ(tables.layers[1].output, std::string(32, 'L'));
  // The page shown last opens next time, whichever spelling reads it.
  EXPECT_EQ(profile.GetInt("General", "DwgOutDialogPage", -1), kBlockTab);
}

TEST_F(DwgOutSheetTest, ColoursAndLineTypesAndFonts) {
  DwgWriteSettings settings;
  DwgOutTables tables;
  const std::unique_ptr<CDwgOutSheet> opened = OpenSheet(&settings, &tables);
  CDwgOutSheet& sheet = *opened;
  sheet.UserSelect(kDwgOutTabs, kColorTab);
  ui::DialogModel& colors = sheet.page(kColorTab);
  EXPECT_EQ(colors.Selection(1319), 4);  // drawing colour 1 is file colour 5
  colors.UserSelect(1319, 9);
  colors.UserSelect(kDwgOutOtherColor, 2);  // drawing colour 10
  colors.UserSelect(kDwgOutOtherFileColor, 99);
  sheet.UserSelect(kDwgOutTabs, kLinetypeTab);
  ui::DialogModel& ltypes = sheet.page(kLinetypeTab);
  EXPECT_EQ(ltypes.Text(1221), "CONTINUOUS");
  ltypes.UserSetText(1222, "MYDASH");
  ltypes.UserLeaveControl(1222);
  EXPECT_EQ(sheet.working_tables().linetypes[2].output, "MYDASH");
  ltypes.PressButton(kDwgOutResetLinetypes);
  EXPECT_EQ(ltypes.Text(1222), "HIDDEN");
  sheet.UserSelect(kDwgOutTabs, kFontTab);
  EXPECT_EQ(sheet.page(kFontTab).Text(1244), "VELMOR");
  sheet.page(kFontTab).UserSetText(1234, "MAIN");
  sheet.PressButton(1);
  EXPECT_EQ(tables.colors[1], 10);
  EXPECT_EQ(tables.colors[10], 100);
  EXPECT_EQ(tables.styles[0].output, "MAIN");
  EXPECT_EQ(tables.linetypes[2].output, "HIDDEN");
}

TEST_F(DwgOutSheetTest, CancelWritesNothing) {
  CDwgWriter writer;
  EXPECT_EQ(Write([](CDwgOutSheet&, int) { return 2; }, &writer), 0);
  EXPECT_FALSE(profile.store().GetValue(profile.SectionKey("DWGWrite"), "DwgVersion"));
}

TEST_F(DwgOutSheetTest, UnusableNamesAndOldVersionsAsk) {
  doc.layer_table()[1].set_name(platform::Utf8ToCp932("壁"));
  profile.WriteInt("DWGWrite", "nLayerName", 1);
  const struct {
    int version;
    std::vector<int> replies;  // to the questions, in turn
    int showings;
    std::vector<int> asked;
  } cases[] = {
      // A double-byte layer name before AC1012: 40044; Yes shows the
      // layer page again, No writes it as it is.
      {1, {platform::kIdYes, platform::kIdNo}, 2, {kMsgLayerNameUnusable, kMsgLayerNameUnusable}},
      {0, {platform::kIdNo}, 1, {kMsgLayerNameUnusable}},
      {2, {}, 1, {}},
      {3, {}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    user.messages.clear();
    for (int reply : c.replies) user.QueueReply(reply);
    profile.WriteInt("DWGWrite", "DwgVersion", c.version);
    int showings = 0;
    CDwgWriter writer;
    EXPECT_EQ(Write([&](CDwgOutSheet& sheet, int showing) {
                showings = showing + 1;
                if (showing == 1) {
                  EXPECT_EQ(sheet.page_switcher().current(), kLayerTab);
                }
                return 1;
              }, &writer),
              1);
    EXPECT_EQ(showings, c.showings);
    ASSERT_EQ(user.messages.size(), c.asked.size());
    for (std::size_t i = 0; i < c.asked.size(); ++i)
      EXPECT_EQ(user.messages[i].text, platform::MessageText(c.asked[i]));
  }
}

// With nobody to answer (a call from another program) the sheet is taken
// as it starts, once, and the writer asks nothing: names the version cannot
// take go out as answering No writes them, where asking would show the
// sheet again and again with nobody to set them.
TEST_F(DwgOutSheetTest, WithNobodyToAnswerTheSheetIsTakenAsItStartsAndNothingIsAsked) {
  doc.layer_table()[1].set_name(platform::Utf8ToCp932("壁"));
  profile.WriteInt("DWGWrite", "nLayerName", 1);
  profile.WriteInt("DWGWrite", "DwgVersion", 1);
  user.QueueReply(platform::kIdYes);
  ui::NobodyToAnswer nobody;
  int showings = 0;
  CDwgWriter writer;
  EXPECT_EQ(Write([&](CDwgOutSheet&, int) {
              ++showings;
              return 1;
            }, &writer),
            1);
  EXPECT_EQ(showings, 0);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(profile.GetInt("DWGWrite", "DwgVersion", -1), 1);
  EXPECT_EQ(profile.GetInt("DWGWrite", "nLayerName", -1), 1);
}

TEST_F(DwgOutSheetTest, DimensionsBeforeRelease13Ask40048) {
  profile.WriteInt("DWGWrite", "DwgVersion", 1);
  CDwgWriter writer;
  EXPECT_EQ(Write([](CDwgOutSheet&, int) { return 1; }, &writer), 1);
  EXPECT_TRUE(user.messages.empty());
  geometry::PrimitiveRecord dimension{};
  dimension.set_type(geometry::OBJ_DIM);
  dimension.set_nrec(1);
  ASSERT_GE(doc.AddPrimitive(1, &dimension), 0);
  user.QueueReply(platform::kIdNo);
  EXPECT_EQ(Write([](CDwgOutSheet&, int) { return 1; }, &writer), 1);
  EXPECT_EQ(writer.dimension_count(), 1);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, platform::MessageText(kMsgDimensionsNeedRelease14));
  // Confirmed settings are kept; "bRemoveSpace" is never written.
  EXPECT_EQ(profile.GetInt("DWGWrite", "DwgVersion", -1), 1);
  EXPECT_FALSE(profile.store().GetValue(profile.SectionKey("DWGWrite"), "bRemoveSpace"));
}

}  // namespace
}  // namespace exchange::dwg
