// Every dialog template of this library, for the gallery and lookups.
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace commands::layer {

const std::vector<const ui::DialogTemplate*>& LayerDialogTemplates();

}  // namespace commands::layer
