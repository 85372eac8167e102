// The palette editor's grid of colour cells in its window: drawn from the
// dialog's model, clicks and double-clicks handed back to it.
#pragma once

namespace imageeditor {

// Registers the grid's widget for the palette editor's template.
void RegisterPaletteEditWidgets();

}  // namespace imageeditor
