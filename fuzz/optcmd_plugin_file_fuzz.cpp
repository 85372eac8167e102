// A file offered as an option-command plug-in, read as registration and
// every load read it: the ELF dynamic symbols, the generation symbol and
// its info block, without loading anything. A file that passes names one
// generation that its ProgID ends with.
#include <cstdlib>

#include "commands/optcmd/plugin_file.h"
#include "fuzz/fuzz_input.h"
#include "platform/elf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace command::optcmd;
  const std::string_view bytes = fuzz::BytesView(data, size);
  const PluginCheck check = CheckPluginBytes(bytes);
  if (check.info) {
    if (check.info->generation == Generation::kNone) std::abort();
    if (GenerationOfProgId(check.info->prog_id) != check.info->generation) std::abort();
  } else if (check.why.empty()) {
    std::abort();
  }
  if (const auto object = platform::ReadElfSharedObject(bytes))
    for (const platform::ElfExport& symbol : object->exports)
      if (const auto covered = platform::ElfSymbolBytes(bytes, symbol))
        if (covered->size() != symbol.size) std::abort();
  return 0;
}
