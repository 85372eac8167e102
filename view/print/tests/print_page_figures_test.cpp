// Drawings whose figures are known, printed as the program prints them (the
// application's kind of printer writing a PDF file) and shown in the print
// preview: poppler's pdftoppm rasterises the page at 254 dpi (ten pixels a
// millimetre), and the figures must land within half a millimetre of where
// the sheet puts them, on a page of the drawing's paper size and
// orientation; the preview's picture shows them at the same places.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPageRanges>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"
#include "view/print/qt/print_commands.h"
#include "view/print/tests/qt/pdf_pages.h"

namespace view::print {
namespace {

namespace tf = geometry::fields::text;
using pdfcheck::DarkBox;

constexpr int kDpi = 254;              // pixels of the rasterised page
constexpr double kPixelsPerMm = 10.0;  // at kDpi
constexpr double kHalfMm = 0.5 * kPixelsPerMm;
constexpr double kPointsPerMm = 72 / 25.4;

// A figure's place on the sheet in millimetres from the paper's top-left
// corner: left, top, right, bottom.
struct SheetBox {
  double left, top, right, bottom;
};

class PageFigures : public ::testing::Test {
 protected:
  PageFigures() {
    geometry::LoadVectorFontResource();
    app.CreateColorPens();
    doc.InitDrawingData(100);
    drawing.sources.app = &app;
    drawing.sources.doc = &doc;
    drawing.sources.settings = &settings;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Pdf());
    platform::SetUserServices(&user);
  }
  ~PageFigures() override {
    platform::SetUserServices(nullptr);
    DeleteColorPens();
  }

  // The drawing's paper: `width` x `height` mm at `scale`, its top-left
  // corner at the drawing's (0, height / scale).
  void SetPaper(double width, double height, double scale) {
    pdfcheck::PlacePaper(&doc.page_settings(), width, height, scale);
  }
  // Where a drawing point lands on the sheet, in millimetres.
  double SheetX(double x) const { return x * doc.page_settings().drawing_scale; }
  double SheetY(double y) const {
    const document::PageSettings& p = doc.page_settings();
    return (p.paper_origin_y - y) * p.drawing_scale;
  }
  void AddRectangle(double x1, double y1, double x2, double y2) {
    doc.AddLine(x1, y1, x2, y1, 0, 0);
    doc.AddLine(x2, y1, x2, y2, 0, 0);
    doc.AddLine(x2, y2, x1, y2, 0, 0);
    doc.AddLine(x1, y2, x1, y1, 0, 0);
  }
  // A text in the built-in vector font, `height` paper millimetres high.
  void AddPaperText(const std::string& s, double x, double y, double height) {
    const int i = doc.AddText(s, x, y, 0);
    ASSERT_GE(i, 0);
    geometry::PrimitiveRecord* t = doc.RecordAt(i);
    Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
    Set(t, tf::scaleflag, static_cast<std::uint8_t>(1));
    Set(t, tf::tateflag, static_cast<std::uint8_t>(0));
    Set(t, tf::takasa, height);
    Set(t, tf::haba, height);
    Set(t, tf::kankaku, 0.0);
    Set(t, tf::kaiten, 0.0);
    Set(t, tf::katamuki, 0.0);
    Set(t, tf::genten, static_cast<std::uint16_t>(0));
  }

  QString Pdf() const { return dir.filePath("sheet.pdf"); }
  QImage Page() const { return pdfcheck::RasterisePage(Pdf(), dir.filePath("sheet"), kDpi); }

  static void ExpectBoxAt(const QRect& found, const SheetBox& want, double tolerance_px,
                          const char* what) {
    ASSERT_FALSE(found.isEmpty()) << what << ": nothing on the page";
    EXPECT_NEAR(found.left(), want.left * kPixelsPerMm, tolerance_px) << what;
    EXPECT_NEAR(found.top(), want.top * kPixelsPerMm, tolerance_px) << what;
    EXPECT_NEAR(found.right(), want.right * kPixelsPerMm, tolerance_px) << what;
    EXPECT_NEAR(found.bottom(), want.bottom * kPixelsPerMm, tolerance_px) << what;
  }

  QTemporaryDir dir;
  COrvaneApp app;
  document::COrvaneDoc doc;
  fileio::DrawingSettings settings;
  DrawingToPrint drawing;
  QPrinter printer{QPrinter::HighResolution};
  platform::RecordingUserServices user;
};

TEST_F(PageFigures, FiguresLandWhereTheSheetPutsThem) {
  struct Case {
    const char* what;
    double paper_w, paper_h, scale;
    double x1, y1, x2, y2;  // a rectangle (or a line when y1 == y2), drawing units
    double page_w_mm, page_h_mm;
  } cases[] = {
      // 100 mm x 50 mm at 1:1 on A4 portrait.
      {"rectangle at 1:1 on A4", 210, 297, 1.0, 50, 100, 150, 150, 210, 297},
      // 4000 mm at 1:100 is 40 mm on A3 landscape.
      {"line at 1:100 on A3 landscape", 420, 297, 0.01, 2000, 10000, 6000, 10000, 420, 297},
      // A free paper size is a page of its own size.
      {"rectangle at 1:50 on 300 x 200", 300, 200, 0.02, 1000, 2000, 6000, 7000, 300, 200},
  };
  for (const Case& c : cases) {
    doc.InitDrawingData(100);
    SetPaper(c.paper_w, c.paper_h, c.scale);
    if (c.y1 == c.y2) doc.AddLine(c.x1, c.y1, c.x2, c.y2, 0, 0);
    else AddRectangle(c.x1, c.y1, c.x2, c.y2);
    const PrintResult r = PrintDrawing(drawing, printer, false);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(pdfcheck::PageCount(Pdf()), 1) << c.what;
    const QSizeF points = pdfcheck::PageSizePoints(Pdf());
    EXPECT_NEAR(points.width(), c.page_w_mm * kPointsPerMm, 1) << c.what;
    EXPECT_NEAR(points.height(), c.page_h_mm * kPointsPerMm, 1) << c.what;
    const QImage page = Page();
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
    EXPECT_NEAR(page.width(), c.page_w_mm * kPixelsPerMm, 2) << c.what;
    EXPECT_NEAR(page.height(), c.page_h_mm * kPixelsPerMm, 2) << c.what;
    const SheetBox want{SheetX(c.x1), SheetY(std::max(c.y1, c.y2)), SheetX(c.x2),
                        SheetY(std::min(c.y1, c.y2))};
    ExpectBoxAt(DarkBox(page), want, kHalfMm, c.what);
    if (c.y1 != c.y2) {
      // Each side is drawn, not only the box's corners.
      const int mid_x = static_cast<int>((want.left + want.right) / 2 * kPixelsPerMm);
      const int mid_y = static_cast<int>((want.top + want.bottom) / 2 * kPixelsPerMm);
      EXPECT_FALSE(DarkBox(page, QRect(mid_x - 2, 0, 5, mid_y)).isEmpty()) << c.what << " top";
      EXPECT_FALSE(DarkBox(page, QRect(mid_x - 2, mid_y, 5, page.height())).isEmpty())
          << c.what << " bottom";
      EXPECT_FALSE(DarkBox(page, QRect(0, mid_y - 2, mid_x, 5)).isEmpty()) << c.what << " left";
      EXPECT_FALSE(DarkBox(page, QRect(mid_x, mid_y - 2, page.width(), 5)).isEmpty())
          << c.what << " right";
    }
    EXPECT_TRUE(user.messages.empty()) << c.what;
  }
}

// A print range of the paper's top-left quarter, fitted, fills the sheet:
// everything in it twice as large, its top-left corner on the sheet's.
TEST_F(PageFigures, AFittedPrintRangeFillsTheSheet) {
  SetPaper(210, 297, 1.0);
  AddRectangle(10, 158.5, 95, 287);  // inside the quarter
  AddRectangle(150, 20, 200, 60);    // outside it
  settings.print_range_on = 1;
  const double quarter[4] = {0, 148.5, 105, 297};
  std::copy(quarter, quarter + 4, settings.print_range);
  settings.print.scale_mode = 1;
  const PrintResult r = PrintDrawing(drawing, printer, false);
  ASSERT_TRUE(r.ok) << r.error;
  const QSizeF points = pdfcheck::PageSizePoints(Pdf());
  EXPECT_NEAR(points.width(), 210 * kPointsPerMm, 1);
  EXPECT_NEAR(points.height(), 297 * kPointsPerMm, 1);
  const QImage page = Page();
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  ExpectBoxAt(DarkBox(page), {20, 20, 190, 277}, kHalfMm, "the quarter, twice as large");
}

// The header along the top of the printable area, centred; the footer along
// its bottom, at the right; both 5 mm high.
TEST_F(PageFigures, HeaderAndFooterEdgeThePrintableArea) {
  SetPaper(210, 297, 1.0);
  settings.print_header_footer = 1;
  std::strcpy(settings.page_header.data(), "HEADER");
  std::strcpy(settings.page_footer.data(), "P%p");
  settings.header_align = 1;
  settings.footer_align = 2;
  ASSERT_TRUE(PrintDrawing(drawing, printer, false).ok);
  const QImage page = Page();
  ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  const QRect top = DarkBox(page, QRect(0, 0, page.width(), page.height() / 2));
  const QRect bottom = DarkBox(page, QRect(0, page.height() / 2, page.width(), page.height()));
  ASSERT_FALSE(top.isEmpty());
  ASSERT_FALSE(bottom.isEmpty());
  EXPECT_GE(top.top(), area.top() * kPixelsPerMm - 1);
  // Within the cell of a 5 mm font (its ascent and descent reach beyond
  // the 5 mm of its em).
  EXPECT_LE(top.bottom(), (area.top() + 6.5) * kPixelsPerMm);
  EXPECT_NEAR((top.left() + top.right()) / 2.0, area.center().x() * kPixelsPerMm, 1 * kPixelsPerMm);
  EXPECT_LE(bottom.bottom(), area.bottom() * kPixelsPerMm + 1);
  EXPECT_GE(bottom.top(), (area.bottom() - 6.5) * kPixelsPerMm);
  EXPECT_NEAR(bottom.right(), area.right() * kPixelsPerMm, 1 * kPixelsPerMm);
  // Letters of a 5 mm font: capitals well over half of it.
  EXPECT_GT(top.height(), 2.5 * kPixelsPerMm);
}

TEST_F(PageFigures, TextsPrintAtTheirPaperHeight) {
  // The strokes of "田" span this much of its cell, whose height is the
  // text's height.
  const std::string field = "\x93\x63";  // 田
  std::uint8_t glyph[geometry::kVectorFontGlyphBufferSize];
  geometry::OpenVectorFont();
  ASSERT_EQ(geometry::GetVectorFontGlyph(0x9363, glyph), 1);
  geometry::CloseVectorFont();
  double low = 1e9, high = -1e9;
  for (int k = 0; k < glyph[0]; ++k)
    for (int e = 0; e < 2; ++e) {
      low = std::min<double>(low, glyph[2 + 4 * k + 2 * e]);
      high = std::max<double>(high, glyph[2 + 4 * k + 2 * e]);
    }
  constexpr double kGrid = 194;
  ASSERT_GT(high - low, 0.6 * kGrid);
  // 5 mm on paper whatever the drawing's scale.
  for (double scale : {1.0, 0.01}) {
    doc.InitDrawingData(100);
    SetPaper(210, 297, scale);
    const double x = 50 / scale, y = (297 - 100) / scale;  // 50 mm in, 100 mm down
    AddPaperText(field, x, y, 5.0);
    ASSERT_TRUE(PrintDrawing(drawing, printer, false).ok);
    const QImage page = Page();
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
    const QRect ink = DarkBox(page);
    ASSERT_FALSE(ink.isEmpty()) << scale;
    EXPECT_NEAR(ink.height(), 5.0 * (high - low) / kGrid * kPixelsPerMm, kHalfMm) << scale;
    // The cell stands on the base point.
    EXPECT_NEAR(ink.bottom(), (100 - 5.0 * low / kGrid) * kPixelsPerMm, kHalfMm) << scale;
    EXPECT_NEAR(ink.left(), 50 * kPixelsPerMm, 1.0 * kPixelsPerMm) << scale;
  }
}

// The output colour: black, the grey of the print colour, or the print
// colour, whatever the colour on the screen.
TEST_F(PageFigures, LinesPrintInTheOutputColourOfTheirPenTableEntry) {
  SetPaper(210, 297, 1.0);
  doc.current_attributes().color = 1;
  doc.AddLine(20, 200, 120, 200, 0, 0);
  document::AttributeEntry& entry = doc.color_table()[1];
  entry.Set<std::uint32_t>(document::color_entry::kColor, 0x00FF0000u);      // blue on screen
  entry.Set<std::uint32_t>(document::color_entry::kColorCopy, 0x000000FFu);  // red on paper
  const struct {
    int mode;
    QRgb want;
  } cases[] = {{0, qRgb(0, 0, 0)}, {1, qRgb(76, 76, 76)}, {2, qRgb(255, 0, 0)}};
  for (const auto& c : cases) {
    settings.print.color_mode = c.mode;
    ASSERT_TRUE(PrintDrawing(drawing, printer, false).ok);
    const QImage page = Page();
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
    const QRect ink = DarkBox(page, {}, 250);
    ASSERT_FALSE(ink.isEmpty()) << c.mode;
    EXPECT_NEAR(ink.width(), 1000, kHalfMm) << c.mode;
    const QRgb got = page.pixel(ink.center());
    EXPECT_NEAR(qRed(got), qRed(c.want), 2) << c.mode;
    EXPECT_NEAR(qGreen(got), qGreen(c.want), 2) << c.mode;
    EXPECT_NEAR(qBlue(got), qBlue(c.want), 2) << c.mode;
  }
}

TEST_F(PageFigures, ThePreviewShowsTheSameFiguresAtTheSamePlaces) {
  SetPaper(210, 297, 1.0);
  AddRectangle(50, 100, 150, 150);
  PrintPreviewDialog preview(drawing, &printer, {});
  preview.resize(1000, 1250);
  preview.show();
  QPrintPreviewWidget* widget = preview.preview();
  widget->setZoomMode(QPrintPreviewWidget::FitInView);
  widget->updatePreview();
  QApplication::processEvents();
  EXPECT_EQ(preview.page_count(), 1);
  const QImage picture = widget->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const pdfcheck::PreviewSheet read = pdfcheck::ReadPreviewSheet(picture, 210);
  ASSERT_FALSE(read.sheet.isEmpty()) << "the preview shows a sheet";
  EXPECT_NEAR(read.height_mm, 297, 2) << "an A4 portrait sheet";
  ASSERT_FALSE(read.ink_mm.isEmpty()) << "the preview shows the rectangle";
  EXPECT_NEAR(read.ink_mm.left(), 50, read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.right(), 150, read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.top(), 147, read.tolerance_mm);
  EXPECT_NEAR(read.ink_mm.bottom(), 197, read.tolerance_mm);
}

// The print dialog answered with a range of pages, as a user types it.
class PagesDialog : public PrintDialogs {
 public:
  bool AskPrint(QPrinter* printer, QWidget*) override {
    printer->setPrintRange(QPrinter::PageRange);
    printer->setPageRanges(QPageRanges::fromString(QString::fromLatin1(pages)));
    printer->setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    return true;
  }
  bool AskPrinterSetup(QPrinter*, QWidget*) override { return true; }
  const char* pages = "";
  bool reverse = false;  // the dialog's reverse order ticked
};

// Pages chosen in the print dialog: only those tiles are printed, in
// their order, or last first when the dialog's reverse order is ticked; a
// range past the last tile prints nothing and says so; a print without the
// dialog afterwards prints every tile again, first first.
TEST_F(PageFigures, OnlyThePagesChosenInThePrintDialogArePrinted) {
  PagesDialog dialog;
  SetPrintDialogs(&dialog);
  const struct Restore {
    ~Restore() { SetPrintDialogs(nullptr); }
  } restore;
  SetPaper(210, 297, 1.0);
  // An area three sheets wide and two high, tiled: six pages. A line of
  // its own length near the top of each of the first three tiles.
  settings.print.split_output = 1;
  settings.print_range_on = 1;
  const double range[4] = {0, 0, 500, 400};
  std::copy(range, range + 4, settings.print_range);
  doc.AddLine(30, 380, 50, 380, 0, 0);    // tile 1: 20 mm
  doc.AddLine(240, 380, 280, 380, 0, 0);  // tile 2: 40 mm
  doc.AddLine(440, 380, 465, 380, 0, 0);  // tile 3: 25 mm
  ASSERT_TRUE(PrintDrawing(drawing, printer, false).ok);
  ASSERT_EQ(pdfcheck::PageCount(Pdf()), 6) << "every tile without a range";

  const struct {
    const char* pages;
    bool reverse;
    std::vector<double> lengths_mm;  // of the tiles printed, in order
  } cases[] = {{"2-3", false, {40, 25}},
               {"1,3", false, {20, 25}},
               {"1-3", true, {25, 40, 20}},
               {"1,3", true, {25, 20}}};
  for (const auto& c : cases) {
    dialog.pages = c.pages;
    dialog.reverse = c.reverse;
    const int count = static_cast<int>(c.lengths_mm.size());
    const PrintResult r = PrintDrawing(drawing, printer, true);
    ASSERT_TRUE(r.ok) << c.pages << ": " << r.error;
    EXPECT_EQ(r.pages, count) << c.pages;
    ASSERT_EQ(pdfcheck::PageCount(Pdf()), count) << c.pages;
    for (int page = 1; page <= count; ++page) {
      const QImage image = pdfcheck::RasterisePage(Pdf(), dir.filePath("sheet"), kDpi, page);
      ASSERT_FALSE(image.isNull()) << "pdftoppm (poppler-utils) rasterises the page";
      EXPECT_NEAR(DarkBox(image).width(), c.lengths_mm[page - 1] * kPixelsPerMm, kHalfMm)
          << c.pages << ": page " << page;
    }
  }
  EXPECT_TRUE(user.messages.empty());

  // Pages 7 to 8 of six: nothing printed, the last PDF kept, the user told.
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(Pdf().toStdString(), &before));
  dialog.pages = "7-8";
  dialog.reverse = false;
  const PrintResult none = PrintDrawing(drawing, printer, true);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.pages, 0);
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(Pdf().toStdString(), &after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(user.messages.size(), 1u);

  ASSERT_TRUE(PrintDrawing(drawing, printer, false).ok);
  EXPECT_EQ(pdfcheck::PageCount(Pdf()), 6) << "a print without the dialog prints every tile";
}

TEST_F(PageFigures, APrintThatCannotBeWrittenSaysSoAndPrintsNothing) {
  SetPaper(210, 297, 1.0);
  AddRectangle(50, 100, 150, 150);
  // A folder that does not exist.
  printer.setOutputFileName(dir.filePath("no/such/folder/sheet.pdf"));
  PrintResult r = PrintDrawing(drawing, printer, false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.pages, 0);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("no/such/folder/sheet.pdf")));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "印刷ｼﾞｮﾌﾞを開始できませんでした。");

  // A job with nothing to print leaves the file that was there.
  printer.setOutputFileName(Pdf());
  ASSERT_TRUE(platform::WriteFileAtomically(Pdf().toStdString(), "good"));
  settings.print_range_on = 1;  // an empty range
  r = PrintDrawing(drawing, printer, false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.pages, 0);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(Pdf().toStdString(), &bytes));
  EXPECT_EQ(bytes, "good");
  EXPECT_EQ(user.messages.size(), 2u);
}

}  // namespace
}  // namespace view::print
