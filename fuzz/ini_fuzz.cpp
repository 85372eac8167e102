// An INI file: read, looked up, changed and written, as the programs do with
// the files they share with an installation.
#include "fuzz/fuzz_input.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::IniFile ini = platform::IniFile::FromText(fuzz::BytesView(data, size));
  for (const std::string& section : ini.SectionNames()) {
    for (const auto& [key, value] : ini.GetSection(section)) {
      ini.GetInt(section, key, 0);
      ini.GetString(section, key, "");
    }
  }
  ini.Set("Fuzz", "Key", "Value");
  ini.DeleteKey("Fuzz", "Other");
  const std::string written = ini.ToText();
  platform::IniFile::FromText(written).Get("Fuzz", "Key");
  return 0;
}
