// CompuServe RLE pictures: black and white, 256 x 192 after Esc G H or
// 128 x 96 after Esc G M, as pairs of printable bytes, each 32 more than a
// count: first of background (black) pixels, then of foreground (white),
// running on from row to row from the top. Control bytes are skipped; Esc G
// N ends the picture, which otherwise ends when every pixel is drawn.
#include <algorithm>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

Status ReadHeader(std::string_view bytes, std::uint32_t* width, std::uint32_t* height) {
  if (bytes.size() < 3 || bytes[0] != '\x1B' || bytes[1] != 'G' || (bytes[2] != 'H' && bytes[2] != 'M')) return kWrongKind;
  *width = bytes[2] == 'H' ? 256 : 128;
  *height = bytes[2] == 'H' ? 192 : 96;
  return kOk;
}

}  // namespace

Status InfoCISRLE(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  std::uint32_t width = 0, height = 0;
  const Status status = ReadHeader(bytes, &width, &height);
  if (Failed(status)) return status;
  info->sub_type = 10;
  info->compression = 1;
  FillImageSize(info, width, height, 1, bytes.size());
  return kOk;
}

Status DecodeCISRLE(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  std::uint32_t width = 0, height = 0;
  Status status = ReadHeader(bytes, &width, &height);
  if (Failed(status)) return status;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, width, height, 1, 2); Failed(allocated)) return allocated;
  DibAccess access(image);
  std::memset(access.table() + 4, 255, 3);  // index 0 black, 1 white
  const std::size_t total = static_cast<std::size_t>(width) * height;
  std::size_t drawn = 0;
  bool foreground = false, ended = false;
  for (std::size_t at = 3; at < bytes.size() && drawn < total; ++at) {
    const auto c = static_cast<std::uint8_t>(bytes[at]);
    if (c < 0x20) {
      if (c == 0x1B && bytes.substr(at, 3) == "\x1BGN") {
        ended = true;
        break;
      }
      continue;
    }
    const std::size_t n = std::min<std::size_t>(c - 0x20u, total - drawn);
    if (foreground)
      for (std::size_t i = drawn; i < drawn + n; ++i) access.row(static_cast<std::uint32_t>(i / width))[i % width / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    drawn += n;
    foreground = !foreground;
  }
  // A picture that stops before its end mark and before its last pixel was
  // cut short.
  if (!ended && drawn < total) return kReadError;
  out->image = std::move(image);
  return kOk;
}

Status EncodeCISRLE(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 1 || !((layout.width == 256 && layout.height == 192) || (layout.width == 128 && layout.height == 96)))
    return kBadArgument;
  // A set bit is white in the file; the lighter of the image's colours is.
  const int dark = DarkerOfTwoColours(dib);
  const std::uint32_t white = dark == 0 ? 1 : 0;
  std::string bytes(layout.width == 256 ? "\x1BGH" : "\x1BGM");
  std::uint32_t want = 0;  // 0 counting black, 1 counting white
  std::size_t run = 0;
  auto flush = [&]() {
    // Runs longer than the printable range are split by empty runs of the
    // other colour.
    while (run > 94) {
      bytes.push_back(static_cast<char>(0x20 + 94));
      bytes.push_back(' ');
      run -= 94;
    }
    bytes.push_back(static_cast<char>(0x20 + run));
    run = 0;
  };
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* row = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      const std::uint32_t colour = RowIndex(row, x, 1) == white ? 1 : 0;
      if (colour != want) {
        flush();
        want ^= 1;
      }
      ++run;
    }
  }
  flush();
  if (want == 0) bytes.push_back(' ');
  bytes += "\x1BGN";
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
