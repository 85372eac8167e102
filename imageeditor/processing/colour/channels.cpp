/*
 * Turns images into masks and moves between a colour image and its three 8-bit planes. Each
 * function empties its outputs first and moves finished images into them only at the end, so a
 * failure or a cancel leaves them empty. Planes from SplitDIBChannels go back through
 * CombineDIBChannels in the order blue, green, red.
 */
#include "imageeditor/processing/colour/channels.h"

#include <cstring>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

// Works on a copy of the source and tests stored bytes, not the colours they stand for: in an
// 8-bit image index 0 stays 0 and any other index becomes 255.
Status MakeBinaryMask(const HDIB& source, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  HDIB mask;
  const Status status = CopyValidDib(source, &mask);
  if (Failed(status)) return status;
  DibAccess access(mask);
  // Below 8 bits a row can hold fewer bytes than pixels, so the stride caps the loop and keeps it
  // inside the row.
  const std::size_t bytes = std::min<std::size_t>(view.width(), view.layout().stride);
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    std::uint8_t* row = access.row(y);
    for (std::size_t x = 0; x < bytes; ++x) row[x] = row[x] != 0 ? 255 : 0;
  }
  *result = std::move(mask);
  return kOk;
}

Status SplitDIBChannels(EngineProgress* progress, const HDIB& source, HDIB* red, HDIB* green,
                        HDIB* blue) {
  if (!red || !green || !blue) return kBadArgument;
  *red = HDIB();
  *green = HDIB();
  *blue = HDIB();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  HDIB planes[3];  // blue, green, red
  for (HDIB& plane : planes) {
    plane = AllocateDib(view.width(), view.height(), 8, 256);
    if (!plane) return kOutOfMemory;
    // With a grey ramp as colour table, the stored byte is itself the channel's level.
    FillGreyRamp(DibAccess(plane).table());
  }
  DibAccess access[3] = {DibAccess(planes[0]), DibAccess(planes[1]), DibAccess(planes[2])};
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(view.width()));
  const std::uint32_t h = view.height();
  for (std::uint32_t r = 0; r < h; ++r) {
    if (ProgressStep(progress, static_cast<int>(100 * r / h))) return kCancelled;
    // Rows are handled from the highest index down, while r counts up for the progress.
    const std::uint32_t y = h - 1 - r;
    // A 1-bit image is split by index, without its colour table: index 1 gives 255 and index 0
    // gives 0 in all three planes.
    if (view.bits() == 1) {
      for (std::uint32_t x = 0; x < view.width(); ++x) {
        const std::uint8_t v = RowIndex(view.row(y), x, 1) ? 255 : 0;
        for (auto& a : access) a.row(y)[x] = v;
      }
      continue;
    }
    // bgr holds three bytes per pixel in the order of planes; the green of pixel 2 is bgr[7].
    ReadRowBgr(view, y, bgr.data());
    for (std::uint32_t x = 0; x < view.width(); ++x)
      for (int c = 0; c < 3; ++c) access[c].row(y)[x] = bgr[3 * x + c];
  }
  *blue = std::move(planes[0]);
  *green = std::move(planes[1]);
  *red = std::move(planes[2]);
  return kOk;
}

Status CombineDIBChannels(EngineProgress* progress, const HDIB& first, const HDIB& second,
                          const HDIB& third, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView views[3] = {DibView(first), DibView(second), DibView(third)};
  for (const DibView& v : views)
    if (!v.valid()) return kBadArgument;
  // Sizes are compared before depths, so images that differ in size report kChannelSizesDiffer
  // even if one is not 8-bit.
  for (const DibView& v : views)
    if (v.width() != views[0].width() || v.height() != views[0].height())
      return kChannelSizesDiffer;
  for (const DibView& v : views)
    if (v.bits() != 8) return kBadArgument;
  HDIB out = AllocateDib(views[0].width(), views[0].height(), 24, 0);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  const std::uint32_t w = views[0].width(), h = views[0].height();
  for (std::uint32_t r = 0; r < h; ++r) {
    if (ProgressStep(progress, static_cast<int>(100 * r / h))) return kCancelled;
    const std::uint32_t y = h - 1 - r;
    std::uint8_t* row = access.row(y);
    // c is the byte position within the output pixel, so first becomes blue, second green and
    // third red.
    for (int c = 0; c < 3; ++c) {
      const DibView& v = views[c];
      const std::uint8_t* in = v.row(y);
      // The level is the first byte, blue, of the index's colour table entry, which for a grey
      // table equals the other two. An index beyond a short table, such as 20 with 16 colours,
      // gives 0 instead of a read past its end.
      for (std::uint32_t x = 0; x < w; ++x)
        row[3 * x + c] = in[x] < v.colours() ? v.table()[4 * in[x]] : 0;
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
