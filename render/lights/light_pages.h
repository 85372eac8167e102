// The two pages that edit one light: "種類と色" (491: name, kind, shadow,
// colour, intensity) and "スポットと減衰" (492: cone angles and
// attenuation). Both live in a tab control of an owner that holds the light:
// the light property dialog (a table of lights chosen by the number field
// 1709) or the light library (one light, no number field). Every change the
// user makes goes straight into the owner's light; filling the controls
// from the light stores nothing back.
#pragma once

#include <functional>
#include <optional>

#include "document/render_records.h"
#include "ui/canvas.h"
#include "ui/dialog_model.h"
#include "ui/dialog_template.h"

namespace render::lights {

inline constexpr int kLightPage1Template = 491;
inline constexpr int kLightPage2Template = 492;

// Controls of both pages.
inline constexpr int kLightNumber = 1709;
inline constexpr int kLightNumberSpin = 1710;
inline constexpr int kLightPreviewPlace = 1658;

enum LightPage1Control : int {
  kLightName = 1003,
  kLightKind = 1722,
  kLightShadow = 1651,
  kLightShadowFactor = 1723,
  kLightShadowFactorEval = 1677,
  kLightRed = 1711,
  kLightGreen = 1712,
  kLightBlue = 1688,
  kLightRedSlider = 1697,
  kLightGreenSlider = 1698,
  kLightBlueSlider = 1699,
  kLightSwatch = 1713,
  kLightChooseColor = 1716,
  kLightIntensity = 1470,
  kLightIntensityEval = 1678,
};

enum LightPage2Control : int {
  kConeA = 1470,
  kConeB = 1471,
  kConeAEval = 1707,
  kConeBEval = 1676,
  kConeAPick = 1708,
  kConeBPick = 1672,
  kSpotDialogButton = 1729,
  kAttKcEdit = 1472,
  kAttKlEdit = 1681,
  kAttKqEdit = 1682,
  kAttKcEval = 1711,
  kAttKcZero = 1712,
  kAttKlEval = 1678,
  kAttKlZero = 1703,
  kAttKqEval = 1683,
  kAttKqZero = 1704,
  kAttDialogButton = 1717,
};

// Light kinds by the kind list's item (0 not used, 1 parallel, 2 point,
// 4 spot) and back (any other kind shows as item 0).
int LightKindOfItem(int item);
int ItemOfLightKind(int kind);

// What the pages need of the window that holds the light.
class LightPageOwner {
 public:
  virtual ~LightPageOwner() = default;
  // The light the pages edit; null while there is none (a number outside
  // the range): the pages then change only their own controls.
  virtual LightRecord* EditedLight() = 0;
  // The property dialog's number field and its range; the library has none.
  virtual bool Numbered() const { return false; }
  virtual int FirstNumber() const { return 1; }
  virtual int LastNumber() const { return kLastStoredLight; }
  virtual int CurrentNumber() const { return 0; }
  // A number of the range typed into a page's number field.
  virtual void SetCurrentNumber(int number) {}
  // The preview takes the light again; repainted when asked.
  virtual void UpdatePreview(bool repaint) = 0;
  // A "図面" button: the cone angle (a) (0) or (b) (1) is measured in the
  // drawing; the owner closes with OK.
  virtual void RequestPick(int angle) = 0;
  // The section of the spin steps.
  virtual const char* SettingsSection() const { return "Light"; }
  // The current light's name or kind changed (its list item follows).
  virtual void LightLabelChanged() {}
  virtual void LightIconChanged() {}
  // The pages' number field chose another light (the list shows it).
  virtual void ScrollListToCurrent() {}
};

// Services the pages ask of the program (the Qt side sets them; tests
// script them).
struct LightPageServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
};

class CLightPage : public ui::DialogModel {
 public:
  CLightPage(const ui::DialogTemplate& dialog_template, LightPageOwner& owner)
      : ui::DialogModel(dialog_template), owner_(owner) {}
  // Fills every control from the owner's light (nothing without one); the
  // handlers see the fill and store nothing.
  virtual void Refresh() = 0;
  // Writes the spin steps to the owner's section.
  virtual void WriteSteps() = 0;
  LightPageOwner& owner() { return owner_; }
  // The owner's number written into the number field: the page shows that
  // light even when the field already held the number.
  void ShowNumber(int number);

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  // Shared: the number field and the filling flag.
  bool HandleNumber(int id);
  LightPageOwner& owner_;
  bool filling_ = false;
};

class CLightPage1 : public CLightPage {
 public:
  explicit CLightPage1(LightPageOwner& owner);
  static const ui::DialogTemplate& Template();
  void Refresh() override;
  void WriteSteps() override;
  LightPageServices services;
  // The colour swatch shows the edits' colour; its widget sets the repaint.
  ui::Rgb swatch = 0;
  std::function<void()> repaint_swatch;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void ChannelChanged(int id, int channel);
};

class CLightPage2 : public CLightPage {
 public:
  explicit CLightPage2(LightPageOwner& owner);
  static const ui::DialogTemplate& Template();
  void Refresh() override;
  void WriteSteps() override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
};

}  // namespace render::lights
