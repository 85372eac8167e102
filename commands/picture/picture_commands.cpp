/*
 * Registers the two picture commands, holds the one set of services shared through a reference,
 * and works out the memory figure from the system.
 */
#include "commands/picture/picture_commands.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/command_dispatch.h"
#include "commands/picture/image_insert_command.h"
#include "commands/picture/image_save_command.h"
#include "commands/picture/picture_services.h"

namespace commands::picture {

// Built on the first call, so installers may run at any point of start-up.
PictureServices& InstalledPictureServices() {
  static PictureServices services;
  return services;
}

long long AvailablePageFileBytes() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  long long total_kb = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kb = 0;
    // Lines without a number in second place are skipped; the unit after it is ignored.
    if (!(fields >> key >> kb)) continue;
    if (key == "MemAvailable:" || key == "SwapFree:") total_kb += kb;
  }
  return total_kb * 1024;
}

void RegisterPictureCommands() {
  RegisterCommandClass("IINSERT", [] { return std::make_unique<CImgInsert>(); });
  RegisterCommandClass("SAVEIMAGE", [] { return std::make_unique<CImageSave>(); });
}

}  // namespace commands::picture
