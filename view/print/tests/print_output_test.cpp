// Prints to PDF offscreen and looks at the pages with poppler's tools: the
// page size and count, and at 254 dpi (10 pixels a millimetre) the length
// of printed lines.
#include "view/print/qt/print_output.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/orvane_app.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "platform/atomic_file.h"
#include "view/print/tests/qt/pdf_pages.h"

namespace view::print {
namespace {

using pdfcheck::DarkBox;
using pdfcheck::RunTool;

class PdfPrint : public ::testing::Test {
 protected:
  PdfPrint() {
    app.CreateColorPens();
    doc.InitDrawingData(1000);
    sources.app = &app;
    sources.doc = &doc;
    sources.settings = &settings;
  }
  ~PdfPrint() override { DeleteColorPens(); }

  void SetPaper(double scale, double width, double height) {
    pdfcheck::PlacePaper(&doc.page_settings(), width, height, scale);
  }
  QString Pdf() const { return dir.filePath("out.pdf"); }
  PrintResult Print(QPageLayout::Orientation orientation, double strip_mm,
                    const PrintOptions& options = {}) {
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation,
                             QMarginsF(strip_mm, strip_mm, strip_mm, strip_mm),
                             QPageLayout::Millimeter);
    return PrintToPdf(Pdf().toStdString(), layout, 600,
                      MakePrintJobInput(doc, settings, ViewTransform{}), sources, options);
  }
  QImage Rasterise(int page = 1) const {
    return pdfcheck::RasterisePage(Pdf(), dir.filePath("page"), 254, page);
  }

  QTemporaryDir dir;
  COrvaneApp app;
  document::COrvaneDoc doc;
  fileio::DrawingSettings settings;
  PrintSources sources;
};

TEST_F(PdfPrint, LinesMeasureToScaleOnPaper) {
  struct Case {
    double scale, length;
    double strip;
    bool rotate;
  } cases[] = {
      {1.0, 100, 0, false},
      {1.0, 100, 5, false},
      {0.01, 10000, 5, false},
      {1.0, 100, 5, true},
  };
  for (const Case& c : cases) {
    doc.InitDrawingData(1000);
    SetPaper(c.scale, 210, 297);
    settings.print.rotate90 = c.rotate ? 1 : 0;
    if (c.rotate) SetPaper(c.scale, 297, 210);  // landscape drawing, portrait sheet
    const double u = 1 / c.scale;                // drawing units a millimetre
    doc.AddLine(20 * u, 50 * u, 20 * u + c.length, 50 * u, 0, 0);
    ASSERT_TRUE(Print(QPageLayout::Portrait, c.strip).ok);
    const QString info = RunTool("pdfinfo", {Pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();
    const QImage page = Rasterise();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 2100);
    const QRect box = DarkBox(page);
    const int length = c.rotate ? box.height() : box.width();
    EXPECT_NEAR(length, 1000, 1) << c.scale << " " << c.strip << " " << c.rotate;
    if (!c.rotate) {
      // 20 mm from the paper's left edge whatever the unprintable strip.
      EXPECT_NEAR(box.left(), 200, 1) << c.strip;
      EXPECT_NEAR(box.top(), 2970 - 500, 1) << c.strip;
    }
  }
}

TEST_F(PdfPrint, VerticalLineAndTiledPages) {
  SetPaper(1.0, 210, 297);
  doc.AddLine(30, 30, 30, 130, 0, 0);
  ASSERT_TRUE(Print(QPageLayout::Portrait, 5).ok);
  const QRect box = DarkBox(Rasterise());
  EXPECT_NEAR(box.height(), 1000, 1);
  EXPECT_NEAR(box.left(), 300, 1);

  // An area three sheets wide and two high gives six pages.
  settings.print.split_output = 1;
  settings.print_range_on = 1;
  const double range[4] = {0, 0, 500, 400};
  std::copy(range, range + 4, settings.print_range);
  ASSERT_TRUE(Print(QPageLayout::Portrait, 5).ok);
  EXPECT_TRUE(RunTool("pdfinfo", {Pdf()}).contains(QRegularExpression("Pages:\\s+6\\n")));
}

TEST_F(PdfPrint, MarginsClipThePrintAndThePreviewShowsThem) {
  // A line across the whole paper; 20 mm margins on every side.
  SetPaper(1.0, 210, 297);
  doc.AddLine(0, 50, 210, 50, 0, 0);
  settings.print.margins_on = 1;
  settings.print.margin_left = settings.print.margin_right = 20;
  settings.print.margin_top = settings.print.margin_bottom = 20;
  ASSERT_TRUE(Print(QPageLayout::Portrait, 0).ok);
  QImage page = Rasterise();
  ASSERT_FALSE(page.isNull());
  const QRect printed = DarkBox(page);
  EXPECT_NEAR(printed.left(), 200, 2);
  EXPECT_NEAR(printed.right(), 1900, 2);
  EXPECT_NEAR(printed.top(), 2970 - 500, 2);

  PrintOptions preview;
  preview.preview = true;
  ASSERT_TRUE(Print(QPageLayout::Portrait, 0, preview).ok);
  page = Rasterise();
  ASSERT_FALSE(page.isNull());
  // The darkest pixel of the line's rows at x.
  const auto line_at = [&page](int x) {
    int gray = 255;
    for (int y = 2970 - 503; y <= 2970 - 497; ++y) gray = std::min(gray, qGray(page.pixel(x, y)));
    return gray;
  };
  // Outside the margins the line is painted over white ...
  for (int x : {20, 100, 1950, 2080}) EXPECT_EQ(line_at(x), 255) << x;
  EXPECT_LT(line_at(1000), 128);
  // ... and the margin lines cross the whole paper.
  int marked_rows = 0;
  for (int y = 0; y < page.height(); ++y) {
    bool marked = false;
    for (int x = 198; x <= 202; ++x) marked = marked || qGray(page.pixel(x, y)) < 250;
    marked_rows += marked ? 1 : 0;
  }
  EXPECT_GT(marked_rows, 2950);
}

// What a page adds after the drawing (the preview's margin lines, the
// header and footer) leaves the next page's drawing its own pens: a red
// line across two tiles prints red and solid on both.
TEST_F(PdfPrint, EveryTileDrawsWithTheDrawingsPens) {
  SetPaper(1.0, 210, 297);
  doc.current_attributes().color = 1;
  doc.AddLine(10, 100, 390, 100, 0, 0);
  doc.color_table()[1].Set<std::uint32_t>(document::color_entry::kColorCopy, 0x000000FFu);
  settings.print.color_mode = 2;  // the print colours
  settings.print.split_output = 1;
  settings.print_range_on = 1;
  const double range[4] = {0, 0, 400, 250};
  std::copy(range, range + 4, settings.print_range);
  settings.print_header_footer = 1;
  const std::string header = "Header";
  std::copy(header.begin(), header.end(), settings.page_header.begin());
  // The pens of the true widths, and those of the colour table.
  for (const int printer_settings : {0, 1})
  for (const bool preview : {false, true}) {
    settings.print.printer_settings = printer_settings;
    PrintOptions options;
    options.preview = preview;
    ASSERT_TRUE(Print(QPageLayout::Portrait, 5, options).ok);
    ASSERT_EQ(pdfcheck::PageCount(Pdf()), 2);
    for (int page = 1; page <= 2; ++page) {
      const QImage image = Rasterise(page);
      ASSERT_FALSE(image.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
      // Some row inside the page is red all along: the line's.
      int red = 0;
      for (int y = 0; y < image.height(); ++y) {
        int in_row = 0;
        for (int x = 300; x < 1800; ++x) in_row += image.pixel(x, y) == qRgb(255, 0, 0);
        red = std::max(red, in_row);
      }
      EXPECT_EQ(red, 1500) << printer_settings << preview << " page " << page;
    }
  }
}

TEST_F(PdfPrint, RasterBandsDrawTheSameLine) {
  SetPaper(1.0, 210, 297);
  doc.AddLine(20, 50, 120, 50, 0, 0);
  PrintOptions options;
  options.raster = true;
  options.raster_settings.band_width = options.raster_settings.band_height = 1024;
  RasterReport report;
  const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                           QPageLayout::Millimeter);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setPageLayout(layout);
    const PrintJob job =
        PlanPrintJob(MakePrintJobInput(doc, settings, ViewTransform{}), PageDeviceOf(pdf));
    ASSERT_TRUE(PrintToDevice(&pdf, job, sources, options, &report).ok);
  }
  EXPECT_FALSE(report.failed);
  EXPECT_EQ(report.largest_image_pixels, 1024 * 1024);  // one band at a time
  ASSERT_TRUE(platform::WriteFileAtomically(
      Pdf().toStdString(), std::string_view(buffer.data().constData(), buffer.data().size())));
  const QRect box = DarkBox(Rasterise());
  EXPECT_NEAR(box.width(), 1000, 3);
  EXPECT_NEAR(box.left(), 200, 3);
}

// A 3D view printed turned on an A4 portrait sheet is its unturned print on
// the A4 landscape sheet turned clockwise, its left edge on top: painted
// straight onto the page, through one page image and through bands. The
// header stays on the page's own top edge, where a turned plan prints it.
TEST_F(PdfPrint, ATurnedThreeDViewPrintsItsPictureTurnedAndTheHeaderOnThePage) {
  SetPaper(1.0, 297, 210);
  // Seen from the south: x across, z up.
  doc.Add3DLine(20.5, 10, 30.25, 120.5, 10, 30.25);
  doc.Add3DLine(20.5, 10, 30.25, 20.5, 10, 80.75);
  ViewTransform south;
  south.m_nProjection = kSouth;
  south.m_WinXMin = 0, south.m_WinXMax = 297, south.m_WinYMin = 0, south.m_WinYMax = 210;
  const auto print = [&](QPageLayout::Orientation orientation, const ViewTransform& view,
                         const PrintOptions& options) {
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(5, 5, 5, 5),
                             QPageLayout::Millimeter);
    EXPECT_TRUE(PrintToPdf(Pdf().toStdString(), layout, 600,
                           MakePrintJobInput(doc, settings, view), sources, options)
                    .ok);
    return Rasterise();
  };
  struct Case {
    const char* what;
    bool raster, bands;
  } cases[] = {{"straight", false, false}, {"one page image", true, false}, {"bands", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintOptions options;
    options.raster = c.raster;
    options.raster_settings.divide = c.bands;
    options.raster_settings.band_width = options.raster_settings.band_height = 1024;
    settings.print.rotate90 = 0;
    const QImage flat = print(QPageLayout::Landscape, south, options);
    settings.print.rotate90 = 1;
    const QImage turned = print(QPageLayout::Portrait, south, options);
    ASSERT_FALSE(flat.isNull());
    ASSERT_FALSE(turned.isNull());
    ASSERT_EQ(turned.width(), flat.height());
    const QRect a = DarkBox(flat), b = DarkBox(turned);
    ASSERT_FALSE(a.isEmpty()) << "the unturned print is empty";
    ASSERT_FALSE(b.isEmpty()) << "the turned print is empty";
    // The flat page's (x, y) is the turned page's (height - 1 - y, x).
    EXPECT_NEAR(b.left(), flat.height() - 1 - a.bottom(), 2);
    EXPECT_NEAR(b.right(), flat.height() - 1 - a.top(), 2);
    EXPECT_NEAR(b.top(), a.left(), 2);
    EXPECT_NEAR(b.bottom(), a.right(), 2);
  }

  // The header alone, of a turned plan and of the turned 3D view.
  doc.InitDrawingData(1000);
  settings.print_header_footer = 1;
  const std::string header = "Header";
  std::copy(header.begin(), header.end(), settings.page_header.begin());
  settings.print.rotate90 = 1;
  const QRect plan = DarkBox(print(QPageLayout::Portrait, ViewTransform{}, {}));
  const QRect view3d = DarkBox(print(QPageLayout::Portrait, south, {}));
  ASSERT_FALSE(plan.isEmpty()) << "no header";
  EXPECT_LT(plan.height(), plan.width()) << "the header reads across the page";
  EXPECT_EQ(view3d, plan);
}

TEST_F(PdfPrint, FailingTargetIsReportedAndTheOldFileKept) {
  SetPaper(1.0, 210, 297);
  ASSERT_TRUE(platform::WriteFileAtomically(Pdf().toStdString(), "old"));
  settings.print_range_on = 1;  // an empty range
  const PrintResult r = Print(QPageLayout::Portrait, 5);
  EXPECT_FALSE(r.ok);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(Pdf().toStdString(), &bytes));
  EXPECT_EQ(bytes, "old");
  settings.print_range_on = 0;
  const PrintResult bad_path =
      PrintToPdf(dir.filePath("no/such/dir/x.pdf").toStdString(),
                 QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 300,
                 MakePrintJobInput(doc, settings, ViewTransform{}), sources);
  EXPECT_FALSE(bad_path.ok);
  EXPECT_FALSE(bad_path.error.empty());
}

}  // namespace
}  // namespace view::print
