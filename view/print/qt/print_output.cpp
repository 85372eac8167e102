/*
 * Puts the pages of a planned job on a Qt paged device, either painted directly through a canvas
 * or painted into images that are then copied over. PrintToDevice reduces the wanted ranges to
 * pages the job has, starts a DeviceTarget and gives it to PrintPages span by span. One painter
 * stays on the device from Start to Finish, so each page has to undo what the page before left in
 * it. PrintToPdf runs the same path on a PDF held in memory and touches the file only after the
 * job succeeded.
 */
#include "view/print/qt/print_output.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "text/qt/qt_text_measure.h"
#include "view/qt/qpainter_canvas.h"

namespace view::print {
namespace {

// The detour over UTF-8 is needed because QString::fromStdString reads its bytes as UTF-8, not as
// CP932.
QString FromCp932(const std::string& text) {
  return QString::fromStdString(platform::Cp932ToUtf8(text));
}

// Start has to succeed before the first BeginPage, as it makes the canvas the page methods use.
// The job, sources and options are held by reference and must outlive the target.
class DeviceTarget : public PageTarget {
 public:
  DeviceTarget(QPagedPaintDevice* device, const PrintJob& job, const PrintSources& sources,
               const PrintOptions& options, RasterReport* report)
      : device_(device), job_(job), sources_(sources), options_(options), report_(report),
        measurer_(device) {}

  // A raster plan that fails does not fail the start: the report notes it and PaintPage paints
  // directly. Only a painter that cannot begin on the device gives false.
  bool Start() {
    if (options_.raster) {
      const int w = job_.printable.width(), h = job_.printable.height();
      // A size is tried by really allocating it, since QImage comes out null when it cannot get
      // its memory. The probe is freed before the next size is tried.
      plan_ = PlanRaster(options_.raster_settings, w, h, options_.free_bytes, [](int bw, int bh) {
        QImage probe(bw, bh, QImage::Format_RGB32);
        return !probe.isNull();
      });
      if (report_ != nullptr) {
        report_->failed = !plan_.raster;
        report_->magnify_grew = plan_.magnify_grew;
        report_->magnify = plan_.magnify;
      }
    }
    canvas_ = std::make_unique<QPainterCanvas>(device_, true);
    return canvas_->painter().isActive();
  }

  Canvas* BeginPage(int page) override {
    // Every page after the first begun is a new one, in whatever order the
    // pages come.
    if (pages_begun_ > 0 && !device_->newPage()) return nullptr;
    ++pages_begun_;
    QPainter& p = canvas_->painter();
    // The clip and the turn of the previous page are still set here. Without the reset a turned
    // job would turn every further page by another 90 degrees.
    p.setClipping(false);
    p.resetTransform();
    if (job_.picture_turned) {
      // The picture's point (x, y) on the page's (page width - y, x).
      p.translate(job_.page_width, 0);
      // On a page 2000 pixels wide the picture's point (100, 300) lands on (1700, 100).
      p.rotate(90);
    }
    // Set after the turn, so the clip is in the picture's coordinates. Sheet positions lose the
    // printable origin: margins from 200 with the printable area from 50 clip from 150. A preview
    // has its margins whitened in EndPage instead.
    if (!options_.preview) {
      // Nothing is printed outside the margins.
      p.setClipRect(QRect(job_.margins.left - job_.printable.left,
                          job_.margins.top - job_.printable.top, job_.margins.width(),
                          job_.margins.height()));
    }
    return canvas_.get();
  }

  bool EndPage(int page, const std::vector<HeaderFooterLine>& lines) override {
    QPainter& p = canvas_->painter();
    canvas_->Flush();
    // The margins and the header and footer set the painter's pen and font
    // themselves: the painter is given back as the canvas left it, so that
    // the next page draws with the pen the canvas holds.
    p.save();
    // The margin clip of BeginPage would cut off header and footer lines that lie in the margins.
    p.setClipping(false);
    // Painted after the picture to cover what ran over the margins, and before the reset because
    // the margins turn with the picture. The header and footer then stand upright on the page.
    if (options_.preview) PaintPreviewMargins(p, job_);
    p.resetTransform();
    DrawHeaderFooter(p, lines);
    p.restore();
    return p.isActive();
  }

  void PaintPage(const PrintJob& job, const PrintSources& sources, int page,
                 Canvas& canvas) override {
    if (!plan_.raster) return PageTarget::PaintPage(job, sources, page, canvas);
    PaintRasterPage(page, canvas_->painter());
  }

  const text::TextMeasurer* measurer() const override { return &measurer_; }

  void Finish() {
    canvas_.reset();
  }

 private:
  // The images are drawn through the page's painter, so its turn and clip apply to them as well.
  void PaintRasterPage(int page, QPainter& p) {
    const ViewTransform t = PageTransform(job_, page);
    if (plan_.banded) {
      // One band image at a time, filled white, painted and copied.
      for (int j = 0; j < plan_.rows; ++j)
        for (int i = 0; i < plan_.columns; ++i) {
          QImage band(plan_.band_width, plan_.band_height, QImage::Format_RGB32);
          band.fill(Qt::white);
          ViewTransform bt;
          // Band (i, j) shows the part of the page it is copied to: with bands of 1024 pixels,
          // column 2 starts at x 2048. The last column and row may reach past the page's edge.
          BandWindow(t, plan_, i, j, &bt);
          {
            // The inner scope ends the painter on the band before the band is read for copying.
            QPainterCanvas c(&band, true);
            PaintPrintPage(job_, sources_, bt, c, &measurer_);
          }
          Note(band);
          p.drawImage(i * plan_.band_width, j * plan_.band_height, band);
        }
      return;
    }
    QImage image(plan_.image_width, plan_.image_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainterCanvas c(&image, true);
      PaintPrintPage(job_, sources_,
                     InCoarserPixels(t, plan_.magnify, image.width(), image.height()), c,
                     &measurer_);
    }
    Note(image);
    // Stretches the coarser image back over the printable area: at a magnify of 2, a page of 2000
    // pixels is painted about 1000 wide and doubled here.
    p.drawImage(QRect(0, 0, job_.printable.width(), job_.printable.height()), image);
  }

  void Note(const QImage& image) {
    if (report_ != nullptr)
      report_->largest_image_pixels =
          std::max<int>(report_->largest_image_pixels, image.width() * image.height());
  }

  QPagedPaintDevice* device_;
  const PrintJob& job_;
  const PrintSources& sources_;
  const PrintOptions& options_;
  RasterReport* report_;
  // Keeps its defaults when raster was not asked for; PaintPage decides by its raster flag either
  // way.
  RasterPlan plan_;
  std::unique_ptr<QPainterCanvas> canvas_;
  text::QtTextMeasurer measurer_;
  int pages_begun_ = 0;
};

}  // namespace

void DrawHeaderFooter(QPainter& p, const std::vector<HeaderFooterLine>& lines) {
  for (const HeaderFooterLine& line : lines) {
    // Qt ignores a pixel size of 0 or less, and the line would come out in the font's default
    // size.
    if (line.pixel_height <= 0) continue;
    QFont font(FromCp932(line.face));
    font.setPixelSize(line.pixel_height);
    p.setFont(font);
    const QFontMetrics metrics(font, p.device());
    const QString text = FromCp932(line.text);
    const int width = metrics.horizontalAdvance(text);
    // For a text 300 wide at x 1000 the left edge is 1000 when align is 0, 850 when it is 1
    // (centred) and 700 otherwise (right-aligned).
    const int x = line.align == 0 ? line.x : line.align == 1 ? line.x - width / 2 : line.x - width;
    // drawText wants the baseline, while line.y is the top of a header line or the bottom of a
    // footer line. With an ascent of 40, a header at 100 has its baseline at 140.
    const int y = line.bottom ? line.y - metrics.descent() : line.y + metrics.ascent();
    p.setPen(Qt::black);
    p.drawText(x, y, text);
  }
}

// The layout's margins become the unprintable strips: A4 at 254 dpi with 5 mm margins gives a
// paper width of 2100, an offset of 50 and a printable width of 2000.
PageDevice PageDeviceOf(const QPagedPaintDevice& device) {
  PageDevice d;
  d.dpi_x = device.logicalDpiX();
  d.dpi_y = device.logicalDpiY();
  const QPageLayout layout = device.pageLayout();
  const QRect full = layout.fullRectPixels(d.dpi_x);
  const QRect paint = layout.paintRectPixels(d.dpi_x);
  d.paper_width = full.width();
  d.paper_height = full.height();
  d.offset_x = paint.left();
  d.offset_y = paint.top();
  d.printable_width = device.width();
  d.printable_height = device.height();
  return d;
}

PrintResult PrintToDevice(QPagedPaintDevice* device, const PrintJob& job,
                          const PrintSources& sources, const PrintOptions& options,
                          RasterReport* report) {
  PrintResult result;
  if (!job.ok) {
    result.error = job.error;
    return result;
  }
  // The spans of pages that are pages of the job. Nothing is begun on the
  // device for a range without any: a printer would feed a blank sheet, a
  // PDF hold an empty page.
  std::vector<std::pair<int, int>> spans;
  // PagesOfJob narrows both ends in place and answers false when nothing of the range is left.
  const auto keep = [&](int from, int to) {
    if (PagesOfJob(job, &from, &to)) spans.emplace_back(from, to);
  };
  // The range 1 to 0 asks for the whole job. The loop below adds nothing then, as the list is
  // empty.
  if (options.pages.isEmpty()) keep(1, 0);
  for (const QPageRanges::Range& r : options.pages.toRangeList()) keep(r.from, r.to);
  if (spans.empty()) {
    result.error = "no page of the job is in the range";
    return result;
  }
  DeviceTarget target(device, job, sources, options, report);
  if (!target.Start()) {
    result.error = "the printer cannot be started";
    return result;
  }
  // Page counts add up over the calls, while ok and error are those of the last call. A failure
  // ends the run, so its error is the one reported.
  const auto print = [&](int from, int to) {
    const PrintResult part = PrintPages(job, sources, target, from, to);
    result.ok = part.ok;
    result.error = part.error;
    result.pages += part.pages;
    return part.ok;
  };
  if (options.last_page_first) {
    // The lambda lets one return leave both loops. Spans 1-2 and 4-5 print as 5, 4, 2, 1, each
    // page by a call of its own.
    [&] {
      for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        for (int page = span->second; page >= span->first; --page)
          if (!print(page, page)) return;
    }();
  } else {
    for (const auto& [from, to] : spans)
      if (!print(from, to)) break;
  }
  target.Finish();
  return result;
}

PrintResult PrintToPdf(const std::string& path, const QPageLayout& layout, int dpi,
                       const PrintJobInput& input, const PrintSources& sources,
                       const PrintOptions& options, RasterReport* report) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  PrintResult result;
  {
    // The writer must be gone before the buffer is read below. Its resolution and layout are set
    // before the job is planned, because PageDeviceOf takes its pixel figures from them.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(dpi);
    pdf.setPageLayout(layout);
    pdf.setCreator(QStringLiteral("ORVANE"));
    const PrintJob job = PlanPrintJob(input, PageDeviceOf(pdf));
    result = PrintToDevice(&pdf, job, sources, options, report);
  }
  if (!result.ok) return result;
  std::string error;
  if (!platform::WriteFileAtomically(path, std::string_view(buffer.data().constData(),
                                                            buffer.data().size()),
                                     &error)) {
    // Pages that exist only in memory do not count as printed.
    result.ok = false;
    result.pages = 0;
    result.error = error.empty() ? "the PDF cannot be written" : error;
  }
  return result;
}

QPageLayout PageLayoutOfPaper(double width_mm, double height_mm, const QMarginsF& margins) {
  // Each side falls back on its own: a width of 0 with a height of 500 gives 420 x 500.
  const double w = std::isfinite(width_mm) && width_mm > 0 ? width_mm : 420.0;
  const double h = std::isfinite(height_mm) && height_mm > 0 ? height_mm : 297.0;
  // The size is given upright and the orientation carries the turn, so 420 x 297 is matched as 297
  // x 420 and laid out landscape. A square paper counts as portrait.
  const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyMatch);
  return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                     QPageLayout::Millimeter);
}

void PaintPreviewMargins(QPainter& p, const PrintJob& job) {
  // Sheet coordinates moved onto the printable area's origin.
  const int dx = -job.printable.left, dy = -job.printable.top;
  const QRect paper(job.paper.left + dx, job.paper.top + dy, job.paper.width(),
                    job.paper.height());
  const QRect m(job.margins.left + dx, job.margins.top + dy, job.margins.width(),
                job.margins.height());
  // Four strips that do not overlap: top and bottom take the full width, the sides only the height
  // between them. QRect's bottom() is the last row inside, hence the + 1: with margins ending at
  // 2769 and paper at 2969, the lower strip starts at 2770 and is 200 high.
  p.fillRect(QRect(paper.left(), paper.top(), paper.width(), m.top() - paper.top()), Qt::white);
  p.fillRect(QRect(paper.left(), m.bottom() + 1, paper.width(), paper.bottom() - m.bottom()),
             Qt::white);
  p.fillRect(QRect(paper.left(), m.top(), m.left() - paper.left(), m.height()), Qt::white);
  p.fillRect(QRect(m.right() + 1, m.top(), paper.right() - m.right(), m.height()), Qt::white);
  // A pen of width 0 is cosmetic in Qt and stays one pixel wide at any zoom.
  QPen pen(Qt::black, 0, Qt::DotLine);
  p.setPen(pen);
  p.drawLine(m.left(), paper.top(), m.left(), paper.bottom());
  p.drawLine(m.right() + 1, paper.top(), m.right() + 1, paper.bottom());
  p.drawLine(paper.left(), m.top(), paper.right(), m.top());
  p.drawLine(paper.left(), m.bottom() + 1, paper.right(), m.bottom() + 1);
}

RasterSettings RasterSettingsOf(int magnify, int bit_count, int memory_ratio, int auto_size,
                                int divide, int size_x, int size_y) {
  RasterSettings s;
  // The factor divides the page's pixels, so 0 and negative values become 1, the full resolution.
  s.magnify = std::max(magnify, 1);
  s.bit_count = bit_count == 24 ? 24 : 16;
  s.memory_ratio = memory_ratio;
  s.auto_size = auto_size != 0;
  s.divide = divide != 0;
  s.band_width = size_x;
  s.band_height = size_y;
  return s;
}

}  // namespace view::print
