/*
 * Prints contact sheets into a PDF file and judges them from outside, by the page count that
 * pdfinfo reports and by pixels of pages that pdftoppm renders. The fixture prepares a document of
 * 25 entries with the same red picture and a 300 dpi A4 printer without margins of its own, so
 * that only the margins passed to PrintContactSheet count. Both tools must be installed, or the
 * checks that read the PDF fail.
 */
#include <filesystem>

#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>

#include "imageeditor/browser/qt/contact_sheet_printer.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"

namespace imageeditor {
namespace {

// An empty result stands for a tool that did not start, ran longer than 60 seconds or returned an
// error.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns -1 when there is no "Pages:" line, which includes a failed tool run, so a broken PDF
// cannot pass for an empty one.
int PdfPages(const QString& pdf) {
  for (const QString& line : RunTool("pdfinfo", {pdf}).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

class ContactSheetPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default locale is global to the process; TearDown sets it to the C locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // millimetres
    HDIB image;
    ASSERT_EQ(CreateDIB(&image, 40, 20, 24, false, 255, 0, 0), kOk);  // red
    EncodeRequest request;
    request.path = dir.filePath("red.bmp").toStdString();
    request.image = &image;
    request.save_format = 1;
    request.sub_type = 1;
    std::uint16_t index = 0xFFFF;
    ASSERT_EQ(EncodeImageFile(request, profile, &index), kOk);
    profile.WriteInt("Album", "SaveAlbums", 0);
    ASSERT_TRUE(doc.OpenFolder(dir.path().toStdString()));
    ASSERT_EQ(doc.entries().size(), 1);
    // 25 entries sharing the picture.
    for (int i = 1; i < 25; ++i) {
      // One real entry and 24 copies make 25, one more than the 24 cells of a page, which forces a
      // second page.
      auto entry = std::make_shared<CThumbnailEntry>();
      entry->CopyFrom(*doc.entries().GetEntry(0));
      entry->file_name = "copy" + std::to_string(i) + ".bmp";
      doc.entries().Append(entry);
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setOutputFileName(Pdf());
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  QString Pdf() const { return dir.filePath("sheet.pdf"); }
  QImage Page(int page) const {
    const QString base = dir.filePath("page");
    // At 30 dpi a rendered pixel covers 10 x 10 printer pixels. With -singlefile the output is
    // named base.png, without a page number.
    RunTool("pdftoppm", {"-r", "30", "-png", "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", Pdf(), base});
    return QImage(base + ".png");
  }

  QTemporaryDir dir;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  CBrwsDoc doc{FormatRegistry::BuiltIn(), profile};
  QPrinter printer{QPrinter::HighResolution};
  const PageMargins margins{1000, 1000, 1000, 1000};  // 10 mm
};

TEST_F(ContactSheetPrintTest, PagesHoldTheGridOfPicturesAndTheSelectionFitsOnOne) {
  // A4 inside 10 mm: 4 columns of 1.5 inch and 6 rows, 24 cells a page.
  EXPECT_EQ(ContactSheetPageCount(printer, doc, margins, false), 2);
  std::vector<int> progress;
  ContactSheetJob job;
  job.progress = [&progress](int percent) { progress.push_back(percent); };
  ASSERT_EQ(PrintContactSheet(printer, doc, margins, job), kOk);
  EXPECT_EQ(PdfPages(Pdf()), 2);
  // Two pages give steps of a third, rounded down to 33 and 66, and a closing 100.
  EXPECT_EQ(progress, (std::vector<int>{0, 33, 66, 100}));

  // The first cell's picture: 1 inch wide, centred in its box at
  // x 118 + 222 + 75, y 118 + 150 (300 dpi), the 2:1 picture half as high.
  const QImage first = Page(1);
  ASSERT_FALSE(first.isNull());
  const auto at = [](const QImage& image, int x300, int y300) {
    return image.pixelColor(x300 * 30 / 300, y300 * 30 / 300);
  };
  const QColor red = at(first, 415 + 150, 268 + 150);
  EXPECT_GT(red.red(), 200);
  EXPECT_LT(red.green(), 60);
  // The picture is 300 x 150 in a box of 300, so it starts 75 below the box's top and 20 is still
  // paper.
  EXPECT_EQ(at(first, 415 + 150, 268 + 20), QColor(Qt::white));  // above the picture
  // The second page starts again at the first cell and holds one picture.
  const QImage second = Page(2);
  EXPECT_GT(at(second, 415 + 150, 268 + 150).red(), 200);
  EXPECT_EQ(at(second, 415 + 450 + 150, 268 + 150), QColor(Qt::white));

  // Only the three selected entries: one page.
  for (int i : {3, 7, 20}) {
    doc.entries().SetPendingClick(i);
    doc.entries().ApplyClick(kClickCtrl);
  }
  // Entry 0 was selected by OpenFolder, so the three Ctrl clicks make four.
  EXPECT_EQ(doc.entries().GetSelectedCount(), 4);
  job.selection_only = true;
  ASSERT_EQ(PrintContactSheet(printer, doc, margins, job), kOk);
  EXPECT_EQ(PdfPages(Pdf()), 1);
}

// The cancel query says no once and yes the second time, and must not be asked again after that.
// For the small page, side margins of 90 mm leave 30 of A4's 210 mm, less than the 38.1 mm of one
// cell.
TEST_F(ContactSheetPrintTest, EscBetweenPagesAbortsAndAPageTooSmallCountsOne) {
  int asked = 0;
  ContactSheetJob job;
  job.cancelled = [&asked] { return ++asked > 1; };
  EXPECT_EQ(PrintContactSheet(printer, doc, margins, job), kCancelled);
  EXPECT_EQ(asked, 2);
  // Margins that leave no cell: one page, nothing on it.
  EXPECT_EQ(ContactSheetPageCount(printer, doc, {9000, 1000, 9000, 1000}, false), 1);
}

}  // namespace
}  // namespace imageeditor
