// The light preview: a white floor seen from straight above, lit by one
// light. A parallel light lights it evenly; a point or spot light hangs at
// a set height over the middle of the shown area and is shaded pixel by
// pixel with its intensity, colour, attenuation and cone angles. The host
// writes the light and the three settings and asks for a new picture.
//
// "プレビューウィンドウの設定" (30880), opened by a right click on the
// window, edits the area size, the light height and whether to paint at all.
#pragma once

#include "document/render_records.h"
#include "ui/canvas.h"
#include "ui/dialog_model.h"
#include "ui/dialog_template.h"
#include "ui/picture.h"

namespace render::lights {

// What a host keeps of the window in its own profile section, under the
// keys "PreviewDis", "PreviewLightpos" and "Preview".
struct LightPreviewSettings {
  int area_size = 500;     // side of the shown floor, drawing units
  int light_height = 100;  // height of a point or spot light
  int show_preview = 1;    // 0: the window stays white

  void Read(std::string_view section);
  void Write(std::string_view section) const;
};

class LightPreview {
 public:
  LightRecord light{};  // the light shown; all zero until the host writes it
  LightPreviewSettings settings;
  bool enabled = true;  // a disabled window shows white only

  // The layout of a client area of width x height (nothing for an empty
  // one): the square drawing area 10 pixels inside it, centred, and the
  // floor units per pixel.
  void UpdateLayout(int width, int height);
  const ui::Rect& client_rect() const { return client_rect_; }
  // Corners of the drawing area; point and spot lights paint right and
  // bottom included, a parallel light fills up to them.
  const ui::Rect& draw_rect() const { return draw_rect_; }
  double scale() const { return scale_; }

  // The colour of the floor under pixel (x, y) for a point or spot light;
  // false when the pixel keeps the background (the light exactly on it).
  bool FloorColor(int x, int y, ui::Rgb* color) const;
  // The whole client area as it is painted: white, then the floor.
  ui::Picture Paint() const;

 private:
  ui::Rect client_rect_;
  ui::Rect draw_rect_;
  double scale_ = 1.0;
  int origin_x_ = 0, origin_y_ = 0;
  double deg_to_rad_ = 0.0;
};

// The light, intensity and spot factor of one floor point: the shade the
// floor gets before it is multiplied by the light's colour.
double FloorShade(const LightRecord& light, double u, double v, double height, bool* skipped);

inline constexpr int kLightPreviewSettingsDialog = 30880;
enum LightPreviewSettingsControl : int {
  kPreviewAreaEdit = 1659,
  kPreviewHeightEdit = 1679,
  kPreviewShowCheck = 1678,
};

// "プレビューウィンドウの設定": opens at the mouse cursor; OK reads both
// edits as leading decimal integers (0 when a text starts with no number).
class CLightPreviewSettingsDlg : public ui::DialogModel {
 public:
  CLightPreviewSettingsDlg();
  static const ui::DialogTemplate& Template();
  LightPreviewSettings values;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
};

// The right click of the window: runs the dialog on the preview's settings
// and, after OK, takes them and lays the window out again. True after OK.
bool EditLightPreviewSettings(LightPreview& preview);

}  // namespace render::lights
