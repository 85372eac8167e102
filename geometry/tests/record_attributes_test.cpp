/*
 * Checks how attributes, fill, height and thickness are written to primitive records and read
 * back. Changes are chosen by flags, with the new values beside them, and are applied to a head
 * and, depending on its type, to the records under it. The tests build small runs by hand, apply
 * one change and then check both the records that must change and those that must not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/record_attributes.h"

namespace geometry {
namespace {

PrimitiveRecord Rec(std::uint8_t type, int nrec, int layer = 1, int color = 1) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  r.set_attr(static_cast<std::uint16_t>(layer));
  r.set_color(static_cast<std::uint8_t>(color));
  return r;
}

// Flags and values share their index: slot 0 is the layer and slot 1 the color. A value whose flag
// is 0 is ignored, so kValues can serve all the tests.
const int kColorOnly[kAttrCount] = {0, 1, 0, 0, 0, 0};
const int kLayerOnly[kAttrCount] = {1, 0, 0, 0, 0, 0};
const int kValues[kAttrCount] = {40, 8, 3, 2, 9, 500};

TEST(RecordAttributes, DimensionsAndLeadersChangeOnlyTheirTexts) {
  // The shown value of a dimension may be a text or a numeric text.
  for (std::uint8_t owner : {OBJ_DIM, OBJ_LEADER})
    for (std::uint8_t text : {OBJ_TEXT, OBJ_NUMTEXT}) {
      SCOPED_TRACE(::testing::Message() << "owner " << int(owner) << ", text " << int(text));
      std::vector<PrimitiveRecord> dim = {Rec(owner, 6), Rec(owner == OBJ_DIM ? OBJ2_DIML : OBJ2_LEADL, 1),
                                          Rec(text, 4), Rec(CMARK, 0), Rec(CMARK, 0), Rec(CMARK, 0)};
      // The owner and its text take color 8, while the member between them keeps 1.
      SetRecordAttributes(dim.data(), 6, kColorOnly, kValues);
      EXPECT_EQ(dim[0].color(), 8);
      EXPECT_EQ(dim[1].color(), 1);
      EXPECT_EQ(dim[2].color(), 8);
    }
}

TEST(RecordAttributes, PackagesPolylinesAndReferences) {
  std::vector<PrimitiveRecord> block = {Rec(OBJ_PACKAGE, 2, 5), Rec(OBJ_LINE, 1, 5)};
  // With this byte set, only the package's head takes the new layer. In the plain package below,
  // the change also reaches the members of the nested polyline.
  block[0].bytes[16] = 1;
  SetRecordAttributes(block.data(), 2, kLayerOnly, kValues);
  EXPECT_EQ(block[0].layer(), 40);
  EXPECT_EQ(block[1].layer(), 5);

  std::vector<PrimitiveRecord> plain = {Rec(OBJ_PACKAGE, 4, 5), Rec(OBJ_POLYLINE, 3, 5),
                                        Rec(OBJ_LINE, 1, 5), Rec(OBJ_ARC, 1, 5)};
  SetRecordAttributes(plain.data(), 4, kLayerOnly, kValues);
  for (const PrimitiveRecord& r : plain) EXPECT_EQ(r.layer(), 40);

  PrimitiveRecord overlay = Rec(OBJ_OVERLAY, 1, 5, 2);
  const int all[kAttrCount] = {1, 1, 1, 1, 1, 1};
  // An overlay keeps its layer and color even with all flags set.
  SetRecordAttributes(&overlay, 1, all, kValues);
  EXPECT_EQ(overlay.layer(), 5);
  EXPECT_EQ(overlay.color(), 2);

  // A count running past the records is cut at them.
  std::vector<PrimitiveRecord> cut = {Rec(OBJ_POLYLINE, 50, 5), Rec(OBJ_LINE, 1, 5)};
  SetRecordAttributes(cut.data(), 2, kLayerOnly, kValues);
  EXPECT_EQ(cut[1].layer(), 40);
}

TEST(RecordAttributes, FillAndHeight) {
  PrimitiveRecord circle[2] = {Rec(OBJ_CIRCLE, 2), Rec(CMARK, 0)};
  SetRecordFill(circle, 2, 1, 253, 0x123456);
  std::uint8_t fill = 0;
  std::uint32_t rgb = 7;
  GetRecordFill(circle, 2, &fill, &rgb);
  EXPECT_EQ(fill, 253);
  EXPECT_EQ(rgb, 0x123456u);
  // The RGB value goes with fill 253 only. Setting fill 4 leaves the old RGB bytes in the second
  // record, and the getter then does not touch the caller's variable.
  SetRecordFill(circle, 2, 1, 4, 0xFFFFFF);
  rgb = 7;
  GetRecordFill(circle, 2, &fill, &rgb);
  EXPECT_EQ(fill, 4);
  EXPECT_EQ(rgb, 7u);
  EXPECT_EQ(circle[1].Get<std::uint32_t>(52), 0x123456u);

  PrimitiveRecord line = Rec(OBJ_LINE, 1);
  fill = 9;
  rgb = 9;
  // A line has no fill, so both outputs keep what the caller put there.
  GetRecordFill(&line, 1, &fill, &rgb);
  EXPECT_EQ(fill, 9);
  EXPECT_EQ(rgb, 9u);

  std::vector<PrimitiveRecord> package = {Rec(OBJ_PACKAGE, 3), Rec(OBJ_LINE, 1), Rec(OBJ_POINT, 1)};
  // The call on the package reaches its members. A point has a height but no thickness, so its
  // thickness reads back as 0, not as the 6 that was passed.
  SetRecordHeightAndThickness(package.data(), 3, 1, 1, 5, 6);
  double h = 0, t = 0;
  GetRecordHeightAndThickness(&package[1], 1, &h, &t);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(t, 6);
  GetRecordHeightAndThickness(&package[2], 1, &h, &t);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(t, 0);
  GetRecordHeightAndThickness(&package[0], 3, &h, &t);
  EXPECT_EQ(h, 0);

  PrimitiveRecord text[4] = {Rec(OBJ_TEXT, 4)};
  SetRecordHeightAndThickness(text, 4, 1, 1, 3, 4);
  EXPECT_EQ(text[0].Get<double>(32), 3);
  // A text takes the height at byte 32, but the thickness is not written into its bytes at 56.
  EXPECT_EQ(text[0].Get<double>(56), 0);
}

}  // namespace
}  // namespace geometry
