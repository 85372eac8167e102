/*
 * Edits the list of command ids that makes up the tool bar, keeping every index in range.
 */
#include "imageeditor/qrx_toolbar.h"

#include <algorithm>

namespace imageeditor {

bool ToolBarArrangement::Restore(const std::vector<int>& ids) {
  std::vector<int> kept;
  for (int id : ids)
    if (id == 0 ||
        std::find(kCustomiseButtons.begin(), kCustomiseButtons.end(), id) != kCustomiseButtons.end())
      kept.push_back(id);
  // Separators alone do not count: {0, 0} returns false and leaves ids_ untouched.
  if (std::none_of(kept.begin(), kept.end(), [](int id) { return id != 0; })) return false;
  ids_ = std::move(kept);
  return true;
}

void ToolBarArrangement::Insert(int index, int id) {
  index = std::clamp(index, 0, static_cast<int>(ids_.size()));
  ids_.insert(ids_.begin() + index, id);
}

// Unlike Insert, which clamps, an index out of range does nothing.
void ToolBarArrangement::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(ids_.size())) ids_.erase(ids_.begin() + index);
}

}  // namespace imageeditor
