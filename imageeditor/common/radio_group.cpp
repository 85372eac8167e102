/*
 * Maps a group's check marks to an index and back; the dialog model holds the state, and data
 * exchange and clicks both go through CheckRadio to set it.
 */
#include "imageeditor/common/radio_group.h"

#include <algorithm>

namespace imageeditor {

int CheckedRadio(const ui::DialogModel& dialog, const RadioIds& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (dialog.Checked(ids[i])) return static_cast<int>(i);
  return -1;
}

void CheckRadio(ui::DialogModel& dialog, const RadioIds& ids, int index) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    dialog.SetChecked(ids[i], static_cast<int>(i) == index);
}

void ExchangeRadio(ui::DialogModel& dialog, bool save, const RadioIds& ids, int* index) {
  if (save)
    *index = CheckedRadio(dialog, ids);
  else
    CheckRadio(dialog, ids, *index);
}

bool FollowRadioClick(ui::DialogModel& dialog, const RadioIds& ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return false;
  // A click that leaves the button unchecked changes nothing, yet still counts as the group's own.
  if (dialog.Checked(id)) CheckRadio(dialog, ids, static_cast<int>(it - ids.begin()));
  return true;
}

}  // namespace imageeditor
