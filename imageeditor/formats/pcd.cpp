// Kodak Photo CD image packs: 2,048-byte sectors, "PCD_IPI" at 0x800, the
// turn of the picture in the low two bits of byte 0xE02 (1 a quarter turn
// to the left, 2 a half turn, 3 a quarter turn to the right), and the three
// base pictures stored whole in landscape: 192 x 128 pixels from sector 4,
// 384 x 256 from sector 23 and 768 x 512 from sector 96. Each pair of rows
// is two rows of luma, then one of C1 and one of C2 at half the width; the
// colours are Photo YCC, whose full range (luma x 1.3584) is scaled onto
// 0..255, so that highlights above reference white are kept, not clipped.
// The two larger sizes hold their added detail in Huffman-coded residuals;
// those sizes are made here from the base picture by interpolation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kSector = 0x800;
struct BaseSize {
  std::uint32_t width, height;
  std::size_t offset;
};
constexpr BaseSize kBases[3] = {{192, 128, 4 * kSector}, {384, 256, 23 * kSector}, {768, 512, 96 * kSector}};

Status ReadHeader(std::string_view bytes, int* turn) {
  if (bytes.size() < 2 * kSector) return bytes.size() >= kSector + 7 || bytes.size() < kSector ? kWrongKind : kReadError;
  if (bytes.substr(kSector, 7) != "PCD_IPI") return kWrongKind;
  *turn = static_cast<std::uint8_t>(bytes[0xE02]) & 3;
  return kOk;
}

std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

bool IsPhotoCd(std::string_view bytes) { return bytes.size() >= kSector + 7 && bytes.substr(kSector, 7) == "PCD_IPI"; }

Status InfoPCD(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  int turn = 0;
  const Status status = ReadHeader(bytes, &turn);
  if (Failed(status)) return status;
  const bool upright = turn == 1 || turn == 3;
  info->sub_type = 0;
  info->compression = 0;
  FillImageSize(info, upright ? 512 : 768, upright ? 768 : 512, 24, bytes.size());
  return kOk;
}

Status DecodePCD(std::string_view bytes, int size, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  if (size < 1 || size > 5) return kBadArgument;
  int turn = 0;
  Status status = ReadHeader(bytes, &turn);
  if (Failed(status)) return status;
  const BaseSize base = kBases[std::min(size, 3) - 1];
  const std::size_t tile = static_cast<std::size_t>(base.width) * base.height * 3 / 2;
  if (bytes.size() < base.offset || bytes.size() - base.offset < tile) return kReadError;
  const bool upright = turn == 1 || turn == 3;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, upright ? base.height : base.width, upright ? base.width : base.height, 24, 0);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + base.offset;
  const double scale = 255.0 / (1.3584 * 255.0);
  for (std::uint32_t pair = 0; pair < base.height / 2; ++pair) {
    const std::uint8_t* luma = p + pair * base.width * 3;
    const std::uint8_t* c1 = luma + 2 * base.width;
    const std::uint8_t* c2 = c1 + base.width / 2;
    for (std::uint32_t r = 0; r < 2; ++r) {
      const std::uint32_t y = pair * 2 + r;
      for (std::uint32_t x = 0; x < base.width; ++x) {
        const double l = 1.3584 * luma[r * base.width + x];
        const double chroma1 = 2.2179 * (c1[x / 2] - 156.0), chroma2 = 1.8215 * (c2[x / 2] - 137.0);
        const std::uint8_t red = Clamp((l + chroma2) * scale), blue = Clamp((l + chroma1) * scale),
                           green = Clamp((l - 0.194 * chroma1 - 0.509 * chroma2) * scale);
        // Where the stored pixel lands in the picture as it is to be seen.
        std::uint32_t u = x, v = y;
        if (turn == 1) u = y, v = base.width - 1 - x;
        else if (turn == 3) u = base.height - 1 - y, v = x;
        else if (turn == 2) u = base.width - 1 - x, v = base.height - 1 - y;
        std::uint8_t* pixel = access.row(v) + u * 3;
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
      }
    }
  }
  if (size > 3) {
    const std::uint32_t factor = size == 4 ? 2 : 4;
    HDIB larger;
    status = ResizeDIB(image, &larger, access.width() * factor, access.height() * factor);
    if (Failed(status)) return status;
    image = std::move(larger);
  }
  out->image = std::move(image);
  return kOk;
}

}  // namespace imageeditor
