// The cell work of the Z-buffer display, free of the drawing: a 16-bit
// depth buffer, an optional face-index map and an optional picture of cell
// colours, and the scan conversion of faces (even-odd span fill) and lines
// (Bresenham) into them with the depth test.
//
// Cell (x, y) is element y * (W + 1) + x of each buffer, x 0..W, y 0..H.
// Smaller depths are nearer; 32767 is an empty cell.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/fresh_memory.h"
#include "view/canvas.h"

namespace display3d {

// A vertex in cells with its depth in the 16-bit range.
struct ScreenPoint {
  int x = 0, y = 0, depth = 0;
};
using ScreenLoop = std::vector<ScreenPoint>;

inline constexpr std::int16_t kEmptyDepth = 32767;
// A picture cell no primitive has painted.
inline constexpr std::uint32_t kUnpainted = view::kNoCell;

// How the visible cells of one primitive are written.
struct CellPaint {
  bool paint = false;           // write colours into the picture
  std::uint32_t colour = 0;     // 0x00BBGGRR
  bool dither = false;          // ordered dither by `level` (faces only)
  int level = 63;               // 13..63, the face's shade level
  bool printer = false;         // a failed dither cell is white, not black
  int index = -1;               // written into the face-index map (faces)
  const std::function<bool()>* cancel = nullptr;  // polled after spans and edges
  // Faces with cast shadows: true when cell (x, y) lies in shadow; its
  // colour (or dither level) is then scaled by `shadow_ratio`.
  const std::function<bool(int x, int y)>* shadow = nullptr;
  double shadow_ratio = 0.5;
};

// Bayer threshold of a cell for the dithered output.
int BayerThreshold(int x, int y);

class ZBufferRaster {
 public:
  // (W + 1) x (H + 1) cells of depth 32767, the map at -1 when asked for.
  // False when the size is not sensible or memory runs out.
  bool Allocate(int w, int h, bool face_index);
  bool AllocatePicture();

  int width() const { return w_; }
  int height() const { return h_; }
  int stride() const { return w_ + 1; }
  std::int16_t* DepthRow(int y);
  const std::int16_t* DepthRow(int y) const;
  const int* FaceIndexRow(int y) const;
  const std::uint32_t* PictureRow(int y) const;

  // The cells that may be written: columns left..right, rows top..bottom
  // (inclusive, within the buffers).
  void SetDeviceRect(int left, int top, int right, int bottom);

  // Fills the loops (even-odd) through the depth buffer. False when the
  // paint's cancel asked to stop.
  bool FillPolygon(const std::vector<ScreenLoop>& loops, const CellPaint& paint);
  bool FillSpan(int y, double xl, double xr, double zl, double zr, const CellPaint& paint);
  // Draws the loops as connected lines; a line cell passes where the
  // stored depth is not smaller, writes no face index and is not dithered.
  bool DrawPolylineZ(const std::vector<ScreenLoop>& loops, const CellPaint& paint);

  // Cells from (x0, y0) towards (x1, y1), the end cell excluded.
  static void TraceLine(int x0, int y0, int x1, int y1, std::vector<int>* xs,
                        std::vector<int>* ys);

 private:
  void PaintCell(int x, int y, std::uint32_t colour);
  // FillSpan within the rows that may be written, cell by cell.
  bool SpanCells(int y, double xl, double xr, double zl, double zr, const CellPaint& paint);
  // What a face writes into each visible cell besides its depth: a face
  // index, a colour, both, or (dithered and shadowed faces) whatever the
  // cell asks for.
  enum class Cells { kDepth, kIndex, kColour, kIndexAndColour, kEach };
  // The rows of the face whose edges FillPolygon has made, bottom up.
  template <Cells kCells>
  bool ScanRows(int ymin, const CellPaint& paint);
  std::size_t Cell(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_ + 1) +
           static_cast<std::size_t>(x);
  }

  int w_ = 0, h_ = 0;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  std::vector<std::int16_t, platform::FreshAllocator<std::int16_t>> depth_;
  std::vector<int, platform::FreshAllocator<int>> face_index_;
  std::vector<std::uint32_t, platform::FreshAllocator<std::uint32_t>> picture_;
  std::vector<int> line_xs_, line_ys_;
  struct Edge {
    double x, dx, z, dz;
    int rows;
    int row;  // the lower row, where the edge joins the scan
  };
  std::vector<Edge> edges_;
  std::vector<int> order_, bucket_, bucket_next_, active_;
  std::vector<std::pair<double, double>> sorted_;
};

}  // namespace display3d
