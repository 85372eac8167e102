// The layout of a value-over-distance curve window, shared by the light's
// attenuation curve and the fog's colour curve: margins of a fifteenth of
// the client size, the axis rectangle inside them and the plot rectangle
// inside that again. The plot's left edge is distance 0 and its right edge
// the greatest distance shown; its bottom is the value 0 and its top 1.
//
// "最大値設定" (30869) edits the greatest distance on a right click.
#pragma once

#include <string>

#include "ui/canvas.h"
#include "ui/dialog_model.h"

namespace render::lights {

struct CurveLayout {
  ui::Rect client_rect;
  int margin_x = 0, margin_y = 0;
  ui::Rect axis_rect;
  ui::Rect plot_rect;
  int plot_width = 0, plot_height = 0;
  double max_distance = 10000.0;
  double distance_per_pixel = 0.0;  // 0 until there is a plot width

  // A client area of width x height (nothing for an empty one).
  void Resize(int width, int height);
  void SetMaxDistance(double value);
  // A number as the axis and the readout write it: "%.8lf" without its
  // trailing zeros and then without a bare decimal point ("10000", "0.5").
  static std::string ShortNumber(double value);
};

// Where a curve window keeps its greatest distance: "%lf" text under a key
// of its section; an empty, missing or non-finite text keeps the default.
double ReadMaxDistance(std::string_view section, double default_value);
void WriteMaxDistance(std::string_view section, double value);

inline constexpr int kValueEditDialog = 30869;
inline constexpr int kValueEdit = 1689;

// "最大値設定": one number. The edit is read back into `value` when the
// dialog closes, OK or Cancel; callers take it after OK only.
class CValueEditDlg : public ui::DialogModel {
 public:
  CValueEditDlg();
  static const ui::DialogTemplate& Template();
  double value = 100.0;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

}  // namespace render::lights
