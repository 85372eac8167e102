#include "commands/edit/selection_confirmation.h"

#include "app/orvane_app.h"

namespace commands::edit {

void SelectionConfirmationOff::Switch() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  if (saved_ < 0) saved_ = app->settings.SelectKakunin;
  app->settings.SelectKakunin = 0;
}

void SelectionConfirmationOff::Restore() {
  COrvaneApp* app = TheApp();
  if (app && saved_ >= 0) app->settings.SelectKakunin = saved_;
  saved_ = -1;
}

}  // namespace commands::edit
