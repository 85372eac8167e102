// Record text pasted or dropped on the property dialogs' lists: the first
// byte picks the item, the rest is the text. A refused text changes
// nothing; a taken one changes only lights 1-200 (materials 0-200), keeps
// the cone angles in order and in range and every text terminated.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "render/library/record_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int first = data[0] - 20;  // also below 1 and above 200
  const std::string_view text = fuzz::BytesView(data + 1, size - 1);

  std::vector<render::LightRecord> lights(render::kLightTableSlots);
  for (int i = 1; i < render::kLightTableSlots; ++i) render::InitLight(&lights[i]);
  const std::vector<render::LightRecord> lights_before = lights;
  const bool light_taken = render::library::PasteLightText(lights.data(), first, text);
  for (int i = 0; i < render::kLightTableSlots; ++i) {
    const bool same = std::memcmp(&lights[i], &lights_before[i], sizeof lights[i]) == 0;
    if ((!light_taken || i < 1 || i > 200) && !same) std::abort();
    const render::LightRecord& l = lights[i];
    if (i >= 1 && !(l.ConeA >= 0 && l.ConeA <= l.ConeB && l.ConeB <= 180)) std::abort();
    if (std::memchr(l.Name, 0, sizeof l.Name) == nullptr) std::abort();
  }

  std::vector<render::MaterialRecord> materials(render::kMaterialTableSlots);
  for (int i = 0; i < render::kMaterialTableSlots; ++i) render::InitMaterial(&materials[i]);
  const std::vector<render::MaterialRecord> materials_before = materials;
  const bool material_taken = render::library::PasteMaterialText(materials.data(), first, text);
  for (int i = 0; i < render::kMaterialTableSlots; ++i) {
    const bool same = std::memcmp(&materials[i], &materials_before[i], sizeof materials[i]) == 0;
    if ((!material_taken || i > 200) && !same) std::abort();
    const render::MaterialRecord& m = materials[i];
    if (!(m.Ambient >= 0 && m.Ambient <= 1)) std::abort();
    if (std::memchr(m.Name, 0, sizeof m.Name) == nullptr) std::abort();
    for (const char* path : {m.Texture.Path, m.Alpha.Path, m.Bump.Path})
      if (std::memchr(path, 0, render::kPicturePathSize) == nullptr) std::abort();
  }
  return 0;
}
