/*
 * Draws 3D lines, block frames, symbols, overlays, cameras and lights on a RecordingCanvas and
 * checks the recorded calls with their pens, brushes and coordinates. At one pixel per unit, world
 * y lands on screen y 400 - y. Symbol drawings reach the painter through FakeCaches, which holds a
 * copy of their records, so a test that changes a symbol calls Hold again before drawing it.
 * Settings are changed before MakePainter, and the painter's pointers to caches and document are
 * set after it.
 */
#include <cmath>
#include <cstring>
#include <map>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/expanded_copy.h"
#include "document/references.h"
#include "geometry/linked_file_paths.h"
#include "view/paint_pass.h"
#include "view/recording_canvas.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;
using Ints = std::vector<int>;
using Names = std::vector<std::string>;

constexpr ColorValue kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kGreen = Rgb(0, 255, 0);

// Returns copies in drawing order, so index 0 is the first such call, with the pen and brush
// recorded for it.
std::vector<RecordingCanvas::Call> Only(const RecordingCanvas& c, const std::string& name) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& call : c.calls)
    if (call.name == name) out.push_back(call);
  return out;
}

// Builds a complete 3D line in one record. The width is an index into the width table, not a size.
geometry::PrimitiveRecord Line3D(double x1, double y1, double z1, double x2, double y2,
                                 double z2, std::uint8_t width = 1) {
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_3DLINE);
  r.set_nrec(1);
  r.set_attr(1);
  r.set_color(1);
  r.set_ltype(1);
  r.set_width(width);
  Set(&r, f::line3d::x1, x1); Set(&r, f::line3d::y1, y1); Set(&r, f::line3d::z1, z1);
  Set(&r, f::line3d::x2, x2); Set(&r, f::line3d::y2, y2); Set(&r, f::line3d::z2, z2);
  return r;
}

// --- 3D lines.

using Line3DTest = ViewFixture;

TEST_F(Line3DTest, ProjectedOnTheScreenThinPrintedInItsTrueWidth) {
  app.settings.bDrawPrintLineWidth = 1;
  MakePainter();
  painter->tables().drawing_scale = 1;
  // Slot 7 is the width index given to the line below, and the table counts in hundredths of a
  // millimetre.
  painter->tables().width_mm[7] = 500;  // 5 mm: 5 pixels at one pixel per unit
  // The painter follows the fixture's transform at each draw, so the later switch to plan takes
  // effect without a new painter.
  transform.m_nProjection = kAxonometric;  // identity camera: u = x, v = y
  const geometry::PrimitiveRecord line = Line3D(10, 10, 0, 200, 10, 50, 7);
  struct Case {
    bool printer;
    int width;
  } cases[] = {{false, 0}, {true, 5}};
  // The same line in the same view: a thin pen of width 0 on the screen, and 5 pixels when the
  // canvas is a printer.
  for (const Case& k : cases) {
    RecordingCanvas c;
    c.printer = k.printer;
    painter->DrawPrimitive(c, &line, 1, PlainArgs(kModeNormal));
    const auto strokes = Only(c, "LineTo");
    ASSERT_FALSE(strokes.empty()) << k.printer;
    EXPECT_EQ(strokes[0].pen.width, k.width) << k.printer;
  }
  // In plan the screen takes the true width too.
  transform.m_nProjection = kPlan2D;
  RecordingCanvas plan;
  painter->DrawPrimitive(plan, &line, 1, PlainArgs(kModeNormal));
  ASSERT_FALSE(Only(plan, "LineTo").empty());
  EXPECT_EQ(Only(plan, "LineTo")[0].pen.width, 5);
}

TEST_F(Line3DTest, EndsAreProjectedAndALineBehindTheEyeDrawsNothing) {
  transform.m_nProjection = kSouth;  // u = x, v = z
  // The y values 999 and -5 are far apart on purpose of the check: this view ignores y, so neither
  // may show up. The z values 20 and 200 become screen rows 400 - 20 = 380 and 400 - 200 = 200.
  const geometry::PrimitiveRecord line = Line3D(10, 999, 20, 100, -5, 200);
  painter->DrawPrimitive(canvas, &line, 1, PlainArgs(kModeNormal));
  ASSERT_EQ(canvas.Names(), (Names{"MoveTo", "LineTo"}));
  EXPECT_EQ(canvas.calls[0].args, (Ints{10, 380}));
  EXPECT_EQ(canvas.calls[1].args, (Ints{100, 200}));

  transform.m_nProjection = kPerspective;
  transform.m_EyeX = transform.m_EyeY = transform.m_EyeZ = 0;
  canvas.calls.clear();
  // Both ends lie behind the eye at the origin, so clipping leaves no part of the line and not
  // even a MoveTo is recorded.
  const geometry::PrimitiveRecord behind = Line3D(0, 0, -100, 10, 10, -300);
  painter->DrawPrimitive(canvas, &behind, 1, PlainArgs(kModeNormal));
  EXPECT_TRUE(canvas.calls.empty());
}

// --- Block frames.

class BlockFrameTest : public ViewFixture {
 protected:
  // Sets up a host drawing with one block definition. The table has room for four entries, but the
  // count of 1 makes only entry 0 live. BlockRect is set before MakePainter, and the painter gets
  // the document because a reference carries only the block's name.
  BlockFrameTest() {
    doc.AllocBlockTable(4);
    doc.block_table().set_count(1);
    document::BlockDefinition* def = doc.block_table().entry(0);
    document::SetBlockName(def, "DOOR");
    // The lowest corner comes first, then the highest: 100 wide, 50 deep and 30 high.
    const double box[6] = {0, 0, 0, 100, 50, 30};
    document::SetBlockExtents(def, box);
    app.settings.BlockRect = 1;
    MakePainter();
    painter->document = &doc;
  }
  // A block reference of 2 or 3 records.
  std::vector<geometry::PrimitiveRecord> Reference(int records, const char* name, double rotate) {
    // The records start zeroed. This ends the name, which is copied without its terminator, and
    // makes it necessary to set the scales to 1, since a scale of 0 would flatten the frame.
    std::vector<geometry::PrimitiveRecord> r(records);
    r[0].set_type(geometry::OBJ_BLOCK);
    r[0].set_nrec(static_cast<std::uint16_t>(records));
    r[0].set_attr(1);
    r[0].set_color(3);
    std::memcpy(r[0].bytes + 32, name, std::strlen(name));
    for (int i = 1; i < records; ++i) r[i].set_type(geometry::CMARK);
    r[1].Set<double>(16, 200);  // x
    r[1].Set<double>(24, 100);  // y
    r[1].Set<double>(40, 1);    // xscale
    r[1].Set<double>(48, 1);    // yscale
    r[1].Set<double>(56, rotate);
    // The z scale lives in a third record, which a two-record reference does not have; writing it
    // there would run past the vector.
    if (records == 3) r[2].Set<double>(32, 1);  // zscale
    return r;
  }
};

TEST_F(BlockFrameTest, TurnedRectangleWithFilledCornerMarks) {
  const auto block = Reference(2, "door", 30);  // names match without regard to case
  painter->DrawPrimitive(canvas, block.data(), 2, PlainArgs(kModeNormal));
  const auto edges = Only(canvas, "LineTo");
  ASSERT_EQ(edges.size(), 4u);
  // The corner (100, 0) turned by 30 degrees about the insertion point.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  int px, py;
  // The angle is in degrees. Corner (100, 0) turns to about (86.6, 50), and the insertion point
  // (200, 100) moves it to (286.6, 150).
  transform.WorldToScreen(200 + 100 * c30, 100 + 100 * s30, &px, &py, 0);
  // The first LineTo ends at the second corner of the frame. One pixel of tolerance allows for
  // rounding.
  EXPECT_NEAR(edges[0].args[0], px, 1);
  EXPECT_NEAR(edges[0].args[1], py, 1);
  const auto marks = Only(canvas, "Ellipse");
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_TRUE(marks[0].brush.exists);
  EXPECT_EQ(marks[0].brush.color, ColorOf(3));
}

TEST_F(BlockFrameTest, NoMarksInXorOrOnPaperAndNothingWithoutADefinition) {
  const auto block = Reference(2, "DOOR", 0);
  canvas.SetRop(7);
  painter->DrawPrimitive(canvas, block.data(), 2, PlainArgs(kModeNormal));
  // The frame itself stays in XOR mode; only its corner marks are left out.
  EXPECT_EQ(canvas.Count("LineTo"), 4);
  EXPECT_EQ(canvas.Count("Ellipse"), 0);

  RecordingCanvas paper;
  paper.printer = true;
  painter->DrawPrimitive(paper, block.data(), 2, PlainArgs(kModeNormal));
  EXPECT_TRUE(paper.calls.empty());

  RecordingCanvas gone;
  // Both draws below share one canvas, so the single check at the end covers the unknown name as
  // well as the short record.
  const auto missing = Reference(2, "WINDOW", 0);
  painter->DrawPrimitive(gone, missing.data(), 2, PlainArgs(kModeNormal));
  // A record cut short is not read past its end.
  painter->DrawPrimitive(gone, block.data(), 1, PlainArgs(kModeNormal));
  EXPECT_TRUE(gone.calls.empty());
}

TEST_F(BlockFrameTest, ThreeRecordBlockShowsItsBoxWithTwelveMarks) {
  const auto block = Reference(3, "DOOR", 0);
  painter->DrawPrimitive(canvas, block.data(), 3, PlainArgs(kModeNormal));
  // A box has 12 edges: four below, four above and four uprights. There are 12 marks as well, so
  // they are not one for each of the 8 corners.
  EXPECT_EQ(canvas.Count("LineTo"), 12);
  EXPECT_EQ(canvas.Count("Ellipse"), 12);
}

// --- Symbols and overlays.

// Referenced drawings held in memory by their stored paths.
class FakeCaches : public document::LinkedFileCaches {
 public:
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view path) override { return Find(path); }
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view path) override {
    return Find(path);
  }
  document::LinkedFileCacheEntry* Find(std::string_view path) {
    // Counted before the lookup, so requests for unknown paths count too. An unknown path gives
    // null.
    ++loads;
    auto it = entries.find(std::string(path));
    return it == entries.end() ? nullptr : &it->second;
  }
  // Takes the drawing's records as they are now as its stored copy.
  void Hold(const std::string& path, document::COrvaneDoc* drawing) {
    // A path held before reuses its entry, and map entries do not move, so pointers handed out
    // earlier stay valid until the entry is erased. The drawing is borrowed and must outlive its
    // use here.
    document::LinkedFileCacheEntry& e = entries[path];
    e.document = drawing;
    // The range ends at used_count() + 1, so the record at index used_count() is copied too.
    e.saved_records.assign(drawing->records(), drawing->records() + drawing->used_count() + 1);
  }
  std::map<std::string, document::LinkedFileCacheEntry> entries;
  int loads = 0;
};

constexpr const char* kSymbolPath = "R:\\lib\\sym.mpx";

class SymbolTest : public ViewFixture {
 protected:
  // Colour index 1 is red in the symbol drawing and blue in the host, so the pen colour tells
  // whose table was used. Extents are computed once the figures are in, and Hold comes last
  // because it copies the records as they stand.
  SymbolTest() {
    symbol.InitDrawingData(100);
    // Layer 5: a line, hidden in the symbol drawing; layer 10: a circle.
    symbol.current_attributes().layer = 5;
    symbol.current_attributes().color = 1;
    symbol.AddLine(0, 0, 10, 0, 0, 0);
    symbol.current_attributes().layer = 10;
    symbol.AddCircle(0, 0, 5, 0, 0);
    symbol.layer_table()[5].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
    symbol.color_table()[1].Set<std::uint32_t>(document::color_entry::kColor,
                                               MakePaletteColor(kRed));
    doc.color_table()[1].Set<std::uint32_t>(document::color_entry::kColor,
                                            MakePaletteColor(kBlue));
    symbol.CalcExtents(0);
    caches.Hold(kSymbolPath, &symbol);
    MakePainter();
    painter->linked_files = &caches;
    painter->document = &doc;
  }
  // Builds the records of a reference without adding them to the host. Placed at (100, 100), the
  // symbol's origin lands on pixel (100, 300). A flag of 1 asks for the box instead of the
  // figures.
  std::vector<geometry::PrimitiveRecord> Reference(bool overlay, int layer_mode, int flag = 0) {
    document::SymbolPlacement p;
    p.x = 100;
    p.y = 100;
    p.layer_mode = static_cast<std::uint8_t>(layer_mode);
    p.flag = static_cast<std::uint8_t>(flag);
    return overlay ? refs.MakeOverlayReference(nullptr, kSymbolPath, p)
                   : refs.MakeSymbolReference(nullptr, kSymbolPath, p);
  }
  void DrawSymbolRecord(Canvas& c, const std::vector<geometry::PrimitiveRecord>& r) {
    painter->DrawPrimitive(c, r.data(), static_cast<int>(r.size()), PlainArgs(kModeNormal));
  }

  document::COrvaneDoc symbol;
  FakeCaches caches;
  // Declared after the caches it points to, so it is destroyed before them.
  document::DocumentReferences refs{doc, &caches, nullptr};
};

TEST_F(SymbolTest, LayerRulesOfSymbolsAndOverlays) {
  // The same layer_mode has opposite effects on the two kinds. A symbol obeys its drawing's hidden
  // layers in mode 1 and ignores them in mode 0; an overlay obeys them in mode 0 and ignores them
  // in mode 1.
  struct Case {
    bool overlay;
    int layer_mode;
    bool line_shown;
  } cases[] = {{false, 1, false}, {false, 0, true}, {true, 0, false}, {true, 1, true}};
  app.settings.bFillPoly = 0;
  MakePainter();
  painter->linked_files = &caches;
  for (const Case& k : cases) {
    RecordingCanvas c;
    const auto ref = Reference(k.overlay, k.layer_mode);
    if (k.overlay)
      painter->DrawOverlay(c, ref.data(), static_cast<int>(ref.size()), PlainArgs(kModeNormal));
    else
      DrawSymbolRecord(c, ref);
    EXPECT_EQ(c.Count("LineTo") > 0, k.line_shown) << k.overlay << " " << k.layer_mode;
    // Layer 10 is not hidden, so the circle must appear in each case. This keeps a draw that
    // produced nothing from passing as a hidden line.
    EXPECT_GT(c.Count("Ellipse"), 0);
  }
}

TEST_F(SymbolTest, LayerSetOfTheReferenceDecidesInItsOwnMode) {
  // Mode 2: the reference's own layer set hides layer 10 (the circle); the
  // symbol drawing's hidden flag of layer 5 does not count.
  for (bool overlay : {false, true}) {
    auto ref = Reference(overlay, 2);
    int layers = -1;
    // Record 0 is the head, so the search starts at 1. If no layer set is found, the index stays
    // -1 and the assertion stops the test before it is used.
    for (int i = 1; i < static_cast<int>(ref.size()); ++i)
      if (ref[i].type() == geometry::OBJ2_EXTLAYER) layers = i;
    ASSERT_GT(layers, 0);
    // Clearing the bit of layer 10 turns that layer off for this reference alone; the symbol
    // drawing is not changed.
    geometry::ChangeLayerBit(ref[layers].bytes + geometry::kLayerSetOffset, 10, 0);
    RecordingCanvas c;
    if (overlay)
      painter->DrawOverlay(c, ref.data(), static_cast<int>(ref.size()), PlainArgs(kModeNormal));
    else
      DrawSymbolRecord(c, ref);
    EXPECT_EQ(c.Count("LineTo"), 1) << overlay;
    EXPECT_EQ(c.Count("Ellipse"), 0) << overlay;
  }
}

TEST_F(SymbolTest, MembersArePlacedCopiesInTheSymbolsColoursAndTheHostKeepsItsOwn) {
  const auto ref = Reference(false, 0);
  DrawSymbolRecord(canvas, ref);
  const auto lines = Only(canvas, "LineTo");
  ASSERT_EQ(lines.size(), 1u);
  // (10, 0) moved to (110, 100).
  EXPECT_EQ(lines[0].args, (Ints{110, 300}));
  // The mask drops the top byte, so that only red, green and blue are compared.
  EXPECT_EQ(lines[0].pen.color & 0xFFFFFF, kRed);
  // The cached drawing is untouched.
  EXPECT_EQ(Get(symbol.records(), f::line::x2), 10);
  // A host line of the same colour index is the host's colour again.
  const int host = doc.AddLine(0, 0, 50, 50, 0, 0);
  canvas.calls.clear();
  Draw(host);
  ASSERT_EQ(canvas.Count("LineTo"), 1);
  EXPECT_EQ(canvas.calls.back().pen.color & 0xFFFFFF, kBlue);
  // Looks at the shared pen table itself and not just at the last stroke: after drawing with the
  // symbol's red, entry 1 must hold the host's blue again.
  EXPECT_EQ(TheColorPenTable().pens[1][0].color & 0xFFFFFF, kBlue);
}

TEST_F(SymbolTest, FillOrderDrawsHigherLayersFirst) {
  // With fills on, layers are drawn from the highest down, so the circle on layer 10 precedes the
  // line on layer 5. With fills off, record order applies and the line's MoveTo comes first.
  struct Case {
    int fill;
    std::string first;
  } cases[] = {{1, "Ellipse"}, {0, "MoveTo"}};
  for (const Case& k : cases) {
    app.settings.bFillPoly = k.fill;
    MakePainter();
    painter->linked_files = &caches;
    RecordingCanvas c;
    DrawSymbolRecord(c, Reference(false, 0));
    ASSERT_FALSE(c.calls.empty());
    EXPECT_EQ(c.calls[0].name, k.first) << k.fill;
  }
}

// A pass over a drawing whose only filled figure lies in a symbol's
// drawing keeps its fills on: the symbol is drawn layer by layer and its
// circle filled, as with a fill of the host's own; without the symbol's
// fill the pass runs in record order. A symbol drawing that refers back to
// the host adds nothing twice and ends.
TEST_F(SymbolTest, AFillOfTheSymbolsDrawingKeepsThePassFilling) {
  namespace c = geometry::fields::circle;
  // The drawing each reference names, as the window's references find it.
  doc.SetReferencedDocumentHook([&](const PrimitiveRecord*) { return &symbol; });
  app.settings.bFillPoly = 1;
  doc.current_attributes().layer = 1;
  doc.AddLine(0.5, 0.25, 40.5, 30.25, 0, 0);
  doc.current_attributes().layer = 9;
  const auto ref = Reference(false, 0);
  doc.AddPrimitive(static_cast<int>(ref.size()), ref.data());
  // Runs a whole pass over the host with a new painter and a new canvas, so that no state carries
  // over between the two runs. Run is called again for as long as it reports work left.
  auto pass = [&] {
    MakePainter();
    painter->linked_files = &caches;
    painter->document = &doc;
    RecordingCanvas canvas;
    PaintPass run(*painter, doc, canvas);
    while (run.Run(nullptr) == PaintPass::State::kRunning) {
    }
    return canvas;
  };
  // Record order: the host's line, the symbol's line, its circle.
  RecordingCanvas unfilled = pass();
  ASSERT_FALSE(unfilled.calls.empty());
  // A circle that is not filled is recorded as an Ellipse too, so a fill shows as a higher count
  // than this one, not as the first Ellipse.
  const std::size_t unfilled_fills = unfilled.Count("Ellipse");
  EXPECT_EQ(unfilled.calls[0].name, "MoveTo");
  // The symbol's circle on layer 10 filled: the layers from the highest,
  // the symbol's circle before its line and the host's, and the circle's
  // fill drawn.
  const int circle = 1;
  ASSERT_EQ(symbol.records()[circle].type(), geometry::OBJ_CIRCLE);
  Set(symbol.RecordAt(circle), c::fillcolor, std::uint8_t{3});
  // The copy held since the setup has the circle without its fill, so it must be replaced before
  // the next pass.
  caches.Hold(kSymbolPath, &symbol);
  RecordingCanvas filled = pass();
  ASSERT_FALSE(filled.calls.empty());
  // The size of the list means not found. The comparison with it in the loop keeps the first hit,
  // and if no Ellipse was recorded, the check below fails.
  std::size_t first_ellipse = filled.calls.size(), first_line = filled.calls.size();
  for (std::size_t i = 0; i < filled.calls.size(); ++i) {
    if (filled.calls[i].name == "Ellipse" && first_ellipse == filled.calls.size()) first_ellipse = i;
    if (filled.calls[i].name == "LineTo" && first_line == filled.calls.size()) first_line = i;
  }
  EXPECT_LT(first_ellipse, first_line) << "the pass did not keep its fills on";
  EXPECT_GT(filled.Count("Ellipse"), unfilled_fills) << "the symbol's circle is not filled";
  // The symbol's drawing referring back to the host: counted once, and the
  // pass ends.
  symbol.SetReferencedDocumentHook([&](const PrimitiveRecord*) { return &doc; });
  // Now host and symbol refer to each other. The count from either side must still be 1, as the
  // symbol's circle is the only filled figure.
  symbol.AddPrimitive(static_cast<int>(ref.size()), ref.data());
  EXPECT_EQ(doc.CountFilledPrimitives(0, 1), 1);
  EXPECT_EQ(symbol.CountFilledPrimitives(0, 1), 1);
  // The hooks lead from one drawing into the other, so they are taken off before the fixture
  // destroys the two in turn.
  doc.SetReferencedDocumentHook(nullptr);
  symbol.SetReferencedDocumentHook(nullptr);
}

TEST_F(SymbolTest, BoxOnTheScreenDrawingOnPaper) {
  const auto ref = Reference(false, 0, 1);  // draw as its box
  DrawSymbolRecord(canvas, ref);
  // Twelve edges of the box and, unlike a block frame, one mark for each of the 8 corners.
  EXPECT_EQ(canvas.Count("LineTo"), 12);
  EXPECT_EQ(canvas.Count("Ellipse"), 8);
  RecordingCanvas paper;
  paper.printer = true;
  DrawSymbolRecord(paper, ref);
  // On paper the box flag has no effect: the one stroke is the symbol's own line, which layer mode
  // 0 shows.
  EXPECT_EQ(paper.Count("LineTo"), 1);
}

TEST_F(SymbolTest, MissingDrawingOrSelfReferenceEnds) {
  RecordingCanvas c;
  // With no entries the cache returns null for the path, and the reference draws nothing.
  caches.entries.clear();
  DrawSymbolRecord(c, Reference(false, 0));
  EXPECT_TRUE(c.calls.empty());

  // A symbol drawing that holds a reference to itself is drawn once.
  document::DocumentReferences own{symbol, &caches, nullptr};
  document::SymbolPlacement p;
  p.x = 1000;
  own.AddSymbolReference(nullptr, kSymbolPath, p);
  // Puts the entry back after the clear above, this time with the reference to itself among the
  // copied records.
  caches.Hold(kSymbolPath, &symbol);
  DrawSymbolRecord(c, Reference(false, 0));
  EXPECT_EQ(c.Count("LineTo"), 1);
  // The counter has run since the start of the test, so the load that found nothing is included.
  // The limit fails a painter that keeps loading the drawing from within itself.
  EXPECT_LE(caches.loads, 4);
}

TEST_F(SymbolTest, LightsInASymbolReadTheSymbolsLightTableAndTheHostsComeBack) {
  // Slot 4 is a point light (a green dot, no line) in the symbol drawing and
  // a parallel light (a line and a red dot) in the host.
  symbol.InitDrawingData(100);
  symbol.AddLight(0, 0, 0, 50, 0, 0, 4);
  // Byte 36 of a light's entry holds its kind, here 2 for a point light and 1 for a parallel one.
  // The slot number is the same in both drawings, so the result shows which table was read.
  symbol.reference_expansion().tables.light(4)[36] = 2;
  doc.reference_expansion().tables.light(4)[36] = 1;
  caches.Hold(kSymbolPath, &symbol);
  painter->light_table = &doc.reference_expansion().tables;
  RecordingCanvas c;
  DrawSymbolRecord(c, Reference(false, 0));
  EXPECT_EQ(c.Count("LineTo"), 0);
  ASSERT_EQ(Only(c, "Ellipse").size(), 1u);
  EXPECT_EQ(Only(c, "Ellipse")[0].brush.color, kGreen);

  const int host = doc.AddLight(0, 0, 0, 50, 0, 0, 4);
  RecordingCanvas h;
  // The same painter draws the host's light next. A red dot with a line proves that it went back
  // to the host's table after the symbol.
  painter->DrawPrimitive(h, doc.RecordAt(host), 3, PlainArgs(kModeNormal));
  EXPECT_EQ(h.Count("LineTo"), 1);
  ASSERT_EQ(Only(h, "Ellipse").size(), 1u);
  EXPECT_EQ(Only(h, "Ellipse")[0].brush.color, kRed);
}

// --- Cameras and lights.

class GlyphTest : public ViewFixture {
 protected:
  // Builds a camera or light of three records: the head with the slot number, then the position
  // and the target in the second record.
  std::vector<geometry::PrimitiveRecord> Glyph(std::uint8_t type, double x, double y, double tx,
                                               double ty, int slot = 0) {
    std::vector<geometry::PrimitiveRecord> r(3);
    r[0].set_type(type);
    r[0].set_nrec(3);
    r[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(slot));
    r[1].Set<double>(16, x);
    r[1].Set<double>(24, y);
    r[1].Set<double>(40, tx);
    r[1].Set<double>(48, ty);
    return r;
  }
  void SetLightType(int slot, std::uint32_t type) {
    doc.reference_expansion().tables.light(slot)[36] = static_cast<std::uint8_t>(type);
  }
  void UseLights() { painter->light_table = &doc.reference_expansion().tables; }
};

TEST_F(GlyphTest, CameraAndLightColoursByKind) {
  struct Case {
    std::uint8_t type;
    std::uint32_t light_type;
    bool line;
    ColorValue line_color, dot_color;
  } cases[] = {
      {geometry::OBJ_CAMERA, 0, true, kRed, kBlue},
      {geometry::OBJ_LIGHT, 1, true, kBlue, kRed},
      {geometry::OBJ_LIGHT, 2, false, 0, kGreen},
      {geometry::OBJ_LIGHT, 4, true, kBlue, Rgb(255, 255, 0)},
      {geometry::OBJ_LIGHT, 0, true, kBlue, Rgb(128, 128, 128)},
  };
  UseLights();
  for (const Case& k : cases) {
    // Set for the camera case as well, where the slot has no effect on the colours.
    SetLightType(3, k.light_type);
    const auto g = Glyph(k.type, 100, 100, 200, 150, 3);
    RecordingCanvas c;
    painter->DrawPrimitive(c, g.data(), 3, PlainArgs(kModeNormal));
    const auto strokes = Only(c, "LineTo");
    ASSERT_EQ(strokes.size(), k.line ? 1u : 0u) << int(k.type) << " " << k.light_type;
    if (k.line) {
      EXPECT_EQ(strokes[0].pen.color, k.line_color);
      // The line ends at the target: (200, 150) is pixel (200, 250).
      EXPECT_EQ(strokes[0].args, (Ints{200, 250}));
    }
    const auto dots = Only(c, "Ellipse");
    ASSERT_EQ(dots.size(), 1u);
    // The box is centred on pixel (100, 300): 100 - 4 = 96 and 96 + 9 = 105, with the right and
    // bottom edges excluded.
    EXPECT_EQ(dots[0].args, (Ints{96, 296, 105, 305}));
    EXPECT_EQ(dots[0].brush.color, k.dot_color);
    EXPECT_EQ(dots[0].pen.style, kPenNull);
    // The canvas must be back at its default pen afterwards, or the next figure would be drawn
    // with the dot's null pen.
    EXPECT_EQ(c.pen(), (PenDescription{true, 0, 0, 0}));
  }
}

TEST_F(GlyphTest, ModesPrintersAndDamagedSlots) {
  UseLights();
  const auto cam = Glyph(geometry::OBJ_CAMERA, 100, 100, 200, 150);
  // Erasing draws in the background colour; the dot keeps its 9 pixels at
  // any zoom.
  transform.SetWorldWindow(0, 0, 6400, 4000, 0);
  painter->DrawPrimitive(canvas, cam.data(), 3, PlainArgs(kModeErase));
  const auto dots = Only(canvas, "Ellipse");
  ASSERT_EQ(dots.size(), 1u);
  // The window is now ten times as large, 10 units to a pixel, yet the dot is still 9 pixels wide
  // because its size is set in pixels.
  EXPECT_EQ(dots[0].args[2] - dots[0].args[0], 9);
  EXPECT_EQ(dots[0].brush.color, app.settings.BackColor);
  EXPECT_EQ(Only(canvas, "LineTo")[0].pen.color, app.settings.BackColor);

  RecordingCanvas paper;
  paper.printer = true;
  painter->DrawPrimitive(paper, cam.data(), 3, PlainArgs(kModeNormal));
  EXPECT_TRUE(paper.calls.empty());

  // A slot number beyond the table reads as a light not used.
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  RecordingCanvas c;
  // 60000 still fits the 16-bit slot field, so it reaches the painter unchanged and has to be
  // caught there.
  const auto light = Glyph(geometry::OBJ_LIGHT, 100, 100, 200, 150, 60000);
  painter->DrawPrimitive(c, light.data(), 3, PlainArgs(kModeNormal));
  ASSERT_EQ(Only(c, "Ellipse").size(), 1u);
  EXPECT_EQ(Only(c, "Ellipse")[0].brush.color, Rgb(128, 128, 128));
}

TEST_F(GlyphTest, EyeOutsideShowsTheLinePartWithoutTheDot) {
  const auto cam = Glyph(geometry::OBJ_CAMERA, -100, 100, 200, 100);
  painter->DrawPrimitive(canvas, cam.data(), 3, PlainArgs(kModeNormal));
  EXPECT_EQ(canvas.Count("LineTo"), 1);
  EXPECT_EQ(canvas.Count("Ellipse"), 0);
  // The eye at x = -100 is left of the window. The line is cut at the edge and starts at x = 0,
  // and no dot is put at the cut.
  EXPECT_EQ(Only(canvas, "MoveTo")[0].args[0], 0);
}

}  // namespace
}  // namespace view
