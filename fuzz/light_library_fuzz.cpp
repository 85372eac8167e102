// A light library file (".lig"): its first line read into a light as on
// loading it, then written again as on saving it.
#include "fuzz/fuzz_input.h"
#include "render/files/library_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  render::LightRecord light;
  render::InitLight(&light);
  render::ParseLightLine(bytes.substr(0, bytes.find('\n')), &light);
  render::LightRecord again;
  render::InitLight(&again);
  render::ParseLightLine(render::FormatLightLine(light), &again);
  return 0;
}
