// "フォグ設定" (474): the modeless dialog of the FOG command on a copy of the
// drawing's fog record: the switch, the type, the fog colour (edits with
// spin arrows, sliders, swatch and the system colour dialog), the start and
// end or the density, and the fog curve window that follows the edits and
// writes dragged values into them. The spin steps of the colour edits are
// kept under "Fog"/"incRed", "incGreen", "incBlue", the curve's greatest
// distance under "Fog"/"Max".
#pragma once

#include <functional>
#include <optional>

#include "document/render_records.h"
#include "render/fog/fog_curve.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace render::fog {

inline constexpr int kFogDialog = 474;
enum FogControl : int {
  kFogOn = 1670,
  kFogLinear = 1656,
  kFogExp = 1657,
  kFogExp2 = 1659,
  kFogCurveFrame = 1658,
  kFogRed = 1471,
  kFogGreen = 1653,
  kFogBlue = 1652,
  kFogRedSlider = 1654,
  kFogGreenSlider = 1664,
  kFogBlueSlider = 1655,
  kFogSwatch = 1661,
  kFogChooseColor = 1676,
  kFogStartLabel = 1667,
  kFogDensityLabel = 1668,
  kFogFirst = 1470,  // start (linear) or density
  kFogZeroFirst = 1735,
  kFogEvaluateFirst = 1734,
  kFogEndLabel = 1666,
  kFogEnd = 1660,
  kFogZeroEnd = 1736,
  kFogEvaluateEnd = 1681,
};

class CFogDlg : public ui::CCommandDialog {
 public:
  CFogDlg();
  static const ui::DialogTemplate& Template();

  // The copy the dialog edits; the command fills it before the dialog opens
  // and takes it after OK. Bytes the dialog does not edit stay as they are.
  FogRecord fog{};
  FogCurve curve;

  // The system colour dialog on a start colour (nothing when cancelled); the
  // Qt side sets it, tests script it.
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
  // Set by the widgets: repaint the swatch or the curve; whether one of the
  // colour sliders is being dragged (the curve then waits).
  std::function<void()> repaint_swatch, repaint_curve;
  std::function<bool()> slider_dragging;

  ui::Rgb SwatchColor() const;
  // The type the radio buttons show and the numbers edits 1470 and 1660 hold.
  FogCurveInput CurveInput() const;

  // The curve window's mouse, as its widget hands it on.
  void CurveHover(int x, int y);
  void CurvePress(int x, int y);
  void CurveMove(int x, int y);
  void CurveRelease();
  // The right click: "最大値設定" on the greatest distance.
  void CurveEditMaximum();

  // Writes the spin steps and the curve's greatest distance, then destroys
  // the window.
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  // Shows the controls of a type and fills the start, end or density; any
  // other type leaves the controls as they are.
  void LayOut(int mode);
  void EditChecked();
  void RepaintCurve();
  bool filling_ = false;
};

}  // namespace render::fog
