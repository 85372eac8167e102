// The main dialogs of the sun-shadow command: time shadows (30725
// "時刻日影図") and equal-time lines (279 "等時間日影図"). Both carry the
// condition group (place, time basis, day, declination, equation of time,
// hours) and the measurement plane; OK checks the group in a fixed order
// and stops at the first refusal, then the dialog's own fields.
//
// A dialog edits the command's SunSettings: opening fills the controls from
// them, a successful OK stores every value back. The request flags (pick a
// layer, the text size dialog, the sheet) reach the command through OK.
#pragma once

#include <string>
#include <vector>

#include "analysis/sunshadow/sun_settings.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

// Control ids of the condition group and the measurement plane.
enum SunControl : int {
  kLatitude = 1067, kLongitude = 1068, kTrueSolar = 1525, kCentralStandard = 1531,
  kDayKind = 1073, kAnyDate = 1471, kDateArrow = 2016, kDeclination = 1470,
  kEquation = 1071, kStartHour = 1069, kEndHour = 1070,
  kPlaneHeight = 2013, kHeight = 1072, kPlaneLayerChoice = 2019, kPlaneLayer = 2017,
  kPlaneLayerSpin = 2018, kPlaneLayerPick = 2020,
  // Shared by both dialogs.
  kValueText = 1104, kAnyValues = 1528, kLineLayerOn = 2035, kLineLayer = 2023,
  kLineLayerSpin = 2024, kLineLayerFree = 2029, kLineLayerPick = 2021, kWriteTexts = 2022,
  // Time shadows.
  kPitchOn = 1527, kPitch = 1103, kTimeTextSize = 2042, kSheet = 3038,
  // The chart's measurement points.
  kPointsPicked = 2023, kPointsOfLayer = 2024, kPointLayer = 2029, kPointLayerSpin = 2033,
  kPointLayerPick = 2034,
  // Equal-time lines.
  kFirstHours = 1013, kEqualTextSize = 2041,
};

// What OK asks the command to do next.
enum SunRequest : int {
  kRequestNone = 0, kRequestPlaneLayer, kRequestLineLayer, kRequestTextSize, kRequestSheet,
  kRequestPointLayer, kRequestChartLayer, kRequestSheetTextLayer, kRequestSheetLineLayer,
};

class SunDialog : public ui::CCommandDialog {
 public:
  // `diagram`: the dialog has the measurement plane and the line-layer
  // controls of the diagrams (the chart's dialog has neither).
  SunDialog(const ui::DialogTemplate& t, SunSettings& settings, bool diagram = true);

  // The drawing whose layer names the layer lists show (may be null).
  document::COrvaneDoc* document = nullptr;
  // Set by a successful OK.
  int request = kRequestNone;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

  // The dialog's own fields: opened, checked (after the group) and stored.
  virtual void OpenOwn() = 0;
  virtual bool CheckOwn() = 0;
  virtual void StoreOwn() = 0;
  // The line-layer controls' settings field.
  virtual int& LineLayer() = 0;
  virtual int& LineLayerOn() = 0;

  // The message `message` after the field name `name` (a message id), as a
  // refusal of control `id`.
  bool RefuseField(int id, int name, int status);
  bool RefuseText(int id, const std::string& text);
  void Press(int request_kind);
  std::string LayerText(int layer) const;
  int LayerOf(int id) const;
  void SetPlaneChoice(int choice);

  // True while the controls are filled from the settings: the program's
  // changes then tick no box.
  bool filling() const { return filling_; }

  SunSettings& settings_;
  int pending_ = kRequestNone;
  double start_ = 8, end_ = 16;  // the hours the group's check read

 private:
  bool CheckConditions();
  void DayKindChanged();
  bool filling_ = false;
  bool diagram_ = true;

 protected:
  std::vector<std::string> layer_texts_;  // by layer number
};

class CSunTimeDlg : public SunDialog {
 public:
  static constexpr int kTemplateId = 30725;
  static const ui::DialogTemplate& Template();
  explicit CSunTimeDlg(SunSettings& settings);

 protected:
  void OpenOwn() override;
  bool CheckOwn() override;
  void StoreOwn() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  int& LineLayer() override { return settings_.time_layer; }
  int& LineLayerOn() override { return settings_.time_attr; }

 private:
  int pitch_ = 60;
};

class CSunEqualDlg : public SunDialog {
 public:
  static constexpr int kTemplateId = 279;
  static const ui::DialogTemplate& Template();
  explicit CSunEqualDlg(SunSettings& settings);

 protected:
  void OpenOwn() override;
  bool CheckOwn() override;
  void StoreOwn() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  int& LineLayer() override { return settings_.equal_layer; }
  int& LineLayerOn() override { return settings_.equal_attr; }
};

// 30942 "日影チャート": the conditions and where the measurement points
// come from (picked in the drawing, or the points drawn on a layer).
class CSunChartDlg : public SunDialog {
 public:
  static constexpr int kTemplateId = 30942;
  static const ui::DialogTemplate& Template();
  explicit CSunChartDlg(SunSettings& settings);

 protected:
  void OpenOwn() override;
  bool CheckOwn() override { return true; }
  void StoreOwn() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  int& LineLayer() override { return unused_layer_; }
  int& LineLayerOn() override { return unused_layer_on_; }

 private:
  void SetPointChoice(int choice);
  int unused_layer_ = 1, unused_layer_on_ = 0;
};

// The recent-value list of a combo box with `text` moved (or put) on top,
// at most `count` entries.
std::vector<std::string> AddRecentListEntry(std::vector<std::string> items,
                                            const std::string& text, int count);

}  // namespace analysis::sunshadow
