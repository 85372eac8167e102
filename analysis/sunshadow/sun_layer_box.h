// The layer boxes of the sun-shadow dialogs: "%d:%s" for layers 1-255 and
// their spin buttons, one arrow up (the next layers) and one down.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog_model.h"
#include "ui/spin.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

// The down arrow of a spin has the up arrow's id plus this.
inline constexpr int kSpinDownOffset = 20000;

// "%d:%s" of layers 0-255 of a drawing (without one: "%d:").
std::vector<std::string> LayerBoxTexts(const document::COrvaneDoc* doc);

// The arrows of spin `spin_id`, beside the box before them.
void AddSpinArrows(std::vector<ui::ControlDecl>& controls, int spin_id, const char* role);

// The layer of a box: its first four characters, brought into 1-255.
int LayerOfBox(const ui::DialogModel& dialog, int box);
// Shows `layer` in a box filled with `texts` (layers 1-255 as items).
void ShowLayerInBox(ui::DialogModel& dialog, int box, const std::vector<std::string>& texts,
                    int layer);
// One arrow of a layer box's spin: ui::kLineUp goes `step` layers up,
// ui::kLineDown down, within 1-255. The layer shown after.
int StepLayerBox(ui::DialogModel& dialog, int box, int code, int step,
                 const std::vector<std::string>& texts);

}  // namespace analysis::sunshadow
