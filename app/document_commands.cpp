/*
 * Installs a callback that finds the active drawing at call time and does nothing without one.
 */
#include "app/document_commands.h"

#include "app/command_dispatch.h"
#include "document/dialogs/record_dump_dialog.h"

void InstallRecordDump(AppCommandCore& app) {
  app.show_record_dump = [&app](long first, long end) {
    if (document::COrvaneDoc* doc = app.ActiveCommandDocument())
      document::ShowRecordDump(*doc, first, end);
  };
}
