// Hyperlinks written as texts in drawings, and the jump-list file.
//
// A link text names drawings (one a line, relative to the drawing that
// holds it, the extension optional), an address ("http://", "ftp://"), or
// a command string "{OPEN:"target" parameters}" / "{RUN:"command line"}".
// Link texts are outside input: nothing here runs anything; the jump
// command decides with the user what a program may do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JumpList;

namespace platform {
class PathMapper;
}

namespace app {

// An address for the desktop's opener: "http://" or "ftp://" at the start,
// in exactly that case ("HTTP://..." is a file name).
bool IsAddressLink(std::string_view text);

// "{OPEN:"target" parameters}" or "{RUN:"command line"}": cut at the first
// "}", the keyword (any case) between "{" and the first ":" after it, the
// target between the next two double quotes; for OPEN the rest up to the
// brace, leading blank included. Nothing for any other form.
struct CommandString {
  enum class Kind { kOpen, kRun } kind = Kind::kOpen;
  std::string target;
  std::string parameters;
};
std::optional<CommandString> ParseCommandString(std::string_view text);

// A command line split into words as a program receives them: blanks
// separate, double quotes group (and are removed). No shell is involved.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The extensions a jump tries, in order, when the named file is missing.
inline constexpr const char* kJumpDrawingExtensions[] = {".mpz", ".mpw", ".mpp", ".mpx",
                                                        ".mdl", ".dwg", ".dxf"};
// Whether a path's extension (any case) is one the program opens itself.
bool IsJumpDrawingFile(const std::filesystem::path& path);
// 0 when `path` exists (the case of its names found on disk); otherwise its
// extension is replaced by each drawing extension in turn and the first
// file present is written back into *path (0); 1 when there is none.
int ResolveJumpPath(std::filesystem::path* path);

// Whether opening a local file would run code: an executable file, a
// script ("#!"), a desktop entry or a script or program by its extension.
bool IsProgramFile(const std::filesystem::path& path);

// The jump-list file: per entry its folder (ending with a backslash), its
// file name and its flag word in decimal, one a line, CR LF, in the stored
// (Windows) form of the path, in CP932.
std::string JumpListFileText(const JumpList& list, const platform::PathMapper& mapper);
// Reads a jump-list file into a history (which the caller cleared): lines
// over 1,023 characters are taken in pieces of 1,023, each entry's path is
// mapped to a local one and resolved (ResolveJumpPath); reading stops at
// the end, in the middle of an entry, or when the list refuses an entry.
// The count of entries added.
// `add` takes each entry as a history would (negative: refused).
using JumpEntryAdder = std::function<int(const std::string& path, std::uint32_t value)>;
int ReadJumpListText(std::string_view bytes, const JumpEntryAdder& add,
                     const platform::PathMapper& mapper);

// The name of the voice file of a byte ("minus" for "-", "blank" for any
// byte that has none).
std::string KeyEchoFileName(unsigned char c);

}  // namespace app
