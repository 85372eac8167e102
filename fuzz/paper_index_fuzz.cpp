// The paper textures' "PaperNam.idx": names and file names read from any
// bytes; every texture with a name has a file line, and no line read holds
// a line end.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/colour/paper_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  const std::vector<std::string> names = imageeditor::PaperTextureNamesOfIndex(bytes);
  std::string file;
  for (const std::string& name : names)
    if (name.find('\n') != std::string::npos) std::abort();
  for (int number = 1; number <= static_cast<int>(names.size()); ++number)
    if (!imageeditor::PaperTextureFileOfIndex(bytes, number, &file) || file.find('\n') != std::string::npos)
      std::abort();
  imageeditor::PaperTextureFileOfIndex(bytes, 0, &file);
  imageeditor::PaperTextureFileOfIndex(bytes, -1, &file);
  return 0;
}
