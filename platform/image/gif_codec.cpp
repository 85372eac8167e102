/*
 * Converts between GIF bytes held in memory and an indexed raster with a palette, through giflib,
 * whose reads and writes are routed to memory by two callbacks. Decoding and header reading share
 * one path: check the signature, open, then walk the records to the first picture; later pictures
 * are not read. Decoding goes on to place that picture on its logical screen and fill the rows.
 * Encoding writes one picture with a global colour table, using the same stored row order as
 * decoding.
 */
#include "platform/image/gif_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace platform::image {

namespace {

// The input and how much of it giflib has consumed. It views the caller's bytes without owning
// them, and offset never passes their size.
struct ReadState {
  std::string_view bytes;
  std::size_t offset = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* data, int length) {
  auto* state = static_cast<ReadState*>(gif->UserData);
  const std::size_t left = state->bytes.size() - state->offset;
  // Clamping to what is left makes a truncated file end in a short read, which giflib reports as
  // an error; a negative length reads nothing.
  const std::size_t n = std::min<std::size_t>(left, length < 0 ? 0 : length);
  std::memcpy(data, state->bytes.data() + state->offset, n);
  state->offset += n;
  return static_cast<int>(n);
}

int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

bool LooksLikeGif(std::string_view bytes) {
  return bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a");
}

// Closes the decoder on every return path, and does nothing when opening failed. Declare it after
// the ReadState, so that the state outlives the handle pointing to it.
struct Closer {
  GifFileType* gif;
  ~Closer() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

// The rows of an interlaced picture in the order they are stored.
std::vector<std::uint32_t> StoredRowOrder(std::uint32_t height, bool interlaced) {
  std::vector<std::uint32_t> order;
  order.reserve(height);
  if (!interlaced) {
    for (std::uint32_t y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // Four passes cover each row exactly once. For a height of 10 the order is 0, 8, then 4, then 2,
  // 6, then 1, 3, 5, 7, 9.
  static constexpr std::uint32_t kStart[4] = {0, 4, 2, 1};
  static constexpr std::uint32_t kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::uint32_t y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

// Reads records up to the first picture; the graphic control extension
// before it gives the transparent index.
CodecResult ReadUpToPicture(GifFileType* gif, GifInfo* info) {
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return CodecResult::kDamaged;
    // A file that ends before any picture has nothing to decode.
    if (type == TERMINATE_RECORD_TYPE) return CodecResult::kDamaged;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return CodecResult::kDamaged;
      return CodecResult::kOk;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return CodecResult::kDamaged;
      // The first byte of an extension block is its length and the data follows it; a graphic
      // control block needs four data bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
          info->transparent_index = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be read through, whatever the extension, or the next record
      // type would be read from the middle of this one.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return CodecResult::kDamaged;
      }
    }
  }
}

}  // namespace

CodecResult DecodeGif(std::string_view bytes, Raster* raster, GifInfo* info) {
  *raster = Raster();
  if (!LooksLikeGif(bytes)) return CodecResult::kNotThisFormat;
  GifInfo local;
  // A caller may pass null for info; the header then goes into a local that is dropped.
  GifInfo& header = info ? *info : local;
  header = GifInfo();
  header.version89a = bytes.substr(0, 6) == "GIF89a";
  ReadState state{bytes, 0};
  int error = 0;
  Closer closer{DGifOpen(&state, ReadFromMemory, &error)};
  GifFileType* gif = closer.gif;
  if (!gif) return CodecResult::kDamaged;
  CodecResult result = ReadUpToPicture(gif, &header);
  if (result != CodecResult::kOk) return result;
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0) return CodecResult::kDamaged;
  // Each LZW code takes at least three bits and stands for at most 4,096
  // pixels: a picture larger than the data left could hold is damaged, and
  // is refused before its rows are allocated.
  const std::uint64_t left_bits = (bytes.size() - state.offset) * std::uint64_t{8};
  // With 1,000 bytes left there are 8,000 bits, so at most 2,667 codes and 10,924,032 pixels. The
  // 64-bit product keeps large dimensions from overflowing.
  if (static_cast<std::uint64_t>(desc.Width) * desc.Height > (left_bits / 3 + 1) * 4096)
    return CodecResult::kDamaged;
  // The picture's own colour table takes precedence over the global one; a file may carry neither.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  header.interlaced = desc.Interlace;
  header.bits_per_pixel = map ? map->BitsPerPixel : 8;
  // The picture on its logical screen when it fits there; otherwise alone.
  std::uint32_t width = desc.Width, height = desc.Height;
  std::uint32_t left = 0, top = 0;
  // A 40 by 30 picture at (10, 5) fits a 100 by 80 screen, as 50 and 35 stay within it: the raster
  // becomes 100 by 80 and the offsets are kept.
  if (gif->SWidth >= desc.Left + desc.Width && gif->SHeight >= desc.Top + desc.Height &&
      desc.Left >= 0 && desc.Top >= 0) {
    width = gif->SWidth;
    height = gif->SHeight;
    left = desc.Left;
    top = desc.Top;
  }
  header.width = width;
  header.height = height;
  result = AllocateRaster(raster, width, height, PixelLayout::kIndexed);
  if (result != CodecResult::kOk) {
    *raster = Raster();
    return result;
  }
  int colours = 0;
  if (map) {
    colours = map->ColorCount;
    for (int i = 0; i < colours; ++i)
      raster->palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  } else {
    // Without a colour table the indexes are shown as a grey ramp.
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      raster->palette.push_back({v, v, v});
    }
  }
  raster->source_bits = header.bits_per_pixel;
  // Only a picture smaller than its screen leaves pixels that no row overwrites. They take the
  // background index, or 0 when the palette has no such entry.
  if (width != static_cast<std::uint32_t>(desc.Width) || height != static_cast<std::uint32_t>(desc.Height)) {
    const int background = gif->SBackGroundColor;
    std::memset(raster->pixels.data(), background < static_cast<int>(raster->palette.size()) ? background : 0,
                raster->pixels.size());
  }
  std::vector<GifPixelType> line(desc.Width);
  // Rows arrive in stored order, so y is the destination row, not the count of rows read.
  for (std::uint32_t y : StoredRowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
      *raster = Raster();
      return CodecResult::kDamaged;
    }
    std::memcpy(raster->row(top + y) + left, line.data(), desc.Width);
  }
  // Indexes beyond the colour table read as black.
  const std::uint8_t highest = *std::max_element(raster->pixels.begin(), raster->pixels.end());
  while (raster->palette.size() <= highest) raster->palette.push_back({0, 0, 0});
  return CodecResult::kOk;
}

// Stops at the image descriptor, so no pixels are decoded and damage in them goes unnoticed. Here
// info must not be null.
CodecResult ReadGifInfo(std::string_view bytes, GifInfo* info) {
  if (!LooksLikeGif(bytes)) return CodecResult::kNotThisFormat;
  *info = GifInfo();
  info->version89a = bytes.substr(0, 6) == "GIF89a";
  ReadState state{bytes, 0};
  int error = 0;
  Closer closer{DGifOpen(&state, ReadFromMemory, &error)};
  if (!closer.gif) return CodecResult::kDamaged;
  const CodecResult result = ReadUpToPicture(closer.gif, info);
  if (result != CodecResult::kOk) return result;
  const GifImageDesc& desc = closer.gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : closer.gif->SColorMap;
  info->interlaced = desc.Interlace;
  info->bits_per_pixel = map ? map->BitsPerPixel : 8;
  const bool fits = closer.gif->SWidth >= desc.Left + desc.Width &&
                    closer.gif->SHeight >= desc.Top + desc.Height;
  info->width = fits ? closer.gif->SWidth : desc.Width;
  info->height = fits ? closer.gif->SHeight : desc.Height;
  return CodecResult::kOk;
}

CodecResult EncodeGif(const Raster& raster, const GifEncodeOptions& options, std::string* out) {
  if (raster.layout != PixelLayout::kIndexed || raster.palette.empty() || raster.palette.size() > 256)
    return CodecResult::kUnsupported;
  if (raster.width == 0 || raster.height == 0 || raster.width > 65535 || raster.height > 65535 ||
      raster.pixels.size() < raster.row_bytes() * raster.height)
    return CodecResult::kDamaged;
  // The colour table size must be a power of two: 5 colours give 3 bits and 8 entries, the last
  // three black. A single colour still takes 1 bit.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(raster.palette.size())) ++bits;
  std::vector<GifColorType> colours(1u << bits, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < raster.palette.size(); ++i)
    colours[i] = {raster.palette[i][0], raster.palette[i][1], raster.palette[i][2]};
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
  if (!map) return CodecResult::kOutOfMemory;
  std::string result;
  int error = 0;
  // Output collects in a local string, so *out stays unchanged on failure.
  GifFileType* gif = EGifOpen(&result, WriteToString, &error);
  if (!gif) {
    GifFreeMapObject(map);
    return CodecResult::kOutOfMemory;
  }
  EGifSetGifVersion(gif, options.version89a);
  bool ok = EGifPutScreenDesc(gif, raster.width, raster.height, bits, 0, map) == GIF_OK;
  // Extensions belong to GIF89a only, and a negative index means no transparency. The block has to
  // precede the picture it applies to.
  if (ok && options.version89a && options.transparent_index >= 0 &&
      options.transparent_index < (1 << bits)) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = options.transparent_index;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, raster.width, raster.height, options.interlaced, nullptr) == GIF_OK;
  if (ok) {
    // The interlace flag only marks the descriptor; giflib does not reorder rows, so they are
    // handed over in stored order here.
    for (std::uint32_t y : StoredRowOrder(raster.height, options.interlaced)) {
      if (EGifPutLine(gif, const_cast<GifPixelType*>(raster.row(y)), raster.width) == GIF_ERROR) {
        ok = false;
        break;
      }
    }
  }
  // The close call stands first so that it runs even after a failure: it releases the handle, and
  // its own error also fails the encode.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  if (!ok) return CodecResult::kUnsupported;
  *out = std::move(result);
  return CodecResult::kOk;
}

}  // namespace platform::image
