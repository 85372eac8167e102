// Renders every dialog template of the kit to a PNG, as a new user would
// first see it, for review: ui_gallery <output folder>. Fails when a text
// of a dialog does not fit its control.

#include <memory>
#include <vector>

#include "ui/color_list.h"
#include "ui/color_table.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_gallery.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picture_button_widget.h"
#include "ui/spin.h"

namespace {

// A row of picture buttons as the shape choosers show them, the second one
// chosen; the last has no picture and draws its frame only.
constexpr int kPictureRowSample = 9100;
const ui::DialogTemplate& PictureRowTemplate() {
  using namespace ui;
  static const DialogTemplate t{kPictureRowSample,
                                "画像ボタン",
                                {{ControlKind::Picture, 1, "", "shape 1", 0, 8, 2},
                                 {ControlKind::Picture, 2, "", "shape 2", kControlSameRow, 8, 2},
                                 {ControlKind::Picture, 3, "", "shape 3", kControlSameRow, 8, 2},
                                 {ControlKind::Picture, 4, "", "shape 4", kControlSameRow, 8, 2}}};
  return t;
}

void InstallPictureRow() {
  using namespace ui;
  static CPictureButton buttons[4];
  for (int i = 0; i < 3; ++i) {
    RegisterPicture(9101 + i, [i] {
      Picture p(36, 20);
      p.Line(4, 10, 31, 10, kBlack);
      if (i == 0) p.Line(4, 10, 10, 6, kBlack), p.Line(4, 10, 10, 14, kBlack);
      if (i == 1) p.Circle(6, 10, 3, kBlack, true);
      if (i == 2) p.Line(2, 14, 8, 6, kBlack);
      return p;
    });
    buttons[i].LoadPicture(9101 + i);
  }
  buttons[1].m_bDown = 1;
  DialogWidget::SetPictureFactory(
      kPictureRowSample, [](const ControlDecl& control, DialogModel&, QWidget* parent) -> QWidget* {
        if (control.id < 1 || control.id > 4) return nullptr;
        return MakePictureButton(buttons[control.id - 1], QSize(44, 28), parent);
      });
}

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
  std::vector<const ui::DialogTemplate*> templates = ui::UiDialogTemplates();
  templates.push_back(&PictureRowTemplate());
  return ui::RunDialogGalleryProgram(argc, argv, "ui_gallery", templates, SampleModel, [] {
    ui::RegisterColorDialogWidgets();
    InstallPictureRow();
  });
}
