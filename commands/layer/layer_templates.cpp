/*
 * Collects the addresses of the layer dialogs' templates in one list that is built on the first
 * call and shared by later callers.
 */
#include "commands/layer/layer_templates.h"

#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_import.h"
#include "commands/layer/attribute_list.h"
#include "commands/layer/attribute_palette.h"
#include "commands/layer/layer_commands.h"
#include "commands/layer/layer_picker.h"
#include "commands/layer/layer_preview_window.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/layer_states.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"

namespace commands::layer {

const std::vector<const ui::DialogTemplate*>& LayerDialogTemplates() {
  // The list holds pointers, so each template function must return a reference to an object that
  // outlives it, as the static local in LineTypeTemplate does. A new dialog appears in this list
  // only when its template is added here.
  static const std::vector<const ui::DialogTemplate*> templates{
      &AttributeListTemplate(), &AttribSetTemplate(), &AttribActiveTemplate(), &InsertFileAttribTemplate(), &AtrChgTemplate(), &AttributePaletteTemplate(),
      &LineTypeTemplate(),     &LayerSettingTemplate(), &LineWidthTableTemplate(), &AtrbImportTemplate(), &LayerKeyTemplate(), &LayerUnlockTemplate(), &LayerPickTemplate(), &LayerStateTemplate(),
      &LayerPreviewOptionTemplate()};
  return templates;
}

}  // namespace commands::layer
