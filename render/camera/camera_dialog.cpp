/*
 * Fills, edits and closes the camera dialog over a list that belongs to the command. Values travel
 * from a record through ShowCamera into edited_ and the edits, typing changes edited_ alone, and
 * StoreCamera puts edited_ back into the record. Anything that switches, adds, moves or closes
 * therefore stores first, and ShowCamera must reload edited_ whenever the selected record changed
 * by another way. The buttons that pick or show set a flag and leave through OnOK, and the command
 * reads the flags afterwards.
 */
#include "render/camera/camera_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace render::camera {

namespace {

namespace f = geometry::fields::camera;
constexpr char kGeneral[] = "General";

// Six decimals: 0.1234567 is shown as 0.123457. The full value survives in edited_ as long as the
// user doesn't type in that edit.
std::string FormatValue(double v) { return platform::FormatC("%lf", v); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

// "  12.5mm" gives 12.5, "0x10" stops at the x and gives 0, and a result that is not finite
// becomes 0 too. The casts to unsigned char are required, as the character tests are undefined for
// negative values such as bytes of UTF-8 text.
double ParseLeadingNumber(const std::string& text) {
  // strtod also reads "inf", "nan" and hexadecimal; the edits take decimal
  // numbers only, so the part strtod may read is limited to those characters.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::size_t end = i;
  while (end < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[end])) || std::strchr("+-.eE", text[end])))
    ++end;
  const std::string part = text.substr(i, end - i);
  const double v = platform::ParseDouble(part);
  return std::isfinite(v) ? v : 0.0;
}

// Built once, on the first call, and kept until the program ends, so the reference handed to the
// base class stays valid. Labels and group marks have the id -1 because nothing here addresses
// them.
const ui::DialogTemplate& CCameraDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kCameraDialog;
    t.caption = "カメラの設定";
    t.controls = {
        {ControlKind::ListBox, kCameraList, "", "cameras", 0, 24, 6, 0},
        {ControlKind::Label, -1, "名前", "", 0, 0, 0, 0},
        {ControlKind::Edit, kCameraName, "", "name", kControlSameRow, 20, 0, 31},
        {ControlKind::Label, -1, "焦点(&F)", "", 0, 0, 0, 0},
        {ControlKind::Edit, kCameraFocus, "", "focus", kControlSameRow, 10, 0, 0},
        {ControlKind::Label, -1, "バンク(&B)", "", kControlSameRow, 0, 0, 0},
        {ControlKind::Edit, kCameraBank, "", "bank", kControlSameRow, 10, 0, 0},
        {ControlKind::GroupBegin, -1, "視点(&V)", "", 0, 0, 0, 0},
        {ControlKind::Edit, kCameraEyeX, "", "eye x", 0, 10, 0, 0},
        {ControlKind::Edit, kCameraEyeY, "", "eye y", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kCameraEyeZ, "", "eye z", kControlSameRow, 10, 0, 0},
        {ControlKind::Button, kCameraPickEye, "図面", "pick the eye", kControlSameRow, 0, 0, 0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::GroupBegin, -1, "注視点(&R)", "", 0, 0, 0, 0},
        {ControlKind::Edit, kCameraTargetX, "", "target x", 0, 10, 0, 0},
        {ControlKind::Edit, kCameraTargetY, "", "target y", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kCameraTargetZ, "", "target z", kControlSameRow, 10, 0, 0},
        {ControlKind::Button, kCameraPickTarget, "図面", "pick the target", kControlSameRow, 0, 0,
         0},
        {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
        {ControlKind::Picture, kCameraPreview, "", "the drawing as the camera sees it", 0, 40, 8,
         0},
        {ControlKind::Button, kCameraUpdate, "表示更新(&U)", "", 0, 0, 0, 0},
        {ControlKind::Button, kCameraUp, "↑", "turn up", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraDown, "↓", "turn down", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraLeft, "←", "turn left", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraRight, "→", "turn right", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraForward, "前", "move forward", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraBack, "後", "move back", kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraAddPick, "指定(&A)", "add and pick eye and target", 0, 0, 0,
         0},
        {ControlKind::Button, kCameraAddCurrent, "現在(&C)", "add the current view",
         kControlSameRow, 0, 0, 0},
        {ControlKind::Button, kCameraDelete, "削除(&D)", "delete the camera", kControlSameRow, 0, 0,
         0},
        {ControlKind::Button, kCameraShowCurrent, "現在窓(&S)", "show in the current window", 0, 0,
         0, 0},
        {ControlKind::Button, kCameraShowNew, "新規窓(&N)", "show in a new window", kControlSameRow,
         0, 0, 0},
        {ControlKind::Button, 1, "閉じる", "", ui::kControlDefault, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CCameraDlg::CCameraDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CCameraDlg::OnInitDialog() {
  // The same dialog object opens again after each pick; a flag left from last time would send the
  // command straight into another pick.
  add_pick = pick_eye = pick_target = show = new_window = false;
  std::vector<std::string> names;
  if (list) {
    for (const CameraRecords& c : *list) names.push_back(CameraName(c));
    // Taken from the list at each opening. While the dialog is open the number only rises, so
    // deleting a camera doesn't release its number.
    next_number = NextCameraNumber(*list);
  }
  SetItems(kCameraList, std::move(names));
  const platform::Profile& profile = platform::AppProfile();
  move_step = profile.GetInt(kGeneral, "View3DNaviDefMove", 1000);
  rotate_step = profile.GetInt(kGeneral, "View3DNaviDefRotate", 10);
  focus_step = profile.GetInt(kGeneral, "View3DNaviDefFocus", 10);
  // A selection outside the list, for example after loading an empty one, becomes -1 and clears
  // the edits.
  ShowCamera(list && selected >= 0 && selected < static_cast<int>(list->size()) ? selected : -1);
}

// Takes -1 or a valid index. With -1, edited_ keeps its old values, which does no harm because
// StoreCamera does nothing without a selection.
void CCameraDlg::ShowCamera(int index) {
  selected = index;
  // While this is set, OnControlChanged ignores the texts filled in below. Otherwise the rounded
  // text would be parsed back into edited_, and selecting the row would start another store and
  // reload.
  showing_ = true;
  static constexpr int kEdits[] = {kCameraName,    kCameraFocus,   kCameraBank,
                                   kCameraEyeX,    kCameraEyeY,    kCameraEyeZ,
                                   kCameraTargetX, kCameraTargetY, kCameraTargetZ};
  if (index < 0) {
    for (int id : kEdits) SetText(id, "");
    SetSelection(kCameraList, -1);
  } else {
    const CameraRecords& c = (*list)[index];
    edited_.name = CameraName(c);
    // Type 0 becomes 7 and any other type 6; StoreCamera turns 7 back into 0 and 6 into 1.
    edited_.kind = geometry::Get(c.data(), f::cameratype) == 0 ? 7 : 6;
    edited_.focus = geometry::Get(c.data(), f::fv);
    edited_.heading = geometry::Get(c.data(), f::he);
    edited_.pitch = geometry::Get(c.data(), f::pi);
    edited_.bank = geometry::Get(c.data(), f::ba);
    edited_.eye = Eye(c);
    edited_.target = Target(c);
    SetText(kCameraName, edited_.name);
    SetText(kCameraFocus, FormatValue(edited_.focus));
    SetText(kCameraBank, FormatValue(edited_.bank));
    SetText(kCameraEyeX, FormatValue(edited_.eye.x));
    SetText(kCameraEyeY, FormatValue(edited_.eye.y));
    SetText(kCameraEyeZ, FormatValue(edited_.eye.z));
    SetText(kCameraTargetX, FormatValue(edited_.target.x));
    SetText(kCameraTargetY, FormatValue(edited_.target.y));
    SetText(kCameraTargetZ, FormatValue(edited_.target.z));
    SetSelection(kCameraList, index);
  }
  showing_ = false;
  RefreshPreview();
}

// Writes to the record at `selected`, so it must run before `selected` or the list changes.
// Heading and pitch have no edits and go back as they were loaded.
void CCameraDlg::StoreCamera() {
  if (!list || selected < 0 || selected >= static_cast<int>(list->size())) return;
  CameraRecords& c = (*list)[selected];
  SetCameraName(&c, edited_.name);
  geometry::Set(c.data(), f::cameratype, edited_.kind == 7 ? 0 : 1);
  geometry::Set(c.data(), f::fv, edited_.focus);
  geometry::Set(c.data(), f::he, edited_.heading);
  geometry::Set(c.data(), f::pi, edited_.pitch);
  geometry::Set(c.data(), f::ba, edited_.bank);
  SetEye(&c, edited_.eye);
  SetTarget(&c, edited_.target);
  // The row shows the name as stored (cut to what the record holds).
  const std::string stored = CameraName(c);
  std::vector<std::string> items = Control(kCameraList).items;
  // The rows are set again only for a changed name, and the selection is restored after that.
  if (selected < static_cast<int>(items.size()) && !SameIgnoringCase(items[selected], stored)) {
    items[selected] = stored;
    SetItems(kCameraList, std::move(items));
    SetSelection(kCameraList, selected);
  }
}

void CCameraDlg::OnControlChanged(int id) {
  if (showing_) return;
  if (id == kCameraList) {
    // The order matters: `selected` still names the camera being left, and ShowCamera then
    // replaces both it and edited_. The other way round, the typed values would be lost.
    StoreCamera();
    ShowCamera(Selection(kCameraList));
    return;
  }
  const std::string text = Text(id);
  // The name is taken before the test for empty text, so unlike a number it can be emptied.
  if (id == kCameraName) {
    edited_.name = text;
    return;
  }
  // An emptied edit keeps the value until something is typed.
  if (text.empty()) return;
  const double v = ParseLeadingNumber(text);
  switch (id) {
    case kCameraFocus:
      edited_.focus = v;
      break;
    case kCameraBank:
      edited_.bank = v;
      break;
    case kCameraEyeX:
      edited_.eye.x = v;
      break;
    case kCameraEyeY:
      edited_.eye.y = v;
      break;
    case kCameraEyeZ:
      edited_.eye.z = v;
      break;
    case kCameraTargetX:
      edited_.target.x = v;
      break;
    case kCameraTargetY:
      edited_.target.y = v;
      break;
    case kCameraTargetZ:
      edited_.target.z = v;
      break;
    default:
      break;
  }
}

// The new camera starts from the command's view, also when its points are to be picked; the picks
// then replace its eye and target. Its name is made from the list size plus one, its number from
// next_number, so the two can differ after a deletion.
void CCameraDlg::AddCamera(bool pick) {
  if (!list) return;
  StoreCamera();
  CameraRecords c = MakeCamera(next_number, NewCameraName(static_cast<int>(list->size()) + 1),
                               view_camera.eye, view_camera.target, view_camera.focus,
                               view_camera.heading, view_camera.pitch, view_camera.bank);
  if (doc) {
    // Type and nrec are set after the current attributes are fetched, so they hold whatever that
    // call wrote into the record.
    doc->GetCurrentAttributes(&c[0]);
    c[0].set_type(geometry::OBJ_CAMERA);
    c[0].set_nrec(3);
  }
  try {
    list->push_back(c);
  } catch (const std::bad_alloc&) {
    // A failed push_back leaves the list as it was, and next_number hasn't moved yet, so the user
    // can just go on.
    platform::ErrorBeep();
    return;
  }
  ++next_number;
  const int index = static_cast<int>(list->size()) - 1;
  if (pick) {
    selected = index;
    // Loads the new camera into edited_ before OnOK stores edited_ again; without this the
    // previous camera's values would overwrite the new one. The list box gets no row here, as it
    // is refilled when the dialog reopens.
    ShowCamera(index);
    add_pick = true;
    OnOK();
    return;
  }
  // The row has to exist before ShowCamera selects it.
  AddItem(kCameraList, CameraName(c));
  ShowCamera(index);
}

// Edits of the deleted camera are not stored. The next camera moves into its place, or the new
// last one is taken: deleting index 2 of three gives min(2, 1) = 1, and deleting the only camera
// gives -1.
void CCameraDlg::DeleteSelected() {
  if (!list || selected < 0 || selected >= static_cast<int>(list->size())) return;
  list->erase(list->begin() + selected);
  DeleteItem(kCameraList, selected);
  const int count = static_cast<int>(list->size());
  ShowCamera(count == 0 ? -1 : std::min(selected, count - 1));
}

void CCameraDlg::Navigate(int id) {
  if (!list || selected < 0 || selected >= static_cast<int>(list->size())) return;
  // Typed values count first, so the move starts from what the edits show.
  StoreCamera();
  CameraRecords& c = (*list)[selected];
  const bool ctrl = PressedWithCtrl();
  // Integer division: a step of 10 tilts by 5, a step of 15 by 7.
  const double half = static_cast<double>(rotate_step / 2);
  // Ctrl reverses left and right only: with a step of 10, Left turns by -10, and by 10 with Ctrl.
  // Up and Down keep their sign, and RotateCamera is told about Ctrl in each case.
  const double turn = ctrl ? -rotate_step : rotate_step;
  switch (id) {
    case kCameraUp:
      RotateCamera(&c, ctrl, 0, half);
      break;
    case kCameraDown:
      RotateCamera(&c, ctrl, 0, -half);
      break;
    case kCameraLeft:
      RotateCamera(&c, ctrl, -turn, 0);
      break;
    case kCameraRight:
      RotateCamera(&c, ctrl, turn, 0);
      break;
    case kCameraForward:
      MoveCamera(&c, move_step);
      break;
    case kCameraBack:
      MoveCamera(&c, -move_step);
      break;
    default:
      return;
  }
  // Brings the moved values into edited_; otherwise the next StoreCamera would write the old eye
  // and target back.
  ShowCamera(selected);
}

void CCameraDlg::RefreshPreview() {
  // Empty until a window connects it, and calling an empty std::function throws.
  if (repaint_preview) repaint_preview();
}

void CCameraDlg::OnCommand(int id) {
  switch (id) {
    case kCameraUpdate:
      // Storing and showing again brings the edits to their stored form, with a cut name and six
      // decimals, and repaints the preview.
      StoreCamera();
      ShowCamera(selected);
      break;
    case kCameraUp:
    case kCameraDown:
    case kCameraLeft:
    case kCameraRight:
    case kCameraForward:
    case kCameraBack:
      Navigate(id);
      break;
    case kCameraAddCurrent:
      AddCamera(false);
      break;
    case kCameraAddPick:
      AddCamera(true);
      break;
    case kCameraDelete:
      DeleteSelected();
      break;
    case kCameraPickEye:
    case kCameraPickTarget:
      // No check for a selection here: with none the flag is still set, and the command answers by
      // opening the dialog again.
      StoreCamera();
      (id == kCameraPickEye ? pick_eye : pick_target) = true;
      OnOK();
      break;
    case kCameraShowCurrent:
    case kCameraShowNew:
      show = true;
      new_window = id == kCameraShowNew;
      OnOK();
      break;
    default:
      break;
  }
}

// The common way out for picking, showing and closing. The last edits must reach the list before
// the base class closes the dialog, because the command reads the list next. The step sizes are
// saved on each of these ways, but not when the dialog is cancelled.
void CCameraDlg::OnOK() {
  StoreCamera();
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(kGeneral, "View3DNaviDefMove", move_step);
  profile.WriteInt(kGeneral, "View3DNaviDefRotate", rotate_step);
  profile.WriteInt(kGeneral, "View3DNaviDefFocus", focus_step);
  CCommandDialog::OnOK();
}

}  // namespace render::camera
