// The status bar's pickers on screen: the colour and line-type lists drawn
// with their swatches and pattern pictures, a double click or Enter taking
// the item, Escape and the close box cancelling, and each picker placed with
// its bottom-right corner on its anchor point.
#pragma once

class QWidget;

namespace app {
class CAttributePickerDlg;
}

// Registers the lists of the picker templates with the dialog kit (once,
// after the kit's Qt dialogs are installed).
void InstallAttributePickerViews();
// The shown window of a picker, or null (none shown, or no Qt view).
QWidget* AttributePickerWindow(const app::CAttributePickerDlg& picker);
// Sizes the picker's control, places the window on the picker's anchor and
// lets it take Enter, Escape and the close box.
void PlaceAttributePicker(app::CAttributePickerDlg& picker);
