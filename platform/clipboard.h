// The text of the system clipboard, in the program's code page. The window
// side installs the real clipboard; without one the clipboard is empty.
#pragma once

#include <string>

namespace platform {

class ClipboardText {
 public:
  virtual ~ClipboardText() = default;
  // False when the clipboard cannot be opened; otherwise its text (CP932),
  // empty when it holds none.
  virtual bool Read(std::string* cp932) = 0;
};

ClipboardText* TheClipboardText();
void SetClipboardText(ClipboardText* clipboard);

// Reads the clipboard's text; false when there is no clipboard or it cannot
// be opened.
bool ReadClipboardText(std::string* cp932);

}  // namespace platform
