/*
 * Drives the print-range and paper-move commands through the harness: dialog answers and clicks go
 * in, and prompts, stored values and print settings are checked. A fake access gives every drawing
 * the same settings struct, which belongs to the fixture and so can still be read after the
 * command has ended. Profile and access are process-wide, so they are installed before each test
 * and cleared after it.
 */
#include "commands/print/print_range_commands.h"

#include <gtest/gtest.h>

#include "command/testing/command_harness.h"
#include "document/paper.h"

namespace view::print {
namespace {

using command::testing::CommandHarness;

// Counts redraws instead of painting, and ignores which drawing is asked about.
class FakeAccess : public PrintDrawingAccess {
 public:
  fileio::DrawingSettings* SettingsOf(document::COrvaneDoc&) override { return &settings; }
  void RedrawViews(document::COrvaneDoc&) override { ++redraws; }
  fileio::DrawingSettings settings;
  int redraws = 0;
};

constexpr int kPrangeSlot = 0, kMovePaperSlot = 4;

class RangeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&h.profile());
    SetPrintDrawingAccess(&access);
    document::PageSettings& p = h.doc().page_settings();
    // 420 x 297 divided by 0.01 is 42000 x 29700, so the origin's y of 29700 equals the sheet's
    // height in drawing units.
    p.drawing_scale = 0.01;
    p.paper_width = 420, p.paper_height = 297;
    p.paper_origin_x = 0, p.paper_origin_y = 29700;
    document::UpdatePaperFrame(h.doc());
    // Off at the start, so that both the switch to 1 and the return to 0 can be seen.
    access.settings.frame_shown = 0;
  }
  void TearDown() override {
    // Both globals point at members of this fixture and must not outlast it.
    SetPrintDrawingAccess(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Returns with the dialog open and no point asked for yet. Start only requests the dialog, so
  // the harness has to run until idle before it can be checked.
  CPrintRange* StartRange() {
    auto* cmd = h.Put<CPrintRange>(kPrangeSlot);
    EXPECT_TRUE(h.app().StartCommand(CPrintRange::kCommandId, "PRANGE", 0, false));
    h.RunUntilIdle();
    EXPECT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
    return cmd;
  }
  CommandHarness h;
  FakeAccess access;
};

TEST_F(RangeCommands, FreeRectangleByTwoCornersNormalised) {
  CPrintRange* cmd = StartRange();
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "印刷範囲の１点目を指示");
  h.ClickAt(500, 400);
  EXPECT_EQ(h.last_prompt(), "印刷範囲の２点目を指示");
  // A second corner on the first is refused: the step stays.
  h.ClickAt(500, 400);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(access.settings.print_range_on, 0);
  // Lies below and to the left of the first corner, so the range is right only if the command
  // orders the sides: 100, 200, 500, 400.
  h.ClickAt(100, 200);
  EXPECT_EQ(access.settings.print_range_on, 1);
  EXPECT_EQ(access.settings.print_range[0], 100);
  EXPECT_EQ(access.settings.print_range[1], 200);
  EXPECT_EQ(access.settings.print_range[2], 500);
  EXPECT_EQ(access.settings.print_range[3], 400);
  EXPECT_GT(access.redraws, 0);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(RangeCommands, PaperRectangleAtItsOriginAndScaleZeroRefused) {
  CPrintRange* cmd = StartRange();
  ui::CCommandDialog* d = cmd->dialog();
  d->UserSetChecked(CPrintRange::kPaper, true);
  // Selecting as the user does sets off the paper rule, which fills in the two sizes checked next.
  d->UserSelect(CPrintRange::kPaperList, 4);  // A3
  EXPECT_EQ(d->Text(CPrintRange::kWidth), "420");
  EXPECT_EQ(d->Text(CPrintRange::kHeight), "297");
  d->UserSetPosition(CPrintRange::kOrigin, 4);  // the centre cell
  h.DialogOk({{CPrintRange::kScale, "0"}});
  // Scale 0: beep, and the dialog again.
  EXPECT_EQ(h.app().CurrentOptionDialog(), cmd->dialog());
  h.DialogOk({{CPrintRange::kScale, "100"}});
  EXPECT_EQ(h.last_prompt(), "印刷範囲の位置を指示");
  // A3 at 1/100 is 42000 x 29700. The centre cell puts half of it on each side of the click, hence
  // 21000 and 14850 either way from 0,0.
  h.ClickAt(0, 0);
  const double expect[4] = {-21000, -14850, 21000, 14850};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(access.settings.print_range[i], expect[i]);
  // The values are kept for the next time.
  const PrintRangeValues stored = ReadPrintRangeValues(h.profile());
  EXPECT_EQ(stored.range_type, 1);
  EXPECT_EQ(stored.paper_size, 4);
  EXPECT_EQ(stored.origin, 4);
  // The picker opens on the kept cell next time.
  EXPECT_EQ(StartRange()->dialog()->Control(CPrintRange::kOrigin).position, 4);
}

TEST_F(RangeCommands, SameAsLastDisabledWhileActiveAndRestoresAfterRelease) {
  const double range[4] = {1, 2, 3, 4};
  ApplyPrintRange(&access.settings, range);
  PrintRangeValues v;
  // Stored as the last choice while a range is in force: the dialog has to fall back to the free
  // rectangle.
  v.range_type = 2;
  WritePrintRangeValues(h.profile(), v);
  CPrintRange* cmd = StartRange();
  EXPECT_FALSE(cmd->dialog()->Enabled(CPrintRange::kSameAsLast));
  EXPECT_TRUE(cmd->dialog()->Checked(CPrintRange::kFree));
  h.DialogCancel();
  // Turns the range off but leaves its rectangle recoverable; the repeat below brings back the 3
  // given at the top.
  ReleasePrintRange(&access.settings);
  cmd = StartRange();
  EXPECT_TRUE(cmd->dialog()->Enabled(CPrintRange::kSameAsLast));
  cmd->dialog()->UserSetChecked(CPrintRange::kSameAsLast, true);
  h.DialogOk();
  EXPECT_EQ(access.settings.print_range_on, 1);
  EXPECT_EQ(access.settings.print_range[2], 3);
}

TEST_F(RangeCommands, MovePaperByTwoPointsAndFrameSwitchRestoredHoweverItEnds) {
  const double range[4] = {0, 0, 10, 10};
  ApplyPrintRange(&access.settings, range);
  auto* cmd = h.Put<CPaperPos>(kMovePaperSlot);
  ASSERT_TRUE(h.app().StartCommand(CPaperPos::kCommandId, "MOVEPAPER", 0, false));
  h.RunUntilIdle();
  EXPECT_EQ(access.settings.frame_shown, 1);
  EXPECT_EQ(h.last_prompt(), "用紙位置移動の基点");
  h.ClickAt(100, 100);
  EXPECT_EQ(h.last_prompt(), "用紙位置移動の目的点");
  // The paper moves by target minus base, (200 - 100, 50 - 100) = (100, -50), so its origin goes
  // from 0, 29700 to 100, 29650.
  h.ClickAt(200, 50);
  EXPECT_EQ(h.doc().page_settings().paper_origin_x, 100);
  EXPECT_EQ(h.doc().page_settings().paper_origin_y, 29700 - 50);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(access.settings.frame_shown, 0);
  // An active print range stays where it is.
  EXPECT_EQ(access.settings.print_range[2], 10);

  // Ended by another command half way: the switch is put back too.
  ASSERT_TRUE(h.app().StartCommand(CPaperPos::kCommandId, "MOVEPAPER", 0, false));
  h.RunUntilIdle();
  h.ClickAt(100, 100);
  EXPECT_EQ(access.settings.frame_shown, 1);
  // Only the base point has been given, so the paper must not move: the origin's x keeps the 100
  // of the first move.
  cmd->End();
  EXPECT_EQ(access.settings.frame_shown, 0);
  EXPECT_EQ(h.doc().page_settings().paper_origin_x, 100);
}

}  // namespace
}  // namespace view::print
