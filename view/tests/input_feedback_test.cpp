/*
 * Checks what the user sees while pointing: cursor shapes, rubber bands, the walk that collects
 * preview records, snap marker names, the ortho and diagonal constraints and the zoom ratio
 * fallback. AddCursorShape and AddRubberBand take a context, a request and the cursor and put
 * pixel lines into an Overlay; PaintOverlay then draws an Overlay on a canvas. The tests check
 * these two stages apart and empty the overlay between calls, so that lines of one call are not
 * counted with the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "view/input/constraints.h"
#include "view/input/feedback.h"
#include "view/recording_canvas.h"

namespace view::input {
namespace {

constexpr ColorValue kBack = 0x02FFFFFF, kCursor = 0x02000000;

class FeedbackTest : public ::testing::Test {
 protected:
  FeedbackTest() {
    t.SetScreenRect(0, 0, 640, 400);
    // World window and screen have the same size, so a world unit is one pixel wide and high; y
    // grows upwards in the world and downwards on the screen.
    t.SetWorldWindow(0, 0, 640, 400, 0);
    // The context keeps a pointer to t, so drafter and projection settings that a test writes to t
    // later take effect without touching c.
    c.t = &t;
    c.back_color = kBack;
    c.cursor_color = kCursor;
    r.pen1 = r.pen2 = {MakePaletteColor(0x0000FF), 0, 0};
  }
  // Expected pixels come from the same transform as the tested code, so the comparisons hold
  // whatever way it rounds.
  PixelPoint Px(double x, double y) const {
    PixelPoint p;
    t.WorldToScreen(x, y, &p.x, &p.y, 0);
    return p;
  }
  Point2i CursorPixel() const {
    const PixelPoint p = Px(cursor.x, cursor.y);
    return {p.x, p.y};
  }
  ViewTransform t;
  FeedbackContext c;
  InputRequest r;
  RequestExtras extras;
  Overlay overlay;
  Point2d cursor{150, 130};
};

TEST_F(FeedbackTest, EachInputKindGivesItsCursorAndLines) {
  struct Case {
    int kind;
    CursorShape shape;
    int lines;
  };
  // In this table a kind either names a system cursor and adds no lines, or reports kNone and
  // draws its own lines; 0 and 99 do neither.
  const Case cases[] = {
      {0, CursorShape::kNone, 0},   {99, CursorShape::kNone, 0},
      {1, CursorShape::kNone, 2},   {2, CursorShape::kCross, 0},
      {14, CursorShape::kCross, 0}, {3, CursorShape::kNone, 4},
      {4, CursorShape::kNone, 4},   {5, CursorShape::kResource106, 0},
      {6, CursorShape::kResource107, 0}, {7, CursorShape::kArrow, 0},
      {8, CursorShape::kNone, 2},   {9, CursorShape::kCross, 0},
      {10, CursorShape::kNone, 4},  {11, CursorShape::kNone, 4},
      {12, CursorShape::kNone, 10}, {13, CursorShape::kNone, 2},
      {50, CursorShape::kCross, 0},
  };
  extras.box_width = 20;
  extras.box_height = 10;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    overlay = Overlay{};
    r.input_kind = k.kind;
    EXPECT_EQ(AddCursorShape(&overlay, c, r, extras, CursorPixel(), cursor), k.shape);
    EXPECT_EQ(static_cast<int>(overlay.lines.size()), k.lines);
  }
}

TEST_F(FeedbackTest, FullCrossHairSpansTheClientAndTurnsWithTheDrafter) {
  r.input_kind = 1;
  const Point2i p = CursorPixel();
  AddCursorShape(&overlay, c, r, extras, p, cursor);
  ASSERT_EQ(overlay.lines.size(), 2u);
  EXPECT_EQ(overlay.lines[0].a, (PixelPoint{0, p.y}));
  EXPECT_EQ(overlay.lines[0].b, (PixelPoint{640, p.y}));
  EXPECT_EQ(overlay.lines[1].a, (PixelPoint{p.x, 0}));
  EXPECT_EQ(overlay.lines[1].b, (PixelPoint{p.x, 400}));
  // The colour is the XOR partner that shows the cursor pen over the
  // background.
  EXPECT_EQ(overlay.lines[0].color, XorPaletteColor(r.pen1.color, kBack));

  // A turned cross-hair of 90 degrees: the first line runs vertically, and
  // kind 8 never turns.
  t.m_bDrafter = 1;
  t.m_nDraftMode = 1;
  t.SetDraftAngle(90);
  overlay = Overlay{};
  AddCursorShape(&overlay, c, r, extras, p, cursor);
  EXPECT_EQ(overlay.lines[0].a.x, p.x);
  EXPECT_EQ(overlay.lines[0].b.x, p.x);
  // The turned line is 2 x 640 = 1280 pixels long, enough for the client's width to either side of
  // the cursor. The difference is positive because a lies lower on the screen, where y is larger.
  EXPECT_EQ(overlay.lines[0].a.y - overlay.lines[0].b.y, 2 * 640);
  overlay = Overlay{};
  r.input_kind = 8;
  AddCursorShape(&overlay, c, r, extras, p, cursor);
  EXPECT_EQ(overlay.lines[0].a, (PixelPoint{0, p.y}));
}

TEST_F(FeedbackTest, CursorBoxesHangFromOrCentreOnTheCursor) {
  extras.box_width = 20;
  extras.box_height = 10;
  r.input_kind = 3;
  AddCursorShape(&overlay, c, r, extras, CursorPixel(), cursor);
  ASSERT_EQ(overlay.lines.size(), 4u);
  // Kind 3 starts at the cursor and goes 20 right, then 10 down. Kind 4 puts the cursor in the
  // middle: 150 - 10 and 130 + 5 give the first corner (140, 135), and (160, 125) lies opposite.
  EXPECT_EQ(overlay.lines[0].a, Px(150, 130));
  EXPECT_EQ(overlay.lines[1].a, Px(170, 130));
  EXPECT_EQ(overlay.lines[2].a, Px(170, 120));
  overlay = Overlay{};
  r.input_kind = 4;
  AddCursorShape(&overlay, c, r, extras, CursorPixel(), cursor);
  EXPECT_EQ(overlay.lines[0].a, Px(140, 135));
  EXPECT_EQ(overlay.lines[2].a, Px(160, 125));
}

TEST_F(FeedbackTest, RubberBandShapesInPlan) {
  r.anchor2d = {100, 100};
  struct Case {
    int shape;
    std::vector<std::pair<Point2d, Point2d>> segments;
  };
  // Start and end of each segment are both compared, so the drawing direction counts: from the
  // anchor to the cursor, and round the rectangle along x first. Shape 7 draws a second band to
  // the cursor from (0, 0), as the test sets no second anchor.
  const Case cases[] = {
      {0, {}},
      {1, {{{100, 100}, {150, 130}}}},
      {4, {{{100, 100}, {100, 130}}}},
      {5, {{{100, 100}, {150, 100}}}},
      {6, {{{100, 100}, {150, 100}}}},  // |dx| 50 > |dy| 30: horizontal
      {8, {{{100, 100}, {150, 100}}, {{150, 100}, {150, 130}}, {{150, 130}, {100, 130}},
           {{100, 130}, {100, 100}}}},
      {13, {{{100, 100}, {150, 130}}}},
      {14, {{{100, 100}, {150, 100}}, {{150, 100}, {150, 130}}, {{150, 130}, {100, 130}},
            {{100, 130}, {100, 100}}}},
      {7, {{{100, 100}, {150, 130}}, {{0, 0}, {150, 130}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    overlay = Overlay{};
    r.shape = k.shape;
    AddRubberBand(&overlay, c, r, extras, cursor);
    ASSERT_EQ(overlay.lines.size(), k.segments.size());
    for (std::size_t i = 0; i < k.segments.size(); ++i) {
      EXPECT_EQ(overlay.lines[i].a, Px(k.segments[i].first.x, k.segments[i].first.y));
      EXPECT_EQ(overlay.lines[i].b, Px(k.segments[i].second.x, k.segments[i].second.y));
    }
  }
  // Shape 6 turns vertical once the vertical distance is the longer.
  overlay = Overlay{};
  r.shape = 6;
  AddRubberBand(&overlay, c, r, extras, {110, 180});
  EXPECT_EQ(overlay.lines[0].b, Px(100, 180));
}

TEST_F(FeedbackTest, AspectRectangleKeepsTheClientRatioOnTheCursorSide) {
  r.anchor2d = {100, 100};
  r.shape = 3;
  const double ratio = 400.0 / 640.0;
  struct Case {
    Point2d cursor;
    double corner_y;
  };
  // The width follows the cursor and the height is computed from it: 50 x 0.625 = 31.25. The
  // cursor's y only chooses the side, with a level cursor counting as above, so y 60 gives the
  // corner 68.75 and not 60.
  const Case cases[] = {
      {{150, 130}, 100 + 50 * ratio},  // up-right
      {{150, 100}, 100 + 50 * ratio},  // level and to the right: above
      {{50, 130}, 100 + 50 * ratio},   // up-left
      {{150, 60}, 100 - 50 * ratio},   // down-right
  };
  for (const Case& k : cases) {
    overlay = Overlay{};
    AddRubberBand(&overlay, c, r, extras, k.cursor);
    ASSERT_EQ(overlay.lines.size(), 4u);
    EXPECT_EQ(overlay.lines[1].b, Px(k.cursor.x, k.corner_y));
  }
}

TEST_F(FeedbackTest, BandColourEqualToTheBackgroundShowsInTheCursorColour) {
  r.shape = 1;
  r.pen2 = {kBack, 2, 0};
  AddRubberBand(&overlay, c, r, extras, cursor);
  // XOR painting cancels the background: kBack ^ (kCursor ^ kBack) leaves kCursor on the screen.
  // With diff_color_back off the pen colour is used as given, even where it equals the background.
  EXPECT_EQ(overlay.lines[0].color, XorPaletteColor(kCursor, kBack));
  EXPECT_EQ(overlay.lines[0].style, 2);
  c.diff_color_back = false;
  overlay = Overlay{};
  AddRubberBand(&overlay, c, r, extras, cursor);
  EXPECT_EQ(overlay.lines[0].color, XorPaletteColor(kBack, kBack));
}

TEST_F(FeedbackTest, ThreeDimensionalBandsProjectTheirAnchors) {
  t.m_nProjection = kSouth;  // u = x, v = z
  // The y of 999 must drop out in this projection; if it took part, the band would start far from
  // (100, 50).
  r.anchor3d = {100, 999, 50};
  r.shape = 10;
  AddRubberBand(&overlay, c, r, extras, cursor);
  ASSERT_EQ(overlay.lines.size(), 1u);
  EXPECT_EQ(overlay.lines[0].a, Px(100, 50));
  overlay = Overlay{};
  r.second_anchor3d = {200, 0, 20};
  r.shape = 12;
  AddRubberBand(&overlay, c, r, extras, cursor);
  ASSERT_EQ(overlay.lines.size(), 2u);
  EXPECT_EQ(overlay.lines[1].a, Px(200, 20));
}

// Writes the type into byte 0 and the low byte of the record count into byte 8, the rest being
// zero, so counts above 255 do not fit.
geometry::PrimitiveRecord Rec(int type, int nrec = 1) {
  geometry::PrimitiveRecord r{};
  r.bytes[0] = static_cast<std::uint8_t>(type);
  r.bytes[8] = static_cast<std::uint8_t>(nrec);
  return r;
}

TEST(PreviewWalk, TakesWholePrimitivesWithinTheLimitAndTheCount) {
  std::vector<geometry::PrimitiveRecord> hundred(100, Rec(1));
  // Walk through mixed: the first record has count 0 and is taken as 1, the next primitive brings
  // two records, type 70 is passed over, the following record is taken, and 255 ends the walk.
  // That makes 3 primitives and 4 records.
  const std::vector<geometry::PrimitiveRecord> mixed = {Rec(1, 0), Rec(2, 2), Rec(2, 2), Rec(70),
                                                        Rec(1),    Rec(255),  Rec(1)};
  // The second primitive claims 5 records where only 2 remain, so the walk ends there and the last
  // record is not taken either.
  const std::vector<geometry::PrimitiveRecord> past_count = {Rec(1), Rec(5, 5), Rec(1)};
  struct Case {
    const char* name;
    const std::vector<geometry::PrimitiveRecord>* records;
    int count, limit, primitives, records_taken;
  };
  const Case cases[] = {
      {"limit 50 shows 51", &hundred, 100, 50, 51, 51},
      {"no limit", &hundred, 30, 0, 30, 30},
      {"negative limit", &hundred, 30, -5, 30, 30},
      {"count 0 as 1, skip 64+, stop at 255", &mixed, 7, 0, 3, 4},
      {"never past the stated count", &past_count, 3, 0, 1, 1},
      {"the count bounds the walk", &hundred, 5, 0, 5, 5},
      {"nothing", &hundred, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PreviewItem out;
    CollectPreview(k.records->data(), k.count, k.limit, nullptr, &out);
    EXPECT_EQ(out.primitives, k.primitives);
    EXPECT_EQ(static_cast<int>(out.records.size()), k.records_taken);
    EXPECT_FALSE(out.interrupted);
  }
}

TEST(PreviewWalk, LooksAtTheQueueEveryElevenPrimitives) {
  std::vector<geometry::PrimitiveRecord> fifty(50, Rec(1));
  int probes = 0;
  PreviewItem out;
  CollectPreview(fifty.data(), 50, 0,
                 [&] {
                   ++probes;
                   return PendingInput::kNone;
                 },
                 &out);
  EXPECT_EQ(probes, 4);  // after 11, 22, 33 and 44
  EXPECT_EQ(out.primitives, 50);

  for (PendingInput waiting :
       {PendingInput::kMouseMove, PendingInput::kButtonPress, PendingInput::kCursorLeft}) {
    // out still holds the 50 primitives of the walk above; a result of 11 shows that each call
    // starts it afresh. The first look at the queue ends the walk, and the 11 primitives taken so
    // far are kept.
    CollectPreview(fifty.data(), 50, 0, [&] { return waiting; }, &out);
    EXPECT_EQ(out.primitives, 11);
    EXPECT_TRUE(out.interrupted);
  }
}

TEST(SnapMarkerName, TakesTheTextAfterTheLineBreakWithoutTheSnapWord) {
  struct Case {
    int kind, mode;
    const char* name;
  };
  // The mode matters for kind 0 here: mode 9 gives it a name and mode 0 none, while kind 9 stays
  // empty even with mode 9. Kinds without a name, negative ones included, give an empty string.
  const Case cases[] = {
      {1, 0, "端点"},       {2, 0, "垂直点"},        {7, 0, "接線"},
      {0, 9, "任意点"},     {0, 0, ""},              {10, 0, "線分端点"},
      {11, 0, "面垂直"},    {12, 0, "面重心"},
      {13, 0, "グリッドｽﾅｯﾌﾟ"},  // half-width: the full-width word is not in it
      {8, 0, ""},           {9, 9, ""},              {-1, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(SnapMarkerName(k.kind, k.mode), k.name);
  }
}

TEST(Constraints, OrthoAndDiagonalRules) {
  struct Case {
    Point2d a, p, ortho, diagonal;
  };
  // Ortho keeps the longer component and zeroes the other. Diagonal gives both components the
  // longer length and keeps each sign, so (10, -3) becomes (10, -10).
  const Case cases[] = {
      {{0, 0}, {10, -3}, {10, 0}, {10, -10}},
      {{0, 0}, {5, 5}, {5, 0}, {5, 5}},  // a tie is horizontal
      {{0, 0}, {-3, 10}, {0, 10}, {-10, 10}},
      {{0, 0}, {3, -10}, {0, -10}, {10, -10}},
  };
  for (const Case& k : cases) {
    const Point2d o = OrthoRule(k.a, k.p), d = DiagonalRule(k.a, k.p);
    EXPECT_DOUBLE_EQ(o.x, k.ortho.x);
    EXPECT_DOUBLE_EQ(o.y, k.ortho.y);
    EXPECT_DOUBLE_EQ(d.x, k.diagonal.x);
    EXPECT_DOUBLE_EQ(d.y, k.diagonal.y);
  }
}

TEST(Constraints, TurnedCrossHairConstrainsAlongTheDrafterAxes) {
  ViewTransform t;
  t.m_bDrafter = 1;
  t.m_nDraftMode = 1;
  t.SetDraftAngle(45);
  // A point along the turned x axis with a small sideways offset comes back
  // onto that axis.
  const Point2d p = ConstrainOrtho(t, {0, 0}, {10, 8});
  EXPECT_NEAR(p.x, p.y, 1e-9);
}

TEST(PaintOverlay, DrawsEveryItemWithXorAndRestoresTheCanvas) {
  Overlay o;
  o.lines.push_back({{0, 5}, {640, 5}, 0x02123456, 2, 1});
  o.marker.shown = true;
  o.marker.at = {50, 60};
  o.marker.half_size = 10;
  o.marker.pen_width = 3;
  o.marker.color = 0x02FFFFFF;
  RecordingCanvas canvas;
  PaintOverlay(canvas, o, nullptr);
  ASSERT_EQ(canvas.Count("LineTo"), 3);
  for (const RecordingCanvas::Call& call : canvas.calls) EXPECT_EQ(call.rop, 7);
  EXPECT_EQ(canvas.calls[1].pen.style, 2);
  EXPECT_EQ(canvas.calls[1].pen.color, 0x02123456u);
  EXPECT_EQ(canvas.calls[3].pen.width, 3);
  EXPECT_EQ(canvas.calls[2].args, (std::vector<int>{40, 60}));
  // The marker reaches from 50 - 10 to 50 + 10, but a line leaves out its end pixel, so it is
  // drawn to 61 for pixel 60 to be set.
  EXPECT_EQ(canvas.calls[3].args, (std::vector<int>{61, 60}));
  // The copy mode has to be back afterwards, or whatever is drawn next on this canvas would be
  // XORed too.
  EXPECT_EQ(canvas.rop(), 13);

  RecordingCanvas empty;
  PaintOverlay(empty, Overlay{}, nullptr);
  EXPECT_TRUE(empty.calls.empty());
}

TEST(ZoomRatio, FallsBackToTheDefaultWhenUnusable) {
  EXPECT_EQ(UsableZoomRatio(2.0), 2.0);
  EXPECT_EQ(UsableZoomRatio(0.0), 1.5);
  EXPECT_EQ(UsableZoomRatio(-2.0), 1.5);
  // NaN fails every ordered comparison, so a plain test for "zero or less" would let it through;
  // infinity is positive and needs its own check as well.
  EXPECT_EQ(UsableZoomRatio(std::numeric_limits<double>::quiet_NaN()), 1.5);
  EXPECT_EQ(UsableZoomRatio(std::numeric_limits<double>::infinity()), 1.5);
}

}  // namespace
}  // namespace view::input
