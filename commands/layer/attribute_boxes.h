// The seven attribute boxes the attribute dialogs share: layer, colour,
// line type, width, group, fill colour and material, with their spin steps,
// "*" buttons for the next free number, the "C" and "L" fill-colour buttons,
// the parsing of typed entries when a box is left and on OK.
//
// A dialog owns one AttributeBoxes over its own control ids and forwards its
// hooks to it; the boxes keep their state in the dialog's controls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/dialog_model.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

// One full set of attributes as the dialogs edit it.
struct AttributeValues {
  int layer = 1, color = 1, line_type = 1, width = 1, group = 1, fill_color = 0;
  std::uint32_t fill_rgb = 0;  // 0x00BBGGRR, used with fill colour 253
  int material = 0;
  bool operator==(const AttributeValues&) const = default;
};

// The order of the boxes in step arrays and flag arrays.
enum AttributeBox : int { kBoxLayer, kBoxColor, kBoxLineType, kBoxWidth, kBoxGroup, kBoxFill,
                          kBoxMaterial, kAttributeBoxCount };

// The drawing's tables as the boxes list them (names UTF-8).
struct AttributeBoxTables {
  std::array<std::string, 256> layer_names;
  std::array<std::uint32_t, 256> colors{};      // 0x00BBGGRR by colour number
  std::array<int, 256> line_styles{};           // 0 solid .. 4 by line-type number
  std::array<int, 256> widths{};                // hundredths by width number
  std::vector<std::string> material_names = std::vector<std::string>(201);  // 0-200

  static AttributeBoxTables FromDocument(const document::COrvaneDoc& doc);
};

// The control ids of one dialog's boxes (-1 for a control it lacks).
struct AttributeBoxIds {
  int layer = -1, layer_free = -1;
  int color = -1;
  int line_type = -1;
  int width = -1;
  int group = -1, group_free = -1;
  int fill = -1, fill_system = -1, fill_list = -1;
  int material = -1, material_free = -1;
  // The box of each AttributeBox kind.
  int Box(int kind) const;
};

// The box texts: "%d:%s" with the entry's number and name (or width).
std::string LayerBoxText(const AttributeBoxTables& tables, int layer);
std::string WidthBoxText(const AttributeBoxTables& tables, int width);
std::string MaterialBoxText(const AttributeBoxTables& tables, int material);
// The integer at the start of the first `chars` characters of a box text
// (0 when there are no digits), clamped to low..high.
int ParseBoxNumber(std::string_view text, std::size_t chars, int low, int high);

// Colour luminance 0.299 R + 0.587 G + 0.114 B, truncated and held to 0-255.
int Luminance(ui::Rgb color);

class AttributeBoxes {
 public:
  AttributeBoxes(ui::DialogModel& dialog, AttributeBoxIds ids);

  AttributeBoxTables tables;
  AttributeValues values;
  std::array<int, kAttributeBoxCount> steps{1, 1, 1, 1, 1, 1, 1};
  document::COrvaneDoc* document = nullptr;  // for the "*" buttons
  // The system colour dialog and the colour list dialog (the Qt layer
  // installs them; tests script them). Empty: nothing chosen.
  std::function<std::optional<ui::Rgb>(ui::Rgb start)> choose_system_color;
  std::function<std::optional<ui::Rgb>(ui::Rgb start)> choose_list_color;
  // Called when a box's value was edited or chosen (the dialogs that tick
  // check boxes hook it), with the AttributeBox kind.
  std::function<void(int kind)> on_edited;

  const AttributeBoxIds& ids() const { return ids_; }

  // The section that keeps the steps ("AttribDialog" unless a dialog keeps
  // its own); Load reads them into `steps`, Save writes the steps the
  // controls have now.
  std::string step_section = "AttribDialog";
  void LoadSteps();
  void SaveSteps();

  // Fills the boxes from the tables and values (the opening).
  void Fill();
  // A button of the boxes ("*", "C", "L"); false for any other id.
  bool Command(int id);
  // A box was left: the typed entry is read and written back.
  void Leave(int id);
  // One arrow of a box's spin button, moving by the box's step.
  void Step(int id, int code);
  // The user changed a box (ticks through on_edited).
  void Changed(int id);

  // The OK steps: values from the boxes. A group outside 0-65535 (checked
  // only when `check_group`) beeps and returns false (the dialog then sends
  // the focus to the group edit and stays open).
  // `material_from_list` takes the material as the list's selection.
  bool Take(bool check_group, bool material_from_list = false);

 private:
  void PickFill(const std::function<std::optional<ui::Rgb>(ui::Rgb)>& chooser);
  void RememberSelections();

  ui::DialogModel& dialog_;
  AttributeBoxIds ids_;
  std::array<int, kAttributeBoxCount> shown_selection_{-1, -1, -1, -1, -1, -1, -1};
};

// Whether "General"/"bEditCheck" is on (default on).
bool EditCheckEnabled();

}  // namespace commands::layer
