// Small symbol and model files built in code for the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fileio/symbol_file.h"

namespace fileio::testing {

inline SymbolEntry Entry(std::uint8_t kind, std::uint16_t value, std::uint8_t layer = 0,
                         std::uint8_t b = 0, std::uint8_t byte1 = 0) {
  SymbolEntry e;
  e.bytes[0] = kind;
  e.bytes[1] = byte1;
  e.set_value(value);
  e.bytes[4] = layer;
  e.bytes[5] = b;
  return e;
}

inline SymbolEntry Vertex(float x, float y, float z) {
  SymbolEntry e;
  e.bytes[0] = kSymbolVertex;
  e.set_real(4, x);
  e.set_real(8, y);
  e.set_real(12, z);
  return e;
}

inline SymbolEntry NameEntry(const std::string& name) {
  SymbolEntry e;
  std::memcpy(e.bytes + 8, name.data(), std::min<std::size_t>(name.size(), 8));
  return e;
}

inline SymbolEntry Reals(float a, float b, float c) {
  SymbolEntry e;
  e.set_real(4, a);
  e.set_real(8, b);
  e.set_real(12, c);
  return e;
}

// The bytes of a file: header of `kind` with the entry count where that
// kind keeps it, the entries and an end entry (unless `end` is false), then
// `tail` (part directory, attribute records) at the offsets the header is
// given through `header_fields` (offset, 32-bit value; offset 36 and 40 are
// 16-bit).
struct FileBuilder {
  int kind = -3;
  std::vector<SymbolEntry> entries;
  bool end = true;
  int count_override = -1;
  std::vector<std::pair<int, std::int32_t>> header_fields;
  std::string tail;

  int tail_offset() const {
    return kSymbolHeaderSize + static_cast<int>(entries.size() + (end ? 1 : 0)) * kSymbolEntrySize;
  }
  std::string Bytes() const {
    std::string out(kSymbolHeaderSize, '\0');
    auto* h = reinterpret_cast<std::uint8_t*>(out.data());
    SetHeaderInt16(h, 0, static_cast<std::int16_t>(kind));
    const int count = count_override >= 0 ? count_override : static_cast<int>(entries.size());
    SetHeaderInt32(h, kind == -2 ? 4 : 32, count);
    for (const auto& [offset, value] : header_fields) {
      if (offset == 36 || offset == 40)
        SetHeaderInt16(h, offset, static_cast<std::int16_t>(value));
      else
        SetHeaderInt32(h, offset, value);
    }
    for (const SymbolEntry& e : entries) out.append(reinterpret_cast<const char*>(e.bytes), 16);
    if (end) {
      SymbolEntry e;
      e.bytes[0] = kSymbolEnd;
      out.append(reinterpret_cast<const char*>(e.bytes), 16);
    }
    return out + tail;
  }
};

// A part-directory item: head (100, path length in 16-byte units, name)
// and the NUL-padded path.
inline std::string PartItem(const std::string& name, const std::string& path) {
  const std::size_t units = (path.size() + 1 + 15) / 16;
  std::string head(16, '\0');
  head[0] = 100;
  head[2] = static_cast<char>(units & 0xFF);
  head[3] = static_cast<char>(units >> 8);
  std::memcpy(head.data() + 8, name.data(), std::min<std::size_t>(name.size(), 8));
  std::string body = path;
  body.resize(units * 16, '\0');
  return head + body;
}

// An attribute record: head (n units, byte 4, kind, value) and n units.
inline std::string AttributeRecord(int n, int byte4, int kind, int value, float first = 0,
                                   const std::string& name = "") {
  std::string head(16, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(head.data());
  SetHeaderInt16(h, 2, static_cast<std::int16_t>(n));
  h[4] = static_cast<std::uint8_t>(byte4);
  SetHeaderInt16(h, 8, static_cast<std::int16_t>(kind));
  SetHeaderInt16(h, 10, static_cast<std::int16_t>(value));
  std::string data(static_cast<std::size_t>(std::max(n, 0)) * 16, '\0');
  if (n >= 1) SetHeaderReal(reinterpret_cast<std::uint8_t*>(data.data()), 4, first);
  if (n == 6) std::memcpy(data.data() + 64, name.data(), std::min<std::size_t>(name.size(), 20));
  return head + data;
}

}  // namespace fileio::testing
