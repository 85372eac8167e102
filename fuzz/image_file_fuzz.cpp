// Any file opened with "すべてのﾌｧｲﾙ": content detection, the description
// and the open dispatch.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"
#include "imageeditor/formats/metafile.h"
#include "imageeditor/open_image.h"

namespace {

// A vector picture is drawn at the size of its frame, which its description
// leaves out: a few bytes may name a frame of hundreds of millions of
// pixels, which would only slow the fuzzer down.
bool LargeVectorFrame(std::string_view bytes) {
  using namespace imageeditor;
  Metafile meta;
  std::uint16_t width = 0, height = 0;
  const Status status = IsLotusPic(bytes) ? DecodeLPIC(bytes, &meta, &width, &height)
                                          : DecodeCGM(bytes, &meta, &width, &height);
  return status == kOk && static_cast<std::uint64_t>(width) * height > fuzz::kMaxFuzzedPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  ImageType(bytes);
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  ImageFileInfoRecord record;
  // Huge declared pictures are only described, those beyond the one limit
  // refused (see image_fuzz.h).
  const bool huge = GetImageFileInfoFromBytes(registry, "input", bytes, &record, 0) == kOk &&
                    static_cast<std::uint64_t>(record.width) * record.height > fuzz::kMaxFuzzedPixels;
  if (huge && !fuzz::BeyondTheLimit(record)) return 0;
  if (!huge && LargeVectorFrame(bytes)) return 0;
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Fuzz\\QRX");
  OpenedImage opened;
  const Status status = DecodeImageBytes(registry, profile, nullptr, "input", bytes, 0, &opened);
  if (huge) fuzz::CheckRefused(status, opened.image);
  if (status == kOk && !LayoutOf(opened.image).valid) std::abort();
  if (status != kOk && opened.image) std::abort();
  return 0;
}
