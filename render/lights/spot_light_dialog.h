// "スポット光設定" (30874): the two cone angles of a spot light, with the
// light on the floor preview and the cones in the spot cone window. The
// caller copies the light and its angles in and, after OK, takes coneA and
// coneB back; the spin steps of both edits are kept under Light/"A" and
// Light/"B" whichever way the dialog closes.
#pragma once

#include <functional>

#include "document/render_records.h"
#include "render/lights/light_preview.h"
#include "render/lights/spot_cone.h"
#include "ui/dialog_model.h"

namespace render::lights {

inline constexpr int kSpotLightDialog = 30874;
enum SpotLightControl : int {
  kSpotAngleA = 1470,
  kSpotAngleB = 1471,
  kSpotEvaluateA = 1707,
  kSpotEvaluateB = 1676,
  kSpotPreview = 1661,
  kSpotConeWindow = 1658,
  kSpotPrompt = 1678,
};

class CSpotLightDlg : public ui::DialogModel {
 public:
  CSpotLightDlg();
  static const ui::DialogTemplate& Template();

  LightRecord light{};  // shown in the preview
  double coneA = 0, coneB = 0;
  int stepA = 1, stepB = 1;
  LightPreviewSettings preview_settings;

  // The two windows the dialog hosts; their widgets paint from these.
  LightPreview preview;
  SpotCone cone;
  // Set by the widgets: repaint the preview or the cone window.
  std::function<void()> repaint_preview, repaint_cone;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // What closing does on OK and Cancel alike: the angles and the preview
  // settings are taken back and the steps written.
  void Close();
};

}  // namespace render::lights
