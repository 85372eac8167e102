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
  ORV_OPTCMD_EVENT_END_RUN = 1 /* no arguments: the run ends after the outermost call returns */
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
