// The native layout: the header followed by its sections, as one run of
// bytes. Both containers (the plain file and the compound file's "Contents"
// stream) hold exactly these bytes; the compound file adds its item list
// after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fileio/native_drawing.h"
#include "fileio/native_header.h"

namespace fileio {

// The native layout in three runs: the header, the records (taken from the
// drawing's memory, not copied) and everything after them.
struct NativeLayoutParts {
  std::string head;
  std::string_view records;
  std::string tail;
  std::string padded_records;  // used when the drawing's run was short

  std::size_t size() const { return head.size() + records.size() + tail.size(); }
};

// Builds the native layout of the drawing. The header's section offsets
// count from the first byte of the header; with `compound` set, offset 80
// holds the length of the layout (where the item list begins), else 0.
// *header receives the header as written.
void BuildNativeLayout(const NativeDrawing& drawing, const MainViewValues* main_view,
                       const AppHeaderValues& app, bool compound, NativeLayoutParts* parts,
                       NativeFileHeader* header = nullptr);

// Appends the native layout of the drawing to *out. The header's section
// offsets count from the first byte written; with `compound` set, offset 80
// holds the length of the layout (where the item list begins), else 0.
// *header receives the header as written.
void WriteNativeLayout(const NativeDrawing& drawing, const MainViewValues* main_view,
                       const AppHeaderValues& app, bool compound, std::string* out,
                       NativeFileHeader* header = nullptr);

struct NativeReadLimits {
  // Block definitions that would need more records than this get no memory:
  // they keep their definition with no records (the reader still moves on by
  // their recorded size).
  std::size_t block_record_limit = std::numeric_limits<std::size_t>::max();
  // Leaves the records where they are in the bytes read (the drawing
  // borrows them, see NativeDrawing::borrowed_records) instead of copying.
  bool borrow_records = false;
};

struct NativeReadResult {
  NativeFileHeader header{};
  int version = 0;
  // Where the item list of a compound file begins (offset 80), 0 otherwise.
  std::int64_t native_end = 0;
};

// Reads the native layout from `size` bytes into *drawing, which holds the
// values that sections absent from the file keep (a reset drawing). The main
// view (may be null) gets the header's view values. On failure (a damaged or
// truncated layout) returns false with a reason in *why; *drawing may then
// be partly filled, so callers read into a scratch drawing.
bool ReadNativeLayout(const unsigned char* data, std::size_t size, NativeDrawing* drawing,
                      MainViewValues* main_view, NativeReadResult* result, std::string* why,
                      const NativeReadLimits& limits = {});

}  // namespace fileio
