// The picture open dialog: Qt's own (non-native) file dialog with a panel
// at its right holding "プレビュー(&V)" and an image preview of the file
// under the list's cursor; and the bold label the light and material
// editors use for their headings.
#pragma once

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>

#include <filesystem>
#include <optional>
#include <string>

#include "render/preview/picture_file_preview.h"

class QCheckBox;

namespace render::preview {

class ImagePreviewWidget;

class PictureFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // `filter` as the message table writes filters ("text|pattern|...||").
  PictureFileDialog(const QString& folder, const std::string& filter, QWidget* parent = nullptr);
  // Writes whether the preview is on.
  ~PictureFileDialog() override;

  QCheckBox* preview_check() const { return check_; }
  ImagePreviewWidget* preview_widget() const { return preview_widget_; }
  const PictureFilePreview& panel() const { return panel_; }

 private:
  void ShowCurrent(const QString& path);
  ImagePreview preview_;
  PictureFilePreview panel_{preview_};
  QCheckBox* check_ = nullptr;
  ImagePreviewWidget* preview_widget_ = nullptr;
  QString current_;
};

// Runs the dialog for opening a picture (filter 48450) in `folder`; the
// chosen file, or nothing when cancelled.
std::optional<std::filesystem::path> OpenPictureFile(const std::filesystem::path& folder,
                                                     QWidget* parent = nullptr);

// A heading drawn in the bold form of the dialog font.
class BoldLabel : public QLabel {
  Q_OBJECT

 public:
  explicit BoldLabel(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace render::preview
