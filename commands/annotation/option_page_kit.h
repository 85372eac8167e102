// The building blocks of the annotation option pages:
// - the value row: a check box or label, "0" (and "+-"), the spin edit, "A"
//   (evaluates the edit) and "図面" (takes the value from the drawing);
// - the attribute column: a check box, the attribute-list and "図形から"
//   request buttons and the layer / colour / line type / width boxes, kept by
//   commands::layer::AttributeBoxes;
// - the request button: sets a flag of its page and closes the dialog with
//   OK, so the command serves the request and shows the dialog again;
// - the ticking of a check box when the user (and only the user) edits the
//   value it switches on, while "General"/"bEditCheck" is on.
#pragma once

#include <span>
#include <vector>

#include "commands/annotation/tabbed_option_dialog.h"
#include "commands/layer/attribute_boxes.h"
#include "ui/dialog_template.h"

namespace commands::annotation {

// ----- Value row
struct ValueRow {
  int lead = -1;  // the check box; -1 when the row has a label
  const char* caption = "";
  int zero = 0, sign = 0, edit = 0, eval = 0, pick = 0;  // 0: no such button
  int templates = 1;          // value-template kind of the edit
  bool non_negative = true;   // the edit's minimum is 0
};
void AddValueRows(std::vector<ui::ControlDecl>* controls, std::span<const ValueRow> rows);
// The edit as a real spin field with the row's step.
void SetUpValueRow(ui::DialogModel& page, const ValueRow& row, double step);
// Enables or disables the row's controls; its check box too with `lead`.
void EnableValueRow(ui::DialogModel& page, const ValueRow& row, bool enabled, bool lead = true);
// "0", "+-" and "A" of the rows act on their edit as the user's own typing;
// true when `id` was one of them.
bool PressValueRowButton(ui::DialogModel& page, int id, std::span<const ValueRow> rows);
// A lenient value: the number at the start of the text, 0 when none.
double LeadingNumber(std::string_view text);
int LeadingInteger(std::string_view text);

// ----- Request button
template <typename Requests>
struct RequestButton {
  int id;
  int Requests::*flag;
};
// Sets the flag of the pressed request button and closes the page's dialog
// with OK; false for another id.
template <typename Requests>
bool PressRequestButton(OptionPage& page, Requests* requests, int id,
                        std::span<const RequestButton<Requests>> buttons) {
  for (const RequestButton<Requests>& b : buttons) {
    if (b.id != id) continue;
    requests->*b.flag = 1;
    if (page.owner) page.owner->PressButton(1);
    return true;
  }
  return false;
}

// ----- Ticking
struct TickRule {
  int control;              // the edit (or check box) the user changes
  int check;                // the check box it ticks
  bool when_checked = false;  // a check box ticks only when it ends up checked
};
// After the user changed `id`: ticks what the rules say, when the page has
// filled itself (`filled`) and "General"/"bEditCheck" is on.
void TickOnUserEdit(ui::DialogModel& page, int id, bool filled, std::span<const TickRule> rules);

// ----- Attribute column
struct AttributeColumn {
  int check = -1;
  const char* caption = "";
  int list = -1, pick = -1;  // attribute-list and "図形から" buttons
  layer::AttributeBoxIds boxes;
};
// The box ids of a column (-1 for a box it lacks).
layer::AttributeBoxIds ColumnBoxes(int layer, int free_layer, int color, int line_type, int width);
// The values of a column: members of the caller's record (null: the column
// lacks that box) and their steps.
struct AttributeColumnValues {
  int* enabled = nullptr;  // the column's check box
  int *layer = nullptr, *color = nullptr, *line_type = nullptr, *width = nullptr;
  int *layer_step = nullptr, *color_step = nullptr, *line_type_step = nullptr,
      *width_step = nullptr;
};
// The columns side by side: the head row (check box, list, "図形から"),
// then a row each for layer ("*" beside it), colour, line type and width.
void AddAttributeColumns(std::vector<ui::ControlDecl>* controls,
                         std::span<const AttributeColumn> columns);
// Fills a column's boxes from the drawing's tables and the values.
void FillAttributeColumn(layer::AttributeBoxes& boxes, const layer::AttributeBoxTables& tables,
                         const AttributeColumnValues& values);
// Reads a column back: layers by the number at the start of four
// characters clamped to 1-255, widths of three characters clamped to
// 1-16, colours and line types by the selection; the steps from the boxes.
void TakeAttributeColumn(ui::DialogModel& page, layer::AttributeBoxes& boxes,
                         const AttributeColumnValues& values);

// The height the attribute boxes share ("General"/"nDefComboHeight").
int SharedComboHeight();
void SetSharedComboHeight(int height);

}  // namespace commands::annotation
