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
 * The layout is fixed for 64-bit programs; C99 and C++ both compile it. */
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

/* Events the plug-in fires (more follow with later versions of this file). */
enum {
  ORV_OPTCMD_EVENT_END_RUN = 1, /* no arguments: the run ends after the outermost call returns */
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
  ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG = 333, /* I4 number, I2 (out) */
  ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG = 334, /* I4 number, I2 */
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
  ORV_OPTCMD_EVENT_SERVICE = 403,
  ORV_OPTCMD_EVENT_SERVICE_GEN4 = 462
};

typedef struct OrvOptCmdHost OrvOptCmdHost;
struct OrvOptCmdHost {
  uint32_t size; /* sizeof(OrvOptCmdHost) */
  uint32_t reserved;
  void* context; /* the program's own */
  int32_t (*fire)(OrvOptCmdHost* host, int32_t dispid, OrvOptCmdArg* args, int32_t n);
  char* (*new_string)(OrvOptCmdHost* host, const char* utf8);
  void (*free_string)(OrvOptCmdHost* host, char* text);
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
ORV_OPTCMD_LAYOUT_CHECK(sizeof(OrvOptCmdHost) == 40);
#endif

#endif /* ORV_OPTCMD_H */
