// Printing several drawings: every open drawing once (33046), or the
// drawings a list file names (33054) with the progress window "連続印刷情報".
#pragma once

#include "view/print/qt/print_commands.h"

class COrvaneApp;
class QWidget;

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingFileState;
}
namespace view {
class DrawingView;
}

// What the print of a drawing reads: the drawing, its file settings, the
// transform and renderers of its window (`view`, may be null), whether it
// prints through page images, the program's raster settings and the facts
// of the header fields.
view::print::DrawingToPrint DrawingToPrintOf(COrvaneApp& app, document::COrvaneDoc& doc,
                                             fileio::DrawingFileState& state,
                                             view::DrawingView* view);

// Both start with the printer setup; Cancel there prints nothing.
void PrintAllOpenDrawings(COrvaneApp& app, QWidget* parent);
void PrintDrawingsFromList(COrvaneApp& app, QWidget* parent);
