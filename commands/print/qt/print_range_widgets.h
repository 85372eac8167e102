// The widget of the print-range dialog (503) that the dialog kit does not
// build by itself: the three-by-three base-point picker.
#pragma once

namespace view::print {

// Installs the picture factory of dialog 503: the base-point picker in
// place of control 153. It shows and sets the control's position, the cell
// column + 3 x row counted from the bottom left.
void RegisterPrintRangeWidgets();

}  // namespace view::print
