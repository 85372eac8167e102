#include <gtest/gtest.h>

#include <cstdint>

#include "imageeditor/processing/plugins/plugin_suites.h"

namespace imageeditor {
namespace {

// Blocks the host never gave out, or already freed, are refused without
// being touched; sizes below 0 are refused.
TEST(PluginSuitesTest, MemoryOnlyThroughLiveBlocks) {
  const QrxBufferProcs& buffers = PluginBufferSuite();
  const QrxHandleProcs& handles = PluginHandleSuite();
  QrxBufferID id = nullptr;
  EXPECT_EQ(buffers.allocate(-1, &id), -30100);
  ASSERT_EQ(buffers.allocate(0, &id), 0);  // an empty buffer is still a buffer
  EXPECT_NE(buffers.lock(id, 0), nullptr);
  buffers.free(id);
  EXPECT_EQ(buffers.lock(id, 0), nullptr);
  buffers.free(id);  // twice: nothing happens
  EXPECT_GT(buffers.space(), 0);

  QrxHandle handle = handles.new_handle(3);
  ASSERT_NE(handle, nullptr);
  handles.lock(handle, 0)[2] = 7;
  handles.lock(handle, 0);
  handles.unlock(handle);  // every lock at once
  ASSERT_EQ(handles.set_size(handle, 1000), 0);
  const std::uint8_t* bytes = handles.lock(handle, 0);
  EXPECT_EQ(bytes[2], 7);
  EXPECT_EQ(bytes[999], 0);  // grown zero-filled
  EXPECT_EQ(handles.set_size(handle, -5), -30100);
  EXPECT_EQ(handles.new_handle(-1), nullptr);
  handles.dispose(handle);
  EXPECT_EQ(handles.get_size(handle), 0);
  EXPECT_EQ(handles.set_size(handle, 4), -109);
  EXPECT_EQ(handles.lock(handle, 0), nullptr);
  handles.dispose(handle);

  const QrxResourceProcs& resources = PluginResourceSuite();
  EXPECT_EQ(resources.add_resource(QRX_KEY('t', 'e', 's', 't'), nullptr), 0);
  EXPECT_EQ(resources.count_resources(QRX_KEY('t', 'e', 's', 't')), 0);
  EXPECT_EQ(resources.get_resource(QRX_KEY('t', 'e', 's', 't'), 1), nullptr);
  EXPECT_EQ(LivePluginBuffers(), 0u);
  EXPECT_EQ(LivePluginHandles(), 0u);
}

TEST(PluginSuitesTest, DisplayPixelsByModeClippedToTheTarget) {
  std::uint32_t pixels[9];
  QrxDisplayTarget target = {pixels, 3, 3, 3};
  const auto clear = [&] {
    for (std::uint32_t& p : pixels) p = 0xFFFFFFFF;
  };
  std::uint8_t grey[4] = {0, 64, 128, 255};
  QrxPixelMap map = {1, {0, 0, 2, 2}, 1, 2, 1, 1, grey};
  QrxRect all = {0, 0, 2, 2};
  clear();
  // Placed at (2, 2): only its first pixel lies on the target.
  ASSERT_EQ(PluginDisplayPixels(&map, &all, 2, 2, &target), 0);
  EXPECT_EQ(pixels[8], 0u);
  EXPECT_EQ(pixels[7], 0xFFFFFFFFu);
  clear();
  // A rectangle reaching past the map's bounds draws black there.
  QrxRect wide = {1, 1, 2, 3};
  ASSERT_EQ(PluginDisplayPixels(&map, &wide, 0, 0, &target), 0);
  EXPECT_EQ(pixels[0], 0xFFFFFFu);  // grey 255
  EXPECT_EQ(pixels[1], 0u);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);

  for (const int mode : {8, 9}) {
    map.image_mode = mode;
    EXPECT_EQ(PluginDisplayPixels(&map, &all, 0, 0, &target), -30101);
  }
  EXPECT_EQ(PluginDisplayPixels(nullptr, &all, 0, 0, &target), -109);
  map.image_mode = 3;
  EXPECT_EQ(PluginDisplayPixels(&map, &all, 0, 0, nullptr), -30100);
}

// A point exactly on the source's right bound leaves its pixel.
TEST(PluginSuitesTest, ImageServicesThroughTheSuite) {
  std::uint8_t source[4] = {10, 20, 30, 40};
  std::uint8_t destination[2] = {99, 99};
  QrxPlane from = {source, {0, 0, 2, 2}, 2, 1};
  QrxPlane to = {destination, {0, 0, 1, 2}, 2, 1};
  QrxRect area = {0, 0, 1, 2};
  std::int32_t points[4] = {0x10000, 0x10000, 0, 0x20000};  // (row 1, column 1), (0, 2)
  ASSERT_EQ(PluginImageServicesSuite().interpolate_2d(&from, &to, &area, points, 0), 0);
  EXPECT_EQ(destination[0], 40);
  EXPECT_EQ(destination[1], 99);
  EXPECT_EQ(PluginImageServicesSuite().interpolate_1d(&from, &to, &area, nullptr, 0), -30100);
}

}  // namespace
}  // namespace imageeditor
