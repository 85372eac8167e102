/*
 * Turns the text of a kernel memory report into display lines for an about box. AboutMemoryLines
 * looks up four fields by name, derives the load percentage from two of them, and formats the byte
 * counts through Line and AboutMemoryValue. Nothing is kept between calls.
 */
#include "imageeditor/about_info.h"

#include <cstdio>
#include <cstdlib>

namespace imageeditor {
namespace {

// The value of "Name:   1234 kB" in bytes; 0 when missing.
std::uint64_t MeminfoBytes(std::string_view meminfo, std::string_view name) {
  for (std::size_t at = 0; at < meminfo.size();) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    const std::string_view line = meminfo.substr(at, end - at);
    // The colon must follow directly, so a longer field name with the same beginning does not
    // match.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':')
      return std::strtoull(std::string(line.substr(name.size() + 1)).c_str(), nullptr, 10) * 1024;
    at = end + 1;
  }
  return 0;
}

std::string Line(const char* format, std::uint64_t bytes) {
  char text[128];
  std::snprintf(text, sizeof text, format, AboutMemoryValue(bytes).c_str());
  return text;
}

}  // namespace

std::string AboutMemoryValue(std::uint64_t bytes) {
  // Division rounds down: 1048575 bytes gives 1023KB and 1572864 gives 1MB.
  if ((bytes & ~std::uint64_t{0x3FF}) >= 1048576) return std::to_string(bytes / 1048576) + "MB";
  return std::to_string(bytes / 1024) + "KB";
}

std::vector<std::string> AboutMemoryLines(std::string_view meminfo,
                                          std::optional<std::uint64_t> temp_free_bytes) {
  const std::uint64_t total = MeminfoBytes(meminfo, "MemTotal");
  const std::uint64_t available = MeminfoBytes(meminfo, "MemAvailable");
  const std::uint64_t swap_total = MeminfoBytes(meminfo, "SwapTotal");
  const std::uint64_t swap_free = MeminfoBytes(meminfo, "SwapFree");
  // The guards prevent division by zero and unsigned wraparound. With 8000 total and 2000
  // available the load is 75.
  const std::uint64_t load = total > 0 && available <= total ? (total - available) * 100 / total : 0;
  std::vector<std::string> lines;
  char text[128];
  std::snprintf(text, sizeof text, " ﾒﾓﾘ ﾛｰﾄﾞ ｲﾝﾃﾞｯｸｽ\t\t%llu %%", static_cast<unsigned long long>(load));
  lines.push_back(text);
  lines.push_back(Line(" 全ﾒﾓﾘ\t\t\t%s", total));
  lines.push_back(Line(" 使用可能ﾒﾓﾘ\t\t%s", available));
  lines.push_back(Line(" 全ﾍﾟｰｼﾞﾝｸﾞ ﾒﾓﾘ\t\t%s", swap_total));
  lines.push_back(Line(" 使用可能ﾍﾟｰｼﾞﾝｸﾞ ﾒﾓﾘ\t%s", swap_free));
  // A known value of 0 still gets its line, shown as 0KB.
  if (temp_free_bytes) lines.push_back(Line(" ﾃﾝﾎﾟﾗﾘ ﾄﾞﾗｲﾌﾞの空き容量\t%s", *temp_free_bytes));
  return lines;
}

}  // namespace imageeditor
