// A Windows metafile drawn as the image editor opens it, at a small size.
// A metafile is drawn at the size asked for, whatever picture its header
// describes, so a large description is no reason for a refusal here (the
// player's own limit on its drawing surface is tested beside it).
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  imageeditor::ImageFileInfoRecord record;
  imageeditor::InfoWMF(bytes, &record);
  imageeditor::DecodedImage decoded;
  const imageeditor::Status status = imageeditor::DecodeWMF(bytes, 64, 48, &decoded);
  if (status == imageeditor::kOk) {
    const imageeditor::DibLayout layout = imageeditor::LayoutOf(decoded.image);
    if (layout.width != 64 || layout.height != 48) std::abort();
    fuzz::CheckDecoded(decoded);
  } else if (decoded.image) {
    std::abort();  // no image comes with a failure
  }
  return 0;
}
