/*
 * Reads filter descriptions out of a plug-in file's bytes without running it, and builds the same
 * byte formats. DescribePluginFile finds the section, ParsePluginResources cuts it into typed,
 * named records, and DescribePluginFilters turns those into filters, first from the older "_8BFM"
 * and "PiMI" pairs and otherwise from "PiPL" records. Every offset and length comes from the file,
 * so each is tested with Inside before the bytes are read. PluginResourceBytes and PiplBytes write
 * the layouts the readers expect, so a change on one side needs the same change on the other.
 */
#include "imageeditor/processing/plugins/plugin_metadata.h"

#include <algorithm>
#include <cstring>

#include "imageeditor/dib.h"
#include "imageeditor/processing/plugins/plugin_resources.h"
#include "platform/elf_file.h"

namespace imageeditor {

namespace {

std::uint16_t Le16(std::string_view b, std::size_t at) { return platform::LoadU16At(b, at); }
std::uint32_t Le32(std::string_view b, std::size_t at) { return platform::LoadU32At(b, at); }

// [offset, offset + size) lies inside `total`.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  // Subtracting rather than adding keeps huge values from wrapping round: offset 10 and size 4 in
  // a total of 12 fail because 4 is more than 2.
  return offset <= total && size <= total - offset;
}

void PutLe16(std::string& out, std::uint32_t v) { platform::AppendU16(out, static_cast<std::uint16_t>(v)); }
void PutLe32(std::string& out, std::uint32_t v) { platform::AppendU32(out, v); }

// Keys are 32-bit numbers of four characters, stored least significant
// byte first: "kind" lies in the file as "dnik".
std::string StoredKey(std::string_view key) {
  std::string stored(key.substr(0, 4));
  // Short keys are filled with spaces before the reversal, so the spaces come first in the stored
  // form.
  stored.resize(4, ' ');
  std::reverse(stored.begin(), stored.end());
  return stored;
}

std::string CutText(std::string_view text) {
  return std::string(text.substr(0, kMaxFilterText));
}

// A text with a length byte inside `data`.
std::string LengthByteText(std::string_view data) {
  if (data.empty()) return {};
  // The length byte is held to what is there: 200 in front of nine characters gives nine. It is
  // read as unsigned because a plain char may turn 200 negative.
  const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(data[0]), data.size() - 1);
  return CutText(data.substr(1, n));
}

// A zero-terminated text inside `data` (the whole data without a zero).
std::string_view ZeroText(std::string_view data) {
  const std::size_t zero = data.find('\0');
  return zero == std::string_view::npos ? data : data.substr(0, zero);
}

const PluginResource* FindResource(const std::vector<PluginResource>& resources,
                                   std::string_view type, std::string_view name) {
  // With duplicates the first record wins.
  for (const PluginResource& r : resources)
    if (r.type == type && r.name == name) return &r;
  return nullptr;
}

// Filters of the older pairs of descriptions "#1", "#2", ...
std::vector<PluginFilter> OlderFilters(const std::vector<PluginResource>& resources) {
  std::vector<PluginFilter> filters;
  // The number of filters found so far also gives the next name, so the first missing or unusable
  // pair ends the search and later numbers are not looked at.
  while (filters.size() < kMaxFiltersPerFile) {
    const std::string name = "#" + std::to_string(filters.size() + 1);
    const PluginResource* title = FindResource(resources, "_8BFM", name);
    const PluginResource* info = FindResource(resources, "PiMI", name);
    // The size tests stand before Le16, which needs two bytes. Both records must begin with the
    // 16-bit value 3.
    if (!title || !info || title->data.size() < 2 || info->data.size() < 2 ||
        Le16(title->data, 0) != 3 || Le16(info->data, 0) != 3)
      break;
    PluginFilter filter;
    filter.name = CutText(ZeroText(title->data.substr(2)));
    const std::string_view category = ZeroText(info->data.substr(2));
    filter.category = category.empty() ? "Others..." : CutText(category);
    // Counted from the uncut category text, since the file's layout does not follow
    // kMaxFilterText. The category "Blur" takes 2 + 4 + 1 bytes, so the 16 description bytes begin
    // at 7.
    const std::size_t after = 2 + category.size() + 1;
    if (!Inside(after, 16, info->data.size())) break;
    std::memcpy(filter.description, info->data.data() + after, 16);
    if (std::memcmp(filter.description + 12, "    ", 4) != 0) break;  // another host
    // A filter that supports none of the four modes could never run.
    if ((filter.modes() & (kModeBitmap | kModeGrey | kModeIndexed | kModeRgb)) == 0) break;
    filters.push_back(std::move(filter));
  }
  return filters;
}

// One PiPL's filter, when it describes a usable filter.
std::optional<PluginFilter> PiplFilter(std::string_view pipl) {
  // The header takes 10 bytes: a 16-bit word that is not tested, the 32-bit version, which must be
  // 0, and the 32-bit property count.
  if (pipl.size() < 10 || Le32(pipl, 2) != 0) return std::nullopt;
  const std::uint32_t count = Le32(pipl, 6);
  std::size_t at = 10;
  // Properties may come in any order, so these record which of the required ones were met. They
  // are judged together after the loop.
  bool kind = false, mode = false, named = false, entry = false;
  PluginFilter filter;
  filter.category = "Others...";
  std::string wx86, qx64;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A property has a 16-byte header with the key at 4 and the data length at 12. A property
    // running past the end rejects the whole record, not just itself.
    if (!Inside(at, 16, pipl.size())) return std::nullopt;
    const std::string_view key = pipl.substr(at + 4, 4);
    const std::uint32_t length = Le32(pipl, at + 12);
    if (!Inside(at + 16, length, pipl.size())) return std::nullopt;
    const std::string_view data = pipl.substr(at + 16, length);
    if (key == StoredKey("kind")) {
      // The kind value is itself a four-character number stored in reverse, like the keys.
      kind = data.size() >= 4 && data.substr(0, 4) == "MFB8";
    } else if (key == StoredKey("mode")) {
      if (!data.empty()) {
        // The highest bit stands for the first mode: 0x50 means grey and RGB. The result goes low
        // byte first into description bytes 10 and 11, within the 16 bytes an older record
        // supplies ready-made.
        const auto bits = static_cast<std::uint8_t>(data[0]);
        const std::uint16_t modes = static_cast<std::uint16_t>(
            (bits & 0x80 ? kModeBitmap : 0) | (bits & 0x40 ? kModeGrey : 0) |
            (bits & 0x20 ? kModeIndexed : 0) | (bits & 0x10 ? kModeRgb : 0));
        filter.description[10] = static_cast<std::uint8_t>(modes);
        filter.description[11] = static_cast<std::uint8_t>(modes >> 8);
        mode = modes != 0;
      }
    } else if (key == StoredKey("catg")) {
      filter.category = LengthByteText(data);
    } else if (key == StoredKey("name")) {
      filter.name = LengthByteText(data);
      // The property must be present, but its text may be empty.
      named = true;
    } else if (key == StoredKey("wx86")) {
      wx86 = CutText(ZeroText(data));
      entry = true;
    } else if (key == StoredKey("qx64")) {
      qx64 = CutText(ZeroText(data));
      entry = true;
    } else if (key == StoredKey("fici") && data.size() >= 4) {
      // Too short a value falls through like an unknown key: it is skipped and filter_case keeps
      // its default.
      filter.filter_case = Le32(data, 0);
    }
    // Data padded to a multiple of 4 bytes.
    const std::uint64_t next = at + 16 + (static_cast<std::uint64_t>(length) + 3) / 4 * 4;
    // Only the last property may lack its padding; before any other, the next header would lie
    // outside the record.
    if (next > pipl.size() && i + 1 < count) return std::nullopt;
    at = static_cast<std::size_t>(std::min<std::uint64_t>(next, pipl.size()));
  }
  if (!kind || !mode || !named || !entry) return std::nullopt;
  // This program's own entry point comes first: "wx86" names one of a
  // 32-bit Windows library.
  filter.entry_point = qx64.empty() ? wx86 : qx64;
  return filter;
}

}  // namespace

std::string PluginResourceBytes(std::string_view type, std::string_view name,
                                std::string_view data) {
  // One record for ParsePluginResources: type and name each behind a 16-bit length, so neither may
  // exceed 65535 bytes, then the data behind a 32-bit one. Type "PiPL", name "#1" and 5 data bytes
  // make 2 + 4 + 2 + 2 + 4 + 5 = 19 bytes, padded to 20. Records of such sizes can be joined and
  // stay aligned to the section's start.
  std::string out;
  PutLe16(out, static_cast<std::uint32_t>(type.size()));
  out += type;
  PutLe16(out, static_cast<std::uint32_t>(name.size()));
  out += name;
  PutLe32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  out.resize((out.size() + 3) / 4 * 4, '\0');
  return out;
}

std::string PiplBytes(const std::vector<PiplProperty>& properties, std::uint32_t version) {
  std::string out;
  PutLe16(out, 1);
  // PiplFilter accepts version 0 alone; any other number makes a record it rejects.
  PutLe32(out, version);
  PutLe32(out, static_cast<std::uint32_t>(properties.size()));
  for (const PiplProperty& p : properties) {
    out += "MIB8";
    out += StoredKey(p.key);
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(p.data.size()));
    out += p.data;
    // Padding goes by the data's length, not by the position in out, because the 10-byte header
    // leaves the properties off a 4-byte boundary. Five bytes get three zeros; the outer remainder
    // turns 4 into 0 for lengths that already fit.
    out.resize(out.size() + (4 - p.data.size() % 4) % 4, '\0');
  }
  return out;
}

std::string PascalText(std::string_view text) {
  // One length byte can count to 255, so longer text is cut there.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  return std::string(1, static_cast<char>(n)) + std::string(text.substr(0, n));
}

std::optional<std::string_view> FindElfSection(std::string_view file, std::string_view name) {
  return platform::FindElfSection(file, name);
}

std::vector<PluginResource> ParsePluginResources(std::string_view section) {
  std::vector<PluginResource> resources;
  std::size_t at = 0;
  // The first record that does not fit ends the reading, and those before it are kept.
  while (Inside(at, 2, section.size())) {
    const std::uint16_t type_length = Le16(section, at);
    // A zero type length counts as the end, which covers zero filler after the last record. The
    // extra 2 bytes make sure the name's length can be read next.
    if (type_length == 0 || !Inside(at + 2, type_length + 2u, section.size())) break;
    PluginResource r;
    r.type = std::string(section.substr(at + 2, type_length));
    at += 2 + type_length;
    const std::uint16_t name_length = Le16(section, at);
    // The extra 4 bytes cover the data length read after the name.
    if (!Inside(at + 2, name_length + 4u, section.size())) break;
    r.name = std::string(section.substr(at + 2, name_length));
    at += 2 + name_length;
    const std::uint32_t data_length = Le32(section, at);
    if (!Inside(at + 4, data_length, section.size())) break;
    // Cut from the section itself, so the section's bytes must stay in place until the filters are
    // described.
    r.data = section.substr(at + 4, data_length);
    at += 4 + data_length;
    resources.push_back(std::move(r));
    // Records are padded to a multiple of 4 bytes from the section's start.
    at = (at + 3) / 4 * 4;
  }
  return resources;
}

std::vector<PluginFilter> DescribePluginFilters(const std::vector<PluginResource>& resources) {
  std::vector<PluginFilter> filters = OlderFilters(resources);
  // One usable older pair is enough for the "PiPL" records to be ignored, so a file carrying both
  // forms does not list its filters twice.
  if (!filters.empty()) return filters;
  for (const PluginResource& r : resources) {
    if (filters.size() >= kMaxFiltersPerFile) break;
    if (r.type != "PiPL") continue;
    // A record that does not describe a usable filter is passed over and the next one tried,
    // unlike the older pairs, where the first failure ends the search.
    if (std::optional<PluginFilter> filter = PiplFilter(r.data)) filters.push_back(std::move(*filter));
  }
  return filters;
}

std::vector<PluginFilter> DescribePluginFile(std::string_view file) {
  const std::optional<std::string_view> section = FindElfSection(file, kPluginSectionName);
  // A file that is no plug-in gives an empty result here, which Walk takes as a reason to leave it
  // out of the list.
  if (!section) return {};
  return DescribePluginFilters(ParsePluginResources(*section));
}

}  // namespace imageeditor
