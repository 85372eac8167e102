// Print jobs on Qt's paged devices: a printer, or a PDF written through the
// atomic writer. Raster pages are painted into images of one band at a time
// and copied onto the page.
#pragma once

#include <QtGui/QPageLayout>
#include <QtGui/QPageRanges>

#include <string>

#include "view/print/header_footer.h"
#include "view/print/print_pages.h"

class QPagedPaintDevice;
class QPainter;

namespace view::print {

// The page figures of a device from its page layout and resolution.
PageDevice PageDeviceOf(const QPagedPaintDevice& device);

struct PrintOptions {
  bool preview = false;         // no clip; the paper outside the margins is painted white
  bool raster = false;          // paint pages into images first
  RasterSettings raster_settings;
  long long free_bytes = kPrintFreeBytes;  // memory the whole-page image budget is a share of
  QPageRanges pages;                       // the pages printed; empty: every page
  bool last_page_first = false;            // the pages printed from the last one back
};

// What the raster path decided, for the caller's messages.
struct RasterReport {
  bool failed = false;          // no image could be made: printed directly
  bool magnify_grew = false;    // a coarser image than the settings asked for
  int magnify = 1;
  int largest_image_pixels = 0;  // the most pixels one image held
};

// Prints the job on the device (whose painter has not begun); the first
// page is the device's current one, each further page a new one.
PrintResult PrintToDevice(QPagedPaintDevice* device, const PrintJob& job,
                          const PrintSources& sources, const PrintOptions& options = {},
                          RasterReport* report = nullptr);

// Plans the job for a PDF of the given page layout at `dpi` and writes it;
// an existing file is replaced only when the whole PDF was made.
PrintResult PrintToPdf(const std::string& path, const QPageLayout& layout, int dpi,
                       const PrintJobInput& input, const PrintSources& sources,
                       const PrintOptions& options = {}, RasterReport* report = nullptr);

// The page of a PDF that carries a drawing's paper: a standard size when
// the paper is one (A4, A2, ...), else exactly the paper's millimetres;
// landscape when the paper is wider than high. The margins are `margins`.
QPageLayout PageLayoutOfPaper(double width_mm, double height_mm, const QMarginsF& margins);

// The paper outside the margins painted white and the margin lines dotted,
// as the preview shows them (device coordinates of the printable area).
void PaintPreviewMargins(QPainter& painter, const PrintJob& job);

// Draws the page header and footer lines on the printable area.
void DrawHeaderFooter(QPainter& painter, const std::vector<HeaderFooterLine>& lines);

// The raster settings of the application's "General" keys.
RasterSettings RasterSettingsOf(int magnify, int bit_count, int memory_ratio, int auto_size,
                                int divide, int size_x, int size_y);

}  // namespace view::print
