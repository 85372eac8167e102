// Splitting an image into three grey channel images, combining three grey
// images into one 24-bit image, and a mask made from an image's non-zero
// pixels.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// A mask of the source's header and table: 255 where a byte of the rows
// (taken as 8 bits a pixel) is non-zero, else 0.
Status MakeBinaryMask(const HDIB& source, HDIB* result);
// The name the mask commands use for it.
inline Status MaskFromNonZero(const HDIB& source, HDIB* result) {
  return MakeBinaryMask(source, result);
}

// Three 8-bit grey images holding the blue, green and red values (a 1-bit
// source gives 0 and 255 in all three).
Status SplitDIBChannels(EngineProgress* progress, const HDIB& source, HDIB* red, HDIB* green,
                        HDIB* blue);

// The first source gives each pixel's blue byte, the second its green, the
// third its red (the first byte of each index's table entry). 65522 for
// unequal sizes, 101 for a source that is not 8 bits.
Status CombineDIBChannels(EngineProgress* progress, const HDIB& first, const HDIB& second,
                          const HDIB& third, HDIB* result);

}  // namespace imageeditor
