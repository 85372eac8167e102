// The file types of the render file and the two library files, registered
// with the desktop: a MIME type per extension in the user's shared MIME
// database ($XDG_DATA_HOME/mime/packages), the program's desktop entry
// ($XDG_DATA_HOME/applications/orvane-render-file.desktop, kept out of the
// menus) naming the render file's type, which it opens, and the default-application list
// ($XDG_CONFIG_HOME/mimeapps.list). Icons are named, and installed with
// the program under those names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace render {

enum class RenderFileType { kRenderFile, kMaterialLibrary, kLightLibrary };

struct FileTypeInfo {
  const char* extension;  // ".mml"
  const char* mime_type;  // "application/x-orvane-render-file"
  const char* comment;    // "ORVANE RenderFile"
  const char* icon;       // icon name
};
const FileTypeInfo& FileTypeOf(RenderFileType type);

// 0 when no MIME type claims the extension, 1 when ours does, -1 when
// another program's type does.
int CheckFileType(RenderFileType type);
// The best claim a MIME glob file ("globs2": lines of
// weight:type:pattern[:flags]) makes on a file name extension ("*.mml" or a
// case-sensitive glob of it): the heaviest, the first on equal weight.
// Weight -1 and no type when no line claims it.
struct GlobClaim {
  int weight = -1;
  std::string mime_type;
};
GlobClaim ClaimOfExtension(std::string_view globs2, std::string_view extension);

// Registers the type for `program` (the executable the desktop entry
// starts). False when a file could not be written.
bool RegisterFileType(RenderFileType type, const std::filesystem::path& program);
// Removes what RegisterFileType wrote; another program's claim on the
// extension is left alone.
bool UnregisterFileType(RenderFileType type);
// At start-up: registers each of the three types that no program claims
// yet, in the order render files, light libraries, material libraries.
void RegisterRenderFileTypes(const std::filesystem::path& program);

}  // namespace render
