// Radio buttons of one group, named by their ids in order: the index of the
// checked one, checking one (which clears the others), and a user's click
// that clears the rest of its group. Data exchange of a group index uses
// these on every page of the preference and format sheets and the browser.
#pragma once

#include <vector>

#include "ui/dialog_model.h"

namespace imageeditor {

using RadioIds = std::vector<int>;

// The checked button's index in `ids`, -1 when none is.
int CheckedRadio(const ui::DialogModel& dialog, const RadioIds& ids);
// Checks button `index` alone (-1 or an index outside clears them all).
void CheckRadio(ui::DialogModel& dialog, const RadioIds& ids, int index);
// save: the index of the checked button; else checks the button of *index.
void ExchangeRadio(ui::DialogModel& dialog, bool save, const RadioIds& ids, int* index);
// After a click on `id`: when it belongs to the group and is checked, the
// others clear. True when it belongs to the group.
bool FollowRadioClick(ui::DialogModel& dialog, const RadioIds& ids, int id);

}  // namespace imageeditor
