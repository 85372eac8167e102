// The dialogs of ARCP and CIRCLEP (arcs and circles made of straight
// sides): their type choosers and their option dialogs, which set the
// radius, how the sides are made, the group number, the polyline switch
// and, for circles, the squeeze and the turn of the figure.
#pragma once

#include "commands/draw/mode_chooser.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/polygonal_figures.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// The type chooser of the polygonal arc: fixed radius, radius by a point,
// three points. The 3D arc command shares it with `three_d` set: its
// buttons are 1.2 times as wide and its caption starts with "3D".
class CPArcDlg : public CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 30835;
  static constexpr int kFixed = 121, kRadiusByPoint = 122, kThreePoints = 123;
  static constexpr int kButtonWidth = 14;  // average characters
  static const ui::DialogTemplate& Template(bool three_d);
  explicit CPArcDlg(bool three_d = false);

  bool three_d() const { return three_d_; }

 protected:
  void OnInitDialog() override;

 private:
  bool three_d_;
};

// The type chooser of the polygonal circle; it behaves as CPArcDlg. The
// 3D circle command shares it with `three_d` set: its caption starts with
// "3D".
class CPCircleDlg : public CModeChooserDlg {
 public:
  static constexpr int kTemplateId = 30836;
  static constexpr int kFixed = 121, kRadiusByPoint = 122, kThreePoints = 123;
  static const ui::DialogTemplate& Template();
  explicit CPCircleDlg(bool three_d = false);

  bool three_d() const { return three_d_; }

 protected:
  void OnInitDialog() override;

 private:
  bool three_d_;
};

// Which value a "図面" button asked to take from the drawing.
enum class PolygonalPick { kNone, kRadius, kAngle, kLength, kRatio, kRotation, kGroup };

// The options both commands keep in their settings; lengths in entered
// units, angles in degrees. The squeeze, the turn and the detail switch
// belong to circles only.
struct PolygonalValues {
  int type = 0;
  double radius = 1000.0;
  int plan = PolygonalPlan::kByAngle;
  int circumscribe = 0;
  double angle = 30.0, length = 1000.0;
  int side_count = 3;
  int group_on = 0, group_no = 1, group_cont = 0, polyline = 0;
  double radius_step = 1.0, angle_step = 1.0, length_step = 1.0;
  int side_step = 1, group_step = 1;
  int detail = 0;
  int squeeze = 0;
  double ratio = 1.0, ratio_step = 1.0;
  int rotate = 0;
  double rotation = 0.0, rotation_step = 1.0;

  // The plan in drawing units (`unit_ratio` applies to the side length).
  PolygonalPlan Plan(double unit_ratio) const;
};

// The common part of the two option dialogs (templates 151 and 150).
class CPolygonalOptionDlg : public ui::CCommandDialog {
 public:
  static constexpr int kRadiusLabel = 1602, kRadius = 1034, kRadiusEval = 1264,
                       kRadiusPick = 1035;
  static constexpr int kMethodBox = 105, kByAngle = 124, kByLength = 125, kByCount = 126;
  static constexpr int kAngle = 111, kAngleEval = 1265, kAnglePick = 115;
  static constexpr int kLength = 113, kLengthEval = 1266, kLengthPick = 116;
  static constexpr int kCount = 114, kCountEval = 1256;
  static constexpr int kGroupCheck = 1042, kGroupNo = 1043, kGroupFree = 190,
                       kGroupPick = 1005, kGroupCont = 188;
  static constexpr GroupRowIds kGroupRow{kGroupCheck, kGroupNo, kGroupFree, kGroupPick,
                                         kGroupCont};
  static constexpr int kPolyline = 1018, kCircumscribe = 1032;
  // The caption's type suffixes "(半径固定)", "(半径指定)", "(３点指定)".
  static constexpr int kTypeSuffix = 43030;

  PolygonalValues values;
  PolygonalPick pick = PolygonalPick::kNone;
  document::COrvaneDoc* doc = nullptr;

 protected:
  // The messages that refuse the values (the plan's own, the radius's, the
  // group number's), the fewest sides and the largest angle per side.
  struct Rules {
    int angle, length, too_few, too_many, radius, radius_length, group;
    int fewest_sides;
    double largest_angle;
  };
  CPolygonalOptionDlg(const ui::DialogTemplate& dialog_template, Rules rules);

  // The rows of the radius and of the plans, the group row and, with
  // `polyline_box`, the polyline switch.
  static void AddRadiusAndPlanRows(std::vector<ui::ControlDecl>* controls,
                                   bool circumscribe_in_plans, bool polyline_box = true);

  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

  // The message refusing the values in the fields (0: sound).
  virtual int CheckFields(int type, double radius, const PolygonalPlan& plan) const = 0;
  // Further fields of the dialog: set up, exchanged, checked (0: sound).
  virtual void SetUpMoreFields() {}
  virtual void ExchangeMore(bool save) {}
  virtual int CheckMoreFields() const { return 0; }
  virtual void ReadMoreSteps() {}
  // The field a refusal concerns and the text it is reset to (empty: the
  // text stays).
  struct Correction {
    int field = 0;
    const char* text = "";
  };
  virtual Correction CorrectionOf(int message) const;

  Rules rules_;
};

// Dialog 151 of ARCP.
class CPArcOptionDlg : public CPolygonalOptionDlg {
 public:
  static constexpr int kTemplateId = 151;
  static const ui::DialogTemplate& Template();
  CPArcOptionDlg();

 protected:
  // A dialog of the same fields on another template.
  explicit CPArcOptionDlg(const ui::DialogTemplate& dialog_template);
  int CheckFields(int type, double radius, const PolygonalPlan& plan) const override;
};

// Dialog 150 of CIRCLEP, with its detail part: the squeeze, the turn and
// the circumscribing, shown or hidden by "詳細設定(&M)>>".
class CPCircleOptionDlg : public CPolygonalOptionDlg {
 public:
  static constexpr int kTemplateId = 150;
  static constexpr int kSeparator = 1601;
  static constexpr int kSqueeze = 119, kRatio = 1045, kRatioEval = 1257, kRatioPick = 117;
  static constexpr int kRotate = 109, kRotateZero = 1260, kRotateSign = 1261, kRotation = 110,
                       kRotationEval = 1258, kRotationPick = 112;
  static constexpr int kDetail = 1067;
  static constexpr int kShowDetail = 52150, kHideDetail = 52151;
  static const ui::DialogTemplate& Template();
  CPCircleOptionDlg();

  // Shows or hides the detail part as `values.detail` says.
  void ApplyDetail();

 protected:
  // A dialog of the same fields on another template.
  explicit CPCircleOptionDlg(const ui::DialogTemplate& dialog_template);
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  int CheckFields(int type, double radius, const PolygonalPlan& plan) const override;
  void SetUpMoreFields() override;
  void ExchangeMore(bool save) override;
  int CheckMoreFields() const override;
  void ReadMoreSteps() override;
  Correction CorrectionOf(int message) const override;
};

// The radius row of a polygonal dialog is shown for the fixed radius only;
// hidden, it takes no room and the rows below close up.
void ShowRadiusRow(ui::DialogModel& dialog, int type);

}  // namespace commands::draw
