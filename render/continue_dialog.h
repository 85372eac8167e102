// "連続レンダリング" (dialog 30910): the folder the pictures of continuous
// rendering go to, with a folder picker, and their colour depth and
// palette, kept under "RayTraceContinue".
#pragma once

#include "render/raytrace/continuous_render.h"
#include "ui/command_dialog.h"

namespace render {

inline constexpr int kRenderContinueDialog = 30910;
inline constexpr int kContinueFolder = 1719;
inline constexpr int kContinueBrowse = 1777;
inline constexpr int kMsgBadPath = 48203;  // "パス %1 が不正です"

class CRenderContinueDlg : public ui::CCommandDialog {
 public:
  CRenderContinueDlg();
  static const ui::DialogTemplate& Template();
  // After OK: the folder (with its trailing separator), bits and palette.
  SeriesSettings settings;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
};

}  // namespace render
