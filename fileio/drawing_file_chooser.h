// The open-file dialog of every import dialog that has no chooser of its
// own: the Qt layer installs the program's; without a window system there
// is none and nothing is chosen.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace fileio {

using DrawingFileChooser = std::function<std::optional<std::filesystem::path>()>;
void SetDrawingFileChooser(DrawingFileChooser chooser);
// Asks the installed chooser for a drawing; nothing without one.
std::optional<std::filesystem::path> ChooseDrawingFileToImport();

}  // namespace fileio
