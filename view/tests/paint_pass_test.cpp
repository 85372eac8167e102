#include "view/paint_pass.h"

#include <functional>
#include <random>
#include <string>

#include "document/attribute_tables.h"
#include "geometry/record_walk.h"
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

// A pass that found no fill lets the next ones skip the look, until the
// records change in any way: a fill given afterwards still turns the order.
TEST_F(Pass, AFillGivenAfterAPassFoundNoneTurnsTheOrder) {
  AddLineOnLayer(1);
  AddLineOnLayer(3);
  AddLineOnLayer(2);
  doc.current_attributes().layer = 9;
  const int circle = AddCircle(600, 10, 1);
  app.settings.bFillPoly = 1;
  app.settings.bDrawLayerOrder = 0;
  const std::vector<int> in_record_order = {10, 30, 20}, by_layer = {30, 20, 10};
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> rows;
  } steps[] = {
      {"no fill", [] {}, in_record_order},
      {"painted again", [] {}, in_record_order},
      {"filled through its record's address",
       [&] { geometry::Set(doc.RecordAt(circle), f::circle::fillcolor, std::uint8_t{5}); },
       by_layer},
      {"the fill taken away by a store",
       [&] {
         geometry::PrimitiveRecord records[2];
         doc.GetRecords(circle, 2, records);
         geometry::Set(records, f::circle::fillcolor, std::uint8_t{0});
         doc.SetRecords(circle, 2, records);
       },
       in_record_order},
      {"filled again", [&] { geometry::Set(doc.RecordAt(circle), f::circle::fillcolor, std::uint8_t{7}); },
       by_layer},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    canvas.calls.clear();
    EXPECT_EQ(RunPass(), PaintPass::State::kDone);
    EXPECT_EQ(LineRows(), step.rows);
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

// A pass runs in slices, and the layers may change between them: each
// slice paints by the layers as they are when it starts, whether they were
// hidden or locked, shown or unlocked, in the slice before.
TEST_F(Pass, LayersChangedBetweenSlicesCountFromTheNextSlice) {
  for (int layer = 1; layer <= 12; ++layer) AddLineOnLayer(layer);
  app.settings.bFillPoly = 0;
  std::uint8_t* flags[13];
  for (int layer = 1; layer <= 12; ++layer)
    flags[layer] = &doc.layer_table()[layer].bytes[document::layer_entry::kFlags];
  *flags[9] |= document::layer_entry::kHidden;
  *flags[11] |= document::layer_entry::kLocked;
  PaintPass pass(*painter, doc, canvas);
  // Slices of about four lines.
  ASSERT_EQ(pass.Run(nullptr, 4), PaintPass::State::kRunning);
  *flags[6] |= document::layer_entry::kHidden;
  *flags[7] |= document::layer_entry::kLocked;
  *flags[9] &= static_cast<std::uint8_t>(~document::layer_entry::kHidden);
  *flags[11] &= static_cast<std::uint8_t>(~document::layer_entry::kLocked);
  while (pass.Run(nullptr, 4) == PaintPass::State::kRunning) {
  }
  EXPECT_EQ(LineRows(), (std::vector<int>{10, 20, 30, 40, 50, 70, 80, 90, 100, 110, 120}));
  for (const auto& call : canvas.calls) {
    if (call.name != "MoveTo") continue;
    const int row = 400 - call.args[1];
    EXPECT_EQ(call.pen.color == MakePaletteColor(app.settings.LockColor), row == 70) << row;
  }
}

// A canvas that keeps its drawing calls (a picture of them, as a copied
// drawing is) gets a polyline's vertex marks as one square a pixel, a
// pixel it comes back to included: a closed polyline, and one whose
// vertices go back and forth.
TEST_F(Pass, VertexMarksAreOneSquareAPixelOnACanvasOfCalls) {
  app.settings.bFillPoly = 0;
  app.settings.PolylineBoxDraw = 1;
  struct Case {
    std::vector<double> xs, ys;
    int squares;
  } cases[] = {
      {{100.5, 140.5, 140.5, 100.5, 100.5}, {100.5, 100.5, 140.5, 140.5, 100.5}, 4},
      {{200.5, 230.5, 200.5, 260.5, 230.5}, {300.5, 300.5, 300.5, 310.5, 300.5}, 3},
  };
  for (const Case& c : cases) {
    doc.InitDrawingData(100);
    geometry::PrimitiveRecord buffer[8];
    const int n = doc.MakePolyline(buffer, static_cast<int>(c.xs.size()), c.xs.data(),
                                   c.ys.data(), 0, 0, 0, 0, 0);
    doc.AddPrimitive(n, buffer);
    canvas.calls.clear();
    RunPass();
    EXPECT_EQ(canvas.Count("FillRect"), c.squares) << c.xs[0];
  }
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

// The fill look of a pass, record by record on one thread.
// Whether the records from `i` to `end` hold a fill: every live figure, and
// every member of a live package; a deleted package's are not looked at.
bool FillWalkedInOrder(const std::vector<geometry::PrimitiveRecord>& records, int i, int end) {
  while (i < end) {
    const geometry::PrimitiveRecord* r = records.data() + i;
    if (r->type() == geometry::EMARK) return false;
    const int step = geometry::RecordStep(*r);
    if (geometry::IsLive(*r)) {
      switch (r->type()) {
        case geometry::OBJ_CIRCLE: if (i + 1 < end && r[1].bytes[48] != 0) return true; break;
        case geometry::OBJ_POLYLINE: if (r->bytes[18] != 0) return true; break;
        case geometry::OBJ_IMAGE: case geometry::OBJ_SYMBOL: return true;
        case geometry::OBJ_PACKAGE:
          if (FillWalkedInOrder(records, i + 1, std::min(i + step, end))) return true;
          break;
        default: break;
      }
    }
    i += step;
  }
  return false;
}
bool FillWalkedInOrder(const std::vector<geometry::PrimitiveRecord>& records) {
  return FillWalkedInOrder(records, 0, static_cast<int>(records.size()));
}

// Records written as letters: l line, P filled polyline, p polyline, C
// filled circle (2 records), c circle, d deleted filled polyline, E end
// marker, I a picture, S a symbol reference, [ ... ] a package over what it holds, { ... } a
// deleted package over what it holds, L5 a five-record polyline whose continuation records look
// like filled polylines to a walk that starts among them.
std::vector<geometry::PrimitiveRecord> RecordsOf(const std::string& letters) {
  std::vector<geometry::PrimitiveRecord> out;
  std::vector<std::size_t> open;
  auto add = [&](int type, int nrec) -> geometry::PrimitiveRecord& {
    geometry::PrimitiveRecord r{};
    r.set_type(static_cast<std::uint8_t>(type));
    r.set_nrec(static_cast<std::uint16_t>(nrec));
    out.push_back(r);
    return out.back();
  };
  for (std::size_t i = 0; i < letters.size(); ++i) {
    switch (letters[i]) {
      case 'l': add(geometry::OBJ_LINE, 1); break;
      case 'P': add(geometry::OBJ_POLYLINE, 1).bytes[18] = 1; break;
      case 'p': add(geometry::OBJ_POLYLINE, 1); break;
      case 'd': {
        geometry::PrimitiveRecord& r = add(geometry::OBJ_POLYLINE, 1);
        r.bytes[18] = 1;
        r.set_delundo(1);
        break;
      }
      case 'C': case 'c':
        add(geometry::OBJ_CIRCLE, 2);
        add(0, 0).bytes[48] = letters[i] == 'C';
        break;
      case 'E': add(geometry::EMARK, 1); break;
      case 'I': add(geometry::OBJ_IMAGE, 1); break;
      case 'S': add(geometry::OBJ_SYMBOL, 1); break;
      case '[': open.push_back(out.size()); add(geometry::OBJ_PACKAGE, 1); break;
      case '{':
        open.push_back(out.size());
        add(geometry::OBJ_PACKAGE, 1).set_delundo(1);
        break;
      case ']': case '}':
        out[open.back()].set_nrec(static_cast<std::uint16_t>(out.size() - open.back()));
        open.pop_back();
        break;
      case 'L': {
        const int n = letters[++i] - '0';
        add(geometry::OBJ_POLYLINE, n);
        for (int k = 1; k < n; ++k) add(geometry::OBJ_POLYLINE, 1).bytes[18] = 1;
        break;
      }
      default: ADD_FAILURE() << "letter " << letters[i];
    }
  }
  return out;
}

// However the records are cut into pieces for the threads, the look gives
// what the walk in order gives: pieces that begin inside a primitive or a
// package must not take the records there for primitives of their own.
TEST(FillLook, SameAnswerOnAnyNumberOfThreads) {
  const struct {
    const char* records;
    bool filled;
  } cases[] = {
      {"llpcllpc", false},         {"Pllllllll", true},        {"llllllllP", true},
      {"lllllllC", true},          {"lldddlld", false},        {"l[ll]l[cc]ll", false},
      {"l[ll]l[cc]llP", true},     {"lL5lL5lL7l", false},      {"lL9L9L9L9P", true},
      {"llllEPPPP", false},        {"l[llE]lllP", true},      {"[l[pp]p]l", false},
      {"", false},
      // Filled figures grouped into packages, nested too, keep the fills
      // on; those of a deleted package do not.
      {"l[PPPP]l[CC]ll", true},    {"lll[llC]ll", true},       {"[l[lP]l]l", true},
      {"l{llP}ll", false},         {"l{llP}llC", true},        {"[l{P}l]l", false},
      {"llllIll", true},           {"l{I}l", false},
      // A reference's drawing is for the pass to count.
      {"lllSll", true},            {"l[lS]l", true},           {"l{S}l", false},
  };
  for (const auto& c : cases) {
    const std::vector<geometry::PrimitiveRecord> records = RecordsOf(c.records);
    ASSERT_EQ(FillWalkedInOrder(records), c.filled) << c.records;
    const int used = static_cast<int>(records.size());
    for (int workers = 1; workers <= used + 1; ++workers)
      EXPECT_EQ(AnyFilledPrimitive(records.data(), used, workers, 1), c.filled)
          << c.records << " on " << workers << " threads";
  }
}

// Drawings of every mix, against the walk in order.
TEST(FillLook, MixedDrawingsAgreeWithTheWalkInOrder) {
  const char* pieces[] = {"l", "l", "l", "p", "c", "d", "L5", "L3", "[ll]", "[lL4c]", "{PP}", "{lL4C}"};
  std::mt19937 random(7);
  int filled = 0;
  for (int round = 0; round < 400; ++round) {
    std::string letters;
    const int n = 1 + static_cast<int>(random() % 40);
    // Now and then one fill somewhere, or an end marker at the end.
    const int fill_at = random() % 2 ? static_cast<int>(random() % (n + 1)) : -1;
    for (int i = 0; i <= n; ++i) {
      if (i == fill_at) letters += 'P';
      if (i < n) letters += pieces[random() % std::size(pieces)];
    }
    if (random() % 5 == 0) letters += 'E';
    const std::vector<geometry::PrimitiveRecord> records = RecordsOf(letters);
    const bool expected = FillWalkedInOrder(records);
    filled += expected;
    const int used = static_cast<int>(records.size());
    for (int workers : {2, 3, 4, 7, 16})
      ASSERT_EQ(AnyFilledPrimitive(records.data(), used, workers, 1), expected)
          << letters << " on " << workers << " threads";
  }
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 400);
}

}  // namespace
}  // namespace view
