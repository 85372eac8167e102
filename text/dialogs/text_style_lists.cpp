/*
 * Fills combo and list boxes with the names of the registered styles and, in step with them, a
 * vector of style indices. Both variants collect names through AddRegisteredStyles and choose the
 * selection with FindName; the short overloads only supply the document's own style table.
 */
#include "text/dialogs/text_style_lists.h"

#include "platform/cp932.h"
#include "text/text_services.h"

namespace document {
namespace {

// The non-empty registered names (UTF-8) and their indices.
void AddRegisteredStyles(ui::ControlState* control, std::vector<int>* indices,
                         std::vector<std::string>* cp932_names,
                         const text::TextStyleSource& styles, int count) {
  for (int i = 0; i < count; ++i) {
    TextStyle style;
    // Skipped slots make item position and style index differ: with styles "A", "" and "B" a list
    // gets the indices 0 and 2, so callers have to go through the vector.
    if (styles.GetTextStyle(i, &style) < 0 || style.name().empty()) continue;
    control->items.push_back(platform::Cp932ToUtf8(style.name()));
    indices->push_back(i);
    cp932_names->push_back(style.name());
  }
}

// Compares the CP932 names, not the UTF-8 items. The first match wins; -1 means none.
int FindName(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (platform::EqualsCp932NoCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

void FillTextStyleCombo(ui::ControlState* combo, std::vector<int>* indices,
                        std::string_view name) {
  const TextStylesForDocument& styles = DocumentTextStyles();
  FillTextStyleCombo(combo, indices, name, styles, styles.TextStyleCount());
}

void FillTextStyleList(ui::ControlState* list, std::vector<int>* indices,
                       const std::string_view* name) {
  const TextStylesForDocument& styles = DocumentTextStyles();
  FillTextStyleList(list, indices, name, styles, styles.TextStyleCount());
}

void FillTextStyleCombo(ui::ControlState* combo, std::vector<int>* indices,
                        std::string_view name, const text::TextStyleSource& styles, int count) {
  combo->items.clear();
  indices->clear();
  const std::string individual = IndividualStyleName();
  // Starts with the individual entry so that positions in names equal positions in the combo box.
  std::vector<std::string> names{individual};
  combo->items.push_back(platform::Cp932ToUtf8(individual));
  indices->push_back(-1);
  AddRegisteredStyles(combo, indices, &names, styles, count);
  const int found = FindName(names, name);
  // Position 0 is the individual entry, so a combo box always has a selection, unlike the list.
  combo->selection = found >= 0 ? found : 0;
}

void FillTextStyleList(ui::ControlState* list, std::vector<int>* indices,
                       const std::string_view* name, const text::TextStyleSource& styles,
                       int count) {
  list->items.clear();
  indices->clear();
  std::vector<std::string> names;
  AddRegisteredStyles(list, indices, &names, styles, count);
  list->selection = name ? FindName(names, *name) : -1;
}

}  // namespace document
