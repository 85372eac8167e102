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
  int32_t reserved;
  /* Kept between successful runs of the filter while the list stands. The
   * filter's library is unloaded after each run, so this must be memory
   * from malloc(), never the library's own data; the host frees it with
   * free() when it forgets the list. A filter that replaces it frees the
   * old block itself. */
  void* parameters;
  int16_t (*color_services)(QrxColorServicesInfo* info);
  /* "bndH", "bndV", "intp", "mode", "nuch" of the document; 0 otherwise. */
  int16_t (*get_property)(uint32_t key, int32_t index, intptr_t* simple, void** complex_value);
} QrxFilterRecord;

typedef void (*QrxFilterEntry)(int16_t selector, QrxFilterRecord* record, intptr_t* data,
                               int16_t* result);

#ifdef __cplusplus
}
#endif

#endif /* QRX_FILTER_H */
