/*
 * Moves one set of attributes between a dialog's controls and the values member. Fill writes the
 * tables, values and steps into the controls, so all three must be set before it runs; Command,
 * Leave, Step and Changed then react to the user, and Take reads the controls back. Layer, width
 * and material are read as the number in front of the box text, while colour, line type and fill
 * are read as list selections. The remembered selections let Changed tell a list choice from
 * typing.
 */
#include "commands/layer/attribute_boxes.h"

#include <algorithm>

#include "app/attribute_pickers.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace commands::layer {
namespace {

// Indexed by AttributeBox kind, so the order must follow that enum.
constexpr const char* kStepKeys[kAttributeBoxCount] = {
    "LayerInc", "ColorInc", "LtypeInc", "WidthInc", "GroupInc", "FillColorInc", "MaterialInc"};

constexpr int kColorEntries = 252;      // colours 1-252
constexpr int kFillEntries = 254;       // 0, 1-252, 253
constexpr int kFillCustom = 253;

// A name that cannot be converted becomes empty, and its box text then ends at the colon.
std::string Utf8Name(std::string_view cp932) {
  std::string utf8;
  return platform::TryCp932ToUtf8(cp932, &utf8) ? utf8 : std::string();
}

}  // namespace

// A table the document does not have leaves the defaults in place: empty names and zeros.
AttributeBoxTables AttributeBoxTables::FromDocument(const document::COrvaneDoc& doc) {
  AttributeBoxTables tables;
  namespace d = document;
  for (int i = 0; i < d::kAttributeTableSize; ++i) {
    if (doc.layer_table()) tables.layer_names[i] = Utf8Name(doc.layer_table()[i].name());
    if (doc.color_table()) {
      // The mask drops the top byte, so 0x02FFFFFF is kept as 0xFFFFFF.
      tables.colors[i] = doc.color_table()[i].Get<std::uint32_t>(d::color_entry::kColor) & 0xFFFFFF;
    }
    if (doc.ltype_table()) tables.line_styles[i] = doc.ltype_table()[i].Get<std::int16_t>(d::ltype_entry::kClass);
    if (doc.width_table()) tables.widths[i] = doc.width_table()[i].Get<std::uint16_t>(d::width_entry::kPenWidth);
  }
  const std::vector<std::string> materials = app::MaterialNames(doc);
  // Bounded by both sizes: surplus names are dropped, and missing ones stay empty.
  for (std::size_t i = 0; i < materials.size() && i < tables.material_names.size(); ++i)
    tables.material_names[i] = Utf8Name(materials[i]);
  return tables;
}

// Gives -1 both for an absent box and for an unknown kind, so callers test for a negative id
// before touching a control.
int AttributeBoxIds::Box(int kind) const {
  switch (kind) {
    case kBoxLayer: return layer;
    case kBoxColor: return color;
    case kBoxLineType: return line_type;
    case kBoxWidth: return width;
    case kBoxGroup: return group;
    case kBoxFill: return fill;
    case kBoxMaterial: return material;
    default: return -1;
  }
}

// Only the table index is clamped, not the printed number: 300 shows as "300:" followed by the
// name of entry 255.
std::string LayerBoxText(const AttributeBoxTables& tables, int layer) {
  return platform::FormatC("%d:", layer) + tables.layer_names[std::clamp(layer, 0, 255)];
}

std::string WidthBoxText(const AttributeBoxTables& tables, int width) {
  // Widths are held in hundredths, so 25 is formatted from 0.25.
  return platform::FormatC("%d:", width) +
         geometry::FormatDoubleString(tables.widths[std::clamp(width, 0, 255)] * 0.01, 2);
}

std::string MaterialBoxText(const AttributeBoxTables& tables, int material) {
  const int index = std::clamp(material, 0, static_cast<int>(tables.material_names.size()) - 1);
  return platform::FormatC("%d:", material) + tables.material_names[index];
}

int ParseBoxNumber(std::string_view text, std::size_t chars, int low, int high) {
  // Cutting the text first limits the digits read: "12:Walls" with 4 characters becomes "12:W" and
  // gives 12. Empty text gives 0, which the clamp then raises to `low`.
  const long value = platform::ParseLong(text.substr(0, std::min(chars, text.size())));
  return static_cast<int>(std::clamp<long>(value, low, high));
}

int Luminance(ui::Rgb color) {
  // Pure red gives 76.245, which is cut to 76.
  const double y = 0.299 * ui::RedOf(color) + 0.587 * ui::GreenOf(color) + 0.114 * ui::BlueOf(color);
  return std::clamp(static_cast<int>(y), 0, 255);
}

bool EditCheckEnabled() { return platform::AppProfile().GetInt("General", "bEditCheck", 1) != 0; }

AttributeBoxes::AttributeBoxes(ui::DialogModel& dialog, AttributeBoxIds ids)
    : dialog_(dialog), ids_(ids) {}

// A missing key reads as 1. The steps reach the spin buttons only through a later Fill.
void AttributeBoxes::LoadSteps() {
  for (int k = 0; k < kAttributeBoxCount; ++k)
    steps[k] = platform::AppProfile().GetInt(step_section, kStepKeys[k], 1);
}

void AttributeBoxes::SaveSteps() {
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    const int box = ids_.Box(k);
    // A box this dialog lacks keeps its stored step, which matters when dialogs share a section.
    if (box < 0) continue;
    steps[k] = dialog_.Spin(box).int_step;
    platform::AppProfile().WriteInt(step_section, kStepKeys[k], steps[k]);
  }
}

void AttributeBoxes::Fill() {
  ui::DialogModel& d = dialog_;
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    const int box = ids_.Box(k);
    if (box < 0) continue;
    ui::SpinEditState& spin = d.Spin(box);
    // These three boxes show a number with a name, so their spins work on the list index; the
    // others hold plain integers.
    const bool by_index = k == kBoxLayer || k == kBoxWidth || k == kBoxMaterial;
    spin.SetValueType(by_index ? ui::kSpinIndex : ui::kSpinInteger);
    // A stored step of zero or less is raised to 1.
    spin.int_step = std::max(1, steps[k]);
  }
  if (ids_.group >= 0) d.Spin(ids_.group).SetRange(0, 65535);
  if (ids_.layer >= 0) {
    std::vector<std::string> items;
    // The list starts at layer 1, so an entry's index is its number minus one: layer 7 is entry 6.
    for (int n = 1; n <= 255; ++n) items.push_back(LayerBoxText(tables, n));
    d.SetItems(ids_.layer, std::move(items));
    d.SetSelection(ids_.layer, values.layer - 1);
    d.SetText(ids_.layer, LayerBoxText(tables, values.layer));
  }
  if (ids_.color >= 0) {
    std::vector<std::string> items;
    for (int i = 0; i < kColorEntries; ++i) items.push_back(ui::AttributeComboLabel(1, i));
    d.SetItems(ids_.color, std::move(items));
    // Colour 0 would ask for selection -1; Take ignores a negative selection and so keeps the
    // stored value.
    d.SetSelection(ids_.color, values.color - 1);
  }
  if (ids_.line_type >= 0) {
    std::vector<std::string> items;
    for (int i = 0; i < 32; ++i) items.push_back(ui::AttributeComboLabel(1, i));
    d.SetItems(ids_.line_type, std::move(items));
    d.SetSelection(ids_.line_type, values.line_type - 1);
  }
  if (ids_.width >= 0) {
    std::vector<std::string> items;
    for (int n = 1; n <= 16; ++n) items.push_back(WidthBoxText(tables, n));
    d.SetItems(ids_.width, std::move(items));
    d.SetSelection(ids_.width, values.width - 1);
    d.SetText(ids_.width, WidthBoxText(tables, values.width));
  }
  if (ids_.fill >= 0) {
    std::vector<std::string> items;
    // This list begins with entry 0, so the selection is the fill number itself, without an
    // offset.
    for (int i = 0; i < kFillEntries; ++i) items.push_back(ui::NoneColorComboLabel(i, true));
    d.SetItems(ids_.fill, std::move(items));
    d.SetSelection(ids_.fill, values.fill_color);
  }
  // A negative group leaves the edit as it is, and Take keeps the old group when that text is
  // empty.
  if (ids_.group >= 0 && values.group >= 0) d.SetText(ids_.group, std::to_string(values.group));
  if (ids_.material >= 0) {
    std::vector<std::string> items;
    for (int n = 0; n <= 200; ++n) items.push_back(MaterialBoxText(tables, n));
    d.SetItems(ids_.material, std::move(items));
    d.SetSelection(ids_.material, values.material);
    d.SetText(ids_.material, MaterialBoxText(tables, values.material));
  }
  // Must come last, since Changed compares later selections with the ones set above.
  RememberSelections();
}

bool AttributeBoxes::Command(int id) {
  ui::DialogModel& d = dialog_;
  // Absent buttons have id -1, so a negative id has to be refused before the comparisons or it
  // would match one of them.
  if (id < 0) return false;
  if (id == ids_.layer_free) {
    // The search starts from the selected layer's number, which is the selection plus one. Without
    // a document nothing is found, but the button still counts as handled.
    const int found = document ? document->GetFreeLayer(d.Selection(ids_.layer) + 1) : -1;
    if (found > 0) {
      d.SetText(ids_.layer, LayerBoxText(tables, found));
      d.SetSelection(ids_.layer, found - 1);
      // Recording the new selection keeps the next Changed call from taking it for a fresh list
      // choice.
      RememberSelections();
      if (on_edited) on_edited(kBoxLayer);
    }
    return true;
  }
  if (id == ids_.group_free) {
    const int start = static_cast<int>(platform::ParseLong(d.Text(ids_.group)));
    const int found = document ? document->GetFreeGroup(start) : -1;
    // Group 0 is accepted here, whereas layer and material need a number above 0.
    if (found >= 0) {
      d.SetText(ids_.group, std::to_string(found));
      if (on_edited) on_edited(kBoxGroup);
    }
    return true;
  }
  if (id == ids_.material_free) {
    const int found = document ? document->GetFreeMaterial(d.Selection(ids_.material)) : -1;
    if (found > 0) {
      d.SetText(ids_.material, MaterialBoxText(tables, found));
      d.SetSelection(ids_.material, found);
      RememberSelections();
      if (on_edited) on_edited(kBoxMaterial);
    }
    return true;
  }
  if (id == ids_.fill_system) {
    PickFill(choose_system_color);
    return true;
  }
  if (id == ids_.fill_list) {
    PickFill(choose_list_color);
    return true;
  }
  return false;
}

void AttributeBoxes::PickFill(const std::function<std::optional<ui::Rgb>(ui::Rgb)>& chooser) {
  // An empty chooser acts like a cancelled one: nothing changes and on_edited is not called.
  const std::optional<ui::Rgb> chosen = chooser ? chooser(values.fill_rgb) : std::nullopt;
  if (!chosen) return;
  // Number and RGB value are set together because the RGB value counts only with fill 253.
  values.fill_color = kFillCustom;
  values.fill_rgb = *chosen;
  dialog_.SetSelection(ids_.fill, kFillCustom);
  RememberSelections();
  if (on_edited) on_edited(kBoxFill);
}

// Normalises the three boxes that accept typed text: "300" in the layer box becomes 255 and is
// shown again with that layer's name. The list selection is not moved.
void AttributeBoxes::Leave(int id) {
  ui::DialogModel& d = dialog_;
  if (id < 0) return;
  if (id == ids_.layer) {
    values.layer = ParseBoxNumber(d.Text(id), 4, 1, 255);
    d.SetText(id, LayerBoxText(tables, values.layer));
  } else if (id == ids_.width) {
    values.width = ParseBoxNumber(d.Text(id), 3, 1, 16);
    d.SetText(id, WidthBoxText(tables, values.width));
  } else if (id == ids_.material) {
    values.material = ParseBoxNumber(d.Text(id), 3, 0, 200);
    d.SetText(id, MaterialBoxText(tables, values.material));
  }
}

void AttributeBoxes::Step(int id, int code) {
  ui::DialogModel& d = dialog_;
  if (id < 0) return;
  // The group box is a plain edit without a list, so the dialog steps its number; the other boxes
  // step through their list entries.
  if (id == ids_.group) {
    d.UserStep(id, code);
    return;
  }
  const ui::ControlState& state = d.Control(id);
  const ui::ComboStepOutcome outcome =
      ui::StepSpinCombo(ui::ComboStyle::DropDownList, ui::kSpinIndex, d.Spin(id).int_step, 1.0,
                        state.selection, static_cast<int>(state.items.size()), state.text, code);
  // At the end of the list the outcome may equal the current selection, and then no user choice is
  // reported.
  if (outcome.selection != state.selection) d.UserSelect(id, outcome.selection);
}

void AttributeBoxes::Changed(int id) {
  ui::DialogModel& d = dialog_;
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    if (id < 0 || ids_.Box(k) != id) continue;
    // Choosing an entry of an editable list puts the entry's text in the
    // box; typing leaves the selection where it was.
    const int selection = d.Selection(id);
    if (selection != shown_selection_[k]) {
      // Stored before the text is set, so a repeated call for the same selection does not
      // overwrite the box again.
      shown_selection_[k] = selection;
      const std::vector<std::string>& items = d.Control(id).items;
      const bool editable = k == kBoxLayer || k == kBoxWidth || k == kBoxMaterial;
      if (editable && selection >= 0 && selection < static_cast<int>(items.size()))
        d.SetText(id, items[selection]);
    }
    // Reported for typing as well as for a list choice.
    if (on_edited) on_edited(k);
  }
}

void AttributeBoxes::RememberSelections() {
  for (int k = 0; k < kAttributeBoxCount; ++k)
    shown_selection_[k] = ids_.Box(k) >= 0 ? dialog_.Selection(ids_.Box(k)) : -1;
}

// Values are stored box by box, so when the group check fails, the boxes read before it have
// already been taken and the material has not.
bool AttributeBoxes::Take(bool check_group, bool material_from_list) {
  ui::DialogModel& d = dialog_;
  if (ids_.layer >= 0) values.layer = ParseBoxNumber(d.Text(ids_.layer), 4, 1, 255);
  // Undoes the offset of Fill: entry 6 is colour 7. With no selection the old value stays.
  if (ids_.color >= 0 && d.Selection(ids_.color) >= 0) values.color = d.Selection(ids_.color) + 1;
  if (ids_.line_type >= 0 && d.Selection(ids_.line_type) >= 0)
    values.line_type = d.Selection(ids_.line_type) + 1;
  if (ids_.width >= 0) values.width = ParseBoxNumber(d.Text(ids_.width), 3, 1, 16);
  if (ids_.fill >= 0 && d.Selection(ids_.fill) >= 0)
    values.fill_color = std::min(d.Selection(ids_.fill), kFillCustom);
  if (ids_.group >= 0) {
    const std::string text = d.Text(ids_.group);
    const long group = platform::ParseLong(text);
    // With the check on, "70000" is refused; with it off, 70000 is stored as typed. Empty text
    // parses as 0, passes the check and leaves the old group below.
    if (check_group && (group < 0 || group > 65535)) {
      platform::ErrorBeep();
      return false;
    }
    if (!text.empty()) values.group = static_cast<int>(std::clamp<long>(group, INT32_MIN, INT32_MAX));
  }
  if (ids_.material >= 0) {
    if (material_from_list) {
      if (d.Selection(ids_.material) >= 0) values.material = d.Selection(ids_.material);
    } else {
      values.material = ParseBoxNumber(d.Text(ids_.material), 3, 0, 200);
    }
  }
  return true;
}

}  // namespace commands::layer
