// The record that a pick under the view's cursor stands for. Commands that
// take a value from a figure in the drawing (a height, a text size, a
// colour) want the figure the user pointed at: for a package that is the
// member the pick hit, not the package head, whose own values say nothing
// of what is drawn.
#pragma once

namespace command {

class CommandView;

// The primitive the view finds under its cursor (any state, any layer), or
// -1 (also without a view or drawing).
int PickedPrimitiveAtCursor(CommandView* view);

// The primitive under the cursor as above; for a package, the member record that the pick hit when the view
// reports one (else the package itself); *head, when given, gets the
// primitive found.
int PickedRecordAtCursor(CommandView* view, int* head = nullptr);

}  // namespace command
