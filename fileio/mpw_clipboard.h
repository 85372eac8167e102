// The clipboard form "VELMOR-MPW": copied primitives as the image of an MPW
// file, so that drawings of this program and of the programs that read MPW
// exchange them.
#pragma once

#include <cstddef>
#include <vector>

namespace document {
class COrvaneDoc;
}

namespace fileio {

struct DrawingFileState;
struct OldImportOptions;

inline constexpr char kMpwClipboardFormat[] = "VELMOR-MPW";

// The image of the live primitives from record `first` on: the header (the
// base point as the file's origin and point B, the entry count as a real at
// 1144, the scale divided by the drawing's scale factor), then the seven
// columns. Empty when the export fails; the drawing is left as it was.
std::vector<unsigned char> MakeMpwClipboardImage(document::COrvaneDoc* doc,
                                                 const DrawingFileState& state, int first,
                                                 double base_x, double base_y);

// Adds the items of a clipboard image to the drawing, at their places
// relative to the image's base point; the drawing's own settings (views,
// layers, comment, grid, drafter) stay as they are. The number of
// primitives added; -1 when the image is refused (too short, or an entry
// count the block does not hold) or the drawing cannot grow.
int PasteMpwClipboardImage(const unsigned char* data, std::size_t size,
                           const OldImportOptions& options, document::COrvaneDoc* doc);

}  // namespace fileio
