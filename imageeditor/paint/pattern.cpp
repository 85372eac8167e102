/*
 * Builds fill patterns in two steps: a document's selected part or whole image becomes a 24-bit
 * picture, and a picture is repeated over an image of a wanted size and depth. Both functions
 * build their result in a local image and move it to the caller's handle as the last step, so a
 * failure leaves that handle as it was.
 */
#include "imageeditor/paint/pattern.h"

#include <algorithm>
#include <cstring>

#include "imageeditor/dib_routines.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/qrx_doc.h"

namespace imageeditor::paint {

Status TileDIB(const HDIB& source, std::uint32_t height, std::uint32_t width, HDIB* result,
               std::uint32_t bits) {
  if (!result) return kBadArgument;
  const DibLayout layout = LayoutOf(source);
  if ((bits != 8 && bits != 24) || !layout.valid || (layout.bits != 8 && layout.bits != 24))
    return kBadArgument;
  HDIB converted;
  const HDIB* from = &source;
  // The depth is settled before tiling, so that the loop below can copy whole pixels as bytes.
  // When both depths are equal, `from` stays on the source and nothing is converted.
  if (layout.bits == 8 && bits == 24) {
    const Status status = IncreaseDIBColorDepth(nullptr, source, &converted, 24);
    if (Failed(status)) return status;
    from = &converted;
  } else if (layout.bits == 24 && bits == 8) {
    const Status status = ConvertDIBToGreyScale(nullptr, source, &converted);
    if (Failed(status)) return status;
    from = &converted;
  }
  HDIB tiled;
  const Status made = CreateDIB(&tiled, width, height, bits, false, 0, 0, 0);
  if (Failed(made)) return made;
  DibAccess in(const_cast<HDIB&>(*from));
  DibAccess out(tiled);
  if (!in.valid() || in.bits() != bits) return kBadArgument;
  if (bits == 8) std::memcpy(out.table(), in.table(), 4 * std::min(in.layout().colours, 256u));
  const std::size_t pixel = bits / 8;
  const std::size_t source_bytes = in.width() * pixel, target_bytes = width * pixel;
  // Row and column both wrap at the source's size. A 10-pixel source at 24 bits has 30 bytes a
  // row; a 24-pixel target needs 72, copied as 30, 30 and 12.
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* s = in.row(y % in.height());
    std::uint8_t* d = out.row(y);
    // Whole source rows, then the remainder.
    for (std::size_t done = 0; done < target_bytes; done += source_bytes)
      std::memcpy(d + done, s, std::min(source_bytes, target_bytes - done));
  }
  *result = std::move(tiled);
  return kOk;
}

Status PatternFromDocument(const CQRXDoc& doc, HDIB* pattern) {
  if (!pattern) return kBadArgument;
  const DibLayout layout = LayoutOf(doc.image);
  if (!layout.valid) return kBadArgument;
  HDIB copy;
  Status status;
  if (doc.selection_mask) {
    // The rectangle is in image coordinates, so left -5 and right 20 become 0 and 20. The pixels
    // come from the document's image even while the selection floats.
    const DibRect& s = doc.selection_rect;
    const DibRect r{std::max(s.left, 0), std::max(s.top, 0),
                    std::min(s.right, static_cast<int>(layout.width)),
                    std::min(s.bottom, static_cast<int>(layout.height))};
    if (r.right <= r.left || r.bottom <= r.top) return kBadArgument;
    status = CopyDIBRect(doc.image, &copy, r.left, r.top, r.right, r.bottom);
  } else {
    status = CopyDIBArea(doc.image, &copy, 0, 0, static_cast<int>(layout.width),
                         static_cast<int>(layout.height));
  }
  if (Failed(status)) return status;
  if (LayoutOf(copy).bits == 24) {
    *pattern = std::move(copy);
    return kOk;
  }
  HDIB raised;
  status = IncreaseDIBColorDepth(nullptr, copy, &raised, 24);
  if (Failed(status)) return status;
  *pattern = std::move(raised);
  return kOk;
}

}  // namespace imageeditor::paint
