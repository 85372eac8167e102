#include <gtest/gtest.h>

#include "commands/draw/line_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/attribute_tables.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;

struct Segment {
  double x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};
std::vector<Segment> Lines(DrawHarness& h) {
  std::vector<Segment> out;
  for (const geometry::PrimitiveRecord* r : h.Live()) {
    EXPECT_EQ(r->type(), geometry::OBJ_LINE);
    out.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
  }
  return out;
}

CLine* Running(DrawHarness& h) { return dynamic_cast<CLine*>(h.app().current_command()); }

TEST(LineCommand, FirstAndNextStepsAskWithTheBandInTheCurrentPen) {
  DrawHarness h;
  h.doc().current_attributes().color = 3;
  h.doc().current_attributes().ltype = 2;
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  CLine* cmd = Running(h);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->request().prompt, "線分の始点");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint2D);
  EXPECT_EQ(cmd->request().point_input, 1);
  EXPECT_EQ(cmd->request().shape, command::kShapeNone);

  h.ClickAt(10, 20);
  const command::InputRequest& r = cmd->request();
  EXPECT_EQ(h.last_prompt(), "線分の中点");
  EXPECT_EQ(r.shape, command::kShapeLine2D);
  EXPECT_DOUBLE_EQ(r.anchor2d.x, 10);
  EXPECT_DOUBLE_EQ(r.anchor2d.y, 20);
  EXPECT_EQ(r.document, &h.doc());
  const std::uint32_t colour =
      h.doc().color_table()[3].Get<std::uint32_t>(document::color_entry::kColor);
  EXPECT_EQ(r.pen2.color, colour);
  EXPECT_EQ(r.pen2.style, 1);  // line type 2 is dashed
  EXPECT_EQ(r.pen2.width, 0);
  EXPECT_EQ(h.records(), 0);
}

// With "PolylineMode" the next segment starts at the end just placed;
// without it every segment needs its own first point.
TEST(LineCommand, PolylineModeChainsTheSegments) {
  struct Case {
    int polyline_mode;
    std::vector<Segment> expected;
    const char* prompt;
  };
  const Case cases[] = {
      {1, {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}, "線分の中点"},
      {0, {{0, 0, 10, 0}, {10, 10, 0, 10}}, "線分の始点"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polyline_mode);
    DrawHarness h;
    h.app().settings.PolylineMode = c.polyline_mode;
    ASSERT_TRUE(h.Start(CLine::kCommandId));
    const int steps_before = h.undo_steps();
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}}) h.ClickAt(x, y);
    EXPECT_EQ(Lines(h), c.expected);
    EXPECT_EQ(h.undo_steps(), steps_before + static_cast<int>(c.expected.size()));
    EXPECT_EQ(h.last_prompt(), c.prompt);
    // Undo takes back only the last segment.
    h.doc().OnEditUndo();
    std::vector<Segment> kept = c.expected;
    kept.pop_back();
    EXPECT_EQ(Lines(h), kept);
  }
}

TEST(LineCommand, TwoClicksOnOnePointAddAZeroLengthLine) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  h.ClickAt(5, 5);
  h.ClickAt(5, 5);
  EXPECT_EQ(Lines(h), (std::vector<Segment>{{5, 5, 5, 5}}));
}

// Right button or Escape steps back from the second point and keeps the
// lines; at the first point it ends the command.
TEST(LineCommand, RightButtonAndEscapeStepBackThenEnd) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    DrawHarness h;
    ASSERT_TRUE(h.Start(CLine::kCommandId));
    auto back = [&] {
      if (escape) h.Key(command::kKeyEscape);
      else h.ClickAt(50, 50, 2);
    };
    h.ClickAt(0, 0);
    h.ClickAt(20, 0);
    back();
    ASSERT_NE(Running(h), nullptr);
    EXPECT_EQ(Running(h)->step(), 0);
    EXPECT_EQ(h.last_prompt(), "線分の始点");
    EXPECT_EQ(Lines(h), (std::vector<Segment>{{0, 0, 20, 0}}));
    h.ClickAt(30, 30);  // a new first point, not joined to the last line
    h.ClickAt(40, 30);
    EXPECT_EQ(Lines(h), (std::vector<Segment>{{0, 0, 20, 0}, {30, 30, 40, 30}}));
    back();
    back();
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(Lines(h).size(), 2u);
  }
}

// Other answers (Enter on an empty prompt line) change nothing, and the
// command still takes the next click.
TEST(LineCommand, OtherKeysChangeNothing) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  h.ClickAt(0, 0);
  h.Key(command::kKeyEnter);
  ASSERT_NE(Running(h), nullptr);
  EXPECT_EQ(Running(h)->step(), 1);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
  h.ClickAt(0, 8);
  EXPECT_EQ(Lines(h), (std::vector<Segment>{{0, 0, 0, 8}}));
}

// A typed coordinate answers a step like a click.
TEST(LineCommand, TypedCoordinateEndsTheSegment) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  h.ClickAt(10, 10);
  h.Type("15,0");
  EXPECT_EQ(Lines(h), (std::vector<Segment>{{10, 10, 25, 10}}));
}

TEST(LineCommand, FullStoreEndsWithItsMessageAndKeepsTheLines) {
  DrawHarness h;
  h.LimitStore(1);
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(20, 0);
  ASSERT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Lines(h), (std::vector<Segment>{{0, 0, 10, 0}}));
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
}

// The band follows the current colour and line type at the next move.
TEST(LineCommand, BandPenFollowsTheCurrentColourAtTheNextMove) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CLine::kCommandId));
  h.ClickAt(0, 0);
  CLine* cmd = Running(h);
  h.doc().current_attributes().color = 5;
  h.doc().current_attributes().ltype = 3;
  const std::uint32_t before = cmd->request().pen2.color;
  cmd->UpdateRubberBand();
  const std::uint32_t colour =
      h.doc().color_table()[5].Get<std::uint32_t>(document::color_entry::kColor);
  EXPECT_NE(before, colour);
  EXPECT_EQ(cmd->request().pen2.color, colour);
  EXPECT_EQ(cmd->request().pen2.style, 2);  // line type 3 is dotted
}

// The keyword typed on the command line starts the command, in any case.
TEST(LineCommand, TypedKeywordStartsIt) {
  DrawHarness h;
  EXPECT_TRUE(h.app().ExecuteTypedCommand("line"));
  h.RunUntilIdle();
  ASSERT_NE(Running(h), nullptr);
  EXPECT_EQ(h.last_prompt(), "線分の始点");
}

}  // namespace
}  // namespace commands::draw::testing
