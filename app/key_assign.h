// The key-assignment tables: for every key code 0-255 and each of four
// columns (the key alone, with Shift, with Ctrl, a fourth column that key
// lookup never consults) a command id, a flag byte and a text.
#pragma once

#include <cstdint>
#include <string>

struct KeyAssignTables {
  static constexpr int kKeys = 256;
  static constexpr int kColumns = 4;
  static constexpr std::size_t kMaxTextBytes = 127;
  enum Column { kAlone = 0, kShift = 1, kCtrl = 2, kFourth = 3 };

  std::int32_t ids[kKeys][kColumns] = {};
  std::uint8_t flags[kKeys][kColumns] = {};
  std::string texts[kKeys][kColumns];  // UTF-8
};

// Clears every entry, then sets the program's default keys. Returns 1.
int SetDefaultKeyAssignments(KeyAssignTables* tables);
