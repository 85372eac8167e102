// The render file ".mml" beside a drawing: read into the drawing's light,
// material, fog and background tables as on opening the drawing, then
// written again as on saving it; what was written reads back to the same
// bytes.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "render/files/render_file.h"

namespace {

constexpr char kFolder[] = "C:\\PLANS\\";

struct Tables {
  std::vector<render::LightRecord> lights =
      std::vector<render::LightRecord>(render::kLightTableSlots);
  std::vector<render::MaterialRecord> materials =
      std::vector<render::MaterialRecord>(render::kMaterialTableSlots);
  render::FogRecord fog{};
  render::BackgroundRecord background{};
  render::RenderTableSet set() { return {lights.data(), materials.data(), &fog, &background}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Tables read;
  render::ReadRenderBytes(fuzz::BytesView(data, size), read.set(), kFolder);
  const std::string written = render::FormatRenderBytes(read.set(), kFolder);
  Tables again;
  const render::RenderFileReadResult result = render::ReadRenderBytes(written, again.set(), kFolder);
  if (result.damaged || result.other_version) std::abort();
  if (render::FormatRenderBytes(again.set(), kFolder) != written) std::abort();
  return 0;
}
