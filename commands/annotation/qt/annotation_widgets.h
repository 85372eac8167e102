// The Qt side of the annotation dialogs: the tab pages of the tabbed
// option frame, the picture buttons of the size pages and the buttons of
// the shape picker.
#pragma once

class QWidget;
namespace ui {
struct ControlDecl;
}
namespace commands::layer {
class AttributeBoxes;
}

namespace commands::annotation {

// Registers the pictures and the widget factories of the dialogs' picture
// controls (once; later calls do nothing more).
void InstallQtAnnotationDialogs();

// Shows the tab pages of another dialog built on the tabbed option frame
// (its template id), placed and watched like those of the annotation
// dialogs.
void InstallTabbedOptionFrame(int dialog_template_id);

// The box of an attribute column for `control` (colours and widths drawn as
// the drawing has them; every box takes the height of box `measured`); null
// for a control that is none of the column's boxes.
QWidget* MakeAttributeBoxWidget(const ui::ControlDecl& control, const layer::AttributeBoxes& boxes,
                                int measured, QWidget* parent);

}  // namespace commands::annotation
