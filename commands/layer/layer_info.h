// The arithmetic of the layer information window: where it opens, how a
// drag in its picture zooms, and how its name edit is stored. The window
// itself steps through the listed layers of the layer list model.
#pragma once

#include <string>

#include "document/attribute_tables.h"

namespace commands::layer {

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// With the size flag the window takes the layer list's rectangle; else it
// is width × height centred on it, kept on the desktop.
PixelRect LayerInfoPlacement(bool size_from_list, const PixelRect& list, int width, int height,
                             int desktop_width, int desktop_height);

// A world window: minimum and maximum x, minimum and maximum y.
struct WorldWindow {
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  bool operator==(const WorldWindow&) const = default;
};

// The window a drag in the picture zooms to: a drag under 5 pixels both
// ways is a click that recentres the last window on the pressed point at
// the same scale; a longer one zooms to the dragged rectangle.
WorldWindow LayerInfoZoom(int press_x, int press_y, int release_x, int release_y, double press_wx,
                          double press_wy, double release_wx, double release_wy,
                          const WorldWindow& last);

// The name edit's text stored into the layer's record, cut to 29 bytes at a
// whole CP932 character.
inline constexpr int kLayerInfoNameBytes = 29;
void StoreLayerInfoName(document::AttributeEntry* table, int layer, const std::string& utf8);

}  // namespace commands::layer
