/* A test filter built by the project: inverts every plane of the whole
 * area, asking for all of it at once at full rate. */
#include <cstdlib>
#include <ctime>

#include <pthread.h>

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

/* Works through the host's suites at the start and answers an error
 * numbered after the first answer that was wrong. Leaves one buffer
 * allocated (the host frees it) and keeps one handle in its parameters. */
extern "C" __attribute__((visibility("default"))) void SuitesFilter(int16_t selector,
                                                                   QrxFilterRecord* r, intptr_t*,
                                                                   int16_t* result) {
  *result = 0;
  if (selector != qrxSelectorStart) return;
  const QrxBufferProcs* buffers = r->buffer_procs;
  const QrxHandleProcs* handles = r->handle_procs;
  if (!buffers || buffers->version != 2 || buffers->count != 5 || !handles ||
      handles->count != 7 || !r->resource_procs || r->resource_procs->version != 3 ||
      !r->image_services_procs || !r->property_procs || !r->display_pixels ||
      r->max_space != 3 * r->whole_width * r->whole_height * r->planes) {
    *result = -4001;
    return;
  }
  QrxBufferID id = nullptr;
  if (buffers->allocate(16, &id) != 0 || !id) {
    *result = -4002;
    return;
  }
  uint8_t* bytes = buffers->lock(id, 1);
  if (!bytes || bytes[15] != 0) *result = -4003;
  buffers->unlock(id);  /* left allocated on purpose */

  QrxHandle handle = handles->new_handle(4);
  if (*result == 0 && (handles->set_size(handle, 8) != 0 || handles->get_size(handle) != 8))
    *result = -4004;
  uint8_t* kept = handles->lock(handle, 0);
  if (*result == 0 && (!kept || kept[7] != 0)) *result = -4005;
  if (kept) kept[0] = 42;
  handles->unlock(handle);
  if (*result == 0) {
    QrxHandle* holder = static_cast<QrxHandle*>(std::malloc(sizeof(QrxHandle)));
    *holder = handle;
    r->parameters = holder;
  }

  if (*result == 0 && r->resource_procs->count_resources(QRX_KEY('m', 'a', 'r', 'k')) != 0)
    *result = -4006;
  intptr_t channels = 0;
  if (*result == 0 &&
      (r->property_procs->get_property(0, QRX_KEY('n', 'u', 'c', 'h'), 0, &channels, nullptr) != 0 ||
       channels != r->planes))
    *result = -4007;

  uint8_t source[4] = {0, 100, 200, 250};
  uint8_t destination[2] = {0, 0};
  QrxPlane from = {source, {0, 0, 1, 4}, 4, 1};
  QrxPlane to = {destination, {0, 0, 1, 2}, 2, 1};
  QrxRect area = {0, 0, 1, 2};
  int32_t columns[2] = {0x18000, 0x30000}; /* 1.5 and 3 */
  if (*result == 0 && (r->image_services_procs->interpolate_1d(&from, &to, &area, columns, 1) != 0 ||
                       destination[0] != 150 || destination[1] != 250))
    *result = -4008;

  uint8_t rgb[6] = {10, 20, 30, 40, 50, 60};
  QrxPixelMap map = {1, {0, 0, 1, 2}, 3, 6, 3, 1, rgb};
  uint32_t pixels[4] = {0, 0, 0, 0};
  QrxDisplayTarget target = {pixels, 2, 2, 2};
  QrxRect shown = {0, 0, 1, 2};
  if (*result == 0 && (r->display_pixels(&map, &shown, 1, 0, &target) != 0 ||
                       pixels[2] != 0x0A141Eu || pixels[3] != 0x28323Cu || pixels[0] != 0))
    *result = -4009;
}

/* Notes in its parameters the thread of its parameters call and the thread
 * of its start. */
extern "C" __attribute__((visibility("default"))) void ThreadsFilter(int16_t selector,
                                                                    QrxFilterRecord* r, intptr_t*,
                                                                    int16_t* result) {
  *result = 0;
  if (selector == qrxSelectorParameters) {
    if (!r->parameters) r->parameters = std::calloc(2, sizeof(pthread_t));
    static_cast<pthread_t*>(r->parameters)[0] = pthread_self();
  } else if (selector == qrxSelectorStart) {
    static_cast<pthread_t*>(r->parameters)[1] = pthread_self();
  }
}
