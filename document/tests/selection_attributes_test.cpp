/*
 * Checks which records SetSelectionAttributes changes: those selected, not deleted and not on a
 * hidden layer. Each test sets up the drawing data, adds primitives, marks them, applies
 * attributes and reads the records back.
 */
#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"

namespace document {
namespace {

using namespace geometry;

TEST(SelectionAttributes, SelectedLivePrimitivesChangeAndGetTheFill) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  const int selected = doc.AddCircle(0, 0, 1, 0, 0);
  const int unselected = doc.AddCircle(0, 0, 1, 0, 0);
  const int deleted = doc.AddLine(0, 0, 1, 1, 0, 0);
  doc.RecordAt(selected)->set_flag(kFlagSelected);
  doc.RecordAt(deleted)->set_flag(kFlagSelected);
  doc.RecordAt(deleted)->set_delundo(1);
  // A nonzero entry in on applies the value at the same index: here index 1 sets colour 6 and
  // index 5 sets group 44. The other zeros in values are not applied.
  const int on[6] = {0, 1, 0, 0, 0, 1};
  const int values[6] = {0, 6, 0, 0, 0, 44};
  doc.SetSelectionAttributes(on, 1, values, 253, 0);
  EXPECT_EQ(doc.RecordAt(selected)->color(), 6);
  EXPECT_EQ(doc.RecordAt(selected)->group(), 44);
  EXPECT_EQ(doc.RecordAt(unselected)->color(), 1);
  EXPECT_EQ(doc.RecordAt(deleted)->color(), 1);
  std::uint8_t fill = 0;
  // Starts at 99 so that reading 0 proves the call wrote it.
  std::uint32_t rgb = 99;
  doc.GetPrimitiveFill(selected, &fill, &rgb);
  EXPECT_EQ(fill, 253);
  EXPECT_EQ(rgb, 0u);
}

TEST(SelectionAttributes, HiddenLayersAreNeverChanged) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  // Set before AddLine, because a new line takes its layer from the current attributes.
  doc.current_attributes().layer = 9;
  const int hidden = doc.AddLine(0, 0, 1, 1, 0, 0);
  doc.RecordAt(hidden)->set_flag(kFlagSelected);
  doc.layer_table()[9].bytes[layer_entry::kFlags] |= layer_entry::kHidden;
  const int on[6] = {0, 1, 0, 0, 0, 0};
  const int values[6] = {0, 6, 0, 0, 0, 0};
  doc.SetSelectionAttributes(on, 0, values, 0, 0);
  EXPECT_EQ(doc.RecordAt(hidden)->color(), 1);
}

}  // namespace
}  // namespace document
