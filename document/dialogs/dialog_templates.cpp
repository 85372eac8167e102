/*
 * Defines the record dump dialog and gathers it with the templates of the other document dialogs
 * into one list, which is searched by template id. The list holds pointers and copies nothing, so
 * each template must live as long as the list does, to the end of the program.
 */
#include "document/dialogs/dialog_templates.h"

#include "document/dialogs/drawing_settings.h"
#include "document/dialogs/overlay_manage.h"
#include "document/dialogs/property_page.h"
#include "document/dialogs/record_dump_dialog.h"
#include "document/dialogs/scale_origin_dialogs.h"

namespace document {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using ui::DialogTemplate;

const DialogTemplate kRecordDump{
    kRecordDumpDialog,
    "Zeze Dump Dialog",
    {
        ControlDecl{ControlKind::Label, -1, "Start &No.", ""},
        ControlDecl{ControlKind::Edit, kDumpStart, "", "start number", ui::kControlSameRow, 10},
        ControlDecl{ControlKind::Edit, kDumpEnd, "", "end number", ui::kControlSameRow, 10},
        ControlDecl{ControlKind::Button, kDumpButton, "&Dump", "list the records again",
                    ui::kControlDefault | ui::kControlSameRow},
        ControlDecl{ControlKind::ListBox, kDumpList, "", "the listing; double-click copies it", 0,
                    60, 20},
        ControlDecl{ControlKind::Label, kDumpSearchLabel, "&Search String", ""},
        ControlDecl{ControlKind::Edit, kDumpSearchText, "", "text to find", ui::kControlSameRow,
                    20},
        ControlDecl{ControlKind::Button, kDumpSearchButton, "&Text Search",
                    "find the next line that contains the text", ui::kControlSameRow},
        ControlDecl{ControlKind::Button, 2, "Cancel", "close"},
    }};

}  // namespace

const std::vector<const ui::DialogTemplate*>& DocumentDialogTemplates() {
  // Built once, on the first call, and shared by later calls. Filling it then, not at program
  // start, avoids depending on the order in which other source files set up their templates.
  static const std::vector<const ui::DialogTemplate*> templates = [] {
    std::vector<const ui::DialogTemplate*> all{&kRecordDump};
    for (const ui::DialogTemplate* t : DrawingSettingsTemplates()) all.push_back(t);
    all.push_back(&PropertyPageTemplate());
    all.push_back(&PropertyImportTemplate());
    all.push_back(&OverlayDialogTemplate());
    all.push_back(&ScaleSetDialogTemplate());
    all.push_back(&OriginDialogTemplate());
    return all;
  }();
  return templates;
}

const ui::DialogTemplate* FindDocumentDialogTemplate(int template_id) {
  // Ids need to be unique across all the dialogs: with a duplicate, the earlier entry in the list
  // is returned and the later one can't be reached. An unknown id gives null, which callers must
  // check.
  for (const ui::DialogTemplate* t : DocumentDialogTemplates())
    if (t->id == template_id) return t;
  return nullptr;
}

}  // namespace document
