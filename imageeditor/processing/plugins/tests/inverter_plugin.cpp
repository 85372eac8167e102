/* A test filter built by the project: inverts every plane of the whole
 * area, asking for all of it at once at full rate. */
#include <cstdlib>
#include <ctime>

#include "imageeditor/processing/plugins/sdk/qrx_filter.h"

extern "C" __attribute__((visibility("default"))) void InvertFilter(int16_t selector, QrxFilterRecord* r,
                                                         intptr_t* data, int16_t* result) {
  *result = 0;
  (void)data;
  if (r->record_size != static_cast<int32_t>(sizeof(QrxFilterRecord))) {
    *result = -30100;
    return;
  }
  if (selector == qrxSelectorStart) {
    r->in_rect = r->filter_rect;
    r->out_rect = r->filter_rect;
    r->in_lo_plane = r->out_lo_plane = 0;
    r->in_hi_plane = r->out_hi_plane = static_cast<int16_t>(r->planes - 1);
    r->input_rate = 0x10000;
  } else if (selector == qrxSelectorContinue) {
    const int rows = r->out_rect.bottom - r->out_rect.top;
    for (int y = 0; y < rows; ++y)
      for (int i = 0; i < r->out_row_bytes; ++i)
        r->out_data[y * r->out_row_bytes + i] = static_cast<uint8_t>(255 - r->in_data[y * r->in_row_bytes + i]);
    r->progress_proc(1, 1);
    if (r->abort_proc()) *result = 1;
    const QrxRect none = {0, 0, 0, 0};
    r->in_rect = none;
    r->out_rect = none;
  }
}

/* Asks for its input at rate 2.0 (so its output is not stored) and checks
 * the buffer has the requested size. */
extern "C" __attribute__((visibility("default"))) void SampledFilter(int16_t selector,
                                                                     QrxFilterRecord* r,
                                                                     intptr_t* data,
                                                                     int16_t* result) {
  *result = 0;
  if (selector == qrxSelectorStart) {
    const QrxRect half = {0, 0, static_cast<int16_t>(r->image_height / 2),
                          static_cast<int16_t>(r->image_width / 2)};
    r->in_rect = half;
    r->out_rect = half;
    r->in_lo_plane = r->out_lo_plane = 0;
    r->in_hi_plane = r->out_hi_plane = static_cast<int16_t>(r->planes - 1);
    r->input_rate = 0x20000;
  } else if (selector == qrxSelectorContinue) {
    const int rows = r->in_rect.bottom - r->in_rect.top;
    const int columns = r->in_rect.right - r->in_rect.left;
    if (r->in_row_bytes != columns * r->planes) *result = -1;  // an undefined error
    for (int i = 0; i < rows * r->out_row_bytes; ++i) r->out_data[i] = 0;
    *data += 1;
    const QrxRect none = {0, 0, 0, 0};
    r->in_rect = none;
    r->out_rect = none;
  }
}

/* Asks for output one column past the image's right edge. */
extern "C" __attribute__((visibility("default"))) void PastEdgeFilter(int16_t selector,
                                                                      QrxFilterRecord* r,
                                                                      intptr_t*, int16_t* result) {
  *result = 0;
  if (selector == qrxSelectorStart) {
    r->out_rect = r->filter_rect;
    r->out_rect.right = static_cast<int16_t>(r->out_rect.right + 1);
    r->out_lo_plane = 0;
    r->out_hi_plane = 0;
  }
}

/* Asks the host's colour services and properties at the start and answers
 * an error numbered after the first answer that was wrong. */
extern "C" __attribute__((visibility("default"))) void ServicesFilter(int16_t selector,
                                                                     QrxFilterRecord* r,
                                                                     intptr_t*, int16_t* result) {
  *result = 0;
  if (selector != qrxSelectorStart) return;
  QrxColorServicesInfo info = {};
  info.info_size = static_cast<int32_t>(sizeof info);
  info.selector = 1;
  info.source_space = 0;
  info.result_space = 4;
  info.components[0] = 255;
  info.components[1] = 128;
  if (r->color_services(&info) != 0 || info.components[0] != 152) *result = -2001;
  info.info_size = 36;
  if (*result == 0 && r->color_services(&info) != -108) *result = -2002;
  info.info_size = static_cast<int32_t>(sizeof info);
  info.selector = 3;
  info.colour_parameter = 0;
  if (*result == 0 && (r->color_services(&info) != 0 || info.components[0] != r->foreground[0]))
    *result = -2003;
  intptr_t channels = 0;
  if (*result == 0 && (r->get_property(QRX_KEY('n', 'u', 'c', 'h'), 0, &channels, nullptr) != 0 ||
                       channels != r->planes))
    *result = -2004;
  info.selector = 0;  /* the dialog: cancelled without a chooser */
  if (*result == 0 && r->color_services(&info) != 1) *result = -2005;
}

/* Keeps a run counter as its parameters: each successful run counts one up. */
extern "C" __attribute__((visibility("default"))) void CountingFilter(int16_t selector,
                                                                     QrxFilterRecord* r,
                                                                     intptr_t*, int16_t* result) {
  *result = 0;
  if (selector != qrxSelectorParameters) return;
  if (!r->parameters) r->parameters = std::calloc(1, sizeof(int));
  ++*static_cast<int*>(r->parameters);
}

/* Asks the abort question until it says stop (Esc in the image window) and
 * ends cancelled; after ten seconds without it, an undefined error. */
extern "C" __attribute__((visibility("default"))) void WaitForStopFilter(int16_t selector,
                                                                        QrxFilterRecord* r,
                                                                        intptr_t*, int16_t* result) {
  *result = 0;
  if (selector != qrxSelectorStart) return;
  for (int i = 0; i < 10000; ++i) {
    if (r->abort_proc()) {
      *result = 1;
      return;
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  *result = -3001;
}
