/*
 * Builds, fills, checks and reads back the two-page options of a door, together with the page and
 * dialog bases shared with the sliding door. Each page edits its own copy of the settings: the
 * dialog copies values in, the page loads its controls from them, and SaveValues and CopyFromPage
 * bring them back. A button that needs the drawing sets a request flag and presses the dialog's
 * OK; TakeRequests then turns the flags into one pick for the command. The kind chosen on the size
 * page decides which fields are enabled and which sizes are checked.
 */
#include "commands/arch/door_dialog.h"

#include <cmath>
#include <utility>

#include "commands/draw/option_dialog.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::arch {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
using P = CDoorSizePage;
constexpr unsigned kRow = ui::kControlSameRow;

// The index is the kind number: picture button kKindFirst + index selects it, so the order has to
// match DoorPicture and the bitmaps.
constexpr const char* kKindNames[5] = {"片開き", "両開き(自由)", "折戸", "両折戸", "開口"};

// Ties each field to its small buttons; 0 stands for a button the field does not have. The \"=\"
// of one width names the other width as its source.
constexpr draw::FieldButtons kFieldButtons[] = {
    {P::kDoor1, P::kDoor1Copy, P::kDoor2, 0, 0, P::kDoor1Eval},
    {P::kDoor2, P::kDoor2Copy, P::kDoor1, P::kDoor2Zero, 0, P::kDoor2Eval},
    {P::kOffset, 0, 0, P::kOffsetZero, P::kOffsetSign, P::kOffsetEval},
    {P::kCentreScale, 0, 0, 0, 0, P::kCentreEval},
    {P::kAngle, 0, 0, 0, 0, P::kAngleEval}};

// Typing a value ticks the check box that switches it on.
constexpr annotation::TickRule kTicks[] = {{P::kDoor2, P::kDoor2Check},
                                           {P::kOffset, P::kOffsetCheck},
                                           {P::kCentreScale, P::kCentreCheck}};

// The position in this table is the group index used for the attribute arrays and for the
// attribute picks, so the rows cannot be reordered on their own.
const annotation::AttributeColumn kColumns[4] = {
    {1732, "ドア(&A)", 1733, 1734, annotation::ColumnBoxes(1735, 1779, 1736, 1737, 1738)},
    {1743, "軌跡(&B)", 1778, 1747, annotation::ColumnBoxes(1744, 1751, 1745, 1746, 1752)},
    {1754, "敷居(&C)", 1755, 1756, annotation::ColumnBoxes(1757, 1761, 1758, 1762, 1764)},
    {1768, "中心(&D)", 1766, 1767, annotation::ColumnBoxes(1769, 1771, 1772, 1774, 1776)},
};

}  // namespace

// Rows count downward, so opening upward means smaller row numbers. An unknown kind is drawn as
// the bare opening.
ui::Picture DoorPicture(int kind) {
  // The wall's faces at rows 17 and 22, the jambs at columns 7 and 24; the
  // leaves open upward.
  ui::Picture p(32, 24, ui::kSilver);
  const ui::Rgb ink = ui::kBlack, leaf = ui::MakeRgb(0, 0, 0x80);
  for (int y : {17, 22}) {
    p.Line(0, y, 7, y, ink);
    p.Line(24, y, 31, y, ink);
  }
  p.Line(7, 17, 7, 22, ink);
  p.Line(24, 17, 24, 22, ink);
  switch (kind) {
    case kSwingDoor:
      // The leaf runs from row 17 to row 1, a length of 16, which is also the radius of its swing
      // arc.
      p.Line(7, 17, 7, 1, leaf);
      p.Arc(7, 17, 16, 0, 90, ink);
      break;
    case kDoubleActingDoor:
      // The arc about row 19 with radius 15 tops out at row 4, where the leaf begins. Its lower
      // half would reach row 34, beyond the picture, so the leaf stops at the last row, 23.
      p.Line(7, 4, 7, 23, leaf);
      p.Arc(7, 19, 15, 270, 90, ink);
      break;
    case kFoldingDoor:
      p.Line(7, 17, 11, 9, leaf);
      p.Line(11, 9, 15, 17, leaf);
      break;
    case kDoubleFoldingDoor:
      p.Line(7, 17, 10, 11, leaf);
      p.Line(10, 11, 13, 17, leaf);
      p.Line(24, 17, 21, 11, leaf);
      p.Line(21, 11, 18, 17, leaf);
      break;
    default:
      p.DottedLine(7, 19, 24, 19, ink);  // the bare opening
      break;
  }
  return p;
}

void RegisterDoorPictures() {
  // The drawing function captures the kind by value, since it may be called after the loop has
  // moved on.
  for (int kind = 0; kind < CDoorSizePage::kFigures; ++kind)
    ui::RegisterPicture(kDoorBitmaps[kind], [kind] { return DoorPicture(kind); });
}

// Returns 0 for usable settings, otherwise the number of the message for the first test that
// fails. The comparisons are written as a negated condition so that a value that is not a number
// fails as well.
int ValidateDoorSettings(const DoorSettings& s) {
  if (!(s.Door1 > 0 && std::isfinite(s.Door1))) return 43384;
  // The second width matters just for the two kinds that have a second leaf, and when it is
  // ticked; unlike the first width it may be 0.
  if ((s.Type == kSwingDoor || s.Type == kDoubleActingDoor) && s.Door2Flag &&
      !(s.Door2 >= 0 && std::isfinite(s.Door2)))
    return 43384;
  if (s.OffsetFlag && !std::isfinite(s.Offset)) return 43385;
  if (s.CenterFlag && !(s.Center > 0 && std::isfinite(s.Center))) return 43386;
  // The opening angle is tested for the swing door alone: 180 passes, 0 does not, and a leftover
  // angle does not block another kind.
  if (s.Type == kSwingDoor && !(s.DAngle > 0 && s.DAngle <= 180)) return 43388;
  if (s.Group && !(s.GroupNo >= 0 && s.GroupNo <= draw::kMaxGroup)) return 43387;
  return 0;
}

// ----- Size page

const ui::DialogTemplate& CDoorSizePage::Template() {
  // Built on the first call and shared by later pages; the order of the pushes is the order of the
  // rows.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ｻｲｽﾞ";
    std::vector<ControlDecl>& c = t.controls;
    AddKindRows(&c, "ドア種別", kKindNames, "吊り元(&S)");
    c.push_back({ControlKind::GroupBegin, -1, "ドア寸法"});
    c.push_back({ControlKind::Label, -1, "開口幅 &1"});
    c.push_back({ControlKind::SpinEdit, kDoor1, "", "width of the first leaf", kRow, 10});
    c.push_back({ControlKind::Button, kDoor1Copy, "=", "copy the second width", kRow});
    c.push_back({ControlKind::Button, kDoor1Eval, "A", "evaluate the expression", kRow});
    c.push_back({ControlKind::Button, kDoor1Pick, "図面", "take it from the drawing", kRow});
    c.push_back({ControlKind::CheckBox, kDoor2Check, "開口幅 &2"});
    c.push_back({ControlKind::SpinEdit, kDoor2, "", "width of the second leaf", kRow, 10});
    c.push_back({ControlKind::Button, kDoor2Zero, "0", "set the value to 0", kRow});
    c.push_back({ControlKind::Button, kDoor2Copy, "=", "copy the first width", kRow});
    c.push_back({ControlKind::Button, kDoor2Eval, "A", "evaluate the expression", kRow});
    c.push_back({ControlKind::Button, kDoor2Pick, "図面", "take it from the drawing", kRow});
    AddOffsetGroupCentreRows(&c, kOffsetEval, kCentreEval);
    c.push_back({ControlKind::Label, kAngleLabel, "開き角度(&A)"});
    c.push_back({ControlKind::SpinEdit, kAngle, "", "opening angle", kRow, 10});
    c.push_back({ControlKind::Button, kAngleEval, "A", "evaluate the expression", kRow});
    c.push_back({ControlKind::Button, kAnglePick, "図面", "take the angle from the drawing", kRow});
    c.push_back({ControlKind::CheckBox, kClose, "包絡処理(&T)"});
    c.push_back({ControlKind::CheckBox, kSill, "敷居線(&H)", "", kRow});
    c.push_back({ControlKind::CheckBox, kLead, "閉じたドア(&O)", "", kRow});
    return t;
  }();
  return kTemplate;
}

namespace {
// The door's pictures are known before its page loads them.
const ui::DialogTemplate& RegisteredDoorPageTemplate() {
  RegisterDoorPictures();
  return CDoorSizePage::Template();
}
}  // namespace

// Base class arguments are evaluated before the base constructor's body runs, so the registration
// inside the first argument precedes the loading of the bitmaps.
CDoorSizePage::CDoorSizePage() : WallOpeningSizePage(RegisteredDoorPageTemplate(), kDoorBitmaps) {}

// ----- What both size pages share

WallOpeningSizePage::WallOpeningSizePage(const ui::DialogTemplate& page_template,
                                         std::span<const int> bitmaps)
    : WallOpeningPage(page_template), pictures_(bitmaps.size()) {
  // One picture per bitmap; the size of this list is from here on the number of kinds the page
  // accepts.
  for (size_t k = 0; k < bitmaps.size(); ++k) pictures_[k].LoadPicture(bitmaps[k]);
}

// Makes the picture buttons act like radio buttons: one is down and the rest are up. A kind
// outside the list, such as 7 among five, becomes 0. KindChosen runs last, when kind_ already
// holds the new choice.
void WallOpeningSizePage::SelectKind(int kind) {
  const int kinds = static_cast<int>(pictures_.size());
  kind_ = kind >= 0 && kind < kinds ? kind : 0;
  for (int k = 0; k < kinds; ++k) {
    pictures_[k].m_bDown = k == kind_ ? 1 : 0;
    SetChecked(figure_button(k), k == kind_);
  }
  KindChosen();
}

// Handles the buttons both size pages have and tells whether the id was one of them, so a page
// goes on to its own buttons when this returns false.
bool WallOpeningSizePage::PressSharedButton(int id) {
  if (id >= kKindFirst && id < kKindFirst + static_cast<int>(pictures_.size())) {
    SelectKind(id - kKindFirst);
  } else if (id == kGroupFree) {
    draw::TakeFreeGroup(*this, Document, kGroupRow, true);
  } else if (id == kOffsetPick) {
    Request(&DoorRequests::Offset);
  } else if (id == kGroupPick) {
    Request(&DoorRequests::Group);
  } else {
    return false;
  }
  return true;
}

void WallOpeningSizePage::Request(int DoorRequests::*flag) {
  // The flag is set before the button is pressed, because button 1 is the dialog's OK and the
  // flags are looked at once it closes. Without an owner the request is just noted.
  requests.*flag = 1;
  if (owner) owner->PressButton(1);
}

void WallOpeningSizePage::TickOnEdit(int id, std::span<const annotation::TickRule> ticks) {
  // Filling the fields changes them too; without this guard, opening the page could tick boxes the
  // user had left off.
  if (!filled_) return;
  annotation::TickOnUserEdit(*this, id, filled_, ticks);
  draw::TickGroupOnEdit(*this, kGroupRow, id);
}

void WallOpeningSizePage::SetUpGroupField(int step) {
  ui::SpinEditState& group = Spin(kGroupNo);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = step;
  // The lower limit agrees with ValidateDoorSettings, which accepts group 0.
  group.minimum = 0;
}

void WallOpeningSizePage::AddKindRows(std::vector<ControlDecl>* c, const char* kinds_caption,
                                      std::span<const char* const> kind_names,
                                      const char* other_reference) {
  c->push_back({ControlKind::GroupBegin, -1, kinds_caption});
  // The first picture starts a new row and the others join it. Their ids run on from kKindFirst,
  // which PressSharedButton subtracts again to get the kind.
  for (size_t k = 0; k < kind_names.size(); ++k)
    c->push_back({ControlKind::Picture, kKindFirst + static_cast<int>(k), "", kind_names[k],
                  k ? kRow : 0u});
  c->push_back({ControlKind::GroupEnd, -1, ""});
  c->push_back({ControlKind::GroupBegin, -1, "作図基準"});
  c->push_back({ControlKind::Radio, kCentre, "中心(&C)"});
  c->push_back({ControlKind::Radio, kOtherReference, other_reference, "", kRow});
  c->push_back({ControlKind::GroupEnd, -1, ""});
}

// The two evaluate ids are parameters, so a page can pass its own.
void WallOpeningSizePage::AddOffsetGroupCentreRows(std::vector<ControlDecl>* c, int offset_eval,
                                                   int centre_eval) {
  c->push_back({ControlKind::CheckBox, kOffsetCheck, "オフセット(&F)"});
  c->push_back({ControlKind::SpinEdit, kOffset, "", "shift along the wall", kRow, 10});
  c->push_back({ControlKind::Button, kOffsetZero, "0", "set the value to 0", kRow});
  c->push_back({ControlKind::Button, kOffsetSign, "+-", "change the sign", kRow});
  c->push_back({ControlKind::Button, offset_eval, "A", "evaluate the expression", kRow});
  c->push_back({ControlKind::Button, kOffsetPick, "図面", "take it from the drawing", kRow});
  // Closes the dimension group that the calling template opened, so a caller has to begin that
  // group before it calls this.
  c->push_back({ControlKind::GroupEnd, -1, ""});
  draw::AddGroupRow(c, kGroupRow);
  c->push_back({ControlKind::CheckBox, kCentreCheck, "中心線倍率(&B)"});
  c->push_back({ControlKind::SpinEdit, kCentreScale, "", "centre line per wall thickness", kRow,
                10});
  c->push_back({ControlKind::Button, centre_eval, "A", "evaluate the expression", kRow});
}

// Moves the shared values in the direction given by `save`. The kind is handled when saving only;
// on loading, the page calls SelectKind itself.
bool WallOpeningSizePage::ExchangeShared(bool save, WallOpeningSettings* v, int* type) {
  if (save) {
    *type = kind_;
    v->Position = Checked(kOtherReference) ? 1 : 0;
  } else {
    // A stored position other than 0 or 1 leaves both radio buttons off and is saved as 0.
    SetChecked(kCentre, v->Position == 0);
    SetChecked(kOtherReference, v->Position == 1);
  }
  const struct {
    int id;
    int* member;
  } checks[] = {{kOffsetCheck, &v->OffsetFlag}, {kGroupCheck, &v->Group},
                {kGroupCont, &v->GroupCont},     {kCentreCheck, &v->CenterFlag},
                {kClose, &v->Close},             {kSill, &v->Sill}};
  for (const auto& c : checks) ExchangeCheck(save, c.id, c.member);
  // The first number that cannot be exchanged stops the run, so the fields after it keep their
  // former values.
  if (!ExchangeDouble(save, kOffset, &v->Offset)) return false;
  if (!ExchangeDouble(save, kCentreScale, &v->Center)) return false;
  return ExchangeInt(save, kGroupNo, &v->GroupNo);
}

// The order matters: field types and limits are set before UpdateData loads the numbers, the kind
// is chosen once the controls hold their values, and filled_ turns true at the end so that later
// changes count as the user's.
void CDoorSizePage::OnInitDialog() {
  filled_ = false;
  const draw::RealField fields[] = {{kDoor1, values.IncrementD1, draw::kLengthTemplates},
                                    {kDoor2, values.IncrementD2, draw::kLengthTemplates},
                                    {kOffset, values.IncrementOF, draw::kLengthTemplates},
                                    {kCentreScale, values.IncrementCE, draw::kRateTemplates},
                                    {kAngle, values.IncrementDA, draw::kAngleTemplates}};
  draw::SetUpRealFields(*this, fields);
  // The offset is missing here because it may be negative, to shift the door the other way along
  // the wall.
  for (int id : {kDoor1, kDoor2, kCentreScale, kAngle}) Spin(id).minimum = 0;
  // Matches the upper limit that ValidateDoorSettings sets for the angle.
  Spin(kAngle).maximum = 180;
  SetUpGroupField(values.IncrementG);
  UpdateData(false);
  SelectKind(values.Type);
  filled_ = true;
}

bool CDoorSizePage::ExchangeData(bool save) {
  DoorSettings& v = values;
  // The shared part goes first, and its failure ends the exchange before the door's own fields are
  // touched.
  if (!ExchangeShared(save, &v, &v.Type)) return false;
  ExchangeCheck(save, kDoor2Check, &v.Door2Flag);
  ExchangeCheck(save, kLead, &v.Lead);
  const struct {
    int id;
    double* member;
  } numbers[] = {{kDoor1, &v.Door1}, {kDoor2, &v.Door2}, {kAngle, &v.DAngle}};
  for (const auto& n : numbers)
    if (!ExchangeDouble(save, n.id, n.member)) return false;
  return true;
}

bool CDoorSizePage::SaveValues() {
  // The result is held back until the spin steps have been copied, so they are kept even when a
  // number in the fields cannot be read.
  const bool ok = UpdateData(true);
  values.IncrementD1 = Spin(kDoor1).real_step;
  values.IncrementD2 = Spin(kDoor2).real_step;
  values.IncrementOF = Spin(kOffset).real_step;
  values.IncrementCE = Spin(kCentreScale).real_step;
  values.IncrementDA = Spin(kAngle).real_step;
  values.IncrementG = Spin(kGroupNo).int_step;
  return ok;
}

void CDoorSizePage::UpdateEnables() {
  const int kind = this->kind();
  // Only the swing and double-acting doors have a second leaf; only the
  // swing door opens at an angle of its own.
  const bool leaves = kind == kSwingDoor || kind == kDoubleActingDoor;
  // The first width's copy button is in this list because it takes its value from the second
  // width, which the other kinds lack.
  for (int id : {kDoor2Check, kDoor2, kDoor2Zero, kDoor2Copy, kDoor2Eval, kDoor2Pick, kDoor1Copy})
    SetEnabled(id, leaves);
  for (int id : {kAngleLabel, kAngle, kAngleEval, kAnglePick}) SetEnabled(id, kind == kSwingDoor);
}

void CDoorSizePage::OnCommand(int id) {
  // Buttons that are dealt with on the page end here; the three ids below need points from the
  // drawing and go through Request, which closes the dialog.
  if (PressSharedButton(id) || draw::PressFieldButton(*this, id, kFieldButtons)) return;
  if (id == kDoor1Pick) Request(&DoorRequests::Door1);
  if (id == kDoor2Pick) Request(&DoorRequests::Door2);
  if (id == kAnglePick) Request(&DoorRequests::Angle);
}

void CDoorSizePage::OnControlChanged(int id) { TickOnEdit(id, kTicks); }

// ----- Attribute page

const annotation::AttributeColumn& CDoorAttribPage::Column(int g) { return kColumns[g]; }

const ui::DialogTemplate& CDoorAttribPage::Template(int id) {
  auto make = [](int template_id, const char* first_group) {
    ui::DialogTemplate t;
    t.id = template_id;
    t.caption = "属性";
    // The columns are copied so that the first caption can differ between door and sliding door
    // while the ids stay the same in both.
    annotation::AttributeColumn columns[4] = {kColumns[0], kColumns[1], kColumns[2], kColumns[3]};
    columns[0].caption = first_group;
    annotation::AddAttributeColumns(&t.controls, columns);
    return t;
  };
  static const ui::DialogTemplate kDoor = make(kTemplateId, "ドア(&A)");
  static const ui::DialogTemplate kSlideDoor = make(kSlideTemplateId, "戸(&A)");
  // An id other than the sliding door's gets the door template.
  return id == kSlideTemplateId ? kSlideDoor : kDoor;
}

CDoorAttribPage::CDoorAttribPage(int template_id) : WallOpeningPage(Template(template_id)) {}

// Returns pointers into the page's own values for group g. The same set serves filling and reading
// back, so both directions address the same members.
annotation::AttributeColumnValues CDoorAttribPage::ColumnValues(int g) {
  WallOpeningSettings& v = values;
  return {&v.Atrib[g],    &v.Layer[g],    &v.Color[g],    &v.Ltype[g],   &v.Width[g],
          &v.IncLayer[g], &v.IncColor[g], &v.IncLtype[g], &v.IncWidth[g]};
}

void CDoorAttribPage::OnInitDialog() {
  const layer::AttributeBoxTables tables =
      Document ? layer::AttributeBoxTables::FromDocument(*Document) : layer::AttributeBoxTables{};
  // Emptied first, so that a second initialisation does not leave two sets of boxes on the same
  // controls.
  boxes_.clear();
  for (int g = 0; g < 4; ++g) {
    boxes_.push_back(std::make_unique<layer::AttributeBoxes>(*this, kColumns[g].boxes));
    boxes_.back()->document = Document;
    annotation::FillAttributeColumn(*boxes_.back(), tables, ColumnValues(g));
  }
  UpdateData(false);
}

bool CDoorAttribPage::ExchangeData(bool save) {
  // Just the group check boxes pass through the data exchange; layers, colours, line types and
  // widths are read by TakeAttributeColumn in SaveValues.
  for (int g = 0; g < 4; ++g) ExchangeCheck(save, kColumns[g].check, &values.Atrib[g]);
  return true;
}

bool CDoorAttribPage::SaveValues() {
  const bool ok = UpdateData(true);
  // Counting the boxes that exist, not a fixed four, makes this a no-op on a page whose controls
  // were never initialised.
  for (int g = 0; g < static_cast<int>(boxes_.size()); ++g)
    annotation::TakeAttributeColumn(*this, *boxes_[g], ColumnValues(g));
  return ok;
}

void CDoorAttribPage::OnCommand(int id) {
  // The attribute boxes get the command first; an id they do not take is then compared with the
  // pick and list buttons.
  for (auto& boxes : boxes_)
    if (boxes->Command(id)) return;
  for (int g = 0; g < 4; ++g) {
    // Both the "図形から" and the attribute-list buttons take the group's
    // attributes from the drawing (the list is a dialog of its own).
    if (id == kColumns[g].pick || id == kColumns[g].list) {
      requests.Attrib[g] = 1;
      if (owner) owner->PressButton(1);
      return;
    }
  }
}

void CDoorAttribPage::OnControlChanged(int id) {
  for (auto& boxes : boxes_) boxes->Changed(id);
}

void CDoorAttribPage::OnLeaveControl(int id) {
  for (auto& boxes : boxes_) boxes->Leave(id);
}

// ----- The dialog

ui::DialogTemplate WallOpeningDialogTemplate(int id, const char* caption) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  // Button 1 is also what the pages press to send a request, so its number has to stay in step
  // with them.
  t.controls = {
      {ControlKind::Picture, annotation::kOptionTabs, "", "the pages of the options", 0, 60, 16},
      {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
      {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
  };
  return t;
}

const ui::DialogTemplate& CDoorDlg::Template() {
  static const ui::DialogTemplate kTemplate = WallOpeningDialogTemplate(kTemplateId, "ドア");
  return kTemplate;
}

CDoorDlg::CDoorDlg()
    : CWallOpeningDlg(Template(), annotation::TabbedOptionLayout{{43390, 43392},
                                                                 {CDoorSizePage::kTemplateId,
                                                                  CDoorAttribPage::kTemplateId},
                                                                 "Door"}) {}

std::unique_ptr<annotation::OptionPage> CDoorDlg::MakeSizePage() {
  return std::make_unique<CDoorSizePage>();
}

void CDoorDlg::CopyToSizePage(annotation::OptionPage& page) {
  // The cast relies on page 0 having been made by MakeSizePage of this same class.
  static_cast<CDoorSizePage&>(page).values = values;
}

void CDoorDlg::CopyFromSizePage(const annotation::OptionPage& page) {
  values = static_cast<const CDoorSizePage&>(page).values;
}

// ----- What the door and sliding door dialogs share

CWallOpeningDlg::CWallOpeningDlg(const ui::DialogTemplate& dialog_template,
                                 annotation::TabbedOptionLayout layout)
    : annotation::CTabbedOptionDlg(dialog_template, std::move(layout)) {}

std::unique_ptr<annotation::OptionPage> CWallOpeningDlg::MakePage(int index) {
  if (index == 0) return MakeSizePage();
  // Both dialogs use the same attribute page class; the second template id in the layout decides
  // whether it reads as door or sliding door.
  return std::make_unique<CDoorAttribPage>(layout().page_templates[1]);
}

void CWallOpeningDlg::CopyToPage(int index, annotation::OptionPage& page) {
  // Old requests are wiped whenever values go to a page, or the pick of the previous round would
  // be found again on the next OK.
  static_cast<WallOpeningPage&>(page).requests = DoorRequests{};
  if (index == 0) {
    CopyToSizePage(page);
  } else {
    static_cast<CDoorAttribPage&>(page).values = common();
  }
}

void CWallOpeningDlg::CopyFromPage(int index, const annotation::OptionPage& page) {
  if (index == 0) {
    // This replaces the settings whole, attributes included, so copying page 1 has to come after
    // page 0 for its attributes to last.
    CopyFromSizePage(page);
    return;
  }
  // Only the attributes: the page's copy of the other values is stale.
  const WallOpeningSettings& from = static_cast<const CDoorAttribPage&>(page).values;
  WallOpeningSettings& to = common();
  to.Atrib = from.Atrib;
  to.Layer = from.Layer;
  to.Color = from.Color;
  to.Ltype = from.Ltype;
  to.Width = from.Width;
  to.IncLayer = from.IncLayer;
  to.IncColor = from.IncColor;
  to.IncLtype = from.IncLtype;
  to.IncWidth = from.IncWidth;
}

// Reduces the flags of both pages to a single pick and returns whether there was one. The size
// page is looked at first, and within a page the first flag in the table wins.
bool CWallOpeningDlg::TakeRequests() {
  pick = DoorPick::kNone;
  for (int i = 0; i < 2; ++i) {
    const auto* p = static_cast<const WallOpeningPage*>(page(i));
    // A page that does not exist has no requests to offer.
    if (!p) continue;
    const DoorRequests& r = p->requests;
    const std::pair<int, DoorPick> flags[] = {
        {r.Door1, DoorPick::kDoor1},   {r.Door2, DoorPick::kDoor2}, {r.Opening, DoorPick::kOpening},
        {r.Pitch, DoorPick::kPitch},   {r.Offset, DoorPick::kOffset}, {r.Group, DoorPick::kGroup},
        {r.Angle, DoorPick::kAngle}};
    for (const auto& [flag, which] : flags)
      if (flag && pick == DoorPick::kNone) pick = which;
    for (int g = 0; g < 4 && pick == DoorPick::kNone; ++g)
      if (r.Attrib[g]) pick = static_cast<DoorPick>(static_cast<int>(DoorPick::kAttribA) + g);
    if (pick != DoorPick::kNone) return true;
  }
  return false;
}

// Returns 0 when the values can be used, a message number from the size check, or -1 when the
// fault has already been signalled here by the beep and the focus.
int CWallOpeningDlg::Validate() const {
  if (const int message = ValidateSizes()) return message;
  // An attribute value the command cannot use: the focus goes to its box.
  const WallOpeningSettings& values = common();
  for (int g = 0; g < 4; ++g) {
    // A group that is not ticked is skipped, so unusable values in it do not hold up the OK.
    if (!values.Atrib[g]) continue;
    const layer::AttributeBoxIds& ids = kColumns[g].boxes;
    const int boxes[4][2] = {{values.Layer[g], ids.layer},
                             {values.Color[g], ids.color},
                             {values.Ltype[g], ids.line_type},
                             {values.Width[g], ids.width}};
    for (const auto& box : boxes) {
      // Usable attribute values start at 1; a 0 or a negative one is refused.
      if (box[0] > 0) continue;
      platform::ErrorBeep();
      // If the attribute page does not exist, the beep and the -1 still refuse the values, but
      // there is no box to focus.
      if (auto* attributes = static_cast<CDoorAttribPage*>(page(1)))
        attributes->FocusBox(box[1]);
      return -1;
    }
  }
  return 0;
}

}  // namespace commands::arch
