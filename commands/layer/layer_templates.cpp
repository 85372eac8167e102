#include "commands/layer/layer_templates.h"

#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_list.h"

namespace commands::layer {

const std::vector<const ui::DialogTemplate*>& LayerDialogTemplates() {
  static const std::vector<const ui::DialogTemplate*> templates{
      &AttributeListTemplate(), &AttribSetTemplate(), &AttribActiveTemplate(), &InsertFileAttribTemplate()};
  return templates;
}

}  // namespace commands::layer
