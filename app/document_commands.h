// The drawing's own record dump, opened by the typed "dump" and "list" and
// by the menu's record listing. (The commands of the drawing's settings are
// registered by the commands library of the document.)
#pragma once

class AppCommandCore;

// The typed "dump" and "list" (and the menu's record listing) open the
// record dump of the active drawing.
void InstallRecordDump(AppCommandCore& app);
