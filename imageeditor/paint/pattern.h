// Fill patterns: the picture the fill tool paints in its pattern style, and
// the tiling that repeats it over a target.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {
class CQRXDoc;
}

namespace imageeditor::paint {

// A new image of `width` x `height` at `bits` (8 or 24) that repeats the
// source (8 or 24 bits) from its top-left corner. An 8-bit source for a
// 24-bit pattern is raised to 24 bits; a 24-bit source for an 8-bit pattern
// becomes grey; an 8-bit source keeps its indices. 101 for another depth;
// otherwise the conversion's or CreateDIB's status, with no result.
Status TileDIB(const HDIB& source, std::uint32_t height, std::uint32_t width, HDIB* result,
               std::uint32_t bits);

// The 24-bit pattern a document gives: its selection rectangle (the mask
// not applied) when it has a selection mask, else its whole image. A
// floating selection may reach outside the image: the rectangle is clipped
// to the image first, and a selection wholly outside gives 101.
Status PatternFromDocument(const CQRXDoc& doc, HDIB* pattern);

}  // namespace imageeditor::paint
