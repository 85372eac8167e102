/*
 * Runs the 3D display sheet, a dialog with a navigation page and a position page that steer the
 * camera of the view behind it. The sheet's camera_ is the shared state: the position page edits a
 * copy in its own values, and text typed there reaches camera_ when the page is left, applied or
 * used for a pick. Buttons on either page call back into the sheet, which changes the view's
 * transform through its host. After a change, CameraMoved notifies the view and reads the camera
 * back, so the sheet shows what the view really took. A current_page_ of −1 means that no page is
 * shown.
 */
#include "display3d/display_sheet.h"

#include <vector>

#include "platform/messages.h"
#include "platform/settings_store.h"
#include "ui/load_dialog_template.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"

namespace display3d {

namespace {

constexpr int kCaptionMessage = 41999;
constexpr int kNaviTabMessage = 41997;
constexpr int kPositionTabMessage = 41998;
// The sheet and both pages declare a button with this id, which lets a page's OnCancel press the
// sheet's own.
constexpr int kHiddenPlanButton = 2;

std::string MessageOf(int id) { return std::string(platform::MessageText(id)); }

ui::ControlDecl Row(ui::ControlKind kind, int id, std::string text, unsigned flags = 0,
                    int width = 0) {
  return {kind, id, std::move(text), "", flags, width, 0, 0};
}

// The list and the templates it points to are function-local statics, built at first use and kept
// until the program ends, so the pointers stay valid.
const std::vector<const ui::DialogTemplate*>& SheetTemplates() {
  static const std::vector<const ui::DialogTemplate*> kTemplates = {
      &C3DDisplaySheet::Template(), &C3DNaviPage::Template(), &C3DPositionPage::Template()};
  return kTemplates;
}

}  // namespace

std::string DisplaySheetCaption(std::string_view title) {
  return MessageOf(kCaptionMessage) + " : " + std::string(title);
}

// ----- The navigation page

const ui::DialogTemplate& C3DNaviPage::Template() {
  // The lambda runs once, on the first call; later calls return the same template.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kNaviPageTemplate;
    t.controls = {
        Row(ControlKind::GroupBegin, -1, "ﾊﾟﾝﾆﾝｸﾞ"),
        Row(ControlKind::Button, kNaviPanUp, "↑"),
        Row(ControlKind::Button, kNaviPanLeft, "←"),
        Row(ControlKind::Button, kNaviPanRight, "→", kControlSameRow),
        Row(ControlKind::Button, kNaviPanDown, "↓"),
        Row(ControlKind::GroupEnd, -1, ""),
        Row(ControlKind::Button, kNaviTele, "望遠(&I)"),
        Row(ControlKind::Button, kNaviWide, "広角(&O)", kControlSameRow),
        Row(ControlKind::Button, kNaviForward, "前進(&F)"),
        Row(ControlKind::Button, kNaviBack, "後退(&B)", kControlSameRow),
        Row(ControlKind::GroupBegin, -1, "回転"),
        Row(ControlKind::Button, kNaviTurnUp, "上"),
        Row(ControlKind::Button, kNaviTurnLeft, "左"),
        Row(ControlKind::Button, kNaviTurnRight, "右", kControlSameRow),
        Row(ControlKind::Button, kNaviTurnDown, "下"),
        Row(ControlKind::GroupEnd, -1, ""),
        Row(ControlKind::Button, kHiddenPlanButton, "&２D表示"),
    };
    return t;
  }();
  return kTemplate;
}

// The page keeps a reference to the sheet, which owns the page and therefore outlives it.
C3DNaviPage::C3DNaviPage(C3DDisplaySheet& sheet) : ui::DialogModel(Template()), sheet_(sheet) {}

// Escape on a page reaches it through the page's hidden button and is the
// sheet's.
void C3DNaviPage::OnInitDialog() { SetVisible(kHiddenPlanButton, false); }
void C3DNaviPage::OnCancel() { sheet_.PressButton(kHiddenPlanButton); }

// The state of Ctrl is passed along with every button, but only the turn buttons make use of it.
void C3DNaviPage::OnCommand(int id) { sheet_.OnNaviButton(id, PressedWithCtrl()); }

// ----- The position page

const ui::DialogTemplate& C3DPositionPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kPositionPageTemplate;
    auto& c = t.controls;
    c.push_back(Row(ControlKind::Label, -1, "焦点距離："));
    c.push_back(Row(ControlKind::Label, -1, "&FV"));
    c.push_back(Row(ControlKind::Edit, kPosLens, "", kControlSameRow, 10));
    const char* eye_labels[] = {"&X", "&Y", "&Z"};
    const char* target_labels[] = {"X", "Y", "Z"};
    c.push_back(Row(ControlKind::Label, -1, "視点："));
    c.push_back(Row(ControlKind::Button, kPosPickEye, "図面", kControlSameRow));
    // Control ids for x, y and z are the first id plus 0, 1 and 2. ExchangeData and OnCommand
    // count the same way, so the ids must stay consecutive.
    for (int k = 0; k < 3; ++k) {
      c.push_back(Row(ControlKind::Label, -1, eye_labels[k]));
      c.push_back(Row(ControlKind::Edit, kPosEyeX + k, "", kControlSameRow, 10));
      c.push_back(Row(ControlKind::Button, kPosEyeFromTargetX + k, "=", kControlSameRow));
    }
    c.push_back(Row(ControlKind::Label, -1, "注視点："));
    c.push_back(Row(ControlKind::Button, kPosPickTarget, "図面", kControlSameRow));
    for (int k = 0; k < 3; ++k) {
      c.push_back(Row(ControlKind::Label, -1, target_labels[k]));
      c.push_back(Row(ControlKind::Edit, kPosTargetX + k, "", kControlSameRow, 10));
      c.push_back(Row(ControlKind::Button, kPosTargetFromEyeX + k, "=", kControlSameRow));
    }
    c.push_back(Row(ControlKind::Label, -1, "Head:"));
    c.push_back(Row(ControlKind::Edit, kPosHead, "", kControlSameRow | ui::kControlReadOnly, 10));
    c.push_back(Row(ControlKind::Label, -1, "Pitch:"));
    c.push_back(Row(ControlKind::Edit, kPosPitch, "", kControlSameRow | ui::kControlReadOnly, 10));
    c.push_back(Row(ControlKind::Label, -1, "Bank:"));
    c.push_back(Row(ControlKind::Edit, kPosBank, "", kControlSameRow | ui::kControlReadOnly, 10));
    c.push_back(Row(ControlKind::Button, kPosApply, "表示更新(&U)", ui::kControlDefault));
    c.push_back(Row(ControlKind::Button, kHiddenPlanButton, "&２D表示", ui::kControlSameRow));
    return t;
  }();
  return kTemplate;
}

C3DPositionPage::C3DPositionPage(C3DDisplaySheet& sheet)
    : ui::DialogModel(Template()), sheet_(sheet) {}

// The fields are filled from `values` here, so the sheet has to set `values` before it opens the
// page.
void C3DPositionPage::OnInitDialog() {
  SetVisible(kHiddenPlanButton, false);
  UpdateData(false);
}
void C3DPositionPage::OnCancel() { sheet_.PressButton(kHiddenPlanButton); }

// Works on a copy and stops at the first field that fails, so a bad number leaves `values` wholly
// unchanged, even if the fields before it were read.
bool C3DPositionPage::ExchangeData(bool save) {
  SheetCamera c = values;
  bool ok = ExchangeDouble(save, kPosLens, &c.lens);
  for (int k = 0; k < 3 && ok; ++k) ok = ExchangeDouble(save, kPosEyeX + k, &c.eye[k]);
  for (int k = 0; k < 3 && ok; ++k) ok = ExchangeDouble(save, kPosTargetX + k, &c.target[k]);
  if (!ok) return false;
  if (save) {
    // Head, pitch and bank are shown only: the values keep them unrounded.
    values.lens = c.lens;
    values.eye = c.eye;
    values.target = c.target;
  } else {
    ExchangeDouble(false, kPosHead, &c.head);
    ExchangeDouble(false, kPosPitch, &c.pitch);
    ExchangeDouble(false, kPosBank, &c.bank);
  }
  return true;
}

void C3DPositionPage::OnCommand(int id) {
  // The copy shows in the edit it lands in, as if typed there.
  if (id >= kPosEyeFromTargetX && id < kPosEyeFromTargetX + 3) {
    // Pressing the button with id kPosEyeFromTargetX + 1 gives k = 1 and copies the target's Y
    // text to the eye's Y. Text alone is copied, so `values` changes only at the next
    // UpdateData(true).
    const int k = id - kPosEyeFromTargetX;
    SetText(kPosEyeX + k, std::string(Text(kPosTargetX + k)));
  } else if (id >= kPosTargetFromEyeX && id < kPosTargetFromEyeX + 3) {
    const int k = id - kPosTargetFromEyeX;
    SetText(kPosTargetX + k, std::string(Text(kPosEyeX + k)));
  } else if (id == kPosPickEye || id == kPosPickTarget) {
    // The same codes are used by OnPickButton: 0 picks the eye, 1 the target.
    sheet_.OnPickButton(id == kPosPickEye ? 0 : 1);
  } else if (id == kPosApply) {
    sheet_.OnApplyButton();
  }
}

// ----- The sheet

const ui::DialogTemplate& C3DDisplaySheet::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kDisplaySheetTemplate;
    t.caption = MessageOf(kCaptionMessage);
    // The order of the two tab rows is the page index used throughout the sheet: 0 navigation, 1
    // position. TabPageModel must match it.
    t.controls = {
        Row(ControlKind::TabPage, kSheetTabs, MessageOf(kNaviTabMessage)),
        Row(ControlKind::TabPage, kSheetTabs, MessageOf(kPositionTabMessage)),
        Row(ControlKind::TabEnd, -1, ""),
        Row(ControlKind::Button, 1, "閉じる"),
        Row(ControlKind::Button, kHiddenPlanButton, "&２D表示", ui::kControlSameRow),
    };
    return t;
  }();
  return kTemplate;
}

// The pages receive the sheet while it is still being constructed; their constructors only store
// the reference and must not call into it.
C3DDisplaySheet::C3DDisplaySheet(DisplaySheetHost& host)
    : ui::DialogModel(Template()),
      host_(host),
      navi_(std::make_unique<C3DNaviPage>(*this)),
      position_(std::make_unique<C3DPositionPage>(*this)) {
  ui::DeclareDialogTemplates(&SheetTemplates);
  place_at_cursor = 0;  // top-left corner at the mouse cursor
}

C3DDisplaySheet::~C3DDisplaySheet() = default;

ui::DialogModel* C3DDisplaySheet::TabPageModel(int tab_id, int index) {
  if (tab_id != kSheetTabs) return nullptr;
  if (index == 0) return navi_.get();
  if (index == 1) return position_.get();
  return nullptr;
}

void C3DDisplaySheet::OnInitDialog() {
  settings_ = LoadSheetSettings(platform::AppProfile());
  // Until EnterPage runs, SyncWithView returns early and LeaveShownPage has nothing to read.
  current_page_ = -1;
  // The hidden button answers Escape only.
  SetVisible(kHiddenPlanButton, false);
  // The template's tab texts were read once, when it was built; these are read again at each
  // opening.
  SetItems(kSheetTabs, {MessageOf(kNaviTabMessage), MessageOf(kPositionTabMessage)});
  navi_->Open();
  // Must precede Open, as the page fills its fields while it initialises.
  position_->values = camera_;
  position_->Open();
  // Any stored number other than 0 opens the position page, so 5 counts as 1.
  const int page = settings_.page == 0 ? 0 : 1;
  SetSelection(kSheetTabs, page);
  EnterPage(page);
}

// Moves the position page's text into camera_. False means that a field was refused, and the
// caller must then stay on the page; the navigation page has nothing to hand over.
bool C3DDisplaySheet::LeaveShownPage() {
  if (current_page_ != 1) return true;
  if (!position_->UpdateData(true)) return false;
  camera_ = position_->values;
  return true;
}

// Overwrites the position page's values with camera_, so the page being left must have gone
// through LeaveShownPage first or its typed text is lost. The page is also noted in settings_ for
// Close to save.
void C3DDisplaySheet::EnterPage(int page) {
  current_page_ = page;
  settings_.page = page;
  if (page == 1) {
    position_->values = camera_;
    position_->UpdateData(false);
  }
}

void C3DDisplaySheet::OnControlChanged(int id) {
  if (id != kSheetTabs) return;
  const int chosen = Selection(kSheetTabs);
  // No selection, or the tab already shown, needs no exchange.
  if (chosen < 0 || chosen == current_page_) return;
  // A value the position page refuses keeps it on show.
  if (!LeaveShownPage()) {
    SetSelection(kSheetTabs, current_page_);
    return;
  }
  EnterPage(chosen);
}

void C3DDisplaySheet::ShowPage(int page) {
  if (page != 0 && page != 1) return;
  if (page != current_page_ && LeaveShownPage()) EnterPage(page);
  // Runs after a refusal too, which sets the tab back to the page still on show.
  SetSelection(kSheetTabs, current_page_);
}

// Flag 1 pulls the typed text into camera_ and reports whether it was accepted; any other flag
// pushes camera_ out to the fields. With no page shown it succeeds without doing anything.
bool C3DDisplaySheet::SyncWithView(int flag) {
  if (current_page_ < 0) return true;
  if (flag == 1) return LeaveShownPage();
  if (current_page_ == 1) {
    position_->values = camera_;
    position_->UpdateData(false);
  }
  return true;
}

// Text typed but not yet applied is replaced by the view's camera. Without a navigation target,
// camera_ keeps its last value.
void C3DDisplaySheet::TakeCameraFromView() {
  view::navigation::NavigationTarget* nav = host_.Navigation();
  if (!nav) return;
  camera_ = SheetCameraOf(nav->Transform());
  SyncWithView(0);
}

namespace {

int KindOf(DisplaySheetHost& host) {
  view::navigation::NavigationTarget* nav = host.Navigation();
  // With no view to ask, perspective is assumed, a kind in which PickedCameraPoint takes all three
  // picked coordinates.
  return nav ? nav->Transform().m_nProjection : view::kPerspective;
}

}  // namespace

// Changes the sheet's eye only; the view moves when the position is applied. In the east view, an
// old eye (100, 200, 1500) and a pick at (0, 700, 900) give (100, 700, 900).
void C3DDisplaySheet::SetPickedEye(const Point3& point) {
  camera_.eye = PickedCameraPoint(KindOf(host_), camera_.eye, point, true);
  position_->values.eye = camera_.eye;
  if (current_page_ == 1) position_->UpdateData(false);
}

void C3DDisplaySheet::SetPickedTarget(const Point3& point) {
  camera_.target = PickedCameraPoint(KindOf(host_), camera_.target, point, true);
  position_->values.target = camera_.target;
  if (current_page_ == 1) position_->UpdateData(false);
}

// Call this after the transform has changed, with the kind read before the change. The history
// entry therefore holds the new view, and the camera is read back last.
void C3DDisplaySheet::CameraMoved(view::navigation::NavigationTarget& nav, int old_kind) {
  if (nav.Transform().m_nProjection != old_kind) nav.ProjectionChanged(old_kind);
  nav.PushViewHistory();
  nav.InvalidateView();
  TakeCameraFromView();
}

void C3DDisplaySheet::ApplyPosition() {
  view::navigation::NavigationTarget* nav = host_.Navigation();
  if (!nav) return;
  view::ViewTransform& t = nav->Transform();
  const int old_kind = t.m_nProjection;
  // ApplySheetCamera may correct the camera it is given, for example a lens of 0 to 60. The
  // corrections land in this copy and reach camera_ through the view in CameraMoved; a refusal
  // leaves camera_ alone and adds no history entry.
  SheetCamera c = camera_;
  if (!ApplySheetCamera(&t, &c, nav->DrawingExtent())) return;
  CameraMoved(*nav, old_kind);
}

void C3DDisplaySheet::OnApplyButton() {
  if (!position_->UpdateData(true)) return;
  camera_ = position_->values;
  ApplyPosition();
}

// Takes over the typed points first, so that redrawing the fields after the pick does not lose
// them. A typed lens stays in the page's values and is not yet in camera_. The host also receives
// the point that is not being picked.
void C3DDisplaySheet::OnPickButton(int which) {
  if (!position_->UpdateData(true)) return;
  camera_.eye = position_->values.eye;
  camera_.target = position_->values.target;
  host_.RequestCameraPick(which, which == 0 ? camera_.target : camera_.eye);
}

void C3DDisplaySheet::OnNaviButton(int id, bool ctrl) {
  using namespace view::navigation;
  // Panning is left to the view's own commands, so these cases return before the transform is
  // fetched and skip CameraMoved.
  switch (id) {
    case kNaviPanUp: host_.SendViewCommand(kViewPanUp); return;
    case kNaviPanDown: host_.SendViewCommand(kViewPanDown); return;
    case kNaviPanLeft: host_.SendViewCommand(kViewPanLeft); return;
    case kNaviPanRight: host_.SendViewCommand(kViewPanRight); return;
    default: break;
  }
  NavigationTarget* nav = host_.Navigation();
  if (!nav) return;
  view::ViewTransform& t = nav->Transform();
  const int old_kind = t.m_nProjection;
  const view::Box3 extent = nav->DrawingExtent();
  switch (id) {
    case kNaviTele:
    case kNaviWide:
      // Steps from the sheet's lens, not the transform's. With a focus step of 10, 35 becomes 45
      // or 25; CameraMoved then reads the result back, so repeated presses add up.
      t.m_FocalLength = ZoomLens(camera_.lens, settings_.focus_step, id == kNaviTele);
      t.SetupProjection(extent);
      break;
    case kNaviForward:
    case kNaviBack:
      t.DollyCamera(3, id == kNaviForward ? settings_.move_step : -settings_.move_step);
      t.SetupProjection(extent);
      break;
    case kNaviTurnUp:
    case kNaviTurnDown:
    case kNaviTurnLeft:
    case kNaviTurnRight: {
      const TurnButton button = id == kNaviTurnUp     ? TurnButton::kUp
                                : id == kNaviTurnDown ? TurnButton::kDown
                                : id == kNaviTurnLeft ? TurnButton::kLeft
                                                      : TurnButton::kRight;
      // False means that a plan view cannot be turned, so no history entry or repaint follows.
      if (!TurnCamera(&t, extent, button, settings_.rotate_step, ctrl)) return;
      break;
    }
    default:
      return;
  }
  CameraMoved(*nav, old_kind);
}

// Settings are not written here or in OnCancel; Close does that.
void C3DDisplaySheet::OnOK() {
  EndDialog(1);
  host_.SendViewCommand(view::navigation::kView3DDialog);
}

void C3DDisplaySheet::OnCancel() {
  EndDialog(2);
  host_.SendViewCommand(view::navigation::kView3D);
}

// Saves the steps and the page last shown, then ends whichever pages are still open. Text left
// unapplied on the position page is not read. Resetting the page to −1 makes later SyncWithView
// calls do nothing.
void C3DDisplaySheet::Close() {
  if (current_page_ >= 0) settings_.page = current_page_;
  SaveSheetSettings(platform::AppProfile(), settings_);
  if (navi_->is_open()) navi_->EndDialog(2);
  if (position_->is_open()) position_->EndDialog(2);
  current_page_ = -1;
}

}  // namespace display3d
