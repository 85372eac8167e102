/*
 * Checks the logic and drawing of small dialog controls without a window: text helpers are
 * compared by result, and drawing functions write to a canvas that records each operation. The
 * expected operations are listed by position, so their order is part of what is tested; later
 * fills cover earlier ones, and swapping them would change the picture. Where a layout decides the
 * outcome, sizes are chosen so that rectangles and hits can be worked out by hand.
 */
#include "ui/controls.h"

#include <gtest/gtest.h>

#include "platform/user_services.h"
#include "ui/spin.h"

namespace ui {
namespace {

TEST(EditButtons, SignAndEvaluate) {
  EXPECT_EQ(ToggleSign("-12"), "12");
  EXPECT_EQ(ToggleSign("12"), "-12");
  EXPECT_EQ(ToggleSign(""), "");
  // The sign is toggled as text: one leading minus is removed or added, without working out a
  // number. An empty text stays empty.
  EXPECT_EQ(ToggleSign("--5"), "-5");
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  std::string text;
  // The flag decides the form of the result. Without it, 2.5 comes out with six decimals even for
  // an integer field; with it, the text follows the value type, 2 for an integer and 2.5 for a
  // real. A closing "=" is accepted.
  ASSERT_TRUE(EvaluateFieldText("1+1.5", false, kSpinInteger, &text));
  EXPECT_EQ(text, "2.500000");
  ASSERT_TRUE(EvaluateFieldText("1+1.5", true, kSpinInteger, &text));
  EXPECT_EQ(text, "2");
  ASSERT_TRUE(EvaluateFieldText("1+1.5=", true, kSpinReal, &text));
  EXPECT_EQ(text, "2.5");
  text = "kept";
  EXPECT_FALSE(EvaluateFieldText("1+", false, kSpinReal, &text));
  // A failed evaluation leaves the output untouched and beeps; the count of 1 also shows that the
  // successful calls were silent.
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(services.beeps.size(), 1u);
}

TEST(EditButtons, FacesFollowTheirRecipes) {
  // A 24 x 24 "=" button: two bars inset 6 from the sides.
  RecordingCanvas canvas;
  DrawEditButtonFace(canvas, EditButtonGlyph::Equals, 24, 24, false, false, true);
  ASSERT_EQ(canvas.ops.size(), 5u);
  EXPECT_EQ(canvas.ops[0], (CanvasOp::Make(CanvasOp::Frame, {0, 0, 24, 24}, kWhite)));
  // The black fill is covered by the silver one except for the last column and row, at 23, which
  // remain as the dark right and bottom edge.
  EXPECT_EQ(canvas.ops[1], (CanvasOp::Make(CanvasOp::Fill, {1, 1, 24, 24}, kBlack)));
  EXPECT_EQ(canvas.ops[2], (CanvasOp::Make(CanvasOp::Fill, {1, 1, 23, 23}, kSilver)));
  EXPECT_EQ(canvas.ops[3], (CanvasOp::Make(CanvasOp::Fill, {6, 8, 18, 10}, kBlack)));
  EXPECT_EQ(canvas.ops[4], (CanvasOp::Make(CanvasOp::Fill, {6, 12, 18, 14}, kBlack)));
  // Pressed: frame black, glyph one pixel down and right; focus frame grey.
  canvas.ops.clear();
  DrawEditButtonFace(canvas, EditButtonGlyph::PlusMinus, 24, 24, true, true, false);
  EXPECT_EQ(canvas.ops[0].color, kBlack);
  EXPECT_EQ(canvas.ops[3], (CanvasOp::Make(CanvasOp::Frame, {2, 2, 22, 22}, kGrey)));
  // The upper bar moves from {6, 8, 18, 10} to {7, 9, 19, 11}. The focus frame at index 3 comes
  // before the glyph, so glyph operations start at 4 here, not at 3.
  EXPECT_EQ(canvas.ops[4], (CanvasOp::Make(CanvasOp::Fill, {7, 9, 19, 11}, kGrey)));
  EXPECT_EQ(canvas.ops[5], (CanvasOp::Make(CanvasOp::Fill, {12, 5, 14, 15}, kGrey)));
  EXPECT_EQ(canvas.ops[6], (CanvasOp::Make(CanvasOp::Fill, {7, 17, 19, 19}, kGrey)));
  // A disabled "0" draws its ellipses with the null pen; narrow ones once.
  canvas.ops.clear();
  DrawEditButtonFace(canvas, EditButtonGlyph::Zero, 20, 16, false, false, false);
  ASSERT_EQ(canvas.Count(CanvasOp::Ellipse), 2);
  EXPECT_TRUE(canvas.ops.back().null_pen);
  // The inset is a quarter of each side: 20 / 4 = 5 and 16 / 4 = 4.
  EXPECT_EQ(canvas.ops[3].rect, (Rect{5, 4, 15, 12}));
  canvas.ops.clear();
  DrawEditButtonFace(canvas, EditButtonGlyph::Zero, 5, 16, false, false, true);
  EXPECT_EQ(canvas.Count(CanvasOp::Ellipse), 1);
}

TEST(OriginControl, CodesCellsAndClicks) {
  // A code is row * 4 + column and a cell is row * 3 + column, with rows counted from the bottom.
  // Code 6 is row 1, column 2, so cell 5. Code 3 would need a fourth column and 12 a fourth row,
  // so both fall back to cell 0.
  EXPECT_EQ(OriginControlLogic::CellOfCode(6), 5);  // middle right
  EXPECT_EQ(OriginControlLogic::CellOfCode(3), 0);  // not a code
  EXPECT_EQ(OriginControlLogic::CellOfCode(12), 0);
  OriginControlLogic origin;
  origin.Layout(60, 60);
  ASSERT_TRUE(origin.laid_out());
  // Cells are 12 pixels square and the frame runs through the centres of the outer ones, 6 pixels
  // in from each side.
  EXPECT_EQ(origin.frame, (Rect{6, 6, 54, 54}));
  EXPECT_TRUE(origin.Click(8, 8));  // top left
  EXPECT_EQ(origin.code(), 8);
  EXPECT_TRUE(origin.Click(52, 52));  // bottom right
  EXPECT_EQ(origin.code(), 2);
  EXPECT_TRUE(origin.Click(30, 30));
  EXPECT_EQ(origin.code(), 5);
  // Below 3 x 12 + 4 = 40 pixels nothing is laid out and clicks do nothing.
  OriginControlLogic small;
  small.SetCode(6);
  // One side below the limit is enough: 39 is too narrow although 80 is high enough. The code set
  // before stays as it is.
  small.Layout(39, 80);
  EXPECT_FALSE(small.Click(3, 3));
  EXPECT_EQ(small.code(), 6);
  RecordingCanvas canvas;
  small.Paint(canvas);
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0], (CanvasOp::Make(CanvasOp::Fill, {0, 0, 39, 80}, kSilver)));
}

TEST(OriginControl, SelectedCellPaintsLighter) {
  OriginControlLogic origin;
  origin.SetCode(0);
  origin.Layout(60, 60);
  RecordingCanvas canvas;
  origin.Paint(canvas);
  // Background, three frames, then 3 fills per cell.
  ASSERT_EQ(canvas.ops.size(), 1u + 3u + 27u);
  const Rect cell0 = origin.cells[0];
  EXPECT_EQ(cell0, (Rect{0, 48, 12, 60}));
  // The insets decide where white remains after the next fill: at the right and bottom for the
  // selected cell, which looks sunken, and at the left and top for the others, which look raised.
  EXPECT_EQ(canvas.ops[5], (CanvasOp::Make(CanvasOp::Fill, cell0.Inset(2, 2, 1, 1), kWhite)));
  EXPECT_EQ(canvas.ops[6], (CanvasOp::Make(CanvasOp::Fill, cell0.Inset(2, 2, 2, 2), MakeRgb(223, 223, 223))));
  EXPECT_EQ(canvas.ops[8], (CanvasOp::Make(CanvasOp::Fill, origin.cells[1].Inset(1, 1, 2, 2), kWhite)));
  EXPECT_EQ(canvas.ops[9], (CanvasOp::Make(CanvasOp::Fill, origin.cells[1].Inset(2, 2, 2, 2), kSilver)));
}

TEST(AttributeCombos, Labels) {
  EXPECT_EQ(AttributeComboLabel(1, 0), "001:");
  // The first argument is added to the item index: 1 + 251 gives 252, while lists starting at 0
  // show the index itself.
  EXPECT_EQ(AttributeComboLabel(1, 251), "252:");
  EXPECT_EQ(AttributeComboLabel(0, 5), "005:");
  EXPECT_EQ(AttributeComboLabel(0, 0), "000:");
  EXPECT_EQ(NoneColorComboLabel(0, false), "  なし  ");
  EXPECT_EQ(NoneColorComboLabel(5, false), "005:");
  // Item 253 has a label only when the flag allows a custom colour; otherwise it is empty.
  EXPECT_EQ(NoneColorComboLabel(253, true), "Custom");
  EXPECT_EQ(NoneColorComboLabel(253, false), "");
}

TEST(AttributeCombos, SelectionMarkStripsDoNotOverlap) {
  RecordingCanvas canvas;
  DrawComboSelectionMark(canvas, {0, 0, 100, 20});
  // Inverting a pixel twice restores it, so overlapping strips would leave gaps at the corners.
  // The areas are 200 + 36 + 196 + 32 = 464.
  ASSERT_EQ(canvas.Count(CanvasOp::Invert), 4);
  EXPECT_EQ(canvas.ops[0].rect, (Rect{0, 0, 100, 2}));
  EXPECT_EQ(canvas.ops[1].rect, (Rect{98, 2, 100, 20}));
  EXPECT_EQ(canvas.ops[2].rect, (Rect{0, 18, 98, 20}));
  EXPECT_EQ(canvas.ops[3].rect, (Rect{0, 2, 2, 18}));
  int area = 0;
  for (const CanvasOp& op : canvas.ops) area += op.rect.width() * op.rect.height();
  EXPECT_EQ(area, 100 * 20 - 96 * 16);  // every frame pixel exactly once
}

TEST(FullRowList, FittingWithEllipsis) {
  // Every character 10 pixels wide.
  auto measure = [](std::string_view text) {
    int n = 0;
    // Counts the bytes that do not continue a UTF-8 sequence, so a Japanese character is as wide
    // as a Latin one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n * 10;
  };
  bool shortened = false;
  // An exact fit is not shortened. At 59, "abc..." would need 60, so "ab..." with 50 is the
  // longest that fits.
  EXPECT_EQ(FitTextWithEllipsis("abcdef", 60, 0, measure, &shortened), "abcdef");
  EXPECT_FALSE(shortened);
  EXPECT_EQ(FitTextWithEllipsis("abcdef", 59, 0, measure, &shortened), "ab...");
  EXPECT_TRUE(shortened);
  // The third argument is taken off the width: 48 remain, enough for "a..." at 40 but not for
  // "ab..." at 50.
  EXPECT_EQ(FitTextWithEllipsis("abcdef", 60, 12, measure), "a...");
  // The first character is kept even if nothing fits, so a cell with text does not end up as bare
  // dots.
  EXPECT_EQ(FitTextWithEllipsis("x", 5, 0, measure), "x...");
  EXPECT_EQ(FitTextWithEllipsis("", 0, 4, measure), "");
  // The cut falls between characters; a cut by bytes could split one and leave invalid UTF-8.
  EXPECT_EQ(FitTextWithEllipsis("日本語の名前", 59, 0, measure), "日本...");
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(ColorButtons, FacesAndToggleState) {
  RecordingCanvas canvas;
  DrawColorButtonFace(canvas, 30, 20, MakeRgb(1, 2, 3), false, true);
  // One fill, one frame and two rings of four edge lines, the outer from index 2 and the inner
  // from index 6.
  ASSERT_EQ(canvas.ops.size(), 2u + 8u);
  EXPECT_EQ(canvas.ops[0], CanvasOp::Make(CanvasOp::Fill, {0, 0, 30, 20}, MakeRgb(1, 2, 3)));
  EXPECT_EQ(canvas.ops[1], CanvasOp::Make(CanvasOp::Frame, {4, 4, 26, 16}, kBlack));
  EXPECT_EQ(canvas.ops[2], CanvasOp::Make(CanvasOp::Line, {0, 0, 30, 0}, kWhite));
  EXPECT_EQ(canvas.ops[4], CanvasOp::Make(CanvasOp::Line, {0, 19, 30, 19}, kBlack));
  EXPECT_EQ(canvas.ops[6], CanvasOp::Make(CanvasOp::Line, {1, 1, 29, 1}, kSilver));
  EXPECT_EQ(canvas.ops[9], CanvasOp::Make(CanvasOp::Line, {28, 1, 28, 19}, kGrey));
  // The state shown is on XOR pressed, so holding the button down shows the opposite of its
  // present state. The return value and both colours must agree on it.
  const struct {
    bool on, pressed, shown;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, true}};
  for (const auto& c : cases) {
    canvas.ops.clear();
    EXPECT_EQ(DrawToggleColorButtonFace(canvas, 10, 10, c.on, c.pressed, kWhite, kSilver), c.shown);
    EXPECT_EQ(canvas.ops[0].color, c.shown ? kWhite : kSilver);
    EXPECT_EQ(canvas.ops[1].color, c.shown ? kBlack : kWhite);  // sunken when shown on
  }
  // The zone is the first 22 pixels, 0 to 21.
  EXPECT_TRUE(InIconComboZone(21));
  EXPECT_FALSE(InIconComboZone(22));
}

}  // namespace
}  // namespace ui
