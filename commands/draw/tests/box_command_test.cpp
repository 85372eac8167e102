/*
 * Checks the box command in two layers. The builders are called directly and fill a plain record
 * array, which shows the geometry of sides, figures, inset and rotation without a drawing. Above
 * them the harness runs the command with its two dialogs, one for a box of given size and one for
 * two corners, and looks at what reaches the drawing, the profile and the undo list. Some tests
 * open a dialog on its own for its layout and button pictures. Starting values come from the
 * profile, so tests write them before they start the command.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/box_command.h"
#include "commands/draw/box_figure_pictures.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
using geometry::PrimitiveRecord;

// kSizeBox starts with the size dialog and kTwoPointBox with the two-corner one. kBox takes the
// mode last closed with OK, or the size mode when the profile holds none.
constexpr int kBox = 33023, kSizeBox = 32795, kTwoPointBox = 32791;
constexpr unsigned kCtrl = command::kFlagCtrl;

// A directed segment: the order of the ends is part of what the tests fix, so a side drawn
// backwards fails.
struct Seg {
  double x1, y1, x2, y2;
};

Seg SegOf(const PrimitiveRecord* r) {
  return {Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)};
}

void ExpectSeg(const PrimitiveRecord* r, Seg s, double tol = 1e-9) {
  ASSERT_EQ(r->type(), geometry::OBJ_LINE);
  const Seg g = SegOf(r);
  EXPECT_NEAR(g.x1, s.x1, tol);
  EXPECT_NEAR(g.y1, s.y1, tol);
  EXPECT_NEAR(g.x2, s.x2, tol);
  EXPECT_NEAR(g.y2, s.y2, tol);
}

// ----- The pure builders

TEST(BoxBuildTest, OriginCodesReadOutOfRangeAsLowerLeft) {
  // The codes kept here fit row * 4 + column with both from 0 to 2, so 5 is the middle of the box.
  // A column of 3, as in 3, 7 and 11, or a negative code falls back to 0.
  const struct {
    int in, out;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 4}, {5, 5}, {6, 6},
               {7, 0}, {8, 8}, {10, 10}, {11, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(SanitizeBoxOrigin(c.in), c.out) << c.in;
}

// The count is four sides plus the figure: diagonals, two lines from the middle of a side, or a
// circle, which takes a second record for its CMARK. Figure 5 has two diagonals and a circle, 4 +
// 2 + 2 = 8, and as a polyline one header more. The EMARK behind the last record is not counted.
TEST(BoxBuildTest, SizeBoxSidesFiguresAndRecordCounts) {
  const struct {
    int figure;
    bool polyline;
    int count;
  } cases[] = {{0, false, 4}, {1, false, 6}, {2, false, 5}, {3, false, 5}, {4, false, 6},
               {5, false, 8}, {6, false, 6}, {7, false, 6}, {5, true, 9},  {0, true, 5}};
  for (const auto& c : cases) {
    BoxShape s;
    s.width = 20;
    s.height = 10;
    s.figure = c.figure;
    s.polyline = c.polyline;
    PrimitiveRecord out[kBoxBufferRecords];
    ASSERT_EQ(CBox::BuildSizeBox(s, 0, 0, 0, out), c.count) << c.figure;
    EXPECT_EQ(out[c.count].type(), geometry::EMARK);
    const int first = c.polyline ? 1 : 0;
    if (c.polyline) {
      EXPECT_EQ(out[0].type(), geometry::OBJ_POLYLINE);
      // The header covers itself and the four sides. The records of the figure come after them and
      // stay outside the polyline.
      EXPECT_EQ(out[0].nrec(), 5);
      EXPECT_EQ(Get(&out[0], geometry::fields::polyline::polyflag), 1);
    }
    // A-B, B-C, C-D, D-A.
    ExpectSeg(&out[first], {0, 0, 20, 0});
    ExpectSeg(&out[first + 1], {20, 0, 20, 10});
    ExpectSeg(&out[first + 2], {20, 10, 0, 10});
    ExpectSeg(&out[first + 3], {0, 10, 0, 0});
    for (int i = first; i < first + 4; ++i) EXPECT_EQ(out[i].flag(), c.polyline ? 8 : 0);
    const PrimitiveRecord* extra = &out[first + 4];
    switch (c.figure) {
      case 2: ExpectSeg(extra, {0, 0, 20, 10}); break;   // lower left to upper right
      case 3: ExpectSeg(extra, {20, 0, 0, 10}); break;
      case 6:
        ExpectSeg(extra, {0, 5, 20, 0});
        ExpectSeg(extra + 1, {0, 5, 20, 10});
        break;
      case 7:
        ExpectSeg(extra, {20, 5, 0, 0});
        ExpectSeg(extra + 1, {20, 5, 0, 10});
        break;
      case 4:
      case 5: {
        const PrimitiveRecord* ring = c.figure == 4 ? extra : extra + 2;
        ASSERT_EQ(ring->type(), geometry::OBJ_CIRCLE);
        EXPECT_EQ(ring[1].type(), geometry::CMARK);
        EXPECT_NEAR(Get(ring, circle::x), 10, 1e-12);
        // The circle goes through the corners, so its radius is half the diagonal of 20 by 10,
        // about 11.18.
        EXPECT_NEAR(Get(ring, circle::r), std::hypot(20, 10) / 2, 1e-12);
        break;
      }
      default: break;
    }
  }
}

// The second pair of coordinates is the first corner A, here (0, 10), and the first pair is the
// opposite corner C. Figure 2 is still the rising diagonal and figure 3 the falling one. With A at
// the upper left that makes them B-D and A-C, where a box by size has A-C and B-D. Coinciding
// corners give no records.
TEST(BoxBuildTest, TwoPointDiagonalsFollowTheFirstCorner) {
  BoxShape s;
  s.figure = 2;
  PrimitiveRecord out[kBoxBufferRecords];
  // First corner upper left: B shares its y, D its x.
  ASSERT_EQ(CBox::BuildTwoPointBox(s, 10, 0, 0, 10, 0, out), 5);
  ExpectSeg(&out[4], {10, 10, 0, 0});  // B-D
  s.figure = 3;
  ASSERT_EQ(CBox::BuildTwoPointBox(s, 10, 0, 0, 10, 0, out), 5);
  ExpectSeg(&out[4], {0, 10, 10, 0});  // A-C
  EXPECT_EQ(CBox::BuildTwoPointBox(s, 3, 3, 3, 3, 0, out), 0);
}

// The inset moves the sides inwards: 2 off a 10 by 20 box leaves (2, 2) to (8, 18). An inset of 5
// uses up a 10 by 10 box, and then the circle of figure 4 is left out too and EMARK stands first.
TEST(BoxBuildTest, InsetShrinksAndHalfOfBothSidesLeavesNoCircle) {
  BoxShape s;
  s.inset = 2;
  PrimitiveRecord out[kBoxBufferRecords];
  ASSERT_EQ(CBox::BuildTwoPointBox(s, 0, 0, 10, 20, 0, out), 4);
  ExpectSeg(&out[0], {8, 18, 2, 18});
  ExpectSeg(&out[1], {2, 18, 2, 2});
  s.inset = 5;
  s.figure = 4;
  EXPECT_EQ(CBox::BuildTwoPointBox(s, 10, 10, 0, 0, 0, out), 0);
  EXPECT_EQ(out[0].type(), geometry::EMARK);
}

// The base point is the lower left corner at (0, 0), so a turn of 90 degrees takes the centre from
// (5, 5) to (-5, 5).
TEST(BoxBuildTest, RotationTurnsAboutTheBasePointAndKeepsTheFullCircle) {
  BoxShape s;
  s.width = 10;
  s.height = 10;
  s.figure = 4;
  PrimitiveRecord out[kBoxBufferRecords];
  ASSERT_EQ(CBox::BuildSizeBox(s, 0, 0, 90, out), 6);
  ExpectSeg(&out[0], {0, 0, 0, 10});
  EXPECT_NEAR(Get(&out[4], circle::x), -5, 1e-9);
  EXPECT_NEAR(Get(&out[4], circle::y), 5, 1e-9);
  // The circle stays 0 to 360 whatever the turn.
  EXPECT_NEAR(Get(&out[4], circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(&out[4], circle::edeg), 360, 1e-9);
  ASSERT_EQ(CBox::BuildSizeBox(s, 0, 0, 30, out), 6);
  EXPECT_NEAR(Get(&out[4], circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(&out[4], circle::edeg), 360, 1e-9);
  s.width = s.height = 0;
  EXPECT_EQ(CBox::BuildSizeBox(s, 0, 0, 0, out), 0);
}

// ----- The command

class BoxTest : public ::testing::Test {
 protected:
  // The full layouts, with the figure buttons and the offsets.
  BoxTest() {
    // Written before a test starts the command, because the dialogs take their layout from the
    // profile. A test that makes its own DrawHarness does not get these values.
    h.profile().WriteInt("Box", "bSpecial", 0);
    h.profile().WriteInt("Column", "bSpecial", 0);
  }
  CBox* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CBox*>(h.app().current_command());
  }
  CBoxFigureDlg* Size() { return dynamic_cast<CBoxFigureDlg*>(h.app().CurrentOptionDialog()); }
  CBoxTwoPointDlg* TwoPoint() {
    return dynamic_cast<CBoxTwoPointDlg*>(h.app().CurrentOptionDialog());
  }
  void Ok(ui::DialogModel* d) {
    ASSERT_NE(d, nullptr);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  // Keeps storage order and leaves out polyline headers and circles, so with plain boxes of four
  // sides the second box starts at index 4.
  std::vector<const PrimitiveRecord*> Lines() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE) out.push_back(r);
    return out;
  }

  DrawHarness h;
};

// A size of 10 by 5 at a ratio of 100 makes a box of 1000 by 500, and origin 5 puts its middle on
// the click: x from -500 to 500 and y from -250 to 250.
TEST_F(BoxTest, SizeModePlacesTheBoxByOriginAndUnitRatio) {
  h.doc().page_settings().unit_ratio = 100;
  h.profile().WriteInt("Box", "Origin", 5);
  h.app().WriteProfileDouble("Box", "SizeX", 10);
  h.app().WriteProfileDouble("Box", "SizeY", 5);
  CBox* cmd = Start(kBox);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->mode(), 1);
  Ok(Size());
  EXPECT_EQ(h.last_prompt(), "ボックス位置指定");
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  ExpectSeg(lines[0], {-500, -250, 500, -250});
  ExpectSeg(lines[2], {500, 250, -500, 250});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.profile().GetInt("Box", "nMode", -1), 1);
}

// The origin read from the profile goes through the same correction as in the builder test before
// the dialog shows it.
TEST_F(BoxTest, OriginThreeOrSevenStartsAtLowerLeft) {
  for (int origin : {3, 7, 12}) {
    DrawHarness hh;
    hh.profile().WriteInt("Box", "Origin", origin);
    ASSERT_TRUE(hh.StartMenu(kSizeBox));
    auto* d = dynamic_cast<CBoxFigureDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->origin().code(), 0) << origin;
  }
}

// The lower left corner sits on the click and the first side leaves it at 30 degrees, ending near
// (108.66, 105).
TEST_F(BoxTest, RotationTurnsAboutTheClickedPoint) {
  h.profile().WriteInt("Box", "RotateChk", 1);
  h.app().WriteProfileDouble("Box", "Rotate", 30);
  h.app().WriteProfileDouble("Box", "SizeX", 10);
  h.app().WriteProfileDouble("Box", "SizeY", 10);
  Start(kSizeBox);
  Ok(Size());
  h.ClickAt(100, 100);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  ExpectSeg(lines[0], {100, 100, 100 + 10 * c, 100 + 10 * s}, 1e-9);
}

// The two-corner mode refuses a zero size as well, although its corners come from clicks. Its mode
// is not stored either, which the default of -1 shows.
TEST_F(BoxTest, ZeroSizeIsRefusedAndNothingWritten) {
  for (int id : {kSizeBox, kTwoPointBox}) {
    DrawHarness hh;
    hh.app().WriteProfileDouble("Box", "SizeX", 0);
    ASSERT_TRUE(hh.StartMenu(id));
    auto* d = dynamic_cast<CBoxDialogBase*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->PressButton(1);
    hh.RunUntilIdle();
    EXPECT_EQ(hh.last_message(), "０より大きい数値を入力してください。") << id;
    EXPECT_NE(hh.app().CurrentOptionDialog(), nullptr) << id;
    EXPECT_EQ(hh.profile().GetInt("Box", "nMode", -1), -1) << id;
  }
}

// The mode is stored on OK, so cancelling the reopened dialog leaves 2 in the profile and kBox
// then starts with two corners. Figure 1 adds both diagonals, which makes 4 + 2 = 6 lines.
TEST_F(BoxTest, TwoPointModeAndTheLastModeClosedWithOk) {
  CBox* cmd = Start(kTwoPointBox);
  ASSERT_NE(TwoPoint(), nullptr);
  TwoPoint()->PressButton(TwoPoint()->figure_button(1));
  Ok(TwoPoint());
  EXPECT_EQ(h.last_prompt(), "ボックス：第１点");
  h.ClickAt(0, 0);
  EXPECT_EQ(cmd->state(), 1);
  h.ClickAt(0, 0);  // the same corner again
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.records(), 0);
  h.MoveTo(10, 5);
  EXPECT_EQ(cmd->buffer()[4].type(), geometry::OBJ_LINE);
  h.ClickAt(10, 5);
  EXPECT_EQ(Lines().size(), 6u);
  EXPECT_EQ(cmd->state(), 0);
  // The right button: second corner dropped, then the dialog again.
  h.ClickAt(1, 1);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->state(), 0);
  h.ClickAt(0, 0, 2);
  ASSERT_NE(TwoPoint(), nullptr);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.profile().GetInt("Box", "nMode", -1), 2);
  EXPECT_EQ(h.profile().GetInt("Box", "Figure", -1), 1);
  cmd = Start(kBox);
  EXPECT_EQ(cmd->mode(), 2);
  EXPECT_NE(TwoPoint(), nullptr);
}

// The size dialog object outlives the switch, so the same one comes back, now with the figure
// chosen in its partner. OK in one dialog also closes the partner's window.
TEST_F(BoxTest, SwitchingDialogsCarriesTheFigure) {
  CBox* cmd = Start(kSizeBox);
  CBoxFigureDlg* size = Size();
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(size->Enabled(CBoxFigureDlg::kSwitch));
  size->PressButton(size->figure_button(5));
  size->PressButton(CBoxFigureDlg::kSwitch);
  h.RunUntilIdle();
  EXPECT_EQ(cmd->mode(), 2);
  CBoxTwoPointDlg* two = TwoPoint();
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->Checked(206));
  EXPECT_EQ(two->pushed_figure(), 5);
  two->PressButton(two->figure_button(7));
  two->PressButton(CBoxTwoPointDlg::kSwitch);
  h.RunUntilIdle();
  EXPECT_EQ(cmd->mode(), 1);
  ASSERT_EQ(Size(), size);
  EXPECT_EQ(size->pushed_figure(), 7);
  Ok(size);
  EXPECT_EQ(h.profile().GetInt("Box", "Figure", -1), 7);
  EXPECT_FALSE(two->window_exists());
}

TEST_F(BoxTest, DialogButtonsAndGroupNumber) {
  Start(kSizeBox);
  CBoxFigureDlg* d = Size();
  ASSERT_NE(d, nullptr);
  d->UserSetText(CBoxFigureDlg::kSizeY, "250");
  d->PressButton(CBoxFigureDlg::kSizeXCopy);
  EXPECT_EQ(d->Text(CBoxFigureDlg::kSizeX), "250");
  d->UserSetText(CBoxFigureDlg::kXOffset, "4");
  d->PressButton(CBoxFigureDlg::kXSign);
  EXPECT_EQ(d->Text(CBoxFigureDlg::kXOffset), "-4");
  d->PressButton(CBoxFigureDlg::kXZero);
  EXPECT_EQ(d->Text(CBoxFigureDlg::kXOffset), "0");
  // A group number out of range keeps the dialog open when it is used.
  d->UserSetChecked(CBoxFigureDlg::kGroupCheck, true);
  d->UserSetText(CBoxFigureDlg::kGroupNo, "65536");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), d);
  EXPECT_EQ(d->focus_request(), CBoxFigureDlg::kGroupNo);
  // An empty number keeps the one held.
  d->UserSetText(CBoxFigureDlg::kGroupNo, "");
  Ok(d);
  // Neither the refused 65536 nor the empty text replaced the number held, which was still the
  // starting 1.
  EXPECT_EQ(h.profile().GetInt("Box", "GroupNo", -1), 1);
}

// The first box takes 5 and the second the next free number, 6, on its own four lines. The
// drawing's current group is the same afterwards, so later commands do not inherit a box's number.
TEST_F(BoxTest, GroupContinuationGivesEachBoxAFreeNumber) {
  h.profile().WriteInt("Box", "GroupChk", 1);
  h.profile().WriteInt("Box", "GroupCont", 1);
  h.profile().WriteInt("Box", "GroupNo", 5);
  h.app().WriteProfileDouble("Box", "SizeX", 10);
  h.app().WriteProfileDouble("Box", "SizeY", 10);
  const int before = h.doc().current_attributes().group;
  CBox* cmd = Start(kSizeBox);
  Ok(Size());
  h.ClickAt(0, 0);
  h.ClickAt(50, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0]->group(), 5);
  EXPECT_EQ(lines[3]->group(), 5);
  EXPECT_EQ(lines[4]->group(), 6);
  EXPECT_EQ(cmd->group_no(), 6);
  EXPECT_EQ(h.doc().current_attributes().group, before);
}

// With Ctrl a left click adds the angle of CtrlRAngle, and a right click takes it off without
// opening the dialog. A plain click stores the turned box: its first side of 1000 runs up to (0,
// 1000) instead of along x.
TEST_F(BoxTest, CtrlClicksTurnThePreviewAndAddNothing) {
  h.app().settings.CtrlRAngle = 90;
  CBox* cmd = Start(kSizeBox);
  Ok(Size());
  h.ClickAt(0, 0, 1, kCtrl);
  EXPECT_EQ(h.records(), 0);
  EXPECT_DOUBLE_EQ(cmd->extra_rotation(), 90);
  h.ClickAt(0, 0, 2, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->extra_rotation(), 0);
  EXPECT_EQ(Size(), nullptr);
  h.ClickAt(0, 0, 1, kCtrl);
  h.ClickAt(0, 0);
  ExpectSeg(Lines()[0], {0, 0, 0, 1000}, 1e-9);
  // The dialog drops the extra turn.
  h.ClickAt(0, 0, 2);
  Ok(Size());
  EXPECT_DOUBLE_EQ(cmd->extra_rotation(), 0);
}

// Three free records cannot hold four sides. The box is stored whole or not at all, so no partial
// outline and no undo step remain, and the command goes on.
TEST_F(BoxTest, AFullDrawingTakesNothingOfTheBox) {
  h.LimitStore(3);
  h.app().WriteProfileDouble("Box", "SizeX", 10);
  h.app().WriteProfileDouble("Box", "SizeY", 10);
  Start(kSizeBox);
  Ok(Size());
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_TRUE(h.Running());
}

TEST(BoxDialogTest, ShowDlgItemHidesAndDisablesAndIgnoresMissingIds) {
  CBoxFigureDlg d;
  d.Open();
  ShowDlgItem(d, CBoxFigureDlg::kSizeX, false);
  EXPECT_FALSE(d.Visible(CBoxFigureDlg::kSizeX));
  EXPECT_FALSE(d.Enabled(CBoxFigureDlg::kSizeX));
  ShowDlgItem(d, CBoxFigureDlg::kSizeX, true);
  EXPECT_TRUE(d.Visible(CBoxFigureDlg::kSizeX));
  EXPECT_TRUE(d.Enabled(CBoxFigureDlg::kSizeX));
  ShowDlgItem(d, 99999, false);
  EXPECT_FALSE(d.HasControl(99999));
}

// The size dialog reads its layout from the "Column" section, and OK writes the changed layout
// back there, so the dialog reopened by the right click is the full one. The button's caption
// names the layout it switches to.
TEST_F(BoxTest, ShortAndFullLayoutsShareTheirSetting) {
  h.profile().WriteInt("Column", "bSpecial", 1);
  Start(kSizeBox);
  CBoxFigureDlg* d = Size();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->short_layout());
  EXPECT_EQ(d->Text(CBoxFigureDlg::kLayout), "詳細設定(&M)>>");
  EXPECT_FALSE(d->Visible(d->figure_button(0)));
  EXPECT_FALSE(d->Enabled(CBoxFigureDlg::kXOffset));
  d->PressButton(CBoxFigureDlg::kLayout);
  EXPECT_EQ(d->Text(CBoxFigureDlg::kLayout), "標準設定(&M)>>");
  EXPECT_TRUE(d->Visible(d->figure_button(0)));
  EXPECT_TRUE(d->Enabled(CBoxFigureDlg::kXOffset));
  Ok(d);
  EXPECT_EQ(h.profile().GetInt("Column", "bSpecial", -1), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(Size()->short_layout());
}

// A dialog opened alone has no partner to switch to and no drawing in which to find a free group
// number, so both buttons are disabled.
TEST(BoxDialogTest, WithoutPartnerOrDrawingTheSwitchAndStarAreOff) {
  CBoxFigureDlg d;
  d.values.figure = 5;
  d.Open();
  EXPECT_FALSE(d.Enabled(CBoxFigureDlg::kSwitch));
  EXPECT_FALSE(d.Enabled(CBoxFigureDlg::kGroupFree));
  EXPECT_TRUE(d.Checked(d.figure_button(5)));
  d.PressButton(CBoxFigureDlg::kSwitch);  // nothing happens
  EXPECT_TRUE(d.is_open());
}

TEST(BoxFigurePictureTest, EachFigureDrawsItsOwnLines) {
  // Pixels of a 32 x 24 picture: the rectangle runs from (7, 7) to (25, 17),
  // its circle about (16, 12) with radius 10.
  const struct {
    // Here y grows downwards. The pixel (11, 15) lies on the line from (7, 17) to (25, 7), since
    // 17 - 4 * 10 / 18 is about 14.8, and figures 1, 2 and 5 contain that diagonal.
    int x, y;
    const char* shown;  // '1' where figure k draws the pixel
  } pixels[] = {
      {7, 7, "11111111"},    // the rectangle's corner, in every figure
      {11, 15, "01100100"},  // on the rising diagonal
      {11, 9, "01010100"},   // on the falling diagonal
      {16, 2, "00001100"},   // the top of the circle
      {19, 9, "00000010"},   // from the left middle to the upper right
      {13, 9, "00000001"},   // from the right middle to the upper left
  };
  for (int figure = 0; figure < 8; ++figure) {
    const ui::Picture p = BoxFigurePicture(figure);
    ASSERT_EQ(p.width(), 32);
    ASSERT_EQ(p.height(), 24);
    for (const auto& px : pixels) {
      EXPECT_EQ(p.At(px.x, px.y) != ui::kSilver, px.shown[figure] == '1')
          << "figure " << figure << " at " << px.x << "," << px.y;
    }
  }
  // Out of range: the plain rectangle.
  EXPECT_EQ(BoxFigurePicture(9).At(16, 12), ui::kSilver);
  RegisterBoxFigurePictures();
  for (int figure = 0; figure < 8; ++figure)
    EXPECT_TRUE(ui::HasPicture(kBoxFigureBitmaps[figure])) << figure;
}

// The dialog opens here in the short layout, where a press on a hidden figure button changes
// nothing. Once kLayout has shown the buttons, pressing figure 2 releases figure 5, so the two are
// not held down together.
TEST(BoxDialogTest, TheFigureButtonsShowTheirPicturesAndThePushedOneHeldDown) {
  CBoxTwoPointDlg d;
  d.values.figure = 5;
  d.Open();
  for (int figure = 0; figure < 8; ++figure) {
    EXPECT_FALSE(d.figure_picture(figure).picture().empty()) << figure;
    EXPECT_EQ(d.figure_picture(figure).m_bDown, figure == 5 ? 1 : 0) << figure;
  }
  // Button ids do not follow the figure numbers: figure 5 has 206 and figure 2 has 200, so
  // figure_button does the mapping.
  EXPECT_EQ(d.figure_button(5), 206);
  d.PressButton(d.figure_button(2));  // the short layout: out of reach
  EXPECT_EQ(d.figure_picture(5).m_bDown, 1);
  d.PressButton(CBoxTwoPointDlg::kLayout);
  d.PressButton(d.figure_button(2));
  EXPECT_EQ(d.figure_picture(5).m_bDown, 0);
  EXPECT_EQ(d.figure_picture(2).m_bDown, 1);
  EXPECT_TRUE(d.Checked(200));
}

// The frames have to go together with the controls inside them, or empty boxes would stay in the
// short dialog.
TEST_F(BoxTest, TheShortLayoutHidesTheFrameOfTheFiguresAndOfTheOffsets) {
  h.profile().WriteInt("Column", "bSpecial", 1);
  Start(kSizeBox);
  CBoxFigureDlg* d = Size();
  ASSERT_NE(d, nullptr);
  for (int id : {CBoxFigureDlg::kFigureFrame, CBoxFigureDlg::kOffsetFrame})
    EXPECT_FALSE(d->Visible(id)) << id;
  d->PressButton(CBoxFigureDlg::kLayout);
  for (int id : {CBoxFigureDlg::kFigureFrame, CBoxFigureDlg::kOffsetFrame})
    EXPECT_TRUE(d->Visible(id)) << id;
}

TEST_F(BoxTest, TypingAGroupNumberOrTickingContinuationTicksTheGroup) {
  Start(kTwoPointBox);
  CBoxTwoPointDlg* d = TwoPoint();
  ASSERT_NE(d, nullptr);
  d->UserSetText(CBoxTwoPointDlg::kGroupNo, "12");
  EXPECT_TRUE(d->Checked(CBoxTwoPointDlg::kGroupCheck));
  // Cleared in between, so the tick found below can come just from the continuation box.
  d->UserSetChecked(CBoxTwoPointDlg::kGroupCheck, false);
  d->UserSetChecked(CBoxTwoPointDlg::kGroupCont, true);
  EXPECT_TRUE(d->Checked(CBoxTwoPointDlg::kGroupCheck));
  // Without "bEditCheck" nothing is ticked for the user.
  h.app().settings.bEditCheck = 0;
  d->UserSetChecked(CBoxTwoPointDlg::kGroupCheck, false);
  d->UserSetText(CBoxTwoPointDlg::kGroupNo, "13");
  EXPECT_FALSE(d->Checked(CBoxTwoPointDlg::kGroupCheck));
}

TEST_F(BoxTest, TheGroupPickTakesTheNumberOfThePickedPrimitive) {
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  ASSERT_GE(line, 0);
  h.doc().RecordAt(line)->set_group(42);
  // The fake view finds picks by screen position, so the key has to be the pixel that a click at
  // (50, 0) falls on.
  const command::Point2i at = command::testing::FakeView::WorldToScreen(50, 0);
  h.view().picks[{at.x, at.y}] = line;
  CBox* cmd = Start(kSizeBox);
  ASSERT_NE(Size(), nullptr);
  Size()->PressButton(CBoxFigureDlg::kGroupPick);
  h.RunUntilIdle();
  EXPECT_EQ(Size(), nullptr);
  // Nothing under the first click: the beep and the pick again.
  h.ClickAt(500, 500);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(Size(), nullptr);
  h.ClickAt(50, 0);
  CBoxFigureDlg* d = Size();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(cmd->group_no(), 42);
  EXPECT_EQ(d->Text(CBoxFigureDlg::kGroupNo), "42");
  EXPECT_TRUE(d->Checked(CBoxFigureDlg::kGroupCheck));
  EXPECT_EQ(h.records(), 1);  // nothing drawn
}

// In the two-corner dialog the group pick runs the size check first, so a zero SizeX stops it with
// the message. The size dialog lets the pick begin with the same zero and shows no message.
TEST_F(BoxTest, TheGroupPickOfTheTwoPointDialogStillNeedsASize) {
  h.app().WriteProfileDouble("Box", "SizeX", 0);
  Start(kTwoPointBox);
  ASSERT_NE(TwoPoint(), nullptr);
  TwoPoint()->PressButton(CBoxTwoPointDlg::kGroupPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
  ASSERT_NE(TwoPoint(), nullptr);
  // The size dialog's own group pick measures first.
  DrawHarness hh;
  hh.app().WriteProfileDouble("Box", "SizeX", 0);
  ASSERT_TRUE(hh.StartMenu(kSizeBox));
  auto* size = dynamic_cast<CBoxFigureDlg*>(hh.app().CurrentOptionDialog());
  ASSERT_NE(size, nullptr);
  size->PressButton(CBoxFigureDlg::kGroupPick);
  hh.RunUntilIdle();
  EXPECT_EQ(hh.app().CurrentOptionDialog(), nullptr);
  EXPECT_TRUE(hh.user().messages.empty());
}

}  // namespace
}  // namespace commands::draw::testing
