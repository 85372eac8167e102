/*
 * Checks the box that stands in for a rect item, first as records built straight from the item,
 * then as strokes drawn through the fixture. Screen, XOR and paper each give a different number of
 * strokes, which Segments rebuilds from the recorded MoveTo and LineTo calls.
 */
#include "view/render/rect_item_placeholder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

class RectItemPlaceholderTest : public ViewFixture {
 protected:
  // An item of 100 x 50 with its top-left corner at (10, 80), colour 3.
  int AddItem(std::uint32_t number) {
    const int i = doc.AddRectItem(10, 80, 100, 50, number);
    doc.RecordAt(i)->set_color(3);
    return i;
  }
  // Each stroke starts where the last one ended, so a MoveTo with four LineTo calls gives four
  // segments. A LineTo before the first MoveTo is dropped.
  std::vector<std::vector<int>> Segments() const {
    std::vector<std::vector<int>> out;
    std::vector<int> from;
    for (const auto& c : canvas.calls) {
      if (c.name == "MoveTo") from = c.args;
      if (c.name == "LineTo" && from.size() == 2) {
        out.push_back({from[0], from[1], c.args[0], c.args[1]});
        from = c.args;
      }
    }
    return out;
  }
};

TEST_F(RectItemPlaceholderTest, RecordsOfTheOutlineAndTheCrossedBox) {
  geometry::PrimitiveRecord item{};
  ASSERT_EQ(doc.MakeRectItem(&item, 10, 80, 100, 50, 7), 1);
  item.set_color(3);
  item.set_attr(5);
  const auto box = RectItemPlaceholderRecords(item);
  // Eight records: the package head, a polyline head that counts itself and its four sides (5),
  // and two diagonals.
  ASSERT_EQ(box.size(), 8u);
  EXPECT_EQ(box[0].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(box[0].nrec(), 8);
  EXPECT_EQ(box[0].bytes[16], 0);  // a plain package
  EXPECT_EQ(box[1].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(box[1].nrec(), 5);
  // World y grows upwards, so the top-left corner (10, 80) with height 50 puts the bottom at y =
  // 30. The first corner is repeated at the end so that k + 1 needs no wrap.
  const double corners[5][2] = {{10, 80}, {110, 80}, {110, 30}, {10, 30}, {10, 80}};
  for (int k = 0; k < 4; ++k) {
    const geometry::PrimitiveRecord& side = box[2 + k];
    EXPECT_EQ(side.type(), geometry::OBJ_LINE);
    EXPECT_EQ(side.flag() & geometry::kFlagMember, geometry::kFlagMember);
    EXPECT_EQ(Get(&side, f::line::x1), corners[k][0]);
    EXPECT_EQ(Get(&side, f::line::y1), corners[k][1]);
    EXPECT_EQ(Get(&side, f::line::x2), corners[k + 1][0]);
    EXPECT_EQ(Get(&side, f::line::y2), corners[k + 1][1]);
  }
  EXPECT_EQ(Get(&box[6], f::line::x2), 110);
  EXPECT_EQ(Get(&box[6], f::line::y2), 30);
  EXPECT_EQ(Get(&box[7], f::line::y1), 30);
  EXPECT_EQ(Get(&box[7], f::line::y2), 80);
  for (const auto& r : box) {
    EXPECT_EQ(r.color(), 3);
    EXPECT_EQ(r.attr(), 5);
  }
  // Not finite: nothing to draw.
  Set(&item, f::rectitem::x2, std::nan(""));
  // One coordinate that is not a number is enough to make both builders return an empty list.
  EXPECT_TRUE(RectItemPlaceholderRecords(item).empty());
  EXPECT_TRUE(RectItemOutlineRecords(item).empty());
}

TEST_F(RectItemPlaceholderTest, CrossedBoxOnScreenOutlineInXorNothingOnPaper) {
  // Whatever its number (0 never names an item), no live item is found.
  for (std::uint32_t number : {0u, 7u}) {
    canvas.calls.clear();
    // The canvas keeps its state between rounds, and the first round ends with printer set, so the
    // second has to start by clearing it.
    canvas.printer = false;
    canvas.SetRop(13);
    const int i = AddItem(number);
    Draw(i);
    // Four sides and two diagonals make six; in XOR mode the diagonals drop out and four remain.
    EXPECT_EQ(Segments().size(), 6u) << "outline and two diagonals";
    for (const auto& c : canvas.calls)
      if (c.name == "LineTo") EXPECT_EQ(c.pen.color, ColorOf(3));
    // The selected look takes the mode's colour.
    canvas.calls.clear();
    Draw(i, kModeSelected);
    for (const auto& c : canvas.calls)
      if (c.name == "LineTo") EXPECT_NE(c.pen.color, ColorOf(3));
    canvas.calls.clear();
    canvas.SetRop(7);
    Draw(i);
    EXPECT_EQ(Segments().size(), 4u) << "the outline alone";
    canvas.calls.clear();
    // Back to the mode that gave six segments, so that the empty result below comes from the
    // printer flag alone.
    canvas.SetRop(13);
    canvas.printer = true;
    Draw(i);
    EXPECT_TRUE(Segments().empty());
  }
}

}  // namespace
}  // namespace view
