// Checking an option-command plug-in file without running any of its code:
// who may have written it, what kind of file it is, which generation it is
// written to and what its info block says. The same check runs at
// registration and again before every load.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace command::optcmd {

// Generations of the contract, by the last 12 characters of a ProgID.
enum class Generation { kNone = 0, kV120 = 1, kV130 = 2, kV200 = 3, kV300 = 4 };

// The generation a ProgID names (case-sensitive); kNone for any other ending.
Generation GenerationOfProgId(std::string_view prog_id);
// "VelOptCmd120" ... "VelOptCmd300"; empty for kNone.
std::string_view GenerationSymbol(Generation generation);
// 120, 130, 200, 300; 0 for kNone.
int InterfaceVersion(Generation generation);

struct PluginFileInfo {
  std::string canonical_path;
  Generation generation = Generation::kNone;
  std::string prog_id, name, caption, company, version, product;  // UTF-8
};

struct PluginCheck {
  std::optional<PluginFileInfo> info;
  std::string why;  // English reason when refused
  explicit operator bool() const { return info.has_value(); }
};

// The whole check of a file on disk: a regular file after resolving links,
// owned by the user or root, neither it nor its folder writable by group or
// others, an ELF shared object for this machine with exactly one generation
// symbol whose info block is whole and agrees with its ProgID.
PluginCheck CheckPluginFile(const std::string& path);

// The part of the check that reads the bytes (for tests and fuzzing).
PluginCheck CheckPluginBytes(std::string_view bytes);

}  // namespace command::optcmd
