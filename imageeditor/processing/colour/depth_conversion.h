// Changing the colour depth of an image: reducing to 4 or 8 bits against a
// palette (nearest colour, ordered dither, error diffusion), reducing 24-bit
// colour to 15 or 16 bits while keeping 24-bit pixels, raising the depth,
// grey scale, and the 16-colour display mapping. Every routine leaves its
// source alone and sets its result only on success.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

enum ConversionMethod : int { kNearestColour = 0, kOrderedDither = 1, kErrorDiffusion = 2 };

// 256 colour-table entries (blue, green, red, reserved).
using ColourTable = std::array<std::uint8_t, 1024>;

// The standard tables: the 16 colours (entries 16 on black) and the
// 6 x 6 x 6 cube, entry index = 36 x blue level + 6 x green level + red level,
// followed by 40 black entries.
const ColourTable& StandardSixteenTable();
const ColourTable& StandardCubeTable();

// The ordered-dither thresholds for a scale: 16 x 16, [row mod 16][column
// mod 16], rows counted from the bottom of the image.
using ThresholdTable = std::array<std::array<std::uint8_t, 16>, 16>;
ThresholdTable MakeThresholdTable(double scale);

// The ordered-dither index into the 16 standard colours for a threshold t:
// greys step between black, the two greys and white; other colours take one
// bit per channel above t, and the bright bit when a channel exceeds 128.
std::uint32_t OrderedSixteenIndex(int t, int red, int green, int blue);

// The four error shares of an error e (-255..255): s1 below-right,
// s3 below-left, s5 below, s7 right.
struct ErrorShares {
  std::int16_t s1, s3, s5, s7;
};
const std::array<ErrorShares, 511>& ErrorShareTable();  // index e + 255

// The errors of two rows for diffusion with the share table: the errors the
// row being converted receives and those gathered for the row below. Slot
// x + 1 belongs to pixel x; slots 0 and width + 1 catch what falls off the
// edges, and nothing goes below the last row.
class ErrorDiffusionRows {
 public:
  explicit ErrorDiffusionRows(std::uint32_t width);
  // Before each row: the gathered errors become the received ones.
  void NextRow();
  int Received(std::uint32_t x, int channel) const { return received_[3 * (x + 1) + channel]; }
  // Spreads an error: s7 to `carry` (the right neighbour), s3 below-left,
  // s5 below, s1 as the first share of below-right.
  void Spread(std::uint32_t x, int channel, int error, int& carry);

 private:
  std::vector<int> received_;
  std::vector<int> gathered_;
};

// The nearest-colour cache of one conversion, keyed by the 15-bit key.
class NearestColourCache {
 public:
  NearestColourCache() { cache_.fill(0x8000); }
  std::uint32_t Lookup(const std::uint8_t* table, std::uint32_t entries, std::uint8_t red,
                       std::uint8_t green, std::uint8_t blue);

 private:
  std::array<std::uint16_t, 32768> cache_;
};

// The nearest entry of a table (squared distance, lower index on a tie)
// through the cache; the search uses the colour of the first pixel that
// fills a key's entry.
inline std::uint32_t LookupNearestColorCached(NearestColourCache& cache, const std::uint8_t* table,
                                              std::uint32_t entries, std::uint8_t red,
                                              std::uint8_t green, std::uint8_t blue) {
  return cache.Lookup(table, entries, red, green, blue);
}

// Offsets of the two inverse tables in the start-up colour data file.
constexpr std::uint32_t kInverseTableSize = 32768;
constexpr std::uint32_t kSixteenInverseOffset = 0;
constexpr std::uint32_t kCubeInverseOffset = 32768;

// Reads one inverse table: 800 for a missing file, 202 for one that ends
// early or holds an index beyond the palette's `entries`.
Status ParseInverseTable(std::string_view bytes, std::uint32_t offset, std::uint32_t entries,
                         std::array<std::uint8_t, kInverseTableSize>* table);
Status ReadInverseTable(const std::string& path, std::uint32_t offset, std::uint32_t entries,
                        std::array<std::uint8_t, kInverseTableSize>* table);

// `bits` 4, 8 or 24; `precision` 15 or 16 (24 only); `palette` none for the
// standard palette of the target; `inverse_table_path` empty for none.
Status ConvertDIBColorDepth(EngineProgress* progress, const HDIB& source, HDIB* result,
                            int bits, int precision, const ColourTable* palette, int method,
                            bool reduce_bleed, const std::string& inverse_table_path);

// Raises a 1-, 4- or 8-bit image to 4, 8 or 24 bits, keeping its colours.
Status IncreaseDIBColorDepth(EngineProgress* progress, const HDIB& source, HDIB* result,
                             int bits);

// 24 bits become an 8-bit grey image; palette images keep their pixels and
// get a grey colour table.
Status ConvertDIBToGreyScale(EngineProgress* progress, const HDIB& source, HDIB* result);

// An 8-bit image as a 4-bit one for a 16-colour screen, by error diffusion
// through the 16-colour inverse table.
Status MapDIBTo16Colors(const HDIB& source, HDIB* result,
                        const std::array<std::uint8_t, kInverseTableSize>& inverse_table);

// The 16-colour display palette that MapDIBTo16Colors writes.
const ColourTable& DisplaySixteenTable();

}  // namespace imageeditor
