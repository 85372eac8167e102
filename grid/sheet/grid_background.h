// The background picture of a grid table: a BMP file kept as a packed
// device-independent bitmap and tiled behind the cells.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace grid {

class CGridBackground {
 public:
  virtual ~CGridBackground() = default;

  // Reads the picture, dropping any old one first. False, and no picture,
  // for a file that is missing, no "BM" file, of an unknown pixel format,
  // larger than the limits below, or with fewer pixel bytes than its width,
  // height and bit count need.
  bool Load(const std::filesystem::path& path);
  void Free();

  bool HasPicture() const { return width_ > 0 && height_ > 0 && !dib_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int colour_count() const { return colour_count_; }
  const std::string& file_name() const { return file_name_; }
  // 40-byte information header, colour table, then the pixel rows.
  const std::vector<std::uint8_t>& dib() const { return dib_; }

  static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

 private:
  std::vector<std::uint8_t> dib_;
  int width_ = 0, height_ = 0;
  int colour_count_ = 0;
  std::string file_name_;
};

}  // namespace grid
