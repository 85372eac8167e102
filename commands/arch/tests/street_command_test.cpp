/*
 * Drives CStreet as a user would, through the menu, the option dialog, cursor moves and clicks,
 * and then reads back the drawing, the profile, the last message and the beeps. Stored settings
 * must be written after Reset and before Start, because Reset replaces the whole harness and Start
 * opens the dialog that shows them. Start presses OK unless told not to, so tests about the dialog
 * pass false and press it themselves. Button presses take effect while the harness runs until
 * idle, so results are read after that.
 */
#include "commands/arch/street_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "command/testing/command_harness.h"
#include "commands/arch/arch_commands.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/testing/comma_locale.h"
#include "text/text_services.h"
#include "commands/layer/attribute_list.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

std::string Text(int id) { return std::string(platform::MessageText(id)); }

class StreetCommandTest : public ::testing::Test {
 protected:
  StreetCommandTest() { Reset(); }
  // The body runs before harness_ is destroyed, so the global profile pointer is cleared while the
  // profile it points to still exists.
  ~StreetCommandTest() override { platform::SetAppProfile(nullptr); }

  void Reset() {
    platform::SetAppProfile(nullptr);
    // Destroys the old harness first; assigning the new one directly would build it while the old
    // one is still alive.
    harness_.reset();
    harness_ = std::make_unique<draw::testing::DrawHarness>();
    RegisterArchCommands();
    // Comes after the registration, since the commands to create have to be known by then.
    h().app().CreateCommands();
    platform::SetAppProfile(&h().profile());
  }
  draw::testing::DrawHarness& h() { return *harness_; }
  // Null when no command runs or when another kind does, so tests use it to see that the command
  // has ended.
  CStreet* Running() { return dynamic_cast<CStreet*>(h().app().current_command()); }
  // Also null while a different dialog is current, such as the attribute list or the text-size
  // dialog.
  StreetDialogBase* Dialog() {
    return dynamic_cast<StreetDialogBase*>(h().app().CurrentOptionDialog());
  }
  void Int(const char* key, int v) { h().profile().WriteInt("Street", key, v); }
  // Returns null when the command ended during the start, for example after a refusal. With ok
  // false the dialog is left open.
  CStreet* Start(bool ok = true) {
    EXPECT_TRUE(h().app().OnMenuCommand(CStreet::kCommandId));
    h().RunUntilIdle();
    if (ok) PressOk();
    return Running();
  }
  // Does nothing to a closed dialog. When OK is refused the dialog stays, which the tests check
  // through Dialog().
  void PressOk() {
    if (Dialog()) Dialog()->PressButton(1);
    h().RunUntilIdle();
  }
  // Keeps the drawing's order, so the lines of a second net follow those of the first and lines[4]
  // is the counterpart of lines[0].
  std::vector<const PrimitiveRecord*> Lines() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h().Live())
      if (r->type() == geometry::OBJ_LINE) out.push_back(r);
    return out;
  }

  std::unique_ptr<draw::testing::DrawHarness> harness_;
};

TEST_F(StreetCommandTest, OneClickPlacesTheDefaultNetInOneUndoStep) {
  CStreet* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h().last_prompt(), Text(43320));
  EXPECT_NE(cmd->request().rubber_records, nullptr);
  // The preview follows the cursor.
  h().MoveTo(300, 100);
  // The first preview record is the leftmost vertical line: half of the default span of 8000 to
  // the left of the cursor.
  EXPECT_NEAR(Get(cmd->request().rubber_records, line::x1), 300 - 4000, 1e-9);
  // Taken before the click, so that the four lines placed must count as a single step.
  const int steps = h().undo_steps();
  h().ClickAt(100, 200);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(h().Live().size(), 4u);  // no side chosen: no balloons, names or dimensions
  // The click is the centre of the net, so both pairs of lines stand 4000 to either side of (100,
  // 200).
  EXPECT_NEAR(Get(lines[0], line::x1), 100 - 4000, 1e-9);
  EXPECT_NEAR(Get(lines[1], line::x1), 100 + 4000, 1e-9);
  EXPECT_NEAR(Get(lines[2], line::y1), 200 - 4000, 1e-9);
  EXPECT_EQ(lines[0]->ltype(), 4);
  // The next click places another net; the undo takes back one net.
  h().ClickAt(50000, 0);
  EXPECT_EQ(Lines().size(), 8u);
  h().doc().OnEditUndo();
  EXPECT_EQ(Lines().size(), 4u);
  // The right button goes back to the dialog.
  h().ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

// Under a locale with a decimal comma the spans are read with their point,
// as they are stored: OK refused even the default "8000.0", and a span of
// "910.5" placed its lines 910 apart.
TEST_F(StreetCommandTest, SpansUnderACommaDecimalLocaleKeepTheirFraction) {
  // Stays in force until the end of the test, so that reading the page, storing and placing all
  // run under it.
  platform::testing::CommaLocale comma;
  ASSERT_NE(Start(false), nullptr);
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(h().DialogPageSetText(kSpanX, "910.5"));
  PressOk();
  ASSERT_EQ(Dialog(), nullptr) << h().last_message();
  EXPECT_EQ(h().profile().GetString("Street", "SpanX", ""), "910.5");
  // The untouched field goes through the same check, so its default must pass and be stored
  // unchanged.
  EXPECT_EQ(h().profile().GetString("Street", "SpanY", ""), "8000.0");
  h().ClickAt(100, 200);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // Half of 910.5 is 455.25; a span cut at the point would give 455 and miss the tolerance.
  EXPECT_NEAR(Get(lines[0], line::x1), 100 - 455.25, 1e-9);
  EXPECT_NEAR(Get(lines[1], line::x1), 100 + 455.25, 1e-9);
  EXPECT_NEAR(Get(lines[2], line::y1), 200 - 4000, 1e-9);
}

TEST_F(StreetCommandTest, PreviewIsRebuiltWhenTheDrafterTurnsOrTheLengthFactorChanges) {
  CStreet* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  // A rebuild may replace the records, so the pointer is fetched again after each move.
  const PrimitiveRecord* first = cmd->request().rubber_records;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Get(first, line::x1), Get(first, line::x2));  // the leftmost vertical line
  h().view().drafter = true;
  h().view().drafter_angle = 90;
  h().MoveTo(0, 0);
  first = cmd->request().rubber_records;
  EXPECT_NEAR(Get(first, line::y1), Get(first, line::y2), 1e-9);
  // The line at x = -4000 turned by 90 degrees about the cursor at the origin lies at y = -4000.
  EXPECT_NEAR(Get(first, line::y1), -4000, 1e-6);
  // A new length factor gives a net of the new size under the cursor.
  h().view().drafter = false;
  h().doc().page_settings().unit_ratio = 2;
  h().MoveTo(100, 0);
  first = cmd->request().rubber_records;
  // Factor 2 makes the span 16000, so the leftmost line is 8000 from the cursor, at -7900.
  EXPECT_NEAR(Get(first, line::x1), 100 - 8000, 1e-6);
}

TEST_F(StreetCommandTest, CtrlClicksTurnTheNetAndOkResetsTheTurn) {
  CStreet* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  const double step = h().app().settings.CtrlRAngle;
  h().ClickAt(0, 0);
  // A Ctrl click turns the net without placing one: the three clicks up to here and the next leave
  // 8 lines, not 12.
  h().ClickAt(0, 0, 1, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(cmd->UserRotation, step);
  h().ClickAt(0, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  auto angle = [](const PrimitiveRecord* r) {
    return geometry::CalcAngleDeg(Get(r, line::x2) - Get(r, line::x1),
                                  Get(r, line::y2) - Get(r, line::y1));
  };
  EXPECT_NEAR(angle(lines[4]) - angle(lines[0]), step, 1e-9);
  // Ctrl with the right button turns back.
  h().ClickAt(0, 0, 2, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(cmd->UserRotation, 0);
  // Turns the net once more, so that OK has a turn to reset; at 0 the last check would pass
  // without one.
  h().ClickAt(0, 0, 1, command::kFlagCtrl);
  h().ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  PressOk();
  EXPECT_DOUBLE_EQ(cmd->UserRotation, 0);
}

TEST_F(StreetCommandTest, SidesAddBalloonsNamesAndDimensionsInBothStyles) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // Each style needs its own drawing and profile, otherwise the counts of the first round would
    // be added to the second.
    Reset();
    Int("Mode", mode);
    Int("Top", 1);
    Int("Type", 1);
    ASSERT_NE(Start(), nullptr);
    h().ClickAt(0, 0);
    int circles = 0, texts = 0, dims = 0, packages = 0;
    for (const PrimitiveRecord* r : h().Live()) {
      // The comparison counts as 0 or 1, so each sum is the number of records of that type.
      circles += r->type() == geometry::OBJ_CIRCLE;
      texts += r->type() == geometry::OBJ_TEXT;
      dims += r->type() == geometry::OBJ_DIM;
      packages += r->type() == geometry::OBJ_PACKAGE;
    }
    EXPECT_EQ(texts, 2);  // "A" and "B"
    if (mode == 0) {
      EXPECT_EQ(circles, 2 + 4);  // balloons and dots
      // The four net lines are joined by the span's dimension line, the overall one and two
      // extension lines.
      EXPECT_EQ(Lines().size(), 4u + 4u);
    } else {
      EXPECT_EQ(circles, 2);
      // One figure for the span and one for the overall length, each with its package.
      EXPECT_EQ(dims, 2);
      EXPECT_EQ(packages, 2);
    }
  }
}

TEST_F(StreetCommandTest, OkChecksInOrderAndRequestsSkipTheChecks) {
  struct Case {
    int page;
    int control;
    const char* text;
    // Characters that do not belong in a span text, such as a blank or full-width digits, give
    // 43328. An empty or non-positive piece gives 43322, a count out of range 43323 and a decimal
    // setting out of range 43325.
    int message;
  } cases[] = {
      {0, kSpanX, "1000 2000", 43328},
      {0, kSpanY, "１０００", 43328},
      {0, kSpanX, "1000,,2000", 43322},
      {0, kSpanX, "1000,-5", 43322},
      {0, kSpanY, "-8000,8000", 43322},
      {0, kXNum, "10001", 43323},
      {1, kDecimal, "11", 43325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reset();
    ASSERT_NE(Start(false), nullptr);
    ASSERT_NE(Dialog(), nullptr);
    if (c.page == 1) {
      // The decimal field is on the second page, which has to be shown before its text can be set.
      Dialog()->UserSelect(annotation::kOptionTabs, 1);
      h().RunUntilIdle();
    }
    ASSERT_TRUE(h().DialogPageSetText(c.control, c.text));
    PressOk();
    EXPECT_EQ(h().last_message(), Text(c.message));
    EXPECT_NE(Dialog(), nullptr) << "the dialog stays open";
    // Nothing may be stored on a refusal; a missing key returns the default given here, which
    // differs from the refused texts.
    EXPECT_NE(h().profile().GetString("Street", "SpanX", "8000.0"), c.text);
  }
  // "図面" beside the rise closes the dialog unchecked to measure it.
  Reset();
  CStreet* cmd = Start(false);
  // A text that OK would refuse is left in the field to show that the measuring button does not
  // check it.
  ASSERT_TRUE(h().DialogPageSetText(kSpanX, "1000,,2000"));
  ASSERT_TRUE(h().DialogPagePress(kPickRise));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h().app().reference_prompt(0), Text(51421));
  h().ClickAt(0, 0);
  h().ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  // The rise is the distance between the two clicks: 30 across and 40 up give 50.
  EXPECT_DOUBLE_EQ(cmd->settings.Rise, 50);
}

TEST_F(StreetCommandTest, APageThatCannotBeReadBackKeepsItsTabAndRefusesOk) {
  ASSERT_NE(Start(false), nullptr);
  ASSERT_TRUE(h().DialogPageSetText(kRadius, "abc"));
  // The result is not asserted, because the switch is meant to be refused. The page number and the
  // switcher are compared instead, as the two must agree on the first tab.
  h().DialogSelectTab(1);
  EXPECT_EQ(Dialog()->Page, 0);
  EXPECT_EQ(Dialog()->page_switcher().current(), 0);
  PressOk();
  ASSERT_NE(Dialog(), nullptr) << "OK does nothing while the page cannot be read";
  // Once the text can be read, the same OK goes through and stores the value.
  ASSERT_TRUE(h().DialogPageSetText(kRadius, "250"));
  PressOk();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h().app().GetProfileDouble("Street", "Radius", 0), 250);
}

TEST_F(StreetCommandTest, NewSizePageComesUpWithPitchAndMagnifyTicked) {
  // Both flags are stored as cleared, so the ticks found below cannot come from the profile.
  Int("PitchFlag", 0);
  Int("MagnifyFlag", 0);
  ASSERT_NE(Start(false), nullptr);
  ASSERT_NE(Dialog(), nullptr);
  const auto* page = Dialog()->page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Checked(kPitchFlag));
  EXPECT_TRUE(page->Checked(kMagnifyFlag));
  // Cleared by the user, typing into the pitch ticks it again.
  ASSERT_TRUE(h().DialogPageSetChecked(kPitchFlag, false));
  ASSERT_TRUE(h().DialogPageSetText(kPitch, "700"));
  EXPECT_TRUE(Dialog()->page(0)->Checked(kPitchFlag));
}

TEST_F(StreetCommandTest, MeasuredPitchTicksItsFlagOnlyWithEditCheck) {
  for (int edit_check : {0, 1}) {
    SCOPED_TRACE(edit_check);
    Reset();
    // Set after Reset, since the settings belong to the application that Reset has just rebuilt.
    h().app().settings.bEditCheck = edit_check;
    Int("PitchFlag", 0);
    CStreet* cmd = Start(false);
    ASSERT_NE(cmd, nullptr);
    // The page comes up ticked whatever is stored, so the flag must be cleared by hand before the
    // pick can show any effect.
    ASSERT_TRUE(h().DialogPageSetChecked(kPitchFlag, false));
    ASSERT_TRUE(h().DialogPagePress(kPickPitch));
    h().ClickAt(0, 0);
    h().ClickAt(300, 400);
    // Sides of 300 and 400 give a distance of 500. The pitch is taken in both rounds; only the
    // flag follows the setting.
    EXPECT_DOUBLE_EQ(cmd->settings.Pitch, 500);
    EXPECT_EQ(cmd->settings.PitchFlag, edit_check);
  }
}

TEST_F(StreetCommandTest, StyleSwitchOpensTheOtherDialogAndKeepsTheStyle) {
  CStreet* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_EQ(Dialog()->mode, kStreetLineStyle);
  Dialog()->PressButton(annotation::kSwitchModeButton);
  h().RunUntilIdle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kStreetFigureStyle);
  EXPECT_EQ(cmd->settings.Mode, kStreetFigureStyle);
  EXPECT_EQ(Dialog()->caption(), "通り心（寸法線図形）");
  // Closing with button 2 instead of OK still leaves the new style in the profile. The default 0
  // in the read would expose a missing key.
  Dialog()->PressButton(2);
  h().RunUntilIdle();
  EXPECT_EQ(h().profile().GetInt("Street", "Mode", 0), 1);
}

TEST_F(StreetCommandTest, StartWithoutDialogRefusesStoredValuesTheDialogWould) {
  struct Case {
    const char* key;
    int value;
    // 0 stands for a refusal whose message text is not compared; the beep and the ended command
    // are still required.
    int message;
  } cases[] = {
      {"XNum", 0, 43323}, {"YNum", 10001, 43323}, {"Decimal", 11, 43325},
      {"Decimal", -11, 43325}, {"Unit", 7, 0}, {"Unit", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Reset();
    Int(c.key, c.value);
    // Only a rise over this count is checked, so the exact number of beeps is left open.
    const int beeps = h().beeps();
    h().StartMenuWithoutDialog(CStreet::kCommandId);
    EXPECT_EQ(Running(), nullptr);
    if (c.message) EXPECT_EQ(h().last_message(), Text(c.message));
    EXPECT_GT(h().beeps(), beeps);
    EXPECT_TRUE(h().Live().empty());
  }
  Reset();
  h().profile().WriteString("Street", "SpanX", "0,-1");
  h().StartMenuWithoutDialog(CStreet::kCommandId);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), Text(43322));
  // A long span text from the settings is checked whole.
  Reset();
  std::string spans;
  // Puts 300 characters in front of the faulty piece, so a reader that stopped early would find
  // only good spans.
  for (int i = 0; i < 60; ++i) spans += "1000,";
  spans += "1000,,5";
  h().profile().WriteString("Street", "SpanX", spans);
  h().StartMenuWithoutDialog(CStreet::kCommandId);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), Text(43322));
  // Good stored values place at once; the right button then ends.
  Reset();
  h().StartMenuWithoutDialog(CStreet::kCommandId);
  ASSERT_NE(Running(), nullptr);
  h().ClickAt(0, 0);
  EXPECT_EQ(Lines().size(), 4u);
  // Started without the dialog, the command has none to go back to, so the right button ends it.
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(Running(), nullptr);
}

TEST_F(StreetCommandTest, NetsTheDrawingCannotTakeAreRefused) {
  // Too large a net: a beep and the dialog again, nothing written.
  Int("XNum", 10000);
  Int("YNum", 10000);
  h().profile().WriteString("Street", "SpanX", "1,1,1,1,1,1,1,1");
  CStreet* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  // The limit belongs to this command object, so it is set between the start and OK. Eight spans
  // repeated 10000 times need far more than 1000 records.
  cmd->set_record_limit_for_testing(1000);
  const int beeps = h().beeps();
  PressOk();
  EXPECT_GT(h().beeps(), beeps);
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->request().rubber_records, nullptr);
  EXPECT_TRUE(h().Live().empty());
  // A full drawing: the message, the end, what was added stays.
  Reset();
  // Room for two records: the first two of the four lines go in and remain after the command ends.
  h().LimitStore(2);
  ASSERT_NE(Start(), nullptr);
  h().ClickAt(0, 0);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), Text(43321));
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(StreetCommandTest, APickedTextGivesTheStyleUnitAndTextAttributes) {
  struct Case {
    // Codes 16 to 19 map to units 3 to 0, that is 19 minus the code; 20 falls outside and gives 0.
    int code, unit;
  } cases[] = {{16, 3}, {17, 2}, {18, 1}, {19, 0}, {20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Reset();
    document::CurrentTextSetting& current = document::DocumentTextStyles().CurrentSetting();
    current.style.bytes[text::style_field::kUnit] = static_cast<std::uint8_t>(c.code);
    current.style.bytes[text::style_field::kDecimalCount] = 3;
    // The two low bits turn on Zero and Marume. Comma stays 0, which shows that the flags are read
    // one by one.
    current.style.bytes[text::style_field::kNumericFlags] = 0x03;
    h().doc().current_attributes().color = 6;
    h().doc().current_attributes().width = 2;
    // Added after the style, colour and width are set, because the new text takes them from the
    // current settings.
    const int text = h().doc().AddText("A", 100, 100, 0);
    ASSERT_GE(text, 0);
    CStreet* cmd = Start(false);
    ASSERT_NE(cmd, nullptr);
    Dialog()->PressButton(annotation::kTextAttrRefButton);
    h().RunUntilIdle();
    EXPECT_EQ(Dialog(), nullptr);
    // Nothing there: a beep and the pick again.
    const int beeps = h().beeps();
    // No pick has been scripted yet, so this click finds nothing and the command keeps waiting.
    h().ClickAt(500, 500);
    EXPECT_EQ(h().beeps(), beeps + 1);
    // Tells the fake view that a pick at exactly this point hits the text added above.
    h().view().picks_script.texts[command::testing::FakePicks::At({100, 100})] = text;
    h().ClickAt(100, 100);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(cmd->settings.Unit, c.unit);
    EXPECT_EQ(cmd->settings.Decimal, 3);
    EXPECT_EQ(cmd->settings.Zero, 1);
    EXPECT_EQ(cmd->settings.Marume, 1);
    EXPECT_EQ(cmd->settings.Comma, 0);
    EXPECT_EQ(cmd->settings.TColor, 6);
    EXPECT_EQ(cmd->settings.TWidth, 2);
  }
}

TEST_F(StreetCommandTest, AttributePageRoundTripsGroupsAndWritesOnOk) {
  CStreet* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_TRUE(h().DialogSelectTab(1));
  const auto* page = Dialog()->page(1);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Checked(kStreetAttributeRows[0].check));
  EXPECT_EQ(page->Selection(kUnit), 0);
  ASSERT_TRUE(h().DialogPageSetChecked(kStreetAttributeRows[0].check, false));
  Dialog()->page(1)->UserSelect(kUnit, 2);
  // Leaving the second page before OK shows that its values are kept when the page goes out of
  // view.
  ASSERT_TRUE(h().DialogSelectTab(0));
  PressOk();
  EXPECT_EQ(cmd->settings.AtribL, 0);
  EXPECT_EQ(cmd->settings.Unit, 2);
  // The default passed is the opposite of the expected value, so a key that was never written
  // fails the test.
  EXPECT_EQ(h().profile().GetInt("Street", "AtribL", 1), 0);
  EXPECT_EQ(h().profile().GetInt("Street", "Unit", 0), 2);
  EXPECT_EQ(h().last_prompt(), Text(43320));
}

TEST_F(StreetCommandTest, AttributeListAndTextSizeDialogComeBackToTheMainDialog) {
  CStreet* cmd = Start(false);
  ASSERT_NE(cmd, nullptr);
  // The same index is chosen in the list below, so these three values are the ones that must
  // arrive in group P.
  AttributeSet& set = h().app().settings.AttribSets[2];
  set.layer = 9, set.color = 6, set.width = 2;
  ASSERT_TRUE(h().DialogSelectTab(1));
  ASSERT_TRUE(h().DialogPagePress(kStreetAttributeRows[1].list));  // group P
  auto* list = dynamic_cast<layer::CAttribListDlg*>(h().app().CurrentOptionDialog());
  ASSERT_NE(list, nullptr);
  list->list.chosen_row = 2;
  h().DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  // The two return paths differ here: after the attribute list this flag is off, after the
  // cancelled text-size dialog it is on.
  EXPECT_FALSE(Dialog()->place_on_show);
  EXPECT_EQ(cmd->settings.PLayer, 9);
  EXPECT_EQ(cmd->settings.PColor, 6);
  // The dialog's own copy must follow as well as the command's settings, while group L keeps its
  // colour.
  EXPECT_EQ(Dialog()->values.PWidth, 2);
  EXPECT_EQ(cmd->settings.LColor, 1);
  // The text-size dialog: Cancel reopens the main dialog in place.
  Dialog()->PressButton(annotation::kTextSizeButton);
  h().RunUntilIdle();
  ASSERT_NE(cmd->size_dialog(), nullptr);
  EXPECT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  h().DialogCancel();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->place_on_show);
  // A request of the text-size dialog that asks for nothing in the drawing
  // brings the main dialog back instead of leaving the command idle.
  Dialog()->PressButton(annotation::kTextSizeButton);
  h().RunUntilIdle();
  ASSERT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  cmd->size_dialog()->PickRequest = 4711;
  cmd->size_dialog()->PressButton(1);
  h().RunUntilIdle();
  // The waiting request must also be back at 0, or the next clicks would be taken as an answer to
  // it.
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(cmd->ReferenceRequest, 0);
  // The span fields keep the input method off while "Auto FEP Activate" is on.
  h().app().settings.AutoFEPActivate = 1;
  ASSERT_TRUE(h().DialogSelectTab(0));
  const auto* size = dynamic_cast<const StreetSizePage*>(Dialog()->page(0));
  ASSERT_NE(size, nullptr);
  EXPECT_FALSE(size->InputMethodAllowed(kSpanX));
  EXPECT_TRUE(size->InputMethodAllowed(kPitch));
  h().app().settings.AutoFEPActivate = 0;
  // The setting is looked up at each call: the same page object answers differently once it is
  // switched off.
  EXPECT_TRUE(size->InputMethodAllowed(kSpanY));
}

}  // namespace
}  // namespace commands::arch
