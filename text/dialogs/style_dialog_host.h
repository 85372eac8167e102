// What the text dialogs need of the application: its style table with the
// operations that change it, the active drawing's paper scale, and the
// drawings a style import reads. The application answers with its own
// table; tests with an in-memory one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text/text_size_dialog.h"

namespace text {

// The styles of one drawing's table (slot 0 the drawing's current style).
using DrawingStyles = std::array<TextStyle, 32>;

class StyleDialogHost : public TextSizeDialogHost {
 public:
  // 0 done; 2 the new name is registered (letter case ignored); 1 the old
  // name is not; -1 an empty new name or "個別設定".
  virtual int RenameTextStyle(std::string_view old_name, std::string_view new_name) = 0;
  // 0 done (the texts that used it keep their values and lose the style);
  // 1 not registered; -1 an empty name or "個別設定".
  virtual int DeleteTextStyle(std::string_view name) = 0;
  // The open-file dialog for drawings, starting in `folder`; false when
  // cancelled.
  virtual bool ChooseDrawingFile(const std::string& folder, std::string* path) = 0;
  // The 32 styles of the drawing at `path`: copied from the open drawing of
  // that path, or read from the file without showing it and without adding
  // its styles to the table. False when it cannot be read.
  virtual bool ReadDrawingStyles(const std::string& path, DrawingStyles* styles) = 0;
};

}  // namespace text
