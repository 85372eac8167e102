/*
 * Checks that a pen is made once and reused until the table's generation rises, and that rows 400
 * and -1 give an empty pen and brush.
 */
#include "view/qt/color_pen_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorPenCache, MakesEachPenOnceUntilTheTableChanges) {
  ColorPenTable table;
  ColorPenCache cache(table);
  EXPECT_EQ(cache.Pen(3, 0).style(), Qt::NoPen);  // empty slot
  table.FillRow(3, MakePaletteColor(Rgb(255, 0, 0)), MakePaletteColor(Rgb(0, 0, 255)));

  const QPen& dash = cache.Pen(3, 1);
  EXPECT_EQ(dash.style(), Qt::DashLine);
  EXPECT_EQ(dash.color(), QColor(255, 0, 0));
  EXPECT_TRUE(dash.isCosmetic());
  EXPECT_EQ(cache.Pen(3, kNullPenStyle).style(), Qt::NoPen);
  EXPECT_EQ(cache.Brush(3).color(), QColor(0, 0, 255));
  cache.Pen(3, 1);
  EXPECT_EQ(cache.pens_made(), 2);

  table.pens[3][1].color = Rgb(0, 128, 0);
  // The entry above is written directly, so the generation is raised by hand; the next Pen(3, 1)
  // is made anew and the count goes from 2 to 3.
  ++table.generation;
  EXPECT_EQ(cache.Pen(3, 1).color(), QColor(0, 128, 0));
  EXPECT_EQ(cache.pens_made(), 3);
  EXPECT_EQ(cache.Pen(400, 0).style(), Qt::NoPen);
  EXPECT_EQ(cache.Brush(-1).style(), Qt::NoBrush);
}

}  // namespace
