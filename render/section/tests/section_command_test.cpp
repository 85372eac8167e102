/*
 * Drives the partial rendering command through the command harness with clicks, typed corners and
 * dialog input. The fixture replaces the window functions: the client rectangle is always 800 by
 * 600, and the opener records what it receives instead of opening anything. The tests then compare
 * the recorded rectangles, the prompts, the dialog texts and the profile.
 */
#include "render/section/section_command.h"

#include <gtest/gtest.h>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace render {
namespace {

using command::testing::CommandHarness;

// Gives -1 when no slot carries the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

struct Opened {
  PixelBox section;
  bool match;
};

class SectionCommandTest : public ::testing::Test {
 protected:
  SectionCommandTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CRaytraceSection>(SlotOf("RAYTRACESECTION"));
    SectionWindows windows;
    windows.client_rect = [](command::CommandView*) { return PixelBox{0, 0, 800, 600}; };
    windows.open = [this](command::CommandView*, document::COrvaneDoc* doc, const PixelBox& s,
                          bool match) {
      // A refusal returns before recording, so opened stays empty in the failure case.
      if (!can_open) return false;
      opened.push_back({s, match});
      return doc != nullptr;
    };
    SetSectionWindows(windows);
  }
  ~SectionCommandTest() override {
    // The opener captures this fixture and the profile belongs to its harness, so both globals are
    // reset before either goes away.
    SetSectionWindows({});
    platform::SetAppProfile(nullptr);
  }
  // Null when the menu command is refused or when the current command is of another class.
  CRaytraceSection* Open() {
    if (!h.app().OnMenuCommand(CRaytraceSection::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CRaytraceSection*>(h.app().current_command());
  }
  // Client pixel (x, y) of the harness view.
  void Click(int x, int y, int button = 1) { h.Click(x, y, button); }

  CommandHarness h;
  std::vector<Opened> opened;
  bool can_open = true;
};

TEST_F(SectionCommandTest, TwoPointsOpenTheWindowAtOnceWithTheRectangleAsPicked) {
  CRaytraceSection* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
  Click(300, 200);
  EXPECT_EQ(h.last_prompt(), "矩形範囲の終点を指示");
  ASSERT_NE(h.app().current_request(), nullptr);
  EXPECT_EQ(h.app().current_request()->shape, command::kShapeRectangle);
  // Leftwards: passed on as picked, the window normalises it.
  Click(100, 250);
  // Without a right click the dialog stays out of the way and the second point is enough.
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].section.left, 300);
  EXPECT_EQ(opened[0].section.top, 200);
  EXPECT_EQ(opened[0].section.right, 100);
  EXPECT_EQ(opened[0].section.bottom, 250);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

// Either corner may be typed (absolute, relative to the corner before, or
// at the drawing origin) or clicked; a click is the pixel pressed even where
// the view's snap finds nothing or would move it. The harness view shows
// drawing point (x, y) at pixel (x, 1000 - y).
TEST_F(SectionCommandTest, TypedCornersAreThePixelsShowingThemAndClicksStayUnsnapped) {
  struct Corner {
    const char* typed;  // nullptr: a click at (x, y)
    int x, y;
  };
  // A leading * makes typed values absolute: *300,800 lies at pixel (300, 1000 - 800) = (300,
  // 200). In the relative row, the click at pixel (40, 60) is drawing point (40, 940); adding
  // 50,-20 gives (90, 920), which shows at pixel (90, 80).
  struct Row {
    const char* what;
    Corner first, second;
    PixelBox expected;
  } rows[] = {
      {"both typed", {"*300,800", 0, 0}, {"*100,750", 0, 0}, {300, 200, 100, 250}},
      {"clicked, then typed relative", {nullptr, 40, 60}, {"50,-20", 0, 0}, {40, 60, 90, 80}},
      {"typed, then clicked", {"*10,990", 0, 0}, {nullptr, 500, 400}, {10, 10, 500, 400}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows share one fixture, so the record of the row before has to go.
    opened.clear();
    ASSERT_NE(Open(), nullptr);
    for (const Corner& c : {row.first, row.second}) {
      if (c.typed) {
        h.Type(c.typed);
      } else {
        Click(c.x, c.y);
      }
    }
    ASSERT_EQ(opened.size(), 1u) << h.last_prompt();
    EXPECT_EQ(opened[0].section.left, row.expected.left);
    EXPECT_EQ(opened[0].section.top, row.expected.top);
    EXPECT_EQ(opened[0].section.right, row.expected.right);
    EXPECT_EQ(opened[0].section.bottom, row.expected.bottom);
    EXPECT_EQ(h.app().current_command(), nullptr);
  }

  // A strict snap that finds nothing, and one that would move the point.
  h.app().settings.StrictSnap = 1;
  h.view().snap_finds = false;
  opened.clear();
  ASSERT_NE(Open(), nullptr);
  Click(70, 80);
  h.view().snap_finds = true;
  // If this answer were used, the second corner would land on the drawing origin, which shows at
  // pixel (0, 1000), and not at bottom 180.
  h.view().snap_answers.push_back({0, 0, 0});
  Click(170, 180);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].section.left, 70);
  EXPECT_EQ(opened[0].section.bottom, 180);
}

// Covers both sides of the clipping: -50 and 2000 lie outside the view and come back as 0 and 800,
// while 20 lies inside and stays. Bottom is not stored at all, so it takes the view's 600.
TEST_F(SectionCommandTest, RightClickShowsTheStoredRectangleClippedToTheView) {
  h.profile().WriteInt("RaytraceSection", "Left", -50);
  h.profile().WriteInt("RaytraceSection", "Top", 20);
  h.profile().WriteInt("RaytraceSection", "Right", 2000);
  h.profile().WriteInt("RaytraceSection", "Window", 1);
  CRaytraceSection* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // A right click at the end point goes back to the base point first.
  Click(10, 10);
  // The command is at the end point here, so this click only steps back; the next one, at the base
  // point, opens the dialog.
  Click(10, 10, 2);
  EXPECT_EQ(cmd->step(), 0);
  Click(10, 10, 2);
  CRaytraceSectionDlg& d = cmd->dialog();
  ASSERT_EQ(h.app().CurrentOptionDialog(), &d);
  EXPECT_EQ(d.Text(kSectionLeft), "0");
  EXPECT_EQ(d.Text(kSectionTop), "20");
  EXPECT_EQ(d.Text(kSectionRight), "800");
  EXPECT_EQ(d.Text(kSectionBottom), "600");
  EXPECT_TRUE(d.Checked(kSectionMatchWindow));
  h.DialogOk({{kSectionRight, "400"}});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].section.right, 400);
  EXPECT_TRUE(opened[0].match);
  EXPECT_EQ(h.profile().GetInt("RaytraceSection", "Right", 0), 400);
  // The clipped 0 has replaced the stored -50, because OK saves the rectangle as the dialog showed
  // it.
  EXPECT_EQ(h.profile().GetInt("RaytraceSection", "Left", -1), 0);
}

TEST_F(SectionCommandTest, PickingFromTheDialogReopensItWithThePickedCorners) {
  CRaytraceSection* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  Click(5, 5, 2);
  cmd->dialog().PressButton(kSectionPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "矩形範囲の基点を指示");
  Click(30, 40);
  Click(130, 90);
  ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  // Corners picked on the dialog's request only fill its fields; the window waits for OK.
  EXPECT_TRUE(opened.empty());
  // The button itself stored the whole view, 0 to 800 and 0 to 600, so 30 and 90 can only come
  // from the picked corners, not from the profile.
  EXPECT_EQ(cmd->dialog().Text(kSectionLeft), "30");
  EXPECT_EQ(cmd->dialog().Text(kSectionBottom), "90");
  h.DialogOk();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].section.right, 130);
}

TEST_F(SectionCommandTest, NoWindowIsReportedAndCancelEnds) {
  // The handler gets a document but returns false, which must show the same message as having no
  // document.
  can_open = false;
  ASSERT_NE(Open(), nullptr);
  Click(1, 1);
  Click(50, 50);
  EXPECT_EQ(h.last_message(), "ドキュメントのポインタが取得できませんでした。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  // The failed run has ended its command, so a new one can start; this time the dialog is
  // cancelled and nothing may reach the opener.
  ASSERT_NE(Open(), nullptr);
  Click(1, 1, 2);
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace render
