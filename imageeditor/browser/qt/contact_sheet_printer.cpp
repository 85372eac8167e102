/*
 * Lays out and paints contact sheets on a QPrinter. Printing counts the pages once, clips the
 * requested range to them, then draws page by page, asking between pages whether to stop. No
 * position is kept from one page to the next: each draw works out the layout again and walks the
 * entry list from its start, so pages can be drawn in any order. Counting and drawing must
 * therefore agree on margins, layout and which entries take a cell.
 */
#include "imageeditor/browser/qt/contact_sheet_printer.h"

#include <algorithm>
#include <cstdio>

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/browser/qt/thumbnail_qimage.h"
#include "imageeditor/print_placement.h"

namespace imageeditor {

namespace {

constexpr Status kPrintNotStarted = 61702;

// The page count rests on this layout, and DrawContactSheetPage builds its own from the same
// calls; change both together or pages go missing or come out blank.
ContactSheetLayout LayoutOf(const QPrinter& printer, const PageMargins& margins) {
  const PrinterPage page = PrinterPageOf(printer);
  const PageRect area = GetBrwsPrintArea(page, margins, MarginUnitsPerInch(LocaleUsesInches()));
  return ContactSheetLayout(area, page.dpi_x, page.dpi_y);
}

// Must count the entries that the loop in DrawContactSheetPage lets through.
int CountedEntries(const CBrwsDoc& doc, bool selection_only) {
  return selection_only ? doc.entries().GetSelectedCount() : doc.entries().size();
}

// The thumbnail scaled so that an 80-pixel one fills the box, centred.
void DrawThumbnailInBox(QPainter& painter, const CThumbnailEntry& entry, const PageBox& box) {
  // An entry without a picture still keeps its cell and its name.
  if (!entry.thumbnail) return;
  const QImage image = ThumbnailQImage(*entry.thumbnail);
  if (image.isNull()) return;
  // 0.0125 is 1/80: in a 300 x 300 box an 80 x 60 thumbnail becomes 300 x 225 and starts 37 pixels
  // down.
  const int w = static_cast<int>(image.width() * box.width * 0.0125);
  const int h = static_cast<int>(image.height() * box.height * 0.0125);
  painter.drawImage(QRect(box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h), image);
}

}  // namespace

int ContactSheetPageCount(const QPrinter& printer, const CBrwsDoc& doc, const PageMargins& margins,
                          bool selection_only) {
  return LayoutOf(printer, margins).PageCount(CountedEntries(doc, selection_only));
}

void DrawContactSheetPage(QPainter& painter, const QPrinter& printer, const CBrwsDoc& doc,
                          const PageMargins& margins, bool selection_only, int page) {
  const PrinterPage paper = PrinterPageOf(printer);
  const PageRect area = GetBrwsPrintArea(paper, margins, MarginUnitsPerInch(LocaleUsesInches()));
  const ContactSheetLayout layout(area, paper.dpi_x, paper.dpi_y);
  if (layout.columns() <= 0 || layout.rows() <= 0) return;
  painter.save();
  QFont font = painter.font();
  // Qt refuses a pixel size of 0 or less, hence the floor of 1.
  font.setPixelSize(std::max(layout.FontHeight(), 1));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font, painter.device());
  const BrowserEntryList& list = doc.entries();
  // Entries of earlier pages are stepped over cell by cell, undrawn, to find where this page
  // begins.
  int column = 0, row = 0, at_page = 1;
  bool framed = false;
  for (int i = 0; i < list.size() && at_page <= page; ++i) {
    if (selection_only && !list.IsEntrySelected(i)) continue;
    if (at_page == page) {
      // Drawn with the first entry that falls on the page, so a page number past the last one
      // leaves the paper blank.
      if (!framed) {
        // The folder at the top, the page number at the bottom.
        const QString folder = QString::fromStdString(doc.folder());
        painter.drawText(QRect(area.left, area.top, area.right - area.left, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, folder);
        char footer[32];
        std::snprintf(footer, sizeof footer, kPageNumberFormat, static_cast<unsigned>(page));
        painter.drawText(QRect(area.left, layout.FooterTop(), area.right - area.left, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(footer));
        framed = true;
      }
      const CThumbnailEntry& entry = *list.GetEntry(i);
      DrawThumbnailInBox(painter, entry, layout.PictureBox(column, row));
      const QString name = QString::fromStdString(entry.file_name);
      bool dots = false;
      // The name may take one inch less 10 device pixels, 590 at 600 dpi; keep matters only when
      // dots is set.
      const int keep = FitCaptionLength(metrics.horizontalAdvance(name), static_cast<int>(name.size()),
                                        paper.dpi_x - 10, &dots);
      const QString caption = dots ? name.left(keep) + QStringLiteral("...") : name;
      int centre = 0, top = 0;
      layout.NamePlace(column, row, &centre, &top);
      const int width = metrics.horizontalAdvance(caption);
      painter.drawText(QRect(centre - width / 2, top, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                       caption);
    }
    // With 5 columns and 6 rows, the 31st counted entry opens page 2 at its first cell.
    if (++column >= layout.columns()) {
      column = 0;
      if (++row >= layout.rows()) {
        row = 0;
        ++at_page;
      }
    }
  }
  painter.restore();
}

Status PrintContactSheet(QPrinter& printer, const CBrwsDoc& doc, const PageMargins& margins,
                         const ContactSheetJob& job) {
  printer.setDocName(QString::fromStdString(PrintJobTitle(doc.title())));
  const int count = ContactSheetPageCount(printer, doc, margins, job.selection_only);
  // An empty range, such as first page 3 of a 2-page sheet, returns kOk before the printer is
  // started.
  const int first = std::max(job.first_page, 1);
  const int last = job.last_page > 0 ? std::min(job.last_page, count) : count;
  if (first > last) return kOk;
  QPainter painter;
  if (!painter.begin(&printer)) return kPrintNotStarted;
  if (job.progress) job.progress(0);
  int done = 0;
  for (int page = first; page <= last; ++page) {
    if (job.cancelled && job.cancelled()) {
      printer.abort();
      painter.end();
      return kCancelled;
    }
    // Beginning the painter already opened the first page, so newPage is called from the second
    // on; its failure is reported as a cancellation too.
    if (page > first && !printer.newPage()) {
      printer.abort();
      painter.end();
      return kCancelled;
    }
    DrawContactSheetPage(painter, printer, doc, margins, job.selection_only, page);
    ++done;
    // Dividing by count + 1 holds 100 back until the job is closed: four pages give 20, 40, 60,
    // 80.
    if (job.progress) job.progress(done * 100 / (count + 1));
  }
  painter.end();
  if (job.progress) job.progress(100);
  return kOk;
}

}  // namespace imageeditor
