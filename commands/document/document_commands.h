// The commands of the drawing's own settings (scale and paper, origin, the
// drawing settings sheet, the overlaid drawings), put into the command table
// under their keywords.
#pragma once

void RegisterDocumentCommands();
