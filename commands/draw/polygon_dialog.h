// The option dialog of POLYGON: the side count, the sizing method with its
// radius or side length, the side-middle direction, the polyline switch and
// the group number.
#pragma once

#include "commands/draw/option_dialog.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// Which value a "図面" button of the dialog asked to take from the drawing.
enum class PolygonPick { kNone, kRadius, kSide, kGroup };

class CRPolygonDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 149;
  static constexpr int kSides = 1016, kSidesEval = 1256;
  static constexpr int kFixedRadius = 121, kRadiusByPoint = 122, kFixedSide = 126;
  static constexpr int kRadius = 1034, kRadiusEval = 1264, kRadiusPick = 1035;
  static constexpr int kSide = 1036, kSideEval = 1257, kSidePick = 1037;
  static constexpr int kGroupCheck = 1042, kGroupNo = 1043, kGroupFree = 190, kGroupCont = 188;
  static constexpr GroupRowIds kGroupRow{kGroupCheck, kGroupNo, kGroupFree, 0, kGroupCont};
  static constexpr int kPolyline = 1018, kSideMiddle = 1032;
  static constexpr int kMessageSides = 43123, kMessageRadius = 43124, kMessageGroup = 43125,
                       kMessageSide = 43126;
  static constexpr int kMaxSides = 10000;
  static const ui::DialogTemplate& Template();

  CRPolygonDlg();

  int method = 0;  // 0 fixed radius, 1 radius by the second point, 2 fixed side
  int side_middle = 0;
  int sides = 3;
  double radius = 1000.0, side = 1000.0;
  int group_on = 0, group_no = 1, group_cont = 0, polyline = 0;
  int sides_step = 1, group_step = 1;
  double radius_step = 1.0, side_step = 1.0;
  PolygonPick pick = PolygonPick::kNone;
  document::COrvaneDoc* doc = nullptr;

 protected:
  // The same fields laid out by another template (the 3D polygon's).
  explicit CRPolygonDlg(const ui::DialogTemplate& layout);
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
};

}  // namespace commands::draw
