// The option dialogs of ARCP3D (30846 "3D線分円弧") and CIRCLEP3D (30847
// "3D線分円"): the fields and checks of the plane commands' dialogs
// without the polyline switch, since a 3D figure is always one 3D polygon.
// The circumscribing switch of the arc and the circle's detail part (with
// the button that would open it) are in the templates but never shown, so
// their values come back as the command put them in.
#pragma once

#include "commands/draw/polygonal_dialogs.h"

namespace commands::model3d {

class CPArc3DDlg : public draw::CPArcOptionDlg {
 public:
  static constexpr int kTemplateId = 30846;
  static const ui::DialogTemplate& Template();
  CPArc3DDlg();

 protected:
  void OnInitDialog() override;
};

class CPCircle3DDlg : public draw::CPCircleOptionDlg {
 public:
  static constexpr int kTemplateId = 30847;
  static const ui::DialogTemplate& Template();
  CPCircle3DDlg();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
};

}  // namespace commands::model3d
