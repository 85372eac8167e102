// PEDIT: the palette of the polyline operations. It edits nothing itself:
// the chosen operation runs as a command nested inside it, and when that
// command ends the palette shows again with the last choice focused, until
// it is cancelled. The last choice is kept as "PEdit"/"Type".
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/draw/mode_chooser.h"

namespace commands::edit {

// One operation of the palette: its button, the command started and the
// mode it is started with.
struct PEditChoice {
  int button;
  const char* caption;
  int command_id;
  int mode;
};
// The eleven operations in the order of their "PEdit"/"Type" index.
inline constexpr int kPEditChoices = 11;
const PEditChoice& PEditChoiceAt(int index);

// Palette 30837: two columns of operation buttons and Cancel below them.
// The chooser's modes are the buttons in template order (row by row); the
// dialog's choice is given and returned as the operation's index.
class CPEditDlg : public draw::CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 30837;
  static const ui::DialogTemplate& Template();
  CPEditDlg();
  // The operation index of a chooser mode and back (-1: none, Cancel).
  static int IndexOfMode(int mode);
  static int ModeOfIndex(int index);

 protected:
  void OnInitDialog() override;
};

class CPEdit : public command::CCommand {
 public:
  CPEdit();
  ~CPEdit() override;
  const char* GetRuntimeClass() const override { return "CPEdit"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CPEditDlg& dialog() { return *dialog_; }
  int choice() const { return choice_; }

 private:
  void ReadChoice();

  std::unique_ptr<CPEditDlg> dialog_;
  int choice_ = 0;
};

}  // namespace commands::edit
