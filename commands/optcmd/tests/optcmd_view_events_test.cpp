// The view's display state read and set by plug-ins (168-181), its drafter
// and projection set (183, 187, 189), and the view's searches (195, 196,
// 316, 317).
#include <gtest/gtest.h>

#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"

namespace command::optcmd {
namespace {

using testing::Args;

// Each test starts with a running sample and a fake view whose display state is known. Getters are
// checked against that state, setters by reading it back, and the searches through the log the
// fake picks keep of what they were asked.
class ViewEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
    CommandView::Display& d = view().display;
    // The values are filled in by position, in the order window, client rectangle, scale, inverse
    // scale, paper window, grid pitch, grid origin, grid colour and grid shown.
    d = {{-10, 20, 30, -40}, {0, 400, 640, 0}, {2, 4}, {0.5, 0.25}, {0, 0, 420, 297},
         {500, 250}, {7, 8}, 0x123456, 1};
  }
  command::testing::FakeView& view() { return run.h().view(); }
  testing::OptionCommandHarness run;
};

// Each row names an event, how many doubles it returns and what they must be. The output slots
// start at -99, which no display field holds, so a value that was not written cannot pass.
TEST_F(ViewEvents, GettersReadTheViewsDisplayState) {
  struct Case {
    std::int32_t dispid;
    int count;
    std::vector<double> expected;
  } cases[] = {
      {ORV_OPTCMD_EVENT_GET_VIEW_WINDOW, 4, {-10, 20, 30, -40}},
      {ORV_OPTCMD_EVENT_GET_CLIENT_RECT, 4, {0, 400, 640, 0}},
      {ORV_OPTCMD_EVENT_GET_CLIENT_RECT_TAIL, 1, {0}},
      {ORV_OPTCMD_EVENT_GET_VIEW_SCALE, 2, {2, 4}},
      {ORV_OPTCMD_EVENT_GET_VIEW_INVERSE_SCALE, 2, {0.5, 0.25}},
      {ORV_OPTCMD_EVENT_GET_PAPER_WINDOW, 4, {0, 0, 420, 297}},
      {ORV_OPTCMD_EVENT_GET_GRID_PITCH, 2, {500, 250}},
      {ORV_OPTCMD_EVENT_GET_GRID_ORIGIN, 2, {7, 8}},
  };
  for (const Case& c : cases) {
    Args out;
    for (int i = 0; i < c.count; ++i) out.R8(-99);
    ASSERT_EQ(out.Fire(run, c.dispid), ORV_OPTCMD_DONE) << c.dispid;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out.r8(i), c.expected[i]) << c.dispid << " value " << i;
  }
  // The setting is made different from the view's own 0x123456, so the result tells which of the
  // two the event reads.
  run.h().app().settings.GridColor = 0xABCDEF;
  Args colour;
  colour.I4(-1);
  ASSERT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_GET_GRID_COLOUR), ORV_OPTCMD_DONE);
  EXPECT_EQ(colour.i4(0), 0xABCDEF) << "the setting, not the view's colour";
  Args shown;
  shown.I2(-1);
  ASSERT_EQ(shown.Fire(run, ORV_OPTCMD_EVENT_IS_GRID_SHOWN), ORV_OPTCMD_DONE);
  EXPECT_EQ(shown.i2(0), 1);
}

// All the setters run first and the state is checked once afterwards, so one that overwrote
// another's field would be caught. The grid colour is the exception to the view alone: it goes
// into the application's setting too.
TEST_F(ViewEvents, SettersChangeTheViewAlone) {
  Args pitch;
  pitch.R8(100).R8(200);
  ASSERT_EQ(pitch.Fire(run, ORV_OPTCMD_EVENT_SET_GRID_PITCH), ORV_OPTCMD_DONE);
  Args origin;
  origin.R8(-1).R8(-2);
  ASSERT_EQ(origin.Fire(run, ORV_OPTCMD_EVENT_SET_GRID_ORIGIN), ORV_OPTCMD_DONE);
  Args colour;
  colour.I4(0x00FF00);
  ASSERT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_SET_GRID_COLOUR), ORV_OPTCMD_DONE);
  Args shown;
  // -1 instead of 1 shows that the switch is not reduced to 0 or 1 on its way into the display.
  shown.I2(-1);
  ASSERT_EQ(shown.Fire(run, ORV_OPTCMD_EVENT_SHOW_GRID), ORV_OPTCMD_DONE);
  Args kind;
  kind.I4(7);
  ASSERT_EQ(kind.Fire(run, ORV_OPTCMD_EVENT_SET_PROJECTION), ORV_OPTCMD_DONE);
  const CommandView::Display& d = view().display;
  EXPECT_EQ(d.grid_pitch[0], 100);
  EXPECT_EQ(d.grid_pitch[1], 200);
  EXPECT_EQ(d.grid_origin[1], -2);
  EXPECT_EQ(d.grid_colour, 0x00FF00u);
  EXPECT_EQ(run.h().app().settings.GridColor, 0x00FF00u) << "the setting follows";
  EXPECT_EQ(d.grid_shown, -1) << "stored as given";
  EXPECT_EQ(d.window[0], -10) << "the window stays";
  EXPECT_EQ(view().projection, 7);
  // None of these events repaints, so a new grid is not drawn just because it was set.
  EXPECT_EQ(view().invalidations, 0) << "no repaint";
}

// The switch compares on and off, not the numbers: with the drafter on, 5 asks for nothing new,
// while 0 turns it off and a following -1 turns it on again. The angle has no such comparison.
TEST_F(ViewEvents, TheDrafterIsSwitchedOnlyOnAChangeAndTurnedAlways) {
  view().drafter = true;
  view().drafter_angle = 30;
  view().drafter_mode = 1;
  struct Step {
    std::int32_t dispid;
    double value;
    // The count is a running total over all the steps, so a step that should do nothing repeats
    // the number before it.
    std::size_t calls;  // drafter calls after the step
  } steps[] = {
      {ORV_OPTCMD_EVENT_SWITCH_DRAFTER, 5, 0},  // already on
      {ORV_OPTCMD_EVENT_SWITCH_DRAFTER, 0, 1},
      {ORV_OPTCMD_EVENT_SWITCH_DRAFTER, 0, 1},  // already off
      {ORV_OPTCMD_EVENT_SWITCH_DRAFTER, -1, 2},
      {ORV_OPTCMD_EVENT_SET_DRAFTER_ANGLE, 45, 3},
      {ORV_OPTCMD_EVENT_SET_DRAFTER_ANGLE, 45, 4},  // the same angle still goes through
  };
  for (const Step& s : steps) {
    Args a;
    if (s.dispid == ORV_OPTCMD_EVENT_SWITCH_DRAFTER) a.I2(static_cast<std::int16_t>(s.value));
    else a.R8(s.value);
    ASSERT_EQ(a.Fire(run, s.dispid), ORV_OPTCMD_DONE);
    EXPECT_EQ(view().drafter_calls.size(), s.calls) << s.dispid << " " << s.value;
  }
  // A recorded call holds angle, mode and on. Switching replaces the third and takes the other two
  // from the view.
  EXPECT_EQ(view().drafter_calls[0], (std::array<double, 3>{30, 1, 0})) << "angle and mode kept, on as given";
  EXPECT_EQ(view().drafter_calls[1][2], -1) << "switched on with the value given";
  // The drafter was switched on with -1, yet the angle event passes 1: it sends the view's on
  // state, not the value once given.
  EXPECT_EQ(view().drafter_calls[2], (std::array<double, 3>{45, 1, 1})) << "mode and on kept";
}

TEST_F(ViewEvents, WithoutTheViewNothingIsReadOrChanged) {
  run.command().session().view_bound = false;
  Args window;
  // The outputs are preset, so the test can tell that a call with nothing bound leaves the
  // plug-in's variables alone.
  window.R8(-99).R8(-99).R8(-99).R8(-99);
  EXPECT_EQ(window.Fire(run, ORV_OPTCMD_EVENT_GET_VIEW_WINDOW), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(window.r8(0), -99);
  Args pitch;
  pitch.R8(1).R8(1);
  EXPECT_EQ(pitch.Fire(run, ORV_OPTCMD_EVENT_SET_GRID_PITCH), ORV_OPTCMD_NOTHING_BOUND);
  Args colour;
  colour.I4(5);
  EXPECT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_SET_GRID_COLOUR), ORV_OPTCMD_NOTHING_BOUND);
  Args on;
  on.I2(1);
  EXPECT_EQ(on.Fire(run, ORV_OPTCMD_EVENT_SWITCH_DRAFTER), ORV_OPTCMD_NOTHING_BOUND);
  Args pick;
  pick.R8(0).R8(0).I4(3).I4(3).I2(1).I4(0).I4(-7);
  EXPECT_EQ(pick.Fire(run, ORV_OPTCMD_EVENT_PICK_ENTITY_ALL), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(pick.i4(6), -7);
  EXPECT_EQ(view().display.grid_pitch[0], 500);
  // The grid colour setting belongs to the application and not to the view, but without a view it
  // must stay as it was all the same.
  EXPECT_NE(run.h().app().settings.GridColor, 5u);
  EXPECT_TRUE(view().drafter_calls.empty());
}

TEST_F(ViewEvents, PicksPassTheirFiltersToTheViewsSearches) {
  command::testing::FakePicks& picks = view().picks_script;
  // The script places entity 4 at exactly (10, 20); a search at any other point finds nothing.
  picks.nearest[{10, 20}] = {0xFFFFFFFF, {{4, 1.0}}};
  Args all;
  // The filters carry extra high bits on purpose: 0x10003 must arrive as 3 and 0x20001 as 1. The
  // start index must not be cut, since 0x30000 would become 0 and entity 4 would be found.
  all.R8(10).R8(20).I4(0x10003).I4(0x20001).I2(1).I4(0x30000).I4(-7);
  ASSERT_EQ(all.Fire(run, ORV_OPTCMD_EVENT_PICK_ENTITY_ALL), ORV_OPTCMD_DONE);
  EXPECT_EQ(all.i4(6), -1) << "from start index 0x30000 nothing is left";
  Args in_view;
  in_view.R8(10).R8(20).I4(3).I4(0xFFFF).I2(1).I4(0).I2(9).I4(-7);
  ASSERT_EQ(in_view.Fire(run, ORV_OPTCMD_EVENT_PICK_ENTITY_IN_VIEW), ORV_OPTCMD_DONE);
  EXPECT_EQ(in_view.i4(7), 4);
  Args nearest;
  nearest.I4(0x12).R8(10).R8(20).I4(2).I4(1).I2(0).I4(0).I4(-7);
  ASSERT_EQ(nearest.Fire(run, ORV_OPTCMD_EVENT_FIND_NEAREST_ENTITY), ORV_OPTCMD_DONE);
  EXPECT_EQ(nearest.i4(7), 4);
  Args scan;
  scan.I4(0x12).R8(11).R8(20).I4(2).I4(1).I2(0).I4(0).I2(0x40).I4(-7);
  ASSERT_EQ(scan.Fire(run, ORV_OPTCMD_EVENT_SCAN_NEAREST_ENTITY), ORV_OPTCMD_DONE);
  EXPECT_EQ(scan.i4(8), -1) << "nothing at (11, 20)";

  using Search = command::testing::FakePicks::Search;
  // Searches that found nothing are logged too, so the entries line up one to one with the four
  // events in the order fired.
  ASSERT_EQ(picks.searches_asked.size(), 4u);
  struct Expected {
    // The first two events have no argument for this value, and 0xFFFFFFFF is passed for them; the
    // other two hand on their own first argument, 0x12.
    std::uint32_t first;
    int state, lock, tolerance, start;
    std::uint32_t expand;
  } expected[] = {
      {0xFFFFFFFF, 3, 1, 1, 0x30000, 0},  // low 16 bits of the two I4, the start whole
      {0xFFFFFFFF, 3, -1, 1, 0, 0},       // 0xFFFF as 16 bits is -1; the last I2 is not read
      {0x12, 2, 1, 0, 0, 0},              // 196 expands nothing
      {0x12, 2, 1, 0, 0, 0x40},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const Search& s = picks.searches_asked[i];
    EXPECT_EQ(s.first, expected[i].first) << i;
    EXPECT_EQ(s.state_filter, expected[i].state) << i;
    EXPECT_EQ(s.lock_filter, expected[i].lock) << i;
    EXPECT_EQ(s.check_tolerance, expected[i].tolerance) << i;
    EXPECT_EQ(s.start_index, expected[i].start) << i;
    EXPECT_EQ(s.expand_mask, expected[i].expand) << i;
  }
  EXPECT_EQ(picks.searches_asked[0].p.x, 10);
  EXPECT_EQ(picks.searches_asked[3].p.x, 11);
}

}  // namespace
}  // namespace command::optcmd
