// While a dialog fills controls of another model from its members (a sheet
// loading the page chosen, see PageSwitcher), the texts the program writes
// are not changes by the user: they reach no OnControlChanged, so no rule
// that ticks a box on an edit ("bEditCheck") fires because a page showed
// its values. A model's own data exchange into its controls is no change
// either (DialogModel::UpdateData). It holds for every dialog model while it
// lasts; scopes nest. Texts a dialog writes as it opens still reach its
// handlers, which some take as their way to load what the text names.
//
//   { const ui::DialogFilling loading; page.FillFrom(values); }
#pragma once

namespace ui {

class DialogFilling {
 public:
  DialogFilling();
  ~DialogFilling();
  DialogFilling(const DialogFilling&) = delete;
  DialogFilling& operator=(const DialogFilling&) = delete;

  // Whether a fill is under way.
  static bool active();
};

}  // namespace ui
