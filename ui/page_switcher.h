// One way to page a dialog: a tab control of the dialog (its items the tab
// texts, its selection the tab chosen) over page models. A change of tab
// first leaves the page on show, which may refuse (a value that does not
// parse): the tab then goes back and the page stays. The Qt side shows the
// pages in a tab widget (ui/qt/page_tabs.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog_model.h"

namespace ui {

class PageSwitcher {
 public:
  PageSwitcher(DialogModel& dialog, int tab_id) : dialog_(dialog), tab_id_(tab_id) {}

  // Storing the page on show (false refuses the change) and filling the
  // page chosen. The filling runs as a DialogFilling: the texts it writes
  // tick no box of the page's edit-check rules.
  std::function<bool(int page)> leave;
  std::function<void(int page)> enter;

  int tab_id() const { return tab_id_; }
  int count() const { return static_cast<int>(dialog_.Control(tab_id_).items.size()); }
  void SetTabs(std::vector<std::string> texts) { dialog_.SetItems(tab_id_, std::move(texts)); }

  // Shows a page without leaving the one on show (the first showing); an
  // index outside the tabs shows page 0.
  void Show(int index);
  // The page on show; -1 before the first showing.
  int current() const { return current_; }
  // Leaves the page on show; false when it refuses (true without one).
  bool LeaveCurrent();
  // The tab control's selection changed: leaves the page on show and
  // enters the chosen one. True when the page changed.
  bool OnTabChanged();
  // Forgets the page on show (the dialog closed).
  void Reset() { current_ = -1; }

 private:
  DialogModel& dialog_;
  int tab_id_;
  int current_ = -1;
};

// A dialog paged by a PageSwitcher: tests and the Qt side reach its tab
// control and the page on show through it.
class PagedDialog {
 public:
  virtual ~PagedDialog() = default;
  virtual PageSwitcher& page_switcher() = 0;
  // The model of page `index`, or null.
  virtual DialogModel* PageModel(int index) = 0;
  DialogModel* ShownPage() { return PageModel(page_switcher().current()); }
};

}  // namespace ui
