// The file preview as a widget: the picture of the drawing file it is given
// (view/file_preview.h), painted at its own size. The file is read when the
// path changes, never on a repaint.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <filesystem>

#include "view/file_preview.h"

namespace view {

class FilePreviewWidget : public QWidget {
 public:
  explicit FilePreviewWidget(QWidget* parent = nullptr);

  // Shows another file (empty: nothing) and repaints.
  void SetPath(const std::filesystem::path& path);
  const FilePreview& preview() const { return preview_; }
  // The picture at the widget's size, as a paint draws it.
  QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FilePreview preview_;
};

}  // namespace view
