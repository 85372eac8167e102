/*
 * Drives the drawing settings command through a test harness and a recording host. The fixture
 * prepares a drawing at 1:100 on A4, starts the command, works the sheet's pages as a user would,
 * then compares the drawing, the host and the profile with what was entered. Values go from
 * document and host into the pages when the sheet opens, and come back on OK or Update. Host and
 * profile are global pointers, set before the command starts and cleared before the objects behind
 * them go. The last test runs on the built-in host instead.
 */
#include "commands/document/drawing_settings_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "command/testing/command_harness.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using command::testing::CommandHarness;

// The slot must be filled with Put before StartCommand can find the command there; the fixture and
// the built-in host test both do so.
constexpr int kPropertyDSlot = 5;
// Control ids of the paper page, used with page(0). The table of refused values below writes 130
// and 163 directly for the same width and height edits.
constexpr int kPaperList = 162, kWidth = 130, kHeight = 163, kLandscape = 125, kPortrait = 126;

// The application side: file settings, the colour dialog and what was
// drawn or updated, recorded.
class FakeHost : public DrawingSettingsHost {
 public:
  // This call and the next report failure and leave their output untouched, since no test here
  // takes anything from another drawing.
  bool ChooseDrawingFile(const std::string&, const std::string&, std::string*) override { return false; }
  bool ReadDrawingProperties(const std::string&, PropertySetItemArray*) override { return false; }
  DrawingFileSettings FileSettings(const COrvaneDoc&) override { return file; }
  // Copies three fields and leaves the path alone, so storing the settings does not lose the file
  // that the status page describes.
  void SetFileSettings(COrvaneDoc&, const DrawingFileSettings& s) override {
    file.comment = s.comment;
    file.frame_color = s.frame_color;
    file.frame_shown = s.frame_shown;
  }
  int UseDrawingFrameColor() override { return use_color; }
  void SetUseDrawingFrameColor(int use) override { use_color = use; }
  // A negative next_color stands for a cancelled dialog: the offered colour is still recorded, but
  // chosen is not written. Zero cannot play that part because it is a usable colour value.
  bool ChooseColor(int current, int* chosen) override {
    offered_colors.push_back(current);
    if (next_color < 0) return false;
    *chosen = next_color;
    return true;
  }
  void UpdateAllViews(COrvaneDoc&) override { ++view_updates; }
  void RepaintMainFrame() override { ++frame_repaints; }
  // Keeps the sequence of calls rather than a count, because the origin pick test checks that the
  // mark is switched off first and on again afterwards.
  void DrawOriginMark(COrvaneDoc&, bool on) override { origin_marks.push_back(on); }
  void DrawPaperFrame(COrvaneDoc&) override { ++paper_frames; }

  DrawingFileSettings file;
  int use_color = 0;
  int next_color = -1;
  std::vector<int> offered_colors;
  int view_updates = 0, frame_repaints = 0, paper_frames = 0;
  std::vector<bool> origin_marks;
};

// The paper's lower edge lies away from zero and its upper edge elsewhere, so keeping one edge or
// the other gives results the tests can tell apart.
class DrawingSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&h.profile());
    SetDrawingSettingsHost(&host);
    PageSettings& p = h.doc().page_settings();
    p.drawing_scale = 0.01;
    p.paper_size_index = 5;  // A4 landscape
    p.paper_orientation = 0;
    p.paper_width = 297, p.paper_height = 210;
    // The paper origin is the upper edge in drawing units: a height of 210 at 0.01 covers 210 /
    // 0.01 = 21000, and the lower edge of 1000 brings it to 22000.
    p.paper_origin_x = 0, p.paper_origin_y = 1000 + 210 * 100;  // lower edge at 1000
    UpdatePaperFrame(h.doc());
    // The preparation may itself mark the drawing as changed. Clearing the flag here makes later
    // IsModified checks speak of the command alone.
    h.doc().SetModifiedFlag(false);
    host.file.frame_shown = 0;
    cmd = h.Put<CPropDrawing>(kPropertyDSlot);
  }
  // Both globals point into this fixture, so they are cleared while its members still exist;
  // otherwise the next test would start with dangling pointers.
  void TearDown() override {
    SetDrawingSettingsHost(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // The queue is run until idle before the sheet is looked for, so that work posted by the start
  // is finished by then.
  void Start() {
    ASSERT_TRUE(h.app().StartCommand(CPropDrawing::kCommandId, "PROPERTYD", 0, false));
    h.RunUntilIdle();
    ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());
  }
  DrawingSettingsSheet& sheet() { return *cmd->sheet(); }
  ui::DialogModel& page(int index) { return sheet().page(index); }
  // Selects through the tab control as a click does, so the sheet can refuse to leave a page
  // holding a bad value. Callers that depend on the change check current_page.
  void ShowTab(int index) { sheet().UserSelect(kSheetTabs, index); }

  CommandHarness h;
  FakeHost host;
  CPropDrawing* cmd = nullptr;
};

TEST_F(DrawingSettingsTest, ShowsTheDrawingsSettingsOnItsPages) {
  h.doc().page_settings().origin_x = 12.5;
  h.doc().page_settings().origin_mark = 1;
  // The host keeps the comment in CP932 while the page shows UTF-8, so the text is set in one
  // encoding and expected in the other.
  host.file.comment = platform::Utf8ToCp932("一階");
  host.file.frame_color = 0x123456;
  Start();
  EXPECT_EQ(sheet().caption(), "図面設定");
  EXPECT_EQ(sheet().Control(kSheetTabs).items,
            (std::vector<std::string>{"用紙", "原点と枠", "ｽﾃｲﾀｽとｺﾒﾝﾄ", "ﾕｰｻﾞｰ設定ﾌﾟﾛﾊﾟﾃｨ"}));
  EXPECT_EQ(sheet().current_page(), 0);
  // Scales appear as denominators: the stored 0.01 is shown as 1 / 0.01 = 100.
  EXPECT_EQ(page(0).Text(kScaleCombo), "100");
  EXPECT_EQ(page(0).Text(kAnnotationCombo), "100");
  EXPECT_EQ(page(0).Control(kScaleCombo).items.size(), 20u);
  EXPECT_EQ(page(0).Control(kAnnotationCombo).items.back(), "5000");
  EXPECT_EQ(page(0).Selection(kPaperList), 5);
  EXPECT_EQ(page(0).Text(kWidth), "297");
  EXPECT_TRUE(page(0).Checked(kLandscape));
  EXPECT_EQ(page(1).Text(kSheetOriginX), "12.5");
  EXPECT_TRUE(page(1).Checked(kSheetShowOrigin));
  EXPECT_FALSE(page(1).Checked(kSheetShowFrame));
  // The colour control carries its value as decimal text, so 0x123456 is expected as 1193046.
  EXPECT_EQ(page(1).Text(kSheetFrameColor), std::to_string(0x123456));
  EXPECT_EQ(page(2).Text(kStatusComment), "一階");
  // A drawing never saved has no file facts.
  for (int id : {kStatusCreated, kStatusModified, kStatusSize, kStatusFileName, kStatusFolder})
    EXPECT_EQ(page(2).Text(id), "") << id;
  EXPECT_EQ(page(2).Text(kStatusLive), std::to_string(h.doc().live_count()));
}

TEST_F(DrawingSettingsTest, StatusShowsTheFilesFacts) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_propertyd_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "plan.mpz";
  // The temporary stream closes at the end of this statement, so all 2048 bytes are on disk before
  // the sheet reads the size.
  std::ofstream(file, std::ios::binary) << std::string(2048, 'x');
  host.file.path = file.string();
  Start();
  EXPECT_EQ(page(2).Text(kStatusFileName), "plan.mpz");
  EXPECT_EQ(page(2).Text(kStatusFolder), folder.string());
  // The size is given in units of 1024 bytes with the exact count beside it: 2048 / 1024 = 2.
  EXPECT_EQ(page(2).Text(kStatusSize), "2KB (2048ﾊﾞｲﾄ)");
  // The times depend on when the test runs, so it is enough that they are filled in.
  EXPECT_FALSE(page(2).Text(kStatusModified).empty());
  EXPECT_FALSE(page(2).Text(kStatusCreated).empty());
  h.DialogCancel();
  std::filesystem::remove_all(folder);
}

TEST_F(DrawingSettingsTest, PaperControlsFollowTheScaleDialogsRules) {
  Start();
  ui::DialogModel& p = page(0);
  // A table size takes its sizes by orientation.
  p.UserSetChecked(kPortrait, true);
  // A4 landscape is 297 by 210; turning it to portrait exchanges the two.
  EXPECT_EQ(p.Text(kWidth), "210");
  EXPECT_EQ(p.Text(kHeight), "297");
  EXPECT_FALSE(p.Checked(kLandscape));
  // Portrait is still chosen, so A3 comes out as 297 wide and 420 high.
  p.UserSelect(kPaperList, 4);  // A3
  EXPECT_EQ(p.Text(kWidth), "297");
  EXPECT_EQ(p.Text(kHeight), "420");
  // Typing a size selects the free size and disables the orientation.
  p.UserSetText(kWidth, "500");
  // Index 0 is the free size. It has no table entry to turn, which is why the orientation buttons
  // go grey and their icon disappears.
  EXPECT_EQ(p.Selection(kPaperList), 0);
  EXPECT_FALSE(p.Enabled(kPortrait));
  EXPECT_FALSE(p.Visible(kPaperOrientationIcon));
  // The drawing scale is copied into the annotation scale.
  p.UserSetText(kScaleCombo, "50");
  EXPECT_EQ(p.Text(kAnnotationCombo), "50");
}

TEST_F(DrawingSettingsTest, OkAppliesEveryPageAndKeepsThePapersLowerEdge) {
  Start();
  page(0).UserSelect(kPaperList, 4);  // A3 landscape
  // The drawing scale goes in before the annotation scale, because typing it overwrites the
  // annotation combo. In the other order both would end at 200.
  page(0).UserSetText(kScaleCombo, "200");
  page(0).UserSetText(kAnnotationCombo, "100");
  ShowTab(1);
  page(1).UserSetText(kSheetOriginX, "7.5");
  page(1).UserSetText(kSheetOriginY, "-2");
  page(1).UserSetChecked(kSheetShowFrame, true);
  page(1).UserSetChecked(kSheetUseDrawingColor, true);
  // The colour has to be waiting before the button is pressed, since the host answers the colour
  // dialog at once.
  host.next_color = 0xff;
  page(1).PressButton(kSheetFrameColor);
  ShowTab(2);
  // 300 bytes of comment: OK keeps the 255 the drawing's field holds.
  page(2).UserSetText(kStatusComment, std::string(150, 'a') + std::string(50, 'x') + "図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面図面");
  // The limit must not split a character: after 200 single bytes, 55 remain, which hold 27
  // two-byte characters and leave one byte unused, so 254 are stored.
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);

  const PageSettings& s = h.doc().page_settings();
  EXPECT_DOUBLE_EQ(s.drawing_scale, 0.005);
  EXPECT_EQ(s.paper_size_index, 4);
  EXPECT_EQ(s.paper_width, 420);
  EXPECT_EQ(s.paper_height, 297);
  // Paper and scale both changed, so the origin has to be worked out afresh: 297 / 0.005 = 59400,
  // and an upper edge of 60400 keeps the lower one at 1000.
  EXPECT_DOUBLE_EQ(s.paper_origin_y - s.paper_height / s.drawing_scale, 1000);
  // The ratio is the drawing denominator over the annotation denominator, 200 / 100 = 2. The text
  // values must receive the same factor.
  EXPECT_DOUBLE_EQ(s.annotation_ratio, 2.0);
  EXPECT_DOUBLE_EQ(h.doc().text_values().annotation_factor, 2.0);
  EXPECT_EQ(s.origin_x, 7.5);
  EXPECT_EQ(s.origin_y, -2);
  EXPECT_EQ(host.file.frame_shown, 1);
  EXPECT_EQ(host.file.frame_color, 0xff);
  EXPECT_EQ(host.use_color, 1);
  EXPECT_EQ(host.file.comment.size(), 254u);  // 200 + 27 two-byte characters
  EXPECT_TRUE(h.doc().IsModified());
  // At least one repaint is required; the exact number is left open so that an extra one does not
  // break the test.
  EXPECT_GE(host.view_updates, 1);
  EXPECT_GE(host.frame_repaints, 1);
  // OK stores the page that was showing, here the status page, for the next opening.
  EXPECT_EQ(h.profile().GetInt("General", "PropertyDPage", -1), 2);
}

TEST_F(DrawingSettingsTest, UpperLeftPaperOriginStaysWhenSoSet) {
  h.profile().WriteInt("PropertyDrawing", "bPaperOrgUL", 1);
  Start();
  page(0).UserSelect(kPaperList, 4);
  h.DialogOk();
  EXPECT_EQ(h.doc().page_settings().paper_height, 297);
  // With the upper left corner fixed the origin stays at 22000, so the taller paper grows
  // downwards: its lower edge becomes 22000 - 29700 = -7700.
  EXPECT_EQ(h.doc().page_settings().paper_origin_y, 1000 + 210 * 100);
}

TEST_F(DrawingSettingsTest, UpdateAppliesWithoutClosingAndCancelAppliesNothing) {
  // The sheet reads its first page from the profile, so this has to be written before Start.
  h.profile().WriteInt("General", "PropertyDPage", 3);
  Start();
  EXPECT_EQ(sheet().current_page(), 3);
  sheet().property_page().UserSetText(kPropName, "工事名称");
  sheet().property_page().UserSetText(kPropValue, "X");
  sheet().property_page().PressButton(kPropRegister);
  ShowTab(2);
  page(2).UserSetText(kStatusComment, std::string(300, 'c'));
  sheet().PressButton(kSheetUpdate);
  // These characters take one byte each, so the field is filled to its full 255.
  EXPECT_EQ(host.file.comment, std::string(255, 'c'));
  EXPECT_EQ(LoadDrawingPropertySet(h.doc()).size(), 1u);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());

  ShowTab(0);
  page(0).UserSetText(kScaleCombo, "20");
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  // Update had already stored the earlier edits, but the scale typed after it is dropped by
  // Cancel.
  EXPECT_EQ(h.doc().page_settings().drawing_scale, 0.01);
}

TEST_F(DrawingSettingsTest, DenominatorsThatAreNotPositiveNumbersAreRefused) {
  Start();
  for (const char* typed : {"-100", "abc", "0", ""}) {
    // Taken anew on each pass, so that exactly one beep is charged to each refused text.
    const int beeps = h.beeps();
    page(0).UserSetText(kScaleCombo, typed);
    h.DialogOk();
    EXPECT_EQ(h.beeps(), beeps + 1) << typed;
    EXPECT_EQ(h.app().CurrentOptionDialog(), cmd->sheet()) << typed;
    EXPECT_EQ(h.doc().page_settings().drawing_scale, 0.01) << typed;
    // Neither can the page be left.
    ShowTab(1);
    EXPECT_EQ(sheet().current_page(), 0) << typed;
    // The tab control must go back too, or it would mark a page other than the one showing.
    EXPECT_EQ(sheet().Selection(kSheetTabs), 0) << typed;
  }
  EXPECT_FALSE(h.doc().IsModified());
}

// A paper size or an origin that is no finite number: OK, or the origin
// page's pick button, brings the message asking for a number; the sheet
// stays on that page and the drawing is as it was.
TEST_F(DrawingSettingsTest, SizesAndOriginsThatAreNoNumbersAreRefused) {
  struct Refused {
    int page, id;
    const char* typed;
    int button;  // 1 OK, or a button of the page
  };
  // The cases cover infinity, a number that overflows to infinity, plain text, not-a-number and an
  // empty edit. The last one uses the pick button to show that it checks the edits as OK does.
  const Refused refused[] = {
      {0, 130, "inf", 1},          {0, 163, "1e999", 1},
      {0, 130, "abc", 1},          {1, kSheetOriginX, "nan", 1},
      {1, kSheetOriginY, "", 1},   {1, kSheetOriginX, "1e999", kSheetPickOrigin},
  };
  Start();
  for (const Refused& r : refused) {
    ShowTab(r.page);
    ASSERT_EQ(sheet().current_page(), r.page) << r.typed;
    const std::string kept = page(r.page).Text(r.id);
    page(r.page).UserSetText(r.id, r.typed);
    if (r.button == 1) {
      h.DialogOk();
    } else {
      page(r.page).PressButton(r.button);
      h.RunUntilIdle();
    }
    EXPECT_EQ(h.last_message(), "数字を入力してください。") << r.typed;
    ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet()) << r.typed;
    EXPECT_FALSE(cmd->picking_origin()) << r.typed;
    EXPECT_EQ(sheet().current_page(), r.page) << r.typed;
    // Puts the accepted text back; a bad value left here would hold the sheet on this page and
    // spoil the next case.
    page(r.page).UserSetText(r.id, kept);
  }
  // This is a reference into the document, so the check after the final OK sees the new origin
  // through it.
  const PageSettings& s = h.doc().page_settings();
  EXPECT_EQ(s.paper_width, 297);
  EXPECT_EQ(s.paper_height, 210);
  EXPECT_EQ(s.origin_x, 0);
  EXPECT_FALSE(h.doc().IsModified());
  // Numbers then are taken, with a plain OK.
  ShowTab(1);
  page(1).UserSetText(kSheetOriginX, "12.25");
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(s.origin_x, 12.25);
}

TEST_F(DrawingSettingsTest, OriginPickedInTheDrawing) {
  Start();
  ShowTab(1);
  page(1).PressButton(kSheetPickOrigin);
  h.RunUntilIdle();
  EXPECT_TRUE(cmd->picking_origin());
  // The mark is taken off when picking begins and drawn again once the point is given, at the new
  // place.
  EXPECT_EQ(host.origin_marks, std::vector<bool>{false});
  h.ClickAt(300, 400);
  EXPECT_FALSE(cmd->picking_origin());
  // The picked point goes into the drawing at once, without waiting for the sheet's OK.
  EXPECT_EQ(h.doc().page_settings().origin_x, 300);
  EXPECT_EQ(h.doc().page_settings().origin_y, 400);
  EXPECT_EQ(host.origin_marks, (std::vector<bool>{false, true}));
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());
  EXPECT_EQ(sheet().current_page(), 1);
  EXPECT_EQ(page(1).Text(kSheetOriginX), "300");
}

TEST_F(DrawingSettingsTest, PaperFrameMovedByTwoPoints) {
  h.app().settings.GCINEscapeBehavior = 0;
  Start();
  ShowTab(1);
  page(1).PressButton(kSheetMoveFrame);
  h.RunUntilIdle();
  EXPECT_TRUE(cmd->moving_paper());
  // The frame was hidden before, so the command switches it on for the move and has to remember to
  // restore 0 afterwards.
  EXPECT_EQ(host.file.frame_shown, 1);
  EXPECT_EQ(host.paper_frames, 1);
  EXPECT_EQ(h.last_prompt(), "用紙位置移動の基点");

  // Escape at the base point: the sheet again, the frame switch as it was.
  h.Key(command::kKeyEscape);
  EXPECT_FALSE(cmd->moving_paper());
  EXPECT_EQ(host.file.frame_shown, 0);
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());

  page(1).PressButton(kSheetMoveFrame);
  h.RunUntilIdle();
  h.ClickAt(100, 200);
  EXPECT_EQ(cmd->move_step(), 1);
  EXPECT_EQ(h.last_prompt(), "用紙位置移動の目的点");
  // Escape at the target point asks for the base point again.
  h.Key(command::kKeyEscape);
  // Escape goes back one step at a time: from the target to the base point, and from there to the
  // sheet.
  EXPECT_EQ(cmd->move_step(), 0);
  EXPECT_EQ(h.last_prompt(), "用紙位置移動の基点");

  h.ClickAt(100, 200);
  ASSERT_FALSE(h.frame().posted_requests.empty());
  // The posted request is the live one, so writing its world point stands in for moving the
  // cursor.
  command::InputRequest* request = h.frame().posted_requests.back();
  EXPECT_EQ(request->rubber_count, 5);
  EXPECT_EQ(request->rubber_records, cmd->rubber_band().data());
  const double frame_x = geometry::Get(&cmd->rubber_band()[0], geometry::fields::line::x1);
  request->world = {130, 190, 0};
  cmd->UpdateRubberBand();
  request->world = {150, 180, 0};
  cmd->UpdateRubberBand();
  // The shift is measured from the base point, not added up per update: cursor x 130 and then 150
  // against base 100 gives 50, not 30 + 50 = 80.
  EXPECT_DOUBLE_EQ(geometry::Get(&cmd->rubber_band()[0], geometry::fields::line::x1), frame_x + 50);

  h.ClickAt(150, 180);
  const PageSettings& s = h.doc().page_settings();
  EXPECT_EQ(s.paper_origin_x, 50);
  // The move from (100, 200) to (150, 180) is 50 right and 20 down, so the upper edge goes from
  // 22000 to 21980.
  EXPECT_EQ(s.paper_origin_y, 1000 + 210 * 100 - 20);
  EXPECT_DOUBLE_EQ(geometry::Get(&s.paper_frame[0], geometry::fields::line::x1), frame_x + 50);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(host.file.frame_shown, 0);
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());
  // The sheet's own copy of the lower edge must follow to 980. With 1000 still in it, an OK that
  // keeps that edge would push the paper back up by 20.
  EXPECT_EQ(cmd->values().paper_lower_edge, 1000 - 20);
  // The sheet's OK keeps the moved paper.
  h.DialogOk();
  EXPECT_EQ(s.paper_origin_x, 50);
  EXPECT_DOUBLE_EQ(s.paper_origin_y, 1000 + 210 * 100 - 20);

  // A command ended while the frame is moved leaves the frame switch as it was.
  Start();
  page(1).PressButton(kSheetMoveFrame);
  h.RunUntilIdle();
  EXPECT_EQ(host.file.frame_shown, 1);
  // Ends the command without Escape or a second point, so the switch has to be restored by the
  // ending itself.
  cmd->End();
  EXPECT_EQ(host.file.frame_shown, 0);
}

TEST_F(DrawingSettingsTest, PropertiesEditedOnTheLastPageAreStored) {
  // A byte property on the same owner does not appear in the editable list, and storing that list
  // must not delete it.
  h.doc().AddPropertyRecords(kDrawingPropertyOwner, kPropertyBytes, 0, "Raw", "zz", 2, 0);
  Start();
  ShowTab(3);
  PropertyListPage& props = sheet().property_page();
  props.UserSetText(kPropName, "図面番号");
  props.UserSetText(kPropValue, "A-101");
  props.PressButton(kPropRegister);
  h.DialogOk();
  const PropertySetItemArray stored = LoadDrawingPropertySet(h.doc());
  ASSERT_EQ(stored.size(), 1u);
  // The name was typed in UTF-8 but is stored in CP932.
  EXPECT_EQ(stored[0].name, platform::Utf8ToCp932("図面番号"));
  EXPECT_EQ(stored[0].value, "A-101");
  EXPECT_GE(h.doc().FindPropertyWithValue(kDrawingPropertyOwner, "Raw", 0), 0);
  EXPECT_EQ(h.profile().GetInt("General", "PropertyDPage", -1), 3);

  // The next showing opens on the last page with the stored list.
  Start();
  EXPECT_EQ(sheet().current_page(), 3);
  EXPECT_EQ(sheet().property_page().rows().size(), 1u);
  h.DialogCancel();
}

// Without an application host the built-in one keeps the comment and the
// frame settings, and the views are repainted through the application.
TEST(DrawingSettingsBuiltInHost, KeepsTheSettingsAndRepaints) {
  // Counts repaints in place of the host's counters. It is declared before the scope object and
  // therefore outlives it.
  struct CountingApplication : ApplicationForDocument {
    void RepaintMainFrame() override { ++repaints; }
    int repaints = 0;
  } application;
  CommandHarness h;
  ScopedDocumentApplication scope(&application);
  platform::SetAppProfile(&h.profile());
  SetDrawingSettingsHost(nullptr);
  auto* cmd = h.Put<CPropDrawing>(kPropertyDSlot);
  ASSERT_TRUE(h.app().StartCommand(CPropDrawing::kCommandId, "PROPERTYD", 0, false));
  h.RunUntilIdle();
  ASSERT_EQ(h.app().CurrentOptionDialog(), cmd->sheet());
  cmd->sheet()->UserSelect(kSheetTabs, 2);
  cmd->sheet()->page(2).UserSetText(kStatusComment, "保存");
  h.DialogOk();
  EXPECT_GE(application.repaints, 1);
  EXPECT_EQ(GetDrawingSettingsHost().FileSettings(h.doc()).comment, platform::Utf8ToCp932("保存"));
  // There is no fixture teardown here, so the profile pointer is cleared by hand before the
  // harness that owns the profile is destroyed.
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace document
