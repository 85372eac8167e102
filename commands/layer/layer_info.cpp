/*
 * Computes where the layer information window opens and which world window a drag zooms to, and
 * stores an edited layer name; the functions share no state.
 */
#include "commands/layer/layer_info.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp932.h"

namespace commands::layer {

namespace {
constexpr int kClickPixels = 5;
}  // namespace

PixelRect LayerInfoPlacement(bool size_from_list, const PixelRect& list, int width, int height,
                             int desktop_width, int desktop_height) {
  if (size_from_list) return list;
  // The halved difference is negative when the window is the larger: a list at left 10, 100 wide,
  // and a window 300 wide give 10 - 100 = -90, which is then raised to 0.
  PixelRect r{list.left + (list.width - width) / 2, list.top + (list.height - height) / 2, width,
              height};
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.left > desktop_width) r.left = desktop_width - width;
  if (r.top > desktop_height) r.top = desktop_height - height;
  return r;
}

WorldWindow LayerInfoZoom(int press_x, int press_y, int release_x, int release_y, double press_wx,
                          double press_wy, double release_wx, double release_wy,
                          const WorldWindow& last) {
  if (std::abs(release_x - press_x) < kClickPixels && std::abs(release_y - press_y) < kClickPixels) {
    // Only the centre moves: a last window of 0..100 by 0..50 pressed at (70, 20) becomes 20..120
    // by -5..45.
    const double half_w = (last.max_x - last.min_x) / 2, half_h = (last.max_y - last.min_y) / 2;
    return {press_wx - half_w, press_wx + half_w, press_wy - half_h, press_wy + half_h};
  }
  return {std::min(press_wx, release_wx), std::max(press_wx, release_wx),
          std::min(press_wy, release_wy), std::max(press_wy, release_wy)};
}

void StoreLayerInfoName(document::AttributeEntry* table, int layer, const std::string& utf8) {
  // Record 0 stands for no layer here, so it is never written.
  if (!table || layer < 1 || layer > 255) return;
  const std::string cp932 = platform::Utf8ToCp932(utf8);
  table[layer].set_name(platform::TruncateCp932(cp932, kLayerInfoNameBytes));
}

}  // namespace commands::layer
