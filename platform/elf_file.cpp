/*
 * Finds sections and exported symbols in the bytes of a 64-bit little-endian ELF file. Each public
 * reader first has the header and section table checked by Sections, then takes section contents
 * through SectionBytes, which refuses ranges outside the file. The order matters because the Le
 * readers check no bounds themselves. Returned sections and symbol bytes are views into the
 * caller's `file`, which must outlive them, while export names are copied. A symbol listed by
 * ReadElfSharedObject can be passed to ElfSymbolBytes with the same file bytes.
 */
#include "platform/elf_file.h"

#include "platform/byte_order.h"

namespace platform {

namespace {

std::uint16_t Le16(std::string_view b, std::uint64_t at) { return LoadU16At(b, at); }
std::uint32_t Le32(std::string_view b, std::uint64_t at) { return LoadU32At(b, at); }
std::uint64_t Le64(std::string_view b, std::uint64_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}

// [offset, offset + size) lies inside `total`.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  // Written as a subtraction because offset + size can wrap: with a total of 100, offset 90 and
  // size 2^64 - 80 add up to 10 and would seem to fit, but size is compared with the 10 bytes
  // left.
  return offset <= total && size <= total - offset;
}

std::string_view ZeroText(std::string_view data) {
  const std::size_t zero = data.find('\0');
  return zero == std::string_view::npos ? data : data.substr(0, zero);
}

// Section types from the ELF format: 8 occupies no bytes in the file (.bss, for example), 11 is
// the dynamic symbol table.
constexpr std::uint32_t kNoBits = 8;
constexpr std::uint32_t kDynSym = 11;

struct SectionTable {
  std::uint64_t table = 0;
  std::uint16_t entry_size = 0;
  std::uint16_t entries = 0;
  std::uint16_t names_index = 0;
  std::uint64_t header(std::uint16_t i) const { return table + std::uint64_t{entry_size} * i; }
};

bool IsElf64Le(std::string_view file) {
  // Bytes 4 and 5 give the class (2 is 64-bit) and the byte order (1 is little-endian); 64 bytes
  // is the whole ELF header, so its fields can be read afterwards. The literal is split so that
  // the 'E' is not taken as part of the hex escape.
  return file.size() >= 64 && file.substr(0, 4) == "\x7F" "ELF" && file[4] == 2 && file[5] == 1;
}

std::optional<SectionTable> Sections(std::string_view file) {
  if (!IsElf64Le(file)) return std::nullopt;
  SectionTable t;
  t.table = Le64(file, 0x28);
  t.entry_size = Le16(file, 0x3A);
  t.entries = Le16(file, 0x3C);
  t.names_index = Le16(file, 0x3E);
  // Entries of at least 64 bytes, all inside the file, let later code read any field of a header
  // with index below `entries` without another check. The product of two 16-bit values cannot
  // overflow 64 bits.
  if (t.entry_size < 64 || !Inside(t.table, std::uint64_t{t.entry_size} * t.entries, file.size()))
    return std::nullopt;
  return t;
}

// The file bytes of section `i`, or nothing (no bits or outside the file).
std::optional<std::string_view> SectionBytes(std::string_view file, const SectionTable& t, std::uint16_t i) {
  if (i >= t.entries) return std::nullopt;
  const std::uint64_t h = t.header(i);
  if (Le32(file, h + 4) == kNoBits) return std::nullopt;
  const std::uint64_t offset = Le64(file, h + 0x18);
  const std::uint64_t size = Le64(file, h + 0x20);
  if (!Inside(offset, size, file.size())) return std::nullopt;
  return file.substr(offset, size);
}

}  // namespace

std::optional<std::string_view> FindElfSection(std::string_view file, std::string_view name) {
  const std::optional<SectionTable> t = Sections(file);
  if (!t || t->names_index >= t->entries) return std::nullopt;
  const std::optional<std::string_view> names = SectionBytes(file, *t, t->names_index);
  if (!names) return std::nullopt;
  for (std::uint16_t i = 0; i < t->entries; ++i) {
    const std::uint32_t name_at = Le32(file, t->header(i));
    if (name_at >= names->size() || ZeroText(names->substr(name_at)) != name) continue;
    // A section of this name without file bytes does not end the search; a later one of the same
    // name may have them.
    if (Le32(file, t->header(i) + 4) == kNoBits) continue;
    return SectionBytes(file, *t, i);
  }
  return std::nullopt;
}

std::optional<ElfSharedObject> ReadElfSharedObject(std::string_view file, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<ElfSharedObject> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!IsElf64Le(file)) return fail("not a 64-bit ELF file");
  // Type 3 is ET_DYN, which position-independent executables carry as well.
  if (Le16(file, 0x10) != 3) return fail("not a shared object");
  ElfSharedObject object;
  object.machine = Le16(file, 0x12);
  const std::optional<SectionTable> t = Sections(file);
  if (!t) return fail("damaged section table");
  bool found = false;
  for (std::uint16_t i = 0; i < t->entries; ++i) {
    const std::uint64_t h = t->header(i);
    if (Le32(file, h + 4) != kDynSym) continue;
    if (found) return fail("more than one dynamic symbol table");
    found = true;
    const std::optional<std::string_view> symbols = SectionBytes(file, *t, i);
    // The link field names the section that holds this table's strings. It is 32 bits wide, so it
    // is compared with `entries` before being narrowed to 16.
    const std::uint32_t link = Le32(file, h + 0x28);
    const std::optional<std::string_view> names =
        link < t->entries ? SectionBytes(file, *t, static_cast<std::uint16_t>(link)) : std::nullopt;
    const std::uint64_t entry_size = Le64(file, h + 0x38);
    // A symbol entry takes 24 bytes. The minimum also keeps the loop below moving, since an entry
    // size of 0 would never advance `at`.
    if (!symbols || !names || entry_size < 24) return fail("damaged dynamic symbol table");
    for (std::uint64_t at = 0; Inside(at, 24, symbols->size()); at += entry_size) {
      const std::uint32_t name_at = Le32(*symbols, at);
      // The upper four bits hold the binding, 1 for global and 2 for weak: an info byte of 0x12
      // gives 1.
      const std::uint8_t binding = static_cast<std::uint8_t>((*symbols)[at + 4]) >> 4;
      const std::uint16_t section = Le16(*symbols, at + 6);
      if (section == 0 || (binding != 1 && binding != 2)) continue;  // undefined or local
      if (name_at >= names->size()) return fail("damaged dynamic symbol names");
      const std::string_view name = names->substr(name_at);
      // ZeroText would accept a name that runs to the end of the table, so the terminating zero is
      // required here first.
      if (name.find('\0') == std::string_view::npos) return fail("damaged dynamic symbol names");
      object.exports.push_back({std::string(ZeroText(name)), Le64(*symbols, at + 8),
                                Le64(*symbols, at + 16), section});
    }
  }
  if (!found) return fail("no dynamic symbol table");
  return object;
}

std::optional<std::string_view> ElfSymbolBytes(std::string_view file, const ElfExport& symbol) {
  const std::optional<SectionTable> t = Sections(file);
  if (!t || symbol.section >= t->entries) return std::nullopt;
  const std::uint64_t h = t->header(symbol.section);
  const std::uint64_t address = Le64(file, h + 0x10);
  const std::optional<std::string_view> bytes = SectionBytes(file, *t, symbol.section);
  // The symbol's address becomes an offset in its section: value 0x1040 in a section at 0x1000
  // starts at byte 0x40. Testing value < address first keeps the subtraction from wrapping.
  if (!bytes || symbol.value < address || !Inside(symbol.value - address, symbol.size, bytes->size()))
    return std::nullopt;
  return bytes->substr(symbol.value - address, symbol.size);
}

std::uint16_t HostElfMachine() {
#if defined(__x86_64__)
  return 62;
#elif defined(__aarch64__)
  return 183;
#else
  // 0 is ELF's number for no machine.
  return 0;
#endif
}

}  // namespace platform
