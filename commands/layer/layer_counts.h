// The live primitives of one layer counted by type, line type, line width
// and colour, and the lines the layer's property pages list them in. Only
// live primitives count: one deleted into the undo levels does not.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

struct LayerCounts {
  // By type 0-63; a package counts once as a package, its members not.
  std::array<long, 64> types{};
  // By line type 1-32, width 1-16 and colour 1-252 (index 0 unused);
  // packages and their members are not counted here.
  std::array<long, 33> line_types{};
  std::array<long, 17> widths{};
  std::array<long, 253> colors{};
};

LayerCounts CountLayerPrimitives(const document::COrvaneDoc& doc, int layer);

// Page 1: "name\t: %5d" for each type with a count, the names taken from
// the type-name list ("ID(n)" for a type without one).
std::vector<std::string> TypeCountLines(const LayerCounts& counts);
// Page 3: "003 ( 0.25 )    : 7" for each width with a count.
std::vector<std::string> WidthCountLines(const LayerCounts& counts, const document::COrvaneDoc& doc);

// Pages 2 and 4: the line types or colours with a count, ascending.
struct CountItem {
  int value;
  long count;
};
std::vector<CountItem> LineTypeCountItems(const LayerCounts& counts);
std::vector<CountItem> ColorCountItems(const LayerCounts& counts);
// The number before a line-type or colour item: "001 ".
std::string CountItemNumber(int value);

}  // namespace commands::layer
