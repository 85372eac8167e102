// A MIME database's glob file ("globs2"), read when the program checks
// whether another program claims the extensions of its render and library
// files.
#include "fuzz/fuzz_input.h"
#include "render/files/file_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view globs = fuzz::BytesView(data, size);
  for (render::RenderFileType type : {render::RenderFileType::kRenderFile,
                                      render::RenderFileType::kMaterialLibrary,
                                      render::RenderFileType::kLightLibrary})
    render::ClaimOfExtension(globs, render::FileTypeOf(type).extension);
  return 0;
}
