// Drawing all views of a drawing again after the drawing itself changed
// what they show (the layer flags): the program's views install how.
#pragma once

#include <functional>

namespace document {

class COrvaneDoc;

using ViewRedrawer = std::function<void(COrvaneDoc&)>;
// Empty: nothing is redrawn (no views, tests).
void SetViewRedrawer(ViewRedrawer redrawer);
void RedrawViewsOf(COrvaneDoc& doc);

}  // namespace document
