// Renders every dialog template of the kit to a PNG, as a new user would
// first see it, for review: ui_gallery <output folder>. Fails when a text
// of a dialog does not fit its control.

#include <filesystem>
#include <memory>

#include "ui/color_list.h"
#include "ui/color_table.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_gallery.h"
#include "ui/qt/dialog_widget.h"
#include "ui/spin.h"

namespace {

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  using namespace ui;
  switch (t.id) {
    case kSpinStepDialog: {
      auto dialog = std::make_unique<SpinStepDialog>(kSpinReal);
      dialog->real_step = 0.5;
      return dialog;
    }
    case kSpinTemplateDialog:
      return std::make_unique<SpinTemplateDialog>();
    case kColorListDialog: {
      auto dialog = std::make_unique<ColorListDialog>();
      dialog->color_in_hand = MakeRgb(200, 120, 40);
      return dialog;
    }
    case kColorTableDialog: {
      auto dialog = std::make_unique<ColorTableDialog>();
      for (int n = 1; n <= 252; ++n) {
        const int r = n <= 32 ? (n * 37) % 256 : n <= 248 ? 51 * ((n - 33) / 36 % 6) : 64 * (n - 248);
        const int g = n <= 32 ? (n * 91) % 256 : n <= 248 ? 51 * ((n - 33) / 6 % 6) : 64 * (n - 248);
        const int b = n <= 32 ? (n * 53) % 256 : n <= 248 ? 51 * ((n - 33) % 6) : 64 * (n - 248);
        dialog->table.SetColor(n, MakeRgb(r, g, b));
        dialog->table.SetName(n, n == 7 ? "白" : "");
      }
      dialog->current_number = 7;
      dialog->display_colors = {kBlack, MakeRgb(255, 0, 255), MakeRgb(0, 128, 0)};
      return dialog;
    }
    default: {
      auto dialog = std::make_unique<DialogModel>(t);
      if (t.id == kProgressDialog) dialog->SetPosition(1036, 40);
      return dialog;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "ui_gallery", ui::UiDialogTemplates(), SampleModel,
                                     [] { ui::RegisterColorDialogWidgets(); });
}
