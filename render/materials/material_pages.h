// The five pages that edit one material: "材質名と色" (487), "透過・反射と影"
// (488) and the picture pages "テクスチャー" (489), "アルファ" (490) and
// "バンプ" (30921). They live in a tab control of an owner that holds the
// material: the material property dialog (a table chosen by the number
// field 1709, 0 the base material) or the material library (one material,
// no number field). Every change the user makes goes straight into the
// owner's material; filling the controls from it stores nothing back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "document/render_records.h"
#include "ui/canvas.h"
#include "ui/dialog_model.h"
#include "ui/dialog_template.h"

namespace render::materials {

inline constexpr int kColorPageTemplate = 487;
inline constexpr int kTransparencyPageTemplate = 488;
inline constexpr int kTexturePageTemplate = 489;
inline constexpr int kAlphaPageTemplate = 490;
inline constexpr int kBumpPageTemplate = 30921;

inline constexpr int kMaterialNumber = 1709;
inline constexpr int kMaterialNumberSpin = 1710;
inline constexpr int kMaterialPreviewPlace = 1658;

enum ColorPageControl : int {
  kMatName = 1003,
  kMatColorDialog = 1734,
  kDiffuseRed = 1711, kDiffuseGreen = 1712, kDiffuseBlue = 1688,
  kDiffuseRedSlider = 1697, kDiffuseGreenSlider = 1698, kDiffuseBlueSlider = 1699,
  kDiffuseSwatch = 1713, kDiffuseChoose = 1716,
  kEmissionRed = 1717, kEmissionGreen = 1718, kEmissionBlue = 1721,
  kEmissionRedSlider = 1708, kEmissionGreenSlider = 1720, kEmissionBlueSlider = 1723,
  kEmissionSwatch = 1724, kEmissionChoose = 1725,
  kSpecularRed = 1474, kSpecularGreen = 1694, kSpecularBlue = 1695,
  kSpecularRedSlider = 1703, kSpecularGreenSlider = 1704, kSpecularBlueSlider = 1705,
  kSpecularSwatch = 1715, kSpecularChoose = 1041,
  kExponent = 1693, kExponentEval = 1700, kExponentZero = 1702,
  kAmbient = 1662, kAmbientEval = 1706, kAmbientZero = 1707, kAmbientSlider = 1663,
  kAmbientSwatch = 1714,
  kNoShading = 1671,
};

enum TransparencyPageControl : int {
  kReflectance = 1664, kReflectanceEval = 1683, kReflectanceCopy = 1686, kReflectanceZero = 1687,
  kReflectanceSlider = 1665,
  kTransmittance = 1472, kTransmittanceEval = 1682, kTransmittanceCopy = 1684,
  kTransmittanceZero = 1685, kTransmittanceSlider = 1661,
  kRefractiveIndex = 1666, kRefractiveEval = 1688,
  kMatCastsShadow = 1651,
};

enum PicturePageControl : int {
  kPictureOn = 1670,
  kPictureMapping = 1755,
  kPicturePath = 1719,
  kPictureBrowse = 1657,
  kPictureWidth = 1659, kPictureHeight = 1660,
  kPictureWidthEval = 1675, kPictureHeightEval = 1676,
  kPictureWidthCopy = 1677, kPictureHeightCopy = 1678,
  kPictureWidthPick = 1671, kPictureHeightPick = 1672,
  kPictureFlipH = 1656, kPictureFlipV = 1720, kPictureRotate = 1721,
};

// The picture pages in tab order: 0 texture, 1 alpha, 2 bump.
enum class PictureKind : int { kTexture = 0, kAlpha = 1, kBump = 2 };

// The six lengths a "図面" button measures: texture width and height,
// alpha width and height, bump width and height.
inline constexpr int kMaterialPickFields = 6;
inline int PickIndex(PictureKind kind, bool height) { return static_cast<int>(kind) * 2 + (height ? 1 : 0); }
// The field measure `index` fills (sphere pair for the sphere mapping).
double* PickedField(MaterialRecord& material, int index);

// What the pages need of the window that holds the material.
class MaterialPageOwner {
 public:
  virtual ~MaterialPageOwner() = default;
  // The material the pages edit; null while there is none.
  virtual MaterialRecord* EditedMaterial() = 0;
  virtual bool Numbered() const { return false; }
  virtual int FirstNumber() const { return 0; }
  virtual int LastNumber() const { return kLastStoredMaterial; }
  virtual int CurrentNumber() const { return 0; }
  virtual void SetCurrentNumber(int number) {}
  virtual void UpdatePreview(bool repaint) = 0;
  // A "図面" button: measure `index` (PickIndex) in the drawing.
  virtual void RequestPick(int index) = 0;
  // "MaterialProperty" or "MaterialLibrary".
  virtual const char* SettingsSection() const = 0;
  virtual void MaterialLabelChanged() {}
  // The list's icon of the current material is made again.
  virtual void MaterialIconStale() {}
  virtual void ShowCurrentInList() {}
  virtual void EnablePreview(bool enabled) {}
};

// Services the pages ask of the program (the Qt side sets them; tests
// script them).
// The size in pixels of a picture file (UTF-8 path) as the program's own
// picture reader loads it; nothing when it does not load.
std::optional<std::pair<int, int>> PictureFileSize(const std::string& path);

struct MaterialPageServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // The picture open dialog from a start (folder and pattern, UTF-8); the
  // chosen file or nothing.
  std::function<std::optional<std::string>(const std::string& start)> choose_picture;
  // The size in pixels of a picture file (UTF-8 path); nothing when it does
  // not load. By default the program's own picture reader.
  std::function<std::optional<std::pair<int, int>>(const std::string& path)> picture_size;
};

class CMaterialPage : public ui::DialogModel {
 public:
  CMaterialPage(const ui::DialogTemplate& dialog_template, MaterialPageOwner& owner)
      : ui::DialogModel(dialog_template), owner_(owner) {}
  // Fills the controls from the owner's material (nothing without one).
  virtual void ShowRecord() = 0;
  // Property pages: what the current number allows (0: the base material).
  virtual void EnableControls() = 0;
  virtual void WriteSteps() {}
  // The owner's number written into the number field: the page shows that
  // material even when the field already held the number.
  void ShowNumber(int number);
  MaterialPageOwner& owner() { return owner_; }
  MaterialPageServices services;

 protected:
  void OnInitDialog() override;
  bool HandleNumber(int id);
  void TakeNumber(int number);
  MaterialPageOwner& owner_;
  bool filling_ = false;
};

class CMaterialColorPage : public CMaterialPage {
 public:
  explicit CMaterialColorPage(MaterialPageOwner& owner);
  static const ui::DialogTemplate& Template();
  void ShowRecord() override;
  void EnableControls() override;
  void WriteSteps() override;
  // The four swatches: diffuse, specular, emission, ambient (diffuse x
  // ambient); their widgets set the repaint.
  ui::Rgb diffuse_swatch = 0, specular_swatch = 0, emission_swatch = 0, ambient_swatch = 0;
  std::function<void()> repaint_swatches;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void AmbientSwatchFrom(const MaterialRecord& m, double ambient);
  void Repaint();
};

class CMaterialTransparencyPage : public CMaterialPage {
 public:
  explicit CMaterialTransparencyPage(MaterialPageOwner& owner);
  static const ui::DialogTemplate& Template();
  void ShowRecord() override;
  void EnableControls() override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
};

class CMaterialPicturePage : public CMaterialPage {
 public:
  CMaterialPicturePage(PictureKind kind, MaterialPageOwner& owner);
  static const ui::DialogTemplate& Template(PictureKind kind);
  void ShowRecord() override;
  void EnableControls() override;
  void WriteSteps() override;
  PictureKind kind() const { return kind_; }
  // The settings key of the browse folder ("TexPath" for texture and alpha,
  // "BumpPath" for bump).
  const char* FolderKey() const;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void EnableClicked();
  void AutoTick();
  void Browse();
  PictureKind kind_;
};

}  // namespace render::materials
