// Writes the brushes' paper textures at build time: paper_generate <folder>
// makes the folder with "PaperNam.idx" and one 8-bit grey bitmap per
// texture, drawn here from fixed seeds so every build gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/paper_texture.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

constexpr int kSide = 128;

// A small hash noise in 0..1 that tiles with the texture.
double Noise(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>((x & (kSide - 1)) * 374761393u + (y & (kSide - 1)) * 668265263u) ^ seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Smooth(int x, int y, std::uint32_t seed) {
  double sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sum += Noise(x + dx, y + dy, seed);
  return sum / 9;
}

bool WriteTexture(const std::filesystem::path& file, const std::function<double(int, int)>& level) {
  imageeditor::HDIB dib;
  if (imageeditor::CreateDIB(&dib, kSide, kSide, 8, true, 0, 0, 0) != 0) return false;
  imageeditor::DibAccess a(dib);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      a.row(static_cast<std::uint32_t>(y))[x] =
          static_cast<std::uint8_t>(std::lround(std::clamp(level(x, y), 0.0, 1.0) * 255));
  std::string bytes;
  if (imageeditor::EncodeBMP(dib, 0, &bytes) != 0) return false;
  std::string error;
  return platform::WriteFileAtomically(file, bytes, &error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paper_generate <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const double pi = std::acos(-1.0);
  struct Texture {
    const char* name;
    const char* file;
    std::function<double(int, int)> level;
  } textures[] = {
      // Woven threads crossing every 8 pixels.
      {"ｷｬﾝﾊﾞｽ", "CANVAS.BMP",
       [pi](int x, int y) {
         const bool over = ((x / 8) + (y / 8)) % 2 == 0;
         const double thread = over ? std::sin(pi * (x % 8) / 8.0) : std::sin(pi * (y % 8) / 8.0);
         return 0.45 + 0.45 * thread + 0.1 * Noise(x, y, 11);
       }},
      // Rough paper: smoothed grain.
      {"ざら紙", "ROUGH.BMP", [](int x, int y) { return 0.35 + 0.65 * Smooth(x, y, 23); }},
      // Laid paper: fine horizontal lines and a chain line every 32 pixels.
      {"ﾚｲﾄﾞ紙", "LAID.BMP",
       [](int x, int y) {
         double v = y % 4 == 0 ? 0.55 : 0.9;
         if (x % 32 == 0) v = 0.5;
         return v - 0.1 * Noise(x, y, 37);
       }},
      // Fibre paper: light ground with darker fibres along diagonals.
      {"和紙", "FIBRE.BMP",
       [](int x, int y) {
         const double fibre = Noise((x + y) / 3, (x - y + kSide) / 17, 41) > 0.93 ? 0.45 : 0.0;
         return 0.95 - fibre - 0.08 * Smooth(x, y, 53);
       }},
  };
  std::string index;
  for (const Texture& t : textures) {
    if (!WriteTexture(folder / t.file, t.level)) {
      std::fprintf(stderr, "paper_generate: cannot write %s\n", t.file);
      return 1;
    }
    index += platform::Utf8ToCp932(t.name) + "\r\n" + t.file + "\r\n";
  }
  std::string error;
  if (!platform::WriteFileAtomically(folder / imageeditor::kPaperIndexName, index, &error)) {
    std::fprintf(stderr, "paper_generate: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
