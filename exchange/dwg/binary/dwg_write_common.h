// What the DWG writers of both families share: the refusal of a value the
// file cannot hold, the entry that turns it into the layer's error with
// nothing kept, the header variables a writer takes from the drawing, and
// the names of the two spaces.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/dwg/binary/dwg_bytes.h"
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

// Appends the extended data value of group `*i` when it is a number (a
// point 1010-1013 with its 1020.. and 1030.. after it, a real 1040-1042, a
// short 1070 or a long 1071) as both families store it, moving *i past
// the point's other groups. False for any other code.
inline bool AppendXDataNumber(const toolkit::EntityData& g, int* i, ByteSink* x) {
  const toolkit::Group& group = g.at(*i);
  const int code = group.code;
  switch (code) {
    case 1010: case 1011: case 1012: case 1013: {
      const toolkit::Group* y = *i + 1 < g.size() && g.at(*i + 1).code == code + 10 ? &g.at(*i + 1) : nullptr;
      const toolkit::Group* z = y && *i + 2 < g.size() && g.at(*i + 2).code == code + 20 ? &g.at(*i + 2) : nullptr;
      x->U8(static_cast<std::uint8_t>(code - 1000));
      x->F64(group.real);
      x->F64(y ? y->real : 0);
      x->F64(z ? z->real : 0);
      *i += (y ? 1 : 0) + (z ? 1 : 0);
      return true;
    }
    case 1040: case 1041: case 1042:
      x->U8(static_cast<std::uint8_t>(code - 1000));
      x->F64(group.real);
      return true;
    case 1070:
      x->U8(70);
      x->S16(static_cast<std::int16_t>(group.integer));
      return true;
    case 1071:
      x->U8(71);
      x->U32(static_cast<std::uint32_t>(group.integer));
      return true;
    default:
      return false;
  }
}

}  // namespace exchange::dwg::binary
