// The system clipboard as the colour engine's clipboard source.
#pragma once

#include <QtGui/QImage>

#include "imageeditor/processing/colour/clipboard_image.h"

class QClipboard;

namespace imageeditor {

// A picture as a packed image: 8-bit indexed pictures stay 8-bit with their
// colour table, every other one becomes 24 bits (alpha dropped). 804 for a
// null image.
Status QImageToDib(const QImage& image, HDIB* result);

class QtClipboardSource : public ClipboardSource {
 public:
  explicit QtClipboardSource(QClipboard* clipboard = nullptr);
  bool Open() override;
  void Close() override {}
  bool HasFormat(const std::string& mime_type) const override;
  std::optional<std::string> Data(const std::string& mime_type) override;
  Status OtherPicture(HDIB* result) override;

 private:
  QClipboard* clipboard_;
};

}  // namespace imageeditor
