// The light wizard without a window: a light set up in four steps, "ライト
// 設定ウィザード" pages 1, 2, 4 and 5 of 5 — the name, the kind (parallel,
// point or spot, as the picture ids 471, 472 and 473), the colour with
// whether it casts shadows, and for a spot light the two cone angles. Each
// page takes its values from the wizard data when it is entered and gives
// them back when it is left or finished; a parallel or point light ends on
// the colour page. The preview shows the light being built from the colour
// page on. The grid applies the data to its rows after Finish.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/render_records.h"
#include "render/lights/light_preview.h"
#include "ui/canvas.h"

namespace render::lights {

inline constexpr int kParallelPicture = 471, kPointPicture = 472, kSpotPicture = 473;

// What the owner fills before the wizard and reads after Finish.
struct LightWizardData {
  std::string name;  // UTF-8
  int kind = 0;      // picture id, 0 none
  ColorBlock diffuseColor{};
  int castShadow = 0;
  double coneAngleA = 0, coneAngleB = 0;
};

// The picture id of a light kind and back (0 for none).
int KindPicture(int kind);
int PictureKind(int picture);

class LightWizard {
 public:
  enum Page : int { kNamePage, kKindPage, kColorPage, kConePage };

  // `preview` (may be null) shows the light being built.
  LightWizard(LightWizardData* data, LightPreview* preview);

  Page page() const { return page_; }
  // The wizard's buttons on the current page.
  bool CanBack() const { return page_ != kNamePage; }
  bool CanNext() const;
  bool CanFinish() const;
  // Next and Back leave the page (storing its values and, on the colour
  // and cone pages, the spin steps); Finish stores them without the steps
  // and ends the wizard. False when the button is not offered.
  bool Next();
  bool Back();
  bool Finish();
  bool finished() const { return finished_; }

  // Page 1: the name as typed.
  std::string name;

  // Page 2: the chosen kind's button is drawn sunken.
  void ChooseKind(int picture);
  int kind() const { return data_ ? data_->kind : 0; }

  // Page 4: three channel edits (red, green, blue), their sliders (0..255),
  // the swatch and "影を表示する(&S)". A typed channel keeps its low eight
  // bits; the slider holds to 0..255.
  void SetChannelText(int channel, std::string_view text);
  void MoveSlider(int channel, int position);
  void SetCastShadow(bool on);
  // "参照(&R)": the colour dialog from the data's colour.
  void ChooseColor();
  std::array<std::string, 3> channel_text;
  std::array<int, 3> slider{};
  ColorBlock swatch{};
  bool cast_shadow = false;
  std::array<int, 3> channel_step{1, 1, 1};

  // Page 5: the cone angles as typed.
  void SetAngleText(int which, std::string_view text);
  std::array<std::string, 2> angle_text;
  std::array<int, 2> angle_step{1, 1};

  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // The preview and the kind buttons are drawn again.
  std::function<void()> repaint_preview, repaint_kinds;

 private:
  void Enter(Page page);
  // The page's values into the data; `write_steps` for Back and Next.
  void Leave(bool write_steps);
  void UpdatePreview();

  LightWizardData* data_;
  LightPreview* preview_;
  Page page_ = kNamePage;
  bool finished_ = false;
};

}  // namespace render::lights
