// Where an imported drawing's paper goes: centred on the drawing's extents,
// and the page settings copied into the values its header carries.
#pragma once

namespace document {
class COrvaneDoc;
struct PageSettings;
}  // namespace document

namespace fileio {

struct DrawingFileState;
struct DrawingSettings;

// Places the paper so that it is centred on the stored extents (left = mid x
// − width / scale / 2, top = mid y + height / scale / 2) and rebuilds the
// paper frame.
void CentrePaperOnExtents(document::COrvaneDoc* doc);

// Copies the document's page settings (scale, paper, orientation, size and
// corner, drawing origin and its mark, unit) into the drawing's state.
void PutPageIntoState(const document::COrvaneDoc& doc, DrawingFileState* state);
// The same into header settings: the document's page is what a file holds.
void CopyPageIntoSettings(const document::PageSettings& page, DrawingSettings* settings);
// The other way, when a drawing was read or made: the document's page from
// the header settings, and its paper frame rebuilt.
void TakePageFromSettings(const DrawingSettings& settings, document::COrvaneDoc* doc);

}  // namespace fileio
