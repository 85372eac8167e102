/*
 * Counts the primitives of small drawings against hand-made masters and checks the totals, the
 * breakdown rows and the conditions that keep a primitive out. The fixture prepares a drawing
 * before each test; Line and Circle add selected primitives through Selected, and Master builds
 * the item to count by. CountQuantities then reads the document and returns a list of result
 * items. The document's current attributes are shared state and stay as the last add left them.
 */
#include "analysis/takeoff/takeoff_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "document/orvane_doc.h"
#include "document/tests/doc_fakes.h"
#include "platform/user_services.h"

namespace analysis::takeoff {
namespace {

using geometry::PrimitiveRecord;

using namespace analysis::takeoff::testing;

class TakeOffCountTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  // Adds a selected primitive on the layer and colour by `add`.
  template <typename Add>
  int Selected(int layer, int color, Add add) {
    // The add calls take no layer or colour; the new primitive gets them from the current
    // attributes, so both must be set before add() runs.
    doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
    doc.current_attributes().color = static_cast<std::uint8_t>(color);
    const int index = add();
    EXPECT_GE(index, 0);
    // The count takes selected primitives. ORing the flag into byte 1 leaves the other bits there
    // as the add set them.
    doc.RecordAt(index)->bytes[1] |= geometry::kFlagSelected;
    return index;
  }
  int Line(int layer, int color, double length) {
    return Selected(layer, color, [&] { return doc.AddLine(0, 0, length, 0, 0, 0); });
  }
  int Circle(int layer, int color, double r) {
    return Selected(layer, color, [&] { return doc.AddCircle(0, 0, r, 0, 0); });
  }

  // With flags 0 the item sets no condition on attributes, so it takes primitives of different
  // layers and colours alike.
  static TakeOffMasterItem Master(std::string name, int kind, std::uint32_t flags = 0) {
    TakeOffMasterItem item;
    item.category = "/";
    item.name = std::move(name);
    item.count_kind = kind;
    item.match_flags = flags;
    return item;
  }

  // Members are built top down and destroyed bottom up, so both fakes are in place before doc is
  // constructed and outlast it.
  document::FakeApplication app;
  document::ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  document::COrvaneDoc doc;
};

TEST_F(TakeOffCountTest, KindsPerType) {
  const struct {
    int type, kinds;
  } cases[] = {{3, 7}, {9, 7}, {11, 7}, {22, 7}, {2, 3}, {19, 3}, {1, 1}, {48, 1},
               {50, 1}, {6, 0}, {24, 0}, {51, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(AllowedCountKinds(c.type), c.kinds) << c.type;
}

TEST_F(TakeOffCountTest, TotalsByKind) {
  Line(3, 1, 100.0);
  Line(5, 1, 50.0);
  Circle(3, 1, 10.0);
  TakeOffMasterItemArray masters = {Master("n", kCountPieces), Master("l", kCountLength),
                                    Master("a", kCountArea), Master("v", kCountVolume),
                                    Master("", kCountPieces)};
  const TakeOffMasterItemArray results = CountQuantities(doc, masters);
  // The item with an empty name gives no result either, so five masters leave three.
  ASSERT_EQ(results.size(), 3u);  // the volume item never counts
  EXPECT_EQ(results[0].count, 3);
  EXPECT_EQ(results[0].master_index, 0);
  // The circle adds its circumference to the two lines: 100 + 50 + 62.83 = 212.83.
  EXPECT_NEAR(results[1].amount, 150.0 + 2 * std::numbers::pi * 10.0, 1e-6);
  // Lines have no area, which leaves the circle's 10 * 10 * pi = 314.16.
  EXPECT_NEAR(results[2].amount, std::numbers::pi * 100.0, 1e-6);
  EXPECT_EQ(results[2].master_index, 2);
}

TEST_F(TakeOffCountTest, ClassifyingByLayerBreaksTheTotalDown) {
  Line(3, 1, 10.0);
  Line(5, 2, 10.0);
  Line(3, 2, 10.0);
  TakeOffMasterItem item = Master("Wall", kCountPieces);
  item.classify = kMatchLayer;
  const TakeOffMasterItemArray results = CountQuantities(doc, {item});
  // The total comes first, then one row for each layer met: layers 3, 5, 3 give 3 in all, with 2
  // on layer 3. Breakdown rows carry master_index -1 because they stand for no master of their
  // own.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].name, "Wall");
  EXPECT_EQ(results[0].count, 3);
  EXPECT_EQ(results[1].name, "Wall" + Sj(" ﾚｲﾔ:3"));
  EXPECT_EQ(results[1].count, 2);
  EXPECT_EQ(results[1].master_index, -1);
  EXPECT_EQ(results[2].name, "Wall" + Sj(" ﾚｲﾔ:5"));
}

TEST_F(TakeOffCountTest, FlagsRequireEqualAttributes) {
  Line(3, 4, 10.0);
  Line(3, 6, 10.0);
  const int filled = Circle(3, 4, 1.0);
  // The count reads the fill from the record after the circle's first one: the colour number in
  // byte 48, the RGB value at offset 52.
  PrimitiveRecord* second = doc.RecordAt(filled) + 1;
  second->bytes[48] = 253;
  second->Set<std::int32_t>(52, 0x00FF00);
  TakeOffMasterItem color = Master("c", kCountPieces, kMatchColor | kMatchLayer);
  color.layer = 3;
  color.color = 4;
  TakeOffMasterItem fill = Master("f", kCountPieces, kMatchFill);
  fill.fill_color = 253;
  fill.fill_rgb = 0x00FF00;
  TakeOffMasterItem other_rgb = fill;
  other_rgb.fill_rgb = 0x0000FF;
  const TakeOffMasterItemArray results = CountQuantities(doc, {color, fill, other_rgb});
  // A master that matches nothing gives no result. other_rgb shares colour number 253 with the
  // circle but differs in RGB, so it drops out; the first item counts the line and the circle on
  // layer 3 with colour 4.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].count, 2);
  EXPECT_EQ(results[1].count, 1);
  EXPECT_EQ(results[1].name, "f");
}

TEST_F(TakeOffCountTest, HiddenLayersAndUnselectedPrimitivesNeverCount) {
  Line(3, 1, 10.0);
  Line(5, 1, 10.0);
  // Layer 3 stays visible, so the missing selection flag alone keeps this line out of the count.
  doc.current_attributes().layer = 3;
  ASSERT_GE(doc.AddLine(0, 0, 1, 1, 0, 0), 0);  // not selected
  doc.ShowLayer(5, 0, 0);
  ASSERT_TRUE(doc.IsLayerHidden(5));
  const TakeOffMasterItemArray results = CountQuantities(doc, {Master("n", kCountPieces)});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].count, 1);
}

TEST_F(TakeOffCountTest, BreakdownLabels) {
  PrimitiveAttributes a;
  a.layer = 3;
  a.color = 4;
  a.material = 9;
  a.fill_color = 253;
  a.fill_rgb = 77;
  TakeOffMasterItem item = Master("x", 1);
  const struct {
    int classify, master_fill;
    const char* label;
  } cases[] = {{kMatchLayer, 0, " ﾚｲﾔ:3"},        {kMatchColor, 0, " ｶﾗｰ:4"},
               {kMatchMaterial, 0, " 材質:9"},      {kMatchFill, 0, " 塗りｶﾗｰ:253"},
               {kMatchFill, 253, " 塗りｶﾗｰ:253(77)"}, {3, 0, ""}};
  // The values come from the primitive's attributes. The RGB value in brackets is added when the
  // master's own fill colour is 253, so the same primitive gives 253 or 253(77). Classify 3 is
  // none of the four flags and gives an empty label.
  for (const auto& c : cases) {
    item.classify = c.classify;
    item.fill_color = c.master_fill;
    EXPECT_EQ(BreakdownLabel(item, a), Sj(c.label)) << c.classify;
  }
}

}  // namespace
}  // namespace analysis::takeoff
