/*
 * Runs the command that links a drawn part with its dimension text, from the menu through its
 * dialog to the changed drawing. The harness feeds in clicks and dialog answers, and what a click
 * finds is scripted beforehand per point, so hits and profile values have to be set before the
 * step that reads them. The command goes from step to step with the clicks, and the tests follow
 * it by its prompts, messages and beeps. The outcome is then read from the live records, whose
 * link numbers tie a part to its numeric text, and from the undo steps.
 */
#include "commands/annotation/dimension_attribute_command.h"

#include "commands/annotation/arrow_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/annotation/tests/link_fixtures.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/testing/comma_locale.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace tf = geometry::fields::text;
using Dlg = CAtrDimDlg;

// Makes a string from a message id, so the tests compare prompts by id and do not depend on the
// wording.
std::string Msg(int id) { return std::string(platform::MessageText(id)); }

// Sets up a harness with the annotation commands and short helpers for parts, texts and scripted
// hits. A new test usually adds its primitives, scripts the hits and then calls StartWith.
class AtrDimTest : public ::testing::Test {
 protected:
  AtrDimTest() {
    // The commands are registered before CreateCommands runs, so that the menu id finds a command
    // to start.
    RegisterAnnotationCommands();
    h.app().CreateCommands();
    platform::SetAppProfile(&h.profile());
  }
  // The profile pointer is global while the profile belongs to h, which is destroyed after this
  // body has run. Without the reset the pointer would outlive its target.
  ~AtrDimTest() override { platform::SetAppProfile(nullptr); }

  // Gives null when no dialog is open and also when the open one is of another class. The tests
  // use that to tell whether the command is back at its dialog.
  CAtrDimDlg* Dialog() { return dynamic_cast<CAtrDimDlg*>(h.app().CurrentOptionDialog()); }
  CAtrDim* Running() { return dynamic_cast<CAtrDim*>(h.app().current_command()); }

  // Starts DCHANGE from its menu item with `type` and answers its dialog
  // with OK, or with the request button `request`.
  CAtrDim* StartWith(int type, int request = 0) {
    // The type goes through the profile, which the command reads when it starts: 0 links by hand,
    // 1 links automatically, 2 changes and 3 releases.
    h.profile().WriteInt("AtrDim", "Type", type);
    EXPECT_TRUE(h.StartMenu(CAtrDim::kCommandId));
    // Without a dialog the result is null, which the callers catch with ASSERT_NE before they go
    // on.
    if (!Dialog()) return nullptr;
    if (request) {
      Dialog()->PressButton(request);
      // A request button is only noted when it is pressed, so the harness has to run until idle
      // before the command acts on it.
      h.RunUntilIdle();
    } else {
      h.DialogOk();
    }
    return Running();
  }

  int Line(double x1, double y1, double x2, double y2, int link = 0) {
    return testing::AddLinkedLine(h.doc(), x1, y1, x2, y2, link);
  }
  int Text(const std::string& s, double x, double y, int link = 0) {
    return testing::AddLinkedText(h.doc(), s, x, y, link);
  }
  int Numeric(double value, double x, double y, int link = 0) {
    return testing::AddLinkedNumeric(h.doc(), value, x, y, link);
  }
  // The view's nearest hits at a point, nearest first, for every mask.
  void Hits(double x, double y, std::vector<command::CommandPicks::Hit> hits) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF,
                                                                              std::move(hits)};
  }
  void Hit(double x, double y, int index) { Hits(x, y, {{index, 0.0}}); }

  std::vector<const PrimitiveRecord*> Live(int type) { return testing::LiveOfType(h.doc(), type); }
  // Sets the flag on the record and then has the document count its selected primitives again,
  // because the flag is set directly and not by a click.
  void Select(int index) {
    h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }

  draw::testing::DrawHarness h;
};

// Follows the whole link by hand: a click on the part, one on the text and one to confirm. It also
// checks the rubber shape at each step, since the command shows one line after the first pick and
// two while it waits for the answer.
TEST_F(AtrDimTest, LinkByHandIsOneUndoStepAndAsksForTheNextPair) {
  const int line = Line(0, 0, 1000, 0);
  const int text = Text("abc", 500, 100);
  Hit(500, 0, line);
  Hit(500, 100, text);
  CAtrDim* cmd = StartWith(0);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptText));
  EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
  h.ClickAt(500, 100);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirmLink));
  EXPECT_EQ(cmd->request().input_kind, command::kKindButtonOnly);
  EXPECT_EQ(cmd->request().shape, command::kShapeTwoLines2D);
  const int steps = h.undo_steps();
  // This step takes just a button, so the position of the click has no meaning.
  h.ClickAt(0, 0);  // yes
  EXPECT_EQ(h.undo_steps(), steps + 1);
  ASSERT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
  ASSERT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
  // Both records must carry the same number, and it must not be 0, which stands for no link.
  const int link = Live(geometry::OBJ_LINE)[0]->linkno();
  EXPECT_NE(link, 0);
  EXPECT_EQ(Live(geometry::OBJ_NUMTEXT)[0]->linkno(), link);
  // The text "abc" has been replaced by a numeric text whose value is the length of the line,
  // 1000.
  EXPECT_DOUBLE_EQ(Get(Live(geometry::OBJ_NUMTEXT)[0], tf::value), 1000);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
  EXPECT_TRUE(h.Running());

  // One undo has to restore both halves of the link: the plain text comes back in place of the
  // numeric one, and the line loses its link number.
  h.doc().OnEditUndo();
  EXPECT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 0u);
  ASSERT_EQ(Live(geometry::OBJ_TEXT).size(), 1u);
  EXPECT_EQ(Live(geometry::OBJ_LINE)[0]->linkno(), 0);
  h.doc().OnEditRedo();
  EXPECT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
}

TEST_F(AtrDimTest, PicksStartingWithTheTextAreSwappedAndLinkingUsesUnlockedLayers) {
  const int line = Line(0, 0, 2000, 0);
  const int text = Text("x", 1000, 100);
  Hit(1000, 100, text);
  Hit(1000, 0, line);
  ASSERT_NE(StartWith(0), nullptr);
  h.ClickAt(1000, 100);
  // With the text picked first the command asks for the part, and the second filter is narrowed to
  // parts. At the first pick both kinds are still allowed.
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptPart));
  h.ClickAt(1000, 0);
  h.ClickAt(0, 0);
  ASSERT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
  EXPECT_DOUBLE_EQ(Get(Live(geometry::OBJ_NUMTEXT)[0], tf::value), 2000);
  const auto& asked = h.view().picks_script.filters_asked;
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0].typeMask, CAtrDim::kMaskAll);
  EXPECT_EQ(asked[0].lockFilter, 1);
  EXPECT_EQ(asked[1].typeMask, CAtrDim::kMaskParts);
}

TEST_F(AtrDimTest, AutomaticLinkFromAPartTakesTheNearestTextOrBeeps) {
  const int line = Line(0, 0, 1000, 0);
  Hit(500, 0, line);
  ASSERT_NE(StartWith(1), nullptr);
  const int beeps = h.beeps();
  // The document holds no text at this point, so the automatic search fails with a beep and the
  // command waits for a first pick again.
  h.ClickAt(500, 0);  // no text near: the first pick is asked again
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
  Text("far", 500, 5000);
  Text("near", 500, 50);
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirmLink));
  h.ClickAt(0, 0);
  ASSERT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
  // The two texts are at y = 5000 and y = 50, so the height of the linked one tells which was
  // taken.
  EXPECT_DOUBLE_EQ(Get(Live(geometry::OBJ_NUMTEXT)[0], tf::y), 50);
}

TEST_F(AtrDimTest, RepeatedClicksCycleAmongEquallyNearPrimitives) {
  const int line = Line(0, 0, 1000, 0);
  const int text = Text("t", 500, 0);
  // The distances differ by 1e-7, which counts as equally near. With a clear difference there
  // would be nothing to cycle through.
  Hits(500, 0, {{line, 1.0}, {text, 1.0 + 1e-7}});
  ASSERT_NE(StartWith(0), nullptr);
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptText));  // the line first
  h.ClickAt(500, 0, 2);                                   // back to step 0
  // A second click at the same point takes the next of the near primitives, and after the last one
  // it starts again with the first. The prompt shows which was taken: after a part it asks for the
  // text, after a text for the part.
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptPart));  // then the text
  h.ClickAt(500, 0, 2);
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptText));  // and over again
}

TEST_F(AtrDimTest, UnsuitablePicksBeep) {
  const int dot = Line(5, 5, 5, 5);
  std::vector<PrimitiveRecord> r(3);
  const double xs[] = {0, 10, 20}, ys[] = {0, 10, 0};
  // Three points make a head and two member lines, which is why three records are enough.
  h.doc().MakePolyline(r.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  // The polyid of 2 is what makes this polyline unsuitable as a part to measure; it is set before
  // the records are added to the document.
  Set(&r[0], geometry::fields::polyline::polyid, static_cast<std::int16_t>(2));
  const int curve = h.doc().AddPrimitive(3, r.data());
  Hit(5, 5, dot);
  Hit(10, 10, curve);
  ASSERT_NE(StartWith(0), nullptr);
  const int beeps = h.beeps();
  h.ClickAt(5, 5);
  h.ClickAt(10, 10);
  h.ClickAt(300, 300);  // nothing there
  // One beep is expected for each refused click: the line without length, the polyline with polyid
  // 2 and the empty spot. The command stays at its first step throughout.
  EXPECT_EQ(h.beeps(), beeps + 3);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
}

TEST_F(AtrDimTest, PositionStepPlacesThePreviewedTextAtTheCursor) {
  // Pos 1 adds a step after the confirmation in which the user places the text. It is written
  // before the start because the command takes it from the profile.
  h.profile().WriteInt("AtrDim", "Pos", 1);
  const int line = Line(0, 0, 1000, 0);
  const int text = Text("t", 500, 300);
  Hit(500, 0, line);
  Hit(500, 300, text);
  CAtrDim* cmd = StartWith(0);
  ASSERT_NE(cmd, nullptr);
  h.ClickAt(500, 0);
  h.ClickAt(500, 300);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptPosition));
  EXPECT_GT(cmd->request().rubber_count, 0);
  // The picks were not made by the last undo step: undo may go on.
  EXPECT_EQ(cmd->OnUndo(0), 0);
  h.ClickAt(500, -200);
  ASSERT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
  const PrimitiveRecord* placed = Live(geometry::OBJ_NUMTEXT)[0];
  // On the line's middle, hanging below it (rise 0).
  EXPECT_DOUBLE_EQ(Get(placed, tf::x), 500);
  // The cursor is below the line, so the code is 9, centred below. With a rise of 0 the text sits
  // on the line itself, at y = 0, however far down the click was.
  EXPECT_DOUBLE_EQ(Get(placed, tf::y), 0);
  EXPECT_EQ(Get(placed, tf::genten), 9);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
}

TEST_F(AtrDimTest, RightButtonGoesBackAStepThenToTheDialog) {
  const int line = Line(0, 0, 1000, 0);
  Hit(500, 0, line);
  ASSERT_NE(StartWith(0), nullptr);
  h.ClickAt(500, 0);
  // The first right click takes back the pick and stays in the drawing. The next one finds no step
  // left to go back to and opens the dialog, and cancelling that ends the command.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFirst));
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(AtrDimTest, ShowOneReportsMissingLinksAndPartners) {
  const int plain = Line(0, 0, 1000, 0);
  // Link 7 is carried by this line alone and so leads to no partner, while link 9 is shared by the
  // line and the text below.
  const int orphan = Line(0, 500, 1000, 500, 7);
  const int part = Line(0, 900, 1000, 900, 9);
  const int text = Numeric(1000, 500, 950, 9);
  Hit(500, 0, plain);
  Hit(500, 500, orphan);
  Hit(500, 900, part);
  CAtrDim* cmd = StartWith(0, Dlg::kShowOne);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptShowOne));
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_message(), Msg(CAtrDim::kMessageNoLink));
  // A line with a link but no partner gets a different message from a line without a link. Both
  // leave the command at the same prompt, ready for another pick.
  h.ClickAt(500, 500);
  EXPECT_EQ(h.last_message(), Msg(CAtrDim::kMessageNoPartner));
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptShowOne));
  h.ClickAt(500, 900);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirm));
  EXPECT_EQ(cmd->SecondIndex, text);
  // Looking at a link asks with lock filter 3, where linking asks with 1.
  EXPECT_EQ(h.view().picks_script.filters_asked.back().lockFilter, 3);
  h.ClickAt(0, 0);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(AtrDimTest, ShowAllRefusesUndoAndRightButtonShowsAgain) {
  CAtrDim* cmd = StartWith(0, Dlg::kShowAll);
  ASSERT_NE(cmd, nullptr);
  // With nothing linked the command gives its message and goes straight back to the dialog, so the
  // same command can be asked again once the linked pair exists.
  EXPECT_EQ(h.last_message(), Msg(CAtrDim::kMessageNothingLinked));
  ASSERT_NE(Dialog(), nullptr);
  Line(0, 0, 1000, 0, 4);
  Numeric(1000, 500, 50, 4);
  Dialog()->PressButton(Dlg::kShowAll);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirm));
  const int beeps = h.beeps();
  // While the links are shown, undo is refused with a beep, and the 1 tells the caller that it has
  // been handled.
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // The right button shows the links once more and does not go back to the dialog; the left button
  // does that.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirm));
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(0, 0);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(AtrDimTest, FormatTakenFromATextReturnsToTheDialog) {
  const int text = Numeric(1.5, 0, 0);
  PrimitiveRecord* t = h.doc().RecordAt(text);
  Set(t, tf::nodec, static_cast<std::int8_t>(3));
  // The value 5 sets two bits of the flag byte. The third box, kMarume, belongs to another bit and
  // must stay clear.
  Set(t, tf::textflag, static_cast<std::uint8_t>(5));  // zero and comma
  Hit(0, 0, text);
  CAtrDim* cmd = StartWith(0, Dlg::kFormatPick);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptFormatText));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirmFormat));
  // The format is taken over only after this second click, and the dialog then opens with the
  // values of the text in its fields.
  h.ClickAt(0, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(Dlg::kDecimal), "3");
  EXPECT_TRUE(Dialog()->Checked(Dlg::kZero));
  EXPECT_TRUE(Dialog()->Checked(Dlg::kComma));
  EXPECT_FALSE(Dialog()->Checked(Dlg::kMarume));
}

TEST_F(AtrDimTest, ReleaseOfASelectionThenTheNextSelectionOrTheEnd) {
  // Runs the release once with KeepSel off and once with it on. The links are 20 and 21, so the
  // pair of one round cannot be mistaken for that of the other.
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    h.app().settings.KeepSel = keep;
    const int line = Line(0, 0, 1000, 0, 20 + keep);
    const int text = Numeric(1000, 500, 50, 20 + keep);
    Select(line);
    Select(text);
    CAtrDim* cmd = StartWith(3);
    ASSERT_NE(cmd, nullptr);
    // Primitives that are already selected are used at once, so the first prompt is the
    // confirmation and not a request to select.
    EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirmRelease));
    const int beeps = h.beeps();
    EXPECT_EQ(cmd->OnUndo(0), 1);
    EXPECT_EQ(h.beeps(), beeps + 1);
    const int steps = h.undo_steps();
    h.ClickAt(0, 0);
    EXPECT_EQ(h.undo_steps(), steps + 1);
    for (const PrimitiveRecord* r : Live(geometry::OBJ_LINE)) EXPECT_EQ(r->linkno(), 0);
    // Releasing also takes away the numeric type of the text, so no numeric text may be left and a
    // count by link number would not be enough.
    EXPECT_TRUE(Live(geometry::OBJ_NUMTEXT).empty());
    // With KeepSel off the selection is dropped and the command waits for the next one. With it on
    // the selection stays, and the command ends, as it would otherwise meet the same primitives
    // again.
    EXPECT_EQ(h.Running(), keep == 0);
    if (keep == 0) {
      EXPECT_EQ(h.doc().CountSelected(), 0);
      // The command is still running in this round and has to be ended by hand, or the next round
      // could not start it afresh.
      Running()->End();
      h.RunUntilIdle();
    } else {
      EXPECT_GT(h.doc().CountSelected(), 0);
      h.doc().SelectAll(0, 0, 1);
      h.doc().CountSelected();
    }
  }
}

TEST_F(AtrDimTest, ChangeKeepsOnlyLinkedNumericTextsOfItsOwnSelection) {
  const int line = Line(0, 0, 1000, 0, 3);
  const int text = Numeric(1, 500, 50, 3);
  h.profile().WriteInt("AtrDim", "Type", 2);
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  // The setting is switched on after the menu start and before OK, so the test can see the command
  // turn it off for its own selection and put it back later.
  h.app().settings.SelectKakunin = 1;
  h.DialogOk();
  CAtrDim* cmd = Running();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.app().settings.SelectKakunin, 0);  // the command confirms itself
  // The linked line alone does not qualify for a change: it is dropped and
  // a selection is asked again.
  h.ClickAt(0, 0);  // the view's click selects the line
  EXPECT_EQ(h.app().settings.SelectKakunin, 0);
  // A change needs a numeric text in the selection. The line has a link, but alone it is not
  // enough, so the selection is emptied and the command stays at step 0.
  EXPECT_EQ(h.doc().CountSelected(), 0);
  EXPECT_EQ(cmd->Step, 0);
  // The text and a plain line chosen: the line is dropped.
  Select(text);
  Select(Line(5000, 5000, 5100, 5000));
  h.ClickAt(9000, 9000);
  // Of the two selected primitives only the linked numeric text is left, and the setting of the
  // user is back as soon as the selection has been accepted.
  EXPECT_EQ(h.doc().CountSelected(), 1);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptConfirmChange));
  EXPECT_EQ(h.app().settings.SelectKakunin, 1);
  // The line is stretched after the confirmation prompt has appeared. The 3000 found afterwards
  // shows that the length is measured when the user confirms, not when the selection is made.
  Set(h.doc().RecordAt(line), geometry::fields::line::x2, 3000.0);
  h.ClickAt(0, 0);
  ASSERT_EQ(Live(geometry::OBJ_NUMTEXT).size(), 1u);
  EXPECT_DOUBLE_EQ(Get(Live(geometry::OBJ_NUMTEXT)[0], tf::value), 3000);
}

TEST_F(AtrDimTest, FullDrawingEndsTheLinkWithItsMessage) {
  const int line = Line(0, 0, 1000, 0);
  const int text = Text("abc", 500, 100);
  Hit(500, 0, line);
  Hit(500, 100, text);
  ASSERT_NE(StartWith(0), nullptr);
  h.ClickAt(500, 0);
  h.ClickAt(500, 100);
  // Room for the line's copy but not for the rebuilt text: the copy goes
  // again.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 2);
  // The limit is set to the capacity so that the store cannot grow. This happens after both picks,
  // so the confirming click is the one that runs out of room.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  const int records = h.records();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), Msg(CAtrDim::kMessageFull));
  EXPECT_FALSE(h.Running());
  // The link is undone as a whole: the record count is the same as before the click, and no
  // half-linked copy of the line stays behind.
  EXPECT_EQ(h.records(), records);
}

TEST_F(AtrDimTest, SettingsAreSeededFromTheTextStyleThenRead) {
  h.profile().WriteInt("AtrDim", "Unit", 2);
  h.app().WriteProfileDouble("AtrDim", "Rise", 2.5);
  // NType comes from the section of the dimension command and not from AtrDim. Decimal is in
  // neither of the entries written here, so it falls back to the text style.
  h.profile().WriteInt("Dimension", "NType", 1);
  CAtrDim* cmd = StartWith(1);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->Unit, 2);
  EXPECT_DOUBLE_EQ(cmd->Rise, 2.5);
  EXPECT_EQ(cmd->NType, 1);
  EXPECT_EQ(cmd->Decimal, 2);  // the default style's decimals
  EXPECT_EQ(h.profile().GetInt("AtrDim", "Type", -1), 1);
}

// ----- The dialog.

TEST_F(AtrDimTest, DialogRadioOrderAndReleaseGreysTheFormat) {
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  CAtrDimDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // The position in this list is the number stored as Type, so the order of the radio buttons must
  // match the values the command uses.
  const int order[] = {Dlg::kByHand, Dlg::kAutomatic, Dlg::kChange, Dlg::kRelease};
  for (int type = 0; type < 4; ++type) {
    SCOPED_TRACE(type);
    d->UserSetChecked(order[type], true);
    const bool release = type == 3;
    for (int id : {Dlg::kComma, Dlg::kDecimal, Dlg::kUnit, Dlg::kFormatPick, Dlg::kRise,
                   Dlg::kPos, Dlg::kRisePick, Dlg::kPlotsize})
      EXPECT_EQ(d->Enabled(id), !release) << id;
    // The buttons that show links and the choice of type stay usable even for a release, or the
    // user could not switch back.
    for (int id : {Dlg::kShowAll, Dlg::kShowOne, Dlg::kByHand}) EXPECT_TRUE(d->Enabled(id));
  }
  h.DialogOk();
  // The loop ended with the release selected, so OK has to store 3.
  EXPECT_EQ(h.profile().GetInt("AtrDim", "Type", -1), 3);
}

TEST_F(AtrDimTest, DialogRefusesRiseAndDecimalsOutOfRange) {
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  CAtrDimDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(Dlg::kPos, true);
  // The number 1e400 is too large for a double. The dialog has to stay open, report the rise and
  // set the field back to 0, which also keeps it from getting in the way of the decimals tested
  // next.
  d->UserSetText(Dlg::kRise, "1e400");
  h.DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.last_message(), Msg(Dlg::kMessageRise));
  EXPECT_EQ(d->Text(Dlg::kRise), "0");
  const struct {
    std::string text;
    bool accepted;
  } decimals[] = {{"-11", false}, {"11", false}, {"", false}, {"x", false},
                  {"-10", true},  {"10", true}};
  for (const auto& c : decimals) {
    SCOPED_TRACE(c.text);
    // After a refused value the dialog is still open, so the existing one is used. After an
    // accepted value the command was ended and the menu has to open a new one.
    ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId) || Dialog());
    d = Dialog();
    ASSERT_NE(d, nullptr);
    const int beeps = h.beeps();
    d->UserSetText(Dlg::kDecimal, c.text);
    h.DialogOk();
    EXPECT_EQ(Dialog() == nullptr, c.accepted);
    if (!c.accepted) EXPECT_EQ(h.beeps(), beeps + 1);
    if (c.accepted) {
      EXPECT_EQ(h.profile().GetInt("AtrDim", "Decimal", 0), std::stoi(c.text));
      Running()->End();
      h.RunUntilIdle();
    }
  }
}

// A user whose locale writes a decimal comma is told of a rise beyond the
// limit written with a point, as every other user is, and nothing is kept.
TEST_F(AtrDimTest, RiseBeyondTheLimitWithAPointIsRefusedUnderACommaLocale) {
  // The locale stays in force as long as this object lives, so it covers both the start of the
  // command and the reading of the field.
  platform::testing::CommaLocale comma;
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  CAtrDimDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(Dlg::kPos, true);
  // The value 9.5e307 still fits a double but is beyond the limit of the dialog. A reader that
  // expects a comma would stop at the point, see just 9 and take it, which is what this test
  // guards against.
  d->UserSetText(Dlg::kRise, "9.5e307");
  h.DialogOk();
  ASSERT_NE(Dialog(), nullptr) << "a rise beyond the limit was taken";
  EXPECT_EQ(h.last_message(), Msg(Dlg::kMessageRise));
  EXPECT_EQ(d->Text(Dlg::kRise), "0");
}

TEST_F(AtrDimTest, RiseMeasuredInTheDrawingComesBackToTheDialog) {
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(Dlg::kRisePick);
  h.RunUntilIdle();
  // The dialog goes away while the user measures in the drawing and comes back with the result
  // after the second click.
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), Msg(51421));
  h.ClickAt(0, 0);
  h.ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  // The rise is the distance between the two clicks: the square root of 30 * 30 + 40 * 40 is 50.
  EXPECT_EQ(Dialog()->Text(Dlg::kRise), "50");
}

TEST_F(AtrDimTest, RequestButtonsWriteOnlyValuesThatPass) {
  h.profile().WriteInt("AtrDim", "Decimal", 4);
  ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
  CAtrDimDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetText(Dlg::kDecimal, "99");
  d->UserSetText(Dlg::kRise, "12.5");
  // A request button leaves the dialog without refusing bad fields. The 99 for the decimals is out
  // of range and the stored 4 stays, while the valid rise of 12.5 is taken over.
  d->PressButton(Dlg::kShowOne);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), Msg(CAtrDim::kPromptShowOne));
  EXPECT_EQ(h.profile().GetInt("AtrDim", "Decimal", 0), 4);
  EXPECT_DOUBLE_EQ(Running()->Rise, 12.5);
}

}  // namespace
}  // namespace commands::annotation
