#include "fileio/interrupted_saves.h"

#include <chrono>
#include <string>

#include "fileio/file_formats.h"
#include "platform/atomic_file.h"

namespace fileio {
namespace {

// A saving program's own temporary file is younger; the lock tells a
// running save from a killed one, the age covers the moment before it is
// taken.
constexpr std::chrono::seconds kMinimumAge{60};

bool NamesADrawingFile(const std::string& temporary_name) {
  // ".PLAN.MPZ.a1B2c3" names "PLAN.MPZ".
  const std::string target = temporary_name.substr(1, temporary_name.size() - 8);
  static constexpr const char* kExtensions[] = {"MPZ", "MPX", "MML", "MPP", "MPW", "MDL", "SYM", "DWG",
                                                "DXF", "SFC", "P21", "JWC", "BMP", "TIF"};
  const std::string ext = UpperExtension(target);
  for (const char* known : kExtensions)
    if (ext == known) return true;
  return false;
}

}  // namespace

int RemoveInterruptedSaves(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, error);
  if (error) return 0;
  int removed = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::filesystem::path& file = it->path();
    const std::string name = file.filename().string();
    if (name.size() < 9 || name[0] != '.' || !NamesADrawingFile(name)) continue;
    if (!platform::IsAbandonedTemporary(file, kMinimumAge)) continue;
    std::error_code gone;
    if (std::filesystem::remove(file, gone)) ++removed;
  }
  return removed;
}

}  // namespace fileio
