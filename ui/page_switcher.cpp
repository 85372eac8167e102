#include "ui/page_switcher.h"

#include "ui/dialog_filling.h"

namespace ui {

namespace {

// The chosen page shows the values kept for it: no edit of the user's.
void Fill(const std::function<void(int page)>& enter, int page) {
  if (!enter) return;
  const DialogFilling loading;
  enter(page);
}

}  // namespace

void PageSwitcher::Show(int index) {
  current_ = index >= 0 && index < count() ? index : 0;
  dialog_.SetSelection(tab_id_, current_);
  Fill(enter, current_);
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
  Fill(enter, current_);
  return true;
}

}  // namespace ui
