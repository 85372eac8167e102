// Reading what a plug-in file says of its filters without loading it: the
// named section of an ELF file, the resources in it, and the filters they
// describe (older "_8BFM"/"PiMI" pairs first, else PiPL resources). Every
// reader is bounded by the bytes it is given; damaged bytes describe
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imageeditor {

constexpr std::size_t kMaxFiltersPerFile = 30;
constexpr std::size_t kMaxFilterText = 127;

// The bytes of the section `name` of a 64-bit little-endian ELF file, or
// nothing (not such a file, no such section, or offsets outside the bytes).
std::optional<std::string_view> FindElfSection(std::string_view file, std::string_view name);

struct PluginResource {
  std::string type;
  std::string name;
  std::string_view data;
};
// The resources of a section in order; a damaged record ends the list.
std::vector<PluginResource> ParsePluginResources(std::string_view section);

// Modes a filter supports: 1 bitmap, 2 grey scale, 4 indexed colour, 8 RGB.
enum PluginModes : std::uint16_t { kModeBitmap = 1, kModeGrey = 2, kModeIndexed = 4, kModeRgb = 8 };

struct PluginFilter {
  std::string name;       // at most 127 characters
  std::string category;   // "Others..." when the file gives none
  std::uint32_t filter_case = 0;  // "fici"
  std::uint8_t description[16] = {};  // bytes 10-11: the modes
  std::string entry_point;  // empty: "ENTRYPOINT" and the filter's number
  int command_id = 0;       // given by the menu builder
  std::uint16_t modes() const {
    return static_cast<std::uint16_t>(description[10] | description[11] << 8);
  }
};

struct PluginFileEntry {
  std::string path;
  std::vector<PluginFilter> filters;  // 1 to 30
};

// The filters a file's resources describe (at most 30); empty when none.
std::vector<PluginFilter> DescribePluginFilters(const std::vector<PluginResource>& resources);
// The same from a file's bytes.
std::vector<PluginFilter> DescribePluginFile(std::string_view file);

}  // namespace imageeditor
