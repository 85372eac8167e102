/* The interface between QRX and an image-filter plug-in (x86-64 shared
 * object). C, so that plug-ins need no C++ runtime of ours.
 *
 * The host calls the entry point named in the plug-in's description with a
 * selector, the filter record, a pointer to a data value the plug-in keeps
 * between the calls of one run (0 at the start of each run) and a pointer to
 * a 16-bit result (0 success). Selectors: 0 about, 1 parameters, 2 prepare,
 * 3 start, 4 continue (repeated while a rectangle is asked), 5 finish.
 *
 * Rectangles are top, left, bottom, right (right and bottom exclusive).
 * Buffers hold rows top to bottom, planes interleaved: plane 0 red, 1 green,
 * 2 blue of an RGB image; the pixel byte of a one-byte image. The record's
 * layout is fixed for 64-bit pointers; its size is in its first field. */
#ifndef QRX_FILTER_H
#define QRX_FILTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  qrxSelectorAbout = 0,
  qrxSelectorParameters = 1,
  qrxSelectorPrepare = 2,
  qrxSelectorStart = 3,
  qrxSelectorContinue = 4,
  qrxSelectorFinish = 5
};

typedef struct QrxRect {
  int16_t top, left, bottom, right;
} QrxRect;

/* Colour services: 0 choose a colour (dialog; 1 when cancelled), 1 convert,
 * 2 sample a point (not offered: -30100), 3 a special colour (parameter 0
 * foreground, else background). Spaces: -1 chosen, 0 RGB, 1 HSB, 2 CMYK,
 * 3 Lab, 4 grey, 5 HSL, 6 XYZ; components 0-255. info_size must be
 * sizeof(QrxColorServicesInfo), else -108. */
typedef struct QrxColorServicesInfo {
  int32_t info_size;
  int16_t selector;
  int16_t source_space;
  int16_t result_space;
  int16_t colour_parameter;
  int16_t components[4];
} QrxColorServicesInfo;

/* Four-character keys as 32-bit numbers, the first character highest. */
#define QRX_KEY(a, b, c, d) \
  ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | (uint8_t)(d))

/* Memory of the host. A buffer is scratch memory of one run: the host
 * frees what a run leaves allocated when the run ends. A handle lives until
 * it is disposed, or until the host forgets the kept parameters (a rescan,
 * the program's end). Both are zero-filled when made; an unknown buffer or
 * handle is refused (-109, none or 0), never touched. */
typedef struct QrxBufferBlock* QrxBufferID;
typedef struct QrxHandleBlock* QrxHandle;

typedef struct QrxBufferProcs {
  int16_t version; /* 2 */
  int16_t count;   /* 5 */
  int16_t (*allocate)(int32_t size, QrxBufferID* id);  /* 0, -108, -30100 */
  uint8_t* (*lock)(QrxBufferID id, uint8_t move_high);
  void (*unlock)(QrxBufferID id);
  void (*free)(QrxBufferID id);
  int32_t (*space)(void);                               /* free memory the system reports */
} QrxBufferProcs;

typedef struct QrxHandleProcs {
  int16_t version; /* 1 */
  int16_t count;   /* 7 */
  QrxHandle (*new_handle)(int32_t size);                /* none when out of memory */
  void (*dispose)(QrxHandle handle);
  int32_t (*get_size)(QrxHandle handle);
  int16_t (*set_size)(QrxHandle handle, int32_t size);  /* 0, -108, -109 */
  uint8_t* (*lock)(QrxHandle handle, uint8_t move_high);
  void (*unlock)(QrxHandle handle);                     /* all locks at once */
  void (*recover_space)(int32_t size);                  /* does nothing */
} QrxHandleProcs;

/* The host keeps no resources: count 0, get none, add keeps nothing. */
typedef struct QrxResourceProcs {
  int16_t version; /* 3 */
  int16_t count;   /* 4 */
  int16_t (*count_resources)(uint32_t type);
  QrxHandle (*get_resource)(uint32_t type, int16_t index);
  void (*delete_resource)(uint32_t type, int16_t index);
  int16_t (*add_resource)(uint32_t type, QrxHandle data);
} QrxResourceProcs;

/* One plane of one byte per pixel: pixel (column, row), clamped into the
 * bounds, lies at data + (row - top) * row_bytes + (column - left) *
 * column_bytes. */
typedef struct QrxPlane {
  void* data;
  QrxRect bounds;
  int32_t row_bytes;
  int32_t column_bytes;
} QrxPlane;

/* For each pixel of the area, row by row: one 16.16 source column (1D) or
 * a source row and column (2D; a point outside the source's bounds leaves
 * its pixel). Method 0 takes the nearest pixel, others blend. */
typedef struct QrxImageServicesProcs {
  int16_t version; /* 1 */
  int16_t count;   /* 2 */
  int16_t (*interpolate_1d)(QrxPlane* source, QrxPlane* destination, QrxRect* area,
                            int32_t* coordinates, int16_t method);
  int16_t (*interpolate_2d)(QrxPlane* source, QrxPlane* destination, QrxRect* area,
                            int32_t* coordinates, int16_t method);
} QrxImageServicesProcs;

/* The record's get_property as a suite; setting keeps nothing and answers 0. */
typedef struct QrxPropertyProcs {
  int16_t version; /* 1 */
  int16_t count;   /* 2 */
  int16_t (*get_property)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple,
                          void** complex_value);
  int16_t (*set_property)(uint32_t signature, uint32_t key, int32_t index, intptr_t simple,
                          void* complex_value);
} QrxPropertyProcs;

/* Pixels a filter shows in its own window (display_pixels): image mode 1
 * grey (one byte a pixel), 3 RGB (red, green, blue from base_address +
 * (row - top) * row_bytes + (column - left) * column_bytes); modes 0, 2 and
 * 4 draw black, 8 and 9 are refused (-30101). */
typedef struct QrxPixelMap {
  int32_t version;
  QrxRect bounds;
  int32_t image_mode;
  int32_t row_bytes;
  int32_t column_bytes;
  int32_t plane_bytes;
  void* base_address;
} QrxPixelMap;

/* Where display_pixels draws: the filter's own 32-bit pixels 0x00RRGGBB,
 * rows top to bottom, `row_pixels` apart; drawing is clipped to it. */
typedef struct QrxDisplayTarget {
  uint32_t* pixels;
  int32_t width, height;
  int32_t row_pixels;
} QrxDisplayTarget;

typedef struct QrxFilterRecord {
  int32_t record_size;          /* sizeof(QrxFilterRecord) */
  uint32_t host_signature;      /* 'QRXI' */
  /* Routines of the host. */
  int32_t (*abort_proc)(void);                        /* non-zero: stop */
  void (*progress_proc)(int32_t done, int32_t total);
  int16_t (*advance_state)(void);                      /* serves the requests now */
  /* The image. */
  int16_t image_width, image_height;                   /* the area the filter sees */
  int16_t whole_width, whole_height;
  int16_t planes;                                      /* 3 RGB, 1 otherwise */
  int16_t image_mode;                                  /* 0 bitmap 1 grey 2 indexed 3 RGB */
  int32_t resolution;                                  /* 16.16 dots per inch */
  QrxRect filter_rect;
  int16_t float_top, float_left;
  uint8_t is_floating, have_mask, auto_mask, filter_case;
  uint8_t background[4], foreground[4];                /* red, green, blue, 0 */
  /* Requests of the filter. */
  QrxRect in_rect, out_rect, mask_rect;
  int16_t in_lo_plane, in_hi_plane, out_lo_plane, out_hi_plane;
  int32_t input_rate, mask_rate;                       /* 16.16; 0 or 1.0 full rate */
  /* Buffers the host serves. */
  const uint8_t* in_data;
  int32_t in_row_bytes;
  int32_t out_row_bytes;
  uint8_t* out_data;
  const uint8_t* mask_data;
  int32_t mask_row_bytes;
  int32_t max_space;                                   /* 3 x whole width x height x planes */
  /* Kept between successful runs of the filter while the list stands. The
   * filter's library is unloaded after each run, so this must be memory
   * from malloc(), never the library's own data; the host frees it with
   * free() when it forgets the list. A filter that replaces it frees the
   * old block itself. */
  void* parameters;
  int16_t (*color_services)(QrxColorServicesInfo* info);
  /* "bndH", "bndV", "intp", "mode", "nuch" of the document; 0 otherwise. */
  int16_t (*get_property)(uint32_t key, int32_t index, intptr_t* simple, void** complex_value);
  /* The suites of the host. */
  const QrxBufferProcs* buffer_procs;
  const QrxHandleProcs* handle_procs;
  const QrxResourceProcs* resource_procs;
  const QrxImageServicesProcs* image_services_procs;
  const QrxPropertyProcs* property_procs;
  /* Draws the source rectangle of the pixel map unscaled into the target
   * (a QrxDisplayTarget) with its top-left corner at (column, row). 0;
   * -109 without a pixel map, -30101 for modes 8 and 9, -30100 without a
   * rectangle or target. */
  int16_t (*display_pixels)(const QrxPixelMap* source, const QrxRect* source_rect, int32_t row,
                            int32_t column, void* target);
} QrxFilterRecord;

typedef void (*QrxFilterEntry)(int16_t selector, QrxFilterRecord* record, intptr_t* data,
                               int16_t* result);

#ifdef __cplusplus
}
#endif

#endif /* QRX_FILTER_H */
