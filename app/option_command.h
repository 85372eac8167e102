// A registered option command: an outside control that runs like a command
// of the program, one per option-command id 34100 to 34739.
#pragma once

#include <cstdint>
#include <string>

struct OptionCommandRecord {
  static constexpr int kFirstId = 34100;
  static constexpr int kSlots = 640;
  static constexpr std::size_t kMaxTextBytes = 259;

  std::int32_t nType = 0;
  std::int32_t nID = 0;
  std::int32_t nVelOptCmdVer = 0;
  // UTF-8 texts of at most 259 bytes.
  std::string Name, Caption, ProgID, Path, Company, Version, Product;

  bool operator==(const OptionCommandRecord&) const = default;
};
