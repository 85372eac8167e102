// Writing CAB archives (one MSZIP folder holding every member).
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace fileio {

struct CabMember {
  std::string name;  // UTF-8, '\' between folders
  std::string_view data;
  std::time_t mtime = 0;
};

// The archive's bytes in *out; false when the library refuses a member.
// Names outside ASCII are stored as UTF-8 with the member's UTF-8 flag.
bool WriteCabArchive(const std::vector<CabMember>& members, std::string* out);

}  // namespace fileio
