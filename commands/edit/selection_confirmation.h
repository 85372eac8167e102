// Commands that ask for their own selection switch the confirming click of
// the selection ("General"/"SelectKakunin") off while it runs and give the
// user's value back when it is done or the command ends.
#pragma once

namespace commands::edit {

class SelectionConfirmationOff {
 public:
  // Saves the value (once until it is given back) and switches it off.
  void Switch();
  // Gives the saved value back; nothing when none is saved.
  void Restore();

 private:
  int saved_ = -1;
};

}  // namespace commands::edit
