// The in-place editor windows as the table drives them: an edit control for
// a text cell, a drop-down list for a cell with choices. The Qt widget
// implements them as child widgets of the grid; tests record the calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/canvas.h"

namespace grid {

class GridEditorView {
 public:
  virtual ~GridEditorView() = default;
  // Opens the edit over the rectangle with all its text selected, the caret
  // at the end when a key started it, and gives it the focus.
  virtual void OpenEdit(const ui::Rect& rect, const std::string& text, bool caret_to_end) = 0;
  // Opens the drop-down list over the rectangle with the choice `selected`
  // (-1 none) and `drop_height` pixels to drop; `shown` false while a typed
  // choice number may still close it at once.
  virtual void OpenList(const ui::Rect& rect, const std::vector<std::string>& choices,
                        int selected, int drop_height) = 0;
  virtual void ShowList() = 0;
  virtual void Move(const ui::Rect& rect) = 0;
  virtual std::string EditText() const = 0;
  virtual int ListSelection() const = 0;
  // Drops an unfinished input-method composition.
  virtual void CancelComposition() = 0;
  // Replaces the edit's text and selects bytes [from, to).
  virtual void SetEditText(const std::string& text, std::size_t from, std::size_t to) = 0;
  // Destroys the editor window; a list only after its notification returned.
  virtual void Close() = 0;
  // Pastes the clipboard's text into the open edit.
  virtual void Paste() {}
};

}  // namespace grid
