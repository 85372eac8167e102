// Style choosers: the registered styles' names in a combo box or a list
// box of a dialog model, each item with its style index.
#pragma once

#include <string_view>
#include <vector>

#include "text/style_record.h"
#include "ui/dialog_model.h"

namespace document {

// The registered styles' names with "個別設定" (index -1) first; selects the
// entry of `name` (CP932, case ignored), else "個別設定". `indices` gets the
// style index of each item.
void FillTextStyleCombo(ui::ControlState* combo, std::vector<int>* indices,
                        std::string_view name);
// The registered styles' names; selects the entry of `name` (case ignored),
// or none when `name` is null or not found.
void FillTextStyleList(ui::ControlState* list, std::vector<int>* indices,
                       const std::string_view* name);

// The same from another table: indices 0 .. count - 1 of `styles`.
void FillTextStyleCombo(ui::ControlState* combo, std::vector<int>* indices,
                        std::string_view name, const text::TextStyleSource& styles, int count);
void FillTextStyleList(ui::ControlState* list, std::vector<int>* indices,
                       const std::string_view* name, const text::TextStyleSource& styles,
                       int count);

}  // namespace document
