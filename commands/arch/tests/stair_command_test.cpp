#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/stair_command.h"
#include "commands/arch/tests/door_test_support.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/layer/attribute_list.h"
#include "geometry/attribute_word.h"
#include "platform/messages.h"
#include "platform/testing/comma_locale.h"
#include "ui/spin.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
using testing_support::ExpectLine;

constexpr int kMenuId = 33042;

struct StairHarness : draw::testing::DrawHarness {
  StairHarness() {
    RegisterArchCommands();
    app().CreateCommands();
    // Three steps, recess 20, finish 30; no slab, no handrail.
    profile().WriteInt("Stair", "Dansuu", 3);
    profile().WriteString("Stair", "Kekomi", "20.");
    profile().WriteString("Stair", "Shiageatsu", "30.");
    profile().WriteInt("Stair", "ChkSurabuatsu", 0);
    profile().WriteInt("Stair", "ChkTesurikou", 0);
  }
  CStair* Command() { return dynamic_cast<CStair*>(app().current_command()); }
  CStairWizDlg* Wizard() { return dynamic_cast<CStairWizDlg*>(app().CurrentOptionDialog()); }
  // Next through the three pages; the last one is "完了".
  void Finish() {
    ASSERT_NE(Wizard(), nullptr);
    for (int i = 0; i < 3 && Wizard(); ++i) Wizard()->PressButton(CStairWizDlg::kNext);
    RunUntilIdle();
  }
};

TEST(StairCommand, WizardThenTwoClicksDrawOneUndoStepPerStair) {
  StairHarness h;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_NE(h.Wizard(), nullptr) << "the wizard comes first";
  EXPECT_EQ(h.Wizard()->caption(), "階段コマンド ウィザード ページ 1 / 3");
  EXPECT_FALSE(h.Wizard()->Enabled(CStairWizDlg::kBack));
  h.Finish();
  ASSERT_EQ(h.Wizard(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(43420));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(43421));
  h.MoveAt(1000, 700);
  ASSERT_NE(h.Command(), nullptr);
  EXPECT_EQ(h.Command()->request().rubber_count, 14);
  h.ClickAt(0, 0);      // the start point again: asked again
  EXPECT_EQ(h.Command()->step(), 1);
  const int undo_before = h.undo_steps();
  h.ClickAt(1000, 700);
  EXPECT_EQ(h.Command()->step(), 0);
  auto live = h.Live();
  ASSERT_EQ(live.size(), 14u);
  ExpectLine(*live[0], {0, 30, 20, 30}, "finish start piece");
  ExpectLine(*live[1], {0, 0, 53, 0}, "body start piece");
  ExpectLine(*live[13], {533, 600, 783, 600}, "body end tread");
  EXPECT_EQ(live[0]->layer(), 2);
  EXPECT_EQ(live[0]->color(), 2);
  EXPECT_EQ(live[1]->layer(), 1);
  EXPECT_EQ(h.undo_steps(), undo_before + 1);
  // The next stair with the same settings.
  h.ClickAt(2000, 0);
  h.ClickAt(3000, 700);
  EXPECT_EQ(h.Live().size(), 28u);
  EXPECT_EQ(h.undo_steps(), undo_before + 2);
  h.doc().UndoStep();
  EXPECT_EQ(h.Live().size(), 14u);
}

TEST(StairCommand, RefusedStairOpensNoUndoStep) {
  // A recess as long as the going draws nothing, and the next Undo must
  // still take back the last real edit.
  StairHarness h;
  h.profile().WriteString("Stair", "Kekomi", "250.");
  h.profile().WriteInt("Stair", "ChkKekomi", 1);
  h.doc().BeginUndoStep();
  const int line = h.doc().AddLine(0, -500, 100, -500, 0, 0);
  h.doc().MarkPrimitiveCreated(line);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  // The wizard refuses a recess as long as the going.
  ASSERT_NE(h.Wizard(), nullptr);
  h.Wizard()->PressButton(CStairWizDlg::kNext);
  EXPECT_EQ(h.last_message(), platform::MessageText(43436));
  EXPECT_EQ(h.Wizard()->page(), 1);
  // A finish as thick as the rise passes the wizard only with the rise
  // unticked on page 1; the stair then cannot be built.
  using D = CStairWizDlg;
  h.Wizard()->UserSetText(D::kRecess, "20");
  h.Wizard()->UserSetChecked(D::kChkRise, false);
  h.Wizard()->UserSetText(D::kFinish, "400");
  h.Finish();
  ASSERT_EQ(h.Wizard(), nullptr);
  const int undo_before = h.undo_steps();
  h.ClickAt(0, 0);
  h.MoveAt(1000, 700);
  EXPECT_EQ(h.Command()->request().rubber_count, 0) << "nothing previewed";
  h.ClickAt(1000, 700);
  EXPECT_EQ(h.Live().size(), 1u);
  EXPECT_EQ(h.undo_steps(), undo_before);
  EXPECT_EQ(h.Command()->step(), 0) << "the next start point is asked";
  h.doc().UndoStep();
  EXPECT_TRUE(h.Live().empty()) << "Undo took back the line, not an empty step";
}

TEST(StairCommand, FinishRunsAllChecksAndSettingsAreStored) {
  StairHarness h;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  CStairWizDlg* w = h.Wizard();
  ASSERT_NE(w, nullptr);
  w->PressButton(CStairWizDlg::kNext);
  w->PressButton(CStairWizDlg::kNext);
  EXPECT_EQ(w->page(), 3);
  EXPECT_EQ(w->Text(CStairWizDlg::kNext), "完了");
  using D = CStairWizDlg;
  w->UserSetChecked(D::kChkHeight, true);
  EXPECT_TRUE(w->Enabled(D::kChkThickness));
  w->UserSetText(D::kHeight, "10");  // below the thickness of 20
  w->PressButton(CStairWizDlg::kNext);
  EXPECT_EQ(h.last_message(), platform::MessageText(43438));
  ASSERT_EQ(h.Wizard(), w) << "Finish does not pass a bad handrail";
  w->UserSetText(D::kHeight, "900");
  w->UserSetText(D::kGoing, "275");
  w->UserSetChecked(D::kBaseBody, false);
  w->UserSetChecked(D::kBaseFinish, true);
  // No finish: the base point is disabled and stored on the body.
  w->UserSetText(D::kFinish, "0");
  EXPECT_FALSE(w->Enabled(D::kBaseFinish));
  w->PressButton(CStairWizDlg::kNext);
  h.RunUntilIdle();
  EXPECT_EQ(h.Wizard(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Stair", "StartPoint", -1), 0);
  EXPECT_EQ(h.profile().GetString("Stair", "Fumizura", ""), "275.");
  EXPECT_EQ(h.profile().GetInt("Stair", "Dansuu", -1), 3);
  // Right button at the start point brings the wizard back on page 1.
  h.ClickAt(0, 0, 2);
  h.RunUntilIdle();
  ASSERT_NE(h.Wizard(), nullptr);
  EXPECT_EQ(h.Wizard()->page(), 1);
}

// Under a locale with a decimal comma a finish or handrail below 1 counts
// as one: "0.5" read as 0 and left the finish's base point and the
// handrail's boxes greyed.
TEST(StairCommand, FractionsBelowOneEnableUnderACommaDecimalLocale) {
  platform::testing::CommaLocale comma;
  StairHarness h;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  CStairWizDlg* w = h.Wizard();
  ASSERT_NE(w, nullptr);
  using D = CStairWizDlg;
  w->UserSetChecked(D::kChkFinish, true);
  w->UserSetText(D::kFinish, "0.5");
  EXPECT_TRUE(w->Enabled(D::kBaseFinish));
  w->UserSetChecked(D::kChkHeight, true);
  w->UserSetText(D::kHeight, "0.75");
  EXPECT_TRUE(w->Enabled(D::kChkThickness));
  EXPECT_TRUE(w->Enabled(D::kChkBalusters));
}

TEST(StairCommand, WizardFieldsLayersAndEnabling) {
  StairHarness h;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  CStairWizDlg* w = h.Wizard();
  ASSERT_NE(w, nullptr);
  using D = CStairWizDlg;
  // A field that is not a number is refused by the data exchange.
  w->UserSetText(D::kRise, "abc");
  w->PressButton(D::kNext);
  EXPECT_EQ(w->page(), 1);
  EXPECT_FALSE(h.last_message().empty());
  w->UserSetText(D::kRise, "200");
  w->UserSetChecked(D::kChkRecess, false);
  EXPECT_FALSE(w->Enabled(D::kRecess));
  w->UserSetText(D::kLayer[0], "300");
  w->PressButton(D::kNext);
  ASSERT_EQ(w->page(), 2);
  w->PressButton(D::kNext);
  ASSERT_EQ(w->page(), 3);
  // Unchecking the handrail height disables its boxes and attributes.
  w->UserSetChecked(D::kChkHeight, true);
  EXPECT_TRUE(w->Enabled(D::kLayer[2]));
  EXPECT_EQ(w->FocusFor(D::kChkHeight), D::kHeight) << "Tab from the set height box";
  EXPECT_EQ(w->FocusFor(D::kHeight), D::kChkThickness);
  w->UserSetChecked(D::kChkHeight, false);
  EXPECT_FALSE(w->Enabled(D::kChkThickness));
  EXPECT_FALSE(w->Enabled(D::kLayer[2]));
  EXPECT_EQ(w->FocusFor(D::kHeight), D::kBack);
  w->UserSetText(D::kLayer[2], "text");
  w->PressButton(D::kNext);
  h.RunUntilIdle();
  ASSERT_EQ(h.Wizard(), nullptr);
  EXPECT_EQ(h.Command()->settings().KLayer, 255);
  EXPECT_EQ(h.Command()->settings().TLayer, 1);
  EXPECT_EQ(h.Command()->settings().ChkKekomi, 0);
}

TEST(StairCommand, FreeLayerSkipsUsedAndOtherPartsLayers) {
  StairHarness h;
  // Layer 1 holds a line; layers 2 and 3 are the finish's and handrail's.
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  CStairWizDlg* w = h.Wizard();
  ASSERT_NE(w, nullptr);
  w->PressButton(CStairWizDlg::kFreeLayer[0]);
  EXPECT_EQ(w->Text(CStairWizDlg::kLayer[0]).substr(0, 2), "6:")
      << "4 and 5 are the dimension and text layers";
}

TEST(StairCommand, AttributeListGivesThePagesPartItsLayerAndColour) {
  StairHarness h;
  h.app().settings.AttribSets[4].layer = 17;
  h.app().settings.AttribSets[4].color = 6;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.Wizard()->PressButton(CStairWizDlg::kNext);
  ASSERT_EQ(h.Wizard()->page(), 2);
  h.Wizard()->PressButton(CStairWizDlg::kList);
  h.RunUntilIdle();
  auto* list = dynamic_cast<commands::layer::CAttribListDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(list, nullptr);
  list->list.chosen_row = 4;
  h.DialogOk();
  ASSERT_NE(h.Wizard(), nullptr);
  EXPECT_EQ(h.Wizard()->page(), 2) << "back on the page of the list button";
  EXPECT_EQ(h.Wizard()->values.SLayer, 17);
  EXPECT_EQ(h.Wizard()->values.SColor, 6);
  EXPECT_EQ(h.Wizard()->values.KLayer, 1);
}

TEST(StairCommand, KeysAreReadWithoutRegardToCase) {
  StairHarness h;
  h.profile().WriteInt("Stair", "SOlayerInc", 7);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.Finish();
  ASSERT_NE(h.Command(), nullptr);
  EXPECT_EQ(h.Command()->settings().SOLayerInc, 7) << "the dormant key comes back unchanged";
  EXPECT_EQ(h.profile().GetInt("Stair", "SOLayerInc", -1), 7);
}

TEST(StairCommand, SmallButtonsAndSpinStepsOfTheWizardFields) {
  StairHarness h;
  h.profile().WriteInt("Stair", "KeageInc", 25);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  CStairWizDlg* w = h.Wizard();
  ASSERT_NE(w, nullptr);
  using D = CStairWizDlg;
  EXPECT_EQ(w->Spin(D::kRise).int_step, 25);
  EXPECT_EQ(w->Spin(D::kRise).minimum, 0);
  w->UserSetText(D::kGoing, "275");
  w->PressButton(D::kRiseCopy);  // "=": the going into the rise
  EXPECT_EQ(w->Text(D::kRise), "275");
  w->UserSetText(D::kSteps, "10+4");
  w->PressButton(D::kStepsEval);  // "A"
  EXPECT_EQ(std::stod(w->Text(D::kSteps)), 14);
  w->PressButton(D::kRecessZero);  // "0"
  EXPECT_EQ(w->Text(D::kRecess), "0");
  // A row's buttons go with its check box.
  w->UserSetChecked(D::kChkRise, false);
  EXPECT_FALSE(w->Enabled(D::kRiseCopy));
  EXPECT_FALSE(w->Enabled(D::kRiseEval));
  EXPECT_TRUE(w->Enabled(D::kGoingCopy));
  w->UserSetChecked(D::kChkRise, true);
  // A step changed in the field goes back to the settings.
  w->Spin(D::kGoing).int_step = 5;
  h.Finish();
  EXPECT_EQ(h.profile().GetInt("Stair", "FumizuraInc", 0), 5);
  EXPECT_EQ(h.profile().GetInt("Stair", "KeageInc", 0), 25);
}

TEST(StairCommand, FullDrawingShowsItsMessageAndEnds) {
  StairHarness h;
  h.LimitStore(5);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.Finish();
  h.ClickAt(0, 0);
  h.ClickAt(1000, 700);
  EXPECT_EQ(h.last_message(), platform::MessageText(43422));
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_EQ(h.Live().size(), 5u) << "the lines added stay";
}

TEST(StairCommand, PickTakesLayerAndColourFromAPrimitive) {
  StairHarness h;
  PrimitiveRecord r = draw::LineRecord({0, 0}, {100, 0}, 0);
  r.set_color(7);
  geometry::SetPrimitiveLayer(9, &r);
  const int at = h.doc().AddPrimitive(1, &r);
  h.view().picks[{50, 1000}] = at;  // the pixel of (50, 0)
  h.profile().WriteInt("Stair", "ChkTesurikou", 1);  // the handrail's pick is live
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.Wizard()->PressButton(CStairWizDlg::kNext);
  h.Wizard()->PressButton(CStairWizDlg::kNext);
  h.Wizard()->PressButton(CStairWizDlg::kPickHandrail);
  h.RunUntilIdle();
  ASSERT_EQ(h.Wizard(), nullptr);
  h.ClickAt(500, 500);  // nothing there: beep, asked again
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(50, 0);
  h.RunUntilIdle();
  ASSERT_NE(h.Wizard(), nullptr);
  EXPECT_EQ(h.Wizard()->page(), 3) << "back on the page of the pick";
  EXPECT_EQ(h.Wizard()->values.TLayer, 9);
  EXPECT_EQ(h.Wizard()->values.TColor, 7);
}

}  // namespace
}  // namespace commands::arch
