/*
 * Checks the pure calculations behind the layer information window on plain numbers: where the
 * window goes, which world window a drag gives, and how a name is cut when stored.
 */
#include "commands/layer/layer_info.h"

#include <gtest/gtest.h>

#include <array>

namespace commands::layer {
namespace {

TEST(LayerInfo, PlacementBySizeFlagAndDesktop) {
  const PixelRect list{100, 50, 700, 500};
  EXPECT_EQ(LayerInfoPlacement(true, list, 500, 330, 1920, 1080), list);
  // Centred on the list: 100 + (700 - 500) / 2 = 200 and 50 + (500 - 330) / 2 = 135.
  EXPECT_EQ(LayerInfoPlacement(false, list, 500, 330, 1920, 1080), (PixelRect{200, 135, 500, 330}));
  EXPECT_EQ(LayerInfoPlacement(false, PixelRect{-400, -300, 100, 100}, 500, 330, 1920, 1080),
            (PixelRect{0, 0, 500, 330}));
  // Held inside the desktop: 1920 - 500 = 1420 and 1080 - 330 = 750.
  EXPECT_EQ(LayerInfoPlacement(false, PixelRect{2500, 1500, 100, 100}, 500, 330, 1920, 1080),
            (PixelRect{1420, 750, 500, 330}));
}

TEST(LayerInfo, ShortDragRecentresLongDragZooms) {
  const WorldWindow last{0, 100, 0, 50};
  // The centre moves from (50, 25) to the pressed point (30, 20), a shift of -20 and -5.
  EXPECT_EQ(LayerInfoZoom(10, 10, 14, 14, 30, 20, 34, 16, last), (WorldWindow{-20, 80, -5, 45}));
  EXPECT_EQ(LayerInfoZoom(10, 10, 15, 10, 30, 20, 35, 20, last), (WorldWindow{30, 35, 20, 20}));
  EXPECT_EQ(LayerInfoZoom(10, 10, 10, 4, 30, 20, 30, 26, last), (WorldWindow{30, 30, 20, 26}));
}

TEST(LayerInfo, NameCutAt29Bytes) {
  std::array<document::AttributeEntry, 256> table{};
  StoreLayerInfoName(table.data(), 7, std::string(40, 'a'));
  EXPECT_EQ(table[7].name(), std::string(29, 'a'));
  StoreLayerInfoName(table.data(), 7, std::string(28, 'a') + "壁");  // no half character
  EXPECT_EQ(table[7].name(), std::string(28, 'a'));
}

}  // namespace
}  // namespace commands::layer
