// Saving a drawing under ".BMP" or ".TIF": the drawing's main view drawn
// into a picture and written as an image file. BMP takes the view's client
// as the screen shows it (8 bits, the halftone palette, 72 dots per inch);
// TIF takes the whole paper of a plan view in the drawing's print colours
// (1 bit, 300 dots per inch). Neither clears the modified flag: the
// drawing itself was not saved.
#pragma once

#include <filesystem>

class COrvaneApp;
namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingFileState;
}
namespace view {
class DrawingView;
}

// The view a picture of the drawing is taken from: the active drawing view
// when it shows the drawing, else the main frame's active window's view
// likewise, else the drawing's first drawing view; null when the drawing is
// in no drawing view.
view::DrawingView* FindMainDrawingView(COrvaneApp& app, const document::COrvaneDoc& doc);

// Each writes the picture through a temporary file beside the target and
// returns false (writing nothing) when the picture cannot be made or
// written. The view's own window and colours are as they were afterwards.
bool WriteViewBitmap(COrvaneApp& app, view::DrawingView& shown, const fileio::DrawingFileState* state,
                     const std::filesystem::path& path);
// False too when the view is not a plan view.
bool WritePaperTiff(COrvaneApp& app, view::DrawingView& shown, const fileio::DrawingFileState* state,
                    const std::filesystem::path& path);

// Installs the writers as the converters of the BMP and TIF extensions.
void InstallDrawingImageFiles(COrvaneApp& app);
