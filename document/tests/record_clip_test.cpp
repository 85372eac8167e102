/*
 * Clips single primitives against a closed polygon window and checks both halves of the result:
 * the pieces collected in the output buffer and what is left in the drawing. The fixture ties one
 * drawing, a fake view onto it and one buffer together, and its helper passes the five-point
 * window to the call under test. Copy mode only fills the buffer, while cut mode also replaces the
 * source by its outer pieces, so the tests open an undo step before they cut. Pieces are appended
 * to the buffer, which is why its count is set back to zero between checks on the same buffer.
 */
#include "document/record_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/link_lookup.h"
#include "document/recording_view.h"
#include "document/tests/clip_fakes.h"
#include "document/tests/doc_fakes.h"
#include "document/window_copy.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

struct Shape {
  int type;
  std::vector<double> values;  // by type: line x1 y1 x2 y2; arc sdeg edeg
};

class ClipTest : public ::testing::Test {
 protected:
  // The drawing data has to exist before a test adds records. A failed assertion here makes the
  // framework skip the test body, so no test runs on a drawing without tables.
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    doc.AddView(&drawn);
  }

  // The window (2, -1) .. (8, 1) as a closed polygon.
  std::vector<double> wx = {2, 8, 8, 2, 2}, wy = {-1, -1, 1, 1, -1};

  // The count of 5 includes the repeated first corner and is fixed. A test that puts a shorter
  // polygon into wx and wy must call ClipRecordByPolygon itself, or the call would read past the
  // vectors.
  bool Clip(int index, bool cut) {
    return ClipRecordByPolygon(&view, index, wx.data(), wy.data(), 5, &out, cut);
  }

  // Live primitives of the drawing.
  std::vector<int> Live() const {
    // Holds the index of each primitive's head, so a text of four records counts once. This local
    // list hides the fixture's buffer of the same name. Several tests take back() as the piece
    // that was appended last.
    std::vector<int> out;
    for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count()))
      out.push_back(p.index);
    return out;
  }

  // Builds a text of one head and three continuation records. The record count in the head must
  // match the 4 handed to AddPrimitive. Only type, link number and position are set; the rest
  // stays zero.
  int AddText(std::uint8_t type, double x, double y, std::uint16_t link) {
    PrimitiveRecord t[4] = {};
    t[0].set_type(type);
    t[0].set_nrec(4);
    t[0].set_linkno(link);
    for (int k = 1; k < 4; ++k) t[k].set_type(CMARK);
    Set(t, fields::text::x, x);
    Set(t, fields::text::y, y);
    return doc.AddPrimitive(4, t);
  }

  // The order of these members matters: the application and the user services are registered
  // before the drawing is constructed and, as members die in reverse, are withdrawn only after it
  // is gone. The view points at the drawing and so comes after it.
  FakeApplication app;
  ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  COrvaneDoc doc;
  RecordingDocumentView drawn;
  FakeClipView view{&doc};
  RecordBuffer out;
};

TEST_F(ClipTest, LineCrossingTwiceGivesItsMiddle) {
  // Along y = 0 the line meets the window's sides at x = 2 and x = 8, which splits it into 0..2,
  // 2..8 and 8..10. Only the middle piece belongs in the buffer.
  const int line = doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.RecordAt(line)->set_linkno(7);
  ASSERT_TRUE(Clip(line, false));
  ASSERT_EQ(out.count(), 1);
  EXPECT_EQ(Get(out.data(), fields::line::x1), 2);
  EXPECT_EQ(Get(out.data(), fields::line::x2), 8);
  // The source carries link number 7, so a zero here shows that a piece does not inherit the link.
  EXPECT_EQ(out[0].linkno(), 0);
  // Copy mode leaves the drawing alone; 2N + 16 records were free.
  EXPECT_EQ(Live(), std::vector<int>{line});
  EXPECT_GE(out.capacity(), 1024);

  // Cut mode: the outer pieces go back, the source goes, one undo step.
  out.set_count(0);
  doc.BeginUndoStep();
  ASSERT_TRUE(Clip(line, true));
  ASSERT_EQ(out.count(), 1);
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  // The remaining pieces run from 0 to 2 and from 8 to 10, in that order.
  EXPECT_EQ(Get(doc.RecordAt(live[0]), fields::line::x2), 2);
  EXPECT_EQ(Get(doc.RecordAt(live[1]), fields::line::x1), 8);
  // The piece is stamped with the number of the undo step that made it, here the first one. That
  // stamp lets the undo below tell new pieces from old records.
  EXPECT_EQ(doc.RecordAt(live[0])->creundo(), 1);
  EXPECT_EQ(doc.RecordAt(live[0])->linkno(), 0);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(doc.UndoStep(), 0);
  // One undo removes both outer pieces and brings the source back, so a single line ending at x =
  // 10 is left.
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_EQ(Get(doc.RecordAt(Live()[0]), fields::line::x2), 10);
}

TEST_F(ClipTest, LineTouchingACornerFromOutside) {
  // Every point of this line has x + y = 1, while every point of the window has x + y of at least
  // 1, with equality only at that corner.
  const int line = doc.AddLine(0, 1, 4, -3, 0, 0);  // through the corner (2, -1) only
  ASSERT_TRUE(Clip(line, false));
  EXPECT_EQ(out.count(), 0);
  doc.BeginUndoStep();
  ASSERT_TRUE(Clip(line, true));
  EXPECT_EQ(out.count(), 0);
  // The cut still splits the line at the point of contact, into 0..2 and 2..4. Neither half is
  // inside, so both go back to the drawing and the buffer stays empty.
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(Get(doc.RecordAt(live[0]), fields::line::x2), 2);
  EXPECT_EQ(Get(doc.RecordAt(live[1]), fields::line::x1), 2);
}

TEST_F(ClipTest, CirclesAndArcs) {
  // A circle of radius 2 about (5, 0) leaves the window through its top and bottom.
  const int circle = doc.AddCircle(5, 0, 2, 0, 0);
  // The circle meets y = 1 and y = -1 where the sine is one half either way, at 30, 150, 210 and
  // 330 degrees. Between the two sides of the window lie the arcs 150..210 and 330..30.
  ASSERT_TRUE(Clip(circle, false));
  ASSERT_EQ(out.count(), 4);  // the two side arcs lie inside
  // An arc takes two records, so the heads are at 0 and 2.
  for (int k = 0; k < 4; k += 2) {
    EXPECT_EQ(out[k].type(), OBJ_ARC);
    const double s = Get(out.data() + k, fields::circle::sdeg);
    const double e = Get(out.data() + k, fields::circle::edeg);
    // The closing arc must be stored as 330..30 and not as 330..390, hence the limits on both
    // angles.
    EXPECT_GE(s, 0);
    EXPECT_LE(e, 360);
  }
  // Pieces in the order of their positions; the closing one comes last.
  EXPECT_NEAR(Get(out.data(), fields::circle::sdeg), 150, 1e-9);
  EXPECT_NEAR(Get(out.data(), fields::circle::edeg), 210, 1e-9);
  EXPECT_NEAR(Get(out.data() + 2, fields::circle::sdeg), 330, 1e-9);
  EXPECT_NEAR(Get(out.data() + 2, fields::circle::edeg), 30, 1e-9);

  // A circle that encloses the window: whole only when its centre is inside.
  out.set_count(0);
  const int around = doc.AddCircle(5, 0, 20, 0, 0);
  ASSERT_TRUE(Clip(around, false));
  EXPECT_EQ(out.count(), 2);
  out.set_count(0);
  // The window's farthest corner is about 28 from this centre, well within the radius of 40, so
  // nothing crosses. The centre (30, 0) is outside the window, and therefore nothing is taken.
  const int beside = doc.AddCircle(30, 0, 40, 0, 0);
  ASSERT_TRUE(Clip(beside, false));
  EXPECT_EQ(out.count(), 0);

  // An arc from 300 to 60 crossed once at direction 20.
  const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
  // A triangle from the centre, bounded by directions 296.6 and 20: the arc
  // starts inside it and leaves it once, at 20.
  wx = {0, 5, 5 * c20, 0};
  wy = {0, -10, 5 * s20, 0};
  // The triangle's far side lies at x between about 4.7 and 5, out of reach of radius 1. Only the
  // edge at direction 20 can meet the arc.
  const int arc = doc.AddArc(0, 0, 1, 300, 60, 0, 0);
  out.set_count(0);
  doc.BeginUndoStep();
  ASSERT_TRUE(ClipRecordByPolygon(&view, arc, wx.data(), wy.data(), 4, &out, true));
  ASSERT_EQ(out.count(), 2);
  EXPECT_NEAR(Get(out.data(), fields::circle::sdeg), 300, 1e-9);
  EXPECT_NEAR(Get(out.data(), fields::circle::edeg), 20, 1e-9);
  // The circles above were only copied and are still live, so the piece that went back is read
  // from the end of the list.
  const auto live = Live();
  const PrimitiveRecord* back = doc.RecordAt(live.back());
  EXPECT_EQ(back->type(), OBJ_ARC);
  EXPECT_NEAR(Get(back, fields::circle::sdeg), 20, 1e-9);
  EXPECT_NEAR(Get(back, fields::circle::edeg), 60, 1e-9);
}

TEST_F(ClipTest, WholeOrNothingKinds) {
  // The second and third points at x = 9 are beyond the side x = 8; moving them to 7 puts the
  // whole polyline inside.
  double xs[] = {3, 9, 9}, ys[] = {0, 0, 0.5};
  PrimitiveRecord poly[3];
  const int n = doc.MakePolyline(poly, 3, xs, ys, 0, 0, 0, 0, 0);
  const int crossing = doc.AddPrimitive(n, poly);
  xs[1] = xs[2] = 7;
  doc.MakePolyline(poly, 3, xs, ys, 0, 0, 0, 0, 0);
  const int inside = doc.AddPrimitive(n, poly);
  doc.BeginUndoStep();
  // A polyline that crosses the boundary is not split. The call still succeeds, but the buffer
  // gets nothing and the source stays live.
  ASSERT_TRUE(Clip(crossing, true));
  EXPECT_EQ(out.count(), 0);
  EXPECT_TRUE(IsLive(*doc.RecordAt(crossing)));
  ASSERT_TRUE(Clip(inside, true));
  EXPECT_EQ(out.count(), 3);
  EXPECT_FALSE(IsLive(*doc.RecordAt(inside)));

  // A face with holes comes over whole, holes included.
  const double fx[] = {3, 7, 7, 3}, fy[] = {-0.5, -0.5, 0.5, 0.5};
  // One head, then two loops of five records each, which is the 11 set as the record count.
  std::vector<PrimitiveRecord> face(1 + 5 + 5);
  face[0].set_type(OBJ_3DHOLE);
  face[0].set_nrec(11);
  for (int loop = 0; loop < 2; ++loop) {
    PrimitiveRecord* l = face.data() + 1 + 5 * loop;
    // The second loop is the hole: the same rectangle at half size about (5, 0), so x runs from 4
    // to 6.
    const double scale = loop ? 0.5 : 1;
    std::vector<double> lx, ly, lz(5, 0);
    // Index k % 4 comes back to the first corner at k = 4, which closes the loop with a fifth
    // point.
    for (int k = 0; k <= 4; ++k) lx.push_back(5 + (fx[k % 4] - 5) * scale), ly.push_back(fy[k % 4] * scale);
    doc.Make3DPolyline(l, 5, lx.data(), ly.data(), lz.data(), 1);
  }
  const int f = doc.AddPrimitive(11, face.data());
  out.set_count(0);
  ASSERT_TRUE(Clip(f, false));
  EXPECT_EQ(out.count(), 11);
  // The second loop starts at 1 + 5 = 6.
  EXPECT_EQ(out[6].type(), OBJ_3DPOLY);
}

TEST_F(ClipTest, TextsAtTheBoundary) {
  const int line = doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.RecordAt(line)->set_linkno(9);
  const int text = AddText(OBJ_NUMTEXT, 7, 0.5, 9);  // frame 7..9: crosses x = 8
  doc.BeginUndoStep();
  ASSERT_TRUE(Clip(line, true));
  // The text shares link number 9 with the line, so cutting the line also treats the text. As its
  // frame is crossed, the original goes and an unlinked copy at the same place stays in the
  // drawing.
  EXPECT_FALSE(IsLive(*doc.RecordAt(text)));
  const auto live = Live();
  const PrimitiveRecord* copy = doc.RecordAt(live.back());
  EXPECT_EQ(copy->type(), OBJ_NUMTEXT);
  EXPECT_EQ(copy->linkno(), 0);
  EXPECT_EQ(Get(copy, fields::text::x), 7);

  // Texts wholly inside or outside a circle.
  const int in = AddText(OBJ_TEXT, 0, 0, 0), outside = AddText(OBJ_TEXT, 20, 0, 0);
  ClipTextByCircle(&view, in, 0, 0, 5, 1, 0);  // side 1 removes texts outside
  EXPECT_TRUE(IsLive(*doc.RecordAt(in)));
  ClipTextByCircle(&view, outside, 0, 0, 5, 1, 0);
  EXPECT_FALSE(IsLive(*doc.RecordAt(outside)));
  ClipTextByCircle(&view, in, 0, 0, 5, 0, 1);  // keep whole
  EXPECT_TRUE(IsLive(*doc.RecordAt(in)));
  // With side 0 a text inside the circle is removed, and the last argument decides: 1 kept it just
  // above, 0 lets it go.
  ClipTextByCircle(&view, in, 0, 0, 5, 0, 0);
  EXPECT_FALSE(IsLive(*doc.RecordAt(in)));
  // These two calls carry no expectation. They pass by returning normally for an index that holds
  // no text and for one beyond the records.
  ClipTextByCircle(&view, line, 0, 0, 5, 0, 0);  // not a text
  ClipTextByCircle(&view, 99999, 0, 0, 5, 0, 0);
}

TEST_F(ClipTest, GeneratedPackageBringsItsBlockReference) {
  PrimitiveRecord block{};
  block.set_type(OBJ_BLOCK);
  block.set_nrec(1);
  // The number 4 at offset 20 stands in both the block reference and the package, and is what
  // joins the two.
  block.Set<std::uint16_t>(20, 4);
  const int ref = doc.AddPrimitive(1, &block);
  PrimitiveRecord package[2] = {};
  package[0].set_type(OBJ_PACKAGE);
  package[0].set_nrec(2);
  package[0].bytes[16] = kBlockPackage;
  package[0].Set<std::uint16_t>(20, 4);
  doc.MakeLine(package + 1, 3, 0, 4, 0, 0, 0);
  const int pkg = doc.AddPrimitive(2, package);
  // The lookup goes one way only, from the package to its block reference; asked from the
  // reference it gives -1.
  EXPECT_EQ(FindLinkedRecord(doc, pkg), ref);
  EXPECT_EQ(FindLinkedRecord(doc, ref), -1);
  doc.BeginUndoStep();
  ASSERT_TRUE(Clip(pkg, true));
  // The package's two records come first and the block reference follows them, so it sits at index
  // 2.
  ASSERT_EQ(out.count(), 3);
  EXPECT_EQ(out[2].type(), OBJ_BLOCK);
  EXPECT_FALSE(IsLive(*doc.RecordAt(ref)));
  EXPECT_FALSE(IsLive(*doc.RecordAt(pkg)));
}

TEST_F(ClipTest, OutlinesByKind) {
  PrimitiveRecord rect{};
  doc.MakeRectItem(&rect, 1, 5, 2, 3, 0);
  const int r = doc.AddPrimitive(1, &rect);
  double x[5], y[5];
  // The item starts at its top left corner (1, 5) with width 2 and height 3. The outline therefore
  // spans x from 1 to 1 + 2 = 3 and y from 5 - 3 = 2 up to 5, with the first corner repeated to
  // make five points.
  ASSERT_EQ(GetRecordOutline(&view, r, x, y), 5);
  EXPECT_EQ(x[1], 3);
  EXPECT_EQ(y[0], 2);
  EXPECT_EQ(y[2], 5);
  const int l3 = doc.Add3DLine(1, 2, 3, 4, 5, 6);
  // A 3D line gives its two ends with z left out, so y[1] is the fifth argument.
  ASSERT_EQ(GetRecordOutline(&view, l3, x, y), 2);
  EXPECT_EQ(y[1], 5);
  const int light = doc.AddLight(1, 2, 3, 7, 8, 9, 1);
  ASSERT_EQ(GetRecordOutline(&view, light, x, y), 2);
  EXPECT_EQ(x[1], 7);
  const int line = doc.AddLine(0, 0, 1, 1, 0, 0);
  // Zero tells the caller that the kind has no outline, as for a plain line or a block.
  EXPECT_EQ(GetRecordOutline(&view, line, x, y), 0);
  PrimitiveRecord block{};
  block.set_type(OBJ_BLOCK);
  block.set_nrec(1);
  EXPECT_EQ(GetRecordOutline(&view, doc.AddPrimitive(1, &block), x, y), 0);
}

TEST_F(ClipTest, CutThatRunsOutOfMemoryLeavesTheDrawingAsItWas) {
  const int line = doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.RecordAt(line)->set_linkno(3);
  AddText(OBJ_NUMTEXT, 7, 0.5, 3);
  // One record more than the used count, so that the end marker is compared too.
  const std::vector<PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count() + 1);
  doc.BeginUndoStep();
  // The undo buffer cannot take anything.
  ASSERT_TRUE(doc.AllocUndoBuffer(10));
  doc.SetRecordLimitForTesting(10);
  EXPECT_FALSE(Clip(line, true));
  // A failed cut must not leave the inner piece in the buffer while the source is still in the
  // drawing.
  EXPECT_EQ(out.count(), 0);
  ASSERT_EQ(doc.used_count() + 1, static_cast<int>(before.size()));
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(doc.records()[i], before[i]) << i;
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ClipTest, BufferGrowsToKeepRoomForThePrimitive) {
  const int circle = doc.AddCircle(5, 0, 2, 0, 0);
  ASSERT_TRUE(out.Reallocate(30));
  // Marks ten of the 30 records as used, so the next pieces must land behind them.
  out.set_count(10);
  // 20 records are free: exactly 2N + 16 for a circle, so nothing grows.
  ASSERT_TRUE(Clip(circle, false));
  EXPECT_EQ(out.capacity(), 30);
  EXPECT_EQ(out.count(), 14);
  // 16 free: the capacity rises by a step of 1024.
  ASSERT_TRUE(Clip(circle, false));
  EXPECT_EQ(out.capacity(), 30 + 1024);
  EXPECT_EQ(out.count(), 18);
}

TEST_F(ClipTest, MissingPiecesGiveFailure) {
  EXPECT_FALSE(ClipRecordByPolygon(nullptr, 0, wx.data(), wy.data(), 5, &out, false));
  EXPECT_FALSE(ClipRecordByPolygon(&view, 0, wx.data(), wy.data(), 5, nullptr, false));
  FakeClipView no_doc(nullptr);
  EXPECT_FALSE(ClipRecordByPolygon(&no_doc, 0, wx.data(), wy.data(), 5, &out, false));
}

}  // namespace
}  // namespace document
