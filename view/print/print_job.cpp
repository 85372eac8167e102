/*
 * Plans how a drawing lands on paper. PlanPrintJob cleans the settings, builds the paper,
 * printable and margin rectangles, finds the area and scale, decides on tiles and finally places
 * the window; a failed check returns early with an error text. PageTransform then shifts the
 * planned window for each tile, and the raster functions choose a memory budget, coarser pixels
 * and band windows. Drawing y grows upwards while pixels count downwards, so moving down the page
 * means subtracting from m_WinYMax.
 */
#include "view/print/print_job.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace view::print {
namespace {

constexpr double kMmPerInch = 25.4;

// Zero is a valid length but not a valid scale, because scales end up as divisors.
bool UsableLength(double v) { return std::isfinite(v) && v >= 0; }
bool UsableScale(double v) { return std::isfinite(v) && v > 0; }

// Millimetres on paper to device pixels, truncated toward zero.
// Lengths beyond any page are held to a billion pixels.
int MmToPixels(double mm, int dpi) {
  const double px = dpi * mm / kMmPerInch;
  // The negated comparisons also catch NaN, which gives 0, and they keep the cast below within int
  // range. For example 10 mm at 600 dpi is 236.2, so 236 pixels.
  if (!(px < 1e9)) return px > 0 ? 1000000000 : 0;
  if (!(px > -1e9)) return -1000000000;
  return static_cast<int>(px);
}

// Truncates a pixel count that may be beyond int range.
long long TruncPixels(double v) {
  // Positive infinity becomes 2^40, large enough to count as bigger than the paper yet far from
  // overflowing in TileCount; NaN becomes 0.
  if (!std::isfinite(v)) return v > 0 ? (1LL << 40) : 0;
  if (v > 1e15) return 1LL << 40;
  if (v < -1e15) return -(1LL << 40);
  return static_cast<long long>(v);
}

// Counts the tiles from `start` by `step` until `extent` is reached.
int TileCount(int start, int step, long long extent) {
  // The count begins at the unprintable offset, not at 0: start 100, step 4000 and extent 9000
  // pass through 4100, 8100 and 12100, so 3 tiles. The cap ends the loop for a huge extent, and an
  // extent already reached still gives one tile.
  int n = 0;
  long long x = start;
  while (x < extent && n < kMaxTilesPerSide) {
    x += step;
    ++n;
  }
  return std::max(n, 1);
}

// Centre and size are derived from the four edges, so this has to run after the last change to an
// edge.
void CompleteCentre(ViewTransform* t) {
  t->m_WinCenterX = (t->m_WinXMin + t->m_WinXMax) / 2;
  t->m_WinCenterY = (t->m_WinYMin + t->m_WinYMax) / 2;
  t->m_WinWidth = t->m_WinXMax - t->m_WinXMin;
  t->m_WinHeight = t->m_WinYMax - t->m_WinYMin;
}

// The clip window as the margin rectangle seen through the window.
void ClipFromWindow(const PrintJob& job, ViewTransform* t) {
  const double ux = t->m_UnitsPerPixelX, uy = t->m_UnitsPerPixelY;
  // A left margin at pixel 300 with the printable area starting at 100, at 0.5 units per pixel,
  // puts the clip edge 100 units inside the window. Margins narrower than the unprintable strip
  // put it outside.
  t->m_ClipXMin = t->m_WinXMin + (job.margins.left - job.printable.left) * ux;
  t->m_ClipYMax = t->m_WinYMax - (job.margins.top - job.printable.top) * uy;
  t->m_ClipXMax = t->m_ClipXMin + job.margins.width() * ux;
  t->m_ClipYMin = t->m_ClipYMax - job.margins.height() * uy;
}

// The window from a placed clip window: the margin rectangle's offset
// inside the printable area, then the printable size.
void WindowFromClip(const PrintJob& job, ViewTransform* t) {
  const double ux = t->m_UnitsPerPixelX, uy = t->m_UnitsPerPixelY;
  // The inverse of ClipFromWindow for the left and top edges only; the caller adds the right and
  // bottom from the printable size.
  t->m_WinXMin = t->m_ClipXMin - (job.margins.left - job.printable.left) * ux;
  t->m_WinYMax = t->m_ClipYMax + (job.margins.top - job.printable.top) * uy;
}

// Needs the units per pixel, the rectangles and job.area to be final, as it derives both window
// and clip from them.
void Place(PrintJob& job, ViewTransform* t) {
  const fileio::PrintSettings& s = job.used;
  const double ux = t->m_UnitsPerPixelX, uy = t->m_UnitsPerPixelY;
  const double rw = job.printable.width(), rh = job.printable.height();
  const double mw = job.margins.width(), mh = job.margins.height();
  const double xmin = job.area[0], ymin = job.area[1], xmax = job.area[2], ymax = job.area[3];
  const double w = xmax - xmin, h = ymax - ymin;
  const int p = s.align_position >= 0 && s.align_position <= 8 ? s.align_position : 0;
  // The position numbers a 3 by 3 grid row by row from the top left: 5 is row 1, column 2, the
  // middle of the right side.
  const int row = p / 3, column = p % 3;
  if (s.align_reference == 0) {
    // Aligned to the sheet: the area's edges on the paper's edges.
    const double ox = job.printable.left, oy = job.printable.top;
    const double rx = job.paper.right - job.printable.right;
    const double ry = job.paper.bottom - job.printable.bottom;
    // The area's top lies on the paper's edge, but the window begins where printing can, so it
    // starts oy pixels lower.
    if (row == 0) t->m_WinYMax = ymax - oy * uy;
    else if (row == 1) t->m_WinYMax = ymax - (h - rh * uy) / 2;
    else t->m_WinYMax = ymin + ry * uy + rh * uy;
    if (column == 0) t->m_WinXMin = xmin + ox * ux;
    else if (column == 1) t->m_WinXMin = xmin + (w - rw * ux) / 2;
    else t->m_WinXMin = xmax - rx * ux - rw * ux;
    t->m_WinXMax = t->m_WinXMin + rw * ux;
    t->m_WinYMin = t->m_WinYMax - rh * uy;
    ClipFromWindow(job, t);
  } else {
    // The margin rectangle in drawing units; in the cases below this size is lined up with the
    // area, and the window follows from it.
    double cw = mw * ux, ch = mh * uy;
    if (s.scale_mode == 1) {
      // Fitted into the margins: the clip window is the area, widened to
      // the margins along the side that did not limit the scale.
      if (job.fit_to_width) cw = w;
      else ch = h;
    }
    if (row == 0) t->m_ClipYMax = ymax;
    else if (row == 1) t->m_ClipYMax = ymax - (h - ch) / 2;
    else t->m_ClipYMax = ymin + ch;
    if (column == 0) t->m_ClipXMin = xmin;
    else if (column == 1) t->m_ClipXMin = xmin + (w - cw) / 2;
    else t->m_ClipXMin = xmax - cw;
    t->m_ClipXMax = t->m_ClipXMin + cw;
    t->m_ClipYMin = t->m_ClipYMax - ch;
    WindowFromClip(job, t);
    t->m_WinXMax = t->m_WinXMin + rw * ux;
    t->m_WinYMin = t->m_WinYMax - rh * uy;
  }
  CompleteCentre(t);
}

// The page as a picture turned onto it a quarter sees it: the picture's
// point (x, y) is the page's (page width - y, x) in the printable areas'
// frames, so the page's top strip is the picture's left one and its right
// strip the picture's top one.
PageDevice TurnedAQuarter(const PageDevice& p) {
  // Paper smaller than its own offset plus printable size is enlarged, so the right strip computed
  // below cannot be negative.
  const int paper_w = std::max(p.paper_width, p.offset_x + p.printable_width);
  const int paper_h = std::max(p.paper_height, p.offset_y + p.printable_height);
  PageDevice t;
  t.dpi_x = p.dpi_y;
  t.dpi_y = p.dpi_x;
  t.printable_width = p.printable_height;
  t.printable_height = p.printable_width;
  t.paper_width = paper_h;
  t.paper_height = paper_w;
  t.offset_x = p.offset_y;
  // The page's right strip becomes the top one: paper 4960 wide, offset 100 and printable 4700
  // leave 160.
  t.offset_y = paper_w - p.offset_x - p.printable_width;
  return t;
}

// The margins, which belong to the paper, seen from the turned picture.
void TurnMarginsAQuarter(fileio::PrintSettings* s) {
  // All four are read first, because each assignment below overwrites a value another one needs.
  const double left = s->margin_left, top = s->margin_top, right = s->margin_right,
               bottom = s->margin_bottom;
  s->margin_left = top;
  s->margin_top = right;
  s->margin_right = bottom;
  s->margin_bottom = left;
}

}  // namespace

fileio::PrintSettings UsablePrintSettings(const fileio::PrintSettings& in, double drawing_scale) {
  fileio::PrintSettings s = in;
  for (double* v : {&s.margin_bottom, &s.margin_left, &s.margin_right, &s.margin_top, &s.overlap})
    if (!UsableLength(*v)) *v = 0;
  // The fallback is taken without a check, so the caller must pass a usable drawing_scale, as
  // PlanPrintJob does.
  if (!UsableScale(s.specified_scale)) s.specified_scale = drawing_scale;
  if (s.color_mode < 0 || s.color_mode > 2) s.color_mode = 0;
  if (s.scale_mode < 0 || s.scale_mode > 2) s.scale_mode = 0;
  if (s.align_position < 0 || s.align_position > 8) s.align_position = 0;
  // Place and the fit below only tell 0 from the rest, so other values are folded into 1.
  if (s.align_reference != 0) s.align_reference = 1;
  return s;
}

PrintJob PlanPrintJob(const PrintJobInput& input, const PageDevice& device) {
  PrintJob job;
  const double drawing_scale = UsableScale(input.drawing_scale) ? input.drawing_scale : 1.0;
  job.used = UsablePrintSettings(input.settings, drawing_scale);
  fileio::PrintSettings& s = job.used;
  if (device.dpi_x <= 0 || device.dpi_y <= 0 || device.printable_width <= 0 ||
      device.printable_height <= 0) {
    job.error = "no printable page";
    return job;
  }
  // Page size stays in the device's own orientation, while the rectangles and dpi below follow the
  // turned picture.
  job.page_width = device.printable_width;
  job.page_height = device.printable_height;
  // Only views other than the plan are turned as a finished picture; a plan view is turned through
  // the drafter angle instead.
  job.picture_turned = s.rotate90 && input.view.m_nProjection != kPlan2D;
  // s refers to job.used, so the job carries the turned margins from here on. This must come
  // before they are converted to pixels.
  if (job.picture_turned) TurnMarginsAQuarter(&s);
  const PageDevice page = job.picture_turned ? TurnedAQuarter(device) : device;
  job.dpi_x = page.dpi_x;
  job.dpi_y = page.dpi_y;
  const int paper_w = std::max(page.paper_width, page.offset_x + page.printable_width);
  const int paper_h = std::max(page.paper_height, page.offset_y + page.printable_height);
  job.paper = {0, 0, paper_w, paper_h};
  job.printable = {page.offset_x, page.offset_y, page.offset_x + page.printable_width,
                   page.offset_y + page.printable_height};
  job.margins = job.printable;
  if (s.margins_on) {
    // Margins count from the paper's edges, not from the printable area, so they may reach into
    // the unprintable strip.
    job.margins = {MmToPixels(s.margin_left, page.dpi_x), MmToPixels(s.margin_top, page.dpi_y),
                   paper_w - MmToPixels(s.margin_right, page.dpi_x),
                   paper_h - MmToPixels(s.margin_bottom, page.dpi_y)};
    if (job.margins.empty()) {
      job.error = "the margins leave no room on the paper";
      return job;
    }
  }

  // The print area: the range, else the sheet.
  double x1, y1, x2, y2;
  if (input.range_on) {
    x1 = input.range[0], y1 = input.range[1], x2 = input.range[2], y2 = input.range[3];
  } else {
    // The paper size is divided by the scale to get drawing units: 420 at a scale of 0.01 covers
    // 42000. paper_top is the upper edge, so the height is subtracted.
    x1 = input.paper_left;
    x2 = input.paper_left + input.paper_width / drawing_scale;
    y1 = input.paper_top;
    y2 = input.paper_top - input.paper_height / drawing_scale;
  }
  // The range may name its corners in either order; from here on the minimum comes first.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);

  ViewTransform& t = job.transform;
  t = input.view;
  // Printed turned by 90 degrees through the drafter, else with it off.
  t.m_bDrafter = 0;
  t.m_DraftAngle = 0;
  t.m_nDraftMode = 0;
  t.m_DraftCos = 0;
  t.m_DraftSin = 0;
  if (s.rotate90 && !job.picture_turned) {
    t.m_bDrafter = 1;
    t.m_DraftAngle = 90.0;
    t.m_DraftCos = 0.0;
    t.m_DraftSin = 1.0;
    // Turning changes which corners are the extremes, so all four are turned and their bounding
    // box becomes the area in view coordinates.
    const double cx[4] = {x1, x2, x2, x1}, cy[4] = {y1, y1, y2, y2};
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    for (int i = 0; i < 4; ++i) {
      double u, v;
      t.RotateToView(cx[i], cy[i], &u, &v);
      if (i == 0 || u < minx) minx = u;
      if (i == 0 || u > maxx) maxx = u;
      if (i == 0 || v < miny) miny = v;
      if (i == 0 || v > maxy) maxy = v;
    }
    x1 = minx, y1 = miny, x2 = maxx, y2 = maxy;
  }
  if (t.m_nProjection != kPlan2D) {
    // A 3D view prints what it shows, fitted into the margins.
    x1 = input.view.m_WinXMin, x2 = input.view.m_WinXMax;
    y1 = input.view.m_WinYMin, y2 = input.view.m_WinYMax;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // These overwrite the user's choices in job.used. Scale mode 1 also switches split output off
    // further down.
    s.scale_mode = 1;
    s.align_reference = 1;
    s.reduced_mode = 0;
  }
  job.area[0] = x1, job.area[1] = y1, job.area[2] = x2, job.area[3] = y2;
  const double w = x2 - x1, h = y2 - y1;
  // Written as negations so that NaN is refused as well.
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
    job.error = "the print area is empty";
    return job;
  }

  t.SetScreenRect(0, 0, page.printable_width, page.printable_height);
  switch (s.scale_mode) {
    case 1: {
      const PixelRect& room = s.align_reference == 0 ? job.paper : job.margins;
      // The smaller ratio wins so that the whole area fits: 400 by 200 units in 4000 by 3000
      // pixels give 10 and 15, so 10 is used and the width is the limiting side. Place relies on
      // fit_to_width to know which side to widen.
      const double sx = room.width() / w, sy = room.height() / h;
      if (sx < sy) {
        t.m_ScaleX = t.m_ScaleY = sx;
        job.fit_to_width = true;
      } else {
        t.m_ScaleX = t.m_ScaleY = sy;
        job.fit_to_height = true;
      }
      job.print_scale = t.m_ScaleX * kMmPerInch / page.dpi_x;
      break;
    }
    default: {
      const double scale = s.scale_mode == 2 ? s.specified_scale : drawing_scale;
      t.m_ScaleX = page.dpi_x * scale / kMmPerInch;
      t.m_ScaleY = page.dpi_y * scale / kMmPerInch;
      job.print_scale = scale;
      break;
    }
  }
  // Checked before the reciprocals below, which a zero scale would make infinite.
  if (!(t.m_ScaleX > 0) || !std::isfinite(t.m_ScaleX) || !(t.m_ScaleY > 0) ||
      !std::isfinite(t.m_ScaleY)) {
    job.error = "the print scale is not usable";
    return job;
  }
  t.m_UnitsPerPixelX = 1 / t.m_ScaleX;
  t.m_UnitsPerPixelY = 1 / t.m_ScaleY;
  job.paint_scale = s.reduced_mode == 1 ? drawing_scale : job.print_scale;

  // Tiles.
  if (s.scale_mode == 1) s.split_output = 0;
  job.overlap_mm = s.overlap;
  if (s.split_output) {
    // Held as long long, since a large area at a large scale can exceed the int range.
    const long long wpx = TruncPixels(w * page.dpi_x * job.print_scale / kMmPerInch);
    const long long hpx = TruncPixels(h * page.dpi_y * job.print_scale / kMmPerInch);
    // Compared with the whole paper, not the printable area, so an area that fits the sheet is not
    // split even if its edges fall in the unprintable strip.
    if (job.paper.width() >= wpx && job.paper.height() >= hpx) {
      s.split_output = 0;
    } else {
      // An overlap as wide as the printable area would never advance: it
      // is held to half the smaller side.
      int ov = MmToPixels(s.overlap, page.dpi_x);
      const int limit = std::min(page.printable_width, page.printable_height) / 2;
      if (ov > limit) {
        ov = limit;
        // The reduced overlap is written back in millimetres because PageTransform steps by
        // overlap_mm, which must match the step counted here.
        job.overlap_mm = ov * kMmPerInch / page.dpi_x;
      }
      job.columns = TileCount(page.offset_x, page.printable_width - ov, wpx);
      job.rows = TileCount(page.offset_y, page.printable_height - ov, hpx);
      if (job.columns == 1 && job.rows == 1) {
        s.split_output = 0;
      } else {
        // Tiles run from the area's top left corner, and each one uses the full printable area, so
        // alignment and margins are overridden.
        s.align_reference = 0;
        s.align_position = 0;
        job.margins = job.printable;
      }
    }
  }
  if (!s.split_output) job.columns = job.rows = 1;

  Place(job, &t);
  if (s.split_output) {
    // Taken after Place, which has just put the window at the first tile.
    job.tile_origin_x = t.m_WinXMin;
    job.tile_origin_y = t.m_WinYMax;
    job.tile_width = std::fabs(t.m_WinXMax - t.m_WinXMin);
    job.tile_height = std::fabs(t.m_WinYMax - t.m_WinYMin);
  }
  job.page_count = job.columns * job.rows;
  job.ok = true;
  return job;
}

void TileOfPage(const PrintJob& job, int page, int* column, int* row) {
  // Pages count from 1 and fill a row before the next: with 3 columns, page 5 is column 1, row 1.
  // Numbers out of range go to the nearest page.
  const int i = std::clamp(page, 1, std::max(job.page_count, 1)) - 1;
  *column = i % std::max(job.columns, 1);
  *row = i / std::max(job.columns, 1);
}

ViewTransform PageTransform(const PrintJob& job, int page) {
  ViewTransform t = job.transform;
  if (!job.used.split_output || job.page_count <= 1) return t;
  int c, r;
  TileOfPage(job, page, &c, &r);
  // Paper millimetres to drawing units: 5 mm at a scale of 0.01 is 500 units. Neighbouring tiles
  // share a strip this wide.
  const double ovw = job.overlap_mm / job.print_scale;
  t.m_WinXMin = job.tile_origin_x + c * (job.tile_width - ovw);
  t.m_WinYMax = job.tile_origin_y - r * (job.tile_height - ovw);
  t.m_WinXMax = t.m_WinXMin + job.tile_width;
  t.m_WinYMin = t.m_WinYMax - job.tile_height;
  // The clip window and centre still describe the first tile, so both are rebuilt from the moved
  // edges.
  ClipFromWindow(job, &t);
  CompleteCentre(&t);
  return t;
}

long long RasterBudget(int memory_ratio, long long free_bytes) {
  const long long ratio = std::clamp(memory_ratio, 1, 100);
  // Dividing first keeps the product from overflowing. The result never falls below 1 MiB, which
  // RasterMagnify relies on to come to an end.
  const long long budget = free_bytes > 0 ? free_bytes / 100 * ratio : 0;
  return std::max(budget, 1LL << 20);
}

int RasterMagnify(int width, int height, int bytes_per_pixel, long long budget) {
  // Finds the smallest divisor that brings the picture below the budget: 4000 by 3000 at 4 bytes
  // is 48 million, so a budget of 20 million gives 2, with 12 million. The budget must be above 0,
  // or the loop would not end even once the size reaches 0.
  int m = 1;
  while (budget <= static_cast<long long>(width / m) * (height / m) * bytes_per_pixel) ++m;
  return m;
}

ViewTransform InCoarserPixels(const ViewTransform& page, int m, int width, int height) {
  ViewTransform t = page;
  t.SetScreenRect(0, 0, width, height);
  // Each pixel covers m times as much of the drawing, so scale and units change in opposite
  // directions. Width and height are used as passed, not divided by m here.
  t.m_ScaleX /= m;
  t.m_ScaleY /= m;
  t.m_UnitsPerPixelX *= m;
  t.m_UnitsPerPixelY *= m;
  return t;
}

int ZBufferPrintCell(int setting, int width, int height, long long budget) {
  // At least 1, since the cell size is a divisor below. The setting is only ever made coarser, not
  // finer.
  int cell = std::max(setting, 1);
  if (width <= 0 || height <= 0) return cell;
  // The renderer keeps one cell more than the picture's width and height.
  const auto bytes = [&](int c) {
    // Widened before multiplying, so a large page with small cells does not overflow int.
    return (static_cast<long long>(width / c) + 1) * (static_cast<long long>(height / c) + 1) *
           kZBufferPrintCellBytes;
  };
  while (bytes(cell) > budget && cell <= std::max(width, height)) ++cell;
  // The search stops at one more than the longer side, where a single cell is left, even if that
  // still exceeds the budget.
  return cell;
}

void BandWindow(const ViewTransform& page, const RasterPlan& plan, int i, int j,
                ViewTransform* band) {
  *band = page;
  // Each band spans a fixed number of page pixels, so neighbouring windows meet without a gap; i
  // counts to the right and j downwards from the top.
  const double bw = plan.band_width * page.m_UnitsPerPixelX;
  const double bh = plan.band_height * page.m_UnitsPerPixelY;
  band->SetScreenRect(0, 0, plan.band_width, plan.band_height);
  band->m_WinXMin = page.m_WinXMin + i * bw;
  band->m_WinYMax = page.m_WinYMax - j * bh;
  band->m_WinXMax = band->m_WinXMin + bw;
  band->m_WinYMin = band->m_WinYMax - bh;
  // Only what the page's clip window lets through.
  band->m_ClipXMin = std::max(band->m_WinXMin, page.m_ClipXMin);
  // A band wholly outside the clip window ends with its minimum above its maximum: band 0 to 100
  // against clip 150 to 300 gives 150 and 100.
  band->m_ClipXMax = std::min(band->m_WinXMax, page.m_ClipXMax);
  band->m_ClipYMin = std::max(band->m_WinYMin, page.m_ClipYMin);
  band->m_ClipYMax = std::min(band->m_WinYMax, page.m_ClipYMax);
  CompleteCentre(band);
}

}  // namespace view::print
