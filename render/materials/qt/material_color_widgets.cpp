/*
 * Supplies the material colour dialog with a live Qt swatch and with the system colour chooser. A
 * factory registered for that dialog builds the swatch and hands the dialog a callback that
 * recolours it.
 */
#include "render/materials/qt/material_color_widgets.h"

#include <QtCore/QPointer>

#include "render/materials/material_color_dialog.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::materials {

void UseSystemColorDialog(CMaterialColorDlg& dialog) {
  dialog.choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
}

void InstallMaterialColorWidgets() {
  ui::DialogWidget::SetPictureFactory(
      kMaterialColorDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<CMaterialColorDlg*>(&model);
        if (!dialog || control.id != kMcSwatch) return nullptr;
        auto* swatch = new ui::ColorSwatch(parent);
        swatch->color_a = swatch->color_b = dialog->SwatchColor();
        swatch->setMinimumSize(60, 24);
        // The dialog keeps the callback and may outlive the widget; the QPointer turns null when
        // Qt deletes the swatch, so a late call returns early.
        QPointer<ui::ColorSwatch> guard(swatch);
        dialog->repaint_swatch = [guard, dialog] {
          if (!guard) return;
          guard->color_a = guard->color_b = dialog->SwatchColor();
          guard->update();
        };
        // A chooser that is already set stays.
        if (!dialog->choose_color) UseSystemColorDialog(*dialog);
        return swatch;
      });
}

}  // namespace render::materials
