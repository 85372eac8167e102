// "減衰設定" (470): the three attenuation coefficients of a light, the
// formula 1 / (kc + kl d + kq d^2), the light on the floor preview and the
// curve window whose handles fit the coefficients. Each coefficient edit has
// an "A" (evaluate) and a "0" button. After OK the caller reads kc, kl, kq
// and the preview settings.
#pragma once

#include <functional>

#include "document/render_records.h"
#include "render/lights/attenuation_curve.h"
#include "render/lights/light_preview.h"
#include "ui/dialog_model.h"

namespace render::lights {

inline constexpr int kAttenuationDialog = 470;
enum AttenuationControl : int {
  kAttPreview = 1661,
  kAttCurve = 1658,
  kAttKc = 1470,
  kAttKl = 1681,
  kAttKq = 1682,
  kAttEvaluateKc = 1711,
  kAttEvaluateKl = 1678,
  kAttEvaluateKq = 1689,
  kAttZeroKc = 1712,
  kAttZeroKl = 1703,
  kAttZeroKq = 1704,
};

class CAttenuationDlg : public ui::DialogModel {
 public:
  CAttenuationDlg();
  static const ui::DialogTemplate& Template();

  LightRecord light{};
  double kc = 0, kl = 0, kq = 0;
  LightPreviewSettings preview_settings;

  LightPreview preview;
  AttenuationCurve curve;
  std::function<void()> repaint_preview, repaint_curve;

  // The coefficients the edits hold now (non-numbers 0).
  Attenuation EditedCoefficients() const;
  // The curve window's mouse, as its widget hands it on: the fitted
  // coefficients go into the edits, which the preview follows.
  void CurvePress(int x, int y);
  void CurveMove(int x, int y);
  void CurveRelease();
  // The right click: "最大値設定" on the greatest distance.
  void CurveEditMaximum();

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close();
};

}  // namespace render::lights
