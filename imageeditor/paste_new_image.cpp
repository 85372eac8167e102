#include "imageeditor/paste_new_image.h"

#include "imageeditor/dib_routines.h"
#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

Status MakePastedImage(HDIB picture, const HDIB* mask, RgbColour background, HDIB* out) {
  HDIB image;
  const Status fixed = FixDIB(picture, &image);
  if (Failed(fixed)) return fixed;
  if (mask) {
    const DibLayout image_layout = LayoutOf(image);
    const DibLayout mask_layout = LayoutOf(*mask);
    // A mask from elsewhere (another program, another size, colours) would
    // paint the wrong pixels: only a grey mask of this size is trusted.
    const bool usable = mask_layout.valid && mask_layout.bits == 8 && IsDIBGreyScaled(*mask) &&
                        mask_layout.width == image_layout.width &&
                        mask_layout.height == image_layout.height;
    if (usable) {
      const Status filled = FillDIBThroughMask(image, *mask, background.red, background.green,
                                               background.blue, 0, 0, true);
      if (Failed(filled)) return filled;
    }
  }
  *out = std::move(image);
  return kOk;
}

}  // namespace imageeditor
