/*
 * Drives the layer move dialog through its controls and checks which choices are enabled, which
 * picture modes result and where the lines of the drawing end up. The fixture draws one line on
 * each of three layers and hands the dialog a copy of the layer table. The remembered choice
 * travels through the application profile: one test writes it before the dialog exists, the other
 * reads it back after OK.
 */
#include "commands/layer/layer_move_dialog.h"

#include <gtest/gtest.h>

#include "commands/layer/tests/attribute_command_fixture.h"
#include "geometry/record_walk.h"

namespace commands::layer {
namespace {

class LayerMoveDialogTest : public AttributeCommandTest {
 protected:
  LayerMoveDialogTest() {
    for (int layer : {3, 5, 9}) {
      current().layer = static_cast<std::uint16_t>(layer);
      doc().AddLine(layer, 0, layer + 1, 1, 0, 0);
    }
    // The in-use bits must be refreshed before the table is copied; otherwise the copy given to
    // the dialog would still hold the bits from before the lines were drawn.
    doc().MarkUsedLayers(1);
    std::copy(doc().layer_table(), doc().layer_table() + 256, table.begin());
  }
  document::COrvaneDoc& doc() { return harness.doc(); }
  // The layer of the lines first drawn on layers 3, 5 and 9, in that order.
  std::vector<int> LiveLayers() {
    std::vector<std::pair<int, int>> lines;
    for (auto p : geometry::WalkLivePrimitives(doc().records(), doc().used_count())) {
      const auto& r = doc().records()[p.index];
      // Offset 16 holds the x at which the line starts, drawn equal to its first layer. Sorting by
      // it keeps the lines in their original order whatever layer they are on now.
      lines.emplace_back(static_cast<int>(r.Get<double>(16)), r.layer());
    }
    std::sort(lines.begin(), lines.end());
    std::vector<int> layers;
    for (const auto& line : lines) layers.push_back(line.second);
    return layers;
  }
  std::array<document::AttributeEntry, 256> table{};
};

TEST_F(LayerMoveDialogTest, SeveralSourcesDisableSwapAndAttributeCopy) {
  LayerSelection selected{};
  selected[3] = selected[5] = true;
  platform::AppProfile().WriteInt("LayerPreview", "Mode", kSwapChoice);
  CLayerMoveDlg dialog(doc(), table.data(), selected, 9);
  dialog.Open();
  EXPECT_EQ(dialog.Text(kSourceGroup), "レイヤ番号:複数");
  EXPECT_EQ(dialog.Text(kTargetGroup), "レイヤ番号:9");
  EXPECT_FALSE(dialog.Enabled(kSwapChoice));
  EXPECT_FALSE(dialog.Enabled(kAttributeCopyCheck));
  EXPECT_TRUE(dialog.Checked(kMoveChoice));  // swap was remembered, not possible
  EXPECT_EQ(dialog.picture_modes(), (std::array<int, 4>{0, 1, 2, 3}));
  dialog.UserSetChecked(kInsertChoice, true);
  EXPECT_TRUE(dialog.Enabled(kShiftBackChoice));
  // Choosing insert changes just the last picture, from mode 3 to mode 0.
  EXPECT_EQ(dialog.picture_modes(), (std::array<int, 4>{0, 1, 2, 0}));
  dialog.PressButton(2);
  EXPECT_EQ(LiveLayers(), (std::vector<int>{3, 5, 9}));  // Cancel changes nothing
}

TEST_F(LayerMoveDialogTest, OkCarriesOutAndRemembersTheChoice) {
  LayerSelection selected{};
  selected[3] = true;
  CLayerMoveDlg dialog(doc(), table.data(), selected, 9);
  // The layer list runs the dialog modally.
  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Text(kSourceGroup), "レイヤ番号:3");
    EXPECT_TRUE(model.Checked(kMoveChoice));
    EXPECT_TRUE(model.Checked(kOverwriteChoice));
    model.UserSetChecked(kSwapChoice, true);
    EXPECT_FALSE(model.Enabled(kInsertChoice));
    EXPECT_FALSE(model.Enabled(kOverwriteChoice));
    EXPECT_EQ(static_cast<CLayerMoveDlg&>(model).picture_modes(),
              (std::array<int, 4>{0, 2, 2, 0}));
    model.PressButton(1);
    return model.result();
  });
  EXPECT_EQ(dialog.DoModal(), 1);
  // The runner outlives the dialog, so it is taken out here before another modal dialog can reach
  // it.
  ui::SetModalRunner({});
  EXPECT_EQ(LiveLayers(), (std::vector<int>{9, 5, 3}));  // 3 and 9 traded places
  EXPECT_EQ(platform::AppProfile().GetInt("LayerPreview", "Mode", 0), kSwapChoice);
  doc().OnEditUndo();
  EXPECT_EQ(LiveLayers(), (std::vector<int>{3, 5, 9}));
}

}  // namespace
}  // namespace commands::layer
