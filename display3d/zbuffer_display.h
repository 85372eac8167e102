// The drawing view's side of the Z-buffer display: the renderer set up from
// the "HiddenSurface" and "3D" settings and the view's light, and one
// picture of a view drawn with symbol and overlay references expanded.
#pragma once

#include <functional>

#include "display3d/zbuffer_renderer.h"

struct AppSettings;

namespace display3d {

// Copies what a drawing view's picture takes from the settings and the
// view: colour, back faces, shadows and their ratio, the pre-pass, the
// printer cell size, the 2D and 3D display switches and the light.
void ConfigureForView(CZBufferRenderer& renderer, const AppSettings& settings,
                      const view::ViewTransform& view);

// Draws the document in the view's projection into the canvas (with
// `rect`, only the part of the model inside it). References are expanded
// into a drawing of its own for the time of the drawing; the document is
// never swapped, so edits that come meanwhile stay in it.
// When the buffers cannot be had, the failure box is shown (OK only) and
// nothing is drawn.
RenderResult DrawZBufferView(document::COrvaneDoc& doc, view::ViewTransform& view,
                             view::Canvas& canvas, const AppSettings& settings,
                             std::function<bool()> cancel, view::PixelRect* rect = nullptr);

// The same picture on a printed page: `cells` is the page's transform in
// cells of `cell` device pixels, each cell printed as a square of that
// many; the drawing's colours print in `colours` (256 of them).
RenderResult DrawZBufferPrint(document::COrvaneDoc& doc, view::ViewTransform& cells,
                              view::Canvas& canvas, const AppSettings& settings, int cell,
                              const std::uint32_t* colours);

}  // namespace display3d
