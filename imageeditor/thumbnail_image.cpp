#include "imageeditor/thumbnail_image.h"

#include <algorithm>
#include <cstring>

namespace imageeditor {

void CThumbnailImage::LoadFromDIB(const HDIB& dib, bool colour_table_present) {
  const std::size_t block = dib.size();
  const std::size_t table = colour_table_present ? kColourTableBytes : 0;
  // The header and the table must both lie in the block: a shorter block
  // would have the copy read past its end.
  if (block < kHeaderBytes + table) return;
  const std::size_t n = std::min(block - table, kBytes);
  std::memcpy(bytes_.data(), dib.data(), kHeaderBytes);
  std::memcpy(bytes_.data() + kHeaderBytes, dib.data() + kHeaderBytes + table, n - kHeaderBytes);
}

void CThumbnailImage::StoreToDIB(HDIB& dib) const {
  if (dib.size() == 0) return;
  std::memcpy(dib.data(), bytes_.data(), std::min(dib.size(), kBytes));
}

}  // namespace imageeditor
