// Input steps posted (3) and run inside the plug-in's call (221), and the
// selection run inside its call (222).
#include <gtest/gtest.h>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "geometry/primitive_record.h"
#include "view/print/print_drawing_access.h"

namespace command::optcmd {
namespace {

using testing::Args;

// Each test gets a fresh harness in which the sample plug-in is registered in slot 0 and already
// running, so an event fired through Args reaches a live command. What an event stored is read
// from the command's Request. Whether the plug-in was called back is read from the call log, where
// 0x60030002 marks the answer to a posted step.
class StepEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both are fatal assertions: when one fails here, gtest skips the test body, so no test works
    // on a command that never started.
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
  }
  // A step with `prompt`: point entry 1, drag 0, kind 0x10002 (16 bits: 2),
  // shape 14, pens (0xFF, 2, 3) and (0xFF00, 0, 1), markers 7, 8, 9,
  // anchors (1, 2, 3) and (4, 5, 6), final event 1, polling 0, drag image 0.
  static void Step(Args& args, const std::string& prompt) {
    // Args are positional, so the order and type of these calls form the event's argument list: 6
    // values here, 9 for pens and markers, then 6 doubles and 3 shorts, 24 in all. Moving or
    // retyping one shifts the meaning of those after it.
    args.Str(prompt).I2(1).I2(0).I4(0x10002).I4(14).I4(99);
    args.I4(0xFF).I4(2).I4(3).I4(0xFF00).I4(0).I4(1).I4(7).I4(8).I4(9);
    args.R8(1).R8(2).R8(3).R8(4).R8(5).R8(6).I2(1).I2(0).I2(0);
  }
  testing::OptionCommandHarness run;
};

// Posting only fills the request and returns; the answer comes later, as a separate call into the
// plug-in once a view is clicked. The fields checked come from different places in the argument
// list, so a shifted argument shows up.
TEST_F(StepEvents, APostedStepTakesItsArgumentsAndWaitsForTheView) {
  Args step;
  Step(step, "始点");
  ASSERT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_POST_INPUT_STEP), ORV_OPTCMD_DONE);
  const InputRequest& r = run.command().Request;
  EXPECT_EQ(r.prompt, "始点");
  EXPECT_EQ(r.point_input, 1);
  EXPECT_EQ(r.input_kind, 2) << "the low 16 bits of the I4";
  EXPECT_EQ(r.shape, 14);
  EXPECT_EQ(r.pen1.color, 0xFFu);
  EXPECT_EQ(r.pen1.style, 2);
  EXPECT_EQ(r.pen2.width, 1);
  EXPECT_EQ(r.markers[2], 9);
  EXPECT_EQ(r.anchor3d.z, 3);
  EXPECT_EQ(r.second_anchor3d.x, 4);
  // The first anchor (1, 2, 3) also fills the 2D anchor, so the same y, 2, is expected here.
  EXPECT_EQ(r.anchor2d.y, 2);
  EXPECT_EQ(r.final_event, 1);
  EXPECT_EQ(r.only_view, 0) << "a posted step is answered by any view";
  EXPECT_EQ(run.command().DragImageOn, 0);
  EXPECT_EQ(r.document, &run.h().doc());
  EXPECT_EQ(run.h().view().focus_taken, 1) << "the view's keys answer the step";
  // This has to be checked before the loop runs and the click comes; afterwards an answer given
  // too early would look the same as the right one.
  EXPECT_EQ(run.CallLog().find("invoke 0x60030002"), std::string::npos) << "nothing answered yet";
  run.h().RunUntilIdle();
  run.h().ClickAt(40, 50);
  EXPECT_NE(run.CallLog().find("invoke 0x60030002"), std::string::npos) << "the click answers the step";
}

// The limit is 127 bytes counted in CP932, while the strings here are UTF-8, where the same
// character takes 3 bytes. For 64 kana, 127 bytes would split the last one, so 63 remain: 126
// bytes in CP932, 63 * 3 = 189 in UTF-8. With the leading "a", 1 + 126 fills the 127 exactly.
TEST_F(StepEvents, PromptsAreCutToThePromptLineAtACharacterBoundary) {
  std::string kana;
  for (int i = 0; i < 64; ++i) kana += "あ";  // 2 bytes each in CP932
  struct Case {
    std::string prompt, expected;
  } cases[] = {
      {"", ""},
      {std::string(127, 'a'), std::string(127, 'a')},
      {std::string(128, 'a'), std::string(127, 'a')},
      {kana, kana.substr(0, 63 * 3)},               // 128 bytes: the last character goes whole
      {"a" + kana, "a" + kana.substr(0, 63 * 3)},  // 129 bytes: 127 kept
  };
  for (const Case& c : cases) {
    Args step;
    Step(step, c.prompt);
    ASSERT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_POST_INPUT_STEP), ORV_OPTCMD_DONE);
    // The size printed on failure is in UTF-8 bytes, so the case of 64 kana reports 192 and not
    // 128.
    EXPECT_EQ(run.command().Request.prompt, c.expected) << c.prompt.size();
  }
}

TEST_F(StepEvents, ARefusedPromptOrAMissingDrawingChangesNothing) {
  InputRequest& r = run.command().Request;
  // A marker text tells an untouched prompt from one that was emptied.
  r.prompt = "before";
  Args bad;
  // The bytes FF FE are not valid UTF-8, so the prompt cannot be converted, and both the posted
  // and the synchronous event must refuse it.
  Step(bad, "\xFF\xFE");
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_POST_INPUT_STEP), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_RUN_INPUT_STEP), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(r.prompt, "before");
  // The shape comes after the prompt in the argument list, so this shows that the later arguments
  // of a refused step were not stored either.
  EXPECT_NE(r.shape, 14);

  // Without the drawing the posted step is answered at once with what the
  // request holds; the synchronous one does nothing.
  run.command().session().document_bound = false;
  // A recognisable cursor value: it comes back as the first argument of the answering call, which
  // proves that the call reports the old request and not the new step.
  r.cursor.x = 77;
  Args step;
  Step(step, "p");
  ASSERT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_POST_INPUT_STEP), ORV_OPTCMD_DONE);
  EXPECT_NE(run.CallLog().find("invoke 0x60030002 n=17 i4:77"), std::string::npos) << run.CallLog();
  EXPECT_EQ(r.prompt, "before");
  // The two events differ here: the posted one reports done because it answers, the synchronous
  // one has no answer to give and says that nothing is bound.
  EXPECT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_RUN_INPUT_STEP), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(r.prompt, "before");
  EXPECT_EQ(run.h().view().focus_taken, 0);
  EXPECT_FALSE(run.h().app().in_modal_input());
}

// The event returns only when the step has been answered, so the clicks have to be queued before
// it is fired. The click in the other view is queued first: a step that took any view's click
// would read back (300, 300) instead of (20, 30).
TEST_F(StepEvents, ASynchronousStepIsAnsweredOnlyInTheCommandsView) {
  run.h().QueueClickIn(run.h().other_view(), 300, 300);
  run.h().QueueClickAt(20, 30);
  Args step;
  Step(step, "点");
  ASSERT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_RUN_INPUT_STEP), ORV_OPTCMD_DONE);
  const InputRequest& r = run.command().Request;
  EXPECT_EQ(r.button, 1);
  EXPECT_DOUBLE_EQ(r.world.x, 20) << "the other view's click is not the answer";
  EXPECT_DOUBLE_EQ(r.world.y, 30);
  EXPECT_EQ(r.only_view, 1);
  EXPECT_EQ(r.only_document, 1);
  EXPECT_FALSE(run.h().app().in_modal_input());
  EXPECT_EQ(run.CallLog().find("invoke 0x60030002"), std::string::npos) << "read back, not posted";
}

TEST_F(StepEvents, ASelectionInsideTheCallMovesWhatWasSelectedToTheEnd) {
  document::COrvaneDoc& doc = run.h().doc();
  // Three parallel lines at y = 0, 100 and 200. The one selected below is the middle one, so
  // finding it last proves that it was moved.
  doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.AddLine(0, 100, 10, 100, 0, 0);
  doc.AddLine(0, 200, 10, 200, 0, 0);
  run.h().app().settings.SelectType = 1;
  run.h().app().settings.MSelectInCmd = 1;
  namespace lf = geometry::fields::line;
  struct Case {
    const char* what;
    bool click_line;
    int result, count;
  } cases[] = {
      {"cancelled after a selection", true, 2, 1},
      {"cancelled with nothing selected", false, 2, 0},
  };
  for (const Case& c : cases) {
    doc.SelectAll(0, 1, 0);
    if (c.click_line) run.h().QueueClickAt(5, 100);
    // Button 2 away from every line ends the selection. The result is 2 in both cases, so the
    // plug-in can tell a selection from none only by the count.
    run.h().QueueClickAt(500, 500, 2);
    Args select;
    // The slots return the first selected index, the count and the result; -5 is none of the
    // expected values, so an unwritten slot fails.
    select.I4(-5).I4(-5).I2(-5);
    ASSERT_EQ(select.Fire(run, ORV_OPTCMD_EVENT_SELECT_NOW), ORV_OPTCMD_DONE) << c.what;
    EXPECT_EQ(select.i2(2), c.result) << c.what;
    EXPECT_EQ(select.i4(1), c.count) << c.what;
    if (c.count == 0) {
      EXPECT_EQ(select.i4(0), -1) << c.what;
      continue;
    }
    ASSERT_GE(select.i4(0), 0) << c.what;
    const geometry::PrimitiveRecord* moved = doc.RecordAt(select.i4(0));
    EXPECT_EQ(Get(moved, lf::y1), 100) << "the selected line";
    // With one record selected, the block moved to the end is one long, so its first index is also
    // the last used one.
    EXPECT_EQ(select.i4(0), doc.used_count() - 1) << "it is last";
  }
}

TEST_F(StepEvents, TheValuesBesideTheAnchorsAreKeptAndCtrlTurningFollowsTheThirdValue) {
  COptCommand& command = run.command();
  for (std::int16_t turn : {0, 1}) {
    Args a;
    // The doubles run from 1.5 to 9.0 in steps that binary represents exactly, so the sixth can be
    // compared without a tolerance.
    for (int i = 1; i <= 6; ++i) a.R8(i * 1.5);
    a.I2(-2).I2(300).I2(turn);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_REQUEST_EXTRAS), ORV_OPTCMD_DONE);
    EXPECT_EQ(command.RequestExtraDoubles[5], 9.0);
    // Zero extension would give 65534 here; the 300 beside it shows that more than the low 8 bits
    // are kept.
    EXPECT_EQ(command.RequestExtraFields[0], -2) << "sign-extended";
    EXPECT_EQ(command.RequestExtraFields[1], 300);
    EXPECT_EQ(command.CtrlRotates, turn);
  }
}

// A posted step notes the drawing's factors the drag image is built for:
// the scale factor always, the unit factor only while FollowScale is 1.
// When the factor that the generation follows (unit: 1 and 3, scale: 2 and
// 4) changes while the step runs, the image is rescaled about the cursor.
TEST(DragImageScale, TheImageFollowsTheGenerationsFactorWhileAStepRuns) {
  // The expected end is 100 + 10 * (new factor / noted factor). In the first case the unit goes
  // from 1 to 2, giving 120; in the fifth the scale goes from 2 to 1, giving 105. In the third the
  // unit 2 was not noted, so the ratio is 2 / 1 and the image doubles although the factor never
  // changed.
  struct Case {
    const char* sample;
    int follow;
    double unit, scale;          // when the step is posted
    double new_unit, new_scale;  // while it runs
    double x2;                   // the far end of the 10-unit line at (100, 50)
  } cases[] = {
      {OPTCMD_SAMPLE_200, 1, 1, 1, 2, 1, 120},
      {OPTCMD_SAMPLE_200, 1, 2, 1, 2, 3, 110},  // the scale factor is not its own
      {OPTCMD_SAMPLE_200, 0, 2, 1, 2, 1, 120},  // built for 1 still: rescaled at once
      {OPTCMD_SAMPLE_200, 0, 1, 1, 1, 1, 110},
      {OPTCMD_SAMPLE_300, 0, 1, 2, 1, 1, 105},
      {OPTCMD_SAMPLE_300, 1, 1, 1, 4, 1, 110},  // the unit factor is not its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sample << " follow " << c.follow << " unit " << c.unit << " scale "
                                      << c.scale);
    testing::OptionCommandHarness run;
    ASSERT_TRUE(run.Register(0, c.sample));
    ASSERT_TRUE(run.Run(0));
    COptCommand& command = run.command();
    // A reference into the drawing's live settings: the assignments after the step is posted are
    // what the command meets as a changed factor.
    fileio::DrawingSettings& file = *view::print::GetPrintDrawingAccess()->SettingsOf(run.h().doc());
    file.unit_factor = c.unit;
    file.entry_scale_factor = c.scale;
    geometry::PrimitiveRecord line{};
    MakeLineRecord(&run.h().doc(), 0, 0, 10, 0, 0, 0, &line);
    ASSERT_TRUE(command.RubberBandBuffer.Append(&line, 1));
    command.FollowScale = c.follow;
    Args step;
    // The same 24 arguments as a fixture step, but the last one is 1, which turns the drag image
    // on.
    step.Str("p").I2(1).I2(0).I4(1).I4(0).I4(0);
    step.I4(0).I4(0).I4(0).I4(0).I4(0).I4(0).I4(-1).I4(-1).I4(-1);
    step.R8(0).R8(0).R8(0).R8(0).R8(0).R8(0).I2(0).I2(0).I2(1);
    ASSERT_EQ(step.Fire(run, ORV_OPTCMD_EVENT_POST_INPUT_STEP), ORV_OPTCMD_DONE);
    file.unit_factor = c.new_unit;
    file.entry_scale_factor = c.new_scale;
    command.Request.world = {100, 50, 0};
    command.UpdateRubberBand();
    const geometry::PrimitiveRecord* image = command.RubberBandBuffer.data();
    EXPECT_NEAR(Get(image, geometry::fields::line::x1), 100, 1e-9) << "the cursor end stays";
    EXPECT_NEAR(Get(image, geometry::fields::line::x2), c.x2, 1e-9);
    // A second move at the same factors changes nothing more.
    command.UpdateRubberBand();
    // If the noted factor were not brought up to date after the first rescale, the first case
    // would double again here, to 140.
    EXPECT_NEAR(Get(image, geometry::fields::line::x2), c.x2, 1e-9);
  }
}

TEST(DragImageScale, ClearingTheImageForgetsTheFactors) {
  testing::OptionCommandHarness run;
  ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
  ASSERT_TRUE(run.Run(0));
  // Two different values, neither of them 1, so that a reset of just one factor, or a swap, is
  // noticed.
  run.command().DragScaleA = 2;
  run.command().DragScaleB = 3;
  Args none;
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_CLEAR_DRAG_IMAGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.command().DragScaleA, 1.0);
  EXPECT_EQ(run.command().DragScaleB, 1.0);
}

}  // namespace
}  // namespace command::optcmd
