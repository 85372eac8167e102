// The colour and line-type pick lists of option commands as windows: each
// row its label, then the colour's swatch or the line type's picture from
// 30 pixels right of the row's left edge to its right edge, and a 2-pixel
// frame inverted just inside the selected row.
#pragma once

void RegisterAttributePickWidgets();
