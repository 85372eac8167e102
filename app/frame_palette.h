// The main frame's floating attribute palette as the frame drives it:
// command 33050 shows it bound to the active drawing or hides it (its menu
// item ticked while it is shown), the frame's attribute refresh refreshes it
// while it is shown, a drawing that closes is let go, and its position is
// saved when the frame closes. The layer commands' window side builds it.
#pragma once

namespace document {
class COrvaneDoc;
}

inline constexpr int kIdToggleAttributePalette = 33050;

class FramePalette {
 public:
  virtual ~FramePalette() = default;
  virtual bool IsShown() const = 0;
  // Hides a shown palette, or shows it bound to `active` (null: no drawing).
  virtual void Toggle(document::COrvaneDoc* active) = 0;
  // Shows the bound drawing's changed values when the palette is shown.
  virtual void Refresh() = 0;
  virtual void DocumentClosing(const document::COrvaneDoc* doc) = 0;
  virtual void SavePosition() = 0;
};
