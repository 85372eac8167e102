// Running any dialog model modally: through the modal runner the Qt layer
// installs (ui/command_dialog.h, SetModalRunner), or headless by opening it
// (tests install scripted runners).
#pragma once

namespace ui {

class DialogModel;

// The dialog's result: 1 OK, 2 Cancel, and 2 when it did not end with one.
// While nobody is there to answer (NobodyToAnswer), no dialog is shown: it
// is answered Cancel at once, which takes nothing and changes nothing.
int RunModalDialog(DialogModel& dialog);

// A dialog that only sets how a file is read or written (the import and
// export sheets): shown as RunModalDialog shows it; while nobody is there to
// answer, taken as it starts, which is what OK pressed at once on the
// untouched dialog gives (the stored settings, kept as OK keeps them).
int RunSettingsDialog(DialogModel& dialog);

// Whether a person is there to answer a dialog.
bool PersonToAnswer();

// Marks a stretch of work that nobody watches (a call from another
// program): no dialog waits in it. Nests; puts back what was before.
class NobodyToAnswer {
 public:
  NobodyToAnswer();
  ~NobodyToAnswer();
  NobodyToAnswer(const NobodyToAnswer&) = delete;
  NobodyToAnswer& operator=(const NobodyToAnswer&) = delete;

 private:
  bool before_;
};

}  // namespace ui
