/*
 * Answers two separate questions about a command from a constant table: whether its menu item is
 * enabled, and whether it may start now. For the menu, the id is looked up by binary search and
 * the rule in its row is judged against a MenuContext. For a start, the caller passes a row and
 * its kind letter is judged against a StartContext; the rule plays no part there. Option commands
 * use neither, only the type number of their record. No state is kept between calls, so an answer
 * is only as current as the context the caller filled in.
 */
#include "app/command_starts.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted by id.
constexpr CommandStart kStarts[] = {
    {32771, "OSELECT", 0, 'O', MenuRule::kObjectSelect, 0},
    {32775, "ZOOM", 0, 'T', MenuRule::kNone, 0},
    {32776, "PAN", 0, 'T', MenuRule::kNone, 0},
    {32777, "ZOOMIN", 0, 'T', MenuRule::kNone, 0},
    {32778, "ZOOMOUT", 0, 'T', MenuRule::kNone, 0},
    {32779, "", 0, '-', MenuRule::k2D, 0},
    {32780, "SETDRAFT", 0, 'O', MenuRule::k2D, 0},
    {32782, "SETGRID", 0, 'T', MenuRule::k2D, 0},
    {32784, "POINT", 0, 'O', MenuRule::kDrawing, 0},
    {32785, "LINE", 0, 'L', MenuRule::k2D, 0},
    {32786, "CIRCLE", 0, 'O', MenuRule::k2D, 0},
    {32787, "ARC", 0, 'O', MenuRule::k2D, 0},
    {32788, "CIRCLEP", 0, 'O', MenuRule::k2D, 0},
    {32789, "ARCP", 0, 'O', MenuRule::k2D, 0},
    {32790, "POLYGON", 0, 'O', MenuRule::k2D, 0},
    {32791, "BOX", 2, 'O', MenuRule::k2D, 0},
    {32792, "PLINE", 0, 'O', MenuRule::k2D, 0},
    {32793, "SPLINE", 0, 'O', MenuRule::k2D, 0},
    {32794, "BEZIER", 0, 'O', MenuRule::k2D, 0},
    {32795, "BOX", 1, 'O', MenuRule::k2D, 0},
    {32796, "WALL", 0, 'O', MenuRule::k2D, 0},
    {32797, "OFFSET", 0, 'O', MenuRule::k2D, 0},
    {32798, "ARROW", 0, 'O', MenuRule::k2D, 0},
    {32799, "LEADER", 0, 'O', MenuRule::k2D, 0},
    {32800, "BREAKL", 0, 'O', MenuRule::k2D, 0},
    {32801, "DIMMESH", 0, 'O', MenuRule::k2D, 0},
    {32802, "DIM", 0, 'O', MenuRule::k2D, 0},
    {32803, "DOOR", 0, 'O', MenuRule::k2D, 0},
    {32804, "DOORSL", 0, 'O', MenuRule::k2D, 0},
    {32805, "TEXT", 0, 'O', MenuRule::k2D, 0},
    {32806, "TMODIFY", 0, 'O', MenuRule::k2D, 0},
    {32807, "TSTORE", 0, 'N', MenuRule::k2D, 0},
    {32808, "T2LINE", 0, 'O', MenuRule::k2D, 0},
    {32809, "textdisp", 0, 'O', MenuRule::kNone, 0},
    {32810, "TEDIT", 0, 'O', MenuRule::k2D, 0},
    {32811, "COUNT", 0, 'O', MenuRule::k2D, 0},
    {32812, "REPLACE", 0, 'O', MenuRule::k2D, 0},
    {32813, "DELA", 0, 'O', MenuRule::kDrawing, 0},
    {32814, "MOVE", 0, 'O', MenuRule::k2D, 0},
    {32815, "COPY", 0, 'O', MenuRule::k2D, 0},
    {32816, "ROTATE", 0, 'O', MenuRule::k2D, 0},
    {32817, "SCALE", 0, 'O', MenuRule::k2D, 0},
    {32818, "MIRROR", 0, 'O', MenuRule::k2D, 0},
    {32819, "STRETCH", 0, 'O', MenuRule::k2D, 0},
    {32820, "CUT", 0, 'O', MenuRule::k2D, 0},
    {32821, "CUT", 1, 'O', MenuRule::k2D, 0},
    {32822, "BREAK", 0, 'O', MenuRule::k2D, 0},
    {32823, "BREAK", 1, 'O', MenuRule::k2D, 0},
    {32824, "UNIFY", 0, 'O', MenuRule::k2D, 0},
    {32825, "JOIN", 0, 'O', MenuRule::k2D, 0},
    {32826, "CHAMFER", 0, 'O', MenuRule::k2D, 0},
    {32827, "TRIM", 0, 'O', MenuRule::k2D, 0},
    {32828, "TWEEZERS", 0, 'O', MenuRule::kDrawing, 0},
    {32829, "PARALLEL", 0, 'O', MenuRule::k2D, 0},
    {32830, "DIVIDE", 0, 'O', MenuRule::k2D, 0},
    {32831, "HATCH", 0, 'O', MenuRule::k2D, 0},
    {32832, "ATRBSET", 0, 'T', MenuRule::kDrawing, 0},
    {32833, "ATRBACT", 0, 'T', MenuRule::kDrawing, 0},
    {32834, "ACHANGE", 0, 'O', MenuRule::kDrawing, 0},
    {32835, "DCHANGE", 0, 'O', MenuRule::kDrawing, 0},
    {32836, "LAYERSET", 0, 'T', MenuRule::kDrawing, 0},
    {32837, "COLORSET", 0, 'T', MenuRule::kDrawing, 0},
    {32840, "LTYPESET", 0, 'T', MenuRule::kDrawing, 0},
    {32841, "WIDTHSET", 0, 'T', MenuRule::kDrawing, 0},
    {32842, "LAYERON", 0, 'T', MenuRule::kDrawing, 0},
    {32843, "LAYERONKEY", 0, 'T', MenuRule::kDrawing, 0},
    {32844, "LAYEROFF", 0, 'T', MenuRule::kDrawing, 0},
    {32845, "LAYEROFFKEY", 0, 'T', MenuRule::kDrawing, 0},
    {32849, "LAYERLOCK", 0, 'T', MenuRule::kDrawing, 0},
    {32850, "LAYERUNLOCK", 0, 'T', MenuRule::kDrawing, 0},
    {32852, "LSTORE", 0, 'O', MenuRule::kDrawing, 0},
    {32879, "SETENV", 0, 'N', MenuRule::kNone, 0},
    {32880, "SCALESET", 0, 'N', MenuRule::kNone, 0},
    {32882, "KEYASSIGN", 0, 'N', MenuRule::kNone, 0},
    {32883, "DIST", 0, 'O', MenuRule::kNone, 0},
    {32913, "MOVE", 1, 'O', MenuRule::k2D, 0},
    {32914, "MOVE", 2, 'O', MenuRule::k2D, 0},
    {32917, "COPY", 1, 'O', MenuRule::k2D, 0},
    {32918, "COPY", 2, 'O', MenuRule::k2D, 0},
    {32919, "STRETCH", 1, 'O', MenuRule::k2D, 0},
    {32920, "STRETCH", 2, 'O', MenuRule::k2D, 0},
    {32921, "CIRCLE", 1, 'O', MenuRule::k2D, 0},
    {32922, "CIRCLE", 3, 'O', MenuRule::k2D, 0},
    {32923, "CIRCLE", 2, 'O', MenuRule::k2D, 0},
    {32924, "ARC", 2, 'O', MenuRule::k2D, 0},
    {32926, "CIRCLEP", 1, 'O', MenuRule::k2D, 0},
    {32927, "ARC", 1, 'O', MenuRule::k2D, 0},
    {32928, "CIRCLEP", 2, 'O', MenuRule::k2D, 0},
    {32929, "CIRCLEP", 3, 'O', MenuRule::k2D, 0},
    {32930, "ARCP", 1, 'O', MenuRule::k2D, 0},
    {32931, "ARCP", 2, 'O', MenuRule::k2D, 0},
    {32953, "HEIGHT", 0, 'O', MenuRule::k3D, 0},
    {32957, "VIEWSTORE", 0, 'T', MenuRule::kNone, 0},
    {32961, "BLOCK", 0, 'O', MenuRule::kDrawing, 0},
    {32962, "BINSERT", 0, 'O', MenuRule::kDrawing, 0},
    {32963, "BEXPLODE", 0, 'O', MenuRule::kDrawing, 0},
    {32964, "BLIST", 0, 'O', MenuRule::kDrawing, 0},
    {32967, "", 0, '-', MenuRule::kDrawing, 0},
    {32968, "PRANGE", 0, 'O', MenuRule::k2D, 0},
    {32970, "PACKAGE", 0, 'O', MenuRule::kDrawing, 0},
    {32971, "UNPACKAGE", 0, 'O', MenuRule::kDrawing, 0},
    {32972, "MAKEPLINE", 0, 'O', MenuRule::kDrawing, 0},
    {32973, "P2LINE", 0, 'O', MenuRule::kDrawing, 0},
    {32974, "SHADOW", 1, 'O', MenuRule::kShadow, 0},
    {32975, "SHADOW", 0, 'O', MenuRule::kShadow, 0},
    {32977, "PMOVE", 0, 'O', MenuRule::kNone, 0},
    {32978, "PINSERT", 0, 'O', MenuRule::kNone, 0},
    {32979, "PMOVE", 2, 'O', MenuRule::kNone, 0},
    {32980, "PDIVIDE", 1, 'O', MenuRule::kNone, 0},
    {32981, "PMOVEL", 0, 'O', MenuRule::kNone, 0},
    {32982, "POPEN", 1, 'O', MenuRule::kNone, 0},
    {32983, "POPEN", 0, 'O', MenuRule::kNone, 0},
    {32984, "PJOIN", 0, 'O', MenuRule::kNone, 0},
    {32987, "SUM", 0, 'O', MenuRule::k2D, 0},
    {32988, "OVERLAY", 0, 'O', MenuRule::kDrawing, 0},
    {32997, "PMOVE", 1, 'O', MenuRule::kNone, 0},
    {32999, "PDIVIDE", 0, 'O', MenuRule::kNone, 0},
    {33000, "C2LINE", 0, 'O', MenuRule::k2D, 0},
    {33001, "numtext", 0, 'O', MenuRule::kNone, 0},
    {33002, "PSTRETCH", 0, 'O', MenuRule::kNone, 0},
    {33003, "BROWSE", 0, 'N', MenuRule::kNone, 0},
    {33004, "JUMP", 0, 'N', MenuRule::k2D, 0},
    {33005, "MOVEPAPER", 0, 'O', MenuRule::kNone, 0},
    {33006, "ORIGIN", 0, 'O', MenuRule::kNone, 0},
    {33007, "DIGITIZE", 0, 'O', MenuRule::k2D, 0},
    {33018, "PAINT", 0, 'O', MenuRule::k2D, 0},
    {33020, "ATRBLIST", 0, 'T', MenuRule::kDrawing, 0},
    {33021, "PROPERTYD", 0, 'O', MenuRule::kNone, 0},
    {33022, "PROPERTY", 0, 'O', MenuRule::kDrawing, 0},
    {33023, "BOX", 0, 'O', MenuRule::k2D, 0},
    {33036, "", 0, '-', MenuRule::k3D, 0},
    {33037, "", 0, '-', MenuRule::k3D, 0},
    {33038, "", 0, '-', MenuRule::k3D, 0},
    {33039, "", 0, '-', MenuRule::k3D, 0},
    {33040, "", 0, '-', MenuRule::k3D, 0},
    {33041, "", 0, '-', MenuRule::k3D, 0},
    {33042, "STAIR", 0, 'O', MenuRule::k2D, 0},
    {33043, "LPREVIEW", 0, 'O', MenuRule::kDrawing, 0},
    {33045, "C2ARC", 0, 'O', MenuRule::k2D, 0},
    {33051, "AIMPORT", 0, 'O', MenuRule::kDrawing, 0},
    {33052, "PACKDATA", 0, 'O', MenuRule::kNone, 0},
    {33074, "HIDE", 0, 'V', MenuRule::k3D, 0},
    {33088, "CUBE", 0, 'O', MenuRule::k3D, 0},
    {33089, "CYLINDER", 0, 'O', MenuRule::k3D, 0},
    {33090, "CONE", 0, 'O', MenuRule::k3D, 0},
    {33091, "SPHERE", 0, 'O', MenuRule::k3D, 0},
    {33092, "SPHERE", 1, 'O', MenuRule::k3D, 33091},
    {33093, "WALL3D", 0, 'O', MenuRule::k3D, 0},
    {33094, "FLOOR", 0, 'O', MenuRule::k3D, 0},
    {33095, "COLUMN3D", 0, 'O', MenuRule::k3D, 0},
    {33096, "EXTRUDE", 0, 'O', MenuRule::k3D, 0},
    {33097, "WAKEUP", 0, 'O', MenuRule::k3D, 0},
    {33098, "REVOLVE", 0, 'O', MenuRule::k3D, 0},
    {33099, "SKIN", 0, 'O', MenuRule::k3D, 0},
    {33128, "COPYPASTE", 0, 'O', MenuRule::kDrawing, 0},
    {33130, "CUSHATCH", 0, 'O', MenuRule::k2D, 0},
    {33133, "", 0, '-', MenuRule::k3D, 0},
    {33135, "GRIDORG", 0, 'T', MenuRule::k3D, 0},
    {33140, "LINE3", 0, 'L', MenuRule::k3D, 0},
    {33141, "CIRCLEP3D", 0, 'O', MenuRule::k3D, 0},
    {33142, "ARCP3D", 0, 'O', MenuRule::k3D, 0},
    {33143, "3DPLINE", 0, 'O', MenuRule::k3D, 0},
    {33144, "POLYGON3D", 0, 'O', MenuRule::k3D, 0},
    {33145, "BOX3D", 0, 'O', MenuRule::k3D, 0},
    {33146, "MOVE3D", 0, 'O', MenuRule::k3D, 0},
    {33147, "COPY3D", 0, 'O', MenuRule::k3D, 0},
    {33148, "ROTATE3D", 0, 'O', MenuRule::k3D, 0},
    {33149, "SCALE3D", 0, 'O', MenuRule::k3D, 0},
    {33150, "MIRROR3D", 0, 'O', MenuRule::k3D, 0},
    {33151, "STRETCH3D", 0, 'O', MenuRule::k3D, 0},
    {33152, "MAKEHOLE", 0, 'O', MenuRule::k3D, 0},
    {33153, "BREAKHOLE", 0, 'O', MenuRule::k3D, 0},
    {33154, "PEDIT", 0, 'O', MenuRule::kDrawing, 0},
    {33155, "MACRORUN", 0, 'O', MenuRule::kNone, 0},
    {33157, "HOLE", 0, 'O', MenuRule::k3D, 0},
    {33158, "CUT3D", 0, 'O', MenuRule::k3D, 0},
    {33159, "REVERSE", 0, 'O', MenuRule::k3D, 0},
    {33160, "PIPE", 0, 'O', MenuRule::k3D, 0},
    {33167, "SETWP", 0, 'T', MenuRule::k3D, 0},
    {33174, "USERPROFILE", 0, 'N', MenuRule::kNone, 0},
    {33175, "C3DTO2D", 0, 'O', MenuRule::kDrawing, 0},
    {33176, "C2DTO3D", 0, 'O', MenuRule::kDrawing, 0},
    {33193, "", 0, 'O', MenuRule::k3D, 0},
    {33194, "", 0, '-', MenuRule::k3D, 0},
    {33195, "", 0, '-', MenuRule::k3D, 0},
    {33209, "PARALLEL3D", 0, 'O', MenuRule::k3D, 0},
    {33210, "DIVIDE3D", 0, 'O', MenuRule::k3D, 0},
    {33213, "FOG", 0, 'R', MenuRule::k3D, 0},
    {33220, "LIGHTSET", 0, 'R', MenuRule::k3D, 0},
    {33221, "LIGHTPROPERTY", 0, 'R', MenuRule::k3D, 0},
    {33222, "MATERIALPROPERTY", 0, 'R', MenuRule::k3D, 0},
    {33223, "MATERIALTABLE", 0, 'R', MenuRule::k3D, 0},
    {33225, "LIGHTTABLE", 0, 'R', MenuRule::k3D, 0},
    {33226, "LIGHTLIBRARY", 0, 'R', MenuRule::k3D, 0},
    {33227, "MATERIALLIBRARY", 0, 'R', MenuRule::k3D, 0},
    {33228, "CAMERA", 0, 'R', MenuRule::k3D, 0},
    {33252, "RSET", 0, 'R', MenuRule::k3D, 0},
    {33256, "BACKGROUND", 0, 'R', MenuRule::k3D, 0},
    {33257, "", 0, 'O', MenuRule::k3D, 0},
    {33258, "", 0, 'O', MenuRule::k3D, 0},
    {33262, "ZBUFPART", 0, 'T', MenuRule::k3D, 0},
    {33263, "", 0, '-', MenuRule::k3D, 0},
    {33264, "TRIDIV", 0, 'O', MenuRule::k3D, 0},
    {33266, "RAYTRACESECTION", 0, 'R', MenuRule::k3D, 0},
    {33267, "", 0, 'O', MenuRule::k3D, 0},
    {33268, "", 0, 'O', MenuRule::k3D, 0},
    {33273, "MINTER", 0, 'O', MenuRule::k3D, 0},
    {33275, "ILFACE", 0, 'O', MenuRule::k3D, 0},
    {33277, "CHANGELP", 0, 'T', MenuRule::kNone, 0},
    {33279, "TEDIT", 1, 'O', MenuRule::k2D, 32810},
    {33280, "TEDIT", 2, 'O', MenuRule::k2D, 32810},
    {33281, "TEDIT", 3, 'O', MenuRule::k2D, 32810},
    {33282, "DELA", 1, 'O', MenuRule::kDrawing, 32813},
    {33283, "DELA", 2, 'O', MenuRule::k2D, 32813},
    {33284, "DELA", 3, 'O', MenuRule::k2D, 32813},
    {33287, "ELLIPSE", 0, 'O', MenuRule::k2D, 0},
    {33288, "ELLIPSE", 10, 'O', MenuRule::k2D, 0},
    {33289, "ELLIPSE", 1, 'O', MenuRule::k2D, 0},
    {33290, "ELLIPSE", 2, 'O', MenuRule::k2D, 0},
    {33291, "ELLIPSE", 3, 'O', MenuRule::k2D, 0},
    {33292, "ELLIPSE", 11, 'O', MenuRule::k2D, 0},
    {33293, "ELLIPSE", 12, 'O', MenuRule::k2D, 0},
    {33294, "ELLIPSE", 13, 'O', MenuRule::k2D, 0},
    {33297, "SINSERT", 0, 'O', MenuRule::kDrawing, 0},
    {33298, "TANLINE", 0, 'O', MenuRule::k2D, 0},
    {33299, "TANLINE", 1, 'O', MenuRule::k2D, 0},
    {33300, "TANLINE", 2, 'O', MenuRule::k2D, 0},
    {33301, "TANLINE", 3, 'O', MenuRule::k2D, 0},
    {33302, "TANCIRCLE", 0, 'O', MenuRule::kNone, 0},
    {33303, "TANCIRCLE", 1, 'O', MenuRule::k2D, 0},
    {33304, "TANCIRCLE", 3, 'O', MenuRule::k2D, 0},
    {33305, "TANCIRCLE", 2, 'O', MenuRule::k2D, 0},
    {33306, "ARC", 3, 'O', MenuRule::k2D, 0},
    {33307, "ARC", 4, 'O', MenuRule::k2D, 0},
    {33308, "CIRCLE", 5, 'O', MenuRule::k2D, 0},
    {33310, "IINSERT", 0, 'O', MenuRule::kDrawing, 0},
    {33311, "COMPSAVE", 0, 'N', MenuRule::kDrawing, 0},
    {33312, "EXTRLOAD", 0, 'N', MenuRule::kNone, 0},
    {33314, "ANIMATE", 0, 'V', MenuRule::kDrawing, 0},
    {33319, "ADMASTER", 0, 'N', MenuRule::kDrawing, 0},
    {33320, "ADCOUNT", 0, 'N', MenuRule::kDrawing, 0},
    {33337, "LAYERLIGHT", 0, 'T', MenuRule::kDrawing, 0},
    {33338, "UNLOCKLAYER", 0, 'T', MenuRule::kDrawing, 0},
    {33342, "SAVEIMAGE", 0, 'O', MenuRule::k2D, 0},
    {33343, "EXPLODE", 0, 'O', MenuRule::kDrawing, 0},
    {33346, "SEXPLODE", 0, 'O', MenuRule::kDrawing, 0},
    {33350, "SHADOW", 2, 'O', MenuRule::kShadow, 0},
    {33354, "TEDIT", 4, 'O', MenuRule::k2D, 32810},
    {33355, "TEDIT", 5, 'O', MenuRule::k2D, 32810},
    {33356, "TEDIT", 6, 'O', MenuRule::k2D, 32810},
    {33357, "CIRCLE", 4, 'O', MenuRule::k2D, 0},
    {33359, "CIRCLE", 6, 'O', MenuRule::k2D, 0},
    {33361, "PERSS", 0, 'O', MenuRule::kDrawing, 0},
    {57602, "", 0, '-', MenuRule::kDrawing, 0},
    {57603, "", 0, '-', MenuRule::kDrawing, 0},
    {57604, "", 0, '-', MenuRule::kDrawing, 0},
    {57607, "", 0, '-', MenuRule::kDrawing, 0},
    {57609, "", 0, '-', MenuRule::kDrawing, 0},
    {57611, "", 0, '-', MenuRule::kDrawing, 0},
    {57632, "editclear", 0, 'C', MenuRule::kNone, 0},
    {57634, "OCOPY", 0, 'C', MenuRule::kAlways, 0},
    {57635, "OCOPY", 0, 'C', MenuRule::kAlways, 0},
    {57637, "OPASTE", 0, 'O', MenuRule::kPaste, 0},
    {57639, "", 0, '-', MenuRule::kPaste, 0},
    {57856, "", 0, '-', MenuRule::kNever, 0},
};

}  // namespace

// The pointer refers to a constant row that lives as long as the program, so a caller may keep it
// and has nothing to free. Null means that the table has no row for the id, and has to be tested
// before the row is read.
const CommandStart* FindCommandStart(int id) {
  // The search depends on the ascending id order of kStarts. A row inserted out of order still
  // compiles, but its own id or a neighbour's may then no longer be found. lower_bound gives the
  // first row whose id is not below the key, so if an id were entered twice only the first of its
  // rows would count.
  const auto* it = std::lower_bound(std::begin(kStarts), std::end(kStarts), id,
                                    [](const CommandStart& row, int key) { return row.id < key; });
  // The search also stops on a row when the id is absent, so the id is compared once more: 32781
  // lands on the row of 32782 and gives null. The end test has to come first, because an id above
  // the last row, such as 60000, leaves no row to read.
  return it != std::end(kStarts) && it->id == id ? it : nullptr;
}

// Judges a rule by the context alone, without knowing which id it belongs to. Changing a case here
// therefore changes every menu item whose row names that rule.
bool MenuRuleEnabled(MenuRule rule, const MenuContext& c) {
  // A drawing being ray traced counts as no drawing, which greys the items of all rules built on
  // this value at once. kObjectSelect does not use it and so stays independent of ray tracing.
  const bool drawing = c.has_drawing && !c.ray_tracing;
  switch (rule) {
    // Both give true here but are not interchangeable in the table: MenuItemEnabled answers
    // nullopt for kNone before it gets this far, and a definite true for kAlways.
    case MenuRule::kNone:
    case MenuRule::kAlways:
      return true;
    case MenuRule::kDrawing:
      return drawing;
    case MenuRule::k2D:
      // use_3d 3 rules out 2D editing whatever the mode, and use_3d 1 leaves the choice to
      // mode_3d. So 1 with mode 0 goes on to the drawing test, 1 with mode 2 gives false, and for
      // 0 or 2 the mode is not looked at.
      if (c.use_3d == 3 || (c.use_3d == 1 && c.mode_3d != 0)) return false;
      return drawing;
    case MenuRule::k3D:
      // The counterpart of the k2D test, with use_3d 0 in place of 3 and the mode test reversed.
      // With use_3d 1 exactly one of the two rules can pass; with 2 both pass and only the drawing
      // test is left.
      if (c.use_3d == 0 || (c.use_3d == 1 && c.mode_3d == 0)) return false;
      return drawing;
    case MenuRule::kObjectSelect:
      // This looks at the view and not at has_drawing, so the caller has to set has_drawing_view
      // and projection correctly. A context left at its defaults has projection 0, the plan, but
      // still gives false because has_drawing_view is false.
      return c.has_drawing_view && c.projection == 0;
    case MenuRule::kShadow:
      return c.shadow_available && drawing;
    case MenuRule::kPaste:
      // Something to paste is not enough by itself: with paste_available true and a ray trace
      // running, the item is still greyed.
      return c.paste_available && drawing;
    case MenuRule::kNever:
      return false;
  }
  // Every case above returns, so this line is reached only by a value that matches none of them.
  // Such a rule leaves the item enabled, and an enumerator added without a case would behave the
  // same way.
  return true;
}

// There are three outcomes, so a caller must tell an empty result from one that holds false.
// Testing the optional itself in a condition only asks whether it holds a value: an item that is
// to be greyed holds false and would still pass such a test.
std::optional<bool> MenuItemEnabled(int id, const MenuContext& context) {
  const CommandStart* start = FindCommandStart(id);
  // An id without a row and a row with kNone are treated alike. ZOOM (32775) gives nullopt, 57634
  // gives true through kAlways, and 57856 gives false through kNever. The null test stands first
  // because the rule is read through the pointer.
  if (!start || start->rule == MenuRule::kNone) return std::nullopt;
  return MenuRuleEnabled(start->rule, context);
}

// Reads only use_3d and mode_3d from the context. Whether a drawing is open or being ray traced
// does not change the answer, unlike with the k2D and k3D rules.
bool OptionCommandItemEnabled(int type, const MenuContext& context) {
  // These two flags repeat the conditions of the k2D and k3D cases in MenuRuleEnabled, so a change
  // to what the settings mean has to be made in both places. At most one flag is true: use_3d 1
  // with mode 0 sets editing_2d, 1 with any other mode sets editing_3d, and use_3d 2 sets neither.
  const bool editing_3d = context.use_3d == 3 || (context.use_3d == 1 && context.mode_3d != 0);
  const bool editing_2d = context.use_3d == 0 || (context.use_3d == 1 && context.mode_3d == 0);
  // Each type is blocked by the opposite state instead of requiring its own, which matters when
  // neither flag is set: with use_3d 2, types 0, 2 and 3 are all enabled. With use_3d 1 and mode
  // 0, types 0 and 2 give true and type 3 gives false.
  if (type == 0 || type == 2) return !editing_3d;
  if (type == 3) return !editing_2d;
  return true;
}

// The tests run in order and the first that fails gives the reason. The greying rule is not
// consulted: CUBE (33088) has the k3D rule but kind 'O', so with a view and a document it gets
// kNone here even while 2D editing is set.
StartRefusal CheckCommandStart(const CommandStart& start, const StartContext& c) {
  // This has to come before the drawing test, or SETENV and the other 'N' commands would be
  // refused whenever no drawing is open. For '-' the result only means that there is no objection
  // from this check; those rows have an empty keyword and so name no command to start.
  if (start.kind == 'N' || start.kind == '-') return StartRefusal::kNone;
  // One of the two missing is enough to refuse. The tests below can then take the projection and
  // the ray tracing flag as those of an existing view and document.
  if (!c.has_view || !c.has_document) return StartRefusal::kNoDrawing;
  // A row has a single kind letter, so at most one of this test and the next two can apply and
  // their order does not affect the result. In the table this one concerns LINE and LINE3.
  if (start.kind == 'L' && !c.idle_select) return StartRefusal::kIdleDraws;
  // HIDE and ANIMATE have this kind. The rule of ANIMATE is kDrawing, which does not look at the
  // projection, so its item can be enabled in the plan view and the start is then refused here.
  if (start.kind == 'V' && c.projection == 0) return StartRefusal::kPlanView;
  // A running ray trace stops only this kind here; for the others it shows only in the greying of
  // their menu items.
  if (start.kind == 'R' && c.ray_tracing) return StartRefusal::kRayTracing;
  // The kinds 'O', 'C' and 'T' end here once a drawing is present, as does any letter not tested
  // above.
  return StartRefusal::kNone;
}
