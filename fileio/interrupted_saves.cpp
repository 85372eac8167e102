/*
 * Clears a folder of abandoned temporaries by giving the platform's removal routine a test that
 * limits it to known target extensions.
 */
#include "fileio/interrupted_saves.h"

#include <string>

#include "fileio/file_formats.h"
#include "platform/atomic_file.h"

namespace fileio {
namespace {

bool NamesADrawingFile(const std::string& target) {
  static constexpr const char* kExtensions[] = {"MPZ", "MPX", "MML", "MPP", "MPW", "MDL", "SYM", "DWG",
                                                "DXF", "SFC", "P21", "JWC", "BMP", "TIF"};
  // The comparison is exact, so a new entry must be in capitals without the dot.
  const std::string ext = UpperExtension(target);
  for (const char* known : kExtensions)
    if (ext == known) return true;
  return false;
}

}  // namespace

int RemoveInterruptedSaves(const std::filesystem::path& folder) {
  return platform::RemoveAbandonedTemporaries(folder, NamesADrawingFile);
}

}  // namespace fileio
