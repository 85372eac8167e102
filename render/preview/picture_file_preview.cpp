#include "render/preview/picture_file_preview.h"

#include "document/render_records.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace render::preview {

namespace {
constexpr char kSection[] = "Render";
constexpr char kKey[] = "BmpPvFileDlg";
}  // namespace

PictureFilePreview::PictureFilePreview(ImagePreview& preview) : preview_(preview) {}

void PictureFilePreview::Open() {
  preview_on_ = platform::AppProfile().GetInt(kSection, kKey, 1) != 0;
  preview_.mode = kPreviewTexture;
  Show({});
}

void PictureFilePreview::Close() const {
  platform::AppProfile().WriteInt(kSection, kKey, preview_on_ ? 1 : 0);
}

void PictureFilePreview::SetPreviewOn(bool on, const std::filesystem::path& current) {
  preview_on_ = on;
  Show(on ? current : std::filesystem::path{});
}

bool PictureFilePreview::SelectionChanged(const std::filesystem::path& current) {
  if (!preview_on_) return false;
  Show(current);
  return true;
}

std::string_view PictureFilePreview::shown_path() const {
  return FieldText(preview_.material.Texture.Path);
}

void PictureFilePreview::Show(const std::filesystem::path& path) {
  TextureBlock& block = preview_.material.Texture;
  std::string cp932;
  // A path the picture block cannot hold whole (too long, or with
  // characters CP932 lacks) never reaches the preview: it shows nothing
  // rather than another file.
  if (path.empty() || !platform::TryUtf8ToCp932(path.string(), &cp932) ||
      cp932.size() >= sizeof block.Path)
    cp932.clear();
  SetFieldText(block.Path, cp932);
  block.On = cp932.empty() ? 0 : 1;
}

}  // namespace render::preview
