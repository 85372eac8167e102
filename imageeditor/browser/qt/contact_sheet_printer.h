// Printing the browser's thumbnails as contact sheets on a QPrinter: the
// grid of one-inch pictures with their names, the folder at the top and the
// page number at the bottom of each page, within the "PageSetup" margins.
// The preview draws through the same function.
#pragma once

#include <functional>

#include "imageeditor/browser/brws_doc.h"
#include "imageeditor/browser/contact_sheet.h"
#include "imageeditor/printing/qt/printer_page.h"

class QPainter;
class QPrinter;

namespace imageeditor {

struct ContactSheetJob {
  bool selection_only = false;  // only the selected entries
  int first_page = 1;
  int last_page = 0;  // 0: to the last page
  // Esc: checked between pages.
  std::function<bool()> cancelled;
  std::function<void(int percent)> progress;
};

// Pages for the entries to print on this printer's page: one when no cell
// fits.
int ContactSheetPageCount(const QPrinter& printer, const CBrwsDoc& doc, const PageMargins& margins,
                          bool selection_only);

// Draws page `page` (from 1) on a painter open on `printer`.
void DrawContactSheetPage(QPainter& painter, const QPrinter& printer, const CBrwsDoc& doc,
                          const PageMargins& margins, bool selection_only, int page);

// Prints the pages; the job is named by the document's title cut to 31
// characters. 0; 100 when cancelled (the job is aborted); 61702 when the
// printer cannot start.
Status PrintContactSheet(QPrinter& printer, const CBrwsDoc& doc, const PageMargins& margins,
                         const ContactSheetJob& job);

}  // namespace imageeditor
