// Menu ids through the start table: the checks of the start kind, then the
// command of the keyword with the table's mode and recorded id.
#include "app/command_starts.h"
#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace {

// The name some items show when their command object is missing.
std::string_view ErrorName(int id) {
  switch (id) {
    case 57632: return "EditClear";
    case 57635: return "OCUT";
    case 33298: case 33299: case 33300: case 33301: return "TanLine";
    case 33001: return "NumText";
    case 33288: case 33292: case 33293: case 33294: return "EARC(ELLIPSE)";
    case 32804: return "DOORSL Door";
    case 32806: return "TMODIFY Change";
    case 32809: return "Text Display Mode";
    case 33252: return "RENDERSET";
    case 33225: return "LIGHT";
    case 33223: return "MATERIAL";
    default: return {};
  }
}

// Leaves no embedded item selected or active in place before a command
// starts. Embedded objects are kept as stored bytes only, so none is ever
// selected: there is nothing to do, and no view is repainted.
int DeselectOleItems() { return 0; }

}  // namespace

bool AppCommandCore::OnMenuCommand(int id) {
  const CommandStart* start = FindCommandStart(id);
  if (!start || start->keyword[0] == '\0') return OnCommandMessage(id);
  StartContext context;
  context.has_view = view_ != nullptr;
  context.has_document = ActiveCommandDocument() != nullptr;
  context.ray_tracing = context.has_document && ActiveCommandDocument()->HasActiveRayTraceView();
  context.idle_select = app().settings.IdleSel != 0;
  context.projection = view_ ? view_->Projection() : 0;
  if (CheckCommandStart(*start, context) != StartRefusal::kNone) {
    platform::ErrorBeep();
    return false;
  }
  if (start->kind != 'T' && start->kind != 'C') DeselectOleItems();
  const int recorded = start->recorded_id != 0 ? start->recorded_id : id;
  return StartCommand(recorded, start->keyword, start->mode, start->kind == 'T', ErrorName(id));
}
