// The small pictures of the status bar's pane windows and of the line-type
// picker: the snap-mode and selection-type strips (square 16 x 16 cells in
// one row) and the line-type pattern pictures (48 x 16, a black line on
// white).
#pragma once

#include <QtGui/QPixmap>

// Strip 350 holds one cell per snap mode 0-12, strip 351 one per selection
// type 0-11.
inline constexpr int kSnapModeStrip = 350;
inline constexpr int kSelectTypeStrip = 351;
inline constexpr int kStripCellSize = 16;

// The number of cells of a strip (0 for an unknown strip).
int StripCellCount(int strip);
// The whole strip, cells side by side.
QPixmap StripPixmap(int strip);
// One cell; a null pixmap for a cell the strip does not have.
QPixmap StripPicture(int strip, int cell);

// The pattern picture of a line type's pattern kind: 137 for 0 (solid), 102
// to 105 for 1-4 (dashed, dotted, dash-dot, dash-dot-dot); null otherwise.
QPixmap LineTypePatternPicture(int pattern_kind);
inline constexpr int kPatternPictureWidth = 48;
inline constexpr int kPatternPictureHeight = 16;
