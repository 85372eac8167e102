// Row texts pasted or dropped on the light and material tables, and record
// texts handed over by the libraries: the first byte picks the table (bit
// 7), the library's way in (bit 6) and the first row (also 0 and past the
// rows), the rest is the text. Whatever the
// text, every written light keeps its cone angles in 0..180 with (a) not
// above (b), every material its ambient in 0..1, names and paths stay
// zero-terminated in their fields, and slots without a row stay as they
// were.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "grid/window/paged_grid.h"
#include "render/lights/light_grid.h"
#include "render/materials/material_grid.h"

namespace {

template <class Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

void CheckLights(const std::vector<render::LightRecord>& before, const std::vector<render::LightRecord>& after) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    const render::LightRecord& l = after[i];
    if ((i == 0 || i > 200) && !SameBytes(l, before[i])) std::abort();
    if (SameBytes(l, before[i])) continue;
    if (!(l.ConeA >= 0 && l.ConeB <= 180 && l.ConeA <= l.ConeB)) std::abort();
    if (!Terminated(l.Name, sizeof l.Name)) std::abort();
  }
}

void CheckMaterials(const std::vector<render::MaterialRecord>& before,
                    const std::vector<render::MaterialRecord>& after) {
  for (std::size_t i = 0; i < after.size(); ++i) {
    const render::MaterialRecord& m = after[i];
    if ((i == 0 || i > 200) && !SameBytes(m, before[i])) std::abort();
    if (SameBytes(m, before[i])) continue;
    if (!(m.Ambient >= 0 && m.Ambient <= 1)) std::abort();
    if (!Terminated(m.Name, sizeof m.Name) || !Terminated(m.Texture.Path, sizeof m.Texture.Path) ||
        !Terminated(m.Alpha.Path, sizeof m.Alpha.Path) || !Terminated(m.Bump.Path, sizeof m.Bump.Path))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool materials = data[0] & 0x80;
  const bool library = data[0] & 0x40;
  // Rows 0 to 31, then 200 to 231.
  const int v = data[0] & 0x3F;
  const int row = v < 32 ? v : 168 + v;
  const std::string_view text = fuzz::BytesView(data + 1, size - 1);
  if (materials) {
    std::vector<render::MaterialRecord> table(256);
    for (int i = 1; i <= 200; ++i) render::InitMaterial(&table[i]);
    const std::vector<render::MaterialRecord> before = table;
    render::materials::CMaterialGridWnd grid(table.data(), nullptr, nullptr);
    grid.Create();
    grid.SetCurrentCell(1, row);
    if (library)
      grid.ApplyLibraryText(text);
    else
      grid.PasteRowText(text, row);
    CheckMaterials(before, table);
  } else {
    std::vector<render::LightRecord> table(256);
    for (int i = 1; i <= 200; ++i) render::InitLight(&table[i]);
    const std::vector<render::LightRecord> before = table;
    render::lights::CLightGridWnd grid(table.data(), nullptr);
    grid.Create();
    grid.SetCurrentCell(1, row);
    if (library)
      grid.ApplyLibraryText(text);
    else
      grid.PasteRowText(text, row);
    CheckLights(before, table);
  }
  return 0;
}
