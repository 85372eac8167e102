// The picture of one block definition in the frame of a block dialog (the
// placement dialog, the block-load dialog): the block's records seen
// through a plan camera or a 3D camera, fitted to the block's extents
// enlarged by 1.1, drawn layer by layer from 255 down when the block holds
// a filled shape and fills are shown. The picture is drawn through a
// transform of its own, so the drawing's views never change.
#pragma once

#include <vector>

#include "commands/layer/blocks/block_place_dialog.h"
#include "view/canvas.h"
#include "view/file_preview.h"

class COrvaneApp;

namespace commands::layer {

// The camera of a preview: projection 0 the plan camera (view angle 35,
// eye (0, 0, 1)), 6 the 3D camera (view angle 35, eye (-3, -4, 5)), both
// looking at the origin.
view::StoredFileView BlockPreviewCamera(int projection);

// The order the block's records are drawn in (indexes of primitive heads,
// each stepped over by its record count; types 1-63 only): with a filled
// shape among them (a closed polyline with a fill colour, a circle with a
// fill colour, members of packages included) and `fills_shown`, layer by
// layer from 255 down to 0, else record order.
std::vector<int> BlockPreviewOrder(const geometry::PrimitiveRecord* records, int count,
                                   bool fills_shown);

// Paints the preview on a client area of width x height: the background,
// the block (none: the background only) and the sunken frame.
void PaintBlockPreview(COrvaneApp& app, view::Canvas& canvas, int width, int height,
                       const document::COrvaneDoc& doc, const BlockPreviewState& state);

}  // namespace commands::layer
