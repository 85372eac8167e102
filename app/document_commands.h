// The commands of the drawing's own settings (scale and paper, origin, the
// drawing settings sheet), put into the command table under their keywords.
#pragma once

void RegisterDocumentCommands();

class AppCommandCore;

// The typed "dump" and "list" (and the menu's record listing) open the
// record dump of the active drawing.
void InstallRecordDump(AppCommandCore& app);
