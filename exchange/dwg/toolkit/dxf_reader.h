// The DXF reader of the layer: ASCII and binary DXF, recognised by their
// content, into a DwgDrawing.
//
// The reader keeps the file's structure (sections, tables, blocks, entities)
// and every entity kind, whether the exchange converts it or not. A file
// whose structure breaks (a section left open, a group code that is no
// number, a value cut off) is refused with the line (ASCII) or byte offset
// (binary) where it broke; an entity with unusable values (a number that is
// not finite or does not parse) is dropped and the rest is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/dwg/toolkit/dwg_drawing.h"

namespace exchange::dwg::toolkit {

// Longest line the reader takes at once; a longer line is cut after
// kDxfLineLimit - 1 bytes and the rest is read as the next line.
inline constexpr std::size_t kDxfLineLimit = 4096;

// Splits text into lines: CR, LF, CR LF and LF CR each end one line.
class DxfLineReader {
 public:
  explicit DxfLineReader(std::string_view bytes, std::size_t limit = kDxfLineLimit)
      : bytes_(bytes), limit_(limit) {}
  // The next line without its end; false at the end of the bytes.
  bool Next(std::string_view* line);
  // 1-based number of the line last read.
  int line_number() const { return line_number_; }

 private:
  std::string_view bytes_;
  std::size_t limit_;
  std::size_t pos_ = 0;
  int line_number_ = 0;
};

enum class ContentKind { kEmpty, kAsciiDxf, kBinaryDxf, kDwg, kUnknown };
// What the bytes hold, by their first bytes.
ContentKind RecogniseContent(std::string_view bytes);

struct DxfReadError {
  int error = 0;  // a ToolkitError
  std::string text;
};

// Reads DXF bytes (ASCII or binary) into *drawing. False with *error set
// when the bytes are no DXF or their structure is broken.
bool ReadDxf(std::string_view bytes, DwgDrawing* drawing, DxfReadError* error);

}  // namespace exchange::dwg::toolkit
