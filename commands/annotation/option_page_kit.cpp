/*
 * Supplies the building blocks of the option pages: value rows (a number with its helper buttons)
 * and attribute columns (layer, color, line type and width side by side). The Add functions append
 * control declarations to a template; the set-up, enabling, fill and take functions then work on
 * the live page made from it. Values travel through pointers in AttributeColumnValues, from the
 * settings into the boxes when filling and back again when taking. A negative id marks an absent
 * check box or attribute box, while 0 marks an absent zero or sign button.
 */
#include "commands/annotation/option_page_kit.h"

#include <algorithm>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "commands/draw/option_dialog.h"
#include "platform/numbers.h"
#include "ui/spin.h"

namespace commands::annotation {

using ui::ControlDecl;
using ui::ControlKind;

// Only the leading check box or label starts a new line; the controls after it carry the same-row
// flag, so their order here is their order on screen.
void AddValueRows(std::vector<ControlDecl>* controls, std::span<const ValueRow> rows) {
  constexpr unsigned kRow = ui::kControlSameRow;
  for (const ValueRow& row : rows) {
    if (row.lead >= 0) {
      controls->push_back({ControlKind::CheckBox, row.lead, row.caption, "use this value"});
    } else {
      controls->push_back({ControlKind::Label, -1, row.caption, ""});
    }
    // The edit right after its label, so the label's mnemonic reaches it.
    controls->push_back({ControlKind::SpinEdit, row.edit, "", "the value", kRow, 10});
    if (row.zero) controls->push_back({ControlKind::Button, row.zero, "0", "set the value to 0", kRow});
    if (row.sign) controls->push_back({ControlKind::Button, row.sign, "+-", "change the sign", kRow});
    controls->push_back({ControlKind::Button, row.eval, "A", "evaluate the expression", kRow});
    controls->push_back(
        {ControlKind::Button, row.pick, "図面", "take the value from the drawing", kRow});
  }
}

// The minimum is set only for non-negative rows; other rows keep the one the spin state already
// has.
void SetUpValueRow(ui::DialogModel& page, const ValueRow& row, double step) {
  ui::SpinEditState& s = page.Spin(row.edit);
  s.SetValueType(ui::kSpinReal);
  s.real_step = step;
  s.template_kind = row.templates;
  if (row.non_negative) s.minimum = 0;
}

// Pass lead as false when the row's own check box drives the enabling: disabling it with the rest
// would leave the user no way to tick it again.
void EnableValueRow(ui::DialogModel& page, const ValueRow& row, bool enabled, bool lead) {
  if (lead && row.lead >= 0) page.SetEnabled(row.lead, enabled);
  for (int id : {row.zero, row.sign, row.edit, row.eval, row.pick})
    if (id) page.SetEnabled(id, enabled);
}

// The pick button is not handed on, so a press on it has to be handled by the page itself.
bool PressValueRowButton(ui::DialogModel& page, int id, std::span<const ValueRow> rows) {
  std::vector<draw::FieldButtons> buttons;
  for (const ValueRow& row : rows) {
    draw::FieldButtons b;
    b.field = row.edit;
    b.zero = row.zero;
    b.sign = row.sign;
    b.eval = row.eval;
    buttons.push_back(b);
  }
  return draw::PressFieldButton(page, id, buttons);
}

double LeadingNumber(std::string_view text) { return platform::ParseDouble(text); }

int LeadingInteger(std::string_view text) {
  const long v = platform::ParseLong(text);
  // Where long has 64 bits, a parsed 3000000000 becomes 2147483647 instead of wrapping to a
  // negative number in the cast.
  return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

void TickOnUserEdit(ui::DialogModel& page, int id, bool filled, std::span<const TickRule> rules) {
  // Until the page has written its fields, changes come from the program and must not tick
  // anything.
  if (!filled) return;
  for (const TickRule& rule : rules) {
    if (rule.control != id) continue;
    // Such a rule ticks its box only when the changed control is itself checked. The loop goes on
    // after a match, so one control can tick several boxes, and nothing is ever unticked here.
    if (rule.when_checked && !page.Checked(id)) continue;
    if (draw::EditCheckOn()) page.SetChecked(rule.check, true);
  }
}

// The parameters are all plain ints, so a swapped pair compiles unnoticed; pass a negative id for
// a box the column lacks.
layer::AttributeBoxIds ColumnBoxes(int layer, int free_layer, int color, int line_type, int width) {
  layer::AttributeBoxIds ids;
  ids.layer = layer;
  ids.layer_free = free_layer;
  ids.color = color;
  ids.line_type = line_type;
  ids.width = width;
  return ids;
}

void AddAttributeColumns(std::vector<ControlDecl>* controls,
                         std::span<const AttributeColumn> columns) {
  constexpr unsigned kRow = ui::kControlSameRow;
  bool first = true;
  for (const AttributeColumn& c : columns) {
    controls->push_back({ControlKind::CheckBox, c.check, c.caption,
                         "own attributes for this part", first ? 0u : kRow});
    controls->push_back({ControlKind::Button, c.list, "ﾘｽﾄ", "take them from the attribute list",
                         kRow});
    controls->push_back({ControlKind::Button, c.pick, "図形から",
                         "take them from a figure in the drawing", kRow});
    first = false;
  }
  // The member pointer lets one loop lay out all four attributes by picking the matching id from
  // each column.
  struct Line {
    const char* label;
    int layer::AttributeBoxIds::*box;
    ControlKind kind;
  };
  const Line lines[] = {
      {"ﾚｲﾔ：", &layer::AttributeBoxIds::layer, ControlKind::EditCombo},
      {"ｶﾗｰ：", &layer::AttributeBoxIds::color, ControlKind::ComboBox},
      {"線種：", &layer::AttributeBoxIds::line_type, ControlKind::ComboBox},
      {"線幅：", &layer::AttributeBoxIds::width, ControlKind::EditCombo},
  };
  for (const Line& line : lines) {
    // A line no column has a box for (a text has no line type) is left out,
    // label and all.
    if (std::none_of(columns.begin(), columns.end(),
                     [&line](const AttributeColumn& c) { return c.boxes.*line.box >= 0; }))
      continue;
    controls->push_back({ControlKind::Label, -1, line.label, ""});
    for (const AttributeColumn& c : columns) {
      const int box = c.boxes.*line.box;
      if (box < 0) {
        // An empty label as wide as a box holds the place, so the boxes of later columns stay
        // under their own heading. With a line column and a text column, the line type row ends in
        // such a blank.
        controls->push_back({ControlKind::Label, -1, "", "", kRow, 12});
        continue;
      }
      const unsigned owner = line.kind == ControlKind::ComboBox ? ui::kControlOwnerDrawn : 0u;
      controls->push_back({line.kind, box, "", "attribute", kRow | owner, 12});
      // Only the layer row gets this button, and only in columns that have an id for it.
      if (line.box == &layer::AttributeBoxIds::layer && c.boxes.layer_free >= 0)
        controls->push_back({ControlKind::Button, c.boxes.layer_free, "*",
                             "the first free layer", kRow, 3});
    }
  }
}

// A null pointer means the column lacks that attribute, and the box value is left alone. The
// tables, values and steps must be in place before Fill runs.
void FillAttributeColumn(layer::AttributeBoxes& boxes, const layer::AttributeBoxTables& tables,
                         const AttributeColumnValues& v) {
  boxes.tables = tables;
  // The clamp affects only the box: a member of 0 shows as 1 and 300 as 255, but the member itself
  // changes only when the column is taken back.
  if (v.layer) boxes.values.layer = std::clamp(*v.layer, 1, 255);
  if (v.color) boxes.values.color = *v.color;
  if (v.line_type) boxes.values.line_type = *v.line_type;
  if (v.width) boxes.values.width = std::clamp(*v.width, 1, 16);
  if (v.layer_step) boxes.steps[layer::kBoxLayer] = *v.layer_step;
  if (v.color_step) boxes.steps[layer::kBoxColor] = *v.color_step;
  if (v.line_type_step) boxes.steps[layer::kBoxLineType] = *v.line_type_step;
  if (v.width_step) boxes.steps[layer::kBoxWidth] = *v.width_step;
  boxes.Fill();
}

// Take has to run first, since the members are copied from boxes.values.
void TakeAttributeColumn(ui::DialogModel& page, layer::AttributeBoxes& boxes,
                         const AttributeColumnValues& v) {
  boxes.Take(false);
  const layer::AttributeBoxIds& ids = boxes.ids();
  const auto take = [&](int* member, int* step, int box, int value) {
    // An attribute without a member or a box is skipped, so its setting survives and no spin state
    // is asked for under a negative id.
    if (!member || box < 0) return;
    *member = value;
    // The step is read from the control, not from boxes.steps, so a step changed while the page
    // was open is kept.
    if (step) *step = page.Spin(box).int_step;
  };
  take(v.layer, v.layer_step, ids.layer, boxes.values.layer);
  take(v.color, v.color_step, ids.color, boxes.values.color);
  take(v.line_type, v.line_type_step, ids.line_type, boxes.values.line_type);
  take(v.width, v.width_step, ids.width, boxes.values.width);
}

// The height is held in the application settings and so is common to its users; 14 stands in while
// there are no settings.
int SharedComboHeight() {
  const AppSettings* app_settings = TheAppSettings();
  return app_settings ? app_settings->nDefComboHeight : 14;
}

void SetSharedComboHeight(int height) {
  // Without settings, or with a height of 0 or less, the call does nothing and the previous height
  // stays.
  if (AppSettings* app_settings = TheAppSettings(); app_settings && height > 0)
    app_settings->nDefComboHeight = height;
}

}  // namespace commands::annotation
