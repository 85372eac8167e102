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

}  // namespace
}  // namespace imageeditor
