// "３次元表示" (30739): the floating tool window through which the user
// steers the camera of a drawing view in its 3D projections. The
// navigation page (30740) pans, zooms the lens, moves the camera forward
// and back and turns it; the position page (30741) takes a typed, copied
// ("=") or picked eye and target and the lens, and applies them. The view
// owns the sheet: it opens it with its camera and hands every later change
// of the camera back (SyncWithView). Close keeps the 3D projection, Escape
// returns the view to the plain plan.
#pragma once

#include <string>
#include <string_view>

#include "display3d/camera_rules.h"
#include "ui/dialog_model.h"
#include "ui/dialog_template.h"

namespace view::navigation {
class NavigationTarget;
}

namespace display3d {

enum DisplaySheetTemplateId : int {
  kDisplaySheetTemplate = 30739,
  kNaviPageTemplate = 30740,
  kPositionPageTemplate = 30741,
};

enum DisplaySheetControl : int {
  kSheetTabs = 1105,
  // The navigation page.
  kNaviPanUp = 1106,
  kNaviPanDown = 1107,
  kNaviPanLeft = 1108,
  kNaviPanRight = 1109,
  kNaviTele = 1110,
  kNaviWide = 1111,
  kNaviTurnLeft = 1112,
  kNaviTurnRight = 1113,
  kNaviTurnUp = 1114,
  kNaviTurnDown = 1115,
  kNaviForward = 1116,
  kNaviBack = 1117,
  // The position page.
  kPosLens = 1028,
  kPosPickEye = 1675,
  kPosPickTarget = 1321,
  kPosEyeX = 1019,  // 1020, 1021: y, z
  kPosTargetX = 1022,  // 1023, 1024: y, z
  kPosHead = 1025,
  kPosPitch = 1026,
  kPosBank = 1027,
  kPosEyeFromTargetX = 1451,  // 1452, 1453: the eye's y, z take the target's
  kPosTargetFromEyeX = 1454,  // 1455, 1456: the target's y, z take the eye's
  kPosApply = 4,
};

// The caption the view gives the sheet: "３次元表示 : " and the drawing's
// title.
std::string DisplaySheetCaption(std::string_view title);

// What the sheet needs of the view it steers.
class DisplaySheetHost {
 public:
  virtual ~DisplaySheetHost() = default;
  // The view's camera side; null once the view is gone.
  virtual view::navigation::NavigationTarget* Navigation() = 0;
  // A command of the view's menu: the pans, 33126 (the sheet closes, the
  // 3D projection stays) and 32952 (back to the plain plan). It may run
  // after the press that sent it, and it may destroy the sheet.
  virtual void SendViewCommand(int id) = 0;
  // Starts the application's pick of the eye (which 0) or target (1) with
  // a rubber line from `other`; the point comes back through
  // SetPickedEye / SetPickedTarget.
  virtual void RequestCameraPick(int which, const Point3& other) = 0;
};

class C3DDisplaySheet;

class C3DNaviPage : public ui::DialogModel {
 public:
  explicit C3DNaviPage(C3DDisplaySheet& sheet);
  static const ui::DialogTemplate& Template();

 protected:
  void OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnCommand(int id) override;

 private:
  C3DDisplaySheet& sheet_;
};

class C3DPositionPage : public ui::DialogModel {
 public:
  explicit C3DPositionPage(C3DDisplaySheet& sheet);
  static const ui::DialogTemplate& Template();
  // Lens, eye and target as typed; head, pitch and bank shown (radians).
  SheetCamera values;

 protected:
  void OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;

 private:
  C3DDisplaySheet& sheet_;
};

class C3DDisplaySheet : public ui::DialogModel {
 public:
  explicit C3DDisplaySheet(DisplaySheetHost& host);
  ~C3DDisplaySheet() override;
  static const ui::DialogTemplate& Template();

  C3DNaviPage& navi_page() { return *navi_; }
  C3DPositionPage& position_page() { return *position_; }
  ui::DialogModel* TabPageModel(int tab_id, int index) override;

  // The camera the sheet holds (from the view, or as typed and applied).
  const SheetCamera& camera() const { return camera_; }
  void SetCamera(const SheetCamera& camera) { camera_ = camera; }
  // The steps and the page, read from "General" when the sheet opens.
  const SheetSettings& settings() const { return settings_; }
  // The page on show: 0 navigation, 1 position.
  int current_page() const { return current_page_; }
  // Shows a page as the tab's choice would (a refused value on the
  // position page keeps it); the tab control follows.
  void ShowPage(int page);

  // Flag 1: the shown page's controls are read (the position page's values
  // then go into the sheet); false when a value is refused. Flag 0: the
  // sheet's camera goes into the position page when it is on show and the
  // shown page's controls are refreshed.
  bool SyncWithView(int flag);
  // The view's camera changed: the sheet takes it and shows it.
  void TakeCameraFromView();
  // A picked eye or target arrives; the coordinate the view's projection
  // cannot show keeps its old value. It reaches the position page's values
  // whichever page is on show, its controls only while it is on show.
  void SetPickedEye(const Point3& point);
  void SetPickedTarget(const Point3& point);
  // Applies the sheet's lens, eye, target and angles to the view.
  void ApplyPosition();
  // The sheet closes (its window is destroyed): the page on show and the
  // three steps are written to "General".
  void Close();

  // The buttons of the pages.
  void OnNaviButton(int id, bool ctrl);
  void OnPickButton(int which);
  void OnApplyButton();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControlChanged(int id) override;

 private:
  bool LeaveShownPage();
  void EnterPage(int page);
  // Set-up, history entry and repaint after the sheet moved the camera;
  // the sheet then shows the new camera.
  void CameraMoved(view::navigation::NavigationTarget& nav, int old_kind);

  DisplaySheetHost& host_;
  std::unique_ptr<C3DNaviPage> navi_;
  std::unique_ptr<C3DPositionPage> position_;
  SheetCamera camera_;
  SheetSettings settings_;
  int current_page_ = -1;
};

}  // namespace display3d
