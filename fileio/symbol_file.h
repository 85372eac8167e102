// Symbol (".SYM") and model (".MDL") files: a 256-byte header whose first
// 16-bit value is -2 (older form) or -3, then 16-byte entries ended by an
// entry of kind 255. A model file may name further symbol files as parts
// and carry attribute records. CSymbolFile reads such a file into memory and
// writes one back; the meaning of the entries is the conversion's
// (symbol_conversion.h).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fileio {

inline constexpr int kSymbolHeaderSize = 256;
inline constexpr int kSymbolEntrySize = 16;
inline constexpr int kSymbolMaxPathBytes = 260;
inline constexpr int kSymbolMaxAttributeRecords = 20;
inline constexpr int kSymbolDefaultCapacity = 20000;

// Entry kinds (byte 0).
enum : std::uint8_t {
  kSymbolLoop = 1,       // closed loop, m vertex entries follow
  kSymbolChain = 2,      // open chain, m vertex entries follow
  kSymbolPartRef = 3,    // part reference, four entries follow
  kSymbolGroup = 4,      // group over the following entries
  kSymbolFace = 5,       // face with holes over the following entries
  kSymbolVertex = 65,    // 'A': x, y, z
  kSymbolEnd = 255,
};

// One 16-byte entry: kind at 0, a byte at 1, a 16-bit value at 2, three
// singles at 4, 8 and 12.
struct SymbolEntry {
  std::uint8_t bytes[kSymbolEntrySize] = {};

  std::uint8_t kind() const { return bytes[0]; }
  std::uint16_t value() const { return static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8); }
  void set_value(std::uint16_t v) {
    bytes[2] = static_cast<std::uint8_t>(v);
    bytes[3] = static_cast<std::uint8_t>(v >> 8);
  }
  float real(int offset) const;
  void set_real(int offset, float v);
  std::int32_t int32(int offset) const;
  void set_int32(int offset, std::int32_t v);
};

// Little-endian fields of a 256-byte header.
std::int16_t HeaderInt16(const std::uint8_t* header, int offset);
std::int32_t HeaderInt32(const std::uint8_t* header, int offset);
float HeaderReal(const std::uint8_t* header, int offset);
void SetHeaderInt16(std::uint8_t* header, int offset, std::int16_t value);
void SetHeaderInt32(std::uint8_t* header, int offset, std::int32_t value);
void SetHeaderReal(std::uint8_t* header, int offset, float value);

// A symbol file named by a model file: its name (up to 8 characters), its
// header (entry count at 4, extents at 8-31) and its entries, ended by an
// entry of kind 255 at `entry_count`. Empty (no entries) when its file could
// not be found or read.
struct SymbolPart {
  std::string name;
  std::array<std::uint8_t, kSymbolHeaderSize> header{};
  std::vector<SymbolEntry> entries;
  int entry_count = 0;
};

// An attribute record of a model file: its kind (16 marks a text record), a
// second value, ten singles of three groups and, for a text record of six
// data units, a name of up to 20 bytes.
struct SymbolAttributeRecord {
  std::int16_t kind = 0;
  std::int16_t value = 0;
  std::array<float, 10> values{};
  std::string name;
};

class CSymbolFile {
 public:
  // Result codes of Read and Write.
  enum : int {
    kOk = 0,
    kNotFound = 1,      // Read: no such file; Write: a write error
    kWriteError = 1,
    kNoMemory = 2,
    kCannotOpen = 3,
    kBadKind = 4,       // the first 16-bit value is neither -2 nor -3
    kDamaged = 5,       // the entry count does not fit the file
  };

  CSymbolFile() = default;

  // Clears the header, the default record and both lists, then allocates
  // `capacity` zero-filled entries (count 0); false when memory runs out.
  bool Allocate(int capacity = kSymbolDefaultCapacity);
  // Resizes the entry array to `capacity` entries, keeping its contents.
  bool Grow(int capacity);
  int Read(const std::filesystem::path& path);
  // The same from the bytes of a whole file; `path` is where its parts are
  // looked for (beside it).
  int ReadBytes(const std::string& bytes, const std::filesystem::path& path);
  // Writes the header and count + 1 entries; the file is replaced only when
  // the whole of it was written. Shows the writer's messages.
  int Write(const std::filesystem::path& path);
  void Free();

  std::uint8_t* header() { return header_.data(); }
  const std::uint8_t* header() const { return header_.data(); }
  // The header's kind: -2 or -3 after a read.
  int kind() const { return HeaderInt16(header_.data(), 0); }

  int capacity() const { return static_cast<int>(entries_.size()); }
  int entry_count() const { return entry_count_; }
  void set_entry_count(int count) { entry_count_ = count; }
  SymbolEntry* entries() { return entries_.data(); }
  const SymbolEntry* entries() const { return entries_.data(); }

  const std::vector<SymbolPart>& parts() const { return parts_; }
  const SymbolAttributeRecord* default_record() const {
    return has_default_record_ ? &default_record_ : nullptr;
  }
  const std::vector<SymbolAttributeRecord>& text_records() const { return text_records_; }
  const std::vector<SymbolAttributeRecord>& other_records() const { return other_records_; }

  bool loaded() const { return loaded_; }
  const std::filesystem::path& path() const { return path_; }
  const std::string& symbol_path_setting() const { return symbol_path_; }

 private:
  void ReadParts(const std::string& bytes);
  void ReadAttributeRecords(const std::string& bytes);
  bool LoadPart(const std::string& stored_path, SymbolPart* part) const;

  std::array<std::uint8_t, kSymbolHeaderSize> header_{};
  std::vector<SymbolEntry> entries_;
  int entry_count_ = 0;
  std::vector<SymbolPart> parts_;
  SymbolAttributeRecord default_record_;
  bool has_default_record_ = false;
  std::vector<SymbolAttributeRecord> text_records_, other_records_;
  bool loaded_ = false;
  std::filesystem::path path_;
  std::string symbol_path_;
};

}  // namespace fileio
