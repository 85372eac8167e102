/*
 * Checks how layers are moved, copied and swapped, from the whole operation down to its helpers.
 * TransferLayers takes a plan and changes the drawing in one undo step; with insert it first makes
 * room by shifting layers from the target up to the nearest free one. FindFreeLayer finds that
 * free layer, ShiftedLayer gives the new number of a single layer, and ShiftLayerRecords moves the
 * table records the same way. ApplyLayerMoveRules decides which of these choices the dialog may
 * offer. The helpers are tested on bare tables without a drawing.
 */
#include "commands/layer/layer_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::layer {
namespace {

using Placement = std::vector<std::pair<int, int>>;  // (line's x, layer), sorted

// A drawing with one line on each of the layers 3, 4, 5, 9 and 10; each
// line starts at x equal to its first layer.
class LayerTransferTest : public ::testing::Test {
 protected:
  LayerTransferTest() {
    doc.InitDrawingData();
    for (int layer : {3, 4, 5, 9, 10}) {
      doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
      // The starting x names the line for good, so Lines can tell where it went after its layer
      // has changed.
      doc.AddLine(layer, 0, layer + 0.5, 0, 0, 0);
    }
    // The search for a free layer reads the in-use bits, so they must be right before the table is
    // copied.
    doc.MarkUsedLayers(1);
    std::copy(doc.layer_table(), doc.layer_table() + 256, table.begin());
    // Only the copy gets names, which makes it possible to trace a record after it has been
    // shifted.
    for (int layer = 1; layer <= 255; ++layer) table[layer].set_name("L" + std::to_string(layer));
  }
  Placement Lines() const {
    Placement p;
    for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      const auto& r = doc.records()[s.index];
      // The low 12 bits are compared as the layer number; higher bits are masked off.
      p.emplace_back(static_cast<int>(r.Get<double>(16)), r.layer() & 0xFFF);
    }
    std::sort(p.begin(), p.end());
    return p;
  }
  static LayerSelection Select(std::initializer_list<int> layers) {
    LayerSelection s{};
    for (int layer : layers) s[layer] = true;
    return s;
  }
  document::COrvaneDoc doc;
  std::array<document::AttributeEntry, 256> table{};
};

TEST_F(LayerTransferTest, MovesCopiesAndSwapsAndOneUndoRestores) {
  using Op = LayerTransferOp;
  // Inserting layer 10 at 4 shifts back as far as the free layer 6: 4 goes to 5 and 5 to 6, while
  // 9 stays. Shifting forward uses the free layer 2 instead: 4 goes to 3 and 3 to 2. A free target
  // such as 7 needs no shift. A copy leaves the source line in place and adds another.
  const struct {
    const char* name;
    Op op;
    bool insert, shift_back;
    int target;
    std::initializer_list<int> selected;
    Placement after;
  } cases[] = {
      {"move overwrite", Op::kMove, false, true, 9, {3, 5},
       {{3, 9}, {4, 4}, {5, 9}, {9, 9}, {10, 10}}},
      {"move insert back", Op::kMove, true, true, 4, {10},
       {{3, 3}, {4, 5}, {5, 6}, {9, 9}, {10, 4}}},
      {"move insert onto a free target", Op::kMove, true, true, 7, {3},
       {{3, 7}, {4, 4}, {5, 5}, {9, 9}, {10, 10}}},
      {"move insert forward", Op::kMove, true, false, 4, {10},
       {{3, 2}, {4, 3}, {5, 5}, {9, 9}, {10, 4}}},
      {"copy overwrite", Op::kCopy, false, true, 9, {3},
       {{3, 3}, {3, 9}, {4, 4}, {5, 5}, {9, 9}, {10, 10}}},
      {"copy insert back", Op::kCopy, true, true, 4, {10},
       {{3, 3}, {4, 5}, {5, 6}, {9, 9}, {10, 4}, {10, 10}}},
      {"swap", Op::kSwap, false, true, 9, {3}, {{3, 9}, {4, 4}, {5, 5}, {9, 3}, {10, 10}}},
  };
  const Placement before = Lines();
  ASSERT_EQ(before.size(), 5u);
  for (const auto& c : cases) {
    LayerTransferPlan plan;
    plan.op = c.op;
    plan.insert = c.insert;
    plan.shift_back = c.shift_back;
    plan.target = c.target;
    plan.selected = Select(c.selected);
    const int undo_before = doc.undo_count();
    TransferLayers(doc, table.data(), plan);
    EXPECT_EQ(Lines(), c.after) << c.name;
    EXPECT_TRUE(doc.IsModified()) << c.name;
    EXPECT_EQ(doc.undo_count(), undo_before + 1) << c.name;
    // The cases share one drawing, so the undo also prepares the next case. A single call must be
    // enough, whatever number of lines was changed.
    doc.OnEditUndo();
    // Also the shifted primitives of a copy with insert come back.
    EXPECT_EQ(Lines(), before) << c.name << " after undo";
  }
}

TEST_F(LayerTransferTest, AttributeCopyShiftsTheRecordsWithThePrimitives) {
  LayerTransferPlan plan;
  plan.insert = true;
  plan.target = 4;
  plan.selected = Select({10});
  plan.attribute_copy = true;
  TransferLayers(doc, table.data(), plan);
  EXPECT_EQ(table[4].name(), "L10");
  EXPECT_EQ(table[5].name(), "L4");
  EXPECT_EQ(table[6].name(), "L5");
  // The source record has moved to layer 4, so layer 10 is left with an empty name and reset
  // attributes.
  EXPECT_EQ(table[10].name(), "");
  EXPECT_EQ(table[10].Get<std::uint16_t>(6), 1);
  EXPECT_EQ(table[3].name(), "L3");
}

TEST_F(LayerTransferTest, TypesThatStayOnTheirLayer) {
  for (int type : {11, 24, 51, 0, 255}) EXPECT_FALSE(IsLayerTransferType(type)) << type;
  for (int type : {1, 10, 18, 22, 23, 25, 27, 32, 48, 50}) EXPECT_TRUE(IsLayerTransferType(type)) << type;
}

TEST(LayerShift, ShiftedLayersAndRecords) {
  // Here u is the layer asked about, v the target and f the free layer that ends the shift. Going
  // back, layers from v up to just before f gain one, and 255 wraps to 1; going forward they lose
  // one, and 1 wraps to 255. The result 0 means the layer is not shifted, which holds for f itself
  // and for layers outside the range. When v equals f nothing moves.
  const struct {
    int u, v, f;
    bool back;
    int shifted;
  } cases[] = {
      {4, 4, 6, true, 5},   {5, 4, 6, true, 6},   {6, 4, 6, true, 0},   {3, 4, 6, true, 0},
      {255, 200, 2, true, 1}, {1, 200, 2, true, 2}, {100, 200, 2, true, 0},
      {4, 4, 2, false, 3},  {3, 4, 2, false, 2},  {2, 4, 2, false, 0},
      {1, 3, 250, false, 255}, {3, 3, 250, false, 2}, {251, 3, 250, false, 250},
      {100, 3, 250, false, 0}, {4, 4, 4, true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftedLayer(c.u, c.v, c.f, c.back), c.shifted) << c.u << " " << c.v << " " << c.f;

  // The records follow their layers: forward past layer 1, layer 1 to 255.
  std::array<document::AttributeEntry, 256> t{};
  for (int layer = 1; layer <= 255; ++layer) t[layer].set_name(std::to_string(layer));
  // The shift runs 3, 2, 1, 255 and on down to 251, which lands on the free layer 250 and replaces
  // its record. Layer 100 lies outside that range.
  ShiftLayerRecords(t.data(), 3, 250, false);
  EXPECT_EQ(t[255].name(), "1");
  EXPECT_EQ(t[1].name(), "2");
  EXPECT_EQ(t[2].name(), "3");
  EXPECT_EQ(t[250].name(), "251");
  EXPECT_EQ(t[100].name(), "100");
}

TEST(LayerShift, FreeLayerSearchWrapsAndCountsSelectedLayersWhenAsked) {
  std::array<document::AttributeEntry, 256> t{};
  for (int layer = 1; layer <= 255; ++layer)
    t[layer].bytes[document::layer_entry::kFlags] = document::layer_entry::kInUse;
  LayerSelection selected{};
  selected[2] = true;
  t[250].bytes[document::layer_entry::kFlags] = 0;
  // The third argument lets selected layers count as free, since a move empties them. The last one
  // sets the direction: false counts down from the start, true counts up, and both wrap around.
  EXPECT_EQ(FindFreeLayer(t.data(), selected, false, 3, false), 250);  // 3, 2, 1, 255...
  EXPECT_EQ(FindFreeLayer(t.data(), selected, true, 3, false), 2);
  EXPECT_EQ(FindFreeLayer(t.data(), selected, false, 3, true), 250);
  // Counting up from 251 passes 255 and goes on at 1, so it meets the selected layer 2 before it
  // would reach 250.
  EXPECT_EQ(FindFreeLayer(t.data(), selected, true, 251, true), 2);
  t[250].bytes[document::layer_entry::kFlags] = document::layer_entry::kInUse;
  // With 250 in use and the selected layer not counted, the search comes round without success and
  // returns 0.
  EXPECT_EQ(FindFreeLayer(t.data(), selected, false, 3, true), 0);
}

TEST(LayerMoveRules, EnablingByTheSelectionAndTheFreeLayers) {
  std::array<document::AttributeEntry, 256> t{};
  LayerSelection one{}, two{};
  one[3] = true;
  two[3] = two[5] = true;
  // Two sources rule out a swap, so the requested swap falls back to a move. The empty table has
  // free layers, which keeps insert available.
  LayerMoveChoices c = ApplyLayerMoveRules(t.data(), two, LayerTransferOp::kSwap, true);
  EXPECT_FALSE(c.swap_enabled);
  EXPECT_FALSE(c.attribute_enabled);
  EXPECT_EQ(c.op, LayerTransferOp::kMove);
  EXPECT_TRUE(c.insert_enabled);
  EXPECT_TRUE(c.direction_enabled);
  c = ApplyLayerMoveRules(t.data(), one, LayerTransferOp::kSwap, true);
  EXPECT_EQ(c.op, LayerTransferOp::kSwap);
  // Insert was requested, but a swap needs no room, so it is switched off along with the
  // direction.
  EXPECT_FALSE(c.insert);
  EXPECT_FALSE(c.overwrite_enabled);
  EXPECT_FALSE(c.direction_enabled);
  for (int layer = 1; layer <= 255; ++layer)
    t[layer].bytes[document::layer_entry::kFlags] = document::layer_entry::kInUse;
  // With no free layer, a copy has nowhere to shift to and loses insert. A move keeps it, because
  // its own source, layer 3, becomes free.
  c = ApplyLayerMoveRules(t.data(), one, LayerTransferOp::kCopy, true);
  EXPECT_FALSE(c.insert_enabled);
  EXPECT_FALSE(c.insert);
  c = ApplyLayerMoveRules(t.data(), one, LayerTransferOp::kMove, true);
  EXPECT_TRUE(c.insert);
}

}  // namespace
}  // namespace commands::layer
