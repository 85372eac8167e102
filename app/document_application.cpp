/*
 * Answers questions about settings, the current command and its input by reading the application
 * object at each call, so a changed setting shows at once and nothing is stored here.
 */
#include "app/document_application.h"

#include "app/orvane_app.h"
#include "app/setting_items.h"
#include "command/command.h"

int AppDocumentApplication::UndoMax() const { return app_.settings.nUndoMax; }

bool AppDocumentApplication::IdleSelect() const { return app_.settings.IdleSel != 0; }

bool AppDocumentApplication::KeepOptionSelect() const { return app_.settings.bKeepOptionSelect != 0; }

void AppDocumentApplication::ClearSelectionModes() {
  // The three flags of the application and the separate selection switches are cleared together,
  // so no mode is left on in one place only.
  app_.exclude_flag = app_.narrow_flag = app_.add_flag = false;
  app::ApplicationSelectionSwitches() = {};
}

bool AppDocumentApplication::HighlightSelected() const { return app_.settings.HighLight != 0; }

std::uint32_t AppDocumentApplication::BackgroundColor() const { return app_.settings.BackColor; }

document::CommandForDocument* AppDocumentApplication::CurrentCommand() { return app_.current_command(); }

const document::COrvaneDoc* AppDocumentApplication::CommandInputDrawing() const {
  // The request is asked for only while a command is current; without a command or a request the
  // result is null.
  const command::InputRequest* request = app_.current_command() ? app_.current_request() : nullptr;
  return request ? request->document : nullptr;
}

std::string AppDocumentApplication::CurrentCommandKeyword() const {
  const command::CCommand* command = app_.current_command();
  return command ? command->keyword() : std::string();
}

bool AppDocumentApplication::InSynchronousInput() const { return app_.in_modal_input(); }

int AppDocumentApplication::InputMode() const { return app_.input_mode(); }

void AppDocumentApplication::RestartModeInput() { app_.RestartModeInput(); }

void AppDocumentApplication::RepaintMainFrame() { app_.host().RepaintMainFrame(); }
