// A material library file (".mat"): its first line read into a material as
// on loading it, then written again as on saving it.
#include "fuzz/fuzz_input.h"
#include "render/files/library_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  render::MaterialRecord material;
  render::InitMaterial(&material);
  render::ParseMaterialLine(bytes.substr(0, bytes.find('\n')), &material);
  render::MaterialRecord again;
  render::InitMaterial(&again);
  render::ParseMaterialLine(render::FormatMaterialLine(material), &again);
  return 0;
}
