// Taking the print settings of another drawing into the print settings
// dialog: from a drawing the program holds under that path (its current,
// possibly unsaved values), else from the file, read by the native reader
// without opening it as a document.
#pragma once

#include <filesystem>

#include "view/print/print_settings_dialog.h"

namespace fileio {
class DrawingDocuments;
}

namespace view::print {

// Copies what an import takes from `from` into `into`: the print settings
// but their reserved words, the print range and the rotation (taken only
// with `take_rotation`); the print width and print colour of colours 1-252
// (screen colours stay); the header and footer texts, switch, positions and
// fonts. The margin steps stay.
void TakeImportedPrintSettings(const PrintSettingsValues& from, bool take_rotation,
                               PrintSettingsValues* into);

// The print settings and colour table of the drawing at `path`: those of
// the drawing `held` holds under that path (compared without regard to
// case; `held` may be null), else those of the file. False, *out
// unchanged, when the file cannot be read or holds no native drawing.
bool ReadPrintSettingsOfDrawing(const fileio::DrawingDocuments* held,
                                const std::filesystem::path& path, PrintSettingsValues* out);

}  // namespace view::print
