// Headerless raw pixel files: one grey channel or three or four colour
// channels, planar or interleaved, in RGB or BGR order.
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

// Converts between headerless pixel bytes and DIBs, with the caller's RawLayout supplying what the
// bytes cannot tell: header length, channel arrangement, channel order and row direction, and for
// reading the size too. DecodeRAW checks the layout, the size limit and the byte count before it
// creates the picture, then maps stored samples to DIB rows in blue, green, red order. EncodeRAW
// uses the same index arithmetic the other way, but takes size and channel count from the picture.
// InfoRAW has no layout to go by, so it reports the byte count and leaves the dimensions
// untouched.
Status InfoRAW(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  info->sub_type = 0;
  info->compression = 0;
  info->file_size = static_cast<std::uint32_t>(bytes.size());
  return kOk;
}

Status DecodeRAW(std::string_view bytes, const RawLayout& layout, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  // The units digit picks the channels (1 grey, 2 RGB, 3 CMY, 4 CMYK) and ten or more means
  // interleaved, so 12 is interleaved RGB and 4 is planar CMYK.
  const int kind = layout.layout % 10;
  const bool interleaved = layout.layout >= 10;
  if (kind < 1 || kind > 4 || layout.layout > 14 || (layout.order != 1 && layout.order != 2))
    return kBadArgument;
  const int channels = kind == 1 ? 1 : kind == 4 ? 4 : 3;
  // The image is refused beyond the one limit before the file is looked at.
  if (!DibWithinLimit(layout.width, layout.height, kind == 1 ? 8 : 24)) return kBadArgument;
  const std::size_t plane = static_cast<std::size_t>(layout.width) * layout.height;
  // The header length is compared first so that the subtraction cannot wrap below zero. Extra
  // bytes after the last sample are accepted.
  if (layout.header_size > bytes.size() || bytes.size() - layout.header_size < plane * channels)
    return kReadError;
  HDIB dib;
  Status status = kind == 1 ? CreateDIB(&dib, layout.width, layout.height, 8, true, 0, 0, 0)
                            : CreateDIB(&dib, layout.width, layout.height, 24, false, 0, 0, 0);
  if (Failed(status)) return status;
  DibAccess to(dib);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + layout.header_size;
  // With three channels and a plane of 100 pixels, channel 2 of pixel 5 is read at 5 * 3 + 2 = 17
  // when interleaved and at 2 * 100 + 5 = 205 when planar.
  auto sample = [&](std::size_t pixel, int channel) {
    return interleaved ? data[pixel * channels + channel] : data[channel * plane + pixel];
  };
  for (std::uint32_t stored = 0; stored < layout.height; ++stored) {
    const std::uint32_t y = layout.flip ? layout.height - 1 - stored : stored;
    std::uint8_t* row = to.row(y);
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(stored) * layout.width + x;
      if (kind == 1) {
        row[x] = sample(pixel, 0);
        continue;
      }
      int c0 = sample(pixel, 0), c1 = sample(pixel, 1), c2 = sample(pixel, 2);
      if (kind >= 3) {
        // CMY(K): subtractive channels.
        const int k = kind == 4 ? sample(pixel, 3) : 0;
        // Ink 55 under black 51 gives 200 * 204 / 255 = 160.
        c0 = (255 - c0) * (255 - k) / 255;
        c1 = (255 - c1) * (255 - k) / 255;
        c2 = (255 - c2) * (255 - k) / 255;
      }
      const int red = layout.order == 1 ? c0 : c2;
      const int blue = layout.order == 1 ? c2 : c0;
      row[3 * x] = static_cast<std::uint8_t>(blue);
      row[3 * x + 1] = static_cast<std::uint8_t>(c1);
      row[3 * x + 2] = static_cast<std::uint8_t>(red);
    }
  }
  out->image = std::move(dib);
  return kOk;
}

Status EncodeRAW(const HDIB& dib, const RawLayout& layout, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout d = LayoutOf(dib);
  if (!d.valid || (d.bits != 8 && d.bits != 24)) return kBadArgument;
  const bool interleaved = layout.layout >= 10;
  const int channels = d.bits == 24 ? 3 : 1;
  const std::size_t plane = static_cast<std::size_t>(d.width) * d.height;
  // The zero fill leaves header_size zero bytes in front; the loops below overwrite the rest.
  std::string file(layout.header_size + plane * channels, '\0');
  auto* data = reinterpret_cast<std::uint8_t*>(file.data()) + layout.header_size;
  HDIB& source = const_cast<HDIB&>(dib);
  DibAccess from(source);
  for (std::uint32_t stored = 0; stored < d.height; ++stored) {
    const std::uint32_t y = layout.flip ? d.height - 1 - stored : stored;
    const std::uint8_t* row = from.row(y);
    for (std::uint32_t x = 0; x < d.width; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(stored) * d.width + x;
      if (channels == 1) {
        data[pixel] = row[x];
        continue;
      }
      const std::uint8_t blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
      // An order other than 2 is written red first.
      const std::uint8_t values[3] = {layout.order == 2 ? blue : red, green, layout.order == 2 ? red : blue};
      for (int c = 0; c < 3; ++c) {
        if (interleaved) data[pixel * 3 + c] = values[c];
        else data[c * plane + pixel] = values[c];
      }
    }
  }
  *out = std::move(file);
  return kOk;
}

}  // namespace imageeditor
