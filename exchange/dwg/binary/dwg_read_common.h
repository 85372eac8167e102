// What the DWG readers of both families share: the refusal of a damaged
// file, the entry that turns a reader's refusals into the layer's errors,
// angles in degrees as a DXF text gives them, and the groups of one entity
// as it is read.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <stdexcept>
#include <string>

#include "exchange/dwg/binary/dwg_bytes.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/toolkit/dwg_drawing.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/numbers.h"

namespace exchange::dwg::binary {

// A refusal of the whole file, with the text the user sees.
struct DwgBroken {
  std::string text;
};

[[noreturn]] inline void FailDwg(const std::string& text) { throw DwgBroken{text}; }

// What a read past a range says: the file's end only when the range was
// the whole rest of the file, else the part (section, object) it ran out of.
inline std::string BytesEndText(const DwgBytesEnd& end, std::size_t file_size) {
  if (end.limit >= file_size)
    return platform::FormatC("DWG broken at byte %zu: the file ends inside a record", end.offset);
  if (end.limit == 0)
    return platform::FormatC("DWG broken at byte %zu: a record holds a value no writer stores", end.offset);
  return platform::FormatC("DWG broken at byte %zu: a record runs past the end of its part at byte %zu", end.offset,
                           end.limit);
}

// Runs `read` over a file of `file_size` bytes, turning a refusal, a read
// past the bytes or a lack of memory into the layer's error. True when it
// read the file.
template <typename Read>
bool RunDwgReader(Read read, std::size_t file_size, DwgError* error) {
  try {
    read();
  } catch (const DwgBroken& broken) {
    *error = {toolkit::kErrorDwgBroken, broken.text};
    return false;
  } catch (const DwgBytesEnd& end) {
    *error = {toolkit::kErrorDwgBroken, BytesEndText(end, file_size)};
    return false;
  } catch (const std::bad_alloc&) {
    *error = {toolkit::kErrorOutOfMemory, "Out of memory"};
    return false;
  } catch (const std::length_error&) {
    *error = {toolkit::kErrorOutOfMemory, "Out of memory"};
    return false;
  }
  return true;
}

// Degrees of a stored angle in radians. Degrees to radians and back loses
// the last bits (30 comes back as 29.999999999999996), so a value within a
// few units of the last place of a billionth of a degree is that value, as
// a DXF text of it would read.
inline double DegreesOf(double radians) {
  const double degrees = radians * (180.0 / std::numbers::pi);
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6) return degrees;
  const double snapped = std::round(degrees * 1e9) / 1e9;
  return std::fabs(snapped - degrees) <= 1e-12 * std::max(1.0, std::fabs(degrees)) ? snapped : degrees;
}

// The groups of one entity as it is read, appended to the drawing's pool.
class GroupOut {
 public:
  GroupOut(toolkit::DwgDrawing* drawing, toolkit::Entity* entity) : drawing_(drawing), entity_(entity) {
    entity_->first_group = static_cast<std::uint32_t>(drawing_->groups.size());
  }
  ~GroupOut() { Done(); }
  // Sets the entity's group count to what has been appended.
  void Done() {
    entity_->group_count = static_cast<std::uint32_t>(drawing_->groups.size()) - entity_->first_group;
  }
  void Real(int code, double value) {
    if (!std::isfinite(value)) bad_ = true;
    toolkit::Group g;
    g.code = code;
    g.real = value;
    drawing_->groups.push_back(g);
  }
  void Integer(int code, std::int64_t value) {
    toolkit::Group g;
    g.code = code;
    g.integer = value;
    drawing_->groups.push_back(g);
  }
  void Text(int code, std::string cp932) {
    toolkit::Group g;
    g.code = code;
    g.text = drawing_->AddText(std::move(cp932));
    drawing_->groups.push_back(g);
  }
  void Point(int code, double x, double y, double z) {
    Real(code, x);
    Real(code + 10, y);
    Real(code + 20, z);
  }
  void Point(int code, const double p[3]) { Point(code, p[0], p[1], p[2]); }
  // A value that is not finite makes the entity unusable (dropped as the
  // DXF reader drops it).
  bool bad() const { return bad_; }

 private:
  toolkit::DwgDrawing* drawing_;
  toolkit::Entity* entity_;
  bool bad_ = false;
};

// A handle of 8 bytes, most significant first, as extended data store it.
inline std::uint64_t ReadExtendedHandle(ByteCursor* x) {
  std::uint64_t handle = 0;
  for (int k = 0; k < 8; ++k) handle = (handle << 8) | x->U8();
  return handle;
}

// The extended data items both families store alike, by their code byte
// (the group code less 1000): a brace (1002), an entity's handle (1005), a
// point (1010 to 1013), a real (1040 to 1042) and the integers (1070,
// 1071). False, with nothing read, for any other code.
inline bool ReadSharedExtendedItem(int code, ByteCursor* x, GroupOut* out) {
  switch (code) {
    case 2:
      out->Text(1002, x->U8() == 0 ? "{" : "}");
      return true;
    case 5:
      out->Text(1005, platform::FormatC("%llX", static_cast<unsigned long long>(ReadExtendedHandle(x))));
      return true;
    case 10: case 11: case 12: case 13: {
      const double px = x->F64(), py = x->F64(), pz = x->F64();
      out->Point(1000 + code, px, py, pz);
      return true;
    }
    case 40: case 41: case 42:
      out->Real(1000 + code, x->F64());
      return true;
    case 70:
      out->Integer(1070, x->S16());
      return true;
    case 71:
      out->Integer(1071, x->S32());
      return true;
    default:
      return false;
  }
}

}  // namespace exchange::dwg::binary
