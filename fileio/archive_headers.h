// Per-member facts that the archive reading library does not give: the
// compressed sizes stored in a ZIP's central directory and in LHA member
// headers, read with bounds checks from the archive's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fileio {

// The compressed size of each member, in the order the members are stored
// in the file (directories included); an entry is absent where the header
// does not give it. Reading stops at the first damaged header.
std::vector<std::optional<std::uint64_t>> ZipCompressedSizes(std::string_view archive);
std::vector<std::optional<std::uint64_t>> LhaCompressedSizes(std::string_view archive);

}  // namespace fileio
