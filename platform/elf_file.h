// Reading a 64-bit little-endian ELF file from its bytes without loading it:
// a named section, the file's kind and machine, and the symbols it exports
// through its dynamic symbol table. Every reader is bounded by the bytes it
// is given; damaged bytes describe nothing and never fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the section `name`, or nothing (not such a file, no such
// section, or offsets outside the bytes).
std::optional<std::string_view> FindElfSection(std::string_view file, std::string_view name);

struct ElfExport {
  std::string name;
  std::uint64_t value = 0;  // the symbol's address in the loaded image
  std::uint64_t size = 0;
  std::uint16_t section = 0;
};

struct ElfSharedObject {
  std::uint16_t machine = 0;
  std::vector<ElfExport> exports;  // defined global or weak symbols of .dynsym
};

// The file as a shared object (ELF type ET_DYN), or nothing with `why` set
// to a short English reason ("not an ELF file", "not a shared object", ...).
std::optional<ElfSharedObject> ReadElfSharedObject(std::string_view file, std::string* why = nullptr);

// The bytes a defined symbol covers in the file (it must lie inside one
// section that has file bytes), or nothing.
std::optional<std::string_view> ElfSymbolBytes(std::string_view file, const ElfExport& symbol);

// The ELF machine number of the running program (62 on x86-64).
std::uint16_t HostElfMachine();

}  // namespace platform
