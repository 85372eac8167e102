// A JWC setting file (INI text) taken into the read and the write settings,
// as the option sheets' "設定の読込" does.
#include <cstdlib>
#include <string>

#include "exchange/jwc/jwc_settings.h"
#include "fuzz/fuzz_input.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::IniFile ini = platform::IniFile::FromText(fuzz::BytesView(data, size));
  exchange::jwc::JwcReadSettings read;
  exchange::jwc::JwcWriteSettings write;
  exchange::jwc::JwcPenTable pens;
  std::string radius = "100";
  exchange::jwc::ApplyJwcReadSettingFile(ini, &read, &pens, &radius);
  if (radius.size() > 15) std::abort();
  radius = "100";
  exchange::jwc::ApplyJwcWriteSettingFile(ini, &write, &pens, &radius);
  if (radius.size() > 15) std::abort();
  for (int l = 1; l <= 255; ++l)
    if (write.layers[l] < 1 || write.layers[l] > 256) std::abort();  // only display names match
  if (write.ThresholdTextType() < 1 || write.ThresholdTextType() > 10) std::abort();
  return 0;
}
