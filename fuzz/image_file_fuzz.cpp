// Any file opened with "すべてのﾌｧｲﾙ": content detection, the description
// and the open dispatch.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/open_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  ImageType(bytes);
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  ImageFileInfoRecord record;
  // Huge declared pictures are only described (see image_fuzz.h).
  if (GetImageFileInfoFromBytes(registry, "input", bytes, &record, 0) == kOk &&
      static_cast<std::uint64_t>(record.width) * record.height > (1u << 24))
    return 0;
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Fuzz\\QRX");
  OpenedImage opened;
  const Status status = DecodeImageBytes(registry, profile, nullptr, "input", bytes, 0, &opened);
  if (status == kOk && !LayoutOf(opened.image).valid) std::abort();
  if (status != kOk && opened.image) std::abort();
  return 0;
}
