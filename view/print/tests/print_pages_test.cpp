/*
 * Runs PrintPages against a page target that keeps canvas calls in memory, so a print can be
 * checked in device pixels without a printer. The fixture fills the document and settings,
 * MakePrintJobInput and PlanPrintJob turn them into a job for the page device, and PrintPages
 * draws that job through the target. Job and sources are separate inputs, so one job can be
 * printed again after the settings or the target have changed. The target clears its canvas at
 * each page start, so calls read after a print belong to the last page begun.
 */
#include "view/print/print_pages.h"

#include <cmath>
#include <cstring>

#include "document/attribute_tables.h"
#include "text/text_measure.h"
#include "view/tests/view_test_support.h"

namespace view::print {
namespace {

// Page numbers pile up for the life of the target, but canvas calls, header and footer lines and
// the move count cover just the latest page. After two prints a test therefore sees the drawing of
// the second.
class RecordingTarget : public PageTarget {
 public:
  Canvas* BeginPage(int page) override {
    pages.push_back(page);
    canvas.calls.clear();
    // A null canvas tells PrintPages that the page could not be started. The default of -1 matches
    // no page, as numbering starts at 1.
    return fail_at == page ? nullptr : &canvas;
  }
  bool EndPage(int, const std::vector<HeaderFooterLine>& l) override {
    lines = l;
    moves = 0;
    for (const auto& c : canvas.calls)
      if (c.name == "MoveTo") ++moves;
    return true;
  }
  const text::TextMeasurer* measurer() const override { return page_measurer; }
  RecordingCanvas canvas;
  // Not owned. While it is null the target offers no metrics and the print falls back on the
  // measurer in force for the window.
  const text::TextMeasurer* page_measurer = nullptr;
  std::vector<int> pages;
  std::vector<HeaderFooterLine> lines;
  int moves = 0, fail_at = -1;
};

class PrintPagesTest : public ViewFixture {
 protected:
  PrintPagesTest() {
    // 254 dpi makes 10 pixels a millimetre, so the sheet is the document's 210 x 297 mm with a 50
    // pixel unprintable strip on each side. With the origin's y at 297, drawing y counts up from
    // the bottom of the sheet while device y counts down from the printable top.
    page.dpi_x = page.dpi_y = 254;
    page.paper_width = 2100, page.paper_height = 2970;
    page.printable_width = 2000, page.printable_height = 2870;
    page.offset_x = page.offset_y = 50;
    doc.page_settings().drawing_scale = 1.0;
    doc.page_settings().paper_width = 210;
    doc.page_settings().paper_height = 297;
    doc.page_settings().paper_origin_x = 0;
    doc.page_settings().paper_origin_y = 297;
    sources.app = &app;
    sources.doc = &doc;
    sources.settings = &settings;
  }
  PageDevice page;
  fileio::DrawingSettings settings;
  PrintSources sources;
  RecordingTarget target;
};

// At scale 1 the 500 x 400 mm range needs 3 columns (500 / 210 = 2.4) and 2 rows (400 / 297 =
// 1.3), hence 6 pages. Colours, scale and settings are compared afterwards because the print works
// from the caller's live objects and must leave them as they were.
TEST_F(PrintPagesTest, EveryTileIsPaintedAndTheDrawingIsNotWritten) {
  doc.AddLine(10, 10, 110, 10, 0, 0);
  settings.print.split_output = 1;
  settings.print.color_mode = 1;
  settings.print_range_on = 1;
  const double range[4] = {0, 0, 500, 400};
  std::copy(range, range + 4, settings.print_range);
  std::vector<std::uint8_t> colors_before(256 * 64);
  std::memcpy(colors_before.data(), doc.color_table(), colors_before.size());
  const double scale_before = doc.page_settings().drawing_scale;

  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  const PrintResult r = PrintPages(job, sources, target);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.pages, 6);
  EXPECT_EQ(target.pages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::memcmp(colors_before.data(), doc.color_table(), colors_before.size()), 0);
  EXPECT_EQ(doc.page_settings().drawing_scale, scale_before);
  EXPECT_EQ(settings.print.split_output, 1);
}

TEST_F(PrintPagesTest, LineLandsAtItsPaperPosition) {
  doc.AddLine(10, 100, 110, 100, 0, 0);
  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  ASSERT_TRUE(PrintPages(job, sources, target).ok);
  std::vector<int> coords;
  for (const auto& c : target.canvas.calls)
    if (c.name == "MoveTo" || c.name == "LineTo") coords.insert(coords.end(), c.args.begin(), c.args.begin() + 2);
  // 10 mm from the paper's left edge (50 pixels of it unprintable), 197 mm
  // below its top.
  ASSERT_GE(coords.size(), 4u);
  // At 10 pixels a millimetre x is 100 - 50 = 50 and 1100 - 50 = 1050, and y is (297 - 100) * 10 -
  // 50 = 1920 for both ends.
  EXPECT_NEAR(coords[0], 50, 1);
  EXPECT_NEAR(coords[1], 1920, 1);
  EXPECT_NEAR(coords[2], 1050, 1);
  EXPECT_NEAR(coords[3], 1920, 1);
}

// The program's renderers (pictures) are set on the print's own painter:
// an image reference reaches them with the print's transform.
TEST_F(PrintPagesTest, PicturesReachTheRenderersInstalledOnThePrintsPainter) {
  geometry::PrimitiveRecord image[3]{};
  image[0].set_type(geometry::OBJ_IMAGE);
  image[0].set_nrec(3);
  image[1].Set<double>(16, 10), image[1].Set<double>(24, 100);
  image[2].Set<double>(16, 50), image[2].Set<double>(24, 40);
  doc.AddPrimitive(3, image);
  int seen = 0;
  bool on_the_print_painter = false;
  sources.install_renderers = [&](PrimitivePainter& p) {
    // The callback runs during painting, after the installer has returned, so it keeps its own
    // copy of the painter's address instead of relying on the parameter.
    p.draw_image = [&, painter = &p](Canvas& c, const geometry::PrimitiveRecord* r, int, const DrawArgs&) {
      ++seen;
      // The transform is compared by address, not by value: a painter sharing the window's
      // transform object fails here even if the numbers agree.
      on_the_print_painter = c.IsPrinter() && &painter->transform() != &transform &&
                             r->type() == geometry::OBJ_IMAGE;
    };
  };
  target.canvas.printer = true;
  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  ASSERT_TRUE(PrintPages(job, sources, target).ok);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(on_the_print_painter);
}

TEST_F(PrintPagesTest, HeaderAndFooterWithFieldCodes) {
  settings.print_header_footer = 1;
  std::strcpy(settings.page_header.data(), "P%p");
  std::strcpy(settings.page_footer.data(), "end");
  settings.footer_align = 2;
  // NaN is neither above nor below zero, so a plain test for zero or less would let it through to
  // the font size.
  settings.header_font.height_mm = std::nan("");
  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  ASSERT_TRUE(PrintPages(job, sources, target).ok);
  ASSERT_EQ(target.lines.size(), 2u);
  EXPECT_EQ(target.lines[0].text, "P1");
  EXPECT_EQ(target.lines[0].pixel_height, 50);  // the 5 mm default
  EXPECT_EQ(target.lines[0].y, 0);
  EXPECT_EQ(target.lines[1].x, 2000);
  EXPECT_EQ(target.lines[1].y, 2870);
  EXPECT_TRUE(target.lines[1].bottom);
  // The same job is printed again without planning, so the switch has to be read from the settings
  // at print time. EndPage still gets a list, an empty one, which replaces the lines of the first
  // print.
  settings.print_header_footer = 0;
  ASSERT_TRUE(PrintPages(job, sources, target).ok);
  EXPECT_TRUE(target.lines.empty());
}

// A measurer whose characters are `advance` times the font height wide.
class WideMeasurer : public text::FixedMetricMeasurer {
 public:
  explicit WideMeasurer(double advance) : advance_(advance) {}
  bool CharAbcWidth(const text::FontRequest& font, std::string_view, double* width) const override {
    *width = advance_ * font.height;
    return true;
  }

 private:
  double advance_;
};

// Characters of a proportional outline font are set one after the other by
// the advances the page's device measures, not the window's.
TEST_F(PrintPagesTest, OutlineFontTextsAreSetByThePagesMeasurer) {
  namespace tf = geometry::fields::text;
  const int i = doc.AddText("AB", 20, 200, 0);
  ASSERT_GE(i, 0);
  geometry::PrimitiveRecord* t = doc.RecordAt(i);
  Set(t, tf::fonttype, static_cast<std::uint8_t>(1));
  geometry::SetText(t, tf::facename, "Arial");
  Set(t, tf::takasa, 5.0);
  Set(t, tf::haba, 0.0);
  Set(t, tf::kaiten, 0.0);
  Set(t, tf::genten, static_cast<std::uint16_t>(0));
  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  // Prints afresh and returns the distance between the two characters. EXPECT is used because a
  // fatal assertion returns no value and does not compile in a lambda that returns int. Unless
  // there are exactly two DrawText calls the result is -1, which matches neither expected
  // distance.
  const auto advance = [&] {
    EXPECT_TRUE(PrintPages(job, sources, target).ok);
    std::vector<int> xs;
    for (const auto& c : target.canvas.calls)
      if (c.name == "DrawText") xs.push_back(c.args[0]);
    return xs.size() == 2 ? xs[1] - xs[0] : -1;
  };
  // 5 mm at 254 dpi is a 50 pixel font.
  WideMeasurer page_metrics(2.0), window_metrics(0.5);
  // Both measurers are available to the first print, so 2.0 * 50 = 100 shows that the page's wins.
  // The second print has just the window's, giving 0.5 * 50 = 25.
  text::ScopedTextMeasurer window(&window_metrics);
  target.page_measurer = &page_metrics;
  EXPECT_NEAR(advance(), 100, 1);
  target.page_measurer = nullptr;  // a target without metrics of its own
  EXPECT_NEAR(advance(), 25, 1);
}

TEST_F(PrintPagesTest, FailingPageIsReported) {
  target.fail_at = 1;
  const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, transform), page);
  const PrintResult r = PrintPages(job, sources, target);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  PrintJob empty;
  empty.error = "x";
  EXPECT_FALSE(PrintPages(empty, sources, target).ok);
}

// A 3D view shown with hidden surfaces removed prints through the display's
// renderer instead of its wires: the Z buffer with the page's transform in
// cells of the print's cell size (grown when the budget is short) and the
// colours of the print's colour mode, the list-priority tree with the
// page's own transform. A plan, or a display without a print renderer,
// prints its wires.
TEST_F(PrintPagesTest, HiddenSurfaceDisplaysPrintThroughTheirRenderers) {
  struct Row {
    const char* what;
    int projection;
    bool zbuffer, hidden_line, hooks;
    int cell_setting;
    long long budget;
    int color_mode;
    int zbuffer_calls, hidden_line_calls, cell;
  };
  // On the short budget, 2 pixel cells would number 1000 x 1435 = 1435000, below 2000000, yet the
  // cell grows from 1 to 6 (333 x 478 = 159174 cells). The budget is therefore not a plain count
  // of cells.
  const Row rows[] = {
      {"the Z buffer, 4 pixels a cell, in colour", kSouth, true, false, true, 4, 1LL << 30, 2, 1, 0, 4},
      {"the Z buffer, 2 pixels a cell, in black", kSouth, true, false, true, 2, 1LL << 30, 0, 1, 0, 2},
      {"the Z buffer on a short budget", kSouth, true, false, true, 1, 2000000, 2, 1, 0, 6},
      {"the list-priority tree", kSouth, false, true, true, 4, 1LL << 30, 2, 0, 1, 0},
      {"the Z buffer before the tree", kSouth, true, true, true, 4, 1LL << 30, 2, 1, 0, 4},
      {"the wire view", kSouth, false, false, true, 4, 1LL << 30, 2, 0, 0, 0},
      {"the Z buffer in the plan", kPlan2D, true, false, true, 4, 1LL << 30, 2, 0, 0, 0},
      {"a display without a print renderer", kSouth, true, true, false, 4, 1LL << 30, 2, 0, 0, 0},
  };
  doc.AddLine(10, 100, 110, 100, 0, 0);
  doc.Add3DLine(100, 0, 100, 150, 0, 180);
  doc.color_table()[7].Set<std::uint32_t>(document::color_entry::kColorCopy, 0x02336699);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ViewTransform view = transform;
    view.m_nProjection = row.projection;
    settings.print.color_mode = row.color_mode;
    sources.zbuffer_cell = row.cell_setting;
    sources.zbuffer_budget = row.budget;
    // Hooks of the row before hold references to that iteration's locals, which no longer exist.
    // Clearing them also leaves a row without hooks truly without a renderer.
    sources.display3d = {};
    sources.display3d.zbuffer = row.zbuffer;
    sources.display3d.hidden_line = row.hidden_line;
    int zbuffer_calls = 0, hidden_line_calls = 0, cell = 0;
    ViewTransform cells, page_seen;
    ColorValue colour7 = 0;
    if (row.hooks) {
      sources.display3d.print_zbuffer = [&](Canvas&, ViewTransform& t, int c, const ColorValue* colours) {
        ++zbuffer_calls;
        cells = t;
        cell = c;
        colour7 = colours[7];
        return true;
      };
      sources.display3d.print_hidden_line = [&](Canvas&, const ViewTransform& t) {
        ++hidden_line_calls;
        page_seen = t;
        return true;
      };
    }
    const PrintJob job = PlanPrintJob(MakePrintJobInput(doc, settings, view), page);
    ASSERT_TRUE(PrintPages(job, sources, target).ok);
    EXPECT_EQ(zbuffer_calls, row.zbuffer_calls);
    EXPECT_EQ(hidden_line_calls, row.hidden_line_calls);
    EXPECT_EQ(target.moves > 0, row.zbuffer_calls + row.hidden_line_calls == 0)
        << "wires drawn as well as, or instead of, the renderer's picture";
    if (zbuffer_calls > 0) {
      EXPECT_EQ(cell, row.cell);
      // The printable area of 2000 x 2870 pixels in cells.
      EXPECT_EQ(cells.m_ScrWidth, 2000 / row.cell);
      EXPECT_EQ(cells.m_ScrHeight, 2870 / row.cell);
      // A cell covers several pixels, so the scale is divided by the cell size and the units per
      // pixel multiplied by it, while the window's edge, being in drawing units, stays the same.
      EXPECT_DOUBLE_EQ(cells.m_ScaleX, job.transform.m_ScaleX / row.cell);
      EXPECT_DOUBLE_EQ(cells.m_UnitsPerPixelY, job.transform.m_UnitsPerPixelY * row.cell);
      EXPECT_DOUBLE_EQ(cells.m_WinXMin, job.transform.m_WinXMin);
      EXPECT_EQ(colour7 & 0xFFFFFF, row.color_mode == 2 ? 0x336699u : 0u);
    }
    if (hidden_line_calls > 0) {
      EXPECT_EQ(page_seen.m_ScrWidth, 2000);
      EXPECT_DOUBLE_EQ(page_seen.m_ScaleX, job.transform.m_ScaleX);
    }
  }
}

}  // namespace
}  // namespace view::print
