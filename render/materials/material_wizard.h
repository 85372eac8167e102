// The material wizard without a window: a material set up in five steps,
// "材質設定ウィザード" pages 1 to 5 — the name; the colour and its ambient
// share; the gloss; reflectance and transmittance; and a texture picture
// with its tile size and orientation. Each page takes its values from the
// wizard data when it is entered and gives them back when it is left or
// finished. The texture page's "図面" buttons end the wizard with a result
// of their own (52 width, 53 height): the editor has the length measured in
// the drawing and opens the wizard again on the texture page.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"
#include "render/preview/image_preview.h"
#include "ui/canvas.h"

namespace render::materials {

inline constexpr int kPickTextureWidth = 52, kPickTextureHeight = 53;

// What the owner fills before the wizard and reads after it.
struct MaterialWizardData {
  int restartCode = 0;  // 52 / 53: a length to measure, then page 5 again
  std::string name;     // UTF-8
  ColorBlock diffuseColor{};
  double ambient = 0.2;
  double gloss = 1.0;
  double reflectance = 0, transmittance = 0;
  std::string texturePath;  // UTF-8
  double textureWidth = 0, textureHeight = 0;
  int textureFlags = 0;  // bit 0 flip top-bottom, bit 1 flip left-right, bit 2 rotate
};

class MaterialWizard {
 public:
  enum Page : int { kNamePage, kColorPage, kGlossPage, kMirrorPage, kTexturePage };
  enum Result : int { kRunning, kFinished, kCancelled, kPickWidth = kPickTextureWidth, kPickHeight = kPickTextureHeight };

  // `preview` (may be null) shows the material ball from page 2 and the
  // texture on page 5. Opens on `first` (the texture page after a pick).
  MaterialWizard(MaterialWizardData* data, preview::ImagePreview* preview, Page first = kNamePage);

  Page page() const { return page_; }
  Result result() const { return result_; }
  bool CanBack() const { return page_ != kNamePage && result_ == kRunning; }
  bool CanNext() const { return page_ != kTexturePage && result_ == kRunning; }
  bool CanFinish() const { return page_ == kTexturePage && result_ == kRunning; }
  bool Next();
  bool Back();
  bool Finish();
  void Cancel();

  // Page 1.
  std::string name;

  // Page 2: colour edits (red, green, blue) with their sliders, the
  // ambient edit with its slider (0..100) and the ambient swatch.
  void SetChannelText(int channel, std::string_view text);
  void MoveSlider(int channel, int position);
  void SetAmbientText(std::string_view text);
  void MoveAmbientSlider(int position);
  void ChooseColor();
  std::array<std::string, 3> channel_text;
  std::array<int, 3> slider{};
  std::string ambient_text;
  int ambient_slider = 0;
  ColorBlock ambient_swatch{};
  std::array<int, 3> channel_step{1, 1, 1};

  // Page 3.
  void SetGlossText(std::string_view text);
  void MoveGlossSlider(int position);
  std::string gloss_text;
  int gloss_slider = 0;

  // Page 4.
  void SetReflectanceText(std::string_view text);
  void SetTransmittanceText(std::string_view text);
  void MoveMirrorSlider(bool transmittance, int position);
  std::string reflectance_text, transmittance_text;
  int reflectance_slider = 0, transmittance_slider = 0;

  // Page 5: the path, the tile size, "左右反転", "上下反転", "回転".
  void SetPathText(std::string_view text);
  void SetSizeText(bool height, std::string_view text);
  void SetFlag(int bit, bool on);
  // "参照(&R)": a chosen picture; an empty size takes its pixel size.
  void ChoosePicture();
  // "図面(&X)" / "図面(&I)": ends the wizard for a measure.
  void PickLength(bool height);
  std::string path_text, width_text, height_text;
  int flags = 0;
  std::array<int, 2> size_step{1, 1};

  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // The picture dialog in a folder, and the size in pixels of a picture
  // (by default the program's own picture reader).
  std::function<std::optional<std::filesystem::path>(const std::string& initial)> choose_picture;
  std::function<std::optional<std::pair<int, int>>(const std::string& path)> picture_size;
  std::function<void()> repaint_preview;

 private:
  void Enter(Page page);
  void Leave(bool write_steps);
  void Repaint() const;

  MaterialWizardData* data_;
  preview::ImagePreview* preview_;
  Page page_ = kNamePage;
  Result result_ = kRunning;
};

}  // namespace render::materials
