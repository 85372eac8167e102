// "材質色と係数" (506): a material's diffuse and specular colours seen as one
// material colour and the two coefficients Kd and Ks. Opening adds the two
// colours into the material colour and takes Kd and Ks from its first
// non-zero channel; OK multiplies them out again (truncating, unclamped:
// callers clamp). The spin steps of the three colour edits are kept under
// "MaterialColor" "incRed", "incGreen", "incBlue".
#pragma once

#include <functional>
#include <optional>

#include "ui/canvas.h"
#include "ui/dialog_model.h"

namespace render::materials {

struct ColorChannels {
  int red = 0, green = 0, blue = 0;
  bool operator==(const ColorChannels&) const = default;
};

struct MaterialColor {
  ColorChannels color;  // each channel 0..255
  double kd = 0, ks = 0;
};

// The material colour and coefficients of a diffuse and a specular colour.
MaterialColor MaterialColorOf(const ColorChannels& diffuse, const ColorChannels& specular);
// The diffuse and specular colours of a material colour and coefficients;
// each product truncated toward zero (and held to +-1e9 so that no product
// overflows), not clamped to 0..255.
void SplitMaterialColor(const MaterialColor& m, ColorChannels* diffuse, ColorChannels* specular);

inline constexpr int kMaterialColorDialog = 506;
enum MaterialColorControl : int {
  kMcRed = 1735,
  kMcGreen = 1653,
  kMcBlue = 1652,
  kMcRedSlider = 1654,
  kMcGreenSlider = 1656,
  kMcBlueSlider = 1655,
  kMcSwatch = 1736,
  kMcChoose = 1657,
  kMcKd = 1470,
  kMcKs = 1471,
};

class CMaterialColorDlg : public ui::DialogModel {
 public:
  CMaterialColorDlg();
  static const ui::DialogTemplate& Template();

  // In before the dialog runs, out after OK.
  ColorChannels diffuse, specular;

  // The system colour dialog on a start colour (nothing when cancelled); the
  // Qt side sets it, tests script it.
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // The swatch shows the colour of the edits; set by its widget.
  std::function<void()> repaint_swatch;
  ui::Rgb SwatchColor() const;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void WriteSteps();
};

}  // namespace render::materials
