/*
 * Keeps one process-wide chooser that the setter replaces and the asking function calls; while it
 * is empty, as at the start, no path comes back.
 */
#include "fileio/drawing_file_chooser.h"

#include <utility>

namespace fileio {
namespace {

DrawingFileChooser& InstalledChooser() {
  static DrawingFileChooser chooser;
  return chooser;
}

}  // namespace

void SetDrawingFileChooser(DrawingFileChooser chooser) { InstalledChooser() = std::move(chooser); }

std::optional<std::filesystem::path> ChooseDrawingFileToImport() {
  const DrawingFileChooser& chooser = InstalledChooser();
  return chooser ? chooser() : std::nullopt;
}

}  // namespace fileio
