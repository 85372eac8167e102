// The rows of a picture handed out in bands to a pool of threads, so that a
// rendering uses every processor the process may run on. Bands go out in
// row order; a stopped rendering resumes at the first pixel, in row order,
// that some band did not finish, so that everything before it is done.
#pragma once

#include <functional>

namespace render::engine {

struct BandStop {
  int column = 0, row = 0;
};

// Traces rows first … last of one band; false when it stopped, with the
// pixel it was about to trace in *stop.
using BandTracer = std::function<bool(int first, int last, BandStop* stop)>;

// Runs `trace` over the rows first_row … last_row in bands of `band_rows`
// rows on `threads` threads (the calling thread among them; 0 or less:
// every usable processor). Once a band stops no further band starts.
// True when every band finished; else false with the earliest stop in
// *resume. An exception of a band is thrown again on the calling thread
// after every thread has ended.
bool TraceInBands(int threads, int first_row, int last_row, int band_rows,
                  const BandTracer& trace, BandStop* resume);

// The threads a rendering traces on: `setting` when positive, else every
// usable processor.
int TracingThreads(int setting);

}  // namespace render::engine
