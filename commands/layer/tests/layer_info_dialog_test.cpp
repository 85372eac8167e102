#include "commands/layer/layer_info_dialog.h"

#include <gtest/gtest.h>

#include "commands/layer/tests/attribute_command_fixture.h"
#include "platform/cp932.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

class LayerInfoDialogTest : public AttributeCommandTest {
 protected:
  LayerInfoDialogTest() {
    for (int layer : {2, 5, 9}) {
      current().layer = static_cast<std::uint16_t>(layer);
      harness.doc().AddLine(0, 0, 100, 50, 0, 0);
    }
    current().layer = 1;
  }
};

TEST_F(LayerInfoDialogTest, StepsThroughListedLayersStoringTheNameFirst) {
  LayerPreviewSession session(harness.doc(), &harness.view());
  CLayerInfoModel info(session, 5);
  EXPECT_EQ(info.NumberText(), "レイヤ番号:5");
  EXPECT_EQ(info.PropertiesCaption(), "レイヤ番号5のプロパティ");
  EXPECT_TRUE(info.Step(true, std::string(40, 'a')));
  EXPECT_EQ(info.layer(), 9);
  // Stored with its first 29 letters.
  EXPECT_EQ(session.model().table()[5].name(), std::string(29, 'a'));
  EXPECT_FALSE(info.Step(true, ""));  // 9 is the last listed layer
  EXPECT_EQ(info.layer(), 9);
  EXPECT_TRUE(info.Step(false, "壁"));
  EXPECT_EQ(info.layer(), 5);  // layers not in use are skipped
  EXPECT_EQ(session.model().table()[9].name(), platform::Utf8ToCp932("壁"));
}

// Stepping on with the name as the edit showed it keeps the stored name
// whole, however long; a name typed over it is cut to 29 bytes.
TEST_F(LayerInfoDialogTest, ANameLeftAsShownKeepsItsLength) {
  LayerPreviewSession session(harness.doc(), &harness.view());
  document::AttributeEntry* table = session.model().table();
  const std::string letters(31, 'b'), japanese = platform::Utf8ToCp932("建具平面図一階壁芯線建具平面図");
  table[2].set_name(letters);
  table[5].set_name(japanese);
  CLayerInfoModel info(session, 2);
  EXPECT_TRUE(info.Step(true, info.Name()));
  EXPECT_EQ(table[2].name(), letters);
  EXPECT_EQ(info.layer(), 5);
  EXPECT_TRUE(info.Step(false, info.Name()));
  EXPECT_EQ(table[5].name(), japanese);
  EXPECT_TRUE(info.Step(true, std::string(31, 'c')));
  EXPECT_EQ(table[2].name(), std::string(29, 'c'));
}

TEST_F(LayerInfoDialogTest, FlagButtonsAndShowAllWorkOnTheWorkingTable) {
  LayerPreviewSession session(harness.doc(), &harness.view());
  session.model().StorePicture(5, false, false, 10, 10);
  session.model().ToggleLock(2);
  CLayerInfoModel info(session, 5);
  info.ToggleHidden();
  info.ToggleLock();
  info.MakeCurrent();
  EXPECT_EQ(session.model().table()[5].bytes[le::kFlags] & (le::kHidden | le::kLocked),
            le::kHidden | le::kLocked);
  EXPECT_FALSE(session.model().PictureValid(5, false, false, 10, 10));
  EXPECT_EQ(session.model().current_layer(), 5);
  EXPECT_EQ(harness.doc().layer_table()[5].bytes[le::kFlags] & le::kHidden, 0);
  // Alone it is drawn although hidden; with show-all the others come unlocked.
  EXPECT_FALSE(info.Flags()[5] & le::kHidden);
  EXPECT_TRUE(info.Flags()[2] & le::kHidden);
  info.show_all = true;
  EXPECT_EQ(info.Flags()[2], session.model().table()[2].bytes[le::kFlags] & ~(le::kHidden | le::kLocked));
  EXPECT_TRUE(info.Flags()[5] & le::kLocked);
}

TEST_F(LayerInfoDialogTest, ADragZoomsAndAShortOneRecentres) {
  LayerPreviewSession session(harness.doc(), &harness.view());
  CLayerInfoModel info(session, 2);
  const view::ViewTransform normal = info.Transform(200, 100);
  const double width = normal.m_WinWidth;
  // 4 x 4 pixels: the same scale, centred on the pressed point.
  info.Drag(50, 50, 54, 54, 200, 100);
  view::ViewTransform t = info.Transform(200, 100);
  double px, py;
  normal.ScreenToWorld(50, 50, &px, &py, 0);
  EXPECT_NEAR(t.m_WinWidth, width, 1e-6);
  EXPECT_NEAR(t.m_WinCenterX, px, 1e-6);
  EXPECT_NEAR(t.m_WinCenterY, py, 1e-6);
  // 5 pixels or more: the dragged rectangle (refitted to the client).
  info.ResetZoom();
  info.Transform(200, 100);
  info.Drag(20, 20, 120, 70, 200, 100);
  t = info.Transform(200, 100);
  EXPECT_NEAR(t.m_WinWidth, width / 2, 1e-6);
  info.ResetZoom();
  EXPECT_NEAR(info.Transform(200, 100).m_WinWidth, width, 1e-6);
}

}  // namespace
}  // namespace commands::layer
