// Little-endian reads and writes of fixed layouts (drawing records, picture
// headers, ELF tables), and the big-endian ones of picture files from other
// machines.
//
// The files are byte-exact, so fields are read and written one by one at
// their offsets instead of through packed structs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

inline std::uint16_t LoadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t LoadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(LoadU32(p));
}
inline float LoadF32(const unsigned char* p) {
  const std::uint32_t bits = LoadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline double LoadF64(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void StoreU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void StoreU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void StoreI32(unsigned char* p, std::int32_t v) { StoreU32(p, static_cast<std::uint32_t>(v)); }
inline void StoreF32(unsigned char* p, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  StoreU32(p, bits);
}
inline void StoreF64(unsigned char* p, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The same fields inside a byte string: `at` must leave room for the field.
inline std::uint16_t LoadU16At(std::string_view bytes, std::size_t at) {
  return LoadU16(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}
inline std::uint32_t LoadU32At(std::string_view bytes, std::size_t at) {
  return LoadU32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}

// Appending fields to a file being built in memory.
inline void AppendU16(std::string& out, std::uint16_t v) {
  unsigned char b[2];
  StoreU16(b, v);
  out.append(reinterpret_cast<const char*>(b), 2);
}
inline void AppendU32(std::string& out, std::uint32_t v) {
  unsigned char b[4];
  StoreU32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}
inline void AppendF32(std::string& out, float v) {
  unsigned char b[4];
  StoreF32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

// Big-endian fields (Sun raster, Photoshop).
inline std::uint16_t LoadBe16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline std::uint32_t LoadBe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
inline void AppendBe16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v & 0xFF));
}
inline void AppendBe32(std::string& out, std::uint32_t v) {
  AppendBe16(out, static_cast<std::uint16_t>(v >> 16));
  AppendBe16(out, static_cast<std::uint16_t>(v & 0xFFFF));
}

}  // namespace platform
