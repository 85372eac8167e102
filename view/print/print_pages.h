// Prints the pages of a job: each page's transform, the drawing painted by
// the ordinary pass with the colour table and scale of the print, then the
// header and footer. The target gives a canvas per page (a printer, a PDF
// page, or a band image) and draws the header and footer lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fileio/native_drawing.h"
#include "fileio/page_fields.h"
#include "view/canvas.h"
#include "view/paint_pass.h"
#include "view/paint_settings.h"
#include "view/print/header_footer.h"
#include "view/print/print_job.h"

namespace document {
class COrvaneDoc;
}

namespace text {
class TextMeasurer;
}

namespace view {
class PrimitivePainter;
}

namespace view::print {

struct PrintSources {
  // The program: its settings, colours and referenced drawings.
  PaintHost* app = nullptr;
  const document::COrvaneDoc* doc = nullptr;
  const fileio::DrawingSettings* settings = nullptr;
  // The screen view's painter, whose renderers' sources (blocks, symbol
  // and overlay drawings, lights, text fields) the print uses too.
  const PrimitivePainter* screen_painter = nullptr;
  // Sets the renderers the program adds to painters (pictures) on the
  // print's own painter, so that they draw with its transform and canvas.
  std::function<void(PrimitivePainter&)> install_renderers;
  fileio::PageFieldContext fields;
  // The view's hidden-surface display: a 3D projection shown through the
  // Z buffer or the list-priority tree prints through it, not as wires.
  Display3DHooks display3d;
  int zbuffer_cell = 4;                     // "nZbufPrintPixel"
  long long zbuffer_budget = 1LL << 30;     // bytes the Z buffer's cells may take
};

// The job's input from a drawing: its print settings, range and paper, and
// the screen view's transform (copied).
PrintJobInput MakePrintJobInput(const document::COrvaneDoc& doc,
                                const fileio::DrawingSettings& settings,
                                const ViewTransform& view);

class PageTarget {
 public:
  virtual ~PageTarget() = default;
  // The canvas of page `page` (from 1); null when the page cannot start.
  virtual Canvas* BeginPage(int page) = 0;
  // Paints the page's drawing; targets that paint through images first
  // override it.
  virtual void PaintPage(const PrintJob& job, const PrintSources& sources, int page,
                         Canvas& canvas);
  // What the page's outline-font texts are measured with: the device's own
  // metrics; null the program's.
  virtual const text::TextMeasurer* measurer() const { return nullptr; }
  // Finishes the page after the drawing: the header and footer lines on
  // it. False when the page could not be written.
  virtual bool EndPage(int page, const std::vector<HeaderFooterLine>& lines) = 0;
};

struct PrintResult {
  bool ok = false;
  int pages = 0;
  std::string error;
};

// Paints one page's drawing on `canvas` through `t`, its outline-font
// texts measured by `measurer` (null: the program's).
void PaintPrintPage(const PrintJob& job, const PrintSources& sources, const ViewTransform& t,
                    Canvas& canvas, const text::TextMeasurer* measurer = nullptr);

// The pages `from` .. `to` (from 1; to < 1 means the last) held to the
// job's pages; false when none of them is a page of the job.
bool PagesOfJob(const PrintJob& job, int* from, int* to);

// Prints pages `from` .. `to` (from 1; to < 1 means the last); a range
// holding no page of the job prints nothing and fails.
PrintResult PrintPages(const PrintJob& job, const PrintSources& sources, PageTarget& target,
                       int from = 1, int to = 0);

}  // namespace view::print
