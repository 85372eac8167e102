/*
 * Describes two option dialogs as control tables and moves their contents to and from `values`. A
 * shared base handles the figure buttons, the group number row, the switch button and the full or
 * short layout; each derived dialog adds its own fields. On opening, spin types and steps are set
 * first, then the common part, and UpdateData(false) fills the controls last. Commands go to
 * CommonCommand, then to the per-field button tables, and what remains is a measuring button,
 * which notes its target in `pick` and closes the dialog.
 */
#include "commands/draw/box_dialogs.h"

#include <string>

#include "commands/draw/box_figure_pictures.h"
#include "commands/draw/option_dialog.h"
#include "command/command_app.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/numbers.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

constexpr int kMaxGroupNumber = 65535;

constexpr unsigned kRow = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

// The eight figure buttons as picture buttons in two rows, in their frame.
void AddFigureButtons(std::vector<ui::ControlDecl>* controls, const int (&ids)[8],
                      int frame_id) {
  using ui::ControlKind;
  // Indexed by figure code 0-7: frame only, two diagonals, diagonal, reverse diagonal,
  // circumscribed circle, diagonals with that circle, from the edge midpoint to the right, and to
  // the left. The order must match the id tables below.
  static const char* const kNames[8] = {"枠のみ",      "対角線２本",   "対角線",
                                        "逆対角線",    "外接円",       "対角線と外接円",
                                        "辺中点から右", "辺中点から左"};
  controls->push_back({ControlKind::GroupBegin, frame_id, "図形種別(&T)"});
  // `i % 4` is zero for 0 and 4 only, so those buttons start a new row and the others join it: 0-3
  // above, 4-7 below.
  for (int i = 0; i < 8; ++i)
    controls->push_back({ControlKind::Picture, ids[i], "", kNames[i], i % 4 ? kRow : 0u});
  controls->push_back({ControlKind::GroupEnd, -1, ""});
}

// The offset rows of the size dialog and their frame, left out of its short
// layout.
constexpr int kOffsetControls[] = {
    CBoxFigureDlg::kOffsetFrame,
    CBoxFigureDlg::kXCheck, CBoxFigureDlg::kXCopy,    CBoxFigureDlg::kXZero,
    CBoxFigureDlg::kXSign,  CBoxFigureDlg::kXOffset,  CBoxFigureDlg::kXEval,
    CBoxFigureDlg::kXPick,  CBoxFigureDlg::kYCheck,   CBoxFigureDlg::kYCopy,
    CBoxFigureDlg::kYZero,  CBoxFigureDlg::kYSign,    CBoxFigureDlg::kYOffset,
    CBoxFigureDlg::kYEval,  CBoxFigureDlg::kYPick};

// The position in the table is the figure code, not the id order: button 210 is figure 6 and
// button 208 is figure 7. Sorting the ids would swap these figures.
constexpr int kTwoPointFigures[8] = {212, 213, 200, 202, 204, 206, 210, 208};
constexpr int kSizeFigures[8] = {1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062};

}  // namespace

// Showing a control also enables it, so a control that may be disabled for another reason must
// stay out of the layout lists; ApplyLayout would turn it on again. Ids the dialog does not have
// are passed over.
void ShowDlgItem(ui::DialogModel& dialog, int id, bool show) {
  if (!dialog.HasControl(id)) return;
  dialog.SetVisible(id, show);
  dialog.SetEnabled(id, show);
}

// ----- Common part

CBoxDialogBase::CBoxDialogBase(const ui::DialogTemplate& dialog_template,
                               const int (&figure_ids)[8], GroupRowIds group, int polyline_id,
                               int switch_id, Layout layout)
    : ui::CCommandDialog(dialog_template),
      group_(group),
      polyline_id_(polyline_id),
      switch_id_(switch_id),
      layout_(layout) {
  RegisterBoxFigurePictures();
  for (int i = 0; i < 8; ++i) {
    figure_ids_[i] = figure_ids[i];
    figure_pictures_[i].LoadPicture(kBoxFigureBitmaps[i]);
  }
}

// Sets the picture state and the check state of all eight buttons in one pass, so exactly one is
// down. A code outside 0-7 falls back to 0, the plain frame: 9 pushes button 0. Only `pushed_`
// changes here; `values.figure` follows on a saving exchange.
void CBoxDialogBase::PushFigure(int figure) {
  if (figure < 0 || figure > 7) figure = 0;
  pushed_ = figure;
  for (int i = 0; i < 8; ++i) {
    figure_pictures_[i].m_bDown = i == figure ? 1 : 0;
    SetChecked(figure_ids_[i], i == figure);
  }
}

// Runs from OnInitDialog ahead of UpdateData(false). The figure and the group step must be set
// here, because the loading half of ExchangeCommon does not touch them.
void CBoxDialogBase::InitCommon() {
  ui::SpinEditState& g = Spin(group_.number);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.group_step;
  PushFigure(values.figure);
  // Without a partner (another command uses the dialog) the switch has
  // nowhere to go, and "*" has no drawing to look in.
  SetEnabled(switch_id_, static_cast<bool>(on_switch));
  SetEnabled(group_.free, doc != nullptr && group_number_used);
  for (int id : {group_.number, group_.pick, group_.cont}) SetEnabled(id, group_number_used);
  // The current `special_` is the default, so it stands when nothing has been stored. The section
  // comes from the layout, so each dialog remembers its own choice.
  if (command::CommandApp* app = command::TheCommandApp())
    special_ = app->CommandProfile().GetInt(layout_.section, "bSpecial", special_);
  ApplyLayout();
}

// `special_` 0 is the full layout. The button is captioned with the layout it leads to, so the
// full one shows the short caption, replacing the text from the template. Hiding the figure
// buttons leaves `pushed_` alone: the chosen figure is still saved from the short layout.
void CBoxDialogBase::ApplyLayout() {
  const bool full = special_ == 0;
  SetText(layout_.button, platform::MessageText(full ? kCaptionShort : kCaptionFull));
  ShowDlgItem(*this, layout_.figure_frame, full);
  for (int id : figure_ids_) ShowDlgItem(*this, id, full);
  for (int id : layout_.extra_controls) ShowDlgItem(*this, id, full);
}

// The layout is stored here and not when the button toggles it, so a toggle followed by Cancel
// does not reach the profile.
void CBoxDialogBase::OnOK() {
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(layout_.section, "bSpecial", special_);
  ui::CCommandDialog::OnOK();
}

// Returns false when the group number is refused. By then the checks, the figure and the step are
// already in `values`, so a false result does not mean that nothing was stored.
bool CBoxDialogBase::ExchangeCommon(bool save) {
  ExchangeCheck(save, polyline_id_, &values.polyline);
  ExchangeCheck(save, group_.check, &values.group_on);
  ExchangeCheck(save, group_.cont, &values.group_cont);
  // Loading ends here; the rest is for saving only.
  if (!save) {
    SetText(group_.number, platform::FormatC("%d", values.group_no));
    return true;
  }
  values.figure = pushed_;
  values.group_step = Spin(group_.number).int_step;
  // An empty number keeps the one held; a number out of range is refused
  // only when it is going to be used.
  if (Text(group_.number).empty()) return true;
  int number = values.group_no;
  // With 70000 in the field and the group check set, the range test fails and the exchange is
  // refused. With the check off, the same text is ignored, the held number stays and the exchange
  // succeeds.
  if (values.group_on) {
    if (!ExchangeIntRange(true, group_.number, &number, 0, kMaxGroupNumber)) return false;
  } else {
    long parsed = 0;
    if (platform::ParseLongExact(Text(group_.number), &parsed) && parsed >= 0 &&
        parsed <= kMaxGroupNumber)
      number = static_cast<int>(parsed);
  }
  values.group_no = number;
  return true;
}

// True means the command is used up and the caller must not try it further. That holds even where
// nothing happens, as for the group buttons when group numbers are not used.
bool CBoxDialogBase::CommonCommand(int id) {
  for (int i = 0; i < 8; ++i) {
    if (id == figure_ids_[i]) {
      PushFigure(i);
      return true;
    }
  }
  if (!group_number_used && (id == group_.free || id == group_.pick)) return true;
  if (id == group_.free) {
    TakeFreeGroup(*this, doc, group_, true);
    return true;
  }
  if (id == group_.pick) {
    CloseToMeasure(*this, &pick, BoxPick::kGroup);
    return true;
  }
  if (id == switch_id_) {
    // The callback can make the other dialog the shown one, so nothing in this dialog is touched
    // after it.
    if (on_switch) on_switch();
    return true;
  }
  if (id == layout_.button) {
    special_ = special_ ? 0 : 1;
    ApplyLayout();
    return true;
  }
  return false;
}

// Entering a group number or changing the continue box implies that a group is wanted, so the
// check is set along with it, provided EditCheckOn() allows this.
void CBoxDialogBase::CommonChanged(int id) {
  if ((id == group_.number || id == group_.cont) && EditCheckOn()) SetChecked(group_.check, true);
}

// ----- Two-point dialog

const ui::DialogTemplate& CBoxTwoPointDlg::Template() {
  // Built on the first call and shared by every later one. Order matters: a kRow control joins the
  // row of the control before it, so a control inserted in between moves its neighbours.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ボックス(2点指定)";
    t.controls = {
        {ControlKind::CheckBox, kInsetCheck, "入込寸法(&O)"},
        {ControlKind::Button, kInsetZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kInsetSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kInset, "", "inset", kRow},
        {ControlKind::Button, kInsetEval, "A", "", kRow},
        {ControlKind::Button, kInsetPick, "図面", "measure the inset in the drawing",
         kRow | kOwner},
    };
    AddGroupRow(&t.controls, {kGroupCheck, kGroupNo, kGroupFree, kGroupPick, kGroupCont});
    t.controls.push_back({ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"});
    AddFigureButtons(&t.controls, kTwoPointFigures, kFigureFrame);
    t.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    t.controls.push_back({ControlKind::Button, kSwitch, "ｻｲｽﾞ指定(&S) >>"});
    t.controls.push_back({ControlKind::Button, kLayout, "詳細設定(&M)"});
    return t;
  }();
  return kTemplate;
}

// The empty list of extra controls means that the short layout hides only the figure frame and its
// buttons.
CBoxTwoPointDlg::CBoxTwoPointDlg()
    : CBoxDialogBase(Template(), kTwoPointFigures,
                     {kGroupCheck, kGroupNo, kGroupFree, kGroupPick, kGroupCont}, kPolyline,
                     kSwitch, {kLayout, kFigureFrame, "Box", {}}) {
  place_at_cursor = 0;
}

void CBoxTwoPointDlg::OnInitDialog() {
  const RealField fields[] = {{kInset, values.inset_step, kLengthTemplates}};
  SetUpRealFields(*this, fields);
  InitCommon();
  UpdateData(false);
}

// An inset that is refused stops the exchange even when its check is off, unlike the group number,
// which is judged strictly only when used.
bool CBoxTwoPointDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kInsetCheck, &values.inset_on);
  if (!ExchangeDouble(save, kInset, &values.inset)) return false;
  if (save) values.inset_step = Spin(kInset).real_step;
  return ExchangeCommon(save);
}

void CBoxTwoPointDlg::OnControlChanged(int id) {
  CommonChanged(id);
  if (id == kInset && EditCheckOn()) SetChecked(kInsetCheck, true);
}

void CBoxTwoPointDlg::OnCommand(int id) {
  // A row names the field, its copy button and the field copied from, then the zero, sign and
  // evaluate buttons; 0 stands for a button the field lacks.
  static constexpr FieldButtons kRows[] = {{kInset, 0, 0, kInsetZero, kInsetSign, kInsetEval}};
  if (CommonCommand(id) || PressFieldButton(*this, id, kRows)) return;
  if (id == kInsetPick) CloseToMeasure(*this, &pick, BoxPick::kInset);
}

// ----- Size and figure dialog

const ui::DialogTemplate& CBoxFigureDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ボックス(サイズ指定)";
    t.controls = {
        {ControlKind::Label, -1, "サイズ &X"},
        {ControlKind::Button, kSizeXCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kSizeX, "", "width", kRow},
        {ControlKind::Button, kSizeXEval, "A", "", kRow},
        {ControlKind::Button, kSizeXPick, "図面", "measure the width", kRow | kOwner},
        {ControlKind::Label, -1, "&Y"},
        {ControlKind::Button, kSizeYCopy, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kSizeY, "", "height", kRow},
        {ControlKind::Button, kSizeYEval, "A", "", kRow},
        {ControlKind::Button, kSizeYPick, "図面", "measure the height", kRow | kOwner},
        {ControlKind::Label, -1, "原点"},
        {ControlKind::Picture, kOrigin, "", "the point of the box that is placed", kRow, 6, 3},
        {ControlKind::CheckBox, kRotateCheck, "回転角(&A)"},
        {ControlKind::Button, kRotateZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kRotateSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRotate, "", "rotation", kRow},
        {ControlKind::Button, kRotateEval, "A", "", kRow},
        {ControlKind::Button, kRotatePick, "図面", "measure the angle", kRow | kOwner},
    };
    AddGroupRow(&t.controls, {kGroupCheck, kGroupNo, kGroupFree, kGroupPick, kGroupCont});
    t.controls.push_back({ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"});
    AddFigureButtons(&t.controls, kSizeFigures, kFigureFrame);
    t.controls.push_back({ControlKind::GroupBegin, kOffsetFrame, "オフセット"});
    AddOffsetRows(&t.controls, kXRow, kYRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kSwitch, "&2点指定 >>"},
        {ControlKind::Button, kLayout, "詳細設定(&M)"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CBoxFigureDlg::CBoxFigureDlg()
    : CBoxDialogBase(Template(), kSizeFigures,
                     {kGroupCheck, kGroupNo, kGroupFree, kGroupPick, kGroupCont}, kPolyline,
                     kSwitch, {kLayout, kFigureFrame, "Column", kOffsetControls}) {
  place_at_cursor = 0;
}

void CBoxFigureDlg::OnInitDialog() {
  const RealField fields[] = {{kSizeX, values.size_x_step, kLengthTemplates},
                              {kSizeY, values.size_y_step, kLengthTemplates},
                              {kXOffset, values.offset_x_step, kLengthTemplates},
                              {kYOffset, values.offset_y_step, kLengthTemplates},
                              {kRotate, values.rotate_step, kAngleTemplates}};
  SetUpRealFields(*this, fields);
  // The origin picture is set directly because ExchangeData reads it back on saving but does not
  // load it.
  origin_.SetCode(values.origin);
  InitCommon();
  UpdateData(false);
}

// Fields are stored in order up to the first refusal: a bad height leaves the new width in
// `values` while rotation, offsets, origin and steps keep their old contents. The common part
// comes last, so a refused group number leaves all the size fields stored.
bool CBoxFigureDlg::ExchangeData(bool save) {
  if (!ExchangeDouble(save, kSizeX, &values.size_x)) return false;
  if (!ExchangeDouble(save, kSizeY, &values.size_y)) return false;
  ExchangeCheck(save, kRotateCheck, &values.rotate_on);
  if (!ExchangeDouble(save, kRotate, &values.rotate)) return false;
  ExchangeCheck(save, kXCheck, &values.offset_x_on);
  ExchangeCheck(save, kYCheck, &values.offset_y_on);
  if (!ExchangeDouble(save, kXOffset, &values.offset_x)) return false;
  if (!ExchangeDouble(save, kYOffset, &values.offset_y)) return false;
  if (save) {
    values.origin = origin_.code();
    values.size_x_step = Spin(kSizeX).real_step;
    values.size_y_step = Spin(kSizeY).real_step;
    values.offset_x_step = Spin(kXOffset).real_step;
    values.offset_y_step = Spin(kYOffset).real_step;
    values.rotate_step = Spin(kRotate).real_step;
  }
  return ExchangeCommon(save);
}

void CBoxFigureDlg::OnControlChanged(int id) {
  CommonChanged(id);
  // The two sizes have no check box of their own, so editing them sets nothing.
  if (!EditCheckOn()) return;
  if (id == kRotate) SetChecked(kRotateCheck, true);
  if (id == kXOffset) SetChecked(kXCheck, true);
  if (id == kYOffset) SetChecked(kYCheck, true);
}

void CBoxFigureDlg::OnCommand(int id) {
  // The copy buttons cross over: "=" beside the width takes the height, and the one beside the
  // height takes the width.
  static constexpr FieldButtons kRows[] = {
      {kSizeX, kSizeXCopy, kSizeY, 0, 0, kSizeXEval},
      {kSizeY, kSizeYCopy, kSizeX, 0, 0, kSizeYEval},
      {kRotate, 0, 0, kRotateZero, kRotateSign, kRotateEval}};
  // The offset rows come from a function returning a vector, so they are built once, on the first
  // command, and kept.
  static const std::vector<FieldButtons> kOffsetRows = OffsetFieldButtons(kXRow, kYRow);
  if (CommonCommand(id) || PressFieldButton(*this, id, kRows) ||
      PressFieldButton(*this, id, kOffsetRows))
    return;
  // Reached only when neither the common part nor a field button took the command; ids that are
  // not measuring buttons are ignored.
  switch (id) {
    case kSizeXPick: CloseToMeasure(*this, &pick, BoxPick::kSizeX); break;
    case kSizeYPick: CloseToMeasure(*this, &pick, BoxPick::kSizeY); break;
    case kXPick: CloseToMeasure(*this, &pick, BoxPick::kOffsetX); break;
    case kYPick: CloseToMeasure(*this, &pick, BoxPick::kOffsetY); break;
    case kRotatePick: CloseToMeasure(*this, &pick, BoxPick::kRotate); break;
    default: break;
  }
}

}  // namespace commands::draw
