// Renders the light and material editors' small dialogs to PNG files for
// review: render_editors_gallery <output folder>. Fails when a text does
// not fit.

#include <memory>

#include "render/background/background_dialog.h"
#include "render/background/qt/background_widgets.h"
#include "render/fog/fog_dialog.h"
#include "render/fog/qt/fog_widgets.h"
#include "render/lights/attenuation_dialog.h"
#include "render/lights/curve_layout.h"
#include "render/lights/light_preview.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/lights/spot_light_dialog.h"
#include "render/materials/material_color_dialog.h"
#include "render/materials/qt/material_color_widgets.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace render;

// InitLight runs before the kind and colour are set, as it could otherwise overwrite them.
LightRecord SampleSpot() {
  LightRecord light{};
  InitLight(&light);
  light.Kind = 4;
  light.Diffuse = {2, 255, 240, 200};
  return light;
}

// Picks by template id and hands the caller a new model with its sample fields already filled. The
// cases match the templates listed in main one for one; an id without a case gives nullptr, so a
// dialog added there needs a case here to get a model.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case lights::kLightPreviewSettingsDialog:
      return std::make_unique<lights::CLightPreviewSettingsDlg>();
    case lights::kValueEditDialog: {
      auto dialog = std::make_unique<lights::CValueEditDlg>();
      dialog->value = 10000;
      return dialog;
    }
    // The cones are fields of the dialog, not of the light record, so they are set beside it.
    case lights::kSpotLightDialog: {
      auto dialog = std::make_unique<lights::CSpotLightDlg>();
      dialog->light = SampleSpot();
      dialog->coneA = 30;
      dialog->coneB = 50;
      return dialog;
    }
    case lights::kAttenuationDialog: {
      auto dialog = std::make_unique<lights::CAttenuationDlg>();
      dialog->light = SampleSpot();
      dialog->kc = 1;
      dialog->kl = 0.0002;
      return dialog;
    }
    case materials::kMaterialColorDialog: {
      auto dialog = std::make_unique<materials::CMaterialColorDlg>();
      dialog->diffuse = {204, 102, 0};
      dialog->specular = {51, 25, 0};
      return dialog;
    }
    // InitFog has to come before the assignments, which then replace its values: linear mode, from
    // 0 to 600000.
    case fog::kFogDialog: {
      auto dialog = std::make_unique<fog::CFogDlg>();
      InitFog(&dialog->fog);
      dialog->fog.On = 1;
      dialog->fog.Mode = fog::kLinearFog;
      dialog->fog.Color = {2, 200, 200, 210};
      dialog->fog.Start = 0;
      dialog->fog.End = 600000;
      return dialog;
    }
    // The upper and lower kinds differ, 32 and 4. Only the upper one is given colours, two of
    // them; whatever is not assigned stays as InitBackground left it.
    case background::kBackgroundDialog: {
      auto dialog = std::make_unique<background::CBackGroundDlg>();
      InitBackground(&dialog->record);
      dialog->record.BackColor = {0, 90, 140, 220};
      dialog->record.UpperKind = 32;
      dialog->record.UpperColor[0] = {0, 40, 80, 200};
      dialog->record.UpperColor[1] = {0, 220, 230, 255};
      dialog->record.LowerKind = 4;
      return dialog;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Only pointers to the templates are stored, so each Template() must return a reference that
// outlives the run. SampleModel goes along as the function that makes the model for a template,
// and the lambda as the step that installs the editors' own widgets; the gallery's result becomes
// the exit status.
int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &lights::CLightPreviewSettingsDlg::Template(), &lights::CValueEditDlg::Template(),
      &lights::CSpotLightDlg::Template(), &lights::CAttenuationDlg::Template(),
      &materials::CMaterialColorDlg::Template(), &fog::CFogDlg::Template(),
      &background::CBackGroundDlg::Template()};
  return ui::RunDialogGalleryProgram(argc, argv, "render_editors_gallery", templates, SampleModel, [] {
    lights::InstallLightEditorWidgets();
    materials::InstallMaterialColorWidgets();
    fog::InstallFogWidgets();
    background::InstallBackgroundWidgets();
  });
}
