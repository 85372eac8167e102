// The templates of the drawing's own dialogs (record dump, drawing settings
// sheet and pages, property import, overlays, scale and paper, origin).
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace document {

enum DocumentDialogId : int {
  kRecordDumpDialog = 413,
};

const std::vector<const ui::DialogTemplate*>& DocumentDialogTemplates();
const ui::DialogTemplate* FindDocumentDialogTemplate(int template_id);

}  // namespace document
