#include "ui/page_switcher.h"

namespace ui {

void PageSwitcher::Show(int index) {
  current_ = index >= 0 && index < count() ? index : 0;
  dialog_.SetSelection(tab_id_, current_);
  if (enter) enter(current_);
}

bool PageSwitcher::LeaveCurrent() { return current_ < 0 || !leave || leave(current_); }

bool PageSwitcher::OnTabChanged() {
  const int chosen = dialog_.Selection(tab_id_);
  if (chosen == current_ || chosen < 0 || chosen >= count()) return false;
  if (!LeaveCurrent()) {
    dialog_.SetSelection(tab_id_, current_);
    return false;
  }
  current_ = chosen;
  if (enter) enter(current_);
  return true;
}

}  // namespace ui
