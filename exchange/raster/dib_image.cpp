/*
 * Holds an uncompressed bitmap in memory, loads and saves it, converts its bit count and reads or
 * changes single pixels. header_ keeps the 40-byte info header with the colour table right behind
 * it, and bits_ keeps the rows bottom-up, each padded to four bytes. StorePixels sets both buffers
 * together with the sizes derived from them, and pixel access relies on these agreeing. The colour
 * table and palette_ are separate: reading a pixel goes through the table, while SetPixel looks
 * for its index in palette_. Creating or reading a bitmap starts with Clear, so a failure leaves
 * an empty image.
 */
#include "exchange/raster/dib_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/mapped_file.h"
#include "platform/image/raster.h"

namespace exchange::raster {

namespace {

// Assembles little-endian bytes one by one, so neither the pointer's alignment nor the machine's
// byte order matters. The cast on the last byte keeps its top bit from being shifted into the sign
// of an int.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void WriteU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Info header field offsets.
constexpr int kWidthField = 4, kHeightField = 8, kPlanesField = 12, kBitCountField = 14,
              kCompressionField = 16, kImageSizeField = 20, kXResolutionField = 24,
              kYResolutionField = 28, kColorsUsedField = 32, kColorsImportantField = 36;

// Only `text` is folded to lower case, and only for A to Z, so `end` must be given in lower case.
bool EndsWithNoCase(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// Stores a colour into a row of 16 (5-5-5), 24 or 32 bits per pixel.
void StoreDirectColor(std::uint8_t* row, int x, int bit_count, PixelColor c) {
  if (bit_count == 16) {
    // Keeps the top five bits of each channel: red 255, green 128, blue 8 become 31, 16 and 1,
    // stored as 0x7E01.
    WriteU16(row + x * 2, static_cast<std::uint16_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3));
    return;
  }
  std::uint8_t* p = row + x * (bit_count / 8);
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
  // The fourth byte exists only at 32 bits; the other formats drop it.
  if (bit_count == 32) p[3] = c.fourth;
}

bool IsJpegPath(const std::filesystem::path& path) {
  const std::string text = path.string();
  return EndsWithNoCase(text, ".jpg") || EndsWithNoCase(text, ".jpeg");
}

// True when `dark` is darker than `light` in all three channels.
bool DarkerInAll(PaletteColor dark, PaletteColor light) {
  // One equal channel is enough to fail: black does not count as darker than pure red, whose green
  // and blue are also 0.
  return dark.red < light.red && dark.green < light.green && dark.blue < light.blue;
}


}  // namespace

// Rounds the bits up to whole bytes, then to a multiple of four: 5 pixels of 24 bits take 15 bytes
// and give 16; 10 pixels of 1 bit take 2 and give 4.
int CDibImage::GetRowBytes(int width, int bit_count) {
  const std::int64_t bytes = (static_cast<std::int64_t>(width) * bit_count + 7) / 8;
  return static_cast<int>((bytes + 3) / 4 * 4);
}

// 0 is a valid answer, meaning direct colour without a table; -1 marks an unsupported bit count.
// Callers therefore test for less than 0, not for 0.
int CDibImage::GetColorTableEntries(int bit_count) {
  switch (bit_count) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
  }
}

void CDibImage::Clear() {
  header_ = {};
  bits_ = {};
  palette_ = {};
  width_ = height_ = entries_ = row_bytes_ = bit_count_ = 0;
}

// Callers must have checked the bit count and that the sides are positive. The byte limit is
// tested in 64 bits before anything is allocated, and header_ and the size members change only
// once the pixel buffer exists.
bool CDibImage::StorePixels(std::vector<std::uint8_t> header, int width, int height, int bit_count,
                            bool zeroed) {
  const std::int64_t row = (static_cast<std::int64_t>(width) * bit_count + 7) / 8;
  const std::int64_t row_bytes = (row + 3) / 4 * 4;
  if (row_bytes * height > static_cast<std::int64_t>(platform::image::kMaxRasterBytes)) return false;
  try {
    // Pass false only when every byte is overwritten afterwards, as ReadBmp does.
    if (zeroed) bits_.assign(static_cast<std::size_t>(row_bytes * height), 0);
    else bits_.resize(static_cast<std::size_t>(row_bytes * height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  header_ = std::move(header);
  width_ = width;
  height_ = height;
  bit_count_ = bit_count;
  entries_ = GetColorTableEntries(bit_count);
  row_bytes_ = static_cast<int>(row_bytes);
  return true;
}

bool CDibImage::CreateFromHeader(int header_size, int width, int height, int planes, int bit_count,
                                 int compression, int image_size, int x_pixels_per_metre,
                                 int y_pixels_per_metre, int colors_used, int colors_important) {
  Clear();
  const int entries = GetColorTableEntries(bit_count);
  if (entries < 0 || width <= 0 || height <= 0) return false;
  if (width > static_cast<int>(platform::image::kMaxRasterSide) ||
      height > static_cast<int>(platform::image::kMaxRasterSide))
    return false;
  // The colour table starts all zero, so its entries are black until set_table_color fills them.
  std::vector<std::uint8_t> header(kInfoHeaderBytes + entries * 4, 0);
  WriteU32(&header[0], static_cast<std::uint32_t>(header_size));
  WriteU32(&header[kWidthField], static_cast<std::uint32_t>(width));
  WriteU32(&header[kHeightField], static_cast<std::uint32_t>(height));
  WriteU16(&header[kPlanesField], static_cast<std::uint16_t>(planes));
  WriteU16(&header[kBitCountField], static_cast<std::uint16_t>(bit_count));
  // Planes, compression, image size and the fields after them are stored as given. The buffer's
  // size is computed from width, height and bit count, not from `image_size`.
  WriteU32(&header[kCompressionField], static_cast<std::uint32_t>(compression));
  WriteU32(&header[kImageSizeField], static_cast<std::uint32_t>(image_size));
  WriteU32(&header[kXResolutionField], static_cast<std::uint32_t>(x_pixels_per_metre));
  WriteU32(&header[kYResolutionField], static_cast<std::uint32_t>(y_pixels_per_metre));
  WriteU32(&header[kColorsUsedField], static_cast<std::uint32_t>(colors_used));
  WriteU32(&header[kColorsImportantField], static_cast<std::uint32_t>(colors_important));
  if (!StorePixels(std::move(header), width, height, bit_count)) {
    Clear();
    return false;
  }
  return true;
}

bool CDibImage::Create(int width, int height, int bit_count, int x_pixels_per_metre,
                       int y_pixels_per_metre, int colors_used, int colors_important) {
  if (GetColorTableEntries(bit_count) < 0 || width <= 0 || height <= 0) {
    Clear();
    return false;
  }
  // 100 by 50 pixels at 24 bits give rows of 300 bytes and an image size of 15000. The product is
  // formed in 64 bits and capped, so that the cast to int stays in range.
  const std::int64_t image_size = static_cast<std::int64_t>(GetRowBytes(width, bit_count)) * height;
  return CreateFromHeader(kInfoHeaderBytes, width, height, 1, bit_count, 0,
                          static_cast<int>(std::min<std::int64_t>(image_size, INT32_MAX)),
                          x_pixels_per_metre, y_pixels_per_metre, colors_used, colors_important);
}

bool CDibImage::CopyFrom(const CDibImage* other) {
  // Copying onto itself must return before Clear, which would wipe the source too.
  if (other == this) return other != nullptr && !empty();
  Clear();
  if (other == nullptr || other->empty()) return false;
  // These two copies can run out of memory. They come before the sizes, and Clear undoes a
  // half-finished copy.
  try {
    header_ = other->header_;
    bits_ = other->bits_;
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  width_ = other->width_;
  height_ = other->height_;
  entries_ = other->entries_;
  row_bytes_ = other->row_bytes_;
  bit_count_ = other->bit_count_;
  return true;
}

// Returns 0 when the header is too short for the field, so an empty image reports a resolution of
// 0.
std::int32_t CDibImage::header_field(int offset) const {
  if (header_.size() < static_cast<std::size_t>(offset) + 4) return 0;
  return static_cast<std::int32_t>(ReadU32(&header_[offset]));
}

double CDibImage::x_pixels_per_metre() const { return header_field(kXResolutionField); }
double CDibImage::y_pixels_per_metre() const { return header_field(kYResolutionField); }

// Table entries are stored as blue, green, red and a zero byte. The test against entries_ also
// covers empty and direct-colour images, where it is 0.
PaletteColor CDibImage::table_color(int index) const {
  if (index < 0 || index >= entries_) return {};
  const std::uint8_t* p = &header_[kInfoHeaderBytes + index * 4];
  return {p[2], p[1], p[0]};
}

// Red goes in the lowest byte: red 255, green 128, blue 0 give 0x0080FF.
std::uint32_t CDibImage::color_table_rgb(int index) const {
  const PaletteColor c = table_color(index);
  return c.red | (c.green << 8) | (static_cast<std::uint32_t>(c.blue) << 16);
}

// Changes the table in header_ only; palette_ keeps its old colours until MakeColorTablePalette is
// called.
void CDibImage::set_table_color(int index, PaletteColor color) {
  if (index < 0 || index >= entries_) return;
  std::uint8_t* p = &header_[kInfoHeaderBytes + index * 4];
  p[0] = color.blue;
  p[1] = color.green;
  p[2] = color.red;
  p[3] = 0;
}

// ---- BMP ----

bool CDibImage::ReadBmp(std::string_view bytes) {
  Clear();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  // With at least both headers present, the fixed-offset reads below stay inside the data.
  if (size < kFileHeaderBytes + kInfoHeaderBytes) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t pixel_offset = ReadU32(data + 10);
  // The info header is read by its own size (40, 108 or 124 bytes); only
  // its first 40 bytes are kept, so that a saved copy is a plain 40-byte
  // header. Core (12-byte) headers are refused.
  const std::uint32_t info_size = ReadU32(data + kFileHeaderBytes);
  if (info_size < kInfoHeaderBytes || info_size > size - kFileHeaderBytes) return false;
  const std::uint8_t* info = data + kFileHeaderBytes;
  const auto width = static_cast<std::int32_t>(ReadU32(info + kWidthField));
  const auto height = static_cast<std::int32_t>(ReadU32(info + kHeightField));
  const int bit_count = ReadU16(info + kBitCountField);
  const std::uint32_t compression = ReadU32(info + kCompressionField);
  const int entries = GetColorTableEntries(bit_count);
  if (entries < 0 || pixel_offset < kFileHeaderBytes + kInfoHeaderBytes) return false;
  // Run-length and bit-field pictures are not held; top-down rows neither.
  if (compression != 0 || width <= 0 || height <= 0) return false;
  if (width > static_cast<std::int32_t>(platform::image::kMaxRasterSide) ||
      height > static_cast<std::int32_t>(platform::image::kMaxRasterSide))
    return false;
  const std::uint64_t table_start = kFileHeaderBytes + std::uint64_t{info_size};
  // Pixels must start behind the whole info header and within the file. This also keeps the
  // unsigned subtractions `size - pixel_offset` and `pixel_offset - table_start` from wrapping.
  if (pixel_offset < table_start || pixel_offset > size) return false;
  const std::int64_t row_bytes = GetRowBytes(width, bit_count);
  // All rows must be present, which makes the final copy of bits_.size() bytes stay inside the
  // file. Extra bytes at the end are ignored.
  if (static_cast<std::uint64_t>(row_bytes) * static_cast<std::uint64_t>(height) > size - pixel_offset)
    return false;
  std::vector<std::uint8_t> header(kInfoHeaderBytes + entries * 4, 0);
  std::memcpy(header.data(), info, kInfoHeaderBytes);
  // The file's header may have been longer; the size field must state the 40 bytes kept.
  WriteU32(&header[0], kInfoHeaderBytes);
  // The colour table is what lies between header and pixels, up to the
  // bit count's size; entries the file leaves out stay black.
  const std::size_t table_bytes =
      std::min<std::uint64_t>(pixel_offset - table_start, static_cast<std::uint64_t>(entries) * 4);
  // An 8-bit file with 64 bytes between header and pixels supplies 16 colours, and the other 240
  // stay black. With direct colour the table has no entries and nothing is copied.
  std::memcpy(header.data() + kInfoHeaderBytes, data + table_start, table_bytes);
  if (!StorePixels(std::move(header), width, height, bit_count, /*zeroed=*/false)) {
    Clear();
    return false;
  }
  std::memcpy(bits_.data(), data + pixel_offset, bits_.size());
  // After every load 0 is the dark colour of a two-colour picture.
  if (bit_count_ == 1 && DarkerInAll(table_color(1), table_color(0))) {
    // Inverting the bits exchanges indexes 0 and 1, so with a white-black table a white pixel
    // moves from 0 to 1 and still looks white. The table becomes pure black and white whatever its
    // two colours were.
    for (std::uint8_t& b : bits_) b = static_cast<std::uint8_t>(~b);
    set_table_color(0, {0, 0, 0});
    set_table_color(1, {255, 255, 255});
  }
  // Runs after the exchange so that palette_ matches the final table. Direct-colour images return
  // false here, which is no error, and keep the empty palette.
  MakeColorTablePalette();
  return true;
}

// The result is the file header, the info header with its table, then the rows. At 8 bits the
// pixels start at 14 + 40 + 1024 = 1078. Bytes not written, such as the reserved ones, stay zero.
std::string CDibImage::BmpBytes() const {
  if (empty()) return {};
  const std::size_t table = static_cast<std::size_t>(entries_) * 4;
  const std::size_t offset = kFileHeaderBytes + kInfoHeaderBytes + table;
  std::string out(offset + bits_.size(), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  p[0] = 'B';
  p[1] = 'M';
  WriteU32(p + 2, static_cast<std::uint32_t>(out.size()));
  WriteU32(p + 10, static_cast<std::uint32_t>(offset));
  std::memcpy(p + kFileHeaderBytes, header_.data(), kInfoHeaderBytes + table);
  std::memcpy(p + offset, bits_.data(), bits_.size());
  return out;
}

// Clears first because ReadBmp is not reached when the file cannot be loaded.
bool CDibImage::LoadBmp(const std::filesystem::path& path) {
  Clear();
  platform::MappedFile file;
  return file.Load(path) && ReadBmp(file.view());
}

bool CDibImage::SaveBmp(const std::filesystem::path& path) const {
  // BmpBytes returns an empty string for an empty image, so without this test an existing file
  // would be replaced by one of no length.
  if (empty()) return false;
  return platform::WriteFileAtomically(path, BmpBytes());
}

// Accepts .jpg, .jpeg and .bmp in any case and refuses other suffixes. Save is looser: whatever is
// not JPEG is written as BMP.
bool CDibImage::Load(const std::filesystem::path& path) {
  if (IsJpegPath(path)) return LoadJpeg(path);
  if (EndsWithNoCase(path.string(), ".bmp")) return LoadBmp(path);
  Clear();
  return false;
}

bool CDibImage::Save(const std::filesystem::path& path) const {
  if (empty()) return false;
  return IsJpegPath(path) ? SaveJpeg(path) : SaveBmp(path);
}

// ---- geometry, palette, pixels ----

void CDibImage::FitRect(view::PixelRect* rect) const {
  if (rect == nullptr || (width_ == 0 && height_ == 0) || width_ == 0 || height_ == 0) return;
  // The smaller scale is the one that fits, and the other direction is trimmed equally on both
  // sides. A 100 by 100 image in a 200 by 100 rectangle has scales 2 and 1, so left and right each
  // move in by 50. Equal scales leave the rectangle as it is.
  const double sx = static_cast<double>(rect->width()) / width_;
  const double sy = static_cast<double>(rect->height()) / height_;
  if (sx > sy) {
    const int margin = static_cast<int>((rect->width() - sy * width_) * 0.5);
    rect->left += margin;
    rect->right -= margin;
  } else if (sx < sy) {
    const int margin = static_cast<int>((rect->height() - sx * height_) * 0.5);
    rect->top += margin;
    rect->bottom -= margin;
  }
}

// False for empty and direct-colour images, whose palette_ is then left alone.
bool CDibImage::MakeColorTablePalette() {
  if (empty() || entries_ == 0) return false;
  palette_.clear();
  for (int i = 0; i < entries_; ++i) palette_.push_back(table_color(i));
  return true;
}

// An empty palette is ignored and the present one stays. The colour table and the pixels are not
// touched.
void CDibImage::CopyPalette(const Palette& palette) {
  if (!palette.empty()) palette_ = palette;
}

// Compares squared distances. For grey 128, black is 3 * 128² = 49152 away and white 3 * 127² =
// 48387, so white wins. A tie keeps the lower index; an empty palette gives -1.
int NearestPaletteIndex(const Palette& palette, PixelColor color) {
  int best = -1;
  int best_distance = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].red - color.red, dg = palette[i].green - color.green,
              db = palette[i].blue - color.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

// `row_index` counts stored rows, so 0 is the bottom of the picture; GetPixel takes y from the
// top. On false `color` is not written.
bool CDibImage::GetRowPixel(int x, int row_index, PixelColor* color) const {
  if (empty() || x < 0 || x >= width_ || row_index < 0 || row_index >= height_) return false;
  const std::uint8_t* row = stored_row(row_index);
  PixelColor c;
  auto from_table = [&](int index) {
    const PaletteColor t = table_color(index);
    c = {t.red, t.green, t.blue, 0};
  };
  switch (bit_count_) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: from_table(row[x / 8] >> (7 - x % 8) & 1); break;
    // Even x lies in the high half of the byte, odd x in the low half.
    case 4: from_table(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F); break;
    case 8: from_table(row[x]); break;
    case 16: {
      // 5-5-5 bits, each widened by shifting left 3.
      const std::uint16_t v = ReadU16(row + x * 2);
      // Full intensity, 31, reads back as 248 rather than 255.
      c = {static_cast<std::uint8_t>((v >> 10 & 31) << 3), static_cast<std::uint8_t>((v >> 5 & 31) << 3),
           static_cast<std::uint8_t>((v & 31) << 3), 0};
      break;
    }
    case 24: c = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 0}; break;
    case 32: c = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]}; break;
    default: return false;
  }
  *color = c;
  return true;
}

bool CDibImage::GetPixel(int x, int y, PixelColor* color) const {
  if (empty() || y < 0 || y >= height_) return false;
  // Turns a row counted from the top into a stored one: in a picture 100 high, y = 0 is stored row
  // 99. GetRowPixel checks x.
  return GetRowPixel(x, height_ - 1 - y, color);
}

bool CDibImage::SetPixel(int x, int y, PixelColor color) {
  if (empty() || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
  std::uint8_t* row = stored_row(height_ - 1 - y);
  switch (bit_count_) {
    case 16:
    case 24:
    case 32: StoreDirectColor(row, x, bit_count_, color); break;
    case 1:
    case 4:
    case 8: {
      // The index is found in palette_, but GetRowPixel looks it up in the header's table, so both
      // must hold the same colours for the pixel to read back as meant.
      const int index = NearestPaletteIndex(palette_, color);
      if (index < 0) break;
      if (bit_count_ == 8) {
        row[x] = static_cast<std::uint8_t>(index);
      } else if (bit_count_ == 4) {
        // Two pixels share this byte; the mask keeps the neighbour's half.
        std::uint8_t& b = row[x / 2];
        b = x % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | (index & 0x0F) << 4)
                       : static_cast<std::uint8_t>((b & 0xF0) | (index & 0x0F));
      } else {
        std::uint8_t& b = row[x / 8];
        // Eight pixels share the byte, so only one bit may change: x = 10 gives the mask 0x20 in
        // byte 1.
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> x % 8);
        b = (index & 1) ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
      }
      break;
    }
    default: break;
  }
  return true;
}

// Builds the result in separate buffers and takes them over at the end, so a false return leaves
// the image as it was. The colours come from `palette`, not from palette_, which is not changed
// here.
bool CDibImage::ConvertBitCount(int bit_count, const Palette* palette) {
  if (empty()) return false;
  const int entries = GetColorTableEntries(bit_count);
  if (entries < 0) return false;
  Palette table;
  if (palette != nullptr && !palette->empty()) {
    // Colours beyond the target's table are cut off: 300 colours at 8 bits become 256. At 16 bits
    // and more the count is 0 and the table stays empty.
    table.assign(palette->begin(), palette->begin() + std::min<std::size_t>(palette->size(), entries));
  } else if (bit_count == 1) {
    // Black comes first, in keeping with ReadBmp's rule that 0 is the dark colour.
    table = {{0, 0, 0}, {255, 255, 255}};
  } else if (entries > 0) {
    return false;  // no colours to map to
  }
  std::vector<std::uint8_t> header;
  try {
    header.assign(kInfoHeaderBytes + entries * 4, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Carries over the size and resolution fields; of the header proper only the bit count and image
  // size are then rewritten.
  std::memcpy(header.data(), header_.data(), kInfoHeaderBytes);
  const int new_row_bytes = GetRowBytes(width_, bit_count);
  WriteU16(&header[kBitCountField], static_cast<std::uint16_t>(bit_count));
  WriteU32(&header[kImageSizeField], static_cast<std::uint32_t>(static_cast<std::int64_t>(new_row_bytes) * height_));
  for (std::size_t i = 0; i < table.size(); ++i) {
    header[kInfoHeaderBytes + i * 4] = table[i].blue;
    header[kInfoHeaderBytes + i * 4 + 1] = table[i].green;
    header[kInfoHeaderBytes + i * 4 + 2] = table[i].red;
  }
  CDibImage converted;
  if (!converted.StorePixels(std::move(header), width_, height_, bit_count)) return false;
  // Remembers the index found for each colour, so the search through the table runs once per
  // distinct colour instead of once per pixel.
  std::unordered_map<std::uint32_t, int> nearest;
  for (int r = 0; r < height_; ++r) {
    // r is a stored row in both images, so no flipping is needed.
    std::uint8_t* to = converted.stored_row(r);
    for (int x = 0; x < width_; ++x) {
      PixelColor c;
      GetRowPixel(x, r, &c);
      switch (bit_count) {
        case 16:
        case 24:
        case 32: StoreDirectColor(to, x, bit_count, c); break;
        default: {
          // The fourth channel is left out because NearestPaletteIndex ignores it.
          const std::uint32_t key = c.red << 16 | c.green << 8 | c.blue;
          auto found = nearest.find(key);
          if (found == nearest.end()) found = nearest.emplace(key, NearestPaletteIndex(table, c)).first;
          const int index = found->second;
          // At 4 bits and 1 bit several pixels are combined into a byte with OR, which needs
          // target bytes that start at zero. Index 5 at an even x adds 0x50, at an odd x 0x05.
          if (bit_count == 8) to[x] = static_cast<std::uint8_t>(index);
          else if (bit_count == 4) to[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
          else if (index & 1) to[x / 8] |= static_cast<std::uint8_t>(0x80 >> x % 8);
        }
      }
    }
  }
  // Width and height are unchanged, but the row size, bit count and entry count must change along
  // with the buffers, or later pixel access would use the wrong layout.
  header_ = std::move(converted.header_);
  bits_ = std::move(converted.bits_);
  entries_ = entries;
  row_bytes_ = new_row_bytes;
  bit_count_ = bit_count;
  return true;
}

}  // namespace exchange::raster
