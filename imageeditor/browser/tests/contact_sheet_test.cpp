#include "imageeditor/browser/contact_sheet.h"

#include <gtest/gtest.h>

namespace imageeditor {
namespace {

TEST(ContactSheetTest, MarginTexts) {
  struct Case {
    int value;
    bool metric;
    const char* text;
  } cases[] = {{1000, true, "10mm"}, {1250, true, "12.5mm"}, {3000, true, "30mm"}, {0, true, "0mm"},
               {1000, false, "1\""}, {750, false, "0.75\""}, {1005, true, "10.05mm"}};
  for (const Case& c : cases) EXPECT_EQ(FormatMargin(c.value, c.metric), c.text);
  EXPECT_EQ(MarginUnitsPerInch(true), 1000);
  EXPECT_EQ(MarginUnitsPerInch(false), 2540);
}

TEST(ContactSheetTest, PrintAreaAndCells) {
  // A4 at 300 dpi with a printable area 50 pixels in from each edge.
  PrinterPage page{2380, 3408, 300, 300, 2480, 3508, 50, 50};
  EXPECT_EQ(GetBrwsPrintArea(page, {}, 2540), (PageRect{0, 0, 2380, 3408}));
  // 10 mm margins: 118 pixels, less the physical offset.
  EXPECT_EQ(GetBrwsPrintArea(page, {1000, 1000, 1000, 1000}, 2540), (PageRect{68, 68, 2312, 3340}));

  const ContactSheetLayout layout(PageRect{0, 0, 2380, 3408}, 300, 300);
  EXPECT_EQ(layout.columns(), 5);  // 2380 / 450
  EXPECT_EQ(layout.rows(), 6);     // (3408 - 300) / 450
  EXPECT_EQ(layout.PictureBox(0, 0), (PageBox{65 + 75, 150, 300, 300}));
  EXPECT_EQ(layout.PictureBox(1, 1), (PageBox{65 + 450 + 75, 150 + 450, 300, 300}));
  int x = 0, y = 0;
  layout.NamePlace(0, 0, &x, &y);
  EXPECT_EQ(x, 65 + 75 + 150);
  EXPECT_EQ(y, 450 + 15);
  EXPECT_EQ(layout.FontHeight(), 42);
  // 3 selected entries on a page of 5 x 6 cells: one page; 31: two.
  EXPECT_EQ(layout.PageCount(3), 1);
  EXPECT_EQ(layout.PageCount(30), 1);
  EXPECT_EQ(layout.PageCount(31), 2);
  EXPECT_EQ(layout.PageCount(0), 1);
  // A page too small for one cell counts one page.
  EXPECT_EQ(ContactSheetLayout(PageRect{0, 0, 400, 3000}, 300, 300).PageCount(50), 1);
}

TEST(ContactSheetTest, SamplePageOfThePageSetup) {
  // Letter in thousandths of an inch, half-inch margins: 7.5 x 10 inches
  // inside, 5 columns of 1.5 inch and 6 rows, on a 150 x 200 sample.
  ContactSheetSample sample;
  ASSERT_TRUE(MakeContactSheetSample(8500, 11000, {500, 500, 500, 500}, 1000, 150, 200, &sample));
  ASSERT_EQ(sample.boxes.size(), 30u);
  // One inch is 20 x 20 sample pixels: cells 30 apart, boxes 5 in.
  EXPECT_EQ(sample.boxes[0], (PageBox{5, 11, 20, 18}));
  EXPECT_EQ(sample.boxes[6], (PageBox{35, 41, 20, 18}));
  EXPECT_EQ(sample.lines[0].y, 11 + 18 + 1);
  EXPECT_EQ(sample.lines[0].x0, 6);
  EXPECT_EQ(sample.lines[0].x1, 24);
  // The header and footer marks.
  EXPECT_EQ(sample.lines[30].y, 1);
  EXPECT_EQ(sample.lines[30].x0, 67);
  EXPECT_EQ(sample.lines[31].y, 190);
  // Margins that leave no cell: nothing to draw.
  EXPECT_FALSE(MakeContactSheetSample(8500, 11000, {3600, 500, 3600, 500}, 1000, 150, 200, &sample));
  EXPECT_TRUE(sample.boxes.empty());
}

}  // namespace
}  // namespace imageeditor
