// The pictures a copy offers other programs, painted from the view the copy
// ran in: "image/png" of the copied region as the view shows it, and
// "image/svg+xml" of the region at its picture size ("General"/
// "bCopyByPrint" print colours, "bCopyBlack" all black).
#pragma once

#include <vector>

#include "app/copy_extents.h"
#include "platform/clipboard.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}
namespace view {
class DrawingView;
}

// The pictures of the region of `doc` shown in `view`; none without a view.
std::vector<platform::ClipboardBlock> RenderCopyPictures(view::DrawingView* view,
                                                         document::COrvaneDoc& doc,
                                                         const CopyExtents& extents);

// The same for the drawing view whose input is `input`.
std::vector<platform::ClipboardBlock> RenderCopyPicturesOf(command::CommandView* input,
                                                           document::COrvaneDoc& doc,
                                                           const CopyExtents& extents);
