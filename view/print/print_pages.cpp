#include "view/print/print_pages.h"

#include <algorithm>
#include <array>

#include "document/orvane_doc.h"
#include "document/output_color.h"
#include "fileio/linked_file_cache.h"
#include "view/paint_pass.h"
#include "view/render/primitive_painter.h"

namespace view::print {

PrintJobInput MakePrintJobInput(const document::COrvaneDoc& doc,
                                const fileio::DrawingSettings& settings,
                                const ViewTransform& view) {
  PrintJobInput in;
  const document::PageSettings& page = doc.page_settings();
  in.settings = settings.print;
  in.range_on = settings.print_range_on != 0;
  std::copy(settings.print_range, settings.print_range + 4, in.range);
  in.drawing_scale = page.drawing_scale;
  in.paper_width = page.paper_width;
  in.paper_height = page.paper_height;
  in.paper_left = page.paper_origin_x;
  in.paper_top = page.paper_origin_y;
  in.view = view;
  return in;
}

namespace {

// A 3D view shown with hidden surfaces removed prints through the display's
// own renderer, which the pass then runs in place of the wires: the Z
// buffer in cells of the print's cell size, in the print's colours.
void PrintHiddenSurfaces(const PrintSources& sources, const ViewTransform& t,
                         const DrawingTables& tables, Display3DHooks* hooks) {
  const Display3DHooks& d = sources.display3d;
  if (d.zbuffer && d.print_zbuffer) {
    hooks->zbuffer = 1;
    hooks->render_zbuffer = [&sources, &t, &tables](Canvas& canvas, CancelSource*) {
      const int width = static_cast<int>(std::max(0.0, t.m_ScrWidth));
      const int height = static_cast<int>(std::max(0.0, t.m_ScrHeight));
      const int cell =
          ZBufferPrintCell(sources.zbuffer_cell, width, height, sources.zbuffer_budget);
      ViewTransform cells = InCoarserPixels(t, cell, width / cell, height / cell);
      std::array<ColorValue, 256> colours{};
      for (std::size_t i = 0; i < colours.size() && i < tables.colors.size(); ++i)
        colours[i] = tables.colors[i].screen;
      return sources.display3d.print_zbuffer(canvas, cells, cell, colours.data());
    };
  } else if (d.hidden_line && d.print_hidden_line) {
    hooks->hidden_line = 1;
    hooks->render_hidden_line = [&sources, &t](Canvas& canvas, CancelSource*) {
      return sources.display3d.print_hidden_line(canvas, t);
    };
  }
}

}  // namespace

void PaintPrintPage(const PrintJob& job, const PrintSources& sources, const ViewTransform& t,
                    Canvas& canvas, const text::TextMeasurer* measurer) {
  const fileio::PrintSettings& s = job.used;
  // The tables of the print: a copy, so the drawing's own colour table,
  // scale and print modes are never touched.
  DrawingTables tables = DrawingTables::FromDocument(*sources.doc);
  // Each colour draws in the colour it prints in for the output colour mode.
  for (DrawingColor& c : tables.colors)
    c.screen = document::OutputColorOf(c.print, s.color_mode);
  tables.drawing_scale = job.paint_scale;
  tables.color_mode = s.color_mode;
  tables.pen_width_by_color = s.widths_by_color;
  PrimitivePainter painter(*sources.app, t, tables);
  if (const PrimitivePainter* screen = sources.screen_painter) {
    painter.document = screen->document;
    painter.linked_files = screen->linked_files;
    painter.light_table = screen->light_table;
    painter.text_fields = screen->text_fields;
    painter.record_extents = screen->record_extents;
  } else {
    // Without a view the drawing's blocks and the program's caches of
    // symbol and overlay drawings serve.
    painter.document = sources.doc;
    painter.linked_files = sources.app->referenced_drawings();
  }
  painter.text_measurer = measurer;
  if (sources.install_renderers) sources.install_renderers(painter);
  painter.kinds = KindFlags::FromSettings(sources.app->paint_settings());
  painter.device_line_work = s.printer_settings == 1 ? 1 : 0;
  // Pens with the exact colours of the print, the screen's again after.
  DeleteColorPens();
  sources.app->FillProgramPens(true);
  DrawOverlays(painter, *sources.doc, canvas);
  {
    PaintPass pass(painter, *sources.doc, canvas);
    pass.skip_locked_on_printer = s.locked_not_printed != 0;
    if (t.m_nProjection != kPlan2D) PrintHiddenSurfaces(sources, t, tables, &pass.display3d);
    while (pass.Run(nullptr) == PaintPass::State::kRunning) {
    }
  }
  canvas.Flush();
  DeleteColorPens();
  sources.app->FillProgramPens(false);
}

void PageTarget::PaintPage(const PrintJob& job, const PrintSources& sources, int page,
                           Canvas& canvas) {
  PaintPrintPage(job, sources, PageTransform(job, page), canvas, measurer());
}

bool PagesOfJob(const PrintJob& job, int* from, int* to) {
  if (*to < 1 || *to > job.page_count) *to = job.page_count;
  *from = std::max(*from, 1);
  return *from <= *to;
}

PrintResult PrintPages(const PrintJob& job, const PrintSources& sources, PageTarget& target,
                       int from, int to) {
  PrintResult result;
  if (!job.ok) {
    result.error = job.error;
    return result;
  }
  if (!PagesOfJob(job, &from, &to)) {
    result.error = "no page of the job is in the range";
    return result;
  }
  for (int page = from; page <= to; ++page) {
    Canvas* canvas = target.BeginPage(page);
    if (canvas == nullptr) {
      result.error = "the page cannot be started";
      return result;
    }
    target.PaintPage(job, sources, page, *canvas);
    fileio::PageFieldContext fields = sources.fields;
    fields.page = page;
    std::vector<HeaderFooterLine> lines;
    if (sources.settings != nullptr)
      // On the page as the device has it, also under a turned picture.
      lines = LayOutHeaderFooter(*sources.settings, fields, job.page_width, job.page_height,
                                 job.picture_turned ? job.dpi_x : job.dpi_y);
    if (!target.EndPage(page, lines)) {
      result.error = "the page cannot be written";
      return result;
    }
    ++result.pages;
  }
  result.ok = true;
  return result;
}

}  // namespace view::print
