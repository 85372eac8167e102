// Timing the program's save and open of a drawing file, as the benchmarks
// of the exchange formats compare one format's with another's.
#pragma once

#include <chrono>
#include <filesystem>

#include "bench/memcpy_baseline.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"

namespace bench {

// Seconds to save the drawing to `path`, or a negative value when it failed.
inline double SaveSeconds(const std::filesystem::path& path, document::COrvaneDoc* doc,
                          fileio::DrawingFileState* state) {
  const auto start = std::chrono::steady_clock::now();
  if (!fileio::SaveDrawing(path, doc, state, false)) return -1;
  return SecondsSince(start);
}

// Seconds to open `path` into a fresh drawing, or a negative value when it
// failed or came back with fewer than `min_records` records.
inline double OpenSeconds(const std::filesystem::path& path, int min_records) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  const auto start = std::chrono::steady_clock::now();
  if (!fileio::OpenDrawing(path, &doc, &state)) return -1;
  const double seconds = SecondsSince(start);
  return doc.used_count() >= min_records ? seconds : -1;
}

}  // namespace bench
