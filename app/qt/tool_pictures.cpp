/*
 * Draws the command icons from short text scripts, so no image file is read here. A command id is
 * looked up in kPictures, DrawScript prepares a transparent pixmap scaled to 16 grid units, and a
 * new ScriptPainter runs the steps in order, each pen, fill, dash or offset step holding for those
 * after it. The snap-mode and selection-type strips go through the same lookup by way of lists of
 * command ids. The name tile, the question mark and the line samples are painted directly with
 * QPainter. An unknown id, cell or pattern gives a null pixmap, which callers can test for.
 */
#include "app/qt/tool_pictures.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "app/option_command_slots.h"

namespace {

// Every picture is drawn on a 16 x 16 design grid (y down) by a short
// script of drawing steps separated by ';'. Steps:
//   c X / f X     pen / fill colour (a letter of PaletteColor; f - = none)
//   w N           pen width;  d [1|2|3] dashed, dotted, dash-dot; s solid
//   o X Y         offset of the steps that follow
//   l x y ...     open line;  g x y ...  closed polygon
//   r x y w h     rectangle;  e cx cy rx ry  ellipse
//   a / k cx cy rx ry start span   arc / filled chord (degrees, counter-
//                 clockwise from three o'clock)
//   u cx cy rx ry start span       arc with an arrow head at its end
//   q x0 y0 x1 y1 x2 y2 x3 y3      cubic curve
//   h x0 y0 x1 y1 arrow;  m x y snap marker;  p x y dot
//   n x0 y0 x1 y1 step  grid of dots;  t x y w h TEXT  text fitted in a box
//   b KIND / B KIND     badge in the bottom-right / top-right corner
QColor PaletteColor(QChar letter) {
  // A missing letter arrives here as a null QChar, which toLatin1 turns into 0, so it ends in the
  // default dark grey just like an unknown letter. "f -" does not reach this switch; Step handles
  // it first.
  switch (letter.toLatin1()) {
    case 'k': return QColor(45, 45, 45);
    case 'b': return QColor(25, 95, 205);
    case 'r': return QColor(210, 40, 40);
    case 'g': return QColor(30, 145, 60);
    case 'y': return QColor(240, 195, 40);
    case 'o': return QColor(240, 135, 35);
    case 's': return QColor(135, 135, 135);
    case 'q': return QColor(225, 225, 225);
    case 'w': return QColor(255, 255, 255);
    case 'l': return QColor(185, 212, 245);
    case 'p': return QColor(140, 60, 175);
    case 'n': return QColor(150, 95, 45);
    default: return QColor(45, 45, 45);
  }
}

// Building blocks shared by families of commands.
#define PAGE "c k; f w; g 3.5 1.5 9.5 1.5 12.5 4.5 12.5 14.5 3.5 14.5; l 9.5 1.5 9.5 4.5 12.5 4.5;"
// The building blocks end with ';' so that a literal written after them starts a new step:
// MAGNIFIER "w 1.5; ..." would otherwise run into the last step. This one also puts width and pen
// colour back to 1 and dark grey, but its white fill stays active.
#define MAGNIFIER "c k; w 1.2; f w; e 6.5 6.5 4.5 4.5; w 2.5; c n; l 10 10 14.5 14.5; w 1; c k;"
#define SCREEN "c k; f l; r 1.5 2.5 13 9; l 5.5 14.5 10.5 14.5; l 8 11.5 8 14.5;"
#define POINTER \
  "o 3.5 1.5; c k; f w; g 0 0 0 11 2.7 8.6 4.6 12.8 6.4 12 4.6 7.9 8 7.9; o 0 0;"
// x and y must be string literals, because they are joined to the script text by the preprocessor.
// The closing "o 0 0" takes the offset back, so later steps are placed on the plain grid again.
#define POINTER_AT(x, y) \
  "o " x " " y "; c k; f w; g 0 0 0 9 2.2 7 3.8 10.5 5.3 9.8 3.8 6.5 6.5 6.5; o 0 0;"
// a, b and c are the fill letters of the bottom, middle and top sheet. Each sheet lies 3 grid
// units above the one before and is painted after it, so the upper sheets cover the lower ones;
// reordering the steps would turn the stack over.
#define LAYERS_F(a, b, c)                                                         \
  "c k; f " a "; g 1.5 10.5 6.5 13.5 13.5 10.5 8.5 7.5; f " b                     \
  "; g 1.5 7.5 6.5 10.5 13.5 7.5 8.5 4.5; f " c "; g 1.5 4.5 6.5 7.5 13.5 4.5 8.5 1.5;"
#define LAYERS LAYERS_F("w", "w", "l")
#define ATTRIBUTES \
  "c b; w 2.5; l 1.5 3 10 3; c r; w 1; d; l 1.5 6.5 10 6.5; s; c g; w 1.5; l 1.5 10 10 10; w 1;"
#define FACE "c k; f l; g 1.5 10.5 6.5 14.5 14.5 10.5 9.5 6.5;"
// Leaves its light grey fill active. A closed shape that follows without an "f" of its own, such
// as the polygon of 33145, is therefore filled with the colour of the plane.
#define PLANE "c s; f q; g 0.5 10.5 6.5 15 15.5 10.5 9.5 6;"
#define BOX "c k; f l; r 5.5 5.5 5 5;"
#define CUBE(top, left, right)                                            \
  "c k; f " top "; g 8 1.5 14 4.5 8 7.5 2 4.5; f " left                   \
  "; g 2 4.5 8 7.5 8 14.5 2 11.5; f " right "; g 8 7.5 14 4.5 14 11.5 8 14.5;"
// Drawn from the origin in a box 7 wide and 7.5 high, so the caller places it with an "o" step
// before and clears the offset with "o 0 0" after. Two cubes in one picture only need a second "o"
// between them, as in 33147.
#define SMALL_CUBE                                                                   \
  "c k; f l; g 3.5 0 7 1.75 3.5 3.5 0 1.75; f w; g 0 1.75 3.5 3.5 3.5 7.5 0 5.75; f s;" \
  " g 3.5 3.5 7 1.75 7 5.75 3.5 7.5;"
// The highlight comes last and leaves both pen and fill white. Steps after it must choose their
// own colours to be visible on white; badges do so themselves.
#define SPHERE(colour) "c k; f " colour "; e 8 8 6.5 6.5; c w; f w; e 5.8 5.5 1.6 1.3;"
#define BULB "c k; f y; e 8 6 4.5 4.5; f s; r 6 10.5 4 3.5; l 6 12 10 12;"
#define DOT_GRID "c k; n 2 2 14 14 3;"
#define DRAFTER                                                               \
  "c k; f y; r 1.5 10.5 13 3; r 1.5 1.5 3 9; l 4.5 10.5 4.5 12; l 7.5 10.5 7.5 12;" \
  " l 10.5 10.5 10.5 12; l 3 4.5 4.5 4.5; l 3 7.5 4.5 7.5;"
// original_style is a whole step, "d" for a dashed source square or "s" for a solid one. The "s"
// after the square ends the dashes before the target square and the arrow are drawn.
#define MOVED(original_style) \
  "c b; " original_style "; f -; r 1.5 8.5 6 6; s; f l; r 8.5 1.5 6 6; c r; w 1.5; h 4.5 11.5 10 6; w 1;"
#define STRETCHED "c b; f l; r 1.5 1.5 7 7; f -; d; l 8.5 1.5 14.5 1.5 14.5 8.5 8.5 8.5; s; c r; h 6 5 14 5;"
// The hole is a smaller white shape painted over the face, not a transparent opening, so it has to
// follow the face.
#define HOLE_FACE "c k; f l; g 1.5 8 8 4.5 14.5 8 8 11.5; f w; g 5 8 8 6.4 11 8 8 9.6;"

// One row of the picture table. The script points to a string literal, which lives as long as the
// program, so rows can be handed out by pointer.
struct Picture {
  int id;
  const char* script;
};

// Our pictures, by the command they show.
constexpr Picture kPictures[] = {
    // Files and editing.
    {57600, PAGE "b plus"},
    {57602, PAGE "b cross"},
    {57604, PAGE "c b; w 1.5; l 5 12 11 6; w 1"},
    {57607, "c k; f w; r 4.5 1.5 7 5; f s; r 1.5 6.5 13 6; f w; r 4.5 10.5 7 4; c g; p 12.5 8.5"},
    {57635, "c k; w 1.2; l 5 1.5 10.5 10.5; l 11 1.5 5.5 10.5; c r; w 1.5; e 4.5 12.5 2 2; e 11.5 12.5 2 2"},
    {57634, "c k; f w; r 1.5 1.5 8 10; f l; r 6.5 4.5 8 10"},
    {57637, "c k; f n; r 2.5 2.5 11 12; f w; r 4.5 5.5 7 7; f s; r 5.5 1.5 5 2.5"},
    {57643, "c b; w 1.8; u 8.5 9 5 5 0 180"},
    {57644, "c b; w 1.8; u 7.5 9 5 5 180 -180"},
    {57648, "c k; f w; r 1.5 2.5 9 7; f l; r 4.5 5.5 9 7; b plus"},
    {57665, "c k; f n; r 2.5 1.5 8 13; c r; w 1.5; h 7 8 15 8"},
    {33021, PAGE "b info"},
    {33022, "c b; w 1.5; l 1.5 11 10 2; w 1; p 1.5 11; p 10 2; b info"},
    {33087, "c p; t 0 2 16 12 3D"},
    // Snap modes.
    {32853, "c s; d 2; l 8 1.5 8 14.5; l 1.5 8 14.5 8; s; m 8 8"},
    {32854, "c b; w 1.5; l 2 14 12 4; w 1; m 12 4"},
    {32855, "c b; w 1.5; l 1.5 12.5 14.5 12.5; c s; w 1; l 8 2 8 12.5; l 8 9.5 5 9.5 5 12.5; m 8 12.5"},
    {32856, "c b; w 1.5; l 1.5 13.5 14.5 2.5; w 1; m 6 9.7"},
    {32857, "c b; w 1.5; l 1.5 14.5 14.5 1.5; l 1.5 4.5 14.5 11.5; w 1; m 8 8"},
    {32858, "c b; w 1.5; l 1.5 12.5 14.5 12.5; w 1; l 1.5 10 1.5 15; l 14.5 10 14.5 15; m 8 12.5"},
    {32859, "c b; w 1.5; e 8 8 6 6; w 1; m 8 8"},
    {32860, "c b; w 1.5; e 6.5 9.5 5 5; l 1.5 4.5 14.5 4.5; w 1; m 6.5 4.5"},
    {32861, "c b; w 1.5; l 1.5 14.5 12 4; l 1.5 6.5 14.5 11.5; w 1; m 12 4; m 7.3 8.7"},
    {32862, "c b; w 1.5; l 1.5 14.5 12 4; w 1; m 12 4; c r; t 0.5 0.5 8 8 A"},
    {33272, "c b; w 1.5; l 1.5 13.5 6 4.5 14.5 10.5; w 1; m 6 4.5"},
    {33270, FACE "c b; w 1.5; l 8 1.5 8 10.5; w 1; m 8 10.5"},
    {33271, FACE "c s; d 2; l 1.5 10.5 14.5 10.5; l 6.5 14.5 9.5 6.5; s; m 8 10.5"},
    {33295, "c b; w 1.5; l 2.5 1.5 2.5 14.5; w 1; c s; d 2; l 2.5 8 14.5 8; s; m 2.5 8; c r; h 8 13 14 13"},
    {33172, FACE "c b; w 1.5; l 3.5 10.5 11 8.5; w 1; m 11 8.5; B lock"},
    {33058, "c b; w 1.5; l 1.5 14.5 9 5; w 1; m 9 5; b gear"},
    {33059, "c r; w 1.5; r 3.5 3.5 7 7; w 1; l 7 1 7 13; l 1 7 13 7; b eye"},
    // Selection types and modes.
    {32863, POINTER},
    {32864, "c b; w 1.5; l 1.5 5.5 14.5 5.5; w 1;" POINTER_AT("7.5", "5.5")},
    {32865, "c b; w 1.5; e 8 8.5 3 3; w 1; c k; d; r 2.5 2.5 11 12; s"},
    {32866, "c b; w 1.5; e 10 10 4.5 4.5; w 1; c g; w 1.2; d; r 1.5 1.5 9 9; s"},
    {32951, "c b; w 1.5; l 3.5 1.5 3.5 14.5; l 8 1.5 8 14.5; l 12.5 1.5 12.5 14.5; w 1.2; c r; d; l 1 11 15 5; s"},
    {32867, "c b; f l; r 2.5 3.5 5 5; e 11 10.5 3 3; c k; f -; d; r 1 1.5 14 13; s"},
    {32869, LAYERS},
    {32870, "c k; f r; r 1.5 1.5 7 7; f g; r 7.5 4.5 7 7; f b; r 4.5 7.5 7 7"},
    {32871, "c k; w 1.5; l 1.5 3.5 14.5 3.5; d; l 1.5 8.5 14.5 8.5; d 2; l 1.5 13.5 14.5 13.5; s"},
    {32872, "c k; w 1; l 1.5 3 14.5 3; w 2; l 1.5 7.5 14.5 7.5; w 3.5; l 1.5 12.5 14.5 12.5"},
    {33048, "c b; f l; e 5 5 3.5 3.5; r 8.5 1.5 6 6; g 1.5 14.5 5 8.5 8.5 14.5; l 10 14.5 14.5 9.5"},
    {33086, SPHERE("o") "c n; d 2; e 8 8 6.5 2.5; s"},
    {32875, POINTER "b plus"},
    {32876, "c k; f y; g 1.5 2.5 14.5 2.5 9.5 8.5 9.5 14.5 6.5 12.5 6.5 8.5"},
    {32877, POINTER "b minus"},
    {32878, POINTER "b back"},
    // Views.
    {32773, "c b; r 4.5 4.5 7 7; c k; h 4 4 0.8 0.8; h 12 4 15.2 0.8; h 4 12 0.8 15.2; h 12 12 15.2 15.2"},
    {32772, "c g; w 1.8; u 8 8 5.5 5.5 60 280"},
    {32957, SCREEN "b save"},
    {32959, SCREEN "b back"},
    {32775, MAGNIFIER "c r; d; r 4 4.5 5 4; s"},
    {32777, MAGNIFIER "w 1.5; l 4 6.5 9 6.5; l 6.5 4 6.5 9"},
    {32776, "c b; w 1.2; h 8 8 8 1; h 8 8 8 15; h 8 8 1 8; h 8 8 15 8"},
    {32778, MAGNIFIER "w 1.5; l 4 6.5 9 6.5"},
    {32774, "c k; f l; g 8 1.5 14.5 7.5 12.5 7.5 12.5 14.5 3.5 14.5 3.5 7.5 1.5 7.5"},
    {32813, "c b; w 1.5; e 6 6 3.5 3.5; l 2 14 14 10; c r; w 2; l 3 3 13 13; l 13 3 3 13"},
    {32915, "c b; w 1.5; l 1.5 8.5 5.5 8.5; l 10.5 8.5 14.5 8.5; w 1; c r; d 2; l 5.5 8.5 10.5 8.5; s;"
            " l 5.5 5.5 5.5 11.5; l 10.5 5.5 10.5 11.5"},
    {32781, DOT_GRID},
    {32782, DOT_GRID "b gear"},
    {32779, DRAFTER},
    {32780, DRAFTER "b gear"},
    // Layers and attributes.
    {32843, LAYERS_F("w", "w", "g") "b check; B key"},
    {32842, LAYERS_F("w", "w", "g") "b check"},
    {32846, LAYERS_F("g", "g", "g") "b check"},
    {32845, LAYERS_F("w", "w", "s") "b cross; B key"},
    {32844, LAYERS_F("w", "w", "s") "b cross"},
    {32847, LAYERS_F("s", "s", "s") "b cross"},
    {32848, LAYERS_F("g", "s", "g") "b back"},
    {32849, LAYERS "b lock"},
    {32850, LAYERS "b unlock"},
    {32852, LAYERS "b save"},
    {32836, LAYERS "b gear"},
    {32834, ATTRIBUTES "b arrow"},
    {32833, ATTRIBUTES "b pick"},
    {32832, ATTRIBUTES "b gear"},
    {32837, "c k; f r; r 1.5 1.5 6 6; f g; r 5 5 6 6; b gear"},
    {32840, "c k; w 1.5; l 1.5 3.5 12 3.5; d; l 1.5 8 12 8; s; b gear"},
    {32841, "c k; w 1; l 1.5 3 12 3; w 3; l 1.5 8 12 8; w 1; b gear"},
    // Drawing.
    {32784, "c b; p 8 8; c s; l 8 3 8 5.5; l 8 10.5 8 13; l 3 8 5.5 8; l 10.5 8 13 8"},
    {32785, "c b; w 1.5; l 2 14 14 2; c k; p 2 14; p 14 2"},
    {32791, "c b; w 1.5; r 2.5 3.5 11 9"},
    {33023, "c b; w 1.5; r 2.5 3.5 11 9; c r; p 2.5 3.5; p 13.5 12.5"},
    {32795, "c b; f l; r 3.5 3.5 9 9; l 3.5 3.5 12.5 12.5; l 12.5 3.5 3.5 12.5"},
    {32796, "c b; w 1.5; l 1.5 5.5 14.5 5.5; l 1.5 10.5 14.5 10.5"},
    {32792, "c b; w 1.5; l 1.5 13.5 5 3.5 10 11.5 14.5 2.5"},
    {32793, "c b; w 1.5; q 1.5 13.5 4 -2 11 18 14.5 2.5; c k; w 1; p 1.5 13.5; p 14.5 2.5"},
    {32794, "c b; w 1.5; q 1.5 13.5 3 1.5 13 1.5 14.5 13.5; c s; w 1; d 2; l 1.5 13.5 3 1.5; l 13 1.5 14.5 13.5; s"},
    {32786, "c b; w 1.5; e 8 8 6.5 6.5"},
    {32921, "c b; w 1.5; e 8 8 6.5 6.5; w 1; c r; l 8 8 14.5 8; p 8 8"},
    {32923, "c b; w 1.5; e 8 8 6.5 6.5; w 1; c r; l 5.5 8 10.5 8; l 8 5.5 8 10.5"},
    {32922, "c b; w 1.5; e 8 8 6.5 6.5; c r; p 8 1.5; p 2.4 11.2; p 13.6 11.2"},
    {32787, "c b; w 1.5; a 8 11 6.5 6.5 0 180"},
    {32924, "c b; w 1.5; a 8 11 6.5 6.5 0 180; c r; p 1.5 11; p 8 4.5; p 14.5 11"},
    {32927, "c b; w 1.5; a 8 11 6.5 6.5 0 180; w 1; c s; d 2; l 1.5 11 14.5 11; s; c r; p 8 11"},
    {32790, "c b; w 1.5; g 8 1.5 13.6 4.75 13.6 11.25 8 14.5 2.4 11.25 2.4 4.75"},
    {32797, "c b; w 1.5; a 8 15 4.5 4.5 0 180; d; a 8 15 8.5 8.5 0 180; s; c r; w 1; h 8 10.5 8 6.5"},
    {32798, "c b; w 1.5; h 1.5 14.5 14.5 1.5"},
    {32799, "c b; w 1.5; l 14.5 4.5 8 4.5; w 1; h 8 4.5 2 13; c k; l 9 2 14.5 2"},
    {32831, "c b; r 1.5 1.5 13 13; c s; l 1.5 5.5 5.5 1.5; l 1.5 9.5 9.5 1.5; l 1.5 13.5 13.5 1.5;"
            " l 5.5 14.5 14.5 5.5; l 9.5 14.5 14.5 9.5"},
    {32800, "c b; w 1.5; l 1.5 8 6 8 7.5 3 9 13 10.5 8 14.5 8"},
    {32801, "c k; w 1.5; l 1.5 3.5 14.5 3.5; l 1.5 12.5 14.5 12.5; w 1; c o; d; l 1.5 8 14.5 8; s"},
    {32803, "c k; w 2; l 0.5 14.5 2.5 14.5; l 14.5 14.5 15.5 14.5; c n; w 1.5; l 2.5 14.5 2.5 2.5;"
            " c b; w 1; d; a 2.5 14.5 12 12 0 90; s"},
    {32804, "c k; w 2; l 0.5 8 1.5 8; l 14.5 8 15.5 8; w 1; c n; f y; r 1.5 5 7 3; r 7.5 8 7 3; c r; h 4 13 10 13"},
    {32802, "c k; l 2.5 4 2.5 14; l 13.5 4 13.5 14; c b; w 1.2; h 8 9.5 2.5 9.5; h 8 9.5 13.5 9.5; c k; w 1; l 5 5.5 11 5.5"},
    {32805, "c k; t 0 0 16 16 A"},
    {32810, "c k; t 0 0 11 12 A; b pick"},
    // Line editing.
    {32820, "c b; w 1.5; l 1.5 8 14.5 8; c r; l 9.5 3 6.5 13"},
    {32821, "c b; w 1.5; l 1.5 5.5 14.5 5.5; l 1.5 10.5 14.5 10.5; c r; l 9.5 1.5 6.5 14.5"},
    {32822, "c b; w 1.5; l 1.5 8 5.5 8; l 10.5 8 14.5 8; w 1; c r; l 5.5 5 5.5 11; l 10.5 5 10.5 11"},
    {32823, "c b; w 1.5; l 1.5 5 5.5 5; l 10.5 5 14.5 5; l 1.5 11 5.5 11; l 10.5 11 14.5 11; w 1; c r;"
            " l 5.5 2.5 5.5 13.5; l 10.5 2.5 10.5 13.5"},
    {32824, "c b; w 1.5; l 1.5 11 6.5 11; l 9.5 11 14.5 11; c g; l 5 7.5 5 5 11 5 11 7.5"},
    {32825, "c b; w 1.5; l 1.5 13.5 10 13.5; l 13.5 1.5 13.5 10; w 1; c s; d 2; l 10 13.5 13.5 13.5 13.5 10; s; m 13.5 13.5"},
    {32826, "c b; w 1.5; l 1.5 13.5 9 13.5 13.5 9 13.5 1.5; w 1; c s; d 2; l 9 13.5 13.5 13.5 13.5 9; s"},
    {32827, "c k; w 1.5; l 13.5 1.5 13.5 14.5; c b; l 1.5 8 8 8; w 1; c r; h 8 8 13 8"},
    {32828, "c b; w 1.5; l 1.5 14 5.5 6.5 14.5 12; w 1; c r; f r; r 4 5 3 3; h 6.5 5 11.5 1.5"},
    {32829, "c b; w 1.5; l 1.5 11.5 14.5 11.5; d; l 1.5 4.5 14.5 4.5; s; w 1; c r; h 8 11 8 6"},
    {32830, "c b; w 1.5; l 1.5 8 14.5 8; w 1; c r; l 5.8 5 5.8 11; l 10.2 5 10.2 11"},
    // Entity editing.
    {32913, MOVED("d")},
    {32914, MOVED("d") "b key"},
    {32814, MOVED("d")},
    {32917, MOVED("s")},
    {32918, MOVED("s") "b key"},
    {32815, MOVED("s")},
    {32818, "c s; d; l 8 0.5 8 15.5; s; c b; f l; g 6.5 3 6.5 13 1.5 13; g 9.5 3 9.5 13 14.5 13"},
    {32817, "c b; r 1.5 1.5 13 13; f l; r 1.5 8.5 6 6; c r; w 1.5; h 6 10 12 4"},
    {32919, STRETCHED},
    {32920, STRETCHED "b key"},
    {32819, STRETCHED},
    {32816, "c b; f l; g 4 12 12 12 4 4; c r; w 1.5; u 6 10 7.5 7.5 80 -80"},
    {33154, "c b; w 1.5; l 1.5 13.5 5 3.5 10 11.5 14.5 2.5; w 1; c k; f w; r 4 2.5 2 2; r 9 10.5 2 2"},
    // 3D drawing.
    {33143, PLANE "c b; w 1.5; l 2 3 6 8 10 2 14 7"},
    {33145, PLANE "c b; w 1.5; g 4 10.5 8 12.8 12.5 10.3 8.5 8"},
    {33141, PLANE "c b; w 1.5; e 8 10.5 4.5 2.5"},
    {33142, PLANE "c b; w 1.5; a 8 10.5 4.5 2.5 0 180"},
    {33144, PLANE "c b; w 1.5; g 5 10.5 6.5 9 9.5 9 11 10.5 9.5 12 6.5 12"},
    {33088, CUBE("l", "w", "s")},
    {33089, "c k; f w; e 8 12 5 2; c w; r 3.5 4 9 8; c k; l 3 4 3 12; l 13 4 13 12; f l; e 8 4 5 2"},
    {33090, "c k; f w; e 8 13 5.5 2; g 2.5 13 8 1.5 13.5 13"},
    {33091, SPHERE("l") "c s; f -; e 8 8 6.5 2.2"},
    {33092, "c k; f l; k 8 11 6.5 6.5 0 180; e 8 11 6.5 2"},
    {33094, "c k; f l; g 8 4 15 7.5 8 11 1 7.5; f s; g 1 7.5 8 11 8 13 1 9.5; f w; g 8 11 15 7.5 15 9.5 8 13"},
    {33093, "c k; f w; g 1.5 7 11.5 2 11.5 9 1.5 14; f s; g 11.5 2 14.5 3.5 14.5 10.5 11.5 9;"
            " f l; g 1.5 7 11.5 2 14.5 3.5 4.5 8.5"},
    {33095, "c k; f l; g 8 1.5 11 3 8 4.5 5 3; f w; g 5 3 8 4.5 8 14.5 5 13; f s; g 8 4.5 11 3 11 13 8 14.5"},
    // 3D views.
    {33061, "c k; t 0 2 16 12 2D"},
    {33062, BOX "c r; f r; p 8 8; f -; e 8 8 2 2"},
    {33063, BOX "c r; w 1.2; h 15.5 8 11 8"},
    {33066, BOX "c r; w 1.2; h 8 15.5 8 11"},
    {33064, BOX "c r; w 1.2; h 0.5 8 5 8"},
    {33065, BOX "c r; w 1.2; h 8 0.5 8 5"},
    {33067, "o 4.5 4.5;" SMALL_CUBE "o 0 0; c r; w 1.2; h 0.5 15.5 4.5 11.5"},
    {33068, "o 4.5 4.5;" SMALL_CUBE "o 0 0; c r; w 1.2; h 0.5 0.5 4.5 4.5"},
    {33069, "o 4.5 4.5;" SMALL_CUBE "o 0 0; c r; w 1.2; h 15.5 0.5 11.5 4.5"},
    {33070, "o 4.5 4.5;" SMALL_CUBE "o 0 0; c r; w 1.2; h 15.5 15.5 11.5 11.5"},
    {33208, "c k; f l; g 0.5 10 6 14.5 15.5 9 10 4.5; c s; l 3.2 12.2 12.7 6.7; l 5.2 7.2 10.8 11.8"},
    {33071, CUBE("w", "l", "l") "c s; d 2; l 2 11.5 8 8.5 14 11.5; l 8 8.5 8 1.5; s"},
    {33072, "c k; f w; g 2 3 10 1.5 10 14.5 2 13; f s; g 10 1.5 14.5 4.5 14.5 11.5 10 14.5"},
    {33126, CUBE("l", "w", "s") "b gear"},
    {33073, "c b; g 8 1.5 14 4.5 14 11.5 8 14.5 2 11.5 2 4.5; l 2 4.5 8 7.5 14 4.5; l 8 7.5 8 14.5;"
            " d 2; l 2 11.5 8 8.5 14 11.5; l 8 8.5 8 1.5; s"},
    {33139, CUBE("y", "o", "n")},
    {33262, CUBE("y", "o", "n") "c r; w 1.2; d; r 0.8 0.8 8 8; s"},
    {33074, CUBE("w", "w", "w")},
    {33167, "c k; f l; g 0.5 10 6 14.5 15.5 9 10 4.5; b gear"},
    {33135, "c s; n 2 2 14 14 3; c r; w 1.5; h 2.5 13.5 12 13.5; c g; h 2.5 13.5 2.5 4"},
    {33133, "c s; n 2 2 14 14 3; c r; w 1.5; u 8 8 5 5 0 120"},
    {33296, CUBE("l", "w", "s") "c g; t 8 9 8 7 GL"},
    // 3D editing.
    {33146, "o 1 8;" SMALL_CUBE "o 0 0; c r; w 1.5; h 7 9 14 2"},
    {33147, "o 1 8;" SMALL_CUBE "o 7.5 0.5;" SMALL_CUBE "o 0 0"},
    {33148, "o 4.5 4.5;" SMALL_CUBE "o 0 0; c r; w 1.5; u 8 8 7 7 100 -200"},
    {33149, "c b; g 8 0.5 15.5 4 15.5 12 8 15.5 0.5 12 0.5 4; o 1 8;" SMALL_CUBE "o 0 0"},
    {33150, "c s; d; l 8 0.5 8 15.5; s; o 0.5 4.5;" SMALL_CUBE "o 8.5 4.5;" SMALL_CUBE "o 0 0"},
    {33151, "o 1 4.5;" SMALL_CUBE "o 0 0; c b; d; l 8 6.25 15 6.25 15 10.25 8 12; s; c r; h 6 13.5 14 13.5"},
    {33209, PLANE "c b; w 1.5; l 3 10.5 11.5 7.5; d; l 5.5 12.5 14 9.5; s"},
    {33210, PLANE "c b; w 1.5; l 2.5 11 13.5 8; w 1; c r; l 6.2 8.5 6.2 12; l 9.8 7.5 9.8 11"},
    {33175, "o 0.5 0.5;" SMALL_CUBE "o 0 0; c r; w 1.2; h 6.5 9 10 12.5; c b; f l; w 1; r 10.5 10.5 4 4"},
    {33176, "c b; f l; r 1.5 1.5 4 4; c r; w 1.2; h 6 6 9 9; o 8 8;" SMALL_CUBE "o 0 0"},
    {33096, "c b; f l; g 1.5 12 6.5 14.5 13 12 8 9.5; c r; w 1.5; h 7.3 11.5 7.3 2; c b; w 1; d; l 1.5 4 1.5 12; l 13 4 13 12; s"},
    {33097, PLANE "c b; f l; g 4 11.5 12 8.5 12 2.5 4 5.5; c r; w 1.2; u 4 11.5 6 6 100 -60"},
    {33098, "c k; d; l 8 0.5 8 15.5; s; c b; w 1.5; l 8 3 11 3 11 13 8 13; c r; w 1.2; u 8 9 6 2.5 200 300"},
    {33099, "c b; e 4 8 2 5; e 12 8 2 5; l 4 3 12 3; l 4 13 12 13"},
    {33160, "c k; f l; e 2.5 11 1.5 3; f -; q 2.5 8 7 8 9 3 13.5 2.5; q 2.5 14 9 14 11 9 14 8.5; e 14 5.5 1.5 3"},
    {33264, "c b; f l; g 8 1.5 14.5 14 1.5 14; f -; g 4.75 7.75 11.25 7.75 8 14"},
    {33273, "c k; f l; g 1.5 3 10 6 10 14.5 1.5 11.5; f y; g 14.5 3 6 6 6 14.5 14.5 11.5; c r; w 1.5; l 8 5.3 8 13.8"},
    {33159, FACE "c r; w 1.2; h 6 10.5 6 2; c g; h 10 10.5 10 15.5"},
    {33158, CUBE("l", "w", "s") "c r; w 1.5; d; l 0.5 10 15.5 5; s"},
    {33157, HOLE_FACE},
    {33152, HOLE_FACE "b plus"},
    {33153, HOLE_FACE "b cross"},
    {33275, FACE "b check"},
    // Rendering.
    {33193, SPHERE("l") "b play"},
    {33194, "c r; f r; r 3.5 3.5 9 9"},
    {33195, SPHERE("l") "c g; w 1.5; u 8 8 7.5 7.5 110 300"},
    {33257, "c s; f s; r 1.5 1.5 4 4; r 9.5 1.5 4 4; r 5.5 5.5 4 4; r 1.5 9.5 4 4; b eye"},
    {33258, "c g; f g; g 2.5 2.5 2.5 13.5 10 8; c k; f k; r 11.5 2.5 2.5 11"},
    {33266, SPHERE("l") "c r; w 1.2; d; r 0.8 0.8 8.5 8.5; s"},
    {33252, SPHERE("l") "b gear"},
    {33220, BULB},
    {33221, BULB "b info"},
    {33225, BULB "b list"},
    {33226, BULB "b book"},
    {33222, SPHERE("o") "b info"},
    {33223, SPHERE("o") "b list"},
    {33227, SPHERE("o") "b book"},
    {33213, "c s; w 1.5; q 1.5 4 5 1.5 9 6.5 14.5 4; q 1.5 9 5 6.5 9 11.5 14.5 9; q 1.5 14 5 11.5 9 16.5 14.5 14"},
    {33256, "c k; f l; r 1.5 2.5 13 11; c g; f g; g 1.5 13.5 6 7 9 10 11 8 14.5 13.5; c o; f y; e 11.5 5.5 1.5 1.5"},
    // The placeholder of an emptied bar: a place to drop buttons on.
    {38003, "c s; d; r 2.5 2.5 11 11; s; c g; w 1.8; l 8 5 8 11; l 5 8 11 8"},
    {33228, "c k; f s; r 1.5 4.5 13 9; f w; e 8 9 3 3; f k; r 4 2.5 4 2"},
};

// Finds the row of a command, or null when it has none. The index is built on the first call, so
// the table may stay grouped by subject instead of sorted by id.
const Picture* FindPicture(int id) {
  static const auto* by_id = [] {
    // The map is never deleted, so it can still be used while other static objects are being
    // destroyed at exit.
    auto* map = new std::unordered_map<int, const Picture*>;
    // emplace keeps the entry that is already there, so if an id is listed twice the first row
    // wins. The stored pointers stay valid because kPictures is a constant array.
    for (const Picture& p : kPictures) map->emplace(p.id, &p);
    return map;
  }();
  auto it = by_id->find(id);
  return it == by_id->end() ? nullptr : it->second;
}

// The pictures of the snap-mode and selection-type cells are those of the
// commands that choose them.
constexpr int kSnapModeCells[] = {32853, 32854, 32855, 32856, 32857, 32858, 32859,
                                  32860, 32861, 32862, 33272, 33270, 33271};
// The place in the list is the cell number: 32951 at index 4 is cell 4. Inserting an id in the
// middle shifts the cells after it, while the count follows by itself through std::size.
constexpr int kSelectTypeCells[] = {32863, 32864, 32865, 32866, 32951, 32867,
                                    32869, 32870, 32871, 32872, 33048, 33086};

// Interprets one script on a painter that is already scaled to the 16-unit grid. The settings
// carry over from step to step, so the order within a script matters, and each picture needs a
// fresh instance to start from the defaults. The painter's own pen and brush always mirror these
// fields; steps that need other ones wrap the change in save and restore.
class ScriptPainter {
 public:
  // pen_scale multiplies the pen widths but not the shapes. ApplyPen is called at once because a
  // script may draw before its first "c", "f" or "w", and would then get the painter's own default
  // pen.
  ScriptPainter(QPainter& painter, double pen_scale) : p_(painter), pen_scale_(pen_scale) {
    ApplyPen();
  }

  void Run(const char* script) {
    // ';' always separates steps, even inside the text of a "t" step, so a text can't contain one.
    // Empty pieces, such as the one after a closing ';', have no words and are skipped below.
    const QStringList steps = QString::fromLatin1(script).split(QLatin1Char(';'));
    for (const QString& step : steps) {
      const QStringList words = step.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (!words.isEmpty()) Step(words);
    }
  }

 private:
  // Turns the words after the step letter into numbers. A word that is not a number becomes 0
  // instead of being dropped, so the result has one value per word: "t 0 2 16 12 3D" gives five
  // values, the last being an unused 0.
  std::vector<double> Numbers(const QStringList& words, int first = 1) const {
    std::vector<double> values;
    for (int i = first; i < words.size(); ++i) values.push_back(words[i].toDouble());
    return values;
  }
  // Applies the current offset to a position. Widths, heights and radii must not pass through
  // here, or "o" would change the size of a shape as well as its place.
  QPointF At(double x, double y) const { return QPointF(x + offset_.x(), y + offset_.y()); }
  QPolygonF Points(const std::vector<double>& v) const {
    QPolygonF points;
    // Takes the values in pairs; a lone last number has no partner and is ignored.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) points << At(v[i], v[i + 1]);
    return points;
  }
  // Rebuilds the pen and brush from the fields. Any step that changes colour, width, dash or fill
  // has to call it, since the drawing steps use whatever the painter holds.
  void ApplyPen() {
    QPen pen(pen_color_, width_ * pen_scale_);
    // Qt's default square cap lengthens each dash by half the pen width at both ends. With the
    // dotted pattern of 1 on and 1 off that would close the gaps completely, so flat caps are
    // needed.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths count in pen widths, not grid units. At "w 1.5" and scale 1 this pattern draws
    // 3.75 units and leaves 2.25 free, so thicker lines get longer dashes.
    if (dash_ == 1) pen.setDashPattern({2.5, 1.5});
    if (dash_ == 2) pen.setDashPattern({1, 1});
    if (dash_ == 3) pen.setDashPattern({3, 1, 1, 1});
    p_.setPen(pen);
    // An invalid colour stands for no fill. It is both the starting value of fill_ and what "f -"
    // stores.
    p_.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
  }
  // Paints a filled triangle in the pen colour with its point at tip. Only the heading of
  // direction matters, not its length; a zero vector has no heading and would divide by zero, so
  // nothing is drawn.
  void ArrowHead(QPointF tip, QPointF direction) {
    const double length = std::hypot(direction.x(), direction.y());
    if (length <= 0) return;
    const QPointF d = direction / length;
    const QPointF n(-d.y(), d.x());
    const double head = 3.2, half = 1.9;
    QPolygonF triangle;
    // The two rear corners lie 3.2 back from the tip and 1.9 to either side. For tip (14, 5) and
    // direction (8, 0), d is (1, 0) and n is (0, 1), which gives the corners (10.8, 6.9) and
    // (10.8, 3.1).
    triangle << tip << tip - d * head + n * half << tip - d * head - n * half;
    p_.save();
    p_.setPen(Qt::NoPen);
    p_.setBrush(pen_color_);
    p_.drawPolygon(triangle);
    p_.restore();
  }

  // Carries out one step; Run guarantees at least one non-empty word. Only the first letter of
  // that word selects the step. Unknown letters do nothing, and shapes with too few numbers are
  // left out, so a faulty step does not stop the rest of the picture.
  void Step(const QStringList& words) {
    const QChar op = words[0][0];
    const std::vector<double> v = Numbers(words);
    // Checks how many words followed the letter, not whether they were really numbers, because
    // Numbers turns other words into 0.
    auto need = [&](std::size_t n) { return v.size() >= n; };
    switch (op.toLatin1()) {
      case 'c': pen_color_ = PaletteColor(words.value(1).isEmpty() ? QChar() : words.value(1).at(0)); ApplyPen(); break;
      case 'f':
        // value(1) gives an empty string when the word is missing, so a bare "f" fills with the
        // default dark grey, while "f -" switches filling off.
        fill_ = words.value(1) == QStringLiteral("-") ? QColor() : PaletteColor(words.value(1).isEmpty() ? QChar() : words.value(1).at(0));
        ApplyPen();
        break;
      case 'w': if (need(1)) width_ = v[0]; ApplyPen(); break;
      // A bare "d" means style 1. The style stays on for all later outlines until "s" or another
      // "d"; a number outside 1 to 3 matches no pattern in ApplyPen and draws solid.
      case 'd': dash_ = need(1) ? static_cast<int>(v[0]) : 1; ApplyPen(); break;
      case 's': dash_ = 0; ApplyPen(); break;
      // The offset is replaced, not added to. After "o 1 8" the step "o 7.5 0.5" places the next
      // shape at 7.5, 0.5 and not at 8.5, 8.5.
      case 'o': if (need(2)) offset_ = QPointF(v[0], v[1]); break;
      // An open line ignores the fill, whereas the polygon of the next case is closed and filled.
      // Outlines that must stay hollow therefore need "l", or "f -" before "g".
      case 'l': p_.drawPolyline(Points(v)); break;
      case 'g': p_.drawPolygon(Points(v)); break;
      case 'r': if (need(4)) p_.drawRect(QRectF(At(v[0], v[1]), QSizeF(v[2], v[3]))); break;
      // The first two numbers are the centre and the others the radii, unlike "r", which takes a
      // corner and the full size.
      case 'e': if (need(4)) p_.drawEllipse(At(v[0], v[1]), v[2], v[3]); break;
      case 'a':
      case 'k':
      case 'u': {
        if (!need(6)) break;
        // Qt wants the surrounding rectangle, so centre and radii are converted: "8 8 5.5 5.5"
        // becomes a box at 2.5, 2.5 with sides of 11.
        const QRectF box(At(v[0] - v[2], v[1] - v[3]), QSizeF(2 * v[2], 2 * v[3]));
        // Qt counts arc angles in sixteenths of a degree, so 90 becomes 1440. A negative span runs
        // clockwise.
        const int start = static_cast<int>(v[4] * 16), span = static_cast<int>(v[5] * 16);
        if (op == QLatin1Char('k')) {
          p_.drawChord(box, start, span);
          break;
        }
        p_.drawArc(box, start, span);
        if (op == QLatin1Char('u')) {
          // The head sits where the arc ends. For "u 8.5 9 5 5 0 180" the end angle is pi and the
          // tip is at (3.5, 9). The sine is subtracted in y because angles turn counter-clockwise
          // while y grows downwards.
          const double end = (v[4] + v[5]) * std::numbers::pi / 180.0;
          const QPointF tip = At(v[0] + v[2] * std::cos(end), v[1] - v[3] * std::sin(end));
          // The tangent in the direction of travel (y grows downwards).
          const double sign = v[5] >= 0 ? 1.0 : -1.0;
          // The vector is the derivative of the ellipse point for a growing angle, and sign turns
          // it round for clockwise arcs. In the example above it is (0, 5), pointing down; "u 7.5
          // 9 5 5 180 -180" ends at (12.5, 9) and also points down.
          ArrowHead(tip, QPointF(-v[2] * std::sin(end), -v[3] * std::cos(end)) * sign);
        }
        break;
      }
      case 'q': {
        if (!need(8)) break;
        QPainterPath path(At(v[0], v[1]));
        path.cubicTo(At(v[2], v[3]), At(v[4], v[5]), At(v[6], v[7]));
        p_.save();
        // drawPath would otherwise fill the area between the curve and the straight line joining
        // its ends with the current fill.
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(path);
        p_.restore();
        break;
      }
      case 'h': {
        if (!need(4)) break;
        const QPointF from = At(v[0], v[1]), to = At(v[2], v[3]);
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        // A zero-length arrow has no direction, and the division below needs a length above zero.
        if (length <= 0) break;
        // The shaft stops inside the head so that its end stays sharp.
        p_.drawLine(from, to - d / length * 2.0);
        ArrowHead(to, d);
        break;
      }
      case 'm': {
        if (!need(2)) break;
        p_.save();
        // The marker is a 4 x 4 square centred on the point. It has its own red, solid pen, so it
        // looks the same whatever colour, width or dash the script has set; only the offset and
        // the pen scale affect it.
        p_.setPen(QPen(PaletteColor('r'), 1.3 * pen_scale_));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(At(v[0] - 2, v[1] - 2), QSizeF(4, 4)));
        p_.restore();
        break;
      }
      case 'p': {
        if (!need(2)) break;
        p_.save();
        p_.setPen(Qt::NoPen);
        // The dot is painted with the pen colour, not the fill colour, so "c" chooses how it
        // looks.
        p_.setBrush(pen_color_);
        p_.drawEllipse(At(v[0], v[1]), 1.3, 1.3);
        p_.restore();
        break;
      }
      case 'n': {
        // A step of zero or less would keep the loops below from ever reaching their end.
        if (!need(5) || v[4] <= 0) break;
        p_.save();
        p_.setPen(Qt::NoPen);
        p_.setBrush(pen_color_);
        // The extra 0.01 keeps the last row and column when repeated addition lands slightly above
        // the limit. "n 2 2 14 14 3" visits 2, 5, 8, 11 and 14 both ways, giving 25 dots.
        for (double y = v[1]; y <= v[3] + 0.01; y += v[4]) {
          for (double x = v[0]; x <= v[2] + 0.01; x += v[4]) p_.drawRect(QRectF(At(x - 0.6, y - 0.6), QSizeF(1.2, 1.2)));
        }
        p_.restore();
        break;
      }
      case 't': {
        // Needs the letter, four numbers and at least one word of text. Several words are joined
        // again with single spaces, since Run has already collapsed the spacing.
        if (words.size() < 6) break;
        const QString text = QStringList(words.mid(5)).join(QLatin1Char(' '));
        const QRectF box(At(v[0], v[1]), QSizeF(v[2], v[3]));
        QFont font = p_.font();
        font.setBold(true);
        // The largest font (in grid units) whose text fits the box.
        for (double pixels = box.height(); pixels >= 4; pixels -= 0.5) {
          // setPixelSize takes whole numbers, too coarse on a 16-unit grid. Measuring and drawing
          // at eight times the size lets the loop go down in half units: a box 12 high tries 96,
          // then 92, and so on.
          font.setPixelSize(std::max(1, static_cast<int>(pixels * 8)));
          QFontMetricsF metrics(font);
          // The height may exceed the box by 2 units, because a font's line height includes room
          // above and below the letters. The width has no such slack. If no size fits, the last
          // one tried is used and the text is still drawn.
          if (metrics.horizontalAdvance(text) / 8 <= box.width() && metrics.height() / 8 <= box.height() + 2) break;
        }
        p_.save();
        // The move has to come before the scaling: the corner is in grid units and would otherwise
        // be shrunk to an eighth as well.
        p_.translate(box.topLeft());
        p_.scale(1.0 / 8, 1.0 / 8);
        p_.setFont(font);
        p_.setPen(pen_color_);
        p_.drawText(QRectF(0, 0, box.width() * 8, box.height() * 8), Qt::AlignCenter, text);
        p_.restore();
        break;
      }
      case 'b':
      // The two heights mirror each other on the grid, since 16 - 12.3 is 3.7. A picture can carry
      // both badges, as 32843 does. "o" does not move them, because Badge does not use At.
      case 'B': Badge(words.value(1), op == QLatin1Char('b') ? 12.3 : 3.7); break;
      default: break;
    }
  }

  // A sign of 7 x 7 grid units on a white disc in a corner.
  void Badge(const QString& kind, double cy) {
    const double cx = 12.3;
    p_.save();
    // Moves the origin to the centre of the badge, so the signs below use coordinates from about
    // -3.5 to 3.5. The restore at the end brings back both the origin and the script's pen and
    // brush.
    p_.translate(cx, cy);
    // Sets the painter's pen only and leaves pen_color_ and width_ alone, so the steps after a
    // badge continue with the script's own settings. Widths still follow pen_scale_.
    auto pen = [&](char colour, double width) {
      QPen p(PaletteColor(colour), width * pen_scale_);
      p.setCapStyle(Qt::FlatCap);
      p_.setPen(p);
    };
    p_.setPen(Qt::NoPen);
    // At 230 of 255 the disc is about 90 % opaque, enough to set the sign off from the picture
    // beneath it. An unknown kind leaves just this disc.
    p_.setBrush(QColor(255, 255, 255, 230));
    p_.drawEllipse(QPointF(0, 0), 3.9, 3.9);
    p_.setBrush(Qt::NoBrush);
    const std::string k = kind.toStdString();
    if (k == "plus") {
      pen('g', 1.8);
      p_.drawLine(QPointF(-3, 0), QPointF(3, 0));
      p_.drawLine(QPointF(0, -3), QPointF(0, 3));
    } else if (k == "minus") {
      pen('r', 1.8);
      p_.drawLine(QPointF(-3, 0), QPointF(3, 0));
    } else if (k == "cross") {
      pen('r', 1.6);
      p_.drawLine(QPointF(-2.5, -2.5), QPointF(2.5, 2.5));
      p_.drawLine(QPointF(2.5, -2.5), QPointF(-2.5, 2.5));
    } else if (k == "check") {
      pen('g', 1.7);
      p_.drawPolyline(QPolygonF() << QPointF(-3, 0) << QPointF(-1, 2.5) << QPointF(3, -2.5));
    } else if (k == "lock" || k == "unlock") {
      pen('k', 1);
      p_.setBrush(PaletteColor('y'));
      p_.drawRect(QRectF(-3, -0.5, 6, 4));
      p_.setBrush(Qt::NoBrush);
      if (k == "lock") {
        p_.drawArc(QRectF(-2, -4, 4, 6), 0, 180 * 16);
      } else {
        // The same arc as for the closed lock, shifted 2 units right and half a unit up, so that
        // the shackle stands beside its place.
        p_.drawArc(QRectF(0, -4.5, 4, 6), 0, 180 * 16);
      }
    } else if (k == "key") {
      pen('k', 0.8);
      p_.setBrush(QColor(230, 230, 230));
      p_.drawRoundedRect(QRectF(-3.5, -2.5, 7, 5), 1, 1);
      p_.setBrush(PaletteColor('k'));
      for (double x : {-2.0, 0.0, 2.0}) p_.drawRect(QRectF(x - 0.4, -1.2, 0.8, 0.8));
      p_.drawRect(QRectF(-2, 0.8, 4, 0.6));
    } else if (k == "gear") {
      pen('k', 1.6);
      // Six teeth, 60 degrees apart, run from radius 2 to 3.6. The disc of radius 2.2 has to be
      // drawn after them, because it hides their inner ends.
      for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        p_.drawLine(QPointF(2 * std::cos(a), 2 * std::sin(a)), QPointF(3.6 * std::cos(a), 3.6 * std::sin(a)));
      }
      pen('k', 1);
      p_.setBrush(PaletteColor('s'));
      p_.drawEllipse(QPointF(0, 0), 2.2, 2.2);
      p_.setBrush(Qt::white);
      p_.drawEllipse(QPointF(0, 0), 0.8, 0.8);
    } else if (k == "info") {
      // No pen has been set since the white disc, so Qt::NoPen is still in force and this circle
      // has no outline. The "play" triangle relies on the same.
      p_.setBrush(PaletteColor('b'));
      p_.drawEllipse(QPointF(0, 0), 3.5, 3.5);
      pen('w', 1.4);
      p_.drawLine(QPointF(0, -0.8), QPointF(0, 2.4));
      p_.drawPoint(QPointF(0, -2.2));
    } else if (k == "list") {
      pen('k', 0.8);
      p_.setBrush(Qt::white);
      p_.drawRect(QRectF(-3, -3.5, 6, 7));
      for (double y : {-1.8, 0.0, 1.8}) p_.drawLine(QPointF(-1.8, y), QPointF(1.8, y));
    } else if (k == "book") {
      pen('k', 0.8);
      p_.setBrush(PaletteColor('n'));
      p_.drawRect(QRectF(-3, -3.5, 6, 7));
      pen('w', 0.8);
      p_.drawLine(QPointF(-1.5, -3.5), QPointF(-1.5, 3.5));
    } else if (k == "save") {
      pen('k', 0.8);
      p_.setBrush(PaletteColor('b'));
      p_.drawRect(QRectF(-3.5, -3.5, 7, 7));
      p_.setBrush(Qt::white);
      p_.drawRect(QRectF(-2, -3.5, 4, 2.5));
    } else if (k == "eye") {
      pen('k', 0.9);
      p_.setBrush(Qt::white);
      p_.drawEllipse(QPointF(0, 0), 3.6, 2.2);
      p_.setBrush(PaletteColor('b'));
      p_.drawEllipse(QPointF(0, 0), 1.3, 1.3);
    } else if (k == "play") {
      p_.setBrush(PaletteColor('g'));
      p_.drawPolygon(QPolygonF() << QPointF(-2.5, -3.3) << QPointF(-2.5, 3.3) << QPointF(3.3, 0));
    } else if (k == "back" || k == "arrow") {
      pen(k == "back" ? 'b' : 'r', 1.5);
      // Both kinds share one shape, mirrored by the sign: the tip is at x = 3.4 for "arrow" and at
      // -3.4 for "back". The shaft reaches 1 and the head begins at 0.4, so they overlap without a
      // gap.
      const double s = k == "back" ? -1 : 1;
      p_.drawLine(QPointF(-2.5 * s, 0), QPointF(1 * s, 0));
      p_.setPen(Qt::NoPen);
      p_.setBrush(PaletteColor(k == "back" ? 'b' : 'r'));
      p_.drawPolygon(QPolygonF() << QPointF(3.4 * s, 0) << QPointF(0.4 * s, -2.6) << QPointF(0.4 * s, 2.6));
    } else if (k == "pick") {
      pen('k', 1.6);
      p_.drawLine(QPointF(-2.8, 2.8), QPointF(1.2, -1.2));
      p_.setPen(Qt::NoPen);
      p_.setBrush(PaletteColor('k'));
      p_.drawEllipse(QPointF(2, -2), 1.6, 1.6);
    }
    p_.restore();
  }

  // Borrowed, so the painter must outlive this object. DrawScript meets this by using a temporary
  // ScriptPainter on its local painter.
  QPainter& p_;
  double pen_scale_;
  QColor pen_color_ = PaletteColor('k');
  QColor fill_;
  double width_ = 1;
  int dash_ = 0;
  QPointF offset_;
};

// Renders a script into a new square pixmap. The set decides two separate things: medium or small
// selects the line width, alpha or plain selects edge smoothing. The shapes themselves are the
// same in all sets.
QPixmap DrawScript(const char* script, int size, app::IconSet set) {
  const bool medium = set == app::IconSet::MediumPlain || set == app::IconSet::MediumAlpha;
  const bool alpha = set == app::IconSet::SmallAlpha || set == app::IconSet::MediumAlpha;
  QPixmap pixmap(size, size);
  // A new QPixmap has undefined contents, so it must be cleared first; clearing to transparent
  // lets the button background show around the picture.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The plain sets keep hard pixel edges; the alpha sets blend them.
  painter.setRenderHint(QPainter::Antialiasing, alpha);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // After this, 16 units span the whole pixmap. At size 24 the factor is 1.5, so a pen of width 1
  // becomes 1.5 pixels wide, or 1.2 in a medium set.
  painter.scale(size / 16.0, size / 16.0);
  // The medium set is drawn for larger buttons: finer lines on the same grid.
  ScriptPainter(painter, medium ? 0.8 : 1.0).Run(script);
  return pixmap;
}

}  // namespace

// Returns a null pixmap for a command without a script, which lets a caller go on to another kind
// of picture. The size check comes first because a painter can't work on an empty pixmap.
QPixmap OwnCommandPicture(int id, int size, app::IconSet set) {
  if (size <= 0) return {};
  const Picture* picture = FindPicture(id);
  if (!picture) return {};
  return DrawScript(picture->script, size, set);
}

// Translates a built-in image number to the command whose picture it shows, then draws that. The
// range check has to precede the table access; a command without a script still gives a null
// pixmap.
QPixmap OwnImagePicture(int image, int size, app::IconSet set) {
  if (image < 0 || image >= app::kBuiltinImageCount) return {};
  return OwnCommandPicture(app::CurrentButtonImageTable().at(image), size, set);
}

// Draws a question mark in a grey box. It depends on no table, so it works for any id, but it
// expects a positive size.
QPixmap FallbackPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(96, 96, 96), 1));
  painter.setBrush(QColor(224, 224, 224));
  // A one-pixel outline makes the rectangle one pixel larger than the size given. At size 16 it
  // covers pixels 1 to 14, leaving an empty pixel on every side.
  painter.drawRect(1, 1, size - 3, size - 3);
  QFont font = painter.font();
  font.setPixelSize(std::max(1, size * 3 / 4));
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

// Draws the first letters of a name on a rounded tile. The name is read as UTF-8 by pointer and
// length, so it need not end in a zero byte.
QPixmap ShortNamePicture(std::string_view name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 70, 120), 1));
  painter.setBrush(QColor(230, 238, 250));
  // Starting at 0.5 puts the one-pixel border on pixel centres; on whole coordinates, antialiasing
  // would smear it over two rows.
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
  const int letters = size >= 24 ? 4 : 3;
  const QString text =
      QString::fromUtf8(name.data(), static_cast<int>(name.size())).left(letters).toUpper();
  QFont font = painter.font();
  font.setBold(true);
  // The largest font up to 40 % of the image in which the letters fit.
  for (int pixels = std::max(7, size * 2 / 5); pixels >= 6; --pixels) {
    // At size 32 the search starts at 12 pixels. At size 16, 40 % is only 6, so it starts at 7 and
    // can go down once. If the letters are too wide even at 6, they are drawn at 6 anyway.
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(text) <= size - 2) break;
  }
  painter.setFont(font);
  painter.setPen(QColor(20, 40, 90));
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  return pixmap;
}

// Gives 0 for an unknown strip number. StripPicture and StripPixmap both rely on this to reject
// such a strip.
int StripCellCount(int strip) {
  if (strip == kSnapModeStrip) return static_cast<int>(std::size(kSnapModeCells));
  if (strip == kSelectTypeStrip) return static_cast<int>(std::size(kSelectTypeCells));
  return 0;
}

QPixmap StripPicture(int strip, int cell, int size) {
  // An unknown strip has no cells, so any cell number fails here. That is why the choice below may
  // treat everything except the snap-mode strip as the selection-type strip.
  if (cell < 0 || cell >= StripCellCount(strip) || size <= 0) return {};
  const int id = strip == kSnapModeStrip ? kSnapModeCells[cell] : kSelectTypeCells[cell];
  return OwnCommandPicture(id, size, app::IconSet::SmallAlpha);
}

QPixmap StripPicture(int strip, int cell) { return StripPicture(strip, cell, kStripCellSize); }

// Joins the cells of a strip into one row, with cell n starting at n times kStripCellSize. The
// order is that of the id lists, so a cell can be cut out by its number.
QPixmap StripPixmap(int strip) {
  const int cells = StripCellCount(strip);
  if (cells == 0) return {};
  QPixmap pixmap(cells * kStripCellSize, kStripCellSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  for (int cell = 0; cell < cells; ++cell)
    painter.drawPixmap(cell * kStripCellSize, 0, StripPicture(strip, cell));
  return pixmap;
}

// Draws a sample line for a pattern picture number, or returns a null pixmap when the number is
// not in the table. The lengths alternate between drawn and free; as the pen is 1 wide they are
// also pixels, so 102 draws 6 and skips 3.
QPixmap LinePatternPicture(int picture) {
  static const QHash<int, QVector<qreal>> patterns = {
      {kSolidLinePicture, {}},
      {102, {6, 3}},
      {103, {1, 2}},
      {104, {6, 2, 1, 2}},
      {105, {6, 2, 1, 2, 1, 2}},
  };
  auto it = patterns.find(picture);
  if (it == patterns.end()) return {};
  QPixmap pixmap(kPatternPictureWidth, kPatternPictureHeight);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  QPen pen(Qt::black, 1);
  // With square caps each dash would grow by half a pixel at both ends, and the 1 on, 2 off
  // pattern of 103 would become 2 on, 1 off.
  pen.setCapStyle(Qt::FlatCap);
  // An empty list means a solid line and leaves the pen as it is. It differs from a missing
  // number, which has already returned.
  if (!it->isEmpty()) pen.setDashPattern(*it);
  painter.setPen(pen);
  // 8.5 is the middle of pixel row 8, so the line fills that single row.
  painter.drawLine(QPointF(0, 8.5), QPointF(kPatternPictureWidth, 8.5));
  return pixmap;
}

// Maps a pattern kind to its sample: 0 is the solid line, and 1 to 4 become 102 to 105. Other
// kinds, negative ones included, give a null pixmap.
QPixmap LineTypePatternPicture(int pattern_kind) {
  if (pattern_kind == 0) return LinePatternPicture(kSolidLinePicture);
  if (pattern_kind >= 1 && pattern_kind <= 4) return LinePatternPicture(101 + pattern_kind);
  return {};
}
