/*
 * Builds a settings dialog from a table of rows and then places a cuboid per plain click, showing
 * it at the cursor in between. The dialog edits the size and offset arrays in place, and both the
 * preview and the finished solid are computed from those arrays plus the insertion point and
 * rotation. BeginStep opens the entry and fixes the reference scale, UpdateRubberBand moves the
 * preview, and OnPoint turns, leaves or builds before opening the next entry. The preview carries
 * an extra scale factor that the solid never receives.
 */
#include "commands/model3d/cube_command.h"

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/model3d/solid_geometry.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

struct RowIds {
  int check, field, copy, zero, sign, eval, pick, halve;
  const char* caption;
};
// The row order carries meaning: r < 3 is a size, otherwise an offset, and r % 3 is the axis. The
// constructor, PutMeasured and kCopyFrom all rely on it, so a row can't be moved alone. A halve id
// of 0 means the row gets no "/" button.
constexpr RowIds kRows[6] = {
    {1305, CCube::kSizeX, 1258, 1254, 1256, 1262, 1308, 0, "&X:"},
    {1306, CCube::kSizeY, 1259, 1255, 1257, 1263, 1309, 0, "&Y:"},
    {HeightRowIds::kCheck, CCube::kSizeZ, 1541, HeightRowIds::kZero, HeightRowIds::kSign,
     HeightRowIds::kEval, HeightRowIds::kPick, 0, "&Z:"},
    {CCube::kOffsetCheckX, CCube::kOffsetX, 1260, 1261, 1264, 1265, 1310, 1588, "&X:"},
    {CCube::kOffsetCheckY, CCube::kOffsetY, 1266, 1267, 1268, 1269, 1312, 1589, "&Y:"},
    {CCube::kOffsetCheckZ, CCube::kOffsetZ, 1548, 1549, 1550, 1551, 1552, 1590, "&Z:"},
};
// "=" copies: X from Y, Y from X, Z from X.
constexpr int kCopyFrom[6] = {1, 0, 0, 4, 3, 3};

// Falls back from the drawing under the cursor to doc and then to 1.0. The result is above zero in
// every case, which lets UpdateRubberBand divide by an earlier one.
double EntryScaleRatio(const document::COrvaneDoc* doc) {
  const command::CommandApp* app = command::TheCommandApp();
  const command::CommandView* view = app ? app->CursorView() : nullptr;
  const document::COrvaneDoc* active =
      view ? const_cast<command::CommandView*>(view)->Document() : doc;
  if (!active) active = doc;
  const double r = active ? active->page_settings().annotation_ratio : 1.0;
  return r > 0 ? r : 1.0;
}

}  // namespace

const ui::DialogTemplate& CCube::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "直方体(3D)";
    t.controls.push_back({ControlKind::Label, -1, "サイズ："});
    for (int r = 0; r < 6; ++r) {
      if (r == 3) t.controls.push_back({ControlKind::Label, -1, "オフセット："});
      const RowIds& row = kRows[r];
      // The Z size row gets its controls from AddHeightRow and adds just the "=" button here; the
      // continue keeps the general controls below from being added for it as well.
      if (r == 2) {
        AddHeightRow(&t.controls, row.caption);
        t.controls.push_back({ControlKind::Button, row.copy, "=", "", kRow});
        continue;
      }
      t.controls.push_back({ControlKind::CheckBox, row.check, row.caption});
      t.controls.push_back({ControlKind::SpinEdit, row.field, "", "value", kRow});
      t.controls.push_back({ControlKind::Button, row.copy, "=", "", kRow});
      t.controls.push_back({ControlKind::Button, row.zero, "0", "", kRow});
      t.controls.push_back({ControlKind::Button, row.sign, "+-", "", kRow});
      t.controls.push_back({ControlKind::Button, row.eval, "A", "", kRow});
      t.controls.push_back(
          {ControlKind::Button, row.pick, "図面", "measure", kRow | ui::kControlOwnerDrawn});
      if (row.halve) t.controls.push_back({ControlKind::Button, row.halve, "/", "half the size", kRow});
    }
    AddGroupRowAndButtons(&t.controls);
    return t;
  }();
  return kTemplate;
}

// The dialog receives pointers into this object's arrays, so an edit lands directly in the fields
// that Faces and BuildPreview read.
CCube::CCube() : SolidCommand(kSection, Template()) {
  SolidDialog& d = dialog();
  for (int r = 0; r < 6; ++r) {
    const RowIds& row = kRows[r];
    const bool is_size = r < 3;
    const int axis = r % 3;
    d.reals.push_back({row.field, is_size ? &size[axis] : &offset[axis],
                       is_size ? &size_step[axis] : &offset_step[axis]});
    d.checks.push_back({row.check, is_size ? &size_on[axis] : &offset_on[axis]});
    d.picks.push_back({row.pick, kPickLength + r});
    // Zero and sign ids are registered for offsets alone; on a size, either button would produce a
    // value that CheckValues refuses.
    d.buttons.push_back({row.field, row.copy, kRows[kCopyFrom[r]].field, is_size ? 0 : row.zero,
                         is_size ? 0 : row.sign, row.eval});
    if (!is_size) {
      d.ticks.push_back({row.field, row.check});
      // Half the size of the same axis goes into the offset. With an X size of 1000 the offset
      // becomes 500, so the cuboid runs from the clicked point to 1000 beyond it instead of 500 to
      // each side.
      d.halves.push_back({row.halve, kRows[axis].field, row.field});
    }
  }
  d.picks.push_back({kGroupRow.pick, kPickGroup});
}

std::vector<draw::SettingBinding> CCube::Values() {
  static const char* const kSize[3] = {"xSize", "ySize", "zSize"};
  static const char* const kSizeOn[3] = {"bXSize", "bYSize", "bZSize"};
  static const char* const kOffset[3] = {"xOffset", "yOffset", "zOffset"};
  static const char* const kOffsetOn[3] = {"bXOffset", "bYOffset", "bZOffset"};
  std::vector<draw::SettingBinding> t;
  // The numbers in these four loops repeat the member initialisers in the class, so change both
  // together.
  for (int a = 0; a < 3; ++a) t.push_back({kSize[a], &size[a], 1000.0});
  for (int a = 0; a < 3; ++a) t.push_back({kSizeOn[a], &size_on[a], 1});
  for (int a = 0; a < 3; ++a) t.push_back({kOffset[a], &offset[a], 0.0});
  for (int a = 0; a < 3; ++a) t.push_back({kOffsetOn[a], &offset_on[a], 0});
  group_.AddBindings(&t);
  return t;
}

std::vector<draw::SettingBinding> CCube::Steps() {
  return {{"XSizeInc", &size_step[0], 1.0},     {"YSizeInc", &size_step[1], 1.0},
          {"ZSizeInc", &size_step[2], 1.0},     {"XOffsetInc", &offset_step[0], 1.0},
          {"YOffsetInc", &offset_step[1], 1.0}, {"ZOffsetInc", &offset_step[2], 1.0},
          {"GroupInc", &group_.step, 1}};
}

// All three sizes must be positive whatever size_on says, because Faces uses each size without
// looking at its flag.
bool CCube::CheckValues() {
  if (size[0] > 0 && size[1] > 0 && size[2] > 0) return true;
  draw::RefuseWithMessage(kMessageSize);
  return false;
}

// Reverses the tag made in the constructor: kPickLength + 4 gives row 4, axis 1, the Y offset.
// Tags outside the six rows are ignored.
void CCube::PutMeasured(int tag, double value) {
  const int r = tag - kPickLength;
  if (r < 0 || r >= 6) return;
  const int axis = r % 3;
  if (r < 3) draw::PutMeasuredValue(value, &size[axis], &size_on[axis]);
  else draw::PutMeasuredValue(value, &offset[axis], &offset_on[axis]);
}

int CCube::ShowOptionDialog() {
  // Turns made by Ctrl-clicks last until the dialog is shown again.
  rotation = 0;
  return SolidCommand::ShowOptionDialog();
}

// Offsets count only when ticked, and sizes are halved because the cuboid is described from its
// centre. With a factor of 1, insertion x 50, offset 200 and size 1000, the centre is 250 and the
// unturned body spans -250 to 750.
std::vector<Loop> CCube::Faces() const {
  const double f = LengthFactor();
  Point3d centre = insertion;
  centre.x += offset_on[0] ? offset[0] * f : 0;
  centre.y += offset_on[1] ? offset[1] * f : 0;
  centre.z += offset_on[2] ? offset[2] * f : 0;
  return CuboidFaces(centre, size[0] * f / 2, size[1] * f / 2, size[2] * f / 2, insertion, rotation);
}

bool CCube::BuildSolid() { return PlaceSolid(document(), group_, Faces()); }

// Repeats the arithmetic of Faces with the preview scale added, so a change to one belongs in the
// other too. The insertion point stays unscaled because it is a world position.
void CCube::BuildPreview() {
  preview_.Clear();
  const double f = LengthFactor();
  const double s = f * preview_scale;
  Point3d centre = insertion;
  centre.x += offset_on[0] ? offset[0] * s : 0;
  centre.y += offset_on[1] ? offset[1] * s : 0;
  centre.z += offset_on[2] ? offset[2] * s : 0;
  for (const auto& e :
       CuboidEdges(centre, size[0] * s / 2, size[1] * s / 2, size[2] * s / 2, insertion, rotation))
    preview_.Add(document(), e[0], e[1]);
}

void CCube::BeginStep() {
  // Scale and reference ratio are set before BuildPreview, which reads the scale.
  preview_scale = 1.0;
  preview_ratio_ = EntryScaleRatio(document());
  BuildPreview();
  Post(kPromptBase, true);
  request_.accept_ctrl = 1;
}

void CCube::UpdateRubberBand() {
  insertion = request_.world;
  const double ratio = EntryScaleRatio(document());
  // Scales by the change since the last ratio, so moves between drawings cancel out: from 50 to
  // 100 gives 2, and back to 50 gives 1 again.
  if (ratio != preview_ratio_) {
    preview_scale *= ratio / preview_ratio_;
    preview_ratio_ = ratio;
  }
  BuildPreview();
  RefreshPreview();
}

void CCube::OnPoint(command::CommandView* view) {
  const bool ctrl = draw::CtrlHeld(request_);
  if (StepBackAnswer(request_)) {
    preview_.Clear();
    // Stepping back with Ctrl held turns the cuboid the opposite way to a Ctrl-click and stays in
    // the command; without Ctrl it leaves.
    if (ctrl) {
      rotation = draw::TurnByCtrl(rotation, true);
      insertion = request_.world;
      BeginStep();
      return;
    }
    LeaveFirstStep(*this);
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  preview_.Clear();
  insertion = request_.world;
  if (ctrl) {
    rotation = draw::TurnByCtrl(rotation, false);
    BeginStep();
    return;
  }
  // The clicked view is taken over first, since BuildSolid places the faces in document().
  TakeOver(view);
  if (!BuildSolid()) {
    EndForMemory(*this);
    return;
  }
  BeginStep();
}

}  // namespace commands::model3d
