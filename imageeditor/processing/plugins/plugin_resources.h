// How an image-filter plug-in of this program describes its filters. A
// plug-in is an x86-64 shared object; it carries its descriptions as
// resources in the ELF section ".qrx_plugin", which the host reads from the
// file without loading it (loading would run the object's constructors).
//
// The section is a sequence of resources, each:
//   u16 type length, type bytes ("PiPL", "_8BFM" or "PiMI"),
//   u16 name length, name bytes ("#1", "#2", ... or any text),
//   u32 data length, data bytes, zero bytes up to a multiple of 4,
// all numbers little-endian. A PiPL's data is laid out as the published
// filter interface defines it: a 16-bit word, a 32-bit version (0), a
// 32-bit property count, then properties of a 16-byte header (vendor, key,
// id, data length) and data padded to 4 bytes. Its "wx86" property names the
// entry point; "qx64" may name it instead for objects of this program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace imageeditor {

constexpr const char* kPluginSectionName = ".qrx_plugin";

// One resource record as the section holds it (for plug-in builds and tests).
std::string PluginResourceBytes(std::string_view type, std::string_view name,
                                std::string_view data);

// A PiPL's data from its properties (key four characters, data as given).
struct PiplProperty {
  std::string key;  // "kind", "mode", "catg", "name", "wx86", "fici", ...
  std::string data;
};
std::string PiplBytes(const std::vector<PiplProperty>& properties, std::uint32_t version = 0);

// A text with a length byte, as "name" and "catg" hold it.
std::string PascalText(std::string_view text);

}  // namespace imageeditor
