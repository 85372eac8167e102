// The record text of a light or material (dropped or pasted text): read as
// either, the record keeps its rules (cone angles in order and in range,
// ambient in range, texts terminated) and writes a text that reads again.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "render/library/record_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::BytesView(data, size);
  const int cells = render::library::RecordTextCells(text);

  render::LightRecord light{};
  const bool light_read = render::library::ReadLightRecordText(text, &light);
  if (light_read != (cells == render::library::kLightTextCells)) std::abort();
  if (light_read) {
    if (!(light.ConeA >= 0 && light.ConeA <= light.ConeB && light.ConeB <= 180)) std::abort();
    if (std::memchr(light.Name, 0, sizeof light.Name) == nullptr) std::abort();
    render::LightRecord again{};
    if (!render::library::ReadLightRecordText(render::library::LightRecordText(light), &again))
      std::abort();
  }

  render::MaterialRecord material{};
  const bool material_read = render::library::ReadMaterialRecordText(text, &material);
  if (material_read != (cells == render::library::kMaterialTextCells)) std::abort();
  if (material_read) {
    if (!(material.Ambient >= 0 && material.Ambient <= 1)) std::abort();
    if (std::memchr(material.Texture.Path, 0, sizeof material.Texture.Path) == nullptr) std::abort();
    render::MaterialRecord again{};
    if (!render::library::ReadMaterialRecordText(render::library::MaterialRecordText(material),
                                                 &again))
      std::abort();
  }
  return 0;
}
