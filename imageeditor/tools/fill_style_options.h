// The style bar's options button of the fill tool: what it opens for each
// fill style, and the dialogs' templates (their windows draw a preview).
#pragma once

#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

class CQRXDoc;
struct QrxAppState;

// The options of fill style `style` (the one the bar's list shows): none
// for solid (a message), the pattern dialog, the direction dialog or the
// origin dialog. The gradients preview with the foreground and background
// colours, matched to `active_image`'s colour table when it has one. OK
// stores the choice.
void RunFillStyleOptions(QrxAppState& app, int style, const std::vector<CQRXDoc*>& documents,
                         const HDIB* active_image);

// The template ids of the dialogs RunFillStyleOptions opens.
std::vector<int> FillStyleDialogTemplates();

}  // namespace imageeditor
