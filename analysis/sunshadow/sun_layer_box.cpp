/*
 * Fills the layer boxes, reads a layer number back from a box's text and steps it with the spin
 * arrows. The text vector is indexed by the layer itself, while the selection runs one lower
 * because item 0 is layer 1. A step reads the box, lets the shared spin code work out the new
 * selection and shows the result, so text and selection change together.
 */
#include "analysis/sunshadow/sun_layer_box.h"

#include <algorithm>

#include "commands/layer/attribute_boxes.h"
#include "document/orvane_doc.h"
#include "ui/spin.h"

namespace analysis::sunshadow {

std::vector<std::string> LayerBoxTexts(const document::COrvaneDoc* doc) {
  std::vector<std::string> texts;
  if (doc) {
    const auto tables = commands::layer::AttributeBoxTables::FromDocument(*doc);
    // Layer 0 gets an entry too, so that texts[layer] needs no offset.
    for (int l = 0; l <= 255; ++l) texts.push_back(commands::layer::LayerBoxText(tables, l));
  } else {
    for (int l = 0; l <= 255; ++l) texts.push_back(std::to_string(l) + ":");
  }
  return texts;
}

void AddSpinArrows(std::vector<ui::ControlDecl>& controls, int spin_id, const char* role) {
  controls.push_back({ui::ControlKind::Button, spin_id, "▲", role, ui::kControlSameRow});
  controls.push_back(
      {ui::ControlKind::Button, spin_id + kSpinDownOffset, "▼", role, ui::kControlSameRow});
}

int LayerOfBox(const ui::DialogModel& dialog, int box) {
  return commands::layer::ParseBoxNumber(dialog.Text(box), 4, 1, 255);
}

void ShowLayerInBox(ui::DialogModel& dialog, int box, const std::vector<std::string>& texts,
                    int layer) {
  layer = std::clamp(layer, 1, 255);
  dialog.SetText(box, static_cast<std::size_t>(layer) < texts.size() ? texts[layer]
                                                                      : std::to_string(layer) + ":");
  dialog.SetSelection(box, layer - 1);
}

int StepLayerBox(ui::DialogModel& dialog, int box, int code, int step,
                 const std::vector<std::string>& texts) {
  // Taken from the text, not from the selection, so a number typed by hand is where the step
  // starts.
  const int selection = LayerOfBox(dialog, box) - 1;
  const ui::ComboStepOutcome outcome =
      ui::StepSpinCombo(ui::ComboStyle::DropDown, ui::kSpinIndex, std::max(1, step), 1.0,
                        selection, 255, dialog.Text(box), code);
  // Selections 0-254 are layers 1-255; an outcome below 0 ends at layer 1.
  const int layer = std::clamp(outcome.selection, 0, 254) + 1;
  ShowLayerInBox(dialog, box, texts, layer);
  return layer;
}

}  // namespace analysis::sunshadow
