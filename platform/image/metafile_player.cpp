#include "platform/image/metafile_player.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image/png_codec.h"

namespace platform::image {

namespace {

// A metafile starts with the placeable key or a header of type 1 (memory) or
// 2 (disk) and 9 words.
bool LooksLikeMetafile(std::string_view bytes) {
  if (bytes.size() < 18) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (p[0] == 0xD7 && p[1] == 0xCD && p[2] == 0xC6 && p[3] == 0x9A) return true;
  return (p[0] == 1 || p[0] == 2) && p[1] == 0 && p[2] == 9 && p[3] == 0;
}

std::uint32_t Le16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) { return Le16(p) | Le16(p + 2) << 16; }

// The records must lie within the file, the largest record the header names
// too, and every bitmap a record carries must hold the colour table and rows
// its header declares: libwmf allocates by these sizes alone, so a few bytes
// could make it ask for gigabytes.
bool RecordsAreSound(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t header = p[0] == 0xD7 ? 22 : 0;
  if (bytes.size() < header + 18) return false;
  // The largest record, which the player allocates room for at once.
  if (static_cast<std::uint64_t>(Le32(p + header + 12)) * 2 > bytes.size()) return false;
  std::size_t at = header + 18;
  while (at + 6 <= bytes.size()) {
    const std::uint64_t size = static_cast<std::uint64_t>(Le32(p + at)) * 2;
    const std::uint32_t function = Le16(p + at + 4);
    if (size < 6 || size > bytes.size() - at) return false;
    if (function == 0 && size == 6) return true;  // the end (the player reads on past other sizes)
    // Where each bitmap record's packed image starts among its parameters.
    std::size_t dib = 0;
    switch (function) {
      case 0x0F43: dib = 22; break;  // StretchDIB
      case 0x0B41: dib = 20; break;  // DIBStretchBlt
      case 0x0940: dib = 16; break;  // DIBBitBlt
      case 0x0D33: dib = 18; break;  // SetDIBitsToDevice
      case 0x0142: dib = 4; break;   // DIBCreatePatternBrush
      default: break;
    }
    const std::size_t parameters = static_cast<std::size_t>(size) - 6;
    if (dib != 0 && parameters >= dib + 12) {
      const unsigned char* info = p + at + 6 + dib;
      // The header of 12 bytes (16-bit sizes, 3-byte colours) or of 40 to
      // 124; any other size the player cannot step over.
      const std::uint32_t info_size = Le32(info);
      const bool core = info_size == 12;
      if (!core && (info_size < 40 || info_size > 124)) return false;
      // The header itself lies within the record before any of it is read.
      if (info_size > parameters - dib) return false;
      const std::uint64_t width = core ? Le16(info + 4) : Le32(info + 4);
      const auto raw_height = core ? static_cast<std::int32_t>(Le16(info + 6)) : static_cast<std::int32_t>(Le32(info + 8));
      const std::uint64_t height = raw_height < 0 ? -static_cast<std::int64_t>(raw_height) : raw_height;
      const std::uint64_t bits = Le16(info + (core ? 10 : 14));
      const std::uint64_t compression = core ? 0 : Le32(info + 16), used = core ? 0 : Le32(info + 32);
      if (width == 0 || height == 0 || width > kMaxRasterSide || height > kMaxRasterSide || bits == 0 || bits > 32)
        return false;
      // The colour table: the entries used, at most 256.
      const std::uint64_t colours = used != 0 ? used : bits <= 8 ? std::uint64_t{1} << bits : 0;
      if (colours > 256) return false;
      const std::uint64_t rows = (width * bits + 31) / 32 * 4 * height;
      const std::uint64_t head = info_size + (core ? 3 : 4) * colours;
      const std::uint64_t present = parameters - dib;
      if (head > present) return false;
      // Run-length rows take at least two bytes for 255 pixels.
      if (rows > (compression == 1 || compression == 2 ? (present - head) * 128 * 8 : present - head)) return false;
      // The part of the bitmap drawn lies inside it, and is drawn somewhere,
      // not mirrored (the player's mirrored stretching runs without end).
      const unsigned char* q = p + at + 6;
      auto s16 = [&](std::size_t offset) { return static_cast<std::int16_t>(Le16(q + offset)); };
      int src_x = 0, src_y = 0, src_w = 0, src_h = 0, dest_w = 1, dest_h = 1;
      switch (function) {
        case 0x0F43: src_h = s16(6), src_w = s16(8), src_y = s16(10), src_x = s16(12), dest_h = s16(14), dest_w = s16(16); break;
        case 0x0B41: src_h = s16(4), src_w = s16(6), src_y = s16(8), src_x = s16(10), dest_h = s16(12), dest_w = s16(14); break;
        case 0x0940: src_y = s16(4), src_x = s16(6), src_h = s16(8), src_w = s16(10); break;
        case 0x0D33: src_y = s16(6), src_x = s16(8), src_h = s16(10), src_w = s16(12); break;
        default: src_w = static_cast<int>(width), src_h = static_cast<int>(height); break;
      }
      if (src_x < 0 || src_y < 0 || src_w <= 0 || src_h <= 0 || dest_w <= 0 || dest_h <= 0 ||
          static_cast<std::uint64_t>(src_x) + src_w > width || static_cast<std::uint64_t>(src_y) + src_h > height)
        return false;
    }
    at += static_cast<std::size_t>(size);
  }
  return true;
}

// Ends the player however the drawing ends.
struct Player {
  wmfAPI* api = nullptr;
  ~Player() {
    if (api) wmf_api_destroy(api);
  }
};

}  // namespace

// The length of the PNG stream libwmf left in memory: its chunks up to and
// with IEND (libwmf writes the stream whole, so each chunk's length is
// there to read).
static std::size_t PngLength(const unsigned char* png) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!png || std::memcmp(png, kSignature, 8) != 0) return 0;
  std::size_t at = 8;
  for (int chunks = 0; chunks < (1 << 20); ++chunks) {
    const std::uint32_t length = static_cast<std::uint32_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 |
                                 png[at + 3];
    if (length > (1u << 30)) return 0;
    const bool end = std::memcmp(png + at + 4, "IEND", 4) == 0;
    at += 12 + length;
    if (end) return at;
  }
  return 0;
}

CodecResult PlayMetafile(std::string_view bytes, std::uint32_t width, std::uint32_t height, Raster* out) {
  if (!LooksLikeMetafile(bytes)) return CodecResult::kNotThisFormat;
  if (width == 0 || height == 0 || width > kMaxRasterSide || height > kMaxRasterSide) return CodecResult::kTooLarge;
  // The drawing surface is of four bytes a pixel; libwmf fails on sizes far
  // beyond the rasters' limit instead of saying so.
  if (std::uint64_t{width} * height * 4 > kMaxRasterBytes) return CodecResult::kTooLarge;
  if (!RecordsAreSound(bytes)) return CodecResult::kDamaged;
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  Player player;
  // Nothing is printed, and records libwmf does not know are stepped over.
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&player.api, flags, &options) != wmf_E_None) return CodecResult::kOutOfMemory;
  // libwmf reads from the buffer only; it takes it without const.
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  if (wmf_mem_open(player.api, copy.data(), static_cast<long>(copy.size())) != wmf_E_None) return CodecResult::kDamaged;
  wmfD_Rect frame;
  if (wmf_scan(player.api, 0, &frame) != wmf_E_None) return CodecResult::kDamaged;
  // The picture comes back as a PNG stream in libwmf's own memory (freed
  // with the player): its image form would stay allocated.
  wmf_gd_t* device = WMF_GD_GetData(player.api);
  device->type = wmf_gd_png;
  device->flags |= WMF_GD_OUTPUT_MEMORY;
  device->bbox = frame;
  device->width = width;
  device->height = height;
  if (wmf_play(player.api, 0, &frame) != wmf_E_None) return CodecResult::kDamaged;
  const auto* png = reinterpret_cast<const unsigned char*>(device->memory);
  const std::size_t length = PngLength(png);
  if (length == 0) return CodecResult::kDamaged;
  Raster drawn;
  const CodecResult read = DecodePng(std::string_view(reinterpret_cast<const char*>(png), length), &drawn);
  wmf_mem_close(player.api);
  if (read != CodecResult::kOk) return read;
  // The page is white where nothing was drawn.
  const CodecResult made = AllocateRaster(out, drawn.width, drawn.height, PixelLayout::kRgb);
  if (made != CodecResult::kOk) return made;
  const int channels = ChannelsOf(drawn.layout);
  for (std::uint32_t y = 0; y < drawn.height; ++y) {
    const std::uint8_t* s = drawn.row(y);
    std::uint8_t* t = out->row(y);
    for (std::uint32_t x = 0; x < drawn.width; ++x, s += channels, t += 3) {
      if (drawn.layout == PixelLayout::kIndexed) {
        const auto& c = s[0] < drawn.palette.size() ? drawn.palette[s[0]] : std::array<std::uint8_t, 3>{255, 255, 255};
        const int alpha = s[0] < drawn.palette_alpha.size() ? drawn.palette_alpha[s[0]] : 255;
        for (int k = 0; k < 3; ++k) t[k] = static_cast<std::uint8_t>((c[k] * alpha + 255 * (255 - alpha) + 127) / 255);
      } else if (channels >= 3) {
        const int alpha = channels == 4 ? s[3] : 255;
        for (int k = 0; k < 3; ++k) t[k] = static_cast<std::uint8_t>((s[k] * alpha + 255 * (255 - alpha) + 127) / 255);
      } else {
        const int alpha = channels == 2 ? s[1] : 255;
        const auto v = static_cast<std::uint8_t>((s[0] * alpha + 255 * (255 - alpha) + 127) / 255);
        t[0] = t[1] = t[2] = v;
      }
    }
  }
  return CodecResult::kOk;
}

}  // namespace platform::image
