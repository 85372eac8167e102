/*
 * Puts four document commands into the command table, each as a keyword with a factory. A factory
 * builds a new command object whenever it is called, so no state carries over between objects.
 */
#include "commands/document/document_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/document/drawing_settings_command.h"
#include "commands/document/overlay_manage_command.h"
#include "commands/document/scale_origin_commands.h"

void RegisterDocumentCommands() {
  RegisterCommandClass("SCALESET", [] { return std::make_unique<document::CScaleSet>(); });
  RegisterCommandClass("ORIGIN", [] { return std::make_unique<document::COrigin>(); });
  RegisterCommandClass("PROPERTYD", [] { return std::make_unique<document::CPropDrawing>(); });
  RegisterCommandClass("OVERLAY", [] { return std::make_unique<document::COverlayManage>(); });
}
