/*
 * Decodes rows to colour triples and makes images modelled on a source, for the colour engines to
 * build on.
 */
#include "imageeditor/processing/colour/colour_rows.h"

#include <cstring>

namespace imageeditor {

void ReadRowBgr(const DibView& view, std::uint32_t y, std::uint8_t* bgr) {
  const std::uint8_t* row = view.row(y);
  const std::uint32_t width = view.width();
  if (view.bits() == 24) {
    std::memcpy(bgr, row, 3 * static_cast<std::size_t>(width));
    return;
  }
  const std::uint8_t* table = view.table();
  for (std::uint32_t x = 0; x < width; ++x) {
    const std::uint32_t index = RowIndex(row, x, view.bits());
    // The table may hold fewer entries than the pixel bits can address; the check keeps the copy
    // inside it.
    if (index < view.colours()) {
      std::memcpy(bgr + 3 * x, table + 4 * index, 3);
    } else {
      bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = 0;
    }
  }
}

Status CopyValidDib(const HDIB& source, HDIB* copy) {
  if (!copy) return kBadArgument;
  *copy = HDIB();
  // The copy has been emptied by now, so source and copy must be different objects.
  if (!LayoutOf(source).valid) return kBadArgument;
  return DuplicateGlobalBlock(source, copy);
}

HDIB AllocateLike(const DibView& source, std::uint32_t bits, std::uint32_t colours) {
  HDIB dib = AllocateDib(source.width(), source.height(), bits, colours);
  if (dib) {
    // Resolution fields (pixels per metre) travel with the picture.
    const std::uint8_t* from = source.table() - kDibHeaderSize;
    std::memcpy(dib.data() + 24, from + 24, 8);
  }
  return dib;
}

void FillGreyRamp(std::uint8_t* table) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    SetTableEntry(table, i, v, v, v);
  }
}

}  // namespace imageeditor
