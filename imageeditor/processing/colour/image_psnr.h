// How close two pictures of the same scene are: the peak signal-to-noise
// ratio of their centres, for checking a resampling engine (a rotation, say)
// against another program's result, whose outer size and border may differ
// by a pixel or two.
#pragma once

#include "imageeditor/dib.h"

namespace imageeditor {

// The PSNR in decibels (peak 255, over blue, green and red) of `b` against
// `a` on the rectangle of `fraction` of a's width and height around a's
// centre, each pixel compared with the one at the same distance from b's
// centre. Infinity when the pixels are equal; -1 when an image is not valid
// or the rectangle does not fit in `b`.
double CentredInteriorPsnr(const HDIB& a, const HDIB& b, double fraction);

}  // namespace imageeditor
