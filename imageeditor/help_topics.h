// The editor's help: help buttons (57670) and help commands open a topic of
// the help file by number. No help file ships with this build, so until a
// viewer is installed a topic tells the user so, naming the topic.
#pragma once

#include <functional>

#include "ui/dialog_model.h"

namespace imageeditor {

inline constexpr int kHelpButtonId = 57670;

// The topic of a dialog's help button: 0x20000 + the dialog's template id.
constexpr int DialogHelpTopic(int template_id) { return 0x20000 + template_id; }

// Opens the topic with the installed viewer; without one, or when the
// viewer cannot show it, says that the help file is not installed.
void ShowHelpTopic(int topic);

// The viewer the program installs (empty: none). It returns false when it
// cannot show the topic.
void SetHelpViewer(std::function<bool(int topic)> viewer);

// A dialog of the editor whose help button opens the topic of its template.
class DialogWithHelp : public ui::DialogModel {
 public:
  using ui::DialogModel::DialogModel;

 protected:
  void OnCommand(int id) override;
};

}  // namespace imageeditor
