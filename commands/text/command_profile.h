// The settings the text commands and their dialogs keep: the running
// application's profile (the program's own, or a test's), else the
// process-wide one; and the spin steps kept there.
#pragma once

namespace platform {
class Profile;
}
namespace ui {
class DialogModel;
}

namespace commands::text {

platform::Profile& CommandProfile();

// A real spin field's step, kept in "Text" under `key` in thousandths (the
// step times 1000, truncated). Loading keeps the field's step when the key
// is not written yet.
void LoadSpinStep(ui::DialogModel& dialog, int id, const char* key);
void SaveSpinStep(ui::DialogModel& dialog, int id, const char* key);

}  // namespace commands::text
