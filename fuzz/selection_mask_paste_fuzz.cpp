// Bytes another program put on the clipboard under "QRX Selection Mask": the
// paste takes them only as an 8-bit mask of the picture's size.
#include <cstdlib>
#include <map>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/colour/clipboard_image.h"
#include "imageeditor/view/selection_ops.h"

namespace {

class OneFormat : public imageeditor::ClipboardSource {
 public:
  explicit OneFormat(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Open() override { return true; }
  void Close() override {}
  bool HasFormat(const std::string& type) const override {
    return type == imageeditor::kSelectionMaskFormat;
  }
  std::optional<std::string> Data(const std::string& type) override {
    if (type != imageeditor::kSelectionMaskFormat) return std::nullopt;
    return bytes_;
  }
  imageeditor::Status OtherPicture(imageeditor::HDIB*) override {
    return imageeditor::kClipboardNoPicture;
  }

 private:
  std::string bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  if (size < 2) return 0;
  // The picture's size comes from the first two bytes.
  const std::uint32_t width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  OneFormat clipboard(fuzz::Bytes(data + 2, size - 2));
  HDIB mask;
  if (Failed(PastedSelectionMask(clipboard, width, height, &mask))) return 0;
  const DibLayout l = LayoutOf(mask);
  if (!l.valid || l.bits != 8 || l.width != width || l.height != height ||
      mask.size() != l.pixel_offset + l.stride * l.height)
    std::abort();
  return 0;
}
