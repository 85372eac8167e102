#include "view/paint_pass.h"

#include "document/attribute_tables.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

// Stops the pass at the n-th question.
class FakeCancel : public CancelSource {
 public:
  explicit FakeCancel(int stop_at) : stop_at_(stop_at) {}
  bool StopRequested() override { return ++asked >= stop_at_; }
  int asked = 0;

 private:
  int stop_at_;
};

class Pass : public ViewFixture {
 protected:
  // A line per layer, drawn at y = 10 x layer so the order shows.
  int AddLineOnLayer(int layer) {
    doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
    return doc.AddLine(0, 10.0 * layer, 100, 10.0 * layer, 0, 0);
  }
  // The y pixel of each line drawn, in order.
  std::vector<int> LineRows() const {
    std::vector<int> rows;
    for (const auto& c : canvas.calls)
      if (c.name == "MoveTo") rows.push_back(400 - c.args[1]);
    return rows;
  }
  PaintPass::State RunPass(CancelSource* cancel = nullptr, int budget = 0) {
    PaintPass pass(*painter, doc, canvas);
    PaintPass::State s;
    do s = pass.Run(cancel, budget);
    while (s == PaintPass::State::kRunning);
    return s;
  }
};

TEST_F(Pass, OrderFollowsFillsAndLayerOrderSetting) {
  AddLineOnLayer(1);
  AddLineOnLayer(3);
  AddLineOnLayer(2);
  struct Case {
    int fill_poly, layer_order;
    bool filled_circle;
    std::vector<int> rows;
  } cases[] = {
      {1, 0, false, {10, 30, 20}},          // no fill in the drawing: record order
      {1, 1, false, {30, 20, 10}},          // layer order kept
      {0, 1, false, {10, 30, 20}},          // fills off: record order
      {1, 0, true, {30, 20, 10}},           // a fill: layer 255 down to 0
  };
  for (const Case& c : cases) {
    if (c.filled_circle) {
      doc.current_attributes().layer = 9;
      AddCircle(600, 10, 1, 5);
    }
    app.settings.bFillPoly = c.fill_poly;
    app.settings.bDrawLayerOrder = c.layer_order;
    canvas.calls.clear();
    EXPECT_EQ(RunPass(), PaintPass::State::kDone);
    std::vector<int> rows = LineRows();
    EXPECT_EQ(rows, c.rows) << c.fill_poly << c.layer_order << c.filled_circle;
    EXPECT_EQ(painter->pass_fill_poly, -1);  // restored
  }
}

TEST_F(Pass, HiddenLockedAndDeadPrimitives) {
  AddLineOnLayer(1);
  AddLineOnLayer(2);  // locked
  AddLineOnLayer(3);  // hidden
  const int dead = AddLineOnLayer(4);
  doc.layer_table()[2].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  doc.layer_table()[3].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
  doc.RecordAt(dead)->set_delundo(1);
  app.settings.bFillPoly = 0;
  RunPass();
  EXPECT_EQ(LineRows(), (std::vector<int>{10, 20}));
  EXPECT_EQ(canvas.calls[3].pen.color, MakePaletteColor(app.settings.LockColor));
}

TEST_F(Pass, LockedLayersOffThePrinterOnlyWhenTheDrawingSaysSo) {
  AddLineOnLayer(1);
  AddLineOnLayer(2);  // locked
  doc.layer_table()[2].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  canvas.printer = true;
  struct Case {
    int fill_poly_pr;  // record order or layer order
    bool skip;
    std::vector<int> rows;
  } cases[] = {
      {0, false, {10, 20}}, {0, true, {10}}, {1, false, {20, 10}}, {1, true, {10}},
  };
  doc.current_attributes().layer = 7;
  AddCircle(600, 10, 1, 5);  // a fill, so that layer order can run
  for (const Case& c : cases) {
    app.settings.bFillPolyPr = c.fill_poly_pr;
    app.settings.bDrawLayerOrder = 1;
    canvas.calls.clear();
    PaintPass pass(*painter, doc, canvas);
    pass.skip_locked_on_printer = c.skip;
    while (pass.Run(nullptr) == PaintPass::State::kRunning) {
    }
    EXPECT_EQ(LineRows(), c.rows) << c.fill_poly_pr << c.skip;
  }
  // The screen shows them whatever the flag says.
  canvas.printer = false;
  app.settings.bFillPoly = 0;
  canvas.calls.clear();
  PaintPass pass(*painter, doc, canvas);
  pass.skip_locked_on_printer = true;
  while (pass.Run(nullptr) == PaintPass::State::kRunning) {
  }
  EXPECT_EQ(LineRows(), (std::vector<int>{10, 20}));
}

TEST_F(Pass, OverlaysByTheirFlags) {
  // Overlay references with byte 17 flags; the hook records what it got.
  struct Overlay {
    std::uint8_t flags;
    bool live;
  } overlays[] = {{0, true}, {1, true}, {2, true}, {4, true}, {6, true}, {0, false}};
  std::vector<int> firsts;
  for (const Overlay& o : overlays) {
    geometry::PrimitiveRecord r{};
    doc.GetCurrentAttributes(&r);
    r.set_type(geometry::OBJ_OVERLAY);
    r.set_nrec(1);
    r.bytes[17] = o.flags;
    const int i = doc.AddPrimitive(1, &r);
    ASSERT_GE(i, 0);
    if (!o.live) doc.RecordAt(i)->set_delundo(1);
    firsts.push_back(i);
  }
  doc.AddLine(0, 0, 10, 10, 0, 0);  // not an overlay
  std::vector<std::pair<int, int>> seen;  // index, mode
  painter->draw_overlay = [&](Canvas&, const PrimitiveRecord* r, int, const DrawArgs& a) {
    seen.emplace_back(static_cast<int>(r - doc.records()), a.mode);
  };
  struct Case {
    bool printer;
    std::vector<std::pair<int, int>> expected;
  } cases[] = {
      {false, {{firsts[0], kModeNormal}, {firsts[2], kModeNormal}, {firsts[3], kModeOverlay},
               {firsts[4], kModeOverlay}}},
      {true, {{firsts[0], kModeNormal}, {firsts[3], kModeNormal}}},
  };
  for (const Case& c : cases) {
    canvas.printer = c.printer;
    seen.clear();
    DrawOverlays(*painter, doc, canvas);
    EXPECT_EQ(seen, c.expected) << c.printer;
  }
}

TEST_F(Pass, HighlightedSelectionComesLastUnlessStopped) {
  app.settings.HighLight = 1;
  app.settings.nESCCheck = 1;
  app.settings.bFillPoly = 0;
  const int sel = AddLineOnLayer(1);
  for (int k = 2; k <= 6; ++k) AddLineOnLayer(k);
  doc.RecordAt(sel)->set_flag(geometry::kFlagSelected);
  doc.set_selected_count(1);
  RunPass();
  std::vector<int> rows = LineRows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows.back(), 10);
  EXPECT_EQ(canvas.calls.back().pen.color, MakePaletteColor(app.settings.HighlightColor));

  canvas.calls.clear();
  FakeCancel cancel(2);
  EXPECT_EQ(RunPass(&cancel), PaintPass::State::kStopped);
  rows = LineRows();
  EXPECT_LT(rows.size(), 5u);
  for (int row : rows) EXPECT_NE(row, 10);
}

TEST_F(Pass, SlicesDrawTheSameAsOneRun) {
  for (int k = 1; k <= 20; ++k) AddLineOnLayer(k % 7);
  AddCircle(300, 300, 5, 5);
  app.settings.bFillPoly = 1;
  RunPass();
  const auto whole = canvas.calls;
  canvas.calls.clear();
  RunPass(nullptr, 3);
  ASSERT_EQ(canvas.calls.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(canvas.calls[i].args, whole[i].args);
}

TEST_F(Pass, DamagedRecordsAreSkippedAndNothingIsReadPastTheArray) {
  AddLineOnLayer(1);
  const int circle = AddCircle(200, 200, 10);
  doc.RecordAt(circle)->set_nrec(2000);  // runs past the array
  const int nan = AddLineOnLayer(2);
  geometry::Set(doc.RecordAt(nan), f::line::y1, std::numeric_limits<double>::quiet_NaN());
  AddLineOnLayer(3);
  app.settings.bFillPoly = 0;
  RunPass();
  EXPECT_EQ(canvas.Count("Ellipse"), 0);
  EXPECT_EQ(LineRows(), (std::vector<int>{10}));  // the circle swallowed what followed
}

TEST_F(Pass, LayerAndSelectionRedraws) {
  AddLineOnLayer(1);
  const int sel = AddLineOnLayer(2);
  AddLineOnLayer(2);
  doc.RecordAt(sel)->set_flag(geometry::kFlagSelected);
  DrawLayer(*painter, doc, canvas, 2, true, 0);
  EXPECT_EQ(LineRows(), (std::vector<int>{20, 20}));
  canvas.calls.clear();
  DrawLayer(*painter, doc, canvas, 2, false, 0);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.BackColor));
  canvas.calls.clear();
  DrawSelection(*painter, doc, canvas, true, true, 0);
  ASSERT_EQ(LineRows().size(), 1u);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.HighlightColor));
}

TEST_F(Pass, XorLines) {
  transform.m_bDrafter = 1;
  transform.m_nDraftMode = 1;
  transform.SetDraftAngle(90);
  transform.SetWorldWindow(-320, -200, 320, 200, 0);
  DrawXorRectInDrafter(canvas, transform, Rgb(255, 255, 255), 0, 0, 10, 10, Rgb(255, 0, 0), 0, 7);
  ASSERT_EQ(canvas.Count("LineTo"), 4);
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{320, 200}));
  EXPECT_EQ(canvas.calls[1].args, (std::vector<int>{320, 190}));  // (10, 0) turned to (0, 10)
  EXPECT_EQ(canvas.calls[1].pen.color, XorPaletteColor(Rgb(255, 0, 0), Rgb(255, 255, 255)));
  EXPECT_EQ(canvas.calls[1].rop, 7);
  EXPECT_EQ(canvas.rop(), 13);
  canvas.calls.clear();
  transform.m_nDraftMode = 0;
  DrawXorRectInDrafter(canvas, transform, 0, 0, 0, 10, 10, Rgb(255, 0, 0), 2, 13);
  EXPECT_EQ(canvas.calls[1].args, (std::vector<int>{330, 200}));
  EXPECT_EQ(canvas.calls[1].pen.color, Rgb(255, 0, 0));
  canvas.calls.clear();
  DrawXorSegment(canvas, transform, 0, 1000, 1000, 2000, 2000, 1, 0, 13);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST(BlendImageBuffers, KeyAndWeight) {
  RgbImage target, source;
  target.Allocate(2, 1);
  source.Allocate(2, 1);
  target.Fill(Rgb(100, 100, 100));
  source.Fill(Rgb(0, 0, 0));
  source.At(1, 0)[0] = 200;
  BlendImageBuffers(&target, source, 0.25, true, Rgb(0, 0, 0));
  EXPECT_EQ(target.At(0, 0)[0], 100);  // key colour keeps the target
  EXPECT_EQ(target.At(1, 0)[0], 175);  // 0.75 x 200 + 0.25 x 100
  EXPECT_EQ(target.At(1, 0)[1], 25);
}

}  // namespace
}  // namespace view
