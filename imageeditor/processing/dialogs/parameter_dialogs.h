// The parameter dialogs of the image menu's commands. The plain ones (size,
// rotation, canvas, border, shadow, cutout, chisel) are dialog models; the
// filter and deformation ones are preview dialogs whose effect is their
// engine run on the preview's source. Fields are what the asker fills from
// the command's settings and reads back after OK.
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/processing/dialogs/direction_dial.h"
#include "imageeditor/processing/dialogs/preview_dialog.h"
#include "ui/dialog_model.h"

namespace imageeditor {

// The number at the start of a text (after blanks, with its sign); false
// when the text starts with none.
bool LeadingNumber(const std::string& text, long* value);

// Resampling (33005) and resizing (33006).
class CResizeDlg : public ui::DialogModel {
 public:
  enum : int { kPreset320 = 102, kCustom = 107, kHeight = 1012, kRatio = 1013, kKeepAspect = 1014,
               kWidth = 1060 };
  explicit CResizeDlg(int command);
  float aspect_ratio = 1.0f;
  int keep_aspect = 1;
  int height = 1, width = 1;
  int size_group = -1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnFocusControl(int id) override;
  void OnLeaveControl(int id) override;

 private:
  double Ratio() const;
  void Remember();
  int last_width_ = 0, last_height_ = 0;
  int focused_edit_ = -1;  // the size or ratio edit holding the focus, not yet left
};

// The size presets: false for a group that takes the fields.
bool SizePreset(int group, int* width, int* height);

class CImageRotateDlg : public ui::DialogModel {
 public:
  enum : int { kRight = 101, kLeft = 102, k90 = 111, k270 = 113, kFree = 114, kDegrees = 115 };
  CImageRotateDlg();
  int degrees = 0;
  int direction = -1;
  int angle_group = -1;
  int bits = 24;
  bool grey = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnFocusControl(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void CorrectDegrees();
};

class CCanvasSizeDlg : public ui::DialogModel {
 public:
  enum : int { kWidth = 1011, kHeight = 1012, kCentre = 1054 };
  CCanvasSizeDlg();
  int centre_image = 0;
  int width = 0, height = 0;
  int minimum_width = 1, minimum_height = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnLeaveControl(int id) override;

 private:
  void RaiseToMinimum(int id, int minimum);
};

class CAddBorderDlg : public ui::DialogModel {
 public:
  enum : int { kSymmetric = 100, kTop = 101, kBottom = 102, kLeft = 103, kRight = 104 };
  CAddBorderDlg();
  int top = 0, bottom = 0, left = 0, right = 0;
  int symmetric = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnFocusControl(int id) override;

 private:
  void CopyToOthers(int from);
};

// Drop shadow (template 199) and cutout (30757): offsets follow two
// sliders or two fields, a diagram shows the object and its shadow.
class CShadowDlg : public ui::DialogModel {
 public:
  enum : int { kHorizontalSlider = 1101, kVerticalSlider = 1102, kDiagram = 1103,
               kOpacity = 1094, kBlur = 1107, kVerticalText = 1211, kHorizontalText = 1212,
               kColour = 1104, kInteriorColour = 1105, kShadowColour = 1188, kFillInterior = 1189 };
  explicit CShadowDlg(bool cutout);
  bool cutout() const { return cutout_; }
  int colour = -1;            // drop shadow
  int shadow_colour = -1;     // cutout
  int interior_colour = -1;   // cutout
  int fill_interior = 0;      // cutout
  int horizontal = 0, vertical = 0;  // the offsets: what is stored
  int opacity = 255, blur = 0;

  // The diagram in the box's client pixels: the object and its shadow,
  // both clipped to the box (empty rectangles have right <= left).
  struct Diagram {
    int box_width = 0, box_height = 0;
    int object[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int shadow[4] = {0, 0, 0, 0};
  };
  Diagram DiagramIn(int box_width, int box_height) const;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  bool cutout_;
  int horizontal_text_ = 0, vertical_text_ = 0;
};

class CChiselDlg : public ui::DialogModel {
 public:
  enum : int { kSize = 1199, kTransparent = 1076, kBackground = 1077 };
  CChiselDlg();
  int size = 0;
  int colour = -1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

// --- Preview dialogs.

class CAddNoiseDlg : public CPreviewDlg {
 public:
  enum : int { kRandom = 101, kUniform = 102, kPercent = 111 };
  CAddNoiseDlg();
  int type = -1, percent = 0;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CMosaicDlg : public CPreviewDlg {
 public:
  enum : int { kWidth = 101, kHeight = 111, kSymmetric = 121 };
  CMosaicDlg();
  int width = 1, height = 1, symmetric = 1;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CUnsharpMaskDlg : public CPreviewDlg {
 public:
  enum : int { kClipping = 101, kStrength = 111 };
  CUnsharpMaskDlg();
  int clipping = 1, strength = 1;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CWindDlg : public CPreviewDlg {
 public:
  enum : int { kStrength = 101, kFromRight = 105, kFromLeft = 106 };
  CWindDlg();
  int strength = 0, direction = -1;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CMotionBlurDlg : public CPreviewDlg, public DirectionDial {
 public:
  enum : int { kDial = 1140, kSlider = 1141, kDirection = 1186, kDistance = 1224 };
  CMotionBlurDlg();
  int direction = 0;  // degrees, 0 up, clockwise
  int distance = 0;   // pixels
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

  int dial_direction() const override { return direction; }
  // A click or drag at a point of the dial area: sets the direction.
  void PointDial(int x, int y) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  int direction_text_ = 0, distance_text_ = 0;
};

class CButtonizeDlg : public CPreviewDlg {
 public:
  enum : int { kEdge = 1191, kTransparent = 1076, kOpaque = 1077 };
  CButtonizeDlg();
  int edge = 0;
  int edge_kind = -1;  // 0 transparent, 1 opaque
  RgbColour background{255, 255, 255};
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// Pinch, punch and the two cylinders (template 149).
class CWarpDlg : public CPreviewDlg {
 public:
  enum : int { kPercent = 101 };
  explicit CWarpDlg(int command);
  int percent = 0;
  int command;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// The horizontal and vertical percentages of a warp command at percent p.
bool WarpPercentages(int command, int percent, int* horizontal, int* vertical);

class CPerspectiveDlg : public CPreviewDlg {
 public:
  enum : int { kPercent = 101 };
  explicit CPerspectiveDlg(int command);
  int percent = 0;
  int command;
  std::uint8_t fill[3] = {0, 0, 0};
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CSkewDlg : public CPreviewDlg {
 public:
  enum : int { kHorizontal = 101, kVertical = 111 };
  CSkewDlg();
  int horizontal = 0, vertical = 0;
  std::uint8_t fill[3] = {0, 0, 0};
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

}  // namespace imageeditor
