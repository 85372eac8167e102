// The light and material wizards on Qt: a QWizard whose pages show the
// controls of the wizard models and tell them every change; Next, Back and
// Finish are the models'. A material wizard's "図面" buttons end it with
// the model's own result (a QWizard has no finish that is not Finish).
#pragma once

#include <QtWidgets/QWizard>

#include <memory>

#include "render/lights/light_wizard.h"
#include "render/materials/material_wizard.h"

namespace render::library {

std::unique_ptr<QWizard> MakeLightWizard(lights::LightWizard& wizard, lights::LightPreview& preview,
                                         QWidget* parent = nullptr);
std::unique_ptr<QWizard> MakeMaterialWizard(materials::MaterialWizard& wizard, preview::ImagePreview& preview,
                                            QWidget* parent = nullptr);

// Shown modally until they end.
void RunLightWizard(lights::LightWizard& wizard, lights::LightPreview& preview);
void RunMaterialWizard(materials::MaterialWizard& wizard, preview::ImagePreview& preview);

}  // namespace render::library
