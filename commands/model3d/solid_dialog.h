// The option dialog of the solid commands, built from a template and a
// table of bindings to the command's own settings: real and integer fields
// with their spin steps, check boxes, radio buttons, the small buttons of
// each row, the "図面" buttons that close the dialog to measure a value,
// the fields that tick their switch as they are typed into, and the group
// row. The values are checked by the command when the dialog has closed.
#pragma once

#include <vector>

#include "commands/draw/option_dialog.h"
#include "commands/model3d/solid_kit.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// The shared group row.
inline constexpr draw::GroupRowIds kGroupRow{1596, 1042, 190, 1005, 188};
// The shared height row: "高さ(&H)", the field, "0", "+-", "A", "図面".
struct HeightRowIds {
  static constexpr int kCheck = 1545, kField = 1587, kZero = 1542, kSign = 1543, kEval = 1544,
                       kPick = 1546;
};
void AddHeightRow(std::vector<ui::ControlDecl>* controls, const char* caption);
void AddGroupRowAndButtons(std::vector<ui::ControlDecl>* controls);

class SolidDialog : public ui::CCommandDialog {
 public:
  struct RealField {
    int id;
    double* value;
    double* step;
    int templates = draw::kLengthTemplates;
  };
  struct IntField {
    int id;
    int* value;
    int* step;
  };
  struct Check {
    int id;
    int* value;
  };
  struct Radios {
    std::vector<int> ids;
    int* value;
  };
  struct PickButton {
    int id;
    int tag;  // what the command measures (1 and up)
  };
  // Typing into `field` ticks `check` (a box or a radio button of a set)
  // while General "bEditCheck" is on.
  struct Tick {
    int field;
    int check;
  };

  // "/": half the value of `from` (when not empty) into `to`.
  struct Halve {
    int id, from, to;
  };

  explicit SolidDialog(const ui::DialogTemplate& dialog_template);

  std::vector<RealField> reals;
  std::vector<IntField> ints;
  std::vector<Check> checks;
  std::vector<Radios> radios;
  std::vector<PickButton> picks;
  std::vector<draw::FieldButtons> buttons;
  std::vector<Tick> ticks;
  std::vector<Halve> halves;
  GroupOptions* group = nullptr;
  document::COrvaneDoc* doc = nullptr;
  // The "図面" button that closed the dialog, 0 none.
  int pick = 0;
  // Shown instead of the template's caption when not empty.
  std::string caption_override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ReadSteps();
};

}  // namespace commands::model3d
