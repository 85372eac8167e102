// Renders the 3D display's dialogs to PNG files for review:
// display3d_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "display3d/animation_command.h"
#include "display3d/display_sheet.h"
#include "display3d/hidden_surface_progress.h"
#include "display3d/hide_line_command.h"
#include "display3d/perspective_command.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// The sheet shown without a view.
class NoView : public display3d::DisplaySheetHost {
 public:
  view::navigation::NavigationTarget* Navigation() override { return nullptr; }
  void SendViewCommand(int) override {}
  void RequestCameraPick(int, const display3d::Point3&) override {}
};

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  if (t.id == display3d::kDisplaySheetTemplate) {
    static NoView no_view;
    auto sheet = std::make_unique<display3d::C3DDisplaySheet>(no_view);
    sheet->SetCamera({35, 0, 0, 0, {5000, -11000, 1500}, {5000, 4000, 1500}});
    sheet->SetCaption(display3d::DisplaySheetCaption("sample.orv"));
    return sheet;
  }
  if (t.id == display3d::kPerspectiveDialog) {
    // The camera of a plain plan view of a 10 m × 8 m × 3 m drawing.
    auto dialog = std::make_unique<display3d::CViewPersDlg>();
    dialog->camera = {{5000, -11000, 1500}, {5000, 4000, 1500}, 35, 0};
    return dialog;
  }
  if (t.id == display3d::kAnimationDialog) return std::make_unique<display3d::CAnimateDlg>();
  if (t.id == display3d::kHideLineDialog) return std::make_unique<display3d::CHideLineDlg>();
  // As it opens, at the start of the preparation.
  if (t.id == display3d::kHideLineProgressDialog)
    return std::make_unique<display3d::CHideLineProgressDlg>();
  if (t.id != display3d::kHiddenSurfaceProgressTemplate) return nullptr;
  // The build's stage, a third of the way.
  auto dialog = std::make_unique<display3d::CHiddenSurfaceProgressDlg>();
  dialog->SetCaption(display3d::kBuildingCaption);
  dialog->SetRange(300);
  dialog->SetPos(100);
  return dialog;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &display3d::HiddenSurfaceProgressTemplate(), &display3d::CViewPersDlg::Template(),
      &display3d::CAnimateDlg::Template(),         &display3d::CHideLineDlg::Template(),
      &display3d::CHideLineProgressDlg::Template(), &display3d::C3DDisplaySheet::Template()};
  return ui::RunDialogGalleryProgram(argc, argv, "display3d_gallery", templates, SampleModel);
}
