// A print job worked out on paper: which part of the drawing goes on the
// page, at what scale, where on the sheet, over how many tiles, and the
// view transform of each page. Everything works on copies: the drawing's
// settings and the screen view are read, never written.
#pragma once

#include <string>

#include "fileio/native_drawing.h"
#include "view/canvas.h"
#include "view/view_transform.h"

namespace view::print {

// A page as the printer reports it, in device pixels. The device origin is
// the top-left corner of the printable area.
struct PageDevice {
  int dpi_x = 600, dpi_y = 600;                  // pixels per inch across and down
  int printable_width = 0, printable_height = 0;
  int paper_width = 0, paper_height = 0;         // the whole sheet
  int offset_x = 0, offset_y = 0;                // unprintable strip at the left and top
};

// The drawing's values a job starts from (copies).
struct PrintJobInput {
  fileio::PrintSettings settings;
  bool range_on = false;
  double range[4] = {0, 0, 0, 0};  // x1, y1, x2, y2
  double drawing_scale = 1.0;      // paper millimetres per drawing unit
  double paper_width = 420, paper_height = 297;  // millimetres
  double paper_left = 0, paper_top = 0;          // the sheet's top-left corner in the drawing
  ViewTransform view;              // the screen view (projection and its window)
};

// Settings as a job may use them: margins, overlap and the specified scale
// that are not finite non-negative numbers (the scale: positive) take their
// defaults. The drawing keeps what it holds.
fileio::PrintSettings UsablePrintSettings(const fileio::PrintSettings& s, double drawing_scale);

struct PrintJob {
  bool ok = false;
  std::string error;            // why the job cannot print (empty area, no page)
  fileio::PrintSettings used;   // after the job's own changes (fit, tiling, 3D)
  ViewTransform transform;      // the first page (or the only one)
  double print_scale = 1.0;     // paper millimetres per drawing unit on the sheet
  double paint_scale = 1.0;     // the drawing scale the painters use
  PixelRect paper, printable, margins;  // sheet coordinates, pixels
  double area[4] = {0, 0, 0, 0};        // print area: min x, min y, max x, max y
  bool fit_to_width = false, fit_to_height = false;
  int columns = 1, rows = 1, page_count = 1;
  double tile_origin_x = 0, tile_origin_y = 0, tile_width = 0, tile_height = 0;
  double overlap_mm = 0;        // the overlap the tiles really use
  int dpi_x = 0, dpi_y = 0;
  // A 3D view printed turned a quarter turns its projected picture: the
  // drafter would turn the model about its vertical axis before projecting
  // it, another view of it, mostly outside the window that is printed. The
  // job is then worked out on the page turned a quarter (paper, printable
  // area, margins and transform in that frame, the picture's left edge the
  // page's top) and its target turns what it paints onto the page.
  bool picture_turned = false;
  int page_width = 0, page_height = 0;  // the device's printable area, pixels
};

// Largest number of tiles across or down a job makes.
inline constexpr int kMaxTilesPerSide = 100;

PrintJob PlanPrintJob(const PrintJobInput& input, const PageDevice& page);

// The transform of page `page` (from 1): the tile's window when tiling.
ViewTransform PageTransform(const PrintJob& job, int page);
// Column and row of a page (from 1) of the tile grid, pages left to right
// then top to bottom.
void TileOfPage(const PrintJob& job, int page, int* column, int* row);

// ---- Raster pages: painted into images of at most one band at a time.

struct RasterSettings {
  int magnify = 1;          // printer pixels per image pixel
  int bit_count = 16;       // 24, else 16
  int memory_ratio = 50;    // percent of the free memory an image may take
  bool auto_size = true;
  bool divide = true;       // bands
  int band_width = 4096, band_height = 4096;
};

struct RasterPlan {
  bool raster = false;      // false: print directly (the image could not be made)
  bool banded = false;
  int band_width = 0, band_height = 0;  // pixels of one band (banded)
  int columns = 1, rows = 1;            // bands across and down
  int magnify = 1;                      // whole page: printer pixels per image pixel
  bool magnify_grew = false;            // the memory budget forced a coarser image
  int image_width = 0, image_height = 0;
};

// Smallest side a band is halved to before the job gives up on images.
inline constexpr int kMinBandSide = 256;

// `can_allocate(w, h)` says whether an image of that size can be made;
// `free_bytes` is the free memory the budget is a share of.
template <class CanAllocate>
RasterPlan PlanRaster(const RasterSettings& s, int width, int height, long long free_bytes,
                      CanAllocate can_allocate);

// The budget of a whole-page image in bytes; never below one page of
// one-pixel-per-16-printer-pixels, so the magnify loop always ends.
long long RasterBudget(int memory_ratio, long long free_bytes);
// Printer pixels per image pixel so that the page image fits the budget.
int RasterMagnify(int width, int height, int bytes_per_pixel, long long budget);

// The free memory the print's budgets are a share of.
inline constexpr long long kPrintFreeBytes = 1LL << 31;

// The page's transform drawn `m` device pixels to a pixel of a picture of
// width x height pixels: its scales divided by m, its units per pixel
// times m.
ViewTransform InCoarserPixels(const ViewTransform& page, int m, int width, int height);

// The bytes a cell of the Z buffer's print takes: its depth, its colour and
// its pixel of the picture handed to the page.
inline constexpr int kZBufferPrintCellBytes = 2 + 4 + 4;
// Device pixels per Z-buffer cell side for a picture of width x height
// device pixels: `setting` ("nZbufPrintPixel", at least 1), grown until
// the cells take no more than `budget` bytes.
int ZBufferPrintCell(int setting, int width, int height, long long budget);

// The band (i across, j down) of a banded page: its window in the drawing.
void BandWindow(const ViewTransform& page, const RasterPlan& plan, int i, int j,
                ViewTransform* band);

template <class CanAllocate>
RasterPlan PlanRaster(const RasterSettings& s, int width, int height, long long free_bytes,
                      CanAllocate can_allocate) {
  RasterPlan plan;
  const int bytes = s.bit_count == 24 ? 3 : 2;
  if (width <= 0 || height <= 0) return plan;
  if (s.divide && s.band_width < width && s.band_height < height) {
    int bw = s.band_width, bh = s.band_height;
    while (bw >= kMinBandSide && bh >= kMinBandSide) {
      if (can_allocate(bw, bh)) {
        plan.raster = plan.banded = true;
        plan.band_width = plan.image_width = bw;
        plan.band_height = plan.image_height = bh;
        plan.columns = width / bw + 1;
        plan.rows = height / bh + 1;
        return plan;
      }
      bw /= 2;
      bh /= 2;
    }
    return plan;
  }
  int m = s.magnify < 1 ? 1 : s.magnify;
  if (s.auto_size) {
    m = RasterMagnify(width, height, bytes, RasterBudget(s.memory_ratio, free_bytes));
    plan.magnify_grew = m > 1;
  }
  plan.magnify = m;
  plan.image_width = width / m;
  plan.image_height = height / m;
  plan.raster = plan.image_width > 0 && plan.image_height > 0 &&
                can_allocate(plan.image_width, plan.image_height);
  return plan;
}

}  // namespace view::print
