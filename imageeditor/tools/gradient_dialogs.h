// The fill style's options: the linear gradient's direction on a dial, the
// other gradients' origin on two sliders, both with a live preview of the
// gradient between the two colours (opened by fill_style_options.h).
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/processing/dialogs/direction_dial.h"
#include "imageeditor/processing/dialogs/preview_dialog.h"

namespace imageeditor {

// "ｸﾞﾗﾃﾞｰｼｮﾝの方向": the caller sets the fields, and reads `direction`
// after OK.
class CGradientDirectionDlg : public CPreviewDlg, public DirectionDial {
 public:
  enum : int { kTemplate = 208, kDial = 1140, kDirection = 1186 };
  CGradientDirectionDlg();

  RgbColour first, second;
  int direction = 0;  // 0-359, clockwise from straight up

  int dial_direction() const override { return direction; }
  // A press, a drag or the release over the dial (the mouse is captured
  // while the button is held, so any point counts).
  void PointDial(int x, int y) override;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void ShowDirection();
  HDIB source_;
  int typed_ = 0;
};

// "ｸﾞﾗﾃﾞｰｼｮﾝの開始位置": origin in per cent, x from the left and y from
// the bottom; the vertical edit and slider count from the top.
class CGradientOriginDlg : public CPreviewDlg {
 public:
  enum : int {
    kTemplate = 30754,
    kVerticalSlider = 1158,
    kHorizontalSlider = 1159,
    kVerticalEdit = 1211,
    kHorizontalEdit = 1212,
  };
  CGradientOriginDlg();

  RgbColour first, second;
  int origin_x = 50, origin_y = 50;
  int style = 3;  // 3 rectangular, 4 circular, 5 radial
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  HDIB source_;
  int vertical_ = 50, horizontal_ = 50;  // what the edits exchange
};

}  // namespace imageeditor
