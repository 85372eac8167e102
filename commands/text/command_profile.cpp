/*
 * Picks the settings profile afresh on each call and converts spin steps between the dialog's
 * doubles and the whole thousandths stored under "Text".
 */
#include "commands/text/command_profile.h"

#include "command/command_app.h"
#include "platform/settings_store.h"
#include "ui/dialog_model.h"
#include "ui/spin.h"

namespace commands::text {

namespace {
constexpr char kSection[] = "Text";
// A step finer than 0.001 is stored as 0.
int Thousandths(double step) { return static_cast<int>(step * 1000); }
}  // namespace

platform::Profile& CommandProfile() {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->CommandProfile() : platform::AppProfile();
}

void LoadSpinStep(ui::DialogModel& dialog, int id, const char* key) {
  ui::SpinEditState& spin = dialog.Spin(id);
  spin.SetValueType(ui::kSpinReal);
  // The field's own step, in thousandths, is the default for a missing key. A stored 250 becomes
  // 0.25.
  spin.real_step = CommandProfile().GetInt(kSection, key, Thousandths(spin.real_step)) * 0.001;
}

void SaveSpinStep(ui::DialogModel& dialog, int id, const char* key) {
  CommandProfile().WriteInt(kSection, key, Thousandths(dialog.Spin(id).real_step));
}

}  // namespace commands::text
