/*
 * Gives the two read dialogs a picture factory that turns control ids from kSwatchFirst on into
 * colour swatches.
 */
#include "fileio/dialogs/qt/old_file_dialog_widgets.h"

#include "fileio/dialogs/old_file_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace fileio {

void RegisterOldFileDialogWidgets() {
  for (int id : {kMppReadDialog, kMpwReadDialog}) {
    ui::DialogWidget::SetPictureFactory(
        id, [](const ui::ControlDecl& control, ui::DialogModel&, QWidget* parent) -> QWidget* {
          // The id picks the colour, counted from 1: kSwatchFirst + 6 gives 7, while kSwatchFirst
          // + 9 gives 10 and no widget.
          const int color = control.id - old_read_control::kSwatchFirst + 1;
          if (color < 1 || color > 9) return nullptr;
          auto* swatch = new ui::ColorSwatch(parent);
          swatch->color_a = OldFileColor(color);
          return swatch;
        });
  }
}

}  // namespace fileio
