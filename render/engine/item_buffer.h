// The first hits of ray tracing with a Z-buffer pass: the drawing is drawn
// once by the 3D display's software Z-buffer renderer from the engine's own
// camera, on a grid with one point per ray sample, and its face map (the
// item buffer) names the face seen at every sample, or none.
//
// ItemGrid says where the grid's points lie on the engine's camera plane;
// ItemBufferCamera turns that into the view transform the renderer draws
// with, so that grid point (column c, row r) lands in cell (c, r).
#pragma once

#include <memory>

#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace render::engine {

class RenderEngine;

// A grid of camera-plane points: column c and row r lie at
// (x0 + c × dx, y0 − r × dy); the item buffer is width × height.
struct ItemGrid {
  int width = 0, height = 0;
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
};

// The grid of one sample per pixel of the render rectangle: w wide and
// h + 1 high, the pixel (x, y) on column x − left of row y − top + 1.
ItemGrid PixelItemGrid(const RenderEngine& e, int hw, int hh);
// The lattice of supersampling samples (aw × ah per pixel, neighbours
// sharing aw / 2 columns and ah / 2 rows): sample column X and row Y of
// the render rectangle's lattice (X = (x − left) × ((aw & 1) + aw / 2) + i
// for sample i of pixel column x) on column X of row Y + 1. Odd sizes give
// aw / 2 + w × (aw / 2 + 1) columns and (h + 1) + (ah / 2) × (h + 2) rows.
ItemGrid SampleItemGrid(const RenderEngine& e, int hw, int hh);

// The view transform that draws the engine's camera onto the grid: eye,
// target, the rotation of the camera (its rows, and their inverse as the
// view matrix), the window of the grid's points widened by half a cell on
// every side, the grid's size as the client size and projection 7 in
// perspective, 6 parallel. False when the camera cannot be inverted.
bool ItemBufferCamera(const RenderEngine& e, const ItemGrid& grid, view::ViewTransform* out);

// One Z-buffer pass. The renderer and the view it draws with live only
// as long as the pass.
class ItemBufferPass {
 public:
  virtual ~ItemBufferPass() = default;
  // Draws the face map of the drawing for the camera (its client size is
  // the buffer's size); back faces are culled when `cull_back_faces`.
  // False when it fails or runs out of memory.
  virtual bool Render(const view::ViewTransform& camera, bool cull_back_faces,
                      const document::COrvaneDoc& doc) = 0;
  // The record index of the face's header seen at (column, row), −1 for
  // none or outside the buffer.
  virtual int Item(int column, int row) const = 0;
};

// The pass through the 3D display's Z-buffer renderer.
std::unique_ptr<ItemBufferPass> MakeZBufferItemPass();

}  // namespace render::engine
