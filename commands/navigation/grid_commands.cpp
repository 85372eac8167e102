/*
 * Sets the 2D grid, the 3D work plane and the grid origin of a view. The first two commands hide
 * the grid, copy its values into members and alternate between a modeless dialog and point picks:
 * a pick button closes the dialog as if confirmed, the steps change the members, and the dialog
 * opens again with them. Nothing reaches the view's grid block until the dialog is confirmed
 * without a pick. The origin command has no dialog and asks for one point and a confirmation.
 * Accepted values go both to the view's transform and to the drawing's stored view values, which
 * have to agree.
 */
#include "commands/navigation/grid_commands.h"

#include <string>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/controls.h"
#include "ui/spin.h"
#include "commands/navigation/command_input.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {

namespace {

using ui::ControlKind;
using ui::kControlSameRow;

constexpr const char* kGrid2D = "Grid2D";
constexpr const char* kGrid3D = "Grid3D";

// One "A" button per field of the 2D dialog.
ui::ControlDecl Field(int id) { return {ControlKind::SpinEdit, id, ""}; }
// The control goes on the row of the one declared before it, so the order in the templates is also
// the layout.
ui::ControlDecl Beside(ControlKind kind, int id, const char* text) {
  return {kind, id, text, "", kControlSameRow};
}

const ui::DialogTemplate& Grid2DTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = CGrid2DDlg::kTemplateId;
    t.caption = "グリッドの設定";
    t.controls = {
        {ControlKind::Label, -1, "間隔 X"},
        Field(CGrid2DDlg::kSpacingX),
        Beside(ControlKind::Button, CGrid2DDlg::kCopyYToX, "="),
        Beside(ControlKind::Button, CGrid2DDlg::kEvaluateX, "A"),
        {ControlKind::Label, -1, "間隔 Y"},
        Field(CGrid2DDlg::kSpacingY),
        Beside(ControlKind::Button, CGrid2DDlg::kCopyXToY, "="),
        Beside(ControlKind::Button, CGrid2DDlg::kEvaluateY, "A"),
        {ControlKind::Label, -1, "色(&C)"},
        {ControlKind::Picture, GridDialogBase::kColor, "", "grid colour", ui::kControlOwnerDrawn},
        {ControlKind::Button, CGrid2DDlg::kPickOrigin, "原点指定(&G)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

const ui::DialogTemplate& Grid3DTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using D = CGrid3DDlg;
    ui::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "作業平面の設定";
    t.controls = {
        {ControlKind::Label, -1, "原点：X"},
        Field(D::kOriginX),
        Beside(ControlKind::Label, -1, "Y"),
        Beside(ControlKind::SpinEdit, D::kOriginY, ""),
        Beside(ControlKind::Label, -1, "Z"),
        Beside(ControlKind::SpinEdit, D::kOriginZ, ""),
        Beside(ControlKind::Button, D::kPickOrigin, "原点指定"),
        {ControlKind::Label, -1, "間隔：X"},
        Field(D::kSpacingX),
        Beside(ControlKind::Button, D::kCopyYToX, "="),
        Beside(ControlKind::Label, -1, "Y"),
        Beside(ControlKind::SpinEdit, D::kSpacingY, ""),
        Beside(ControlKind::Button, D::kCopyXToY, "="),
        Beside(ControlKind::Label, -1, "Z"),
        Beside(ControlKind::SpinEdit, D::kSpacingZ, ""),
        Beside(ControlKind::Button, D::kCopyXToZ, "="),
        {ControlKind::Label, -1, "方向(&D)"},
        {ControlKind::ComboBox, D::kKind, ""},
        Beside(ControlKind::Label, -1, "色(&C)"),
        {ControlKind::Picture, GridDialogBase::kColor, "", "grid colour",
         ui::kControlOwnerDrawn | kControlSameRow},
        {ControlKind::CheckBox, D::kMoveDrawingOrigin, "作図原点を作業平面原点に移動する(&M)"},
        {ControlKind::CheckBox, D::kDashed, "破線で表示する(&H)"},
        {ControlKind::Label, -1, "表示倍率(&R)："},
        Field(D::kRatio),
        {ControlKind::Label, -1, "面の向き：X"},
        Field(D::kNormalX),
        Beside(ControlKind::Label, -1, "Y"),
        Beside(ControlKind::SpinEdit, D::kNormalY, ""),
        Beside(ControlKind::Label, -1, "Z"),
        Beside(ControlKind::SpinEdit, D::kNormalZ, ""),
        Beside(ControlKind::Button, D::kPickNormal, "方向(&V)"),
        Beside(ControlKind::Button, D::kPickPlane, "平面(&H)"),
        {ControlKind::Label, -1, "Ｘ軸方向：X"},
        Field(D::kXDirX),
        Beside(ControlKind::Label, -1, "Y"),
        Beside(ControlKind::SpinEdit, D::kXDirY, ""),
        Beside(ControlKind::Label, -1, "Z"),
        Beside(ControlKind::SpinEdit, D::kXDirZ, ""),
        Beside(ControlKind::Button, D::kPickXDir, "方向指定"),
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// The position in this list is the kind number itself: ExchangeData stores the selected index as
// kind, 0 being the free plane and 1 to 5 the fixed ones. Reordering the items would change the
// meaning of kinds already stored.
const std::vector<std::string>& KindItems() {
  static const std::vector<std::string> kItems = {"自由",       "平面(+X+Y)", "東面(+Y+Z)",
                                                  "南面(+X+Z)", "西面(-Y+Z)", "北面(-X+Z)"};
  return kItems;
}

std::string Stripped(double v) { return ui::FormatDoubleStripped(v); }

// A real spin field whose step is kept under `key` of `section`.
void SetUpSpin(ui::DialogModel& d, int id, const char* section, const char* key) {
  ui::SpinEditState& spin = d.Spin(id);
  spin.SetValueType(ui::kSpinReal);
  spin.real_step = ReadSettingDouble(section, key, 1.0);
}
// The counterpart of SetUpSpin: it stores the step the field has now, under the same section and
// key it was read from.
void KeepSpinStep(ui::DialogModel& d, int id, const char* section, const char* key) {
  WriteSettingDouble(section, key, d.Spin(id).real_step);
}

struct SpinKey {
  int id;
  const char* key;
};
// Drives both the loading and the keeping of the steps, so a field added here gets both. Some keys
// also occur for the 2D dialog and are kept apart by the section. The ratio field is not listed,
// so its step is not kept.
constexpr SpinKey kGrid3DSpins[] = {
    {CGrid3DDlg::kSpacingX, "GridXInc"},   {CGrid3DDlg::kSpacingY, "GridYInc"},
    {CGrid3DDlg::kSpacingZ, "GridZInc"},   {CGrid3DDlg::kOriginX, "GridXOrgInc"},
    {CGrid3DDlg::kOriginY, "GridYOrgInc"}, {CGrid3DDlg::kOriginZ, "GridZOrgInc"},
    {CGrid3DDlg::kNormalX, "XNormalInc"},  {CGrid3DDlg::kNormalY, "YNormalInc"},
    {CGrid3DDlg::kNormalZ, "ZNormalInc"},  {CGrid3DDlg::kXDirX, "XDirXInc"},
    {CGrid3DDlg::kXDirY, "XDirYInc"},      {CGrid3DDlg::kXDirZ, "XDirZInc"},
};

Vec3 ToVec(command::Point3d p) { return {p.x, p.y, p.z}; }
command::Point3d ToPoint(Vec3 v) { return {v.x, v.y, v.z}; }
// An exact comparison that catches a repeated point; points that merely lie close together go on
// to the geometry functions.
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// Only the low 24 bits are compared, so 0xFF123456 would match an entry 0x123456. A colour outside
// the table gives -1.
int GridColorIndex(std::uint32_t color) {
  for (int i = 0; i < static_cast<int>(kGridColors.size()); ++i) {
    if (kGridColors[i] == (color & 0xFFFFFFu)) return i;
  }
  return -1;
}

// ----- Dialogs

void GridDialogBase::ShowColor() {
  std::vector<std::string> items;
  for (std::uint32_t c : kGridColors) items.push_back(std::to_string(c));
  SetItems(kColor, items);
  // A colour outside the table selects nothing, and TakeColor then leaves the field alone, so such
  // a colour survives a confirmed dialog unless another is chosen.
  SetSelection(kColor, GridColorIndex(color));
}

void GridDialogBase::TakeColor() {
  const int i = Selection(kColor);
  if (i >= 0 && i < static_cast<int>(kGridColors.size())) color = kGridColors[i];
}

bool GridDialogBase::CheckSpacings(const int* ids, const double* values, int count) {
  // With two spacings the third argument is filled with 1.0, a usable spacing, so the index that
  // comes back stays within the two ids. For X = 5 and Y bad it is 1, and ids[1], the Y field,
  // gets the focus.
  const int bad = FirstBadSpacing(values[0], values[1], count > 2 ? values[2] : 1.0);
  if (bad < 0) return true;
  platform::ErrorBeep();
  RequestFocus(ids[bad]);
  return false;
}

CGrid2DDlg::CGrid2DDlg() : GridDialogBase(Grid2DTemplate()) {
  place_at_cursor = 0;  // view commands open their dialogs at the cursor
}

void CGrid2DDlg::OnInitDialog() {
  SetUpSpin(*this, kSpacingX, kGrid2D, "GridXInc");
  SetUpSpin(*this, kSpacingY, kGrid2D, "GridYInc");
  pick_origin = false;
  UpdateData(false);
}

bool CGrid2DDlg::ExchangeData(bool save) {
  if (!save) {
    SetText(kSpacingX, Stripped(spacing_x));
    SetText(kSpacingY, Stripped(spacing_y));
    ShowColor();
    return true;
  }
  TakeColor();
  // The steps are stored before the numbers are checked, so a changed step is kept even when a
  // spacing is then refused.
  KeepSpinStep(*this, kSpacingX, kGrid2D, "GridXInc");
  KeepSpinStep(*this, kSpacingY, kGrid2D, "GridYInc");
  // Both numbers are read and checked in locals first; a bad Y must not leave a new X behind in a
  // dialog that stays open.
  double values[2] = {spacing_x, spacing_y};
  if (!ExchangeDouble(true, kSpacingX, &values[0]) || !ExchangeDouble(true, kSpacingY, &values[1]))
    return false;
  static constexpr int kIds[2] = {kSpacingX, kSpacingY};
  if (!CheckSpacings(kIds, values, 2)) return false;
  spacing_x = values[0];
  spacing_y = values[1];
  return true;
}

void CGrid2DDlg::OnCommand(int id) {
  auto evaluate = [this](int field) {
    std::string value;
    if (ui::EvaluateFieldText(Text(field), true, ui::kSpinReal, &value)) SetText(field, value);
  };
  switch (id) {
    // The copy buttons move the text as typed; it is read as a number only when the dialog is
    // confirmed.
    case kCopyYToX: SetText(kSpacingX, Text(kSpacingY)); break;
    case kCopyXToY: SetText(kSpacingY, Text(kSpacingX)); break;
    case kEvaluateX: evaluate(kSpacingX); break;
    case kEvaluateY: evaluate(kSpacingY); break;
    case kPickOrigin:
      // Has to be set before OnOK, since the command looks at it once the dialog has closed.
      pick_origin = true;
      OnOK();
      // A refused value keeps the dialog open and asks for no pick.
      if (is_open()) pick_origin = false;
      break;
    default: break;
  }
}

CGrid3DDlg::CGrid3DDlg() : GridDialogBase(Grid3DTemplate()) {
  place_at_cursor = 0;  // view commands open their dialogs at the cursor
}

void CGrid3DDlg::OnInitDialog() {
  for (const SpinKey& s : kGrid3DSpins) SetUpSpin(*this, s.id, kGrid3D, s.key);
  Spin(kRatio).SetValueType(ui::kSpinReal);
  // At most one pick flag is up at a time: all are cleared here, and a button lowers its own again
  // when OnOK refuses.
  pick_origin = pick_normal = pick_x_direction = pick_plane = false;
  // The list has to be filled before UpdateData, which selects the current kind in it and shows or
  // hides the free rows by that selection.
  SetItems(kKind, KindItems());
  UpdateData(false);
}

// The normal and X direction rows have a use only for the free plane; for the fixed kinds they are
// hidden and disabled together with their pick buttons.
void CGrid3DDlg::ShowFreeRows(bool show) {
  full_height_ = show;
  for (int id : {kNormalX, kNormalY, kNormalZ, kXDirX, kXDirY, kXDirZ, kPickNormal, kPickPlane,
                 kPickXDir}) {
    SetVisible(id, show);
    SetEnabled(id, show);
  }
}

bool CGrid3DDlg::ExchangeData(bool save) {
  struct Number {
    int id;
    double* value;
  };
  // The order is relied on below: the origin takes places 0 to 2, the spacings 3 to 5 and the
  // ratio 6 of the values read, and the free rows follow from 7.
  const Number always[] = {{kOriginX, &origin[0]},   {kOriginY, &origin[1]},
                           {kOriginZ, &origin[2]},   {kSpacingX, &spacing[0]},
                           {kSpacingY, &spacing[1]}, {kSpacingZ, &spacing[2]},
                           {kRatio, &ratio}};
  const Number free_rows[] = {{kNormalX, &normal.x}, {kNormalY, &normal.y},
                              {kNormalZ, &normal.z}, {kXDirX, &x_direction.x},
                              {kXDirY, &x_direction.y}, {kXDirZ, &x_direction.z}};
  if (!save) {
    for (const Number& n : always) SetText(n.id, Stripped(*n.value));
    for (const Number& n : free_rows) SetText(n.id, Stripped(*n.value));
    // A kind outside 0 to 5 is shown as 1, the plan plane, and becomes the kind once the dialog is
    // confirmed.
    SetSelection(kKind, kind >= 0 && kind <= 5 ? kind : 1);
    SetChecked(kMoveDrawingOrigin, move_drawing_origin != 0);
    SetChecked(kDashed, dashed != 0);
    ShowColor();
    ShowFreeRows(Selection(kKind) == 0);
    return true;
  }
  TakeColor();
  for (const SpinKey& s : kGrid3DSpins) KeepSpinStep(*this, s.id, kGrid3D, s.key);
  // With nothing selected the current kind is kept.
  const int new_kind = Selection(kKind) < 0 ? kind : Selection(kKind);
  // Values are taken only when all of them are numbers.
  double taken[13];
  int n = 0;
  for (const Number& f : always) {
    if (!ExchangeDouble(true, f.id, &taken[n++])) return false;
  }
  // The free rows are read only for the free plane, so text left in the hidden rows cannot block a
  // fixed one, and the directions keep their values.
  if (new_kind == 0) {
    for (const Number& f : free_rows) {
      if (!ExchangeDouble(true, f.id, &taken[n++])) return false;
    }
  }
  static constexpr int kIds[3] = {kSpacingX, kSpacingY, kSpacingZ};
  // Skips the three origin values, so that the first id is matched with taken[3], the X spacing.
  if (!CheckSpacings(kIds, taken + 3, 3)) return false;
  // The check is left out when a direction or a plane is about to be picked, because the pick may
  // replace the very axes that would fail. An origin pick does not touch the axes, so they are
  // still checked for it.
  if (new_kind == 0 && !pick_normal && !pick_plane && !pick_x_direction) {
    // Free axes must leave a plane: a direction of no length, or an X axis
    // along the normal, is refused here rather than kept as a zero axis.
    WorkPlaneAxes axes;
    const Vec3 u{taken[10], taken[11], taken[12]}, nn{taken[7], taken[8], taken[9]};
    if (!FreeWorkPlaneAxes(u, nn, &axes)) {
      platform::ErrorBeep();
      RequestFocus(kNormalX);
      return false;
    }
  }
  // From here on nothing can fail; the values are copied to the fields in the order they were
  // read.
  n = 0;
  for (const Number& f : always) *f.value = taken[n++];
  if (new_kind == 0) {
    for (const Number& f : free_rows) *f.value = taken[n++];
  }
  kind = new_kind;
  move_drawing_origin = Checked(kMoveDrawingOrigin) ? 1 : 0;
  dashed = Checked(kDashed) ? 1 : 0;
  return true;
}

void CGrid3DDlg::OnControlChanged(int id) {
  if (id == kKind) ShowFreeRows(Selection(kKind) == 0);
}

// Each pick button confirms the dialog with its own flag raised. If a value is refused the dialog
// stays open, and the flag goes down again so that a later OK does not start the pick.
void CGrid3DDlg::OnCommand(int id) {
  auto pick = [this](bool* flag) {
    *flag = true;
    OnOK();
    if (is_open()) *flag = false;
  };
  switch (id) {
    case kCopyYToX: SetText(kSpacingX, Text(kSpacingY)); break;
    case kCopyXToY: SetText(kSpacingY, Text(kSpacingX)); break;
    case kCopyXToZ: SetText(kSpacingZ, Text(kSpacingX)); break;
    case kPickOrigin: pick(&pick_origin); break;
    case kPickNormal: pick(&pick_normal); break;
    case kPickXDir: pick(&pick_x_direction); break;
    case kPickPlane: pick(&pick_plane); break;
    default: break;
  }
}

// ----- SETGRID

CSetGrid::CSetGrid() : dialog_(std::make_unique<CGrid2DDlg>()) {}
CSetGrid::~CSetGrid() = default;

int CSetGrid::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  target_ = view;
  target_doc_ = document;
  step_ = 0;
  NavigationTarget* nav = NavigationOf(view);
  if (!nav) {
    End();
    return 0;
  }
  const GridBlock& g = nav->Transform().grid;
  spacing_x_ = g.spacing_x;
  spacing_y_ = g.spacing_y;
  origin_x_ = g.origin_x;
  origin_y_ = g.origin_y;
  origin_z_ = 0;
  const AppSettings* s = CurrentSettings();
  color_ = s ? s->GridColor : 0;
  // The grid is taken off the view before its switch is cleared and stays off while the dialog and
  // the picks run.
  if (ViewSettingsTarget* vs = ViewSettingsOf(view)) vs->DrawGrid(false);
  nav->Transform().grid.on = 0;
  RequestOptionDialog();
  return 0;
}

int CSetGrid::ShowOptionDialog() {
  dialog_->spacing_x = spacing_x_;
  dialog_->spacing_y = spacing_y_;
  dialog_->color = color_;
  if (!dialog_->Create(this)) return 0;
  dialog_->ShowWindow(true);
  return 0;
}

int CSetGrid::OptionDialogClosed(int result) {
  // Looked up again rather than kept from Start, because the dialog is modeless and closes later.
  NavigationTarget* nav = NavigationOf(target_);
  ViewSettingsTarget* vs = ViewSettingsOf(target_);
  if (result == 1 && nav) {
    spacing_x_ = dialog_->spacing_x;
    spacing_y_ = dialog_->spacing_y;
    color_ = dialog_->color;
    if (dialog_->pick_origin) {
      step_ = 0;
      // Marks the present origin for the time of the pick; OnPoint draws the same mark again when
      // the step is answered or cancelled, so the calls come in pairs at one point.
      if (vs) vs->DrawPointMark({origin_x_, origin_y_, origin_z_});
      BeginStep();
    } else {
      GridBlock& g = nav->Transform().grid;
      g.spacing_x = spacing_x_;
      g.spacing_y = spacing_y_;
      g.origin_x = origin_x_;
      g.origin_y = origin_y_;
      g.color = color_;
      // The 2D grid is stored with kind 0 and leaves the axes in the block alone; the work plane
      // command later reads the same block.
      g.kind = 0;
      if (command::CommandApp* app = command::TheCommandApp()) TheAppSettings()->GridColor = color_;
      if (vs) vs->DrawGrid(true);
      g.on = 1;
      if (vs) {
        // The drawing's values are fetched, changed in their grid part and written back whole, so
        // the other view values stay as they were.
        DrawingViewValues d = vs->DrawingValues();
        d.grid.spacing_x = spacing_x_;
        d.grid.spacing_y = spacing_y_;
        d.grid.origin_x = origin_x_;
        d.grid.origin_y = origin_y_;
        d.grid.color = color_;
        d.grid.kind = 0;
        d.grid.on = 1;
        vs->SetDrawingValues(d);
      }
      if (target_doc_) target_doc_->SetModifiedFlag();
    }
  }
  if (vs && nav) vs->SetGridButtonChecked(nav->Transform().grid.on != 0);
  // After a pick button the command has to live on for OnPoint; otherwise it is finished here.
  if (result != 1 || !dialog_->pick_origin) End();
  return 0;
}

void CSetGrid::BeginStep() {
  InitInputRequest(&request_);
  // The origin is picked in the command's own view.
  request_.document = target_doc_;
  // Step 0 takes the point, step 1 takes only a button as the confirmation and no new point.
  if (step_ == 0) {
    request_.point_input = 1;
    request_.input_kind = command::kKindPoint2D;
    PostPrompted(*this, &request_, kPromptOrigin);
  } else {
    request_.point_input = 0;
    request_.input_kind = command::kKindButtonOnly;
    PostPrompted(*this, &request_, kPromptConfirm);
  }
}

// Each answer first repeats the mark the previous step drew and only then draws the next one. A
// new way out of a step has to keep this pairing.
void CSetGrid::OnPoint(command::CommandView* view) {
  ViewSettingsTarget* vs = ViewSettingsOf(target_);
  auto mark = [vs](command::Point3d p) {
    if (vs) vs->DrawPointMark(p);
  };
  const command::Point3d origin{origin_x_, origin_y_, origin_z_};
  if (CancelsInput(request_)) {
    if (step_ == 1) {
      mark(candidate_);
      // Cancelling the confirmation goes back one step: the candidate's mark is repeated, the old
      // origin is marked again and the point is asked for anew.
      step_ = 0;
      mark(origin);
      BeginStep();
    } else {
      mark(origin);
      RequestOptionDialog();
    }
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    mark(origin);
    candidate_ = request_.world;
    mark(candidate_);
    step_ = 1;
    BeginStep();
    return;
  }
  mark(candidate_);
  // The confirmed point goes only into the members; the dialog opens again and its OK writes the
  // grid.
  origin_x_ = candidate_.x;
  origin_y_ = candidate_.y;
  origin_z_ = candidate_.z;
  RequestOptionDialog();
}

// ----- SETWP

CSetGrid3D::CSetGrid3D() : dialog_(std::make_unique<CGrid3DDlg>()) {
  // Three lines and an end marker, four records in all, are given a defined content before
  // BuildPreview first fills them.
  for (auto& r : preview_) r = geometry::ZeroRecord();
  preview_[3] = geometry::EndMarkerRecord();
}
CSetGrid3D::~CSetGrid3D() = default;

int CSetGrid3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  target_ = view;
  target_doc_ = document;
  NavigationTarget* nav = NavigationOf(view);
  if (!nav) {
    End();
    return 0;
  }
  if (command::CommandApp* app = command::TheCommandApp()) {
    // The member's present value serves as the default, so an absent entry changes nothing.
    move_drawing_origin_ =
        app->CommandProfile().GetInt(kGrid3D, "bMoveDrawingOrg", move_drawing_origin_);
  }
  step_ = 0;
  const GridBlock& g = nav->Transform().grid;
  spacing_ = {g.spacing_x, g.spacing_y, g.spacing_z};
  origin_ = {g.origin_x, g.origin_y, g.origin_z};
  kind_ = g.kind;
  // The nine axis numbers are three vectors in a row: X direction, Y direction and normal.
  u_ = {g.axes[0], g.axes[1], g.axes[2]};
  v_ = {g.axes[3], g.axes[4], g.axes[5]};
  n_ = {g.axes[6], g.axes[7], g.axes[8]};
  const AppSettings* s = CurrentSettings();
  color_ = s ? s->GridColor : 0;
  if (ViewSettingsTarget* vs = ViewSettingsOf(view)) vs->DrawGrid(false);
  nav->Transform().grid.on = 0;
  RequestOptionDialog();
  return 0;
}

int CSetGrid3D::ShowOptionDialog() {
  // Run at each opening, so what the picks have put into the members appears in the fields. The
  // dashed switch and the ratio have no member and come from the settings.
  CGrid3DDlg& d = *dialog_;
  d.spacing = spacing_;
  d.origin = origin_;
  d.color = color_;
  d.kind = kind_;
  d.move_drawing_origin = move_drawing_origin_;
  d.normal = n_;
  d.x_direction = u_;
  const AppSettings* s = CurrentSettings();
  d.dashed = s ? s->bGrid3DDrawLine : 0;
  d.ratio = s ? s->Grid3DRatio : 1.0;
  if (!d.Create(this)) return 0;
  d.ShowWindow(true);
  return 0;
}

int CSetGrid3D::OptionDialogClosed(int result) {
  if (result != 1 || !NavigationOf(target_)) {
    End();
    return 0;
  }
  const CGrid3DDlg& d = *dialog_;
  spacing_ = d.spacing;
  origin_ = d.origin;
  color_ = d.color;
  kind_ = d.kind;
  move_drawing_origin_ = d.move_drawing_origin;
  n_ = d.normal;
  u_ = d.x_direction;
  if (command::CommandApp* app = command::TheCommandApp()) {
    // The dashed switch, the ratio and the origin option are stored at every confirmation, even
    // one that only starts a pick, since the dialog reloads the first two from the settings
    // afterwards.
    TheAppSettings()->bGrid3DDrawLine = d.dashed;
    TheAppSettings()->Grid3DRatio = d.ratio;
    app->CommandProfile().WriteInt(kGrid3D, "bMoveDrawingOrg", move_drawing_origin_);
  }
  // Gives the first step of each pick: 0 and 1 are the origin and its confirmation, 2 to 4 the
  // three points of a plane, 5 and 6 the X direction, 7 and 8 the normal. -1 means a plain OK.
  const int pick_step = d.pick_origin ? 0 : d.pick_plane ? 2 : d.pick_x_direction ? 5
                                                               : d.pick_normal    ? 7
                                                                                  : -1;
  if (pick_step >= 0) {
    EnterStep(pick_step);
    return 0;
  }
  Apply();
  End();
  return 0;
}

// Needs a view with a navigation side, which OptionDialogClosed has checked just before. It writes
// the members to the grid block, works out the axes, copies the result to the drawing's values and
// shows the grid.
void CSetGrid3D::Apply() {
  NavigationTarget* nav = NavigationOf(target_);
  ViewSettingsTarget* vs = ViewSettingsOf(target_);
  GridBlock& g = nav->Transform().grid;
  g.spacing_x = spacing_[0];
  g.spacing_y = spacing_[1];
  g.spacing_z = spacing_[2];
  g.origin_x = origin_[0];
  g.origin_y = origin_[1];
  g.origin_z = origin_[2];
  if (move_drawing_origin_ == 1 && vs) vs->MoveDrawingOrigin({origin_[0], origin_[1], origin_[2]});
  g.color = color_;
  if (command::CommandApp* app = command::TheCommandApp()) TheAppSettings()->GridColor = color_;
  g.kind = kind_;
  WorkPlaneAxes axes = g.axes;
  if (kind_ == 0) {
    // Refused axes were answered in the dialog; the plane keeps its axes.
    FreeWorkPlaneAxes(u_, n_, &axes);
  } else {
    // The fixed kinds take their axes from the kind alone; u_ and n_ play no part.
    FixedWorkPlaneAxes(kind_, &axes);
  }
  g.axes = axes;
  if (vs) {
    DrawingViewValues dv = vs->DrawingValues();
    dv.grid.spacing_x = g.spacing_x;
    dv.grid.spacing_y = g.spacing_y;
    dv.grid.spacing_z = g.spacing_z;
    dv.grid.origin_x = g.origin_x;
    dv.grid.origin_y = g.origin_y;
    dv.grid.origin_z = g.origin_z;
    dv.grid.kind = g.kind;
    dv.grid.axes = g.axes;
    dv.grid.on = 1;
    vs->SetDrawingValues(dv);
    vs->DrawGrid(true);
  }
  g.on = 1;
  if (target_doc_) target_doc_->SetModifiedFlag();
}

void CSetGrid3D::EnterStep(int step) {
  step_ = step;
  if (step_ == 0) {
    // Entering step 0, from the dialog or back from the confirmation, marks the present origin;
    // OnPoint repeats that mark when the step is left.
    if (ViewSettingsTarget* vs = ViewSettingsOf(target_))
      vs->DrawPointMark({origin_[0], origin_[1], origin_[2]});
  }
  BeginStep();
}

void CSetGrid3D::BackToDialog() { RequestOptionDialog(); }

// The triangle a, b, c as three lines. Points that coincide just make it collapse: with b and c
// equal it looks like a single line.
void CSetGrid3D::BuildPreview() {
  if (!target_doc_) return;
  target_doc_->Make3DLine(&preview_[0], a_.x, a_.y, a_.z, b_.x, b_.y, b_.z);
  target_doc_->Make3DLine(&preview_[1], b_.x, b_.y, b_.z, c_.x, c_.y, c_.z);
  target_doc_->Make3DLine(&preview_[2], c_.x, c_.y, c_.z, a_.x, a_.y, a_.z);
  preview_[3] = geometry::EndMarkerRecord();
}

void CSetGrid3D::BeginStep() {
  InitInputRequest(&request_);
  if (step_ == 1) {
    request_.point_input = 0;
    request_.input_kind = command::kKindButtonOnly;
  } else {
    request_.point_input = 1;
    request_.input_kind = command::kKindPoint3D;
  }
  // The origin is picked in the command's own view; the other steps take
  // any view of the drawing.
  request_.document = target_doc_;
  // The second point of each pick drags a line from a_, the first one. The third point of a plane
  // drags the whole triangle instead.
  if (step_ == 3 || step_ == 6 || step_ == 8) {
    request_.shape = command::kShapeLine3D;
    request_.anchor3d = ToPoint(a_);
  } else if (step_ == 4) {
    request_.rubber_records = preview_.data();
    request_.rubber_count = 3;
  }
  // The prompt ids run parallel to the steps, so step 4 shows kPromptFirst + 4; a step put in
  // between would shift the prompts after it.
  PostPrompted(*this, &request_, kPromptFirst + step_);
}

void CSetGrid3D::UpdateRubberBand() {
  if (step_ != 4) return;
  // Only the third corner follows the pointer; a_ and b_ stay as picked, and the lines are rebuilt
  // in the array the request points to.
  c_ = ToVec(request_.world);
  BuildPreview();
}

void CSetGrid3D::OnPoint(command::CommandView* view) {
  ViewSettingsTarget* vs = ViewSettingsOf(target_);
  auto mark = [vs](Vec3 p) {
    if (vs) vs->DrawPointMark(ToPoint(p));
  };
  const Vec3 origin{origin_[0], origin_[1], origin_[2]};
  if (CancelsInput(request_)) {
    // The first step of each pick returns to the dialog. The default goes back one step within the
    // same pick, from 4 to 3, 3 to 2, 6 to 5 or 8 to 7, and the earlier points are still in the
    // members.
    switch (step_) {
      case 0: mark(origin); BackToDialog(); return;
      case 1: mark(a_); EnterStep(0); return;
      case 2: case 5: case 7: BackToDialog(); return;
      default: EnterStep(step_ - 1); return;
    }
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  const Vec3 p = ToVec(request_.world);
  // A refused point beeps and asks the same step again, with nothing of the answer kept as a
  // result.
  auto refuse = [this] {
    platform::ErrorBeep();
    BeginStep();
  };
  switch (step_) {
    case 0:
      mark(origin);
      a_ = p;
      mark(a_);
      EnterStep(1);
      return;
    case 1:
      mark(a_);
      origin_ = {a_.x, a_.y, a_.z};
      BackToDialog();
      return;
    case 2:
      // All three corners start at the first point, so the preview has no extent until the next
      // point is given.
      a_ = b_ = c_ = p;
      BuildPreview();
      EnterStep(3);
      return;
    case 3:
      if (Same(p, a_)) return refuse();
      // The third corner starts on the second until the pointer moves it.
      b_ = c_ = p;
      BuildPreview();
      EnterStep(4);
      return;
    case 4: {
      // Results go to locals first, so a refused third point leaves the axes the command already
      // has.
      Vec3 u, n;
      // A third point on the line through the first two would leave no
      // plane: refused like a repeated point.
      if (Same(p, a_) || Same(p, b_) || PlaneFromThreePoints(a_, b_, p, &u, &n) != PickResult::kOk)
        return refuse();
      c_ = p;
      u_ = u;
      n_ = n;
      // The first picked point also becomes the origin, so picking a plane replaces whatever
      // origin the dialog had.
      origin_ = {a_.x, a_.y, a_.z};
      BackToDialog();
      return;
    }
    // The X direction and the normal both begin with a base point; adding one to the step leads to
    // the matching second point, 6 or 8.
    case 5: case 7:
      a_ = b_ = p;
      EnterStep(step_ + 1);
      return;
    case 6:
      // The present normal goes in as well, since the X direction has to fit the plane it defines.
      if (XDirectionFromPoint(a_, p, n_, &u_) != PickResult::kOk) return refuse();
      BackToDialog();
      return;
    case 8:
      // Both axes are handed over by address, so the X direction may change along with the normal.
      // A normal along the X axis is reported but accepted, and the dialog opens again; only a
      // refused one asks for the point again.
      switch (NormalFromPoint(a_, p, &u_, &n_)) {
        case PickResult::kRefused: return refuse();
        case PickResult::kAlongXAxis: platform::ShowMessage(kMessageAlongXAxis); break;
        case PickResult::kOk: break;
      }
      BackToDialog();
      return;
    default:
      BeginStep();
  }
}

// ----- GRIDORG

int CSetGridOrg::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  BeginStep();
  return 0;
}

void CSetGridOrg::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 1;
  const AppSettings* s = CurrentSettings();
  // Without settings the point is asked for in 2D.
  request_.input_kind = s && s->Mode3D ? command::kKindPoint3D : command::kKindPoint2D;
  PostPrompted(*this, &request_, kPromptOrigin);
}

void CSetGridOrg::OnPoint(command::CommandView* view) {
  if (CancelsInput(request_)) {
    End();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  // Copied out, because the confirmation runs input of its own before the point is used.
  const command::Point3d p = request_.world;
  ViewSettingsTarget* vs = ViewSettingsOf(view);
  NavigationTarget* nav = NavigationOf(view);
  if (vs) vs->DrawPointMark(p);
  // The confirmation is asked at once, in a nested loop.
  command::InputRequest confirm;
  InitInputRequest(&confirm);
  // A request of its own keeps request_ and its answer apart from the confirmation; it can be a
  // local because RunModalInput returns only with the answer.
  confirm.owner = this;
  confirm.point_input = 0;
  confirm.input_kind = command::kKindButtonOnly;
  confirm.prompt = PromptText(kPromptConfirm);
  ShowPrompt(confirm.prompt);
  command::CommandApp* app = command::TheCommandApp();
  if (app) app->RunModalInput(&confirm);
  // Repeats the mark drawn before the question, whatever the answer was.
  if (vs) vs->DrawPointMark(p);
  // Anything but button 1 drops the point and asks for another one; the command ends by cancelling
  // the point itself or by a confirmed origin.
  if (!app || confirm.button != 1 || !nav) {
    BeginStep();
    return;
  }
  GridBlock& g = nav->Transform().grid;
  // A grid that is off gets the new origin without being shown. One that is on is taken off at its
  // old origin before the values change and drawn again at the new one.
  const bool shown = g.on == 1;
  if (shown && vs) vs->DrawGrid(false);
  g.origin_x = p.x;
  g.origin_y = p.y;
  g.origin_z = p.z;
  if (vs) {
    // Only the origin is replaced in the drawing's values; the spacing, colour and axes stored
    // there stay.
    DrawingViewValues d = vs->DrawingValues();
    d.grid.origin_x = p.x;
    d.grid.origin_y = p.y;
    d.grid.origin_z = p.z;
    vs->SetDrawingValues(d);
  }
  if (shown && vs) vs->DrawGrid(true);
  End();
}

}  // namespace view::navigation
