// The rows the property pages build their templates from: labels, number
// fields, shown-only fields, and the closing count row.
#pragma once

#include <utility>
#include <vector>

#include "commands/edit/property/property_sheet.h"
#include "ui/dialog_template.h"

namespace commands::edit::property {

inline ui::ControlDecl Label(const char* text, unsigned flags = 0) {
  return {ui::ControlKind::Label, -1, text, "", flags};
}
inline ui::ControlDecl Field(int id, const char* role, unsigned flags = 0) {
  return {ui::ControlKind::Edit, id, "", role, flags, 12};
}
inline ui::ControlDecl Shown(int id, const char* role) {
  return {ui::ControlKind::Edit, id, "", role, ui::kControlReadOnly, 12};
}

// A page's template: its rows, then the number of primitives of the kind.
inline ui::DialogTemplate MakeTemplate(int id, std::vector<ui::ControlDecl> controls) {
  controls.push_back(Label("選択された個数："));
  controls.push_back({ui::ControlKind::Label, kCountText, "", "", ui::kControlSameRow});
  ui::DialogTemplate t;
  t.id = id;
  t.controls = std::move(controls);
  return t;
}

}  // namespace commands::edit::property
