/*
 * Sets the application's SelectKakunin to 0 for a while and later puts back the remembered value,
 * with -1 meaning that nothing is remembered.
 */
#include "commands/edit/selection_confirmation.h"

#include "app/app_access.h"
#include "app/app_settings.h"

namespace commands::edit {

void SelectionConfirmationOff::Switch() {
  AppSettings* app_settings = TheAppSettings();
  if (!app_settings) return;
  // A second call before Restore would otherwise save the 0 written below and lose the user's
  // value.
  if (saved_ < 0) saved_ = app_settings->SelectKakunin;
  app_settings->SelectKakunin = 0;
}

void SelectionConfirmationOff::Restore() {
  AppSettings* app_settings = TheAppSettings();
  if (app_settings && saved_ >= 0) app_settings->SelectKakunin = saved_;
  saved_ = -1;
}

}  // namespace commands::edit
