/*
 * Runs the SETDRAFT, SETGRID, SETWP, GRIDORG and VIEWSTORE commands on a harness application with
 * a fake view; one test calls ApplyDrafter directly. A test starts a command by its id, works the
 * dialog's controls, clicks points in the view and answers the questions, and the messages are run
 * until idle after a step, so results can be read at once. They are looked for in the view's
 * transform, the drawing's copy of its values, the application's settings and profile, and the
 * document's modified flag, which do not always change together. The fake view also logs the
 * drawing calls in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "ui/spin.h"
#include "commands/navigation/drafter_command.h"
#include "commands/navigation/grid_commands.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"
#include "commands/navigation/view_store_command.h"
#include "commands/navigation/zoom_commands.h"
#include "view/navigation/drafter.h"

namespace view::navigation {
namespace {

// The harness view's transform with the drawing's copy of its values, its
// stored views and what the commands draw on it.
class FakeSettingsView : public NavigationTarget, public ViewSettingsTarget {
 public:
  // Screen and window have the same size, so one drawing unit covers one pixel and the expected
  // widths stay round numbers.
  FakeSettingsView() {
    transform.SetScreenRect(0, 0, 640, 400);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
  }
  ViewTransform& Transform() override { return transform; }
  ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  void PushViewHistory() override {
    // The qualified call runs the base class's push, so the history really fills while the fake
    // counts.
    NavigationTarget::PushViewHistory();
    ++pushes;
  }

  // The drawing's values are held apart from the transform, so a test can see a command that
  // updates one and leaves the other.
  DrawingViewValues DrawingValues() override { return drawing; }
  void SetDrawingValues(const DrawingViewValues& values) override { drawing = values; }
  StoredViews LoadStoredViews() override { return stored; }
  void SaveStoredViews(const StoredViews& views) override { stored = views; }
  // Keeps the flags in call order: {false, true} means the grid was erased and then drawn again.
  void DrawGrid(bool show) override { grid_draws.push_back(show); }
  void DrawPointMark(command::Point3d p) override { marks.push_back(p); }
  void MoveDrawingOrigin(command::Point3d p) override { moved_origin.push_back(p); }
  void SetGridButtonChecked(bool on) override { button_checks.push_back(on); }

  ViewTransform transform;
  ViewHistory history;
  DrawingViewValues drawing;
  StoredViews stored{};
  int invalidations = 0, pushes = 0;
  std::vector<bool> grid_draws, button_checks;
  std::vector<command::Point3d> marks, moved_origin;
};

// Adds the fake view and shortcuts for commands and dialogs to the command harness. The members
// nav and binding are built before the constructor body runs, so the view is already bound when
// the commands are created.
class SettingsHarness : public command::testing::CommandHarness {
 public:
  SettingsHarness() {
    // Registration comes first, so that CreateCommands finds the commands in the table.
    RegisterNavigationCommands();
    app().CreateCommands();
  }
  // Returns whether the menu command was accepted. The messages are run before returning, so the
  // command's dialog or first prompt is already up.
  bool Run(int id) {
    const bool started = app().OnMenuCommand(id);
    RunUntilIdle();
    return started;
  }
  command::CCommand* running() { return app().current_command(); }
  ui::CCommandDialog* dialog() { return app().CurrentOptionDialog(); }
  // False without a current dialog as well as with one that is not shown; the null test must come
  // first.
  bool dialog_shown() { return dialog() && dialog()->shown(); }
  // A button of the shown dialog, as the user presses it.
  void Press(int id) {
    // A failed ASSERT_TRUE returns from Press only; the calling test goes on with its next line.
    ASSERT_TRUE(dialog_shown());
    dialog()->PressButton(id);
    RunUntilIdle();
  }
  FakeSettingsView nav;
  // Holds the address of nav, so it is declared after it: members are destroyed in reverse order,
  // and the binding goes while nav still exists.
  ScopedNavigationBinding binding{&view(), &nav};
};

// Compares element by element with an absolute tolerance of 1e-12, which suits unit vectors, whose
// components lie between -1 and 1.
bool SameAxes(const std::array<double, 9>& a, const std::array<double, 9>& b) {
  for (int i = 0; i < 9; ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-12) return false;
  }
  return true;
}

// ----- SETDRAFT

TEST(SetDraftCommand, TypedAnglesTurnTheDrafterOn) {
  // Angles beyond a full turn are folded: 400 - 360 = 40 and -400 + 720 = 320. An angle within one
  // turn stays as typed, so -45 does not become 315.
  const struct {
    const char* typed;
    double angle;
  } cases[] = {{"30", 30}, {"-45", -45}, {"400", 40}, {"-400", 320}, {"359.5", 359.5}};
  for (const auto& c : cases) {
    SettingsHarness h;
    ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
    ASSERT_TRUE(h.dialog_shown());
    EXPECT_EQ(h.dialog()->template_id(), CSetDraftDlg::kTemplateId);
    EXPECT_EQ(h.dialog()->caption(), "ドラフタ機能の設定");
    EXPECT_TRUE(h.dialog()->Checked(CSetDraftDlg::kTurnDrawing));
    h.DialogOk({{CSetDraftDlg::kAngle, c.typed}});
    EXPECT_EQ(h.running(), nullptr) << c.typed;
    EXPECT_EQ(h.nav.transform.m_bDrafter, 1) << c.typed;
    EXPECT_DOUBLE_EQ(h.nav.transform.m_DraftAngle, c.angle) << c.typed;
    EXPECT_DOUBLE_EQ(h.nav.drawing.drafter_angle, c.angle) << c.typed;
    EXPECT_TRUE(h.doc().IsModified());
  }
}

// Another drawing's window brought forward while the dialog is open: the
// drafter is the view's it was opened on, and that drawing, not the other,
// is the one that has changed.
TEST(SetDraftCommand, OkMarksTheDrawingOfItsViewChanged) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
  h.app().SetActiveCommandView(&h.other_view());
  h.DialogOk({{CSetDraftDlg::kAngle, "30.5"}});
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_DOUBLE_EQ(h.nav.drawing.drafter_angle, 30.5);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_FALSE(h.other_doc().IsModified());
}

TEST(SetDraftCommand, CursorModeAndAnUnreadableAngle) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
  // The two choices are set separately, one off and the other on; turning the cursor is what gives
  // m_nDraftMode 1 below.
  h.dialog()->UserSetChecked(CSetDraftDlg::kTurnDrawing, false);
  h.dialog()->UserSetChecked(CSetDraftDlg::kTurnCursor, true);
  // A field that does not read as a number keeps the dialog and the view.
  h.DialogOk({{CSetDraftDlg::kAngle, "abc"}});
  EXPECT_TRUE(h.dialog_shown());
  EXPECT_EQ(h.nav.transform.m_bDrafter, 0);
  h.DialogOk({{CSetDraftDlg::kAngle, "15"}});
  EXPECT_EQ(h.nav.transform.m_nDraftMode, 1);
  EXPECT_EQ(h.nav.drawing.drafter_mode, 1);
  // The cursor frame turns, the drawing is not painted again.
  EXPECT_EQ(h.nav.invalidations, 0);
}

TEST(SetDraftCommand, TheAngleStepIsKeptEvenOnCancel) {
  SettingsHarness h;
  // Written before the command starts, because the open dialog must already have this value as its
  // step.
  h.app().WriteProfileDouble("DraftDialog", "DraftAngleInc", 2.5);
  ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
  EXPECT_DOUBLE_EQ(h.dialog()->Spin(CSetDraftDlg::kAngle).real_step, 2.5);
  // Changes the step itself, not the angle. It belongs to the user's profile rather than to the
  // drawing, so a cancel still saves 7.5 and leaves the document unmodified.
  h.dialog()->Spin(CSetDraftDlg::kAngle).real_step = 7.5;
  h.DialogCancel();
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("DraftDialog", "DraftAngleInc", 0), 7.5);
  EXPECT_EQ(h.nav.transform.m_bDrafter, 0);
  EXPECT_FALSE(h.doc().IsModified());
}

TEST(SetDraftCommand, TheAngleIsPickedByTwoPoints) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
  auto* cmd = dynamic_cast<CSetDraft*>(h.running());
  ASSERT_NE(cmd, nullptr);
  h.Press(CSetDraftDlg::kPick);
  EXPECT_FALSE(h.dialog_shown());
  EXPECT_EQ(h.last_prompt(), "角度の一点目を指示");
  h.ClickAt(100, 100);
  EXPECT_EQ(h.last_prompt(), "角度の二点目を指示");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
  // The right button at the second point asks for the first again.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), "角度の一点目を指示");
  h.ClickAt(100, 100);
  // From (100, 100) to (90, 110) is dx = -10, dy = 10, which is 135 degrees.
  h.ClickAt(90, 110);
  ASSERT_TRUE(h.dialog_shown());
  EXPECT_EQ(h.dialog()->Text(CSetDraftDlg::kAngle), "135");
  // The pick only fills the field; the drafter is not turned on until OK.
  EXPECT_EQ(h.nav.transform.m_bDrafter, 0);
  h.DialogOk();
  EXPECT_DOUBLE_EQ(h.nav.transform.m_DraftAngle, 135);
  EXPECT_EQ(h.nav.transform.m_bDrafter, 1);
}

TEST(SetDraftCommand, CancellingThePickReturnsToTheDialog) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetDraft::kCommandId));
  // Typed but not yet confirmed. The text has to survive the dialog being hidden for the pick and
  // shown again.
  h.dialog()->UserSetText(CSetDraftDlg::kAngle, "12");
  h.Press(CSetDraftDlg::kPick);
  // Escape at the first point gives up the pick alone: the command goes on with its dialog.
  h.Key(command::kKeyEscape);
  ASSERT_TRUE(h.dialog_shown());
  EXPECT_EQ(h.dialog()->Text(CSetDraftDlg::kAngle), "12");
}

TEST(ApplyDrafter, SameStateDoesNothingAnd3DSwitchesOff) {
  FakeSettingsView v;
  // The arguments after the view are the angle, the mode and the on flag. All zero equals the
  // state of a new view, so nothing is drawn or repainted.
  ApplyDrafter(v, 0, 0, 0);
  EXPECT_EQ(v.invalidations, 0);
  EXPECT_TRUE(v.grid_draws.empty());

  // Mode 1 with the grid shown: the grid is erased and drawn turned.
  v.transform.grid.on = 1;
  ApplyDrafter(v, 30, 1, 1);
  EXPECT_EQ(v.grid_draws, (std::vector<bool>{false, true}));
  // Mode 1 turns only the grid, which is redrawn by itself, so no repaint of the view is needed.
  EXPECT_EQ(v.invalidations, 0);
  EXPECT_DOUBLE_EQ(v.drawing.drafter_angle, 30);

  command::testing::CommandHarness h;  // for the beep
  v.transform.m_nProjection = kAxonometric;
  ApplyDrafter(v, 30, 0, 1);
  EXPECT_EQ(v.transform.m_bDrafter, 0);
  // The count was still 0 after the mode 1 call, so this one repaint comes from switching the
  // drafter off in the 3D projection.
  EXPECT_EQ(v.invalidations, 1);
  ApplyDrafter(v, 30, 0, 1);
  // Counted over both calls in the 3D projection: together they beep once.
  EXPECT_EQ(h.beeps(), 1);
}

// ----- SETGRID

TEST(SetGridCommand, OkWritesTheGridIntoViewAndDrawing) {
  SettingsHarness h;
  h.nav.transform.grid.on = 1;
  // OK must leave the z origin and the z spacing as they are, but change kind from 3 to 0.
  h.nav.transform.grid.origin_z = 7;
  h.nav.transform.grid.spacing_z = 9;
  h.nav.transform.grid.kind = 3;
  // The colour list opens on the place of this setting in kGridColors, so entry 4 is expected as
  // selection 4.
  h.app().settings.GridColor = kGridColors[4];
  ASSERT_TRUE(h.Run(CSetGrid::kCommandId));
  // The grid is hidden while the dialog is open.
  EXPECT_EQ(h.nav.transform.grid.on, 0);
  EXPECT_EQ(h.nav.grid_draws, (std::vector<bool>{false}));
  ui::CCommandDialog* d = h.dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->caption(), "グリッドの設定");
  // A whole number is shown with a trailing point; typed text such as "250" is read without one.
  EXPECT_EQ(d->Text(CGrid2DDlg::kSpacingX), "1000.");
  EXPECT_EQ(d->Selection(GridDialogBase::kColor), 4);
  d->UserSelect(GridDialogBase::kColor, 9);
  h.DialogOk({{CGrid2DDlg::kSpacingX, "250"}, {CGrid2DDlg::kSpacingY, "500"}});
  EXPECT_EQ(h.running(), nullptr);
  const GridBlock& g = h.nav.transform.grid;
  EXPECT_EQ(g.spacing_x, 250);
  EXPECT_EQ(g.spacing_y, 500);
  EXPECT_EQ(g.spacing_z, 9);
  EXPECT_EQ(g.origin_z, 7);
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.on, 1);
  EXPECT_EQ(g.color, kGridColors[9]);
  EXPECT_EQ(h.app().settings.GridColor, kGridColors[9]);
  EXPECT_EQ(h.nav.drawing.grid.spacing_x, 250);
  // Here the drawing's copy takes the new colour too, while the OK of SETWP leaves that copy
  // alone.
  EXPECT_EQ(h.nav.drawing.grid.color, kGridColors[9]);
  EXPECT_EQ(h.nav.drawing.grid.kind, 0);
  EXPECT_EQ(h.nav.grid_draws.back(), true);
  // A single entry: hiding the grid for the dialog did not touch the button, which is set once
  // when OK shows the grid again.
  EXPECT_EQ(h.nav.button_checks, (std::vector<bool>{true}));
  EXPECT_TRUE(h.doc().IsModified());
}

TEST(SetGridCommand, CancelLeavesTheGridHiddenAndTheButtonUnchecked) {
  SettingsHarness h;
  // Starts with the grid on, so the 0 after the cancel shows that the hidden state is not undone.
  // The button is unchecked to match it.
  h.nav.transform.grid.on = 1;
  ASSERT_TRUE(h.Run(CSetGrid::kCommandId));
  h.DialogCancel();
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_EQ(h.nav.transform.grid.on, 0);
  EXPECT_EQ(h.nav.button_checks, (std::vector<bool>{false}));
  EXPECT_FALSE(h.doc().IsModified());
}

TEST(SetGridCommand, SpacingsNotAboveZeroKeepTheDialog) {
  // Zero is refused like a negative value. x is checked before y, so with -1 in both fields the
  // focus goes to x.
  const struct {
    const char* x;
    const char* y;
    int focus;
  } cases[] = {{"0", "5", CGrid2DDlg::kSpacingX},
               {"-1", "-1", CGrid2DDlg::kSpacingX},
               {"5", "0", CGrid2DDlg::kSpacingY},
               {"5", "-0.5", CGrid2DDlg::kSpacingY}};
  for (const auto& c : cases) {
    SettingsHarness h;
    ASSERT_TRUE(h.Run(CSetGrid::kCommandId));
    ui::CCommandDialog* d = h.dialog();
    d->UserSetText(CGrid2DDlg::kSpacingX, c.x);
    d->UserSetText(CGrid2DDlg::kSpacingY, c.y);
    // OK and the origin button check alike.
    for (int button : {1, CGrid2DDlg::kPickOrigin}) {
      h.Press(button);
      EXPECT_TRUE(h.dialog_shown()) << c.x << " " << c.y;
      EXPECT_EQ(d->focus_request(), c.focus) << c.x << " " << c.y;
    }
    // One beep for each of the two refused presses.
    EXPECT_EQ(h.beeps(), 2);
    // The spacing is still the default 1000: a refused press writes nothing into the view.
    EXPECT_EQ(h.nav.transform.grid.spacing_x, 1000);
    EXPECT_EQ(h.nav.transform.grid.on, 0);
  }
}

TEST(SetGridCommand, CopyButtonsAndGridSpinSteps) {
  SettingsHarness h;
  h.app().WriteProfileDouble("Grid2D", "GridYInc", 10);
  ASSERT_TRUE(h.Run(CSetGrid::kCommandId));
  ui::CCommandDialog* d = h.dialog();
  EXPECT_DOUBLE_EQ(d->Spin(CGrid2DDlg::kSpacingY).real_step, 10);
  d->UserSetText(CGrid2DDlg::kSpacingX, "30");
  h.Press(CGrid2DDlg::kCopyXToY);
  // The text is copied as typed, "30", and not rewritten with the trailing point that the dialog
  // shows when it opens.
  EXPECT_EQ(d->Text(CGrid2DDlg::kSpacingY), "30");
  d->UserSetText(CGrid2DDlg::kSpacingY, "40");
  h.Press(CGrid2DDlg::kCopyYToX);
  EXPECT_EQ(d->Text(CGrid2DDlg::kSpacingX), "40");
  // The steps are saved per field under their own profile keys, so this ends up in GridXInc and
  // not in GridYInc.
  d->Spin(CGrid2DDlg::kSpacingX).real_step = 4;
  h.DialogOk();
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Grid2D", "GridXInc", 0), 4);
  // 40 was typed into the y field and copied to x, so y keeps it; the earlier 30 is gone from
  // both.
  EXPECT_EQ(h.nav.transform.grid.spacing_y, 40);
}

TEST(SetGridCommand, TheOriginIsPickedAndConfirmed) {
  SettingsHarness h;
  h.nav.transform.grid.origin_x = 1;
  h.nav.transform.grid.origin_y = 2;
  ASSERT_TRUE(h.Run(CSetGrid::kCommandId));
  auto* cmd = dynamic_cast<CSetGrid*>(h.running());
  ASSERT_NE(cmd, nullptr);
  h.Press(CGrid2DDlg::kPickOrigin);
  // Button 32781 follows the grid, hidden while picking.
  EXPECT_EQ(h.nav.button_checks, (std::vector<bool>{false}));
  EXPECT_EQ(h.last_prompt(), "グリッドの原点");
  EXPECT_EQ(cmd->request().point_input, 1);
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint2D);
  h.ClickAt(30, 40);
  EXPECT_EQ(h.last_prompt(), "グリッドの原点はここでいいですか？");
  EXPECT_EQ(cmd->request().input_kind, command::kKindButtonOnly);
  // No: back to the pick; then yes.
  h.ClickAt(0, 0, 2);
  // The right button answers no and returns to step 0, the point pick, without leaving the command
  // or showing the dialog.
  EXPECT_EQ(cmd->step(), 0);
  h.ClickAt(30, 40);
  // At the question a left click means yes wherever it falls: the origin becomes (30, 40), not (0,
  // 0).
  h.ClickAt(0, 0);
  ASSERT_TRUE(h.dialog_shown());
  // Every mark drawn was removed again.
  EXPECT_EQ(h.nav.marks.size() % 2, 0u);
  h.DialogOk();
  EXPECT_EQ(h.nav.transform.grid.origin_x, 30);
  EXPECT_EQ(h.nav.transform.grid.origin_y, 40);
  EXPECT_EQ(h.nav.drawing.grid.origin_x, 30);
}

// ----- SETWP

TEST(SetWorkPlaneCommand, FixedKindsTakeTheirAxes) {
  // The nine numbers are the X axis, the Y axis and the normal, three each, with the normal equal
  // to X cross Y. For kind 3, (1,0,0) x (0,0,1) = (0,-1,0); for kind 5, (-1,0,0) x (0,0,1) =
  // (0,1,0).
  const struct {
    int kind;
    std::array<double, 9> axes;
  } cases[] = {{1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
               {3, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
               {5, {-1, 0, 0, 0, 0, 1, 0, 1, 0}}};
  for (const auto& c : cases) {
    SettingsHarness h;
    // A value the test never selects, so any write of the colour into the drawing's copy would
    // show.
    h.nav.drawing.grid.color = 77;
    ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
    auto* d = dynamic_cast<CGrid3DDlg*>(h.dialog());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption(), "作業平面の設定");
    d->UserSelect(CGrid3DDlg::kKind, c.kind);
    // The short layout hides the free rows; their values are ignored.
    EXPECT_FALSE(d->full_height());
    EXPECT_FALSE(d->Visible(CGrid3DDlg::kNormalX));
    EXPECT_FALSE(d->Enabled(CGrid3DDlg::kPickPlane));
    d->UserSelect(GridDialogBase::kColor, 2);
    // "junk" would not read as a number, so the OK succeeds only because a fixed kind does not
    // read the hidden normal fields.
    h.DialogOk({{CGrid3DDlg::kNormalX, "junk"}, {CGrid3DDlg::kSpacingZ, "300"}});
    EXPECT_EQ(h.running(), nullptr) << c.kind;
    const GridBlock& g = h.nav.transform.grid;
    EXPECT_TRUE(SameAxes(g.axes, c.axes)) << c.kind;
    EXPECT_TRUE(SameAxes(h.nav.drawing.grid.axes, c.axes)) << c.kind;
    EXPECT_EQ(g.kind, c.kind);
    EXPECT_EQ(h.nav.drawing.grid.kind, c.kind);
    EXPECT_EQ(g.spacing_z, 300);
    EXPECT_EQ(g.on, 1);
    EXPECT_EQ(g.color, kGridColors[2]);
    EXPECT_EQ(h.app().settings.GridColor, kGridColors[2]);
    // The drawing's copy of the colour stays.
    EXPECT_EQ(h.nav.drawing.grid.color, 77u);
    EXPECT_TRUE(h.doc().IsModified());
  }
}

TEST(SetWorkPlaneCommand, FreeAxesAreNormalisedOrRefused) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  auto* d = dynamic_cast<CGrid3DDlg*>(h.dialog());
  // Kind 0 is the free plane, whose axes come from the fields; the taller layout shows them.
  d->UserSelect(CGrid3DDlg::kKind, 0);
  EXPECT_TRUE(d->full_height());
  EXPECT_TRUE(d->Visible(CGrid3DDlg::kXDirX));
  // An X axis along the normal would leave no plane.
  h.DialogOk({{CGrid3DDlg::kNormalX, "0"}, {CGrid3DDlg::kNormalY, "0"}, {CGrid3DDlg::kNormalZ, "2"},
              {CGrid3DDlg::kXDirX, "0"}, {CGrid3DDlg::kXDirY, "0"}, {CGrid3DDlg::kXDirZ, "-3"}});
  EXPECT_TRUE(h.dialog_shown());
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(d->focus_request(), CGrid3DDlg::kNormalX);
  // The fields not named here keep their text, so the normal is still (0,0,2). With X = (2,0,0)
  // both are brought to length 1, and Y is (0,0,1) x (1,0,0) = (0,1,0).
  h.DialogOk({{CGrid3DDlg::kXDirX, "2"}, {CGrid3DDlg::kXDirZ, "0"}});
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_TRUE(SameAxes(h.nav.transform.grid.axes, {1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(SetWorkPlaneCommand, SpacingsAreCheckedXYZ) {
  // The first bad spacing in the order x, y, z gets the focus: in the second row y = -2 and z = 0
  // both fail, and y is chosen.
  const struct {
    const char* x;
    const char* y;
    const char* z;
    int focus;
  } cases[] = {{"0", "0", "0", CGrid3DDlg::kSpacingX},
               {"1", "-2", "0", CGrid3DDlg::kSpacingY},
               {"1", "2", "0", CGrid3DDlg::kSpacingZ}};
  for (const auto& c : cases) {
    SettingsHarness h;
    ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
    h.DialogOk({{CGrid3DDlg::kSpacingX, c.x}, {CGrid3DDlg::kSpacingY, c.y},
                {CGrid3DDlg::kSpacingZ, c.z}});
    EXPECT_TRUE(h.dialog_shown());
    EXPECT_EQ(h.dialog()->focus_request(), c.focus);
    // One beep for the whole attempt, even in the first row with three bad spacings, because
    // checking stops at the first.
    EXPECT_EQ(h.beeps(), 1);
  }
}

TEST(SetWorkPlaneCommand, CancelKeepsTheGridHiddenAndMovesNoOrigin) {
  SettingsHarness h;
  h.nav.transform.grid.on = 1;
  // The check box takes its state from the profile, so the flag must be stored before the dialog
  // opens.
  h.profile().WriteInt("Grid3D", "bMoveDrawingOrg", 1);
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  EXPECT_TRUE(h.dialog()->Checked(CGrid3DDlg::kMoveDrawingOrigin));
  h.DialogCancel();
  EXPECT_EQ(h.nav.transform.grid.on, 0);
  EXPECT_TRUE(h.nav.moved_origin.empty());
  // With OK the drawing origin moves even to the same place.
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  h.DialogOk({{CGrid3DDlg::kOriginX, "5"}, {CGrid3DDlg::kRatio, "2"}});
  ASSERT_EQ(h.nav.moved_origin.size(), 1u);
  EXPECT_EQ(h.nav.moved_origin[0].x, 5);
  // The ratio goes to the application's settings and not into the grid block.
  EXPECT_DOUBLE_EQ(h.app().settings.Grid3DRatio, 2);
  EXPECT_EQ(h.profile().GetInt("Grid3D", "bMoveDrawingOrg", 0), 1);
}

TEST(SetWorkPlaneCommand, ThreePointsMakeThePlane) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  auto* cmd = dynamic_cast<CSetGrid3D*>(h.running());
  ASSERT_NE(cmd, nullptr);
  h.dialog()->UserSelect(CGrid3DDlg::kKind, 0);
  h.Press(CGrid3DDlg::kPickPlane);
  EXPECT_EQ(h.last_prompt(), "作業平面の１点目（原点）");
  h.ClickAt(100, 100);
  EXPECT_EQ(h.last_prompt(), "作業平面の２点目（Ｘ軸方向）");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine3D);
  // The same point again is refused.
  h.ClickAt(100, 100);
  EXPECT_EQ(h.beeps(), 1);
  // Step 3 is the wait for the second point and step 4 for the third; a refused point leaves the
  // step as it is.
  EXPECT_EQ(cmd->step(), 3);
  h.ClickAt(110, 100);
  EXPECT_EQ(h.last_prompt(), "作業平面の３点目");
  // The request refers to the command's own preview records and holds no copy, so those records
  // have to stay in place while the request is active.
  EXPECT_EQ(cmd->request().rubber_records, cmd->preview().data());
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_3DLINE);
  // A third point on the line through the first two leaves no plane.
  h.ClickAt(130, 100);
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(cmd->step(), 4);
  // From the origin this is (0, 20). X = (1,0,0) crossed with (0,20,0) gives (0,0,20), which
  // becomes the normal (0,0,1).
  h.ClickAt(100, 120);
  ASSERT_TRUE(h.dialog_shown());
  auto* d = dynamic_cast<CGrid3DDlg*>(h.dialog());
  EXPECT_EQ(d->Text(CGrid3DDlg::kOriginX), "100.");
  EXPECT_EQ(d->Text(CGrid3DDlg::kNormalZ), "1.");
  EXPECT_EQ(d->Text(CGrid3DDlg::kXDirX), "1.");
  h.DialogOk();
  EXPECT_TRUE(SameAxes(h.nav.transform.grid.axes, {1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(h.nav.transform.grid.origin_x, 100);
}

TEST(SetWorkPlaneCommand, NormalAlongTheXAxisShowsAMessage) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  auto* cmd = dynamic_cast<CSetGrid3D*>(h.running());
  h.dialog()->UserSelect(CGrid3DDlg::kKind, 0);
  h.Press(CGrid3DDlg::kPickNormal);
  EXPECT_EQ(h.last_prompt(), "作業平面に垂直な方向の１点目");
  h.ClickAt(10, 10);
  // Step 8 is the wait for the second point of the normal; the equal point below is refused and
  // leaves the pick running.
  EXPECT_EQ(cmd->step(), 8);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), 1);
  // From (10, 10) to (50, 10) is the direction (1,0,0), the same as the plane's current X axis.
  // The pick is dropped with a message and the normal field keeps its old value.
  h.ClickAt(50, 10);
  EXPECT_EQ(h.last_message(), "現在の作業平面のＸ軸方向と一致しています。");
  ASSERT_TRUE(h.dialog_shown());
  EXPECT_EQ(h.dialog()->Text(CGrid3DDlg::kNormalZ), "1.");
  // The right button steps back through the pick to the dialog.
  h.Press(CGrid3DDlg::kPickXDir);
  EXPECT_EQ(h.last_prompt(), "Ｘ軸方向の１点目");
  h.ClickAt(0, 0, 2);
  EXPECT_TRUE(h.dialog_shown());
}

TEST(SetWorkPlaneCommand, OriginPickMarksAndConfirms) {
  SettingsHarness h;
  ASSERT_TRUE(h.Run(CSetGrid3D::kCommandId));
  h.Press(CGrid3DDlg::kPickOrigin);
  EXPECT_EQ(h.last_prompt(), "作業平面の原点");
  // A mark is drawn as soon as the pick starts, before any point is given.
  ASSERT_EQ(h.nav.marks.size(), 1u);
  h.ClickAt(20, 30);
  EXPECT_EQ(h.last_prompt(), "作業平面の原点はここでいいですか？");
  h.ClickAt(0, 0);
  ASSERT_TRUE(h.dialog_shown());
  // Three more calls after the one at the start. A mark is removed by drawing it again, so an even
  // total means that none is left on the view.
  EXPECT_EQ(h.nav.marks.size(), 4u);
  EXPECT_EQ(h.dialog()->Text(CGrid3DDlg::kOriginX), "20.");
  EXPECT_EQ(h.dialog()->Text(CGrid3DDlg::kOriginY), "30.");
}

// ----- GRIDORG

TEST(GridOriginCommand, ConfirmedPointMovesTheOriginWithoutModifying) {
  SettingsHarness h;
  h.nav.transform.grid.on = 1;
  ASSERT_TRUE(h.Run(CSetGridOrg::kCommandId));
  EXPECT_EQ(h.last_prompt(), "グリッドの原点");
  // Refused at the question: asked again, nothing moves.
  h.QueueClickAt(0, 0, 2);
  h.ClickAt(15, 25);
  EXPECT_NE(h.running(), nullptr);
  EXPECT_EQ(h.nav.transform.grid.origin_x, 0);
  h.QueueClickAt(0, 0);
  h.ClickAt(15, 25);
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_EQ(h.nav.transform.grid.origin_x, 15);
  EXPECT_EQ(h.nav.transform.grid.origin_y, 25);
  EXPECT_EQ(h.nav.drawing.grid.origin_x, 15);
  // One erase and one draw over both rounds: the refused point did not touch the grid.
  EXPECT_EQ(h.nav.grid_draws, (std::vector<bool>{false, true}));
  EXPECT_EQ(h.nav.marks.size(), 4u);
  EXPECT_FALSE(h.doc().IsModified());
}

// ----- VIEWSTORE

TEST(ViewStoreCommand, StoresIntoTheFirstUnusedSlotAndMarksTheDrawing) {
  SettingsHarness h;
  // Slot 0 is put in use, so the dialog is expected to open on slot 1.
  StoreView(h.nav.transform, 0, &h.nav.stored);
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  auto* d = dynamic_cast<CViewStoreDlg*>(h.dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->caption(), "表示範囲登録");
  EXPECT_EQ(d->selected, 1);
  EXPECT_TRUE(d->Checked(CViewStoreDlg::kFirstSlotButton + 1));
  EXPECT_TRUE(d->Checked(CViewStoreDlg::kStore));
  // Changed while the dialog is open: the store takes the window as it is when the button is
  // pressed, not as it was at opening.
  h.nav.transform.SetWorldWindow(10, 20, 110, 120, 0);
  h.Press(1);
  // Storing keeps the dialog open.
  EXPECT_TRUE(h.dialog_shown());
  // Slot names count from 1, so index 1 is named "2".
  EXPECT_EQ(h.nav.stored[1].name(), "2");
  EXPECT_DOUBLE_EQ(h.nav.stored[1].x1(), h.nav.transform.m_WinXMin);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(h.nav.pushes, 0);
  h.DialogCancel();
  EXPECT_EQ(h.running(), nullptr);
  // The store took effect at once; cancelling afterwards only closes the dialog.
  EXPECT_EQ(h.nav.stored[1].name(), "2");
}

TEST(ViewStoreCommand, AllSlotsInUseOpenOnTheLastSelected) {
  SettingsHarness h;
  for (int i = 0; i < kStoredViewSlots; ++i) StoreView(h.nav.transform, i, &h.nav.stored);
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  auto* d = dynamic_cast<CViewStoreDlg*>(h.dialog());
  // With no unused slot to offer, the dialog falls back to the last selected one, which is 0
  // before anything has been chosen.
  EXPECT_EQ(d->selected, 0);
  h.Press(CViewStoreDlg::kFirstSlotButton + 6);
  EXPECT_EQ(d->selected, 6);
  EXPECT_FALSE(d->Checked(CViewStoreDlg::kFirstSlotButton));
  h.DialogCancel();
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  // The selection outlives the dialog even though that was cancelled.
  EXPECT_EQ(dynamic_cast<CViewStoreDlg*>(h.dialog())->selected, 6);
}

TEST(ViewStoreCommand, RecallTakesTheStoredWindow) {
  SettingsHarness h;
  // Works on a copy, so the view keeps its own window until the recall.
  ViewTransform stored = h.nav.transform;
  // 64 by 40 has the same 8:5 shape as the 640 by 400 screen, so the window is taken without
  // widening: centre (100 + 164) / 2 = 132, width 64.
  stored.SetWorldWindow(100, 100, 164, 140, 0);
  StoreView(stored, 0, &h.nav.stored);
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  auto* d = dynamic_cast<CViewStoreDlg*>(h.dialog());
  // The dialog opens on slot 1, the first unused one, so the filled slot 0 has to be selected by
  // hand.
  h.Press(CViewStoreDlg::kFirstSlotButton);
  d->UserSetChecked(CViewStoreDlg::kStore, false);
  d->UserSetChecked(CViewStoreDlg::kRecall, true);
  h.Press(1);
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_NEAR(h.nav.transform.m_WinCenterX, 132, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 64, 1e-9);
  EXPECT_EQ(h.nav.pushes, 1);
  EXPECT_EQ(h.nav.invalidations, 1);
  EXPECT_TRUE(h.doc().IsModified());
  // The mode is kept for the next opening.
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  EXPECT_TRUE(h.dialog()->Checked(CViewStoreDlg::kRecall));
}

TEST(ViewStoreCommand, RecallOfAnEmptyOrDamagedSlot) {
  {
    SettingsHarness h;
    ASSERT_TRUE(h.Run(CViewStore::kCommandId));
    h.dialog()->UserSetChecked(CViewStoreDlg::kRecall, true);
    h.Press(1);
    EXPECT_EQ(h.running(), nullptr);
    EXPECT_EQ(h.nav.invalidations, 0);
    EXPECT_EQ(h.nav.pushes, 0);
    // An empty slot moves nothing, yet the command ends normally and still marks the document as
    // modified.
    EXPECT_TRUE(h.doc().IsModified());
  }
  // Neither NaN nor infinity may reach the transform. Unlike an empty slot, such a record beeps
  // and keeps the dialog open.
  for (double bad : {std::nan(""), HUGE_VAL}) {
    SettingsHarness h;
    StoreView(h.nav.transform, 0, &h.nav.stored);
    h.nav.stored[0].Put(48, bad);
    const double centre = h.nav.transform.m_WinCenterX;
    ASSERT_TRUE(h.Run(CViewStore::kCommandId));
    auto* d = dynamic_cast<CViewStoreDlg*>(h.dialog());
    d->SelectSlot(0);
    d->UserSetChecked(CViewStoreDlg::kRecall, true);
    h.Press(1);
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_TRUE(h.dialog_shown());
    // Exact comparison on purpose: the value must be untouched, and a NaN would fail it too, being
    // unequal to everything.
    EXPECT_EQ(h.nav.transform.m_WinCenterX, centre);
    EXPECT_EQ(h.nav.pushes, 0);
  }
}

TEST(ViewStoreCommand, ThumbnailClickSelectsAnotherSlotInside) {
  SettingsHarness h;
  // Elements 0 and 1 are the low corner and 3 and 4 the high one, giving a 400 by 300 drawing that
  // has the shape of the thumbnail set below.
  h.doc().extents()[0] = 0;
  h.doc().extents()[1] = 0;
  h.doc().extents()[3] = 400;
  h.doc().extents()[4] = 300;
  ViewTransform t = h.nav.transform;
  t.SetWorldWindow(0, 0, 200, 150, 0);
  StoreView(t, 0, &h.nav.stored);
  t.SetWorldWindow(50, 50, 150, 125, 0);
  StoreView(t, 2, &h.nav.stored);
  ASSERT_TRUE(h.Run(CViewStore::kCommandId));
  auto* d = dynamic_cast<CViewStoreDlg*>(h.dialog());
  // The size is set before ThumbnailView is asked for, so the transform used for the clicks
  // belongs to this size.
  d->SetThumbnailSize(400, 300);
  EXPECT_EQ(d->selected, 1);
  const ViewTransform thumb = d->ThumbnailView();
  int x, y;
  // ClickThumbnail takes thumbnail pixels, so drawing points are converted first. (100, 100) lies
  // in slot 0's window, 0 to 200 by 0 to 150, and in slot 2's, 50 to 150 by 50 to 125.
  thumb.WorldToScreen(100, 100, &x, &y, 0);
  // Both rectangles hold the point: the lower slot wins, then the other.
  d->ClickThumbnail(x, y);
  EXPECT_EQ(d->selected, 0);
  d->ClickThumbnail(x, y);
  EXPECT_EQ(d->selected, 2);
  // Inside only the selected slot's rectangle: nothing changes.
  thumb.WorldToScreen(10, 140, &x, &y, 0);
  d->ClickThumbnail(x, y);
  EXPECT_EQ(d->selected, 0);
  d->ClickThumbnail(x, y);
  EXPECT_EQ(d->selected, 0);
}

}  // namespace
}  // namespace view::navigation
