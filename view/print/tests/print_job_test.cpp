#include "view/print/print_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace view::print {
namespace {

// A4 portrait at 254 dpi (10 pixels per millimetre) with 5 mm unprintable
// strips all round.
PageDevice A4Portrait() {
  PageDevice p;
  p.dpi_x = p.dpi_y = 254;
  p.paper_width = 2100;
  p.paper_height = 2970;
  p.offset_x = p.offset_y = 50;
  p.printable_width = 2000;
  p.printable_height = 2870;
  return p;
}

// A drawing at scale 1 (one unit a millimetre) on A4 portrait paper whose
// top-left corner is (0, 297).
PrintJobInput A4Drawing() {
  PrintJobInput in;
  in.drawing_scale = 1.0;
  in.paper_width = 210;
  in.paper_height = 297;
  in.paper_left = 0;
  in.paper_top = 297;
  return in;
}

int ToPixelX(const ViewTransform& t, double x, double y) {
  int px, py;
  t.WorldToScreen(x, y, &px, &py, 1);
  return px;
}
int ToPixelY(const ViewTransform& t, double x, double y) {
  int px, py;
  t.WorldToScreen(x, y, &px, &py, 1);
  return py;
}

TEST(PrintJob, DrawingScaleMapsMillimetresToPaper) {
  struct Case {
    double scale;
    double length;  // drawing units that make 100 mm
  } cases[] = {{1.0, 100.0}, {0.01, 10000.0}, {0.5, 200.0}};
  for (const Case& c : cases) {
    PrintJobInput in = A4Drawing();
    in.drawing_scale = c.scale;
    in.paper_width = 210;
    in.paper_height = 297;
    in.paper_top = 297 / c.scale;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok) << job.error;
    EXPECT_EQ(job.page_count, 1);
    const ViewTransform& t = job.transform;
    // The paper's top-left corner sits on the sheet's corner, 50 pixels
    // before the printable area.
    EXPECT_EQ(ToPixelX(t, 0, 297 / c.scale), -50) << c.scale;
    EXPECT_EQ(ToPixelY(t, 0, 297 / c.scale), -50) << c.scale;
    const double y = 150 / c.scale;
    EXPECT_NEAR(ToPixelX(t, c.length, y) - ToPixelX(t, 0, y), 1000, 1) << c.scale;
    EXPECT_NEAR(ToPixelY(t, 0, 0) - ToPixelY(t, 0, c.length), 1000, 1) << c.scale;
    // Reduced mode keeps the drawing scale for the painters.
    EXPECT_DOUBLE_EQ(job.paint_scale, c.scale);
  }
}

TEST(PrintJob, FitChoosesTheLimitingSideAndTieIsHeight) {
  struct Case {
    double range[4];
    bool width_limited;
    double scale_px;  // pixels per unit
  } cases[] = {
      {{0, 0, 2000, 1000}, true, 1.0},     // wide on portrait: width-limited
      {{0, 0, 100, 2870}, false, 1.0},     // tall: height-limited
      {{0, 0, 2000, 2870}, false, 1.0},    // same ratio as the room: a tie
  };
  for (const Case& c : cases) {
    PrintJobInput in = A4Drawing();
    in.settings.scale_mode = 1;
    in.settings.align_reference = 1;
    in.range_on = true;
    std::copy(c.range, c.range + 4, in.range);
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(job.fit_to_width, c.width_limited);
    EXPECT_EQ(job.fit_to_height, !c.width_limited);
    EXPECT_NEAR(job.transform.m_ScaleX, c.scale_px, 1e-9);
  }
}

TEST(PrintJob, FitIntoMarginsPlacesTheSlackByAlignmentRowAndColumn) {
  // 20 mm margins: the room is 1700 x 2570 pixels from (200, 200).
  PrintJobInput in = A4Drawing();
  in.settings.scale_mode = 1;
  in.settings.align_reference = 1;
  in.settings.margins_on = 1;
  in.settings.margin_left = in.settings.margin_right = 20;
  in.settings.margin_top = in.settings.margin_bottom = 20;
  in.range_on = true;
  const double area[4] = {0, 0, 1700, 850};  // width-limited at 1 pixel per unit
  std::copy(area, area + 4, in.range);
  struct Case {
    int position;
    int top_pixel;  // device y of the area's top edge
  } cases[] = {{0, 150}, {3, 150 + (2570 - 850) / 2}, {6, 150 + 2570 - 850}};
  for (const Case& c : cases) {
    in.settings.align_position = c.position;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_TRUE(job.fit_to_width);
    EXPECT_EQ(ToPixelY(job.transform, 0, 850), c.top_pixel) << c.position;
    EXPECT_EQ(ToPixelX(job.transform, 0, 850), 150) << c.position;
  }
  // A height-limited area leaves its slack across: the column places it.
  const double tall[4] = {0, 0, 850, 2570};
  std::copy(tall, tall + 4, in.range);
  struct ColumnCase {
    int position;
    int left_pixel;  // device x of the area's left edge
  } columns[] = {{0, 150}, {1, 150 + (1700 - 850) / 2}, {2, 150 + 1700 - 850}};
  for (const ColumnCase& c : columns) {
    in.settings.align_position = c.position;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_TRUE(job.fit_to_height);
    EXPECT_EQ(ToPixelX(job.transform, 0, 2570), c.left_pixel) << c.position;
    EXPECT_EQ(ToPixelY(job.transform, 0, 2570), 150) << c.position;
  }
}

TEST(PrintJob, AlignedToPaperCentreAndBottomRight) {
  PrintJobInput in = A4Drawing();
  in.range_on = true;
  const double area[4] = {0, 0, 100, 50};  // 1000 x 500 pixels
  std::copy(area, area + 4, in.range);
  struct Case {
    int position;
    int left, top;  // device pixels of the area's top-left corner
  } cases[] = {
      {0, -50, -50},
      {4, (2000 - 1000) / 2, (2870 - 500) / 2},
      {8, 2100 - 50 - 1000, 2970 - 50 - 500},
  };
  for (const Case& c : cases) {
    in.settings.align_position = c.position;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_NEAR(ToPixelX(job.transform, 0, 50), c.left, 1) << c.position;
    EXPECT_NEAR(ToPixelY(job.transform, 0, 50), c.top, 1) << c.position;
  }
}

TEST(PrintJob, ThreeDProjectionPrintsItsWindowFitted) {
  PrintJobInput in = A4Drawing();
  in.settings.scale_mode = 2;
  in.settings.specified_scale = 0.001;
  in.settings.reduced_mode = 1;
  in.settings.split_output = 1;
  in.view.m_nProjection = kAxonometric;
  in.view.m_WinXMin = -10, in.view.m_WinXMax = 10, in.view.m_WinYMin = -5, in.view.m_WinYMax = 5;
  const PrintJob job = PlanPrintJob(in, A4Portrait());
  ASSERT_TRUE(job.ok);
  EXPECT_EQ(job.used.scale_mode, 1);
  EXPECT_EQ(job.used.align_reference, 1);
  EXPECT_EQ(job.used.reduced_mode, 0);
  EXPECT_EQ(job.page_count, 1);
  EXPECT_DOUBLE_EQ(job.area[0], -10);
  EXPECT_DOUBLE_EQ(job.area[3], 5);
  EXPECT_TRUE(job.fit_to_width);
  EXPECT_NEAR(job.transform.m_ScaleX, 100, 1e-9);  // 2000 pixels over 20 units
}

TEST(PrintJob, TilingCountsPagesAndStepsByTileMinusOverlap) {
  PrintJobInput in = A4Drawing();
  in.settings.split_output = 1;
  in.settings.align_position = 4;  // forced back to top-left by tiling
  in.range_on = true;
  const double area[4] = {0, 0, 500, 400};  // 5000 x 4000 pixels
  std::copy(area, area + 4, in.range);
  struct Case {
    double overlap;
    int columns, rows;
    double step;  // units between tile origins
  } cases[] = {{0, 3, 2, 200}, {10, 3, 2, 190}};
  for (const Case& c : cases) {
    in.settings.overlap = c.overlap;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_EQ(job.columns, c.columns);
    EXPECT_EQ(job.rows, c.rows);
    EXPECT_EQ(job.page_count, 6);
    EXPECT_EQ(job.used.align_position, 0);
    int col, row;
    TileOfPage(job, 5, &col, &row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    const ViewTransform p1 = PageTransform(job, 1), p2 = PageTransform(job, 2);
    const ViewTransform p4 = PageTransform(job, 4);
    EXPECT_NEAR(p2.m_WinXMin - p1.m_WinXMin, c.step, 1e-9);
    EXPECT_NEAR(p1.m_WinYMax - p4.m_WinYMax, 287 - c.overlap, 1e-9);
    EXPECT_NEAR(p1.m_WinXMin, 5, 1e-9);  // the area's left edge on the paper's edge
  }
}

TEST(PrintJob, TilingOfAnAreaThatFitsIsOnePage) {
  PrintJobInput in = A4Drawing();
  in.settings.split_output = 1;
  const PrintJob job = PlanPrintJob(in, A4Portrait());
  ASSERT_TRUE(job.ok);
  EXPECT_EQ(job.page_count, 1);
  EXPECT_EQ(job.used.split_output, 0);
}

TEST(PrintJob, OverlapAsWideAsThePageIsClamped) {
  PrintJobInput in = A4Drawing();
  in.settings.split_output = 1;
  in.range_on = true;
  const double area[4] = {0, 0, 500, 400};
  std::copy(area, area + 4, in.range);
  for (double overlap : {200.0, 287.0, 1e9}) {
    in.settings.overlap = overlap;
    const PrintJob job = PlanPrintJob(in, A4Portrait());
    ASSERT_TRUE(job.ok);
    EXPECT_LE(job.columns, kMaxTilesPerSide);
    EXPECT_LE(job.rows, kMaxTilesPerSide);
    EXPECT_NEAR(job.overlap_mm, 100, 1e-9) << overlap;  // half of 2000 pixels
    EXPECT_GT(job.tile_width - job.overlap_mm / job.print_scale, 0);
  }
}

TEST(PrintJob, RotationPrintsTheTurnedBoundingBox) {
  PrintJobInput in = A4Drawing();
  in.paper_width = 297;  // landscape drawing on portrait paper
  in.paper_height = 210;
  in.paper_top = 210;
  in.settings.rotate90 = 1;
  const PrintJob job = PlanPrintJob(in, A4Portrait());
  ASSERT_TRUE(job.ok);
  EXPECT_NEAR(job.area[2] - job.area[0], 210, 1e-9);
  EXPECT_NEAR(job.area[3] - job.area[1], 297, 1e-9);
  EXPECT_TRUE(job.transform.DrafterRotates());
  // A horizontal 100 mm line of the drawing prints vertical, 100 mm long.
  const ViewTransform& t = job.transform;
  EXPECT_EQ(ToPixelX(t, 0, 100), ToPixelX(t, 100, 100));
  EXPECT_NEAR(std::abs(ToPixelY(t, 100, 100) - ToPixelY(t, 0, 100)), 1000, 1);
  // The whole drawing paper lands on the sheet.
  for (double x : {0.0, 297.0})
    for (double y : {0.0, 210.0}) {
      EXPECT_GE(ToPixelX(t, x, y), -51);
      EXPECT_LE(ToPixelX(t, x, y), 2051);
      EXPECT_GE(ToPixelY(t, x, y), -51);
      EXPECT_LE(ToPixelY(t, x, y), 2921);
    }
}

// A 3D view printed turned turns its projected picture, not the model: on
// a portrait sheet it is the print of the same view on the landscape sheet
// (the same paper turned, its margins with it) turned a quarter, the
// picture's left edge on the sheet's top. The 2D drafter stays off: it would
// turn the model about its vertical axis before the projection.
TEST(PrintJob, ATurnedThreeDViewIsItsPictureOnThePaperTurned) {
  struct Case {
    const char* what;
    int projection;
    bool margins;
  } cases[] = {
      {"axonometric", kAxonometric, false},
      {"perspective with margins of their own on each side", kPerspective, true},
      {"from the south", kSouth, false},
  };
  PageDevice landscape = A4Portrait();
  std::swap(landscape.paper_width, landscape.paper_height);
  std::swap(landscape.printable_width, landscape.printable_height);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintJobInput in = A4Drawing();
    in.view.m_nProjection = c.projection;
    in.view.m_WinXMin = -10.5, in.view.m_WinXMax = 9.5;
    in.view.m_WinYMin = -5.25, in.view.m_WinYMax = 4.75;
    in.settings.margins_on = c.margins ? 1 : 0;
    in.settings.margin_left = 10, in.settings.margin_top = 20;
    in.settings.margin_right = 30, in.settings.margin_bottom = 40;
    PrintJobInput flat = in;
    // The portrait paper's margins on the landscape sheet it turns into.
    flat.settings.margin_left = 20, flat.settings.margin_top = 30;
    flat.settings.margin_right = 40, flat.settings.margin_bottom = 10;
    in.settings.rotate90 = 1;
    const PrintJob turned = PlanPrintJob(in, A4Portrait());
    const PrintJob upright = PlanPrintJob(flat, landscape);
    ASSERT_TRUE(turned.ok) << turned.error;
    ASSERT_TRUE(upright.ok) << upright.error;
    EXPECT_TRUE(turned.picture_turned);
    EXPECT_FALSE(upright.picture_turned);
    EXPECT_FALSE(turned.transform.m_bDrafter) << "the model is turned before its projection";
    EXPECT_EQ(turned.page_width, 2000);
    EXPECT_EQ(turned.page_height, 2870);
    const ViewTransform& a = turned.transform;
    const ViewTransform& b = upright.transform;
    for (auto [x, y] : {std::pair{-10.5, 4.75}, {9.5, -5.25}, {0.25, 0.5}}) {
      int ax, ay, bx, by;
      a.WorldToScreen(x, y, &ax, &ay, 1);
      b.WorldToScreen(x, y, &bx, &by, 1);
      EXPECT_EQ(ax, bx) << x << " " << y;
      EXPECT_EQ(ay, by) << x << " " << y;
    }
    EXPECT_DOUBLE_EQ(a.m_ScaleX, b.m_ScaleX);
    EXPECT_EQ(turned.margins.left, upright.margins.left);
    EXPECT_EQ(turned.margins.top, upright.margins.top);
    EXPECT_EQ(turned.margins.right, upright.margins.right);
    EXPECT_EQ(turned.margins.bottom, upright.margins.bottom);
    EXPECT_EQ(turned.printable.left, upright.printable.left);
    EXPECT_EQ(turned.printable.top, upright.printable.top);
  }
}

TEST(PrintJob, BadValuesFromAFilePrintWithDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  PrintJobInput in = A4Drawing();
  in.settings.margins_on = 1;
  in.settings.margin_left = nan;
  in.settings.margin_top = -5;
  in.settings.margin_right = std::numeric_limits<double>::infinity();
  in.settings.overlap = -3;
  in.settings.scale_mode = 2;
  in.settings.specified_scale = 0;
  const fileio::PrintSettings before = in.settings;
  const PrintJob job = PlanPrintJob(in, A4Portrait());
  ASSERT_TRUE(job.ok) << job.error;
  EXPECT_EQ(job.used.margin_left, 0);
  EXPECT_EQ(job.used.margin_top, 0);
  EXPECT_EQ(job.used.margin_right, 0);
  EXPECT_EQ(job.used.overlap, 0);
  EXPECT_DOUBLE_EQ(job.print_scale, 1.0);  // the drawing scale
  EXPECT_TRUE(std::isnan(in.settings.margin_left));
  EXPECT_EQ(in.settings.specified_scale, before.specified_scale);
}

TEST(PrintJob, EmptyAreaOrPageIsRefused) {
  PrintJobInput in = A4Drawing();
  in.range_on = true;
  const double line[4] = {0, 0, 100, 0};
  std::copy(line, line + 4, in.range);
  EXPECT_FALSE(PlanPrintJob(in, A4Portrait()).ok);
  in.range_on = false;
  in.paper_width = 0;
  EXPECT_FALSE(PlanPrintJob(in, A4Portrait()).ok);
  PageDevice none = A4Portrait();
  none.printable_width = 0;
  EXPECT_FALSE(PlanPrintJob(A4Drawing(), none).ok);
}

TEST(RasterPlan, BandsHalveUntilTheyCanBeMadeAndGiveUpBelow256) {
  RasterSettings s;
  int tries = 0;
  RasterPlan plan = PlanRaster(s, 9921, 14031, 1LL << 30, [&](int w, int h) {
    ++tries;
    return w <= 1024 && h <= 1024;
  });
  EXPECT_TRUE(plan.raster && plan.banded);
  EXPECT_EQ(plan.band_width, 1024);
  EXPECT_EQ(tries, 3);  // 4096, 2048, 1024
  EXPECT_EQ(plan.columns, 9921 / 1024 + 1);
  EXPECT_EQ(plan.rows, 14031 / 1024 + 1);
  tries = 0;
  plan = PlanRaster(s, 9921, 14031, 1LL << 30, [&](int, int) {
    ++tries;
    return false;
  });
  EXPECT_FALSE(plan.raster);  // direct printing
  EXPECT_EQ(tries, 5);        // 4096 .. 256
}

TEST(RasterPlan, MagnifyFitsTheBudgetEvenWhenItIsZero) {
  RasterSettings s;
  s.divide = false;
  // An A0 page at 600 dpi is 19866 x 28087 pixels: 1.1 GB at 2 bytes.
  RasterPlan plan = PlanRaster(s, 19866, 28087, 0, [](int, int) { return true; });
  EXPECT_TRUE(plan.raster);
  EXPECT_TRUE(plan.magnify_grew);
  EXPECT_LT(static_cast<long long>(plan.image_width) * plan.image_height * 2, 1LL << 20);
  plan = PlanRaster(s, 2000, 2000, 1LL << 34, [](int, int) { return true; });
  EXPECT_EQ(plan.magnify, 1);
  EXPECT_FALSE(plan.magnify_grew);
  // The smallest magnification whose image fits under the budget.
  const int m = RasterMagnify(100000, 100000, 3, 1LL << 20);
  auto bytes = [](int m) { return static_cast<long long>(100000 / m) * (100000 / m) * 3; };
  EXPECT_LT(bytes(m), 1LL << 20);
  EXPECT_GE(bytes(m - 1), 1LL << 20);
}

TEST(RasterPlan, BandWindowsCoverThePageInOrder) {
  ViewTransform page;
  page.SetScreenRect(0, 0, 1000, 800);
  page.m_WinXMin = 0, page.m_WinXMax = 100, page.m_WinYMin = 0, page.m_WinYMax = 80;
  page.m_ScaleX = page.m_ScaleY = 10;
  page.m_UnitsPerPixelX = page.m_UnitsPerPixelY = 0.1;
  page.m_ClipXMin = 10, page.m_ClipXMax = 90, page.m_ClipYMin = 10, page.m_ClipYMax = 70;
  RasterPlan plan;
  plan.band_width = plan.band_height = 256;
  ViewTransform band;
  BandWindow(page, plan, 1, 2, &band);
  EXPECT_DOUBLE_EQ(band.m_WinXMin, 25.6);
  EXPECT_DOUBLE_EQ(band.m_WinYMax, 80 - 51.2);
  EXPECT_DOUBLE_EQ(band.m_ClipYMin, 10);
  EXPECT_DOUBLE_EQ(band.m_ClipXMin, 25.6);
  int px, py;
  band.WorldToScreen(30, 20, &px, &py, 0);
  EXPECT_NEAR(px, 300 - 256, 1);
  EXPECT_NEAR(py, 600 - 512, 1);
}

// The Z buffer's cells of a print: the setting, unless the cells of the
// page (one more across and down than it has) would take more than the
// budget; then the smallest cell side whose cells fit.
TEST(ZBufferPrintCell, TheSettingUnlessTheCellsOutgrowTheBudget) {
  struct Row {
    const char* what;
    int setting, width, height;
    long long budget;
    int cell;
  };
  constexpr long long kGiB = 1LL << 30;
  const Row rows[] = {
      {"150 x 100 mm at 1200 dpi, 4 pixels a cell", 4, 7087, 4724, kGiB, 4},
      {"the same at 2", 2, 7087, 4724, kGiB, 2},
      {"a setting of 0 is one pixel a cell", 0, 7087, 4724, kGiB, 1},
      {"A3 at 1200 dpi, 1 pixel a cell: 2.8 GB", 1, 19843, 14031, kGiB, 2},
      {"A0 at 1200 dpi, 4 pixels a cell: 1.4 GB", 4, 56125, 39685, kGiB, 5},
      {"a budget of one cell's bytes: one cell", 3, 900, 600, kZBufferPrintCellBytes, 901},
      {"no page", 4, 0, 0, kGiB, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int cell = ZBufferPrintCell(row.setting, row.width, row.height, row.budget);
    EXPECT_EQ(cell, row.cell);
    const auto bytes = [&](int c) {
      return (row.width / c + 1LL) * (row.height / c + 1LL) * kZBufferPrintCellBytes;
    };
    if (row.width > 0 && cell > std::max(row.setting, 1)) {
      EXPECT_LE(bytes(cell), row.budget);
      EXPECT_GT(bytes(cell - 1), row.budget);
    }
  }
}

}  // namespace
}  // namespace view::print
