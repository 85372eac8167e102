// What the DWG writers of both families share: the refusal of a value the
// file cannot hold, the entry that turns it into the layer's error with
// nothing kept, the header variables a writer takes from the drawing, and
// the names of the two spaces.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/cp932.h"

namespace exchange::dwg::binary {

// A refusal of the whole save, with the text the user sees.
struct DwgCannotWrite {
  std::string text;
};

// Runs `write`, turning a refusal into the layer's error and leaving *out
// empty. True when it wrote the file.
template <typename Write>
bool RunDwgWriter(Write write, std::string* out, DwgError* error) {
  try {
    out->clear();
    write();
  } catch (const DwgCannotWrite& cannot) {
    out->clear();
    *error = {toolkit::kErrorDwgVersion, cannot.text};
    return false;
  }
  return true;
}

inline bool IsSpaceName(std::string_view name) {
  return platform::EqualsCp932NoCase(name, "*MODEL_SPACE") || platform::EqualsCp932NoCase(name, "*PAPER_SPACE");
}

// The header variable's value of `code`, or the fallback.
inline double HeaderReal(const toolkit::DwgDrawing& d, const char* name, int code, double fallback) {
  const toolkit::GroupList* v = d.header.Find(name);
  if (!v || !v->Find(code)) return fallback;
  const double value = v->Real(code, fallback);
  return std::isfinite(value) ? value : fallback;
}
inline std::int64_t HeaderInteger(const toolkit::DwgDrawing& d, const char* name, std::int64_t fallback) {
  const toolkit::GroupList* v = d.header.Find(name);
  return v && !v->items.empty() ? v->items.front().integer : fallback;
}
inline std::string HeaderText(const toolkit::DwgDrawing& d, const char* name, int code) {
  const toolkit::GroupList* v = d.header.Find(name);
  return v ? v->Text(code) : std::string();
}

}  // namespace exchange::dwg::binary
