/* Option commands: the contract between the program and a command plug-in.
 *
 * A plug-in is a shared object that exports
 *  - exactly one info block whose symbol names its generation:
 *    VelOptCmd120, VelOptCmd130, VelOptCmd200 or VelOptCmd300
 *    (ORV_OPTCMD_PLUGIN below writes it); the program reads it from the
 *    file without loading it, so it must be plain constant data;
 *  - OrvOptCmdCreate, OrvOptCmdInvoke and OrvOptCmdDestroy.
 * The program calls `OrvOptCmdInvoke(instance, method, args, n)` with the
 * method numbers below; the plug-in calls back through `host->fire(host,
 * dispid, args, n)`. Every argument is passed by reference. Strings are
 * zero-terminated UTF-8 allocated by the program: to replace one, free it
 * with `host->free_string` and store what `host->new_string` returns.
 *
 * Argument lists: each event's comment names its arguments in order,
 * argument 1 being args[0]; "R8 x, y, z" is three R8 arguments in a row,
 * "I4 x6" six I4 arguments, "(out)" an argument the program writes.
 *
 * The layout is fixed for 64-bit programs; C99 and C++ both compile it.
 * README.md beside this file builds, installs and runs a plug-in. */
#ifndef ORV_OPTCMD_H
#define ORV_OPTCMD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORV_OPTCMD_TEXT_BYTES 256
#define ORV_OPTCMD_INFO_MAGIC 0x444D434FU /* "OCMD" */

/* Fixed-size UTF-8 texts, each zero-terminated inside its field. */
typedef struct OrvOptCmdInfo {
  uint32_t magic;      /* ORV_OPTCMD_INFO_MAGIC */
  uint32_t size;       /* sizeof(OrvOptCmdInfo) */
  char prog_id[ORV_OPTCMD_TEXT_BYTES]; /* ends with the generation's name */
  char name[ORV_OPTCMD_TEXT_BYTES];
  char caption[ORV_OPTCMD_TEXT_BYTES];
  char company[ORV_OPTCMD_TEXT_BYTES];
  char version[ORV_OPTCMD_TEXT_BYTES];
  char product[ORV_OPTCMD_TEXT_BYTES];
} OrvOptCmdInfo;

/* Argument types (the numbers of the matching variant types). */
enum {
  ORV_OPTCMD_I2 = 2,   /* int16_t*  */
  ORV_OPTCMD_I4 = 3,   /* int32_t*  */
  ORV_OPTCMD_R8 = 5,   /* double*   */
  ORV_OPTCMD_STR = 8   /* char** : program-allocated UTF-8 */
};

typedef struct OrvOptCmdArg {
  int32_t type;
  int32_t reserved; /* 0 */
  void* value;
} OrvOptCmdArg;

/* What `fire` returns. All but DONE leave everything unchanged. */
enum {
  ORV_OPTCMD_DONE = 0,
  ORV_OPTCMD_UNKNOWN_EVENT = 1,
  ORV_OPTCMD_WRONG_ARGUMENTS = 2,  /* count or types differ from the event's */
  ORV_OPTCMD_REFUSED = 3,          /* a value is out of range or not valid UTF-8 */
  ORV_OPTCMD_NOTHING_BOUND = 4     /* the drawing or view the event needs is missing */
};

/* Methods the program invokes. */
enum {
  ORV_OPTCMD_CREATED = 0x60030000,
  ORV_OPTCMD_SELECTION_DONE = 0x60030001,
  ORV_OPTCMD_POINT = 0x60030002,
  ORV_OPTCMD_RUBBER_BAND = 0x60030003,
  ORV_OPTCMD_INPUT_DONE = 0x60030005,
  ORV_OPTCMD_EXIT = 0x60030006,
  ORV_OPTCMD_LBUTTON_DOWN = 0x60030007,
  ORV_OPTCMD_LBUTTON_DBLCLK = 0x60030008,
  ORV_OPTCMD_LBUTTON_UP = 0x60030009,
  ORV_OPTCMD_MBUTTON_DOWN = 0x6003000A,
  ORV_OPTCMD_MBUTTON_DBLCLK = 0x6003000B,
  ORV_OPTCMD_MBUTTON_UP = 0x6003000C,
  ORV_OPTCMD_RBUTTON_DOWN = 0x6003000D,
  ORV_OPTCMD_RBUTTON_DBLCLK = 0x6003000E,
  ORV_OPTCMD_RBUTTON_UP = 0x6003000F,
  ORV_OPTCMD_MOUSE_MOVE = 0x60030010,
  ORV_OPTCMD_MOUSE_WHEEL = 0x60030011,
  ORV_OPTCMD_CHAR = 0x60030012,
  ORV_OPTCMD_KEY_DOWN = 0x60030013,
  ORV_OPTCMD_KEY_UP = 0x60030014,
  ORV_OPTCMD_SYS_KEY_DOWN = 0x60030015,
  ORV_OPTCMD_SYS_KEY_UP = 0x60030016,
  ORV_OPTCMD_RESUME = 0x60030017,
  ORV_OPTCMD_RUBBER_BAND_ALL = 0x60030018
};

#define ORV_OPTCMD_PRIMITIVE_ARGUMENTS 58

/* Events the plug-in fires (more follow with later versions of this file). */
enum {
  ORV_OPTCMD_EVENT_END_RUN = 1, /* no arguments: the run ends after the outermost call returns */
  /* Requests answered later through ORV_OPTCMD_SELECTION_DONE and
   * ORV_OPTCMD_INPUT_DONE (at once, cancelled, without a drawing). */
  ORV_OPTCMD_EVENT_REQUEST_SELECTION = 2,
  ORV_OPTCMD_EVENT_CLEAR_DRAG_IMAGE = 4,
  ORV_OPTCMD_EVENT_DEBUG_LINE = 223,     /* STR: to the debug log or the Debug Print window */
  ORV_OPTCMD_EVENT_REQUEST_POINTS = 235, /* I4 count, I2 kind (non-zero: 1) */
  /* The view's drafter and projection, its turns and constraints. */
  /* R8 x6, I2, I2 beside the step's anchors, I2 Ctrl clicks turn the drag image */
  ORV_OPTCMD_EVENT_SET_REQUEST_EXTRAS = 263,
  ORV_OPTCMD_EVENT_GET_STEP_COORDINATES = 264, /* R8 x14 (out): values 1-4, 7, 10, 13, 16-22 */
  ORV_OPTCMD_EVENT_BUSY_CURSOR = 300,         /* I2: 1 up, else down; the run's end takes all down */
  ORV_OPTCMD_EVENT_GET_STEP_RESULT = 318,      /* as ORV_OPTCMD_POINT's arguments, all out */
  ORV_OPTCMD_EVENT_IS_DRAFTER_ON = 182,     /* I2 (out) */
  ORV_OPTCMD_EVENT_IGNORED_184 = 184,
  ORV_OPTCMD_EVENT_IGNORED_185 = 185,
  ORV_OPTCMD_EVENT_GET_DRAFTER_ANGLE = 186, /* R8 degrees (out) */
  ORV_OPTCMD_EVENT_GET_PROJECTION = 188,    /* I4 (out) */
  ORV_OPTCMD_EVENT_ROTATE_TO_VIEW = 190,    /* x, y, x (out), y (out) */
  ORV_OPTCMD_EVENT_ROTATE_TO_WORLD = 191,
  ORV_OPTCMD_EVENT_IGNORED_192 = 192,
  ORV_OPTCMD_EVENT_CONSTRAIN_ORTHO = 193,   /* x1, y1, x2, y2, x (out), y (out) */
  ORV_OPTCMD_EVENT_CONSTRAIN_45 = 194,
  /* The view's display state (outputs unless said), on the view alone. */
  ORV_OPTCMD_EVENT_GET_VIEW_WINDOW = 168,         /* R8 x4: left, top, right, bottom */
  ORV_OPTCMD_EVENT_GET_CLIENT_RECT = 169,         /* R8 x4 pixels: left, bottom, right, top */
  ORV_OPTCMD_EVENT_GET_CLIENT_RECT_TAIL = 170,    /* R8: always 0 */
  ORV_OPTCMD_EVENT_GET_VIEW_SCALE = 171,          /* R8 x2: pixels per drawing unit */
  ORV_OPTCMD_EVENT_GET_VIEW_INVERSE_SCALE = 172,  /* R8 x2: drawing units per pixel */
  ORV_OPTCMD_EVENT_GET_PAPER_WINDOW = 173,        /* R8 x4: min x, min y, max x, max y */
  ORV_OPTCMD_EVENT_GET_GRID_PITCH = 174,          /* R8 x2 */
  ORV_OPTCMD_EVENT_SET_GRID_PITCH = 175,          /* R8 x2 (no repaint) */
  ORV_OPTCMD_EVENT_GET_GRID_ORIGIN = 176,         /* R8 x2 */
  ORV_OPTCMD_EVENT_SET_GRID_ORIGIN = 177,         /* R8 x2 (no repaint) */
  ORV_OPTCMD_EVENT_GET_GRID_COLOUR = 178,         /* I4: the grid colour setting */
  ORV_OPTCMD_EVENT_SET_GRID_COLOUR = 179,         /* I4: the view's and the setting */
  ORV_OPTCMD_EVENT_IS_GRID_SHOWN = 180,           /* I2 */
  ORV_OPTCMD_EVENT_SHOW_GRID = 181,               /* I2 (stored as given; no repaint) */
  ORV_OPTCMD_EVENT_SWITCH_DRAFTER = 183,          /* I2 on */
  ORV_OPTCMD_EVENT_SET_DRAFTER_ANGLE = 187,       /* R8 degrees */
  ORV_OPTCMD_EVENT_SET_PROJECTION = 189,          /* I4 kind (no recomputation, no repaint) */
  /* The view's searches: an index or -1 in the last argument. */
  ORV_OPTCMD_EVENT_PICK_ENTITY_ALL = 195,     /* x, y, I4 state, I4 lock, I2 tolerance flag, I4 start, I4 */
  ORV_OPTCMD_EVENT_FIND_NEAREST_ENTITY = 196, /* I4 first, x, y, I4, I4, I2, I4 as 195, I4 */
  ORV_OPTCMD_EVENT_PICK_ENTITY_IN_VIEW = 316, /* as 195 with an I2 not read before the answer */
  ORV_OPTCMD_EVENT_SCAN_NEAREST_ENTITY = 317, /* as 196 with an I2 expansion mask before the answer */
  /* Input steps: posted (3, answered through ORV_OPTCMD_POINT)
   * or run at once (221); and a selection run at once (222). */
  ORV_OPTCMD_EVENT_POST_INPUT_STEP = 3, /* STR prompt, I2 point entry, I2 drag, I4 x12, R8 x6, I2 x3 */
  ORV_OPTCMD_EVENT_RUN_INPUT_STEP = 221, /* as 3 */
  ORV_OPTCMD_EVENT_SELECT_NOW = 222,     /* I4 first (out), I4 count (out), I2 result (out) */
  /* Dialogs: the chosen number or -1 in the last I4. */
  ORV_OPTCMD_EVENT_PICK_LAYER = 230,     /* I4 x, I4 y, I4 (out) */
  ORV_OPTCMD_EVENT_PICK_COLOUR = 231,    /* I4 x, I4 y, I4 extended (1), I4 custom colour, I4 (out) */
  ORV_OPTCMD_EVENT_PICK_LINE_TYPE = 232, /* I4 x, I4 y, I4 (out) */
  ORV_OPTCMD_EVENT_PICK_WIDTH = 233,     /* I4 x, I4 y, I4 (out) */
  /* I4 x6, R8 x2, I4 x2, STR name, I2 number (all out; -1 when nothing was chosen) */
  ORV_OPTCMD_EVENT_CHOOSE_ATTRIBUTE_SET = 234,
  /* I2 result (out), R8 x5, I2 x21, STR face, I4 (out) 1 on OK: then the others hold the style */
  ORV_OPTCMD_EVENT_EDIT_TEXT_SIZE = 236,
  /* Settings, the drawing's setup, its current attributes and its tables.
   * Arguments in the order of the program's table; IGNORED_ events are
   * accepted and do nothing. */
  ORV_OPTCMD_EVENT_GET_PROGRAM_DRIVE = 5,
  ORV_OPTCMD_EVENT_SET_PROGRAM_DRIVE = 6,
  ORV_OPTCMD_EVENT_GET_PROGRAM_PATH = 7,
  ORV_OPTCMD_EVENT_SET_PROGRAM_PATH = 8,
  ORV_OPTCMD_EVENT_GET_BACK_COLOR = 9,
  ORV_OPTCMD_EVENT_SET_BACK_COLOR = 10,
  ORV_OPTCMD_EVENT_GET_HIGHLIGHT_COLOR = 11,
  ORV_OPTCMD_EVENT_SET_HIGHLIGHT_COLOR = 12,
  ORV_OPTCMD_EVENT_GET_CTRL_COLOR = 13,
  ORV_OPTCMD_EVENT_SET_CTRL_COLOR = 14,
  ORV_OPTCMD_EVENT_GET_CURSOR_COLOR = 15,
  ORV_OPTCMD_EVENT_SET_CURSOR_COLOR = 16,
  ORV_OPTCMD_EVENT_GET_SNAP_MODE = 17,
  ORV_OPTCMD_EVENT_SET_SNAP_MODE = 18,
  ORV_OPTCMD_EVENT_GET_SEARCH_DOT = 19,
  ORV_OPTCMD_EVENT_SET_SEARCH_DOT = 20,
  ORV_OPTCMD_EVENT_GET_DRAW_CTRL_BOX_ALL = 21,
  ORV_OPTCMD_EVENT_SET_DRAW_CTRL_BOX_ALL = 22,
  ORV_OPTCMD_EVENT_GET_ESC_CHECK = 23,
  ORV_OPTCMD_EVENT_SET_ESC_CHECK = 24,
  ORV_OPTCMD_EVENT_GET_USE_BIG_ICON = 25,
  ORV_OPTCMD_EVENT_SET_USE_BIG_ICON = 26,
  ORV_OPTCMD_EVENT_GET_ENABLE_FONT_WIDTH = 27,
  ORV_OPTCMD_EVENT_SET_ENABLE_FONT_WIDTH = 28,
  ORV_OPTCMD_EVENT_GET_IDLE_SELECT = 29,
  ORV_OPTCMD_EVENT_SET_IDLE_SELECT = 30,
  ORV_OPTCMD_EVENT_GET_RBUTTON_POPUP_MENU = 31,
  ORV_OPTCMD_EVENT_SET_RBUTTON_POPUP_MENU = 32,
  ORV_OPTCMD_EVENT_GET_MULTI_SELECT_IN_COMMAND = 33,
  ORV_OPTCMD_EVENT_SET_MULTI_SELECT_IN_COMMAND = 34,
  ORV_OPTCMD_EVENT_GET_KEEP_SELECTION = 35,
  ORV_OPTCMD_EVENT_SET_KEEP_SELECTION = 36,
  ORV_OPTCMD_EVENT_GET_HIGHLIGHT = 37,
  ORV_OPTCMD_EVENT_SET_HIGHLIGHT = 38,
  ORV_OPTCMD_EVENT_GET_INIT_DRAWING = 39,
  ORV_OPTCMD_EVENT_SET_INIT_DRAWING = 40,
  ORV_OPTCMD_EVENT_GET_SELECT_TYPE = 41,
  ORV_OPTCMD_EVENT_SET_SELECT_TYPE = 42,
  ORV_OPTCMD_EVENT_IGNORED_43 = 43,
  ORV_OPTCMD_EVENT_IGNORED_44 = 44,
  ORV_OPTCMD_EVENT_IGNORED_45 = 45,
  ORV_OPTCMD_EVENT_IGNORED_46 = 46,
  ORV_OPTCMD_EVENT_GET_LAST_SELECTION_WINDOW = 47,
  ORV_OPTCMD_EVENT_IGNORED_48 = 48,
  ORV_OPTCMD_EVENT_GET_DRAWING_SCALE = 49,
  ORV_OPTCMD_EVENT_SET_DRAWING_SCALE = 50,
  ORV_OPTCMD_EVENT_GET_PAPER_TYPE = 51,
  ORV_OPTCMD_EVENT_SET_PAPER_TYPE = 52,
  ORV_OPTCMD_EVENT_GET_PAPER_DIRECTION = 53,
  ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION = 54,
  ORV_OPTCMD_EVENT_GET_PAPER_SIZE = 55,
  ORV_OPTCMD_EVENT_SET_PAPER_SIZE = 56,
  ORV_OPTCMD_EVENT_IGNORED_57 = 57,
  ORV_OPTCMD_EVENT_IGNORED_58 = 58,
  ORV_OPTCMD_EVENT_GET_PAPER_ORIGIN = 59,
  ORV_OPTCMD_EVENT_SET_PAPER_ORIGIN = 60,
  ORV_OPTCMD_EVENT_IGNORED_61 = 61,
  ORV_OPTCMD_EVENT_IGNORED_62 = 62,
  ORV_OPTCMD_EVENT_GET_UNIT_FACTOR = 63,
  ORV_OPTCMD_EVENT_SET_UNIT_FACTOR = 64,
  ORV_OPTCMD_EVENT_GET_FRAME_LINE_TYPE = 65, /* the paper frame's pen style 0-4 */
  ORV_OPTCMD_EVENT_SET_FRAME_LINE_TYPE = 66,
  ORV_OPTCMD_EVENT_GET_FRAME_LINE_WIDTH = 67,
  ORV_OPTCMD_EVENT_SET_FRAME_LINE_WIDTH = 68,
  ORV_OPTCMD_EVENT_GET_FRAME_COLOR = 69,
  ORV_OPTCMD_EVENT_SET_FRAME_COLOR = 70,
  ORV_OPTCMD_EVENT_GET_CURRENT_LAYER = 71,
  ORV_OPTCMD_EVENT_SET_CURRENT_LAYER = 72,
  ORV_OPTCMD_EVENT_GET_CURRENT_COLOR = 73,
  ORV_OPTCMD_EVENT_SET_CURRENT_COLOR = 74,
  ORV_OPTCMD_EVENT_GET_CURRENT_LINE_TYPE = 75,
  ORV_OPTCMD_EVENT_SET_CURRENT_LINE_TYPE = 76,
  ORV_OPTCMD_EVENT_GET_CURRENT_WIDTH = 77,
  ORV_OPTCMD_EVENT_SET_CURRENT_WIDTH = 78,
  ORV_OPTCMD_EVENT_GET_CURRENT_GROUP = 79,
  ORV_OPTCMD_EVENT_SET_CURRENT_GROUP = 80,
  ORV_OPTCMD_EVENT_GET_CURRENT_SVALUE = 81,
  ORV_OPTCMD_EVENT_SET_CURRENT_SVALUE = 82,
  ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_1 = 83, /* R8: two further current doubles of the drawing */
  ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_1 = 84,
  ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2 = 85,
  ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_2 = 86,
  ORV_OPTCMD_EVENT_GET_CURRENT_FILL_COLOR = 87,
  ORV_OPTCMD_EVENT_SET_CURRENT_FILL_COLOR = 88,
  ORV_OPTCMD_EVENT_GET_CURRENT_FILL_RGB = 89,
  ORV_OPTCMD_EVENT_SET_CURRENT_FILL_RGB = 90,
  ORV_OPTCMD_EVENT_SHOW_ALL_LAYERS = 91,
  ORV_OPTCMD_EVENT_LOCK_ALL_LAYERS = 92,
  ORV_OPTCMD_EVENT_IS_LAYER_VISIBLE = 93,
  ORV_OPTCMD_EVENT_IS_LAYER_LOCKED = 94,
  ORV_OPTCMD_EVENT_SHOW_LAYER = 95,
  ORV_OPTCMD_EVENT_LOCK_LAYER = 96,
  ORV_OPTCMD_EVENT_PUSH_LAYER_TABLE = 97,
  ORV_OPTCMD_EVENT_POP_LAYER_TABLE = 98,
  ORV_OPTCMD_EVENT_GET_FREE_LAYER = 99,
  ORV_OPTCMD_EVENT_GET_FREE_GROUP = 100,
  ORV_OPTCMD_EVENT_GET_FREE_SVALUE = 101,
  ORV_OPTCMD_EVENT_GET_RECORD_COUNT = 102,
  ORV_OPTCMD_EVENT_GET_CURRENT_ATTRIBUTES = 105,
  ORV_OPTCMD_EVENT_SET_CURRENT_ATTRIBUTES = 220,
  ORV_OPTCMD_EVENT_GET_LAYER_ENTRY = 226,
  ORV_OPTCMD_EVENT_GET_COLOR_ENTRY = 227,
  ORV_OPTCMD_EVENT_GET_LINE_TYPE_ENTRY = 228,
  ORV_OPTCMD_EVENT_GET_WIDTH_ENTRY = 229,
  ORV_OPTCMD_EVENT_GET_DRAWING_PATH = 301,     /* STR (out), I2 1 when not empty (out) */
  ORV_OPTCMD_EVENT_GET_SELECT_KAKUNIN = 303,
  ORV_OPTCMD_EVENT_SET_SELECT_KAKUNIN = 304,
  ORV_OPTCMD_EVENT_SET_MOUSE_FORWARDING = 305, /* I2 */
  ORV_OPTCMD_EVENT_SET_KEY_FORWARDING = 306,   /* I2 */
  ORV_OPTCMD_EVENT_GET_ORIGIN = 310,
  ORV_OPTCMD_EVENT_SET_ORIGIN = 311,
  ORV_OPTCMD_EVENT_SET_LAYER_ENTRY = 312,      /* as the table readers' arguments */
  ORV_OPTCMD_EVENT_SET_COLOR_ENTRY = 313,
  ORV_OPTCMD_EVENT_SET_LINE_TYPE_ENTRY = 314,
  ORV_OPTCMD_EVENT_SET_WIDTH_ENTRY = 315,
  ORV_OPTCMD_EVENT_SEND_MENU_COMMAND = 326,    /* I4 command id */
  ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG = 333, /* I4 number, I2 (out) */
  ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG = 334, /* I4 number, I2 */
  ORV_OPTCMD_EVENT_GET_NUMBERED_INTEGER = 335, /* I4 number, I4 (out) */
  ORV_OPTCMD_EVENT_SET_NUMBERED_INTEGER = 336, /* I4 number, I4 */
  ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE = 337,  /* I4 number, R8 (out) */
  ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE = 338,  /* I4 number, R8 */
  ORV_OPTCMD_EVENT_GET_NUMBERED_STRING = 339,  /* I4 number, STR (out) */
  ORV_OPTCMD_EVENT_SET_NUMBERED_STRING = 340,  /* I4 number, STR */
  /* The record buffer, the drag image and adding them to the drawing. */
  ORV_OPTCMD_EVENT_COPY_SELECTION_TO_BUFFER = 138,
  ORV_OPTCMD_EVENT_CLEAR_BUFFER = 139,
  ORV_OPTCMD_EVENT_GET_BUFFER_COUNT = 140,
  ORV_OPTCMD_EVENT_IGNORED_143 = 143,
  ORV_OPTCMD_EVENT_SELECT_BUFFER = 144,
  ORV_OPTCMD_EVENT_APPEND_POINT = 145,
  ORV_OPTCMD_EVENT_APPEND_LINE = 146,
  ORV_OPTCMD_EVENT_APPEND_CIRCLE = 147,
  ORV_OPTCMD_EVENT_APPEND_ARC = 148,
  ORV_OPTCMD_EVENT_MOVE_BUFFER = 150,
  ORV_OPTCMD_EVENT_SCALE_BUFFER = 151,
  ORV_OPTCMD_EVENT_ROTATE_BUFFER = 152,
  ORV_OPTCMD_EVENT_IGNORED_153 = 153,
  ORV_OPTCMD_EVENT_IGNORED_154 = 154,
  ORV_OPTCMD_EVENT_IGNORED_155 = 155,
  ORV_OPTCMD_EVENT_DRAW_BUFFER_RECORD = 156,
  ORV_OPTCMD_EVENT_GET_BUFFER_EXTENT = 157,
  ORV_OPTCMD_EVENT_ADD_BUFFER_TO_DRAWING = 158,
  ORV_OPTCMD_EVENT_IGNORED_159 = 159,
  ORV_OPTCMD_EVENT_IGNORED_160 = 160,
  ORV_OPTCMD_EVENT_IGNORED_161 = 161,
  ORV_OPTCMD_EVENT_IGNORED_162 = 162,
  ORV_OPTCMD_EVENT_IGNORED_163 = 163,
  ORV_OPTCMD_EVENT_IGNORED_164 = 164,
  ORV_OPTCMD_EVENT_IGNORED_165 = 165,
  ORV_OPTCMD_EVENT_IGNORED_166 = 166,
  ORV_OPTCMD_EVENT_IGNORED_167 = 167,
  ORV_OPTCMD_EVENT_BUFFER_TO_DRAG_IMAGE = 213,
  ORV_OPTCMD_EVENT_DRAG_IMAGE_TO_BUFFER = 214,
  ORV_OPTCMD_EVENT_ADD_DRAG_IMAGE_TO_DRAWING = 215,
  /* The coded services (I4 code, A, B, C): generation VelOptCmd200 fires
   * 403, generation VelOptCmd300 fires 462. */
  /* The drawing's primitives: adding, moving, flags, drawing, selection, undo marks. */
  ORV_OPTCMD_EVENT_SELECT_ALL = 106,
  ORV_OPTCMD_EVENT_ADD_POINT = 107,
  ORV_OPTCMD_EVENT_ADD_LINE = 108,
  ORV_OPTCMD_EVENT_ADD_CIRCLE = 109,
  ORV_OPTCMD_EVENT_ADD_ARC = 110,
  ORV_OPTCMD_EVENT_MOVE_PRIMITIVE = 112,
  ORV_OPTCMD_EVENT_ROTATE_PRIMITIVE = 113,
  ORV_OPTCMD_EVENT_SCALE_PRIMITIVE = 114,
  ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS = 115,
  ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS_FROM = 116,
  ORV_OPTCMD_EVENT_HAS_PRIMITIVE_FLAGS = 117,
  ORV_OPTCMD_EVENT_DRAW_PRIMITIVE = 118,
  ORV_OPTCMD_EVENT_HIGHLIGHT_PRIMITIVE = 119,
  ORV_OPTCMD_EVENT_DRAW_PRIMITIVE_MARKS = 120,
  ORV_OPTCMD_EVENT_CALC_EXTENTS = 121,
  ORV_OPTCMD_EVENT_EXTEND_EXTENTS = 122,
  ORV_OPTCMD_EVENT_COMPACT = 123,
  ORV_OPTCMD_EVENT_PUSH_ATTRIBUTES = 124,
  ORV_OPTCMD_EVENT_POP_ATTRIBUTES = 125,
  ORV_OPTCMD_EVENT_BEGIN_UNDO_STEP = 126,
  ORV_OPTCMD_EVENT_MARK_CREATED = 127,
  ORV_OPTCMD_EVENT_DELETE_PRIMITIVE = 128,
  ORV_OPTCMD_EVENT_COUNT_SELECTED_RECORDS = 129,
  ORV_OPTCMD_EVENT_GET_SELECTION_EXTENTS = 130,
  ORV_OPTCMD_EVENT_MOVE_SELECTION = 131,
  ORV_OPTCMD_EVENT_IGNORED_132 = 132,
  ORV_OPTCMD_EVENT_SCALE_SELECTION = 133,
  ORV_OPTCMD_EVENT_REMOVE_SELECTION = 134,
  ORV_OPTCMD_EVENT_IGNORED_135 = 135,
  ORV_OPTCMD_EVENT_DRAW_SELECTION = 136,
  ORV_OPTCMD_EVENT_DRAW_SELECTION_FRAME = 137,
  ORV_OPTCMD_EVENT_MARK_CREATED_FROM = 216,
  ORV_OPTCMD_EVENT_DELETE_FROM = 217,
  ORV_OPTCMD_EVENT_DELETE_SELECTION = 218,
  ORV_OPTCMD_EVENT_FREE_PRIMITIVE = 219,
  /* One primitive in 58 arguments (ORV_OPTCMD_PRIMITIVE_ARGUMENTS), by
   * position: 1-12 I4 (type, header bytes 1-7, record count, group, undo
   * word, link number), 13-21 R8, 22-23 I4, 24 STR (text or name), 25-26
   * I2, 27-36 R8, 37-57 I2, 58 STR (face name). The reads put an I4 index
   * in front of the list, the adds an I4 result (index or -1) behind it.
   * A text uses 13 x, 14 y, 17 z (its elevation), 31 angle, 32 height,
   * 33 width, 24 its characters and 58 its face.
   *
   * The text events 111 and 149, by argument (1 is args[0]):
   *   1 STR text, 2 R8 x, 3 R8 y,
   *   4 R8 z: the elevation (position 17 above), NOT the character height;
   *   5 R8 angle, 6 I4 base point, 7 I4 (out) the new index.
   * The height, width and the rest come from the command's text setting:
   * set it first with ORV_OPTCMD_EVENT_SET_TEXT_SETTING (argument 2 is the
   * height). */
  ORV_OPTCMD_EVENT_READ_PRIMITIVE = 103,
  ORV_OPTCMD_EVENT_ADD_PRIMITIVE = 104,
  ORV_OPTCMD_EVENT_ADD_TEXT = 111,
  ORV_OPTCMD_EVENT_READ_BUFFER_PRIMITIVE = 141,
  ORV_OPTCMD_EVENT_APPEND_PRIMITIVE = 142,
  ORV_OPTCMD_EVENT_APPEND_TEXT = 149,
  /* 1 I2 (not read), 2-6 R8 height, width, spacing, slant, line spacing,
   * 7-27 I2 (bytes 72-92 of the style), 28 STR face */
  ORV_OPTCMD_EVENT_GET_TEXT_SETTING = 237,
  ORV_OPTCMD_EVENT_SET_TEXT_SETTING = 238,
  ORV_OPTCMD_EVENT_REWRITE_PRIMITIVE = 354,        /* I4 index, then the list: in place */
  ORV_OPTCMD_EVENT_REWRITE_BUFFER_PRIMITIVE = 355,
  /* The program's geometry, needing no drawing: R8 inputs, then outputs. */
  ORV_OPTCMD_EVENT_ANGLE_RAD = 197,              /* dx, dy, angle (out) */
  ORV_OPTCMD_EVENT_ANGLE_DEG = 198,              /* dx, dy, angle (out) */
  ORV_OPTCMD_EVENT_NORMALIZE_ANGLE = 199,        /* angle, 0-360 (out) */
  ORV_OPTCMD_EVENT_IS_PARALLEL = 200,            /* two lines, I2 (out) */
  ORV_OPTCMD_EVENT_PERPENDICULAR_FOOT = 201,     /* point, line, foot (out), I2 (out) */
  ORV_OPTCMD_EVENT_INTERSECT_LINE_LINE = 202,    /* two lines, point (out), I4 0, 1 or -1 (out) */
  ORV_OPTCMD_EVENT_INTERSECT_LINE_CIRCLE = 203,  /* cx, cy, r, line, two points (out), I4 count (out) */
  ORV_OPTCMD_EVENT_INTERSECT_SEGMENT_CIRCLE = 204,
  ORV_OPTCMD_EVENT_INTERSECT_LINE_ARC = 205,     /* cx, cy, r, start, end, line, two points, I4 */
  ORV_OPTCMD_EVENT_INTERSECT_SEGMENT_ARC = 206,
  ORV_OPTCMD_EVENT_INTERSECT_ARC_ARC = 207,      /* two arcs of five values, two points, I4 */
  ORV_OPTCMD_EVENT_INTERSECT_CIRCLE_ARC = 208,   /* circle of three, arc of five, two points, I4 */
  ORV_OPTCMD_EVENT_INTERSECT_CIRCLE_CIRCLE = 209,
  ORV_OPTCMD_EVENT_IS_ANGLE_ON_ARC = 210,        /* start, end, angle, I2 (out) */
  ORV_OPTCMD_EVENT_OUTCODE = 211,                /* x, y, xmin, xmax, ymin, ymax, I4 (out) */
  ORV_OPTCMD_EVENT_POINT_ON_CIRCLE = 212,        /* cx, cy, r, degrees, x, y (out) */
  /* Measures, record headers, linked primitives, undo, the view's window
   * and switches; indices name a primitive's first record. */
  ORV_OPTCMD_EVENT_WRITE_PROFILE_STRING = 239,
  ORV_OPTCMD_EVENT_READ_PROFILE_STRING = 240,
  ORV_OPTCMD_EVENT_WRITE_PROFILE_INT = 241,
  ORV_OPTCMD_EVENT_READ_PROFILE_INT = 242,
  ORV_OPTCMD_EVENT_ADD_NUMERIC_TEXT = 265,
  ORV_OPTCMD_EVENT_APPEND_NUMERIC_TEXT = 266,
  ORV_OPTCMD_EVENT_ADD_VALUE_TEXT = 278,
  ORV_OPTCMD_EVENT_APPEND_VALUE_TEXT = 283,
  ORV_OPTCMD_EVENT_GET_ICON_SIZE = 243,
  ORV_OPTCMD_EVENT_SET_ICON_SIZE = 244,
  ORV_OPTCMD_EVENT_PRIMITIVE_AREA = 257,
  ORV_OPTCMD_EVENT_PRIMITIVE_LENGTH = 258,
  ORV_OPTCMD_EVENT_BUFFER_PRIMITIVE_AREA = 259,
  ORV_OPTCMD_EVENT_BUFFER_PRIMITIVE_LENGTH = 260,
  ORV_OPTCMD_EVENT_POINT_IN_POLYLINE = 261,
  ORV_OPTCMD_EVENT_POINT_IN_BUFFER_POLYLINE = 262,
  ORV_OPTCMD_EVENT_GET_FREE_LINK_NUMBER = 267,
  ORV_OPTCMD_EVENT_IS_DIM_DRAFT = 268,
  ORV_OPTCMD_EVENT_IS_EDIT_CHECK = 269,
  ORV_OPTCMD_EVENT_READ_HEADER = 270,
  ORV_OPTCMD_EVENT_READ_BUFFER_HEADER = 272,
  ORV_OPTCMD_EVENT_ADD_LINKED_POINT = 274,
  ORV_OPTCMD_EVENT_ADD_LINKED_LINE = 275,
  ORV_OPTCMD_EVENT_ADD_LINKED_CIRCLE = 276,
  ORV_OPTCMD_EVENT_ADD_LINKED_ARC = 277,
  ORV_OPTCMD_EVENT_APPEND_LINKED_POINT = 279,
  ORV_OPTCMD_EVENT_APPEND_LINKED_LINE = 280,
  ORV_OPTCMD_EVENT_APPEND_LINKED_CIRCLE = 281,
  ORV_OPTCMD_EVENT_APPEND_LINKED_ARC = 282,
  ORV_OPTCMD_EVENT_REPAINT_VIEW = 284,
  ORV_OPTCMD_EVENT_SET_VIEW_WINDOW = 285,
  ORV_OPTCMD_EVENT_PRIMITIVE_EXTENTS = 287,
  ORV_OPTCMD_EVENT_FREE_BUFFER_PRIMITIVE = 288,
  ORV_OPTCMD_EVENT_UNDO = 289,
  ORV_OPTCMD_EVENT_REDO = 290,
  ORV_OPTCMD_EVENT_GET_FILL_POLY = 291,
  ORV_OPTCMD_EVENT_SET_FILL_POLY = 292,
  ORV_OPTCMD_EVENT_GET_DRAW_OR = 293,
  ORV_OPTCMD_EVENT_SET_DRAW_OR = 294,
  ORV_OPTCMD_EVENT_GET_PAINT_OR = 295,
  ORV_OPTCMD_EVENT_SET_PAINT_OR = 296,
  ORV_OPTCMD_EVENT_READ_HEADER_TOO = 297,
  ORV_OPTCMD_EVENT_WRITE_HEADER = 271,
  ORV_OPTCMD_EVENT_WRITE_BUFFER_HEADER = 273,
  ORV_OPTCMD_EVENT_WRITE_HEADER_TOO = 298,
  ORV_OPTCMD_EVENT_GET_DRAWING_EXTENTS = 299,
  /* The command's point list: six doubles per point, indices from 0. */
  ORV_OPTCMD_EVENT_SHOW_RECORD_DUMP = 341,  /* I4 source: 0 drawing, 1 buffer, 2 drag image */
  ORV_OPTCMD_EVENT_COMPACT_BUFFER = 363,  /* freed primitives leave the record buffer */
  ORV_OPTCMD_EVENT_CLEAR_POINTS = 367,
  ORV_OPTCMD_EVENT_GET_POINT_COUNT = 368,       /* I4 (out) */
  ORV_OPTCMD_EVENT_READ_POINT = 369,            /* I4 index, R8 x6 (out) */
  ORV_OPTCMD_EVENT_WRITE_POINT = 370,           /* I4 index, R8 x6 */
  ORV_OPTCMD_EVENT_APPEND_POINT_TO_LIST = 371,  /* R8 x6, I4 index or -1 (out) */
  /* Finds by link, attribute kind (1 group, 2 layer high byte, 3 layer,
   * 4 colour, 5 line type, 6 width, 7 type, 8 flags, 9 material, 10 link)
   * or ten criteria (-1 any); changes of the selection; a number formatted. */
  ORV_OPTCMD_EVENT_FIND_TEXT_BY_LINK = 350,
  ORV_OPTCMD_EVENT_FIND_BY_LINK = 351,
  ORV_OPTCMD_EVENT_CHANGE_SELECTED = 352,
  ORV_OPTCMD_EVENT_CHANGE_SELECTED_IN_BUFFER = 353,
  ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE = 356,
  ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE_IN_BUFFER = 357,
  ORV_OPTCMD_EVENT_FIND_BY_CRITERIA = 358,
  ORV_OPTCMD_EVENT_FIND_BY_CRITERIA_IN_BUFFER = 359,
  ORV_OPTCMD_EVENT_FORMAT_NUMBER = 360,
  /* Drawings and views: open, close, save, find, bind by identity (0 none,
   * never reused); the frame; selection and snapping; print settings (first
   * I4 0 reads, else writes); 344 takes only messages of plain values. */
  ORV_OPTCMD_EVENT_REBUILD_TOOLBAR_IMAGES = 245,
  ORV_OPTCMD_EVENT_REPAINT_FRAME = 246,
  ORV_OPTCMD_EVENT_GET_DRAFTER_MODE = 247,     /* I4 (out) */
  ORV_OPTCMD_EVENT_SET_DRAFTER_MODE = 248,     /* I4 */
  ORV_OPTCMD_EVENT_WORLD_TO_CLIENT = 249,      /* R8 x, y, R8 (out) x2, R8 (out), I4 drafter */
  ORV_OPTCMD_EVENT_CLIENT_TO_WORLD = 250,
  ORV_OPTCMD_EVENT_OPEN_DRAWING = 251,          /* STR path, I2, I2, I2 0 failed 1 opened 2 open (out) */
  ORV_OPTCMD_EVENT_CLOSE_DRAWING = 252,
  ORV_OPTCMD_EVENT_SAVE_DRAWING = 253,          /* STR path, I2 success (out) */
  ORV_OPTCMD_EVENT_SAVE_DRAWING_COPY = 254,
  ORV_OPTCMD_EVENT_GET_TITLE_AND_CAPTION = 255, /* STR (out), STR (out), I2 (out) */
  ORV_OPTCMD_EVENT_FIND_DRAWING_VIEW = 256,     /* STR title, STR caption, I2 activate, I2 found (out) */
  ORV_OPTCMD_EVENT_EDIT_LINKS = 286,
  ORV_OPTCMD_EVENT_IS_KEY_DOWN = 302,           /* I2 key 1-145, I2 (out) */
  ORV_OPTCMD_EVENT_CALL_COMMAND = 307,          /* STR keyword, I2 replace, I4 mode */
  ORV_OPTCMD_EVENT_CLEAR_TYPED_TEXT = 308,
  ORV_OPTCMD_EVENT_IS_DRAWING_OPEN = 309,       /* STR path, I2 open (out), I2 shown (out) */
  ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE = 320,      /* I4 handle from register_image: the view draws the drawing into it */
  ORV_OPTCMD_EVENT_SET_CLIENT_RECT = 321,      /* I4 left, top, right, bottom */
  ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY = 322,  /* I4 (out) */
  ORV_OPTCMD_EVENT_GET_VIEW_IDENTITY = 323,     /* I4 (out) */
  ORV_OPTCMD_EVENT_BIND_DRAWING = 324,          /* I4 identity, I2 (out) */
  ORV_OPTCMD_EVENT_BIND_VIEW = 325,             /* I4 identity, I2 activate, I2 (out) */
  ORV_OPTCMD_EVENT_PRINT_COLOUR = 327,          /* I4 dir, I4 0-2, I2 widths by colour */
  ORV_OPTCMD_EVENT_PRINT_MARGINS = 328,         /* I4 dir, I4 on, R8 bottom, left, right, top */
  ORV_OPTCMD_EVENT_PRINT_SCALE = 329,           /* I4 dir, I4 mode 0-2, R8 scale, I2 tiled, R8 overlap */
  ORV_OPTCMD_EVENT_PRINT_SWITCHES = 330,        /* I4 dir, I2 locked left out, reduced, printer's, rotated */
  ORV_OPTCMD_EVENT_PRINT_ALIGNMENT = 331,       /* I4 dir, I4 base 0-1, I4 position */
  ORV_OPTCMD_EVENT_PRINT_RANGE = 332,           /* I4 dir, I2 on, R8 x1, y1, x2, y2 */
  ORV_OPTCMD_EVENT_SELECT_BY_RECTANGLE = 342,   /* R8 x1, y1, x2, y2, I4 mode 0-2 */
  ORV_OPTCMD_EVENT_SNAP_POINT = 343,            /* R8 x, y, R8 x, y, z (out), I2 */
  ORV_OPTCMD_EVENT_SEND_FRAME_MESSAGE = 344,    /* I4 message, I4 wParam, I4 lParam */
  ORV_OPTCMD_EVENT_SET_PATH_NAME = 345,         /* STR path, I2 add to recent files */
  ORV_OPTCMD_EVENT_SELECT_WINDOW = 346,        /* R8 x1, y1, x2, y2, I4 mode, I4 redraw, I4 result (out) */
  ORV_OPTCMD_EVENT_SELECT_CROSSING = 347,
  ORV_OPTCMD_EVENT_SELECT_TOUCHING = 348,
  ORV_OPTCMD_EVENT_SELECT_BY_ATTRIBUTE = 349,   /* I4 kind, I4 value, I4 select, I4 redraw */
  ORV_OPTCMD_EVENT_SET_LAST_POINT = 361,        /* R8 x, y, z */
  ORV_OPTCMD_EVENT_SHOW_COMMAND_POPUP = 362,    /* I4 1 shows, else hides */
  ORV_OPTCMD_EVENT_IGNORED_364 = 364,
  ORV_OPTCMD_EVENT_SELECT_BY_FLAGS = 366,     /* as 346; flags from the point list's first point (needs one) */
  /* The drawing inside a rectangle, or a polygon of the first points of the
   * point list, into the record buffer (cut: one undo step). */
  ORV_OPTCMD_EVENT_CLIP_RECTANGLE = 319,        /* I4 records (out), R8 x1, y1, x2, y2, I2 selected only, I2 cut */
  ORV_OPTCMD_EVENT_CLIP_POLYGON = 372,          /* I4 corners, I4 selected only, I4 cut, I4 records (out) */
  ORV_OPTCMD_EVENT_IGNORED_365 = 365,
  ORV_OPTCMD_EVENT_SERVICE = 403,
  ORV_OPTCMD_EVENT_SERVICE_GEN4 = 462,
  /* Above 372 each generation has its own layout: generations 1, 3 and 4
   * bind these at 373-380, generation 2 (the _GEN2 names) at 377-381 and 440. */
  ORV_OPTCMD_EVENT_BUFFER_SELECTED_RECORDS = 373,   /* I4 (out): records of the selected */
  ORV_OPTCMD_EVENT_LIST_DRAWINGS = 374,             /* I4 at most (in), listed (out) */
  ORV_OPTCMD_EVENT_LIST_DRAWING_VIEWS = 375,        /* I4 at most (in), listed (out), I4 drawing */
  ORV_OPTCMD_EVENT_COUNT_DRAWINGS = 376,            /* I4 (out) */
  ORV_OPTCMD_EVENT_COUNT_DRAWING_VIEWS = 377,       /* I4 (out), I4 drawing */
  ORV_OPTCMD_EVENT_COPY_PRIMITIVE_TO_BUFFER = 380,  /* I4 index, I4 buffer's count or -1 (out) */
  ORV_OPTCMD_EVENT_BUFFER_SELECTED_RECORDS_GEN2 = 377,
  ORV_OPTCMD_EVENT_LIST_DRAWINGS_GEN2 = 378,
  ORV_OPTCMD_EVENT_LIST_DRAWING_VIEWS_GEN2 = 379,
  ORV_OPTCMD_EVENT_COUNT_DRAWINGS_GEN2 = 380,
  ORV_OPTCMD_EVENT_COUNT_DRAWING_VIEWS_GEN2 = 381,
  ORV_OPTCMD_EVENT_COPY_PRIMITIVE_TO_BUFFER_GEN2 = 440,
  /* Generation 3's numbers; generation 4 keeps 382-402, generation 2 has its own. */
  ORV_OPTCMD_EVENT_MOVE_RECORDS = 386,          /* I4 index, I4 count, R8 dx, dy, dz */
  ORV_OPTCMD_EVENT_SCALE_RECORDS = 387,         /* I4 index, I4 count, R8 base x3, factors x3, I4 */
  ORV_OPTCMD_EVENT_SCALE_BUFFER_RECORDS = 388,
  ORV_OPTCMD_EVENT_DOT_2D = 389,                /* R8 ax, ay, bx, by, R8 (out) */
  ORV_OPTCMD_EVENT_CROSS_2D = 390,
  ORV_OPTCMD_EVENT_LENGTH_2D = 391,             /* R8 x, y, R8 (out) */
  ORV_OPTCMD_EVENT_WRITE_PROFILE_DOUBLE = 392,  /* STR section, STR key, R8 */
  ORV_OPTCMD_EVENT_READ_PROFILE_DOUBLE = 393,   /* STR section, STR key, R8 default, R8 (out) */
  ORV_OPTCMD_EVENT_PRIMITIVE_ABSENT = 394,      /* I4 index, I4 (out) */
  ORV_OPTCMD_EVENT_PRIMITIVE_SELECTED = 395,
  ORV_OPTCMD_EVENT_BUFFER_RECORD_COUNT = 396,
  ORV_OPTCMD_EVENT_POINT_SEARCH = 397,          /* I4 source, use x, y, z, R8 x, y, z, I4 which (out), start, end, I4 (out) */
  ORV_OPTCMD_EVENT_FIRST_SELECTED = 398,        /* I4 source, start, end, I4 (out) */
  /* The 59-argument primitive exchange (generation 4: 467). */
  ORV_OPTCMD_EVENT_PRIMITIVE_EXCHANGE = 408,
  ORV_OPTCMD_EVENT_PRIMITIVE_EXCHANGE_GEN4 = 467,
  ORV_OPTCMD_EVENT_MOVE_RECORDS_GEN2 = 406,
  ORV_OPTCMD_EVENT_SCALE_RECORDS_GEN2 = 407,
  ORV_OPTCMD_EVENT_SCALE_BUFFER_RECORDS_GEN2 = 411,
  ORV_OPTCMD_EVENT_DOT_2D_GEN2 = 420,
  ORV_OPTCMD_EVENT_CROSS_2D_GEN2 = 422,
  ORV_OPTCMD_EVENT_LENGTH_2D_GEN2 = 430,
  ORV_OPTCMD_EVENT_WRITE_PROFILE_DOUBLE_GEN2 = 434,
  ORV_OPTCMD_EVENT_READ_PROFILE_DOUBLE_GEN2 = 435,
  ORV_OPTCMD_EVENT_PRIMITIVE_ABSENT_GEN2 = 436,
  ORV_OPTCMD_EVENT_PRIMITIVE_SELECTED_GEN2 = 437,
  ORV_OPTCMD_EVENT_BUFFER_RECORD_COUNT_GEN2 = 439,
  ORV_OPTCMD_EVENT_POINT_SEARCH_IN_RECORDS = 441, /* generation 2: enters compounds */
  ORV_OPTCMD_EVENT_FIRST_SELECTED_GEN2 = 443
};

typedef struct OrvOptCmdHost OrvOptCmdHost;
struct OrvOptCmdHost {
  uint32_t size; /* sizeof(OrvOptCmdHost) */
  uint32_t reserved;
  void* context; /* the program's own */
  int32_t (*fire)(OrvOptCmdHost* host, int32_t dispid, OrvOptCmdArg* args, int32_t n);
  char* (*new_string)(OrvOptCmdHost* host, const char* utf8);
  void (*free_string)(OrvOptCmdHost* host, char* text);
  /* Later fields: a plug-in uses them only when `size` reaches past them.
   * Registers the plug-in's own picture for ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE
   * to draw the drawing into: `width` x `height` pixels of 32 bits
   * (0xAARRGGBB as native integers), rows `stride` bytes apart (at least
   * width * 4). The pixels stay the plug-in's and must live until they are
   * unregistered or the run ends. Returns the picture's handle, 0 when
   * refused (no pixels, sizes of 0 or above 16384, a short stride). */
  int32_t (*register_image)(OrvOptCmdHost* host, void* pixels, int32_t width, int32_t height, int32_t stride);
  void (*unregister_image)(OrvOptCmdHost* host, int32_t handle);
};

#if defined(__GNUC__)
#define ORV_OPTCMD_EXPORT __attribute__((visibility("default")))
#else
#define ORV_OPTCMD_EXPORT
#endif

/* The three functions a plug-in defines. Create returns the plug-in's own
 * instance (not null), kept for the run; Destroy ends it. */
ORV_OPTCMD_EXPORT void* OrvOptCmdCreate(OrvOptCmdHost* host);
ORV_OPTCMD_EXPORT void OrvOptCmdInvoke(void* instance, int32_t method, OrvOptCmdArg* args, int32_t n);
ORV_OPTCMD_EXPORT void OrvOptCmdDestroy(void* instance);

/* Writes the info block: ORV_OPTCMD_PLUGIN(VelOptCmd120, "Acme.LineVelOptCmd120",
 * "name", "caption", "company", "1.0", "product"); */
#ifdef __cplusplus
#define ORV_OPTCMD_EXTERN_C extern "C"
#else
#define ORV_OPTCMD_EXTERN_C
#endif
#define ORV_OPTCMD_PLUGIN(generation, prog_id, name, caption, company, version, product) \
  ORV_OPTCMD_EXTERN_C ORV_OPTCMD_EXPORT const OrvOptCmdInfo generation = {                \
      ORV_OPTCMD_INFO_MAGIC, (uint32_t)sizeof(OrvOptCmdInfo), prog_id, name, caption,     \
      company, version, product}

#ifdef __cplusplus
}
#define ORV_OPTCMD_LAYOUT_CHECK(c) static_assert(c, #c)
#else
#define ORV_OPTCMD_LAYOUT_CHECK(c) _Static_assert(c, #c)
#endif
#if !defined(__STDC_VERSION__) || __STDC_VERSION__ >= 201112L || defined(__cplusplus)
ORV_OPTCMD_LAYOUT_CHECK(sizeof(OrvOptCmdInfo) == 8 + 6 * ORV_OPTCMD_TEXT_BYTES);
ORV_OPTCMD_LAYOUT_CHECK(sizeof(OrvOptCmdArg) == 16);
ORV_OPTCMD_LAYOUT_CHECK(sizeof(OrvOptCmdHost) == 56);
#endif

#endif /* ORV_OPTCMD_H */
