// The image preview on Qt: the ball or swatch from the core's pixel buffer,
// a picture mode's picture stretched smoothly into its fitted rectangle with
// its size below it, and a double click that opens the shown picture file in
// the program the desktop associates with it.
#pragma once

#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>

#include "render/preview/image_preview.h"

namespace render::preview {

class ImagePreviewWidget : public QWidget {
  Q_OBJECT

 public:
  ImagePreviewWidget(ImagePreview& preview, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {140, 140}; }
  // How a file is opened; by default QDesktopServices::openUrl on the
  // file's URL (never a command line). Tests record it instead.
  std::function<void(const std::filesystem::path&)> open_file;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ImagePreview& preview_;
};

}  // namespace render::preview
