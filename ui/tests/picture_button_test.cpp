/*
 * Tests CPictureButton and the code-drawn pictures it shows, through a RecordingCanvas that keeps
 * the drawing operations as a list. Pictures are registered under an id with a function that
 * builds them, and a button loads one by that id before drawing. DrawItem paints the picture as
 * fills, one per run of equal colour in a row, and then the frame as lines. The tests compare
 * those operations exactly, so their order counts as well as their place.
 */
#include "ui/picture_button.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Keeps the lines in the order drawn, since the frames are compared as whole lists.
std::vector<CanvasOp> Lines(const RecordingCanvas& canvas) {
  std::vector<CanvasOp> lines;
  for (const CanvasOp& op : canvas.ops)
    if (op.kind == CanvasOp::Line) lines.push_back(op);
  return lines;
}

CanvasOp L(int x0, int y0, int x1, int y1, Rgb c) {
  return CanvasOp::Make(CanvasOp::Line, {x0, y0, x1, y1}, c);
}

// The two frames of a 20 x 10 button at (0, 0).
TEST(PictureButton, HeldDownAndRaisedFrames) {
  const Rect item{0, 0, 20, 10};
  // Top, left, bottom and right of the outer ring, then the same one pixel further in. End
  // coordinates lie one past the last pixel: the right edge is drawn at x = 19 while the top line
  // runs to 20.
  const std::vector<CanvasOp> down = {
      L(0, 0, 20, 0, kBlack),  L(0, 0, 0, 10, kBlack),  L(0, 9, 20, 9, kWhite),
      L(19, 0, 19, 10, kWhite), L(1, 1, 19, 1, kGrey),  L(1, 1, 1, 9, kGrey),
      L(1, 8, 19, 8, kSilver), L(18, 1, 18, 9, kSilver)};
  const std::vector<CanvasOp> raised = {
      L(0, 0, 20, 0, kWhite),  L(0, 0, 0, 10, kWhite),  L(0, 9, 20, 9, kBlack),
      L(19, 0, 19, 10, kBlack), L(1, 1, 19, 1, kSilver), L(1, 1, 1, 9, kSilver),
      L(1, 8, 19, 8, kGrey),   L(18, 1, 18, 9, kGrey)};
  struct Case {
    bool selected;
    int down;
    const std::vector<CanvasOp>* frame;
  };
  // Either flag alone gives the pressed frame; the raised one needs both off.
  const Case cases[] = {
      {false, 0, &raised}, {true, 0, &down}, {false, 1, &down}, {true, 1, &down}};
  for (const Case& c : cases) {
    CPictureButton button;  // no picture loaded: the frame only
    button.m_bDown = c.down;
    RecordingCanvas canvas;
    button.DrawItem(canvas, item, c.selected);
    EXPECT_EQ(canvas.Count(CanvasOp::Fill), 0);
    EXPECT_EQ(Lines(canvas), *c.frame) << c.selected << " " << c.down;
    EXPECT_EQ(kGrey, MakeRgb(128, 128, 128));
    EXPECT_EQ(kSilver, MakeRgb(192, 192, 192));
  }
}

TEST(PictureButton, PictureCentredAndCutAtTheEdges) {
  RegisterPicture(60001, [] {
    Picture p(4, 2, MakeRgb(1, 2, 3));
    // The black corner splits the first row into two runs, so the 4 x 2 picture takes three fills
    // and not two.
    p.SetPixel(0, 0, kBlack);
    return p;
  });
  RegisterPicture(60002, [] { return Picture(30, 3, MakeRgb(9, 9, 9)); });
  CPictureButton button;
  ASSERT_TRUE(button.LoadPicture(60001));
  RecordingCanvas canvas;
  button.DrawItem(canvas, {10, 10, 20, 16}, false);
  // (10 - 4) / 2 = 3 and (6 - 2) / 2 = 2 in: runs of one colour per row.
  const std::vector<CanvasOp> fills = {
      CanvasOp::Make(CanvasOp::Fill, {13, 12, 14, 13}, kBlack),
      CanvasOp::Make(CanvasOp::Fill, {14, 12, 17, 13}, MakeRgb(1, 2, 3)),
      CanvasOp::Make(CanvasOp::Fill, {13, 13, 17, 14}, MakeRgb(1, 2, 3))};
  // Takes the first three operations whatever their kind, so a frame line drawn before the picture
  // would fail the comparison.
  std::vector<CanvasOp> drawn(canvas.ops.begin(), canvas.ops.begin() + 3);
  EXPECT_EQ(drawn, fills);
  // The frame comes last, over the picture.
  EXPECT_EQ(canvas.ops.back().kind, CanvasOp::Line);

  // A picture wider than the button is cut at its edges; an unknown id
  // keeps the picture loaded before.
  ASSERT_TRUE(button.LoadPicture(60002 + 0x10000));  // the low 16 bits count
  EXPECT_FALSE(button.LoadPicture(60003));
  EXPECT_EQ(button.picture().width(), 30);
  RecordingCanvas wide;
  button.DrawItem(wide, {0, 0, 10, 5}, true);
  for (const CanvasOp& op : wide.ops) {
    if (op.kind != CanvasOp::Fill) continue;
    EXPECT_GE(op.rect.left, 0);
    EXPECT_LE(op.rect.right, 10);
  }
  // One fill for each of the three picture rows: 30 pixels are cut to the 10 of the button, but no
  // row is lost.
  EXPECT_EQ(wide.Count(CanvasOp::Fill), 3);
}

TEST(PictureButton, PicturesDrawnByCode) {
  Picture p(9, 7);
  p.Line(0, 0, 8, 6, kBlack);
  EXPECT_EQ(p.At(0, 0), kBlack);
  // Picture::Line colours both end points.
  EXPECT_EQ(p.At(8, 6), kBlack);
  p.SetPixel(100, 100, kBlack);  // outside: dropped
  p.Text(0, 0, "1A", MakeRgb(255, 0, 0));
  EXPECT_EQ(p.At(1, 0), MakeRgb(255, 0, 0));
  RecordingCanvas canvas;
  DrawPicture(canvas, p, 0, 0, 2, {0, 0, 100, 100});
  for (const CanvasOp& op : canvas.ops) {
    // At scale 2 a picture pixel covers 2 x 2 on the canvas, so run widths are even and a row is 2
    // high.
    EXPECT_EQ(op.rect.width() % 2, 0);
    EXPECT_EQ(op.rect.height(), 2);
  }
  // An id without a picture gives an empty one.
  EXPECT_TRUE(LoadPicture(-5).empty());
}

}  // namespace
}  // namespace ui
