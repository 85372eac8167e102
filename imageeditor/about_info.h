// The memory and disk lines of the about box, from the kernel's memory
// report ("/proc/meminfo") and the free space of the temporary folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imageeditor {

// "12MB" from a byte count of at least 1 MB (low 10 bits ignored), else "512KB".
std::string AboutMemoryValue(std::uint64_t bytes);

// The lines from " ﾒﾓﾘ ﾛｰﾄﾞ ｲﾝﾃﾞｯｸｽ" to the free space of the temporary folder;
// the free-space line is left out when it is unknown. Values missing from
// the report count as 0.
std::vector<std::string> AboutMemoryLines(std::string_view meminfo,
                                          std::optional<std::uint64_t> temp_free_bytes);

}  // namespace imageeditor
