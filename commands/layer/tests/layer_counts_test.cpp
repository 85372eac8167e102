/*
 * Builds small drawings in a document and checks the tallies that CountLayerPrimitives takes for a
 * layer, then the lines and items made from them. The fixture sets up the document and a pen
 * width; its Line helper writes the current attributes before adding a line, which is how a line
 * gets its layer, color, line type and width. One test also fills a LayerCounts by hand to check
 * the labels of other type numbers.
 */
#include "commands/layer/layer_counts.h"

#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "platform/testing/comma_locale.h"

namespace commands::layer {
namespace {

class LayerCountsTest : public ::testing::Test {
 protected:
  LayerCountsTest() {
    doc.InitDrawingData();
    // Width 3 holds 25 here and is shown as 0.25 on the width page.
    doc.width_table()[3].Set<std::uint16_t>(document::width_entry::kPenWidth, 25);
  }
  int Line(int layer, int color, int ltype, int width) {
    auto& a = doc.current_attributes();
    a.layer = static_cast<std::uint16_t>(layer);
    a.color = static_cast<std::uint8_t>(color);
    a.ltype = static_cast<std::uint8_t>(ltype);
    a.width = static_cast<std::uint8_t>(width);
    return doc.AddLine(0, 0, 1, 1, 0, 0);
  }
  document::COrvaneDoc doc;
};

TEST_F(LayerCountsTest, CountsPerPageOfOneLayer) {
  for (int i = 0; i < 7; ++i) Line(2, 5, 1, 3);
  Line(2, 9, 33, 17);  // line type and width outside the pages' ranges
  Line(4, 5, 1, 3);    // another layer
  const LayerCounts c = CountLayerPrimitives(doc, 2);
  EXPECT_EQ(c.types[2], 8);
  EXPECT_EQ(TypeCountLines(c), std::vector<std::string>{"線\t:     8"});
  EXPECT_EQ(WidthCountLines(c, doc), std::vector<std::string>{"003 ( 0.25 )    : 7"});
  {
    // A pen width keeps its point under a decimal comma locale, which showed "( 0,25 )".
    platform::testing::CommaLocale comma;
    EXPECT_EQ(WidthCountLines(c, doc), std::vector<std::string>{"003 ( 0.25 )    : 7"});
  }
  // The line with type 33 and width 17 counts in the type total of 8 but not here, so 7 remain.
  // The color page keeps it as a second item, color 9.
  const auto ltypes = LineTypeCountItems(c);
  ASSERT_EQ(ltypes.size(), 1u);
  EXPECT_EQ(ltypes[0].value, 1);
  EXPECT_EQ(ltypes[0].count, 7);
  const auto colors = ColorCountItems(c);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0].count, 7);
  EXPECT_EQ(colors[1].value, 9);
  EXPECT_EQ(CountItemNumber(7), "007 ");
  EXPECT_TRUE(TypeCountLines(CountLayerPrimitives(doc, 200)).empty());
}

TEST_F(LayerCountsTest, UnnamedTypesAndDeletedPrimitives) {
  LayerCounts c;
  c.types[12] = 3;
  c.types[48] = 1;
  EXPECT_EQ(TypeCountLines(c), (std::vector<std::string>{"ID(12)\t:     3", "パッケージ\t:     1"}));

  const int line = Line(2, 1, 1, 1);
  Line(2, 1, 1, 1);
  // The step opens after both lines are added, so the undo reverses the deletion alone and the
  // count goes from 1 back to 2.
  doc.BeginUndoStep();
  doc.DeletePrimitive(line, 1);
  EXPECT_EQ(CountLayerPrimitives(doc, 2).types[2], 1);
  doc.OnEditUndo();
  EXPECT_EQ(CountLayerPrimitives(doc, 2).types[2], 2);
}

}  // namespace
}  // namespace commands::layer
