#include "commands/layer/layer_preview_window.h"

#include <gtest/gtest.h>

#include "commands/layer/layer_move_dialog.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

class LayerPreviewWindowTest : public AttributeCommandTest {
 protected:
  LayerPreviewWindowTest() {
    for (int layer : {1, 2, 3, 10}) {
      current().layer = static_cast<std::uint16_t>(layer);
      // The height is ten times the layer number, so a view fitted to one layer can be recognised
      // by its centre.
      doc().AddLine(0, layer * 10.0, 100, layer * 10.0, 0, 0);
    }
    current().layer = 1;
  }
  ~LayerPreviewWindowTest() override {
    // The runners installed by the tests capture local variables by reference, so they must not
    // stay in place once the test body has ended.
    SetLayerPreviewWindowRunner({});
    ui::SetModalRunner({});
  }
  document::COrvaneDoc& doc() { return harness.doc(); }
  std::uint8_t Flags(int layer) { return doc().layer_table()[layer].bytes[le::kFlags]; }
  std::vector<int> LiveLayers() {
    std::vector<int> layers;
    for (auto p : geometry::WalkLivePrimitives(doc().records(), doc().used_count()))
      layers.push_back(doc().records()[p.index].layer());
    std::sort(layers.begin(), layers.end());
    return layers;
  }
};

TEST_F(LayerPreviewWindowTest, TheWindowsChangesGoBackHoweverItCloses) {
  int opened = 0;
  SetLayerPreviewWindowRunner([&](LayerPreviewSession& session) {
    ++opened;
    EXPECT_EQ(session.model().ListedLayers(), (std::vector<int>{1, 2, 3, 10}));
    session.model().ToggleHidden(2);
    session.model().SetCurrentLayer(3);
    session.model().SetName(3, "壁");
    session.SetListAll(true);
  });
  // The runner is called inside Start, so the results can be checked as soon as it returns.
  EXPECT_TRUE(Start(kLayerPreviewId));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Flags(2) & le::kHidden);
  EXPECT_FALSE(Flags(1) & le::kHidden);
  EXPECT_EQ(current().layer, 3);
  EXPECT_EQ(doc().layer_table()[3].name(), platform::Utf8ToCp932("壁"));
  EXPECT_TRUE(doc().IsModified());
  // The flags of the window are kept for the next opening.
  EXPECT_EQ(platform::AppProfile().GetInt("LAYERPREVIEW", "AllDispFlag", 0), 1);
}

TEST_F(LayerPreviewWindowTest, WithoutAWindowNothingIsWritten) {
  doc().SetModifiedFlag(false);
  // No window runner is installed here. The command still counts as started, but it must leave the
  // document unmodified.
  EXPECT_TRUE(Start(kLayerPreviewId));
  EXPECT_FALSE(doc().IsModified());
}

TEST_F(LayerPreviewWindowTest, CellPicturesShowTheirLayerAloneEvenWhenHidden) {
  LayerPreviewSession session(doc(), &harness.view());
  session.model().ToggleHidden(2);
  session.model().ToggleLock(3);
  const view::PictureLayerFlags two = session.CellFlags(2);
  // The picture of a layer clears its own hidden bit and sets that of the others; the session's
  // hidden state for layer 2 does not blank its cell. The lock bit is passed on unchanged, as
  // layer 3 shows below.
  EXPECT_FALSE(two[2] & le::kHidden);
  EXPECT_TRUE(two[1] & le::kHidden);
  const view::PictureLayerFlags three = session.CellFlags(3);
  EXPECT_EQ(three[3] & (le::kHidden | le::kLocked), le::kLocked);
  // Fitted to its own extents: the line of layer 10 at height 100.
  session.settings().fit_extents = true;
  const view::ViewTransform t = session.CellTransform(10, 100, 75);
  // The line runs from x 0 to 100 at y 100, which puts the centre at (50, 100). The lines on the
  // other layers would pull it lower if they counted.
  EXPECT_NEAR(t.m_WinCenterY, 100, 1e-9);
  EXPECT_NEAR(t.m_WinCenterX, 50, 1e-9);
}

TEST_F(LayerPreviewWindowTest, ClickingATargetRunsTheMoveDialogInOneUndoStep) {
  int dialogs = 0;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    ++dialogs;
    auto* move = dynamic_cast<CLayerMoveDlg*>(&model);
    EXPECT_NE(move, nullptr);
    model.Open();
    // The source pictures show layer 10 alone, the target picture layer 2.
    const view::PictureLayerFlags source = move->PictureFlags(0);
    EXPECT_FALSE(source[10] & le::kHidden);
    EXPECT_TRUE(source[2] & le::kHidden);
    EXPECT_FALSE(move->PictureFlags(2)[2] & le::kHidden);
    model.PressButton(1);
    return model.result();
  });
  // The remembered choices are set before the dialog opens, so that pressing OK alone performs a
  // move that overwrites.
  platform::AppProfile().WriteInt("LayerPreview", "Mode", kMoveChoice);
  platform::AppProfile().WriteInt("LayerPreview", "Move", kOverwriteChoice);
  LayerPreviewSession session(doc(), &harness.view());
  session.SetSelectionMode(true);
  // With nothing selected the first click just selects layer 10 and returns false. The second
  // click hits an unselected layer, which makes layer 2 the target and opens the dialog.
  EXPECT_FALSE(session.SelectionClick(10, false, false));
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(session.SelectionClick(2, false, false));
  EXPECT_EQ(dialogs, 1);
  // The line from layer 10 has joined the one on layer 2, so 2 appears twice and 10 is gone.
  EXPECT_EQ(LiveLayers(), (std::vector<int>{1, 2, 2, 3}));
  // The listing is fresh and the selection gone.
  EXPECT_EQ(session.model().ListedLayers(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(session.model().AnySelected());
  doc().OnEditUndo();
  EXPECT_EQ(LiveLayers(), (std::vector<int>{1, 2, 3, 10}));
}

TEST_F(LayerPreviewWindowTest, OptionsChangeTheCellSizeOnlyOnOk) {
  const struct {
    int start, press, result;
    bool changed;
  } cases[] = {
      {1, kCellSizeBig, 1, true}, {1, kCellSizeBig, 2, false}, {5, kCellSizeSmall, 1, true},
      {0, kCellSizeSmall, 1, false}};
  // RunOptions reports a change only when OK leaves a different class. Going from 1 to big stores
  // 2; small on class 0 changes nothing; the unknown class 5 shows as small, yet OK still reports
  // a change because 5 becomes 0.
  for (const auto& c : cases) {
    ui::SetModalRunner([&](ui::DialogModel& model) {
      model.Open();
      // An unknown class shows as small.
      if (c.start == 5) {
        EXPECT_TRUE(model.Checked(kCellSizeSmall));
      }
      model.UserSetChecked(c.press, true);
      model.PressButton(c.result);
      return model.result();
    });
    LayerPreviewSession session(doc(), &harness.view());
    session.settings().size_class = c.start;
    EXPECT_EQ(session.RunOptions(), c.changed) << c.start << " " << c.press;
    if (c.changed) EXPECT_EQ(session.settings().size_class, c.press == kCellSizeBig ? 2 : 0);
  }
}

}  // namespace
}  // namespace commands::layer
