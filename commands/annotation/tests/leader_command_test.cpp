#include "commands/annotation/leader_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "command/testing/command_harness.h"
#include "commands/annotation/arrow_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/layer/attribute_list.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

std::string Text(int id) { return std::string(platform::MessageText(id)); }

class LeaderCommandTest : public ::testing::Test {
 protected:
  LeaderCommandTest() { Reset(); }
  ~LeaderCommandTest() override { platform::SetAppProfile(nullptr); }

  void Reset() {
    platform::SetAppProfile(nullptr);
    harness_.reset();
    harness_ = std::make_unique<draw::testing::DrawHarness>();
    RegisterAnnotationCommands();
    h().app().CreateCommands();
    platform::SetAppProfile(&h().profile());
  }
  draw::testing::DrawHarness& h() { return *harness_; }
  CLeader* Running() { return dynamic_cast<CLeader*>(h().app().current_command()); }
  LeaderDialogBase* Dialog() {
    return dynamic_cast<LeaderDialogBase*>(h().app().CurrentOptionDialog());
  }
  void Int(const char* key, int v) { h().profile().WriteInt("Leader", key, v); }
  void Double(const char* key, double v) { h().app().WriteProfileDouble("Leader", key, v); }
  // A classic leader at a fixed 45 degrees, the shelf reaching the cursor,
  // no mark and no text.
  void Plain(int mode = 0) {
    Int("Mode", mode);
    Int("AngleFlag", 1);
    Double("Angle", 45);
    Int("LengthFlag", 0);
    Int("ArrowFlag", 0);
    Int("TextFlag", 0);
    Int("AtribL", 0);
    Int("AtribT", 0);
  }
  // A text "AB", and the lines and the text given attributes of their own,
  // off the current ones (layer 2, colour 6, line type 3, width 1) and off
  // each other.
  void OwnAttributes() {
    document::CurrentAttributes& current = h().doc().current_attributes();
    current.layer = 2, current.color = 6, current.ltype = 3, current.width = 1;
    Int("TextFlag", 1);
    h().profile().WriteString("Leader", "Text", "AB");
    Int("AtribL", 1);
    Int("LLayer", 7), Int("LColor", 3), Int("LLtype", 5), Int("LWidth", 4);
    Int("AtribT", 1);
    Int("TLayer", 9), Int("TColor", 5), Int("TWidth", 2);
  }
  CLeader* Start(bool ok = true) {
    EXPECT_TRUE(h().app().OnMenuCommand(CLeader::kCommandId));
    h().RunUntilIdle();
    if (ok) h().DialogOk();
    return Running();
  }
  // OK pressed in the dialog: its checks run.
  void PressOk() {
    Dialog()->PressButton(1);
    h().RunUntilIdle();
  }
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* r : h().Live()) n += r->type() == type;
    return n;
  }
  const PrimitiveRecord* First(int type) {
    for (const PrimitiveRecord* r : h().Live())
      if (r->type() == type) return r;
    return nullptr;
  }

  std::unique_ptr<draw::testing::DrawHarness> harness_;
};

TEST_F(LeaderCommandTest, FixedAngleTakesTwoClicksAndOneUndoStep) {
  Plain();
  Int("ArrowFlag", 1);
  Int("MarkType", 0);
  Double("ArrowLength", 100);
  Double("ArrowAngle", 60);
  Int("TextFlag", 1);
  h().profile().WriteString("Leader", "Text", "AB");
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h().last_prompt(), Text(43280));
  const int steps = h().undo_steps();
  h().ClickAt(0, 0);
  EXPECT_EQ(h().last_prompt(), Text(43281));
  EXPECT_NE(cmd->request().rubber_records, nullptr);
  EXPECT_EQ(cmd->request().free_direction, 1);
  // The band follows the cursor.
  h().MoveTo(300, 100);
  EXPECT_NEAR(Get(&cmd->PreviewRecords[0], line::x2), 100, 1e-9);
  h().ClickAt(500, 200);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 5);  // two segments, three head lines
  EXPECT_EQ(Count(geometry::OBJ_TEXT), 1);
  const PrimitiveRecord* first = First(geometry::OBJ_LINE);
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(Get(first, line::x2), 200, 1e-9);
  EXPECT_NEAR(Get(first, line::y2), 200, 1e-9);
  // The text stands on the shelf, which runs on under it.
  const PrimitiveRecord* shelf = h().Live()[1];
  const PrimitiveRecord* text = First(geometry::OBJ_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_GT(cmd->TextWidth, 0);
  EXPECT_NEAR(Get(shelf, line::x2), 500 + cmd->TextWidth, 1e-6);
  EXPECT_EQ(Get(text, geometry::fields::text::genten), 0);
  EXPECT_NEAR(Get(text, geometry::fields::text::x), 500, 1e-6);
  // The next leader is asked at once; Undo takes the whole leader back.
  EXPECT_EQ(h().last_prompt(), Text(43280));
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
}

TEST_F(LeaderCommandTest, FreeAngleTakesThreeClicksAndTheRightButtonStepsBack) {
  Plain();
  Int("AngleFlag", 0);
  Int("LengthFlag", 1);
  Double("Length", 100);
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  EXPECT_EQ(h().last_prompt(), Text(43282));
  h().ClickAt(100, 200);
  EXPECT_EQ(h().last_prompt(), Text(43281));
  EXPECT_EQ(cmd->Step, 2);
  EXPECT_EQ(cmd->request().input_kind, command::kKindSelect);  // only the side counts
  // Right in step 2: back to the bend with the start kept.
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->Step, 1);
  EXPECT_EQ(h().last_prompt(), Text(43282));
  EXPECT_DOUBLE_EQ(cmd->StartPoint.x, 0);
  h().ClickAt(100, 200);
  h().ClickAt(-500, 900);
  ASSERT_EQ(Count(geometry::OBJ_LINE), 2);
  const PrimitiveRecord* shelf = h().Live()[1];
  EXPECT_NEAR(Get(shelf, line::x1), 100, 1e-9);
  EXPECT_NEAR(Get(shelf, line::x2), 0, 1e-9);  // length 100 to the left
  // Right in step 1 drops the leader; at step 0 the dialog comes back.
  h().ClickAt(0, 0);
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->Step, 0);
  EXPECT_TRUE(cmd->PreviewRecords.empty());
  h().ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(LeaderCommandTest, ShiftSnapsAFreeAngleAndCtrlTakesTheCursorUnsnapped) {
  Plain();
  Int("AngleFlag", 0);
  Int("LengthFlag", 1);
  Double("IncrementA", 15);
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  h().view().snap_answers.push_back({10, 10, 0});
  h().ClickAt(0, 0);
  EXPECT_DOUBLE_EQ(cmd->StartPoint.x, 10);
  h().ClickAt(0, 0, 2);
  // Ctrl: the pixel position, not the snapped point.
  h().view().snap_answers.push_back({10, 10, 0});
  h().ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(cmd->StartPoint.x, 0);
  EXPECT_DOUBLE_EQ(cmd->StartPoint.y, 0);
  const double d37 = 37 * M_PI / 180;
  h().MoveTo(100 * std::cos(d37), 100 * std::sin(d37), command::kFlagShift);
  EXPECT_NEAR(cmd->LeaderAngle, 30, 1e-9);
  h().MoveTo(100 * std::cos(d37), 100 * std::sin(d37));
  EXPECT_NEAR(cmd->LeaderAngle, 37, 1e-9);
}

TEST_F(LeaderCommandTest, FigureModeAddsTheLeaderWithItsPackage) {
  for (int length : {2, 5000}) {
    SCOPED_TRACE(length);
    Reset();
    Plain(1);
    Int("TextFlag", 1);
    Int("TextRect", 1);
    Int("ArrowFlag", 1);
    Int("MarkType_O", 3);
    Double("ArrowSize1", 50);
    Double("ArrowSize2", 0);
    // A long text (typed or from a file) is held whole.
    h().profile().WriteString("Leader", "Text", std::string(length, 'A'));
    CLeader* cmd = Start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->StartMarkKind, 8);
    const int steps = h().undo_steps();
    h().ClickAt(0, 0);
    h().MoveTo(200, 100);
    h().ClickAt(300, 100);
    EXPECT_EQ(h().undo_steps(), steps + 1);
    ASSERT_EQ(h().Live().size(), 2u);
    const PrimitiveRecord* leader = h().Live()[0];
    const PrimitiveRecord* package = h().Live()[1];
    ASSERT_EQ(leader->type(), geometry::OBJ_LEADER);
    ASSERT_EQ(package->type(), geometry::OBJ_PACKAGE);
    EXPECT_EQ(Get(package, geometry::fields::package::packageid), 4);
    EXPECT_EQ(Get(leader, document::lead::refno), Get(package, geometry::fields::package::refno));
    EXPECT_EQ(Get(leader, document::lead::leadid), 2);
    EXPECT_EQ(Get(leader, document::lead::arrowstyle1), 8);
    EXPECT_DOUBLE_EQ(Get(leader, document::lead::sa2), 50);
    h().doc().OnEditUndo();
    EXPECT_TRUE(h().Live().empty());
  }
}

TEST_F(LeaderCommandTest, ContinuedGroupsTakeTheNextFreeNumber) {
  h().doc().current_attributes().group = 5;
  h().doc().AddLine(0, 0, 1, 1, 0, 0);
  h().doc().current_attributes().group = 6;
  h().doc().AddLine(0, 0, 1, 2, 0, 0);
  h().doc().current_attributes().group = 0;
  Plain();
  Int("Group", 1);
  Int("GroupCont", 1);
  Int("GroupNo", 5);
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(500, 200);
  EXPECT_EQ(cmd->settings.GroupNo, 7);
  EXPECT_EQ(h().Live().back()->group(), 7);
}

// A classic leader with a filled triangle at its start and a text, its
// lines and its text each given attributes of their own that differ from
// the current ones and from each other: every line, the triangle and each
// of its sides take the line attributes, the text the text attributes (its
// line type always 1), and all of them the dialog's group.
TEST_F(LeaderCommandTest, ClassicLinesMarkAndTextTakeTheirOwnAttributesAndTheGroup) {
  Plain();
  Int("ArrowFlag", 1);
  Int("MarkType", 2);
  Double("ArrowLength", 100);
  Double("ArrowAngle", 30);
  OwnAttributes();
  Int("Group", 1), Int("GroupCont", 0), Int("GroupNo", 8);
  ASSERT_NE(Start(), nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(500.5, 200.25);
  struct Want {
    int layer, color, ltype, width;
  };
  const Want lines{7, 3, 5, 4}, text{9, 5, 1, 2};
  std::map<int, int> seen;
  for (const PrimitiveRecord* head : h().Live()) {
    ++seen[head->type()];
    const bool is_text = head->type() == geometry::OBJ_TEXT;
    const Want& w = is_text ? text : lines;
    const int members = head->type() == geometry::OBJ_POLYLINE ? head->nrec() : 1;
    for (int i = 0; i < members; ++i) {
      const PrimitiveRecord& r = head[i];
      SCOPED_TRACE(::testing::Message() << "type " << head->type() << " record " << i);
      EXPECT_EQ(r.layer(), w.layer);
      EXPECT_EQ(r.color(), w.color);
      EXPECT_EQ(r.ltype(), w.ltype);
      EXPECT_EQ(r.width(), w.width);
      EXPECT_EQ(r.group(), 8);
    }
  }
  EXPECT_EQ(seen[geometry::OBJ_LINE], 2);
  EXPECT_EQ(seen[geometry::OBJ_POLYLINE], 1);
  EXPECT_EQ(seen[geometry::OBJ_TEXT], 1);
}

// A figure leader in a rectangle frame with a text, the lines and the text
// given attributes of their own: the leader's text takes the text colour
// and width and line type 1; the package's lines take the line attributes,
// and its copy of the text the text colour and width with the leader's
// layer and line type, as the package gives every copied text.
TEST_F(LeaderCommandTest, FigureLinesAndTextTakeTheirOwnAttributesInLeaderAndPackage) {
  Plain(1);
  OwnAttributes();
  Int("TextRect", 1);
  ASSERT_NE(Start(), nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(500.5, 200.25);
  ASSERT_EQ(h().Live().size(), 2u);
  const PrimitiveRecord* leader = h().Live()[0];
  const PrimitiveRecord* package = h().Live()[1];
  ASSERT_EQ(leader->type(), geometry::OBJ_LEADER);
  ASSERT_EQ(package->type(), geometry::OBJ_PACKAGE);
  struct Want {
    int layer, color, ltype, width;
  };
  const Want lines{7, 3, 5, 4};
  struct Case {
    const PrimitiveRecord* head;
    Want text;
    bool draws;  // the package draws the frame's four sides and the segments
  } cases[] = {{leader, {7, 5, 1, 2}, false}, {package, {7, 5, 5, 2}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "in " << int(c.head->type()));
    int texts = 0, drawn_lines = 0;
    for (int i = 1; i < c.head->nrec();) {
      const PrimitiveRecord& r = c.head[i];
      const bool is_text = r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
      i += is_text ? std::max(1, geometry::RecordStep(r)) : 1;
      if (!is_text && r.type() != geometry::OBJ_LINE) continue;
      SCOPED_TRACE(::testing::Message() << "record type " << int(r.type()));
      (is_text ? texts : drawn_lines) += 1;
      const Want& w = is_text ? c.text : lines;
      EXPECT_EQ(r.layer(), w.layer);
      EXPECT_EQ(r.color(), w.color);
      EXPECT_EQ(r.ltype(), w.ltype);
      EXPECT_EQ(r.width(), w.width);
    }
    EXPECT_EQ(texts, 1);
    if (c.draws) EXPECT_GE(drawn_lines, 5);
    else EXPECT_EQ(drawn_lines, 0);
  }
}

TEST_F(LeaderCommandTest, FiguresWithoutLineAttributesKeepTheCurrentGroup) {
  h().doc().current_attributes().group = 3;
  Plain(1);
  Int("Group", 1);
  Int("GroupNo", 9);
  ASSERT_NE(Start(), nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(500, 200);
  const PrimitiveRecord* leader = First(geometry::OBJ_LEADER);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->group(), 3);
}

TEST_F(LeaderCommandTest, AFullDrawingEndsTheCommand) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Reset();
    Plain(mode);
    // Room for one line: the first segment goes in, the shelf does not.
    h().LimitStore(1);
    ASSERT_NE(Start(), nullptr);
    h().ClickAt(0, 0);
    h().ClickAt(500, 200);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(h().last_message(), Text(43283));
    EXPECT_EQ(h().Live().size(), mode == 0 ? 1u : 0u);
  }
}

TEST_F(LeaderCommandTest, BuffersThatCannotBeHadEndTheCommand) {
  Plain();
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  cmd->set_buffer_limit_for_testing(4);
  h().ClickAt(0, 0);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), Text(43283));
}

TEST_F(LeaderCommandTest, ZeroLengthPiecesAreNotCommitted) {
  // Angle 0: the bend is the start point; the first segment has no length.
  Plain();
  Double("Angle", 0);
  Int("ArrowFlag", 1);
  Int("MarkType", 1);
  Double("ArrowLength", 100);
  Double("ArrowAngle", 60);
  ASSERT_NE(Start(), nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(500, 200);
  // The shelf (cut back to the head's base) and the three head lines.
  EXPECT_EQ(Count(geometry::OBJ_LINE), 4);
  const PrimitiveRecord* shelf = h().Live()[0];
  EXPECT_NEAR(Get(shelf, line::x1), 100, 1e-9);
  EXPECT_NEAR(Get(shelf, line::x2), 500, 1e-9);
}

// ----- The option hand-off

TEST_F(LeaderCommandTest, RequestsAreServedInOrderAndSettingsWaitForTheChecks) {
  Plain();
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  // A refused angle, then a length taken from the drawing: the dialog
  // closes unchecked, so nothing is written yet.
  ASSERT_TRUE(h().DialogPageSetText(kLeaderAngle, "-9e307"));
  ASSERT_TRUE(h().DialogPagePress(kLeaderPickLength));
  EXPECT_EQ(h().app().reference_prompt(0), Text(51421));
  EXPECT_EQ(h().app().GetProfileDouble("Leader", "Angle", 0), 45);  // nothing written
  h().ClickAt(0, 0);
  h().ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->settings.Length, 50);
  EXPECT_EQ(cmd->settings.LengthFlag, 1);
  EXPECT_NE(h().app().GetProfileDouble("Leader", "Length", 0), 50);
  // The angle is still refused at OK; fixed, OK writes and starts input.
  PressOk();
  EXPECT_EQ(h().last_message(), Text(43284));
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(h().DialogPageSetText(kLeaderAngle, "30"));
  PressOk();
  EXPECT_EQ(h().app().GetProfileDouble("Leader", "Length", 0), 50);
  EXPECT_EQ(h().app().GetProfileDouble("Leader", "Angle", 0), 30);
  EXPECT_EQ(h().last_prompt(), Text(43280));
}

TEST_F(LeaderCommandTest, AngleRequestWinsAndACancelledMeasureChangesNothing) {
  Plain();
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  // Two requests at once: the angle comes first, the other is dropped.
  static_cast<LeaderPage*>(Dialog()->page(0))->requests.PickLength = 1;
  ASSERT_TRUE(h().DialogPagePress(kLeaderPickAngle));
  EXPECT_EQ(h().app().reference_prompt(0), Text(51428));
  EXPECT_EQ(h().app().reference_prompt(1), Text(51429));
  h().ClickAt(0, 0);
  h().ClickAt(0, 10);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->settings.Angle, 90);
  ASSERT_TRUE(h().DialogPagePress(kLeaderPickLength));
  const double length = cmd->settings.Length;
  h().ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->settings.Length, length);
  EXPECT_FALSE(cmd->requests.Any());
}

TEST_F(LeaderCommandTest, PickedTextReplacesTheSelection) {
  const int text = h().doc().AddText("XY", 100, 100, 0);
  const int empty = h().doc().AddText("", 300, 300, 0);
  ASSERT_GE(text, 0);
  Plain();
  Int("TextFlag", 1);
  h().profile().WriteString("Leader", "Text", "ABCDEF");
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_TRUE(h().DialogSelectTab(1));
  LeaderTextPage* page = dynamic_cast<LeaderTextPage*>(Dialog()->page(1));
  ASSERT_NE(page, nullptr);
  page->UserSetEditSelection(kLeaderText, 2, 4);
  ASSERT_TRUE(h().DialogPagePress(kLeaderPickText));
  // Nothing there: a beep and the pick again.
  const int beeps = h().beeps();
  h().ClickAt(500, 500);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  h().view().picks_script.texts[command::testing::FakePicks::At({100, 100})] = text;
  h().ClickAt(100, 100);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->settings.Text, "ABXYEF");
  // A text of nothing changes nothing, and the dialog still comes back.
  ASSERT_TRUE(h().DialogPagePress(kLeaderPickText));
  ASSERT_GE(empty, 0);
  h().view().picks_script.texts[command::testing::FakePicks::At({300, 300})] = empty;
  h().ClickAt(300, 300);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->settings.Text, "ABXYEF");
}

TEST_F(LeaderCommandTest, TextStyleFromTheDrawingAndTheSizeDialog) {
  h().doc().current_attributes().color = 4;
  const int text = h().doc().AddText("ABC", 100, 100, 7);
  const int not_a_text = h().doc().AddLine(0, 0, 10, 0, 0, 0);
  Plain();
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  // 1077: the style and attributes of a picked text.
  Dialog()->PressButton(kTextAttrRefButton);
  h().RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  h().view().picks_script.texts[command::testing::FakePicks::At({100, 100})] = text;
  h().ClickAt(100, 100);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->settings.TColor, 4);
  EXPECT_EQ(cmd->ReferenceRequest, 0);
  // A pick whose record yields no text changes nothing; the dialog comes
  // back all the same.
  Dialog()->PressButton(kTextAttrRefButton);
  h().RunUntilIdle();
  h().view().picks_script.texts[command::testing::FakePicks::At({5, 0})] = not_a_text;
  h().ClickAt(5, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->settings.TColor, 4);
  // A height measured from the size dialog; OK stores the style and the
  // option dialog comes back where it stood.
  h().doc().page_settings().drawing_scale = 1;
  Dialog()->PressButton(kTextSizeButton);
  h().RunUntilIdle();
  ASSERT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  cmd->size_dialog()->PressButton(text::kPickHeight);
  h().RunUntilIdle();
  h().ClickAt(0, 0);
  h().ClickAt(30, 40);
  ASSERT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  h().DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->place_on_show);
  EXPECT_DOUBLE_EQ(text::StyleDouble(Dialog()->TextStyle, text::style_field::kHeight), 50);
  TextStyle stored{};
  ReadTextStyleProfile(h().profile(), &stored, "Leader", "TextStyle ");
  EXPECT_DOUBLE_EQ(text::StyleDouble(stored, text::style_field::kHeight), 50);
}

TEST_F(LeaderCommandTest, MeasuredValuesGoToTheirSettings) {
  const struct {
    int mode, button, plotsize;
    double scale;
    int points;
    double LeaderSettings::*value;
    double want;
    int LeaderSettings::*flag;
  } cases[] = {
      {0, kLeaderPickLength, 0, 1, 2, &LeaderSettings::Length, 50, &LeaderSettings::LengthFlag},
      {0, kLeaderPickLength, 1, 0.01, 2, &LeaderSettings::Length, 0.5, nullptr},
      {0, kLeaderPickArrowLength, 0, 1, 2, &LeaderSettings::ArrowLength, 50, nullptr},
      {1, kLeaderPickArrowSize1, 0, 1, 2, &LeaderSettings::ArrowSize1, 50, nullptr},
      {1, kLeaderPickArrowSize2, 0, 1, 2, &LeaderSettings::ArrowSize2, 50, nullptr},
      {0, kLeaderPickArrowAngle, 0, 1, 3, &LeaderSettings::ArrowAngle, 90, nullptr},
      {0, kLeaderPickBaseAngle, 0, 1, 2, &LeaderSettings::BaseAngle, 90,
       &LeaderSettings::BaseAngleFlag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Reset();
    h().doc().page_settings().drawing_scale = c.scale;
    Plain(c.mode);
    Int("Plotsize", c.plotsize);
    Int("BaseAngleFlag", 0);
    Int("ArrowFlag", 1);
    CLeader* cmd = Start(false);
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(h().DialogPagePress(c.button));
    if (c.points == 3) {
      EXPECT_EQ(h().app().reference_prompt(0), Text(51427));
      h().ClickAt(0, 0);
      h().ClickAt(10, 0);
      h().ClickAt(0, 10);
    } else {
      h().ClickAt(0, 0);
      h().ClickAt(c.value == &LeaderSettings::BaseAngle ? 0 : 30, 40);
    }
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_NEAR(cmd->settings.*c.value, c.want, 1e-9);
    if (c.flag) EXPECT_EQ(cmd->settings.*c.flag, 1);
    EXPECT_FALSE(cmd->requests.Any());
  }
}

TEST_F(LeaderCommandTest, AttributesAndGroupsFromAPickedPrimitive) {
  h().doc().current_attributes().color = 5;
  h().doc().current_attributes().width = 3;
  h().doc().current_attributes().group = 12;
  const int picked = h().doc().AddLine(0, 0, 100, 0, 0, 0);
  const struct {
    int button, tab;
    int LeaderSettings::*member;
    int want;
  } cases[] = {
      {kLeaderPickLineAttr, 0, &LeaderSettings::LColor, 5},
      {kLeaderPickTextAttr, 1, &LeaderSettings::TWidth, 3},
      {kLeaderPickGroup, 0, &LeaderSettings::GroupNo, 12},
  };
  Plain();
  Int("TextFlag", 1);  // the text page's controls are live
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(h().DialogSelectTab(c.tab));
    ASSERT_TRUE(h().DialogPagePress(c.button));
    // Nothing under the cursor: a beep and the pick again.
    const int beeps = h().beeps();
    h().ClickAt(500, 500);
    EXPECT_EQ(h().beeps(), beeps + 1);
    EXPECT_EQ(Dialog(), nullptr);
    h().view().picks[{50, 1000}] = picked;
    h().ClickAt(50, 0);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(cmd->settings.*c.member, c.want);
    h().view().picks.clear();
  }
}

TEST_F(LeaderCommandTest, DrafterTurnsTheShelfAndTheText) {
  Plain();
  Int("TextFlag", 1);
  h().profile().WriteString("Leader", "Text", "AB");
  h().view().drafter = true;
  h().view().drafter_angle = 30;
  CLeader* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  EXPECT_DOUBLE_EQ(cmd->EffectiveBaseAngle, 30);
  h().ClickAt(300, 400);
  ASSERT_EQ(Count(geometry::OBJ_LINE), 2);
  const PrimitiveRecord* shelf = h().Live()[1];
  const double dx = Get(shelf, line::x2) - Get(shelf, line::x1);
  const double dy = Get(shelf, line::y2) - Get(shelf, line::y1);
  // Along the drafter (either way along it).
  EXPECT_NEAR(std::fmod(std::atan2(dy, dx) * 180 / M_PI + 360, 180), 30, 1e-6);
  const PrimitiveRecord* text = First(geometry::OBJ_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_DOUBLE_EQ(Get(text, geometry::fields::text::kaiten), 30);
}

TEST_F(LeaderCommandTest, WithoutTheDialogInputStartsAtOnceAndTheRightButtonEnds) {
  Plain();
  ASSERT_TRUE(h().StartMenuWithoutDialog(CLeader::kCommandId));
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h().last_prompt(), Text(43280));
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(Running(), nullptr);
}

TEST_F(LeaderCommandTest, ModeSwitchAndSubDialogsReopenWhereTheyShould) {
  Plain();
  CLeader* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kClassicLeaderMode);
  Dialog()->PressButton(kSwitchModeButton);
  h().RunUntilIdle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kFigureLeaderMode);
  EXPECT_TRUE(Dialog()->place_on_show);
  EXPECT_EQ(h().profile().GetInt("Leader", "Mode", -1), kClassicLeaderMode);
  // The attribute list: the dialog comes back where its template puts it.
  AttributeSet& set = h().app().settings.AttribSets[2];
  set.layer = 9, set.color = 6, set.line_type = 3, set.width = 2;
  ASSERT_TRUE(h().DialogPagePress(kLeaderListLineAttr));
  auto* list = dynamic_cast<layer::CAttribListDlg*>(h().app().CurrentOptionDialog());
  ASSERT_NE(list, nullptr);
  list->list.chosen_row = 2;
  h().DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_FALSE(Dialog()->place_on_show);
  EXPECT_EQ(cmd->settings.LColor, 6);
  EXPECT_EQ(Dialog()->values.LLayer, 9);
  // The text-size dialog: Cancel reopens the option dialog in place.
  Dialog()->PressButton(kTextSizeButton);
  h().RunUntilIdle();
  ASSERT_NE(cmd->size_dialog(), nullptr);
  EXPECT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  h().DialogCancel();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kFigureLeaderMode);
  EXPECT_TRUE(Dialog()->place_on_show);
  h().DialogOk();
  EXPECT_EQ(h().profile().GetInt("Leader", "Mode", -1), kFigureLeaderMode);
  EXPECT_EQ(h().last_prompt(), Text(43280));
}

// The leader's bend and end keep to the drawing of its start: a point
// typed (or an arrow-key distance) while another drawing's window is
// active is refused with the error beep, and the leader finished in its
// own window is the one drawn there without the detour, record for record.
TEST_F(LeaderCommandTest, LaterPointsTypedInAnotherDrawingsWindowAreRefused) {
  std::vector<PrimitiveRecord> records[2];
  for (int detour = 0; detour < 2; ++detour) {
    SCOPED_TRACE(detour ? "with the detour" : "plain");
    Reset();
    Plain();
    Int("AngleFlag", 0);
    Int("TextFlag", 1);
    h().profile().WriteString("Leader", "Text", "AB");
    CLeader* cmd = Start();
    ASSERT_NE(cmd, nullptr);
    h().Type("*100.5,200.25");
    for (const char* next : {"*300.75,420.5", "*-250.25,420.5"}) {
      if (detour) h().ExpectTypedInOtherWindowRefused();
      h().Type(next);
    }
    EXPECT_EQ(Count(geometry::OBJ_LINE), 2);
    EXPECT_EQ(h().other_doc().used_count(), 0);
    records[detour].assign(h().doc().records(), h().doc().records() + h().doc().used_count());
  }
  ASSERT_EQ(records[1].size(), records[0].size());
  for (std::size_t i = 0; i < records[0].size(); ++i)
    EXPECT_EQ(std::memcmp(&records[1][i], &records[0][i], sizeof(PrimitiveRecord)), 0) << "record " << i;
}

}  // namespace
}  // namespace commands::annotation
