// Vector pictures the editor opens as images: a Windows metafile's bytes
// (played by libwmf) or the elements a CGM or Lotus PIC reader made of its
// file, and their drawing into a new image at a size and mapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

// One drawn element, its points in the metafile's own units (x to the
// right, y downwards over the frame the reader gave). A polyline element
// draws each path as connected lines; a polygon element fills its paths
// together (even-odd, so inner loops are holes) and edges each one closed.
// A cell element paints a grid of coloured cells over the parallelogram of
// its one path's three corners: the first cell's, the first row's last
// and the last row's last.
struct MetaPoint {
  double x = 0, y = 0;
};
using MetaPath = std::vector<MetaPoint>;
struct MetaElement {
  enum class Kind { kPolyline, kPolygon, kCells };
  Kind kind = Kind::kPolyline;
  std::vector<MetaPath> paths;
  std::uint32_t colour = 0;  // 0x00RRGGBB: the line's, or the polygon's fill
  bool filled = false;       // polygons: the inside painted in `colour`
  bool edged = false;        // polygons: the outline drawn in `edge_colour`
  std::uint32_t edge_colour = 0;
  double line_width = 0;     // in the metafile's units; 0: one pixel
  std::uint32_t columns = 0, rows = 0;  // cells: the grid, `cells` row by row
  std::vector<std::uint32_t> cells;
};

struct Metafile {
  std::string wmf;  // a Windows metafile's bytes; when set, `elements` are unused
  std::vector<MetaElement> elements;
  std::uint32_t background = 0xFFFFFF;
};

// The size the user chooses for a metafile drawn with the prompt flag
// (the "WMFSIZE" dialog); false when the user cancels.
class MetafileSizePrompt {
 public:
  virtual ~MetafileSizePrompt() = default;
  virtual bool Ask(int* width, int* height) = 0;
};

// Mapping modes of the logical frame onto the picture.
enum MetaMapping : int {
  kMapText = 1,         // one unit a pixel, y downwards
  kMapLoMetric = 2,     // 0.1 mm, y upwards (96 pixels an inch)
  kMapHiMetric = 3,     // 0.01 mm
  kMapLoEnglish = 4,    // 0.01 inch
  kMapHiEnglish = 5,    // 0.001 inch
  kMapTwips = 6,        // 1/1440 inch
  kMapIsotropic = 7,    // the frame fitted into the picture, its aspect kept, centred
  kMapAnisotropic = 8,  // the frame stretched over the whole picture
};

// The metafile drawn into a new 24-bit image of width x height on its
// background, the logical frame left, top, right, bottom placed by the
// mapping mode. With `prompt` (the prompt flag) the user first chooses the
// size: cancel gives 100. 101 for a side outside 1..65,535, a mapping not
// listed or an empty frame with a frame mapping; a Windows metafile
// libwmf cannot play gives 202.
Status MetaToDIB(const Metafile& meta, HDIB* out, int mapping, int left, int top, int right, int bottom,
                 int width, int height, MetafileSizePrompt* prompt);

// Binary CGM (ISO 8632-3) pictures: the first picture's lines, markers (a
// cell each), polygons, rectangles, circles, ellipses and arcs in their
// colours and widths, and cell arrays, over the picture's VDC extent; text
// is stepped over. A cell array of more than 2^24 cells gives 101. The width and height are the extent at 96 pixels an
// inch for a metric picture, else the extent itself brought within
// 64..1024 pixels on the longer side; never above 4096. 300 for a file that does not
// begin a metafile, 202 for elements that run past the file or contradict
// the precisions, 101 when the extent is empty.
Status DecodeCGM(std::string_view bytes, Metafile* out, std::uint16_t* width, std::uint16_t* height);

// Lotus PIC charts: their lines and filled polygons in the chart's colours
// over the fixed frame of the header (3200 x 2311 units, y upwards). Text
// labels are stepped over. 300 for another header, 202 for a command that
// runs past the file or that this reader does not know.
Status DecodeLPIC(std::string_view bytes, Metafile* out, std::uint16_t* width, std::uint16_t* height);

// True when the bytes begin with the Lotus PIC header.
bool IsLotusPic(std::string_view bytes);

}  // namespace imageeditor
