// The preview panel of the picture open dialog: the check box "プレビュー(&V)"
// and an image preview in its one-picture mode that shows the file under
// the list's cursor while the box is ticked. Whether it is ticked is kept
// under "Render"/"BmpPvFileDlg" (default 1), read when the dialog opens and
// written when it closes.
#pragma once

#include <filesystem>

#include "render/preview/image_preview.h"

namespace render::preview {

// The ids of the panel's controls (template 476).
inline constexpr int kPictureFilePanel = 476;
inline constexpr int kPictureFilePreviewFrame = 1658;
inline constexpr int kPictureFilePreviewCheck = 1678;

class PictureFilePreview {
 public:
  explicit PictureFilePreview(ImagePreview& preview);

  bool preview_on() const { return preview_on_; }
  // The dialog opens: the setting, and the preview in mode 1 showing nothing.
  void Open();
  // The dialog closes: the setting is written.
  void Close() const;
  // The check box was clicked: on shows `current` (the dialog's path at this
  // moment), off empties the preview at once.
  void SetPreviewOn(bool on, const std::filesystem::path& current);
  // The list's selection moved to `current`: shown while the box is ticked.
  // True when the preview changed (the window then repaints).
  bool SelectionChanged(const std::filesystem::path& current);

  // The path the preview holds now (CP932, empty: nothing).
  std::string_view shown_path() const;

 private:
  void Show(const std::filesystem::path& path);
  ImagePreview& preview_;
  bool preview_on_ = false;
};

}  // namespace render::preview
