// The program's own pictures: the button images of the commands (in a small
// and a medium set, each plain or with soft edges), the fallback picture for
// a command without one, the strips of snap-mode and selection-type cells
// and the five line-pattern pictures. Everything is drawn by code, so no
// image file has to ship with the program.
#pragma once

#include <QtGui/QPixmap>
#include <string_view>

#include "app/toolbars.h"

// Picture numbers of the program's own pictures.
inline constexpr int kFallbackPicture = 387;    // a command without an image
inline constexpr int kSnapModeStrip = 350;      // 13 cells, snap modes 0-12
inline constexpr int kSelectTypeStrip = 351;    // 12 cells, selection types 0-11
inline constexpr int kStripCellSize = 16;
inline constexpr int kSolidLinePicture = 137;   // then 102 dashed, 103 dotted,
                                                // 104 dash-dot, 105 dash-dot-dot
inline constexpr int kPatternPictureWidth = 48;
inline constexpr int kPatternPictureHeight = 16;

// Our picture of button image `image` (its number in the button image
// table) at `size` pixels from `set`; null when we draw none for it.
QPixmap OwnImagePicture(int image, int size, app::IconSet set);
// The same, found by command id; null when the id has no image of ours.
QPixmap OwnCommandPicture(int id, int size, app::IconSet set);

// The fallback picture: a framed question mark.
QPixmap FallbackPicture(int size);
// A command's short name in a rounded frame, in as many letters as fit.
QPixmap ShortNamePicture(std::string_view name, int size);

// The number of cells of strip 350 or 351 (0 for any other).
int StripCellCount(int strip);
// One cell of strip 350 or 351, 16 pixels square or `size`; null when the
// strip has no such cell (a snap mode of 99, a selection type of 12).
QPixmap StripPicture(int strip, int cell);
QPixmap StripPicture(int strip, int cell, int size);
// The whole strip: its 16-pixel cells side by side.
QPixmap StripPixmap(int strip);

// Line-pattern picture 137 (solid) or 102-105, 48 x 16: a black line on
// white; null for any other number.
QPixmap LinePatternPicture(int picture);
// The pattern picture of a line type's pattern kind: 137 for 0 (solid),
// 102-105 for 1-4; null for any other kind.
QPixmap LineTypePatternPicture(int pattern_kind);
