/*
 * Turns two corners, clicked or typed, into a pixel rectangle and hands it to the installed window
 * opener. The command alternates between step 0 (base point) and step 1 (end point), and a right
 * click at step 0 brings up the dialog instead. Dialog and command share the rectangle and the two
 * pick flags: the dialog asks for a pick, the command fills in the corners and reopens it. The
 * last accepted dialog values and the spin steps are kept in the profile.
 */
#include "render/section/section_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace render {

namespace {

constexpr char kSection[] = "RaytraceSection";
constexpr int kEdits[4] = {kSectionLeft, kSectionTop, kSectionRight, kSectionBottom};
constexpr const char* kStepKeys[4] = {"incLeft", "incTop", "incRight", "incBottom"};

// One set of handlers for the whole process, built on first use, so it exists whenever a caller
// sets or reads it.
SectionWindows& Windows() {
  static SectionWindows windows;
  return windows;
}

// The client pixel showing `p` of the view's plane: the inverse of the
// view's pixel mapping, which is affine on that plane.
command::Point2i PixelOf(const command::CommandView& view, command::Point2d p) {
  // Three probes describe the affine map: the drawing point of pixel (0, 0) and those one pixel
  // right and one pixel down. Their differences form a 2x2 matrix that is solved by Cramer's rule.
  // For a view showing (x, y) at pixel (x, 1000 - y), the steps are (1, 0) and (0, -1) and det is
  // -1; the point (300, 800) gives dx 300 and dy -200, hence pixel (300, 200).
  const command::Point2d o = view.ScreenToWorld(0, 0);
  const command::Point2d ex = view.ScreenToWorld(1, 0), ey = view.ScreenToWorld(0, 1);
  const double ax = ex.x - o.x, ay = ex.y - o.y, bx = ey.x - o.x, by = ey.y - o.y;
  const double det = ax * by - bx * ay;
  // Parallel or zero pixel steps have no inverse, so a default point is returned rather than
  // dividing by zero.
  if (det == 0.0) return {};
  const double dx = p.x - o.x, dy = p.y - o.y;
  // Rounding to the nearest pixel keeps a result such as 299.9999 from being cut down to 299.
  return {static_cast<int>(std::lround((dx * by - bx * dy) / det)),
          static_cast<int>(std::lround((ax * dy - dx * ay) / det))};
}

PixelBox ClientOf(command::CommandView* view) {
  // An empty handler cannot be called, so a fixed rectangle stands in when none is installed.
  if (Windows().client_rect) return Windows().client_rect(view);
  return {0, 0, 640, 400};
}

}  // namespace

void SetSectionWindows(SectionWindows windows) { Windows() = std::move(windows); }
const SectionWindows& CurrentSectionWindows() { return Windows(); }

// ----- Dialog 509

const ui::DialogTemplate& CRaytraceSectionDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kSectionDialog;
    t.caption = "部分レンダリング";
    t.controls = {
        {ControlKind::GroupBegin, -1, "左上座標", "", 0, 0, 0, 0},
        {ControlKind::Label, -1, "X", "", 0, 0, 0, 0},
        {ControlKind::SpinEdit, kSectionLeft, "", "left", kControlSameRow, 8, 0, 0},
        {ControlKind::Label, -1, "Y", "", kControlSameRow, 0, 0, 0},
        {ControlKind::SpinEdit, kSectionTop, "", "top", kControlSameRow, 8, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::GroupBegin, -1, "右下座標", "", 0, 0, 0, 0},
        {ControlKind::Label, -1, "X", "", 0, 0, 0, 0},
        {ControlKind::SpinEdit, kSectionRight, "", "right", kControlSameRow, 8, 0, 0},
        {ControlKind::Label, -1, "Y", "", kControlSameRow, 0, 0, 0},
        {ControlKind::SpinEdit, kSectionBottom, "", "bottom", kControlSameRow, 8, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::Button, kSectionPick, "図面", "pick the rectangle in the drawing", 0, 0, 0,
         0},
        {ControlKind::CheckBox, kSectionMatchWindow, "ウィンドウサイズをそろえる", "", 0, 0, 0, 0},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CRaytraceSectionDlg::CRaytraceSectionDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CRaytraceSectionDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  // kEdits and kStepKeys run in parallel, so the same index must mean the same edge in both.
  for (int k = 0; k < 4; ++k) {
    ui::SpinEditState& spin = Spin(kEdits[k]);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(kSection, kStepKeys[k], 1);
    spin.minimum = 0;
  }
  // After a pick, rect already holds the new corners and must not be overwritten from the profile.
  // Otherwise an edge without a stored value defaults to the view's own edge; a stored Left of -50
  // in a view starting at 0 becomes 0.
  if (!after_pick) {
    // The last rectangle, clipped to the view as it is now.
    rect.left = std::max(client.left, profile.GetInt(kSection, "Left", client.left));
    rect.top = std::max(client.top, profile.GetInt(kSection, "Top", client.top));
    rect.right = std::min(client.right, profile.GetInt(kSection, "Right", client.right));
    rect.bottom = std::min(client.bottom, profile.GetInt(kSection, "Bottom", client.bottom));
  }
  // Both flags serve one opening only. If pick_request stayed set, a plain OK would ask for
  // corners again instead of opening the window.
  after_pick = false;
  pick_request = false;
  UpdateData(false);
}

bool CRaytraceSectionDlg::ExchangeData(bool save) {
  // The order must match kEdits. The first edit that fails stops the exchange; the ones before it
  // have been exchanged by then, while match_window is still untouched.
  int* values[4] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  for (int k = 0; k < 4; ++k)
    if (!ExchangeInt(save, kEdits[k], values[k])) return false;
  int match = match_window ? 1 : 0;
  ExchangeCheck(save, kSectionMatchWindow, &match);
  match_window = match != 0;
  return true;
}

void CRaytraceSectionDlg::OnCommand(int id) {
  if (id != kSectionPick) return;
  // The button closes the dialog by the same path as OK, so the flag has to be set first:
  // OptionDialogClosed tells the two apart by it.
  pick_request = true;
  OnOK();
}

void CRaytraceSectionDlg::DestroyWindow() {
  platform::Profile& profile = platform::AppProfile();
  // The steps are read from the spins before the base class takes the window down.
  for (int k = 0; k < 4; ++k) profile.WriteInt(kSection, kStepKeys[k], Spin(kEdits[k]).int_step);
  CCommandDialog::DestroyWindow();
}

// ----- The command

CRaytraceSection::CRaytraceSection() : dialog_(std::make_unique<CRaytraceSectionDlg>()) {}
CRaytraceSection::~CRaytraceSection() = default;

int CRaytraceSection::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  // Read here as well as shown in the dialog, because two plain clicks open the window without the
  // dialog ever appearing.
  dialog_->match_window =
      platform::AppProfile().GetInt(kSection, "Window", dialog_->match_window ? 1 : 0) != 0;
  step_ = 0;
  BeginStep();
  return 0;
}

// Posts the request for the current step; the answer arrives in request_ when OnPoint runs.
// Callers set step_ first, and for step 1 first_view_ too, since the rubber rectangle is anchored
// there.
void CRaytraceSection::BeginStep() {
  commands::draw::StepRow row;
  // Corners may be typed; a click is the pixel pressed, whatever the snap.
  row.snap = 1;
  row.raw_clicks = true;
  if (step_ == 0) {
    row.prompt = kMsgSectionBase;
  } else {
    row.prompt = kMsgSectionEnd;
    row.shape = command::kShapeRectangle;
    row.anchor = first_view_;
  }
  commands::draw::PostStep(*this, &request_, row, doc_);
}

void CRaytraceSection::OnPoint(command::CommandView* view) {
  if (request_.button == 2) {
    if (step_ == 0) {
      RequestOptionDialog();
    } else {
      step_ = 0;
      BeginStep();
    }
    return;
  }
  // Any other button leaves the step as it is and simply asks again.
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  // A typed corner is the pixel showing the typed point.
  const command::Point2i corner =
      request_.key != 0 && view ? PixelOf(*view, request_.view_point) : request_.cursor;
  if (step_ == 0) {
    first_ = corner;
    // The corner is kept twice: as a pixel for the final rectangle, and as a drawing point for the
    // anchor of the next request.
    first_view_ = request_.view_point;
    if (view) {
      // The view of the first corner replaces the one given at the start, so the window opens on
      // the view picked in.
      view_ = view;
      if (document::COrvaneDoc* doc = view->Document()) doc_ = doc;
    }
    step_ = 1;
    BeginStep();
    return;
  }
  step_ = 0;
  // In the order picked: a rectangle dragged leftwards stays so here and is
  // normalised where the window maps it.
  dialog_->rect = {first_.x, first_.y, corner.x, corner.y};
  // The flag is still set from the dialog's button, so the corners go back to the dialog for
  // confirmation; without it the window opens at once.
  if (dialog_->pick_request) {
    dialog_->after_pick = true;
    RequestOptionDialog();
    return;
  }
  OpenWindow();
}

int CRaytraceSection::ShowOptionDialog() {
  // Must be set before the dialog is shown, as OnInitDialog clips the stored rectangle to it.
  dialog_->client = ClientOf(view_);
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CRaytraceSection::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  const CRaytraceSectionDlg& d = *dialog_;
  platform::Profile& profile = platform::AppProfile();
  // Stored before the pick branch as well: a right click during the pick reopens the dialog
  // without after_pick, and it then reads these values back.
  profile.WriteInt(kSection, "Window", d.match_window ? 1 : 0);
  profile.WriteInt(kSection, "Left", d.rect.left);
  profile.WriteInt(kSection, "Top", d.rect.top);
  profile.WriteInt(kSection, "Right", d.rect.right);
  profile.WriteInt(kSection, "Bottom", d.rect.bottom);
  if (d.pick_request) {
    step_ = 0;
    BeginStep();
    return 0;
  }
  OpenWindow();
  return 0;
}

void CRaytraceSection::OpenWindow() {
  const CRaytraceSectionDlg& d = *dialog_;
  // A missing document, a missing handler and a refusal by the handler all lead to the same
  // message, and the command ends in each case.
  const bool opened = doc_ && Windows().open && Windows().open(view_, doc_, d.rect, d.match_window);
  if (!opened)
    platform::ShowMessage(kMsgNoDocument, platform::kMbOk | platform::kMbIconExclamation);
  End();
}

}  // namespace render
