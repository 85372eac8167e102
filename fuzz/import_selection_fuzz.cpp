// A selection block dropped on an import dialog's target list: the first
// byte picks the selected target item, the rest is the block. A refused
// block changes nothing; a taken one changes only records 1-200, and
// undoing the step gives the table back as it was.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "render/library/record_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int anchor = static_cast<int>(data[0]) - 10;  // also none and past the list
  const std::string_view block = fuzz::BytesView(data + 1, size - 1);

  auto import = std::make_unique<render::library::LightImport>();
  for (int i = 0; i < 256; ++i) {
    import->source[i].Intensity = i;
    import->target[i].Intensity = 1000 + i;
  }
  auto before = std::make_unique<render::LightRecord[]>(256);
  std::memcpy(static_cast<void*>(before.get()), import->target, sizeof import->target);

  const std::optional<std::vector<int>> positions = render::library::ReadSelectionBlock(block);
  if (!positions) return 0;
  if (positions->size() > 200) std::abort();
  import->Import(*positions, anchor);
  for (int i = 0; i < 256; ++i) {
    const bool same = std::memcmp(&import->target[i], &before[i], sizeof before[i]) == 0;
    if ((i < 1 || i > 200) && !same) std::abort();
    if (!same && import->target[i].Intensity > 200) std::abort();
  }
  import->Undo();
  if (std::memcmp(import->target, before.get(), sizeof import->target) != 0) std::abort();
  return 0;
}
