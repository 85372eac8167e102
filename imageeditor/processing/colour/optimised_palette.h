// Reduction to an optimised palette: a histogram of 15-bit colours,
// optionally boosted inside a rectangle, split recursively into boxes of
// about equal pixel counts (each box one palette entry), and the image then
// mapped to that palette by nearest colour or error diffusion.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_progress.h"
#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

// Counters by 15-bit key; each stops at 2,147,483,647.
using ColourHistogram = std::vector<std::uint32_t>;  // 32,768 counters

struct ColourRecord {
  std::uint32_t count = 0;
  std::uint16_t key = 0;
};
using RecordCompare = int (*)(const ColourRecord&, const ColourRecord&);

// Orders by one channel, then the other two in a fixed order.
int CompareColorKeysRGB(const ColourRecord& a, const ColourRecord& b);
int CompareColorKeysGBR(const ColourRecord& a, const ColourRecord& b);
int CompareColorKeysBRG(const ColourRecord& a, const ColourRecord& b);

// In-place heap sort.
void HeapSortRecords(ColourRecord* records, std::size_t count, RecordCompare compare);

// A key's colour: each 5-bit part v expanded to v x 8 + v / 4.
RgbColour ExpandColourKey(std::uint32_t key);

// True when cancelled.
bool BuildColorHistogram(EngineProgress* progress, const HDIB& source, ColourHistogram* histogram);
Status BoostColorHistogram(EngineProgress* progress, const HDIB& source, const DibRect& rect,
                           int amount, ColourHistogram* histogram);
Status BuildOptimizedPalette(EngineProgress* progress, const ColourHistogram& histogram,
                             int colours, ColourTable* palette);
// Fills `slots` palette entries from `first` with the records' boxes; true
// when cancelled. `total` is the wanted colour count, for progress.
bool PartitionColorBoxes(EngineProgress* progress, ColourRecord* records, std::size_t count,
                         std::uint32_t first, std::uint32_t slots, ColourTable* palette,
                         std::uint32_t total);

// The 20 static colours kept with the include-Windows-colours option: 10 at
// the start of the palette and 10 at its end.
const std::array<RgbColour, 20>& StaticWindowColours();

struct ReduceColoursRequest {
  int colours = 256;
  int method = kNearestColour;  // or kErrorDiffusion
  int bits = 8;                 // 4 or 8
  DibRect boost;                // left == right: no boost
  int boost_amount = 0;
  bool reduce_bleed = false;
  bool include_windows_colours = false;
};

// An 8- or 24-bit source at least 3 x 3 to a 4- or 8-bit image.
Status ReduceDIBColors(EngineProgress* progress, const HDIB& source, HDIB* result,
                       const ReduceColoursRequest& request);

}  // namespace imageeditor
