// Where an imported drawing's paper goes: centred on the drawing's extents,
// and the page settings copied into the values its header carries.
#pragma once

namespace document {
class COrvaneDoc;
}

namespace fileio {

struct DrawingFileState;

// Places the paper so that it is centred on the stored extents (left = mid x
// − width / scale / 2, top = mid y + height / scale / 2) and rebuilds the
// paper frame.
void CentrePaperOnExtents(document::COrvaneDoc* doc);

// Copies the document's page settings (scale, paper, orientation, size and
// corner) into the drawing's state.
void PutPageIntoState(const document::COrvaneDoc& doc, DrawingFileState* state);

}  // namespace fileio
