#include "grid/sheet/grid_background.h"

#include <system_error>

#include "ui/pickers.h"

namespace grid {
namespace {

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
int Read16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
void Write32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void CGridBackground::Free() {
  dib_.clear();
  width_ = height_ = colour_count_ = 0;
  file_name_.clear();
}

bool CGridBackground::Load(const std::filesystem::path& path) {
  Free();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileBytes) return false;
  std::uint32_t pixel_offset = 0;
  const auto file = ui::ReadDibFile(path, &pixel_offset);
  if (!file || file->size() < 40 || Read32(*file, 0) < 40) return false;
  const std::vector<std::uint8_t>& in = *file;
  const std::int32_t width = static_cast<std::int32_t>(Read32(in, 4));
  const std::int32_t height = static_cast<std::int32_t>(Read32(in, 8));
  const int bits = Read16(in, 14);
  const std::uint32_t compression = Read32(in, 16);
  int colours = 0;
  switch (bits) {
    case 1: colours = 2; break;
    case 4: colours = 16; break;
    case 8: colours = 256; break;
    case 16: case 24: case 32: break;
    default: return false;
  }
  // Only plain rows can be tiled; a bottom-up picture of positive size.
  if (compression != 0 || width <= 0 || height <= 0) return false;
  if (std::int64_t{width} * height > kMaxPixels) return false;
  const std::size_t info_size = Read32(in, 0);
  // The colour table follows the information header; a file may hold fewer
  // entries than the bit count allows (its "colours used").
  std::size_t stored_colours = colours;
  const std::uint32_t used = Read32(in, 32);
  if (colours > 0 && used > 0 && used < static_cast<std::uint32_t>(colours)) stored_colours = used;
  if (info_size + 4 * stored_colours > in.size()) return false;
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t pixel_bytes = stride * static_cast<std::size_t>(height);
  if (pixel_offset > in.size() || in.size() - pixel_offset < pixel_bytes) return false;

  // Repacked with a plain 40-byte header, a full colour table and the rows
  // right behind it, as the canvas expects.
  std::vector<std::uint8_t> dib(40 + 4 * static_cast<std::size_t>(colours) + pixel_bytes, 0);
  std::copy(in.begin(), in.begin() + 40, dib.begin());
  Write32(dib, 0, 40);
  Write32(dib, 20, static_cast<std::uint32_t>(pixel_bytes));
  Write32(dib, 32, 0);
  std::copy(in.begin() + info_size, in.begin() + info_size + 4 * stored_colours, dib.begin() + 40);
  std::copy(in.begin() + pixel_offset, in.begin() + pixel_offset + pixel_bytes,
            dib.begin() + 40 + 4 * colours);
  dib_ = std::move(dib);
  width_ = width;
  height_ = height;
  colour_count_ = colours;
  file_name_ = path.string();
  return true;
}

}  // namespace grid
