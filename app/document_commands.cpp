#include "app/document_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "document/dialogs/drawing_settings.h"
#include "document/dialogs/overlay_manage.h"
#include "document/dialogs/record_dump_dialog.h"
#include "document/dialogs/scale_origin_commands.h"

void RegisterDocumentCommands() {
  RegisterCommandClass("SCALESET", [] { return std::make_unique<document::CScaleSet>(); });
  RegisterCommandClass("ORIGIN", [] { return std::make_unique<document::COrigin>(); });
  RegisterCommandClass("PROPERTYD", [] { return std::make_unique<document::CPropDrawing>(); });
  RegisterCommandClass("OVERLAY", [] { return std::make_unique<document::COverlayManage>(); });
}

void InstallRecordDump(AppCommandCore& app) {
  app.show_record_dump = [&app](long first, long end) {
    if (document::COrvaneDoc* doc = app.ActiveCommandDocument())
      document::ShowRecordDump(*doc, first, end);
  };
}
