/* A test filter built by the project that does what a script tells it. The
 * script is the filter's kept parameters: NUL-terminated text the test puts
 * there before the run. Selector 3 (start) and every selector 4 (continue)
 * run the script's lines up to the next "next"; at the end of the script
 * every request is emptied and the run ends. Lines:
 *   in T L B R LO HI RATE   input request (rate in 1/65536)
 *   out T L B R LO HI       output request
 *   mask T L B R RATE       mask request
 *   advance                 advanceState; its answer must be 0
 *   copy                    each output byte from the input byte at its place
 *   fill V                  every output byte V
 *   expect-in R C P V       input byte (row, column, plane) of the buffer is V
 *   expect-mask R C V       mask byte of the buffer is V
 *   expect-in-row-bytes N   the input buffer's row bytes are N
 *   result N                answers N and stops
 *   wait-abort              asks the abort question until it says stop (then 1)
 *   next                    ends this call
 * A failed expectation answers -5000 minus the script line's number. */
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstdio>

#include "imageeditor/processing/plugins/sdk/qrx_filter.h"

namespace {

/* The line starting at `at`, copied into `line`; returns the next line's start. */
const char* NextLine(const char* at, char* line, size_t size) {
  size_t n = 0;
  while (*at && *at != '\n') {
    if (n + 1 < size) line[n++] = *at;
    ++at;
  }
  line[n] = '\0';
  return *at ? at + 1 : at;
}

QrxRect Rect(long t, long l, long b, long r) {
  QrxRect rect = {static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b),
                  static_cast<int16_t>(r)};
  return rect;
}

int Planes(const QrxFilterRecord* r, bool input) {
  return input ? r->in_hi_plane - r->in_lo_plane + 1 : r->out_hi_plane - r->out_lo_plane + 1;
}

/* Runs lines from the offset kept in *data; 0 to go on (or, with the
 * requests emptied, at the script's end), else the result to answer. */
int RunScript(QrxFilterRecord* r, intptr_t* data, int16_t* result) {
  const char* script = static_cast<const char*>(r->parameters);
  if (!script) return -5000;
  const char* at = script + *data;
  char line[256];
  int number = 0;
  for (const char* p = script; p < at; ++p) number += *p == '\n';
  while (*at) {
    at = NextLine(at, line, sizeof line);
    ++number;
    *data = at - script;
    long v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    char word[32] = "";
    const int got = std::sscanf(line, "%31s %ld %ld %ld %ld %ld %ld %ld", word, &v[0], &v[1], &v[2],
                                &v[3], &v[4], &v[5], &v[6]);
    if (got < 1) continue;
    const int failed = -5000 - number;
    if (!std::strcmp(word, "in")) {
      r->in_rect = Rect(v[0], v[1], v[2], v[3]);
      r->in_lo_plane = static_cast<int16_t>(v[4]);
      r->in_hi_plane = static_cast<int16_t>(v[5]);
      r->input_rate = static_cast<int32_t>(v[6]);
    } else if (!std::strcmp(word, "out")) {
      r->out_rect = Rect(v[0], v[1], v[2], v[3]);
      r->out_lo_plane = static_cast<int16_t>(v[4]);
      r->out_hi_plane = static_cast<int16_t>(v[5]);
    } else if (!std::strcmp(word, "mask")) {
      r->mask_rect = Rect(v[0], v[1], v[2], v[3]);
      r->mask_rate = static_cast<int32_t>(v[4]);
    } else if (!std::strcmp(word, "advance")) {
      if (r->advance_state() != 0) return failed;
    } else if (!std::strcmp(word, "copy")) {
      const int rows = r->out_rect.bottom - r->out_rect.top;
      if (!r->out_data || !r->in_data || Planes(r, true) != Planes(r, false)) return failed;
      for (int y = 0; y < rows; ++y)
        std::memcpy(r->out_data + y * r->out_row_bytes, r->in_data + y * r->in_row_bytes,
                    static_cast<size_t>(r->out_row_bytes));
    } else if (!std::strcmp(word, "fill")) {
      const int rows = r->out_rect.bottom - r->out_rect.top;
      if (!r->out_data) return failed;
      std::memset(r->out_data, static_cast<int>(v[0]), static_cast<size_t>(rows * r->out_row_bytes));
    } else if (!std::strcmp(word, "expect-in")) {
      if (!r->in_data || r->in_data[v[0] * r->in_row_bytes + v[1] * Planes(r, true) + v[2]] != v[3])
        return failed;
    } else if (!std::strcmp(word, "expect-mask")) {
      if (!r->mask_data || r->mask_data[v[0] * r->mask_row_bytes + v[1]] != v[2]) return failed;
    } else if (!std::strcmp(word, "expect-in-row-bytes")) {
      if (r->in_row_bytes != v[0]) return failed;
    } else if (!std::strcmp(word, "result")) {
      *result = static_cast<int16_t>(v[0]);
      return *result;
    } else if (!std::strcmp(word, "wait-abort")) {
      for (int i = 0; i < 10000 && !r->abort_proc(); ++i) {
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
      }
      return r->abort_proc() ? 1 : failed;
    } else if (!std::strcmp(word, "next")) {
      return 0;
    } else {
      return failed;
    }
  }
  const QrxRect none = {0, 0, 0, 0};
  r->in_rect = r->out_rect = r->mask_rect = none;
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void ScriptedFilter(int16_t selector,
                                                                     QrxFilterRecord* r,
                                                                     intptr_t* data,
                                                                     int16_t* result) {
  *result = 0;
  if (selector != qrxSelectorStart && selector != qrxSelectorContinue) return;
  const int answer = RunScript(r, data, result);
  if (answer != 0) *result = static_cast<int16_t>(answer);
}
