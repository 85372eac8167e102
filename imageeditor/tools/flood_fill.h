// The fill tool: fills the pixels connected to a clicked point whose colour
// matches within a tolerance, limited by the selection and the mask
// channel, with a solid colour, the fill pattern or one of the gradients.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"

namespace platform {
class Profile;
}

namespace imageeditor {

class CQRXDoc;

enum FillStyle : int {
  kFillSolid = 0,
  kFillPattern = 1,
  kFillLinear = 2,
  kFillRectangular = 3,
  kFillCircular = 4,
  kFillRadial = 5,
};

// "FloodFill" settings as the fill uses them; whatever the store holds is
// pulled into the ranges the style bar offers.
struct FloodFillSettings {
  int style = kFillSolid;  // "Style" 0-5
  int match_type = 0;      // "MatchType" 0 RGB, 1 hue, 2 brightness, 3 none
  int tolerance = 20;      // "Tolerance" 0-200
  int direction = 0;       // "Direction" 0-359
  int origin_x = 50;       // "OriginX" 0-100, per cent from the left
  int origin_y = 50;       // "OriginY" 0-100, per cent from the bottom
};
FloodFillSettings ReadFloodFillSettings(const platform::Profile& profile);

// The texts of the two refusals.
extern const char* const kFillNeedsPatternMessage;
extern const char* const kFillNeedsColourOrGreyMessage;

// Fills around (x, y) in image coordinates: solid fills use `first`, the
// gradients run from `first` to `second`. Without a selection the whole
// image is the area (limited by the mask channel); with one the point must
// lie in its rectangle (else nothing happens, status 0) and the area is the
// rectangle limited by its mask, or the floating picture itself. Takes the
// undo snapshot, marks the document modified and updates its views.
// Refusals: the pattern style without a pattern (message, 101); a pattern
// or gradient on an image other than 24-bit or 8-bit grey (message, 0).
Status FloodFillAtPoint(CQRXDoc& doc, int x, int y, RgbColour first, RgbColour second);

}  // namespace imageeditor
