#include "commands/document/scale_origin_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "command/testing/command_harness.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using command::testing::CommandHarness;

constexpr int kOriginSlot = 3, kScaleSetSlot = 8;

// The harness's profile serves the application profile for the test.
struct ProfileScope {
  explicit ProfileScope(platform::Profile& profile) { platform::SetAppProfile(&profile); }
  ~ProfileScope() { platform::SetAppProfile(nullptr); }
};

struct RepaintCounter : ApplicationForDocument {
  void RepaintMainFrame() override { ++count; }
  int count = 0;
};

// The menu item's id starts SCALESET.
void StartScaleSet(CommandHarness& h) {
  ASSERT_TRUE(h.app().OnCommandMessage(CScaleSet::kCommandId));
  h.RunUntilIdle();
}

TEST(ScaleSetCommand, ShowsAppliesAndRefuses) {
  CommandHarness h;
  ProfileScope scope(h.profile());
  PageSettings& p = h.doc().page_settings();
  p.drawing_scale = 0.01;
  p.paper_size_index = 5;
  p.paper_width = 297, p.paper_height = 210, p.paper_origin_y = 1000;
  auto* cmd = h.Put<CScaleSet>(kScaleSetSlot);
  RepaintCounter repaints;
  ScopedDocumentApplication application(&repaints);
  StartScaleSet(h);
  ASSERT_EQ(h.app().current_command(), cmd);
  ui::CCommandDialog* dialog = h.app().CurrentOptionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kScaleCombo), "100");
  EXPECT_EQ(dialog->Text(CScaleSet::kPaperWidth), "297");
  EXPECT_EQ(dialog->Selection(CScaleSet::kPaperList), 5);

  // A negative denominator is refused with a beep; the dialog comes back.
  const int beeps = h.beeps();
  h.DialogOk({{kScaleCombo, "-100"}});
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(p.drawing_scale, 0.01);
  ASSERT_EQ(h.app().current_command(), cmd);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(kScaleCombo), "-100");

  // A3 landscape at 1/100 keeps the sheet's lower edge.
  h.app().CurrentOptionDialog()->UserSelect(CScaleSet::kPaperList, 4);
  h.DialogOk({{kScaleCombo, "100"},
              {kAnnotationCombo, "100"},
              {CScaleSet::kPaperWidth, "420"},
              {CScaleSet::kPaperHeight, "297"}});
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(p.paper_size_index, 4);
  EXPECT_DOUBLE_EQ(p.paper_origin_y, 1000 + (297 - 210) * 100);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(repaints.count, 1);  // the refused value repainted nothing

  // Cancel changes nothing; with "bPaperOrgUL" the upper-left corner stays.
  StartScaleSet(h);
  h.DialogCancel();
  EXPECT_EQ(p.paper_width, 420);
  h.profile().WriteInt("PropertyDrawing", "bPaperOrgUL", 1);
  StartScaleSet(h);
  h.DialogOk({{kScaleCombo, "50"}, {kAnnotationCombo, "50"}});
  EXPECT_DOUBLE_EQ(p.drawing_scale, 0.02);
  EXPECT_DOUBLE_EQ(p.paper_origin_y, 1000 + (297 - 210) * 100);
}

// A paper size that is no finite number: the message asks for a number,
// the dialog stays and the sheet is as it was; numbers then are taken.
TEST(ScaleSetCommand, APaperSizeThatIsNoNumberIsRefused) {
  const std::pair<int, const char*> refused[] = {
      {CScaleSet::kPaperWidth, "inf"},  {CScaleSet::kPaperHeight, "1e999"},
      {CScaleSet::kPaperWidth, "nan"},  {CScaleSet::kPaperHeight, "abc"},
      {CScaleSet::kPaperWidth, ""},     {CScaleSet::kPaperHeight, "297mm"}};
  for (const auto& [id, text] : refused) {
    CommandHarness h;
    ProfileScope scope(h.profile());
    PageSettings& p = h.doc().page_settings();
    p.paper_width = 297, p.paper_height = 210;
    auto* cmd = h.Put<CScaleSet>(kScaleSetSlot);
    StartScaleSet(h);
    ui::CCommandDialog* dialog = h.app().CurrentOptionDialog();
    ASSERT_NE(dialog, nullptr);
    h.DialogOk({{id, text}});
    EXPECT_EQ(h.last_message(), "数字を入力してください。") << text;
    ASSERT_EQ(h.app().current_command(), cmd) << text;
    ASSERT_EQ(h.app().CurrentOptionDialog(), dialog) << text;
    EXPECT_TRUE(dialog->window_exists()) << text;
    EXPECT_EQ(p.paper_width, 297) << text;
    EXPECT_EQ(p.paper_height, 210) << text;
    h.DialogOk({{CScaleSet::kPaperWidth, "420.5"}, {CScaleSet::kPaperHeight, "297.25"}});
    EXPECT_EQ(h.app().current_command(), nullptr) << text;
    EXPECT_EQ(p.paper_width, 420.5) << text;
    EXPECT_EQ(p.paper_height, 297.25) << text;
  }
}

TEST(ScaleSetCommand, PaperControlsFollowTheUsersChanges) {
  CommandHarness h;
  ProfileScope scope(h.profile());
  h.Put<CScaleSet>(kScaleSetSlot);
  StartScaleSet(h);
  ui::CCommandDialog* d = h.app().CurrentOptionDialog();
  ASSERT_NE(d, nullptr);
  const std::vector<std::string> denominators{"1",   "2",   "3",   "4",    "5",    "10",   "20",
                                              "30",  "40",  "50",  "100",  "200",  "300",  "400",
                                              "500", "1000", "2000", "3000", "4000", "5000"};
  EXPECT_EQ(d->Control(kScaleCombo).items, denominators);
  EXPECT_EQ(d->Control(kAnnotationCombo).items, denominators);
  d->UserSelect(CScaleSet::kPaperList, 5);  // A4
  d->UserSetChecked(CScaleSet::kPortrait, true);
  EXPECT_EQ(d->Text(CScaleSet::kPaperWidth), "210");
  EXPECT_EQ(d->Text(CScaleSet::kPaperHeight), "297");
  EXPECT_TRUE(d->Enabled(CScaleSet::kLandscape));
  d->UserSetText(CScaleSet::kPaperHeight, "300");
  EXPECT_EQ(d->Selection(CScaleSet::kPaperList), 0);
  EXPECT_FALSE(d->Enabled(CScaleSet::kPortrait));
  d->UserSetText(kScaleCombo, "30");
  EXPECT_EQ(d->Text(kAnnotationCombo), "30");
  h.DialogOk();
  const PageSettings& p = h.doc().page_settings();
  EXPECT_EQ(p.paper_size_index, 0);
  EXPECT_EQ(p.paper_width, 210);
  EXPECT_EQ(p.paper_height, 300);
  EXPECT_DOUBLE_EQ(p.drawing_scale, 1.0 / 30);
  EXPECT_DOUBLE_EQ(p.annotation_ratio, 1.0);
}

// Started with no drawing window active (the ray-trace window's menu), it
// has no drawing: it beeps and ends, no dialog left to wait for; in the
// drawing's window it shows its dialog again.
TEST(ScaleSetCommand, WithoutADrawingWindowItBeepsAndEnds) {
  CommandHarness h;
  ProfileScope scope(h.profile());
  h.Put<CScaleSet>(kScaleSetSlot);
  h.app().SetActiveCommandView(nullptr);
  const std::size_t beeps = h.user().beeps.size();
  StartScaleSet(h);
  EXPECT_EQ(h.app().current_command(), nullptr) << "SCALESET runs on with nothing to set";
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.user().beeps.size(), beeps + 1);
  h.app().SetActiveCommandView(&h.view());
  StartScaleSet(h);
  EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
}

TEST(OriginCommand, TypedPickedAndCancelled) {
  CommandHarness h;
  PageSettings& p = h.doc().page_settings();
  p.origin_x = 5, p.origin_y = 6, p.origin_mark = 0;
  auto* cmd = h.Put<COrigin>(kOriginSlot);
  ASSERT_TRUE(h.Start(COrigin::kCommandId));
  ASSERT_EQ(h.app().current_command(), cmd);
  EXPECT_EQ(p.origin_mark, 1);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(COrigin::kOriginX), "5");

  // "図面(&Z)" closes the dialog and asks for a point.
  h.app().CurrentOptionDialog()->PressButton(COrigin::kTakeFromDrawing);
  h.RunUntilIdle();
  EXPECT_TRUE(cmd->picking());
  // The command's own prompt stands, not the point input's.
  ASSERT_FALSE(h.frame().prompts.empty());
  EXPECT_EQ(h.frame().prompts.back(), "参照する座標を指示");
  h.ClickAt(300, 400);
  EXPECT_FALSE(cmd->picking());
  EXPECT_EQ(p.origin_x, 300);
  EXPECT_EQ(p.origin_y, 400);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(COrigin::kOriginX), "300");

  // Cancel restores the origin the command began with.
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(p.origin_x, 5);
  EXPECT_EQ(p.origin_y, 6);
  EXPECT_EQ(p.origin_mark, 0);

  // Typed values with OK are kept.
  ASSERT_TRUE(h.Start(COrigin::kCommandId));
  h.DialogOk({{COrigin::kOriginX, "12.5"}, {COrigin::kOriginY, "-3"}});
  EXPECT_EQ(p.origin_x, 12.5);
  EXPECT_EQ(p.origin_y, -3);
  EXPECT_TRUE(h.doc().IsModified());

  // Digits typed full-width through the input method are the number they show.
  ASSERT_TRUE(h.Start(COrigin::kCommandId));
  h.DialogOk({{COrigin::kOriginX, "１２．５"}, {COrigin::kOriginY, "－３"}});
  EXPECT_EQ(p.origin_x, 12.5);
  EXPECT_EQ(p.origin_y, -3);
}

// A field that is no finite number, with OK or with "図面(&Z)": the message
// asks for a number, the dialog stays with the origin as it was, and the
// next OK with numbers is a plain one.
TEST(OriginCommand, AFieldThatIsNoNumberIsRefused) {
  const char* refused[] = {"inf", "nan", "1e999", "2e3x", "", "１２ｘ"};
  for (const char* text : refused) {
    for (const bool from_drawing : {false, true}) {
      CommandHarness h;
      PageSettings& p = h.doc().page_settings();
      p.origin_x = 5, p.origin_y = 6;
      h.Put<COrigin>(kOriginSlot);
      ASSERT_TRUE(h.Start(COrigin::kCommandId));
      ui::CCommandDialog* d = h.app().CurrentOptionDialog();
      ASSERT_NE(d, nullptr);
      d->UserSetText(COrigin::kOriginY, text);
      if (from_drawing) {
        d->PressButton(COrigin::kTakeFromDrawing);
        h.RunUntilIdle();
      } else {
        h.DialogOk();
      }
      EXPECT_EQ(h.last_message(), "数字を入力してください。") << text;
      ASSERT_EQ(h.app().CurrentOptionDialog(), d) << text;
      EXPECT_TRUE(d->window_exists()) << text;
      EXPECT_EQ(p.origin_y, 6) << text;
      h.DialogOk({{COrigin::kOriginY, "-3.25"}});
      EXPECT_EQ(h.app().current_command(), nullptr) << text;
      EXPECT_EQ(p.origin_x, 5) << text;
      EXPECT_EQ(p.origin_y, -3.25) << text;
    }
  }
}

}  // namespace
}  // namespace document
