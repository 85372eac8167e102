/*
 * Moves whatever lies in a window of two corners and drags the rest of each figure after it, in 2D
 * or 3D. Start leads through the option dialog or straight to BeginStep; OnPoint then advances
 * step_ from the corners (0, 1) to base and second point (2, 3), which fixed amounts skip.
 * TakeWindow builds window_, prunes the selection and takes a snapshot for the dragged preview.
 * ApplyStretch edits copies of the selected records inside one undo step. Classification fills a
 * byte array indexed like the records and stretching reads it back, so both must walk the same run
 * in the same way.
 */
#include "commands/edit/stretch_command.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/linked_length_text.h"
#include "commands/edit/stretch_annotations.h"
#include "commands/edit/view_displacement.h"
#include "document/orvane_doc.h"
#include "text/text_services.h"
#include "geometry/angles.h"
#include "text/style_record.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "text/string_utils.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr double kLargestAmount = 8.988465674311579e307;

// The ids stand in a fixed order: check box, copy, zero, sign, field, evaluate, pick. The same
// rows build the dialog templates and resolve button presses, so a swapped pair would make a
// button act as its neighbour.
const draw::OffsetRowIds kXRow{CStretchDlg::kXCheck, CStretchDlg::kXCopy, CStretchDlg::kXZero,
                               CStretchDlg::kXSign,  CStretchDlg::kOffsetX, CStretchDlg::kXEval,
                               CStretchDlg::kXPick};
const draw::OffsetRowIds kZRow{CStretchDlg::kZCheck, CStretchDlg::kZCopy, CStretchDlg::kZZero,
                               CStretchDlg::kZSign,  CStretchDlg::kOffsetZ, CStretchDlg::kZEval,
                               CStretchDlg::kZPick};
const draw::OffsetRowIds kYRow{CStretchDlg::kYCheck, CStretchDlg::kYCopy, CStretchDlg::kYZero,
                               CStretchDlg::kYSign,  CStretchDlg::kOffsetY, CStretchDlg::kYEval,
                               CStretchDlg::kYPick};

// An amount field as OK reads it: an empty field is 0; false when the text
// is no number.
bool ReadAmount(const std::string& text, double* value) {
  const std::string_view trimmed = text::TrimBlanks(text);
  *value = 0;
  // The empty test comes first, so a blank field never reaches the parser and keeps the 0 set
  // above.
  return trimmed.empty() || platform::ParseDoubleExact(trimmed, value);
}

// What both stretch dialogs end with.
void AddClosingRows(std::vector<ui::ControlDecl>* controls) {
  using ui::ControlKind;
  const ui::ControlDecl rows[] = {
      {ControlKind::CheckBox, CStretchDlg::kDrag, "ドラッギング(&D)"},
      {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
      {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
  };
  controls->insert(controls->end(), std::begin(rows), std::end(rows));
}

bool UsableAmount(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestAmount; }

// The generated display package kinds and the kind of owner they belong to.
bool IsGeneratedPackage(const PrimitiveRecord& r) {
  if (r.type() != geometry::OBJ_PACKAGE) return false;
  // A package of one of these kinds with owner number 0 has nothing to follow and is treated like
  // any other record. The kinds match those of OwnerPackageKind, since owner and package are
  // paired by kind and number.
  const int kind = Get(&r, f::package::packageid);
  return (kind == 1 || kind == 3 || kind == 4) && Get(&r, f::package::refno) != 0;
}

// The kind of display package a record owns (1 block reference,
// 3 dimension, 4 leader), 0 for others.
int OwnerPackageKind(const PrimitiveRecord& r) {
  switch (r.type()) {
    case geometry::OBJ_BLOCK: return 1;
    case geometry::OBJ_DIM: return 3;
    case geometry::OBJ_LEADER: return 4;
    default: return 0;
  }
}

// The number that links an owner to its display package.
int OwnerNumber(const PrimitiveRecord& r) {
  // A block reference keeps its number at offset 20, a dimension or leader at 24. FindOwnedPackage
  // reads offset 24 directly and gives -1 for a block, so callers look up block packages by this
  // number instead.
  return r.Get<std::uint16_t>(r.type() == geometry::OBJ_BLOCK ? 20 : 24);
}

int FindOwnedPackage(const document::COrvaneDoc& doc, const PrimitiveRecord& owner) {
  const int number = owner.Get<std::uint16_t>(24);
  switch (owner.type()) {
    case geometry::OBJ_DIM: return doc.FindDimensionPackage(number, 0);
    case geometry::OBJ_LEADER: return doc.FindLeaderPackage(number, 0);
    default: return -1;
  }
}

}  // namespace

// The list holds pointers into this object, so it must not outlive the settings it was made from.
// The 3D list leaves out Dim, TextOrigin, Package and DimNT: the 3D stretch ignores the three text
// options and always enters plain packages.
std::vector<draw::SettingBinding> StretchSettings::Bindings(bool three_d) {
  if (three_d) {
    return {
        {"Offset", &Offset, 0},           {"bXCheck", &bXCheck, 1},
        {"bYCheck", &bYCheck, 1},         {"bZCheck", &bZCheck, 1},
        {"OffsetX", &OffsetX, 1000.0},    {"OffsetY", &OffsetY, 1000.0},
        {"OffsetZ", &OffsetZ, 1000.0},    {"IncrementX", &IncrementX, 1.0},
        {"IncrementY", &IncrementY, 1.0}, {"IncrementZ", &IncrementZ, 1.0},
        {"Drag", &Drag, 0},
    };
  }
  return {
      {"Offset", &Offset, 0},           {"bXCheck", &bXCheck, 1},
      {"bYCheck", &bYCheck, 1},         {"OffsetX", &OffsetX, 1000.0},
      {"OffsetY", &OffsetY, 1000.0},    {"IncrementX", &IncrementX, 1.0},
      {"IncrementY", &IncrementY, 1.0}, {"Dim", &Dim, 0},
      {"TextOrigin", &TextOrigin, 0},   {"Package", &Package, 0},
      {"Drag", &Drag, 0},               {"DimNT", &DimNT, 0},
  };
}

// ----- Dialog 142

const ui::DialogTemplate& CStretchDlg::Template() {
  // Built on the first call and shared by every dialog afterwards, so the template must not depend
  // on the state of one dialog.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ストレッチ";
    t.controls = {{ControlKind::CheckBox, kOffset, "移動量(&V)"}};
    draw::AddOffsetRows(&t.controls, kXRow, kYRow);
    const std::vector<ui::ControlDecl> rest = {
        {ControlKind::GroupBegin, -1, "寸法属性（旧寸法線用）"},
        {ControlKind::Radio, kDimNone, "考慮しない(&N)"},
        {ControlKind::Radio, kDimValue, "数値のみ考慮(&S)"},
        {ControlKind::Radio, kDimPlace, "位置と数値を考慮(&L)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kDimNT, "寸法文字位置を考慮（新寸法線用）(&R)"},
        {ControlKind::CheckBox, kTextOrigin, "文字は原点位置を囲む(&T)"},
        {ControlKind::CheckBox, kPackage, "パッケージの中身も編集(&P)"},
    };
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    AddClosingRows(&t.controls);
    return t;
  }();
  return kTemplate;
}

const ui::DialogTemplate& CStretchDlg::Template3D() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplate3DId;
    t.caption = "ストレッチ(3D)";
    t.controls = {{ControlKind::CheckBox, kOffset, "移動量(&V)"}};
    draw::AddOffsetRows(&t.controls, kXRow, kYRow);
    draw::AddOffsetRow(&t.controls, kZRow, "&Z", "Z offset", "measure the Z offset in the drawing");
    AddClosingRows(&t.controls);
    return t;
  }();
  return kTemplate;
}

CStretchDlg::CStretchDlg(bool three_d)
    : ui::CCommandDialog(three_d ? Template3D() : Template()), three_d_(three_d) {}

void CStretchDlg::OnInitDialog() {
  // The command keeps one dialog object and shows it again after a measurement. A pick left over
  // from the last time would make OnOK skip its amount check and OptionDialogClosed ask for
  // another measurement.
  pick = StretchPick::kNone;
  const draw::RealField fields[] = {{kOffsetX, values.IncrementX, draw::kLengthTemplates},
                                    {kOffsetY, values.IncrementY, draw::kLengthTemplates},
                                    {kOffsetZ, values.IncrementZ, draw::kLengthTemplates}};
  // The Z field stands last so that the 2D dialog, which has no such control, can leave it out by
  // taking just the first two entries.
  draw::SetUpRealFields(*this, std::span(fields, three_d_ ? 3 : 2));
  UpdateData(false);
}

// Moves values between controls and settings, in the direction given by save. A number that cannot
// be exchanged stops it with false, by which time the check boxes have already been stored. The 3D
// branch returns before the controls that exist in the 2D template alone.
bool CStretchDlg::ExchangeData(bool save) {
  StretchSettings& v = values;
  ExchangeCheck(save, kOffset, &v.Offset);
  ExchangeCheck(save, kXCheck, &v.bXCheck);
  ExchangeCheck(save, kYCheck, &v.bYCheck);
  ExchangeCheck(save, kDrag, &v.Drag);
  if (three_d_) {
    ExchangeCheck(save, kZCheck, &v.bZCheck);
    if (!ExchangeDouble(save, kOffsetX, &v.OffsetX)) return false;
    if (!ExchangeDouble(save, kOffsetY, &v.OffsetY)) return false;
    if (!ExchangeDouble(save, kOffsetZ, &v.OffsetZ)) return false;
    if (save) {
      v.IncrementX = Spin(kOffsetX).real_step;
      v.IncrementY = Spin(kOffsetY).real_step;
      v.IncrementZ = Spin(kOffsetZ).real_step;
    }
    return true;
  }
  ExchangeCheck(save, kDimNT, &v.DimNT);
  ExchangeCheck(save, kTextOrigin, &v.TextOrigin);
  ExchangeCheck(save, kPackage, &v.Package);
  if (save) {
    v.Dim = Checked(kDimPlace) ? 2 : Checked(kDimValue) ? 1 : 0;
  } else {
    // Any stored value other than 1 or 2 shows as the first radio button, so one button is always
    // set and saving turns a stray value into 0.
    SetChecked(kDimNone, v.Dim != 1 && v.Dim != 2);
    SetChecked(kDimValue, v.Dim == 1);
    SetChecked(kDimPlace, v.Dim == 2);
  }
  if (!ExchangeDouble(save, kOffsetX, &v.OffsetX)) return false;
  if (!ExchangeDouble(save, kOffsetY, &v.OffsetY)) return false;
  if (save) {
    v.IncrementX = Spin(kOffsetX).real_step;
    v.IncrementY = Spin(kOffsetY).real_step;
  }
  return true;
}

void CStretchDlg::OnOK() {
  // The amounts matter only when they will be used: with the fixed amounts off, or when a pick
  // button is closing the dialog to measure one, a blank or unreadable field must not hold the
  // user back. In the 2D dialog z stays 0 and passes the tests below.
  if (pick == StretchPick::kNone && Checked(kOffset)) {
    // Amounts that move nothing, or beyond what a coordinate can take, are
    // refused and the dialog stays.
    double x = 0, y = 0, z = 0;
    const bool read = ReadAmount(Text(kOffsetX), &x) && ReadAmount(Text(kOffsetY), &y) &&
                      (!three_d_ || ReadAmount(Text(kOffsetZ), &z));
    if (!read || (x == 0 && y == 0 && z == 0) || !UsableAmount(x) || !UsableAmount(y) ||
        !UsableAmount(z)) {
      platform::ErrorBeep();
      Refuse(kOffsetX, kMessageInvalid);
      return;
    }
  }
  ui::CCommandDialog::OnOK();
}

void CStretchDlg::OnCommand(int id) {
  switch (id) {
    case kXPick: draw::CloseToMeasure(*this, &pick, StretchPick::kX); return;
    case kYPick: draw::CloseToMeasure(*this, &pick, StretchPick::kY); return;
    case kZPick: draw::CloseToMeasure(*this, &pick, StretchPick::kZ); return;
    default: {
      std::vector<draw::FieldButtons> rows = draw::OffsetFieldButtons(kXRow, kYRow);
      if (three_d_) rows.push_back({kOffsetZ, kZCopy, kOffsetX, kZZero, kZSign, kZEval});
      draw::PressFieldButton(*this, id, rows);
      return;
    }
  }
}

// Unticking an axis changes nothing else: the fixed amounts stay on, and the amount of that axis
// stays in its field.
void CStretchDlg::OnControlChanged(int id) {
  // Typing an amount switches its axis and the fixed amounts on; so does
  // ticking an axis.
  if (id == kOffsetX || (id == kXCheck && Checked(kXCheck))) {
    if (id == kOffsetX) SetChecked(kXCheck, true);
    SetChecked(kOffset, true);
  }
  if (id == kOffsetY || (id == kYCheck && Checked(kYCheck))) {
    if (id == kOffsetY) SetChecked(kYCheck, true);
    SetChecked(kOffset, true);
  }
  if (three_d_ && (id == kOffsetZ || (id == kZCheck && Checked(kZCheck)))) {
    if (id == kOffsetZ) SetChecked(kZCheck, true);
    SetChecked(kOffset, true);
  }
}

// ----- The command

CStretch::CStretch(bool three_d)
    : three_d_(three_d), dialog_(std::make_unique<CStretchDlg>(three_d)) {}
CStretch::~CStretch() = default;

int CStretch::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings(three_d_);
  if (!draw::StartWithSettings(*this, view, document, mode, "Stretch", bindings)) return 0;
  // The mode overrides the stored setting, so this has to follow the loading: 1 starts with picked
  // points, 2 with fixed amounts, and any other mode keeps what was saved.
  if (mode == 1) s_.Offset = 0;
  if (mode == 2) s_.Offset = 1;
  view_ = view;
  doc_ = document;
  step_ = 0;
  pick_ = StretchPick::kNone;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 1;
}

// The flags are indexed by the records of the snapshot, so the three are dropped together. Flags
// kept beside a new snapshot would stretch the wrong records.
void CStretch::ClearWork() {
  FreeWorkBuffer(&snapshot_);
  FreeWorkBuffer(&preview_);
  flags_.clear();
}

int CStretch::End() {
  ClearWork();
  // Needs the document, so it runs before doc_ is cleared below.
  ReleaseSelectionAtEnd(doc_);
  step_ = 0;
  pick_ = StretchPick::kNone;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

int CStretch::ShowOptionDialog() {
  // The dialog works on a copy, so cancelling leaves the settings of the command as they were.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CStretch::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  // The settings are saved before the pick is looked at, so what was entered is kept even when the
  // dialog closed just to measure an amount.
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings(three_d_);
    draw::SaveSettings(*app, "Stretch", bindings);
  }
  pick_ = dialog_->pick;
  if (pick_ != StretchPick::kNone) {
    draw::RequestMeasure(*this, three_d_ ? draw::Measure::kDistance3D : draw::Measure::kDistance);
    return 1;
  }
  step_ = 0;
  BeginStep();
  return 1;
}

void CStretch::OnInputDone(int result, command::CommandView* view) {
  double value = 0;
  const draw::Measure what = three_d_ ? draw::Measure::kDistance3D : draw::Measure::kDistance;
  // The value goes to the axis whose button was pressed; with the edit check on, that axis and the
  // fixed amounts are switched on as well. The dialog comes back below whether or not a distance
  // was taken, which is how a cancelled measurement returns to it.
  if (pick_ != StretchPick::kNone &&
      draw::TakeMeasurement(result, what, view && view->Document() ? view->Document() : doc_,
                            &value)) {
    const bool x = pick_ == StretchPick::kX, y = pick_ == StretchPick::kY;
    (x ? s_.OffsetX : y ? s_.OffsetY : s_.OffsetZ) = value;
    if (draw::EditCheckOn()) {
      (x ? s_.bXCheck : y ? s_.bYCheck : s_.bZCheck) = 1;
      s_.Offset = 1;
    }
  }
  pick_ = StretchPick::kNone;
  RequestOptionDialog();
}

int CStretch::OnUndo(int) {
  // From the closed window on, the snapshot and the pruned selection stand
  // for the drawing as it is; an Undo or Redo would change it under them.
  return RefuseUndoWhileHeld(step_ >= 2);
}

void CStretch::BeginStep() {
  draw::StepRow row;
  row.only_this_document = step_ >= 1;
  const bool in_3d_view = three_d_ && view_ && !view_->IsPlan();
  if (in_3d_view) row.input_kind = command::kKindPoint3D;
  switch (step_) {
    case 0:
      row.prompt = kPromptFirstCorner;
      row.snap = 0;
      break;
    case 1:
      row.prompt = kPromptSecondCorner;
      row.snap = 0;
      row.shape = command::kShapeRectangle;
      row.anchor = corner1_;
      // Noted before the second corner is given, because TakeWindow may itself select. If
      // something was selected beforehand, the window merely decides how those records are
      // stretched and picks up nothing new.
      preselection_ = doc_ && doc_->selected_count() > 0;
      break;
    case 2:
      row.prompt = kPromptBase;
      break;
    default:
      row.prompt = kPromptSecond;
      row.shape = in_3d_view ? command::kShapeLine3D : command::kShapeLine2D;
      row.anchor = {base_.x, base_.y};
      row.anchor3d = base_;
      // The row carries a pointer into preview_, and UpdateRubberBand rewrites that buffer in
      // place. The buffer must therefore stay allocated while the second point is awaited.
      if (s_.Drag && !preview_.empty()) {
        row.preview = preview_.data();
        row.preview_count = preview_.count();
      }
      break;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CStretch::UpdateRubberBand() {
  if (step_ != 3 || !s_.Drag || preview_.empty() || snapshot_.empty()) return;
  // The preview is the snapshot stretched by the whole displacement from
  // the base point, so that bent arcs are always refitted from their
  // unchanged shape.
  const int n = snapshot_.count();
  // One record beyond the count is copied too, so that whatever follows the last primitive is the
  // same in both buffers.
  std::memcpy(preview_.data(), snapshot_.data(), sizeof(PrimitiveRecord) * (n + 1));
  const command::Point3d d = CalcDisplacement(view_, base_, request_.world, false);
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(preview_.data(), n))
    StretchPrimitive(preview_.data(), p.index, p.count, n, flags_.data(), d, false);
}

// Decides whether a record is handled through its members. ClassifyPrimitive and StretchPrimitive
// both ask this and must get the same answer: an entered package has 0 in its own flag, so
// treating it as a single record later would lose the flags of its members.
bool CStretch::EntersPackage(const PrimitiveRecord& r) const {
  // A face with holes is stretched by its outline and holes, each a 3D
  // polyline of its own.
  if (r.type() == geometry::OBJ_3DHOLE) return true;
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, f::package::packageid) == 0 &&
         (three_d_ || s_.Package != 0);
}

// Writes the flags of one primitive at the same indices its records have in run, and tells whether
// the window touches it. For an entered package the answer comes from its members, found
// recursively, while the flag of its head stays 0.
bool CStretch::ClassifyPrimitive(const PrimitiveRecord* run, int head, int count, int bound,
                                 std::uint8_t* flags) const {
  const PrimitiveRecord& r = run[head];
  if (r.type() == geometry::OBJ_BLOCK && !BlocksShownAsBoxes()) {
    // A reference shown by its placed members has no outline of its own:
    // the window catches it when it holds its display package whole.
    flags[head] = BlockPackageInWindow(r) ? kStretchWhole : 0;
    return flags[head] != 0;
  }
  if (!EntersPackage(r)) return ClassifyRecord(window_, &r, count, flags + head);
  // The members of a plain package are stretched one by one.
  flags[head] = 0;
  // The member is classified before the old result is looked at. Written the other way round, the
  // first hit would end the evaluation, and the members after it would keep flag 0 and stay
  // behind.
  bool any = false;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(run, head, std::min(bound, head + count)))
    any = ClassifyPrimitive(run, m.index, m.count, m.index + m.count, flags) || any;
  return any;
}

// A reference without a number or without a display package counts as not caught, so
// PruneSelection takes it out of the selection. The record step is cut at the end of the used
// records, so a package cannot be tested beyond them.
bool CStretch::BlockPackageInWindow(const PrimitiveRecord& block) const {
  const int number = OwnerNumber(block);
  const int package = doc_ && number != 0 ? doc_->FindBlockPackage(number, 0) : -1;
  if (package < 0) return false;
  const PrimitiveRecord* head = doc_->records() + package;
  return window_.WhollyInside(head, std::min(geometry::RecordStep(*head), doc_->used_count() - package));
}

void CStretch::StretchPrimitive(PrimitiveRecord* run, int head, int count, int bound,
                                const std::uint8_t* flags, command::Point3d d, bool apply) {
  if (!EntersPackage(run[head])) {
    // Deformed means partly caught: neither untouched nor whole. A dimension with bits 5, its P1
    // and E1 inside, is deformed; one with 16 is carried along like any other record.
    const std::uint8_t bits = flags[head];
    const bool deformed = bits != 0 && bits != kStretchWhole;
    const int type = run[head].type();
    if (three_d_ && deformed && (type == geometry::OBJ_DIM || type == geometry::OBJ_LEADER))
      return;  // the 3D stretch moves them only whole
    if (type == geometry::OBJ_DIM && deformed) {
      // A dimension is finished here and must not go on to StretchRecord, which would move it a
      // second time. Only the X and Y displacement applies, since the 3D stretch has returned
      // above.
      if (doc_)
        StretchDimension(*doc_, run + head, count, bits, d.x, d.y, window_.ctrl(),
                         window_.dim_nt);
      annotations_changed_ = true;
      return;
    }
    if (type == geometry::OBJ_LEADER && deformed) annotations_changed_ = true;
    StretchRecord(run + head, count, flags + head, d.x, d.y, d.z, apply);
    // Character sizes are refitted in the final stretch alone, so while dragging a fitted text
    // shows its new length with its old sizes.
    if (apply && doc_ && deformed) RefitFittedText(*doc_, run + head, count);
    return;
  }
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(run, head, std::min(bound, head + count)))
    StretchPrimitive(run, m.index, m.count, m.index + m.count, flags, d, apply);
}

// Works in three passes because a display package may stand before its owner in the run: classify
// everything, note the result of each owner, then overwrite the flags of the generated packages.
// If the owner is merely deformed its package gets 0; for dimensions and leaders ApplyStretch
// makes a new one.
void CStretch::ComputeFlags(const PrimitiveRecord* run, int count,
                            std::vector<std::uint8_t>* flags) const {
  flags->assign(static_cast<std::size_t>(count) + 1, 0);
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, count)) {
    if (!geometry::IsLive(run[p.index])) continue;
    ClassifyPrimitive(run, p.index, p.count, count, flags->data());
  }
  // A generated display package travels with its owner, and only then.
  std::unordered_map<int, std::uint8_t> owners;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, count)) {
    // The kind goes above the 16 bits of the number, so a dimension and a leader with equal
    // numbers stay apart. Dimension 5 gets 3 * 65536 + 5 = 196613, leader 5 gets 262149.
    const int kind = OwnerPackageKind(run[p.index]);
    if (kind != 0) owners[kind << 16 | OwnerNumber(run[p.index])] = (*flags)[p.index];
  }
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, count)) {
    const PrimitiveRecord& r = run[p.index];
    if (!IsGeneratedPackage(r)) continue;
    const auto owner =
        owners.find(Get(&r, f::package::packageid) << 16 | Get(&r, f::package::refno));
    (*flags)[p.index] =
        owner != owners.end() && owner->second == kStretchWhole ? kStretchWhole : 0;
  }
}

bool CStretch::PruneSelection() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return false;
  // These switches live in the window, so the later passes over the snapshot and the copies judge
  // texts and dimensions as this one does. They must be set after TakeWindow has made the window
  // and before anything is classified.
  window_.text_origin = !three_d_ && s_.TextOrigin != 0;
  window_.dim_nt = !three_d_ && s_.DimNT != 0;
  const bool old_style_texts = !three_d_ && (s_.Dim == 1 || s_.Dim == 2);
  std::vector<std::uint8_t> flags;
  std::vector<int> untouched;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected)) continue;
    if (IsGeneratedPackage(r)) continue;  // decided with its owner
    // The run handed over starts at the primitive itself, so its flags begin at 0 whatever its
    // index in the document.
    flags.assign(static_cast<std::size_t>(p.count), 0);
    bool touched =
        ClassifyPrimitive(doc->records() + p.index, 0, p.count, p.count, flags.data());
    // Texts that belong to an old-style dimension follow their line.
    if ((r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT) && r.linkno() != 0 &&
        old_style_texts)
      touched = false;
    // Block references are only carried whole; so are dimensions and
    // leaders by the 3D stretch.
    const bool whole_only = r.type() == geometry::OBJ_BLOCK ||
                            (three_d_ && (r.type() == geometry::OBJ_DIM ||
                                          r.type() == geometry::OBJ_LEADER));
    if (whole_only && flags[0] != kStretchWhole) touched = false;
    if (!touched) untouched.push_back(p.index);
  }
  // Deselecting waits until the walk is over. The display package leaves together with its owner;
  // the index is -1 where there is none.
  for (int index : untouched) {
    const PrimitiveRecord& r = doc->records()[index];
    int package = FindOwnedPackage(*doc, r);
    if (r.type() == geometry::OBJ_BLOCK) package = doc->FindBlockPackage(OwnerNumber(r), 0);
    for (int i : {index, package}) {
      if (i < 0) continue;
      if (HighLightOn()) doc->HighlightPrimitive(i, 0, 0);
      doc->SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
      doc->DrawPrimitive(i, 1);
    }
  }
  // A display package the window caught without its owner stays where it
  // is: taken alone into the edit, its copy would lose the number that ties
  // it to its owner, which would keep no package of its own.
  std::unordered_set<int> selected_owners;
  // The owners are collected after the pruning above, so one that was just deselected no longer
  // holds its package in the selection.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = doc->records()[p.index];
    const int kind = OwnerPackageKind(r);
    if (kind != 0 && (r.flag() & geometry::kFlagSelected))
      selected_owners.insert(kind << 16 | OwnerNumber(r));
  }
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (!IsGeneratedPackage(r) || !(r.flag() & geometry::kFlagSelected)) continue;
    if (selected_owners.count(Get(&r, f::package::packageid) << 16 | Get(&r, f::package::refno)))
      continue;
    if (HighLightOn()) doc->HighlightPrimitive(p.index, 0, 0);
    doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
    doc->DrawPrimitive(p.index, 1);
  }
  // The flags were changed one by one, so the count must be taken again before it can tell whether
  // anything is left to stretch.
  doc->CountSelected();
  return doc->selected_count() > 0;
}

// Fills snapshot and preview with the selected records and computes the flags from the snapshot.
// Dragging always starts again from the snapshot, so it must stay unchanged until the stretch is
// done.
bool CStretch::PrepareWorkBuffers() {
  ClearWork();
  const int n = doc_->CountSelectedRecords();
  if (!AllocRecordBuffer(&snapshot_, n + kSpareRecords) ||
      !AllocRecordBuffer(&preview_, n + kSpareRecords))
    return false;
  const int copied = doc_->CopySelectedRecords(snapshot_.data(), n + kSpareRecords - 2);
  snapshot_.set_count(copied);
  std::memcpy(preview_.data(), snapshot_.data(), sizeof(PrimitiveRecord) * (copied + 1));
  preview_.set_count(copied);
  ComputeFlags(snapshot_.data(), copied, &flags_);
  return true;
}

void CStretch::TakeWindow(command::CommandView* view, command::Point3d corner) {
  document::COrvaneDoc* doc = doc_;
  const bool ctrl = draw::CtrlHeld(request_);
  doc->Compact();
  command::CommandView* v = view ? view : view_;
  if (view) view_ = view;
  // Both corners are converted with the same view, so that the window and the crossing selection
  // below use one frame.
  const command::Point2d a = StretchWindow::ToWindowFrame(v, corner1_world_);
  const command::Point2d b = StretchWindow::ToWindowFrame(v, corner);
  window_ = StretchWindow(v, a, b, ctrl);
  command::CommandPicks* picks = v ? v->Picks() : nullptr;
  bool selected = preselection_ && doc->selected_count() > 0;
  if (!selected && picks) selected = picks->SelectCrossing(a, b, true) && doc->CountSelected() > 0;
  if (!selected) {
    platform::ErrorBeep();
    step_ = 0;
    BeginStep();
    return;
  }
  // Nothing selected is touched by the window, so the selection is dropped and the command asks
  // for the first corner again.
  if (!PruneSelection()) {
    DropSelection(doc);
    platform::ErrorBeep();
    step_ = 0;
    BeginStep();
    return;
  }
  doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, 0);
  if (!PrepareWorkBuffers()) {
    EndWithMessage(kMessageFull);
    return;
  }
  if (!s_.Offset) {
    step_ = 2;
    BeginStep();
    return;
  }
  // The entered amounts are scaled by the unit ratio, and an unticked axis counts as 0. X and Y
  // are meant along the axes of the view and are turned to world directions; Z is added afterwards
  // and is not turned.
  const double scale = draw::UnitRatio(doc);
  command::Point3d d{s_.bXCheck ? scale * s_.OffsetX : 0.0, s_.bYCheck ? scale * s_.OffsetY : 0.0,
                     0.0};
  if (v) d = v->RotateToWorld(d);
  const double dz = three_d_ && s_.bZCheck ? scale * s_.OffsetZ : 0.0;
  // When this fails the command has already ended with a message, so it must not be set going
  // again by AfterStretch.
  if (ApplyStretch(d.x, d.y, dz)) AfterStretch();
}

void CStretch::AfterStretch() {
  ClearWork();
  // With the selection kept, the command ends after one stretch; otherwise it starts over at the
  // first corner.
  if (KeepSelOn()) {
    End();
    return;
  }
  step_ = 0;
  BeginStep();
}

bool CStretch::RegenerateStretchedCurves(document::COrvaneDoc* doc) {
  // The stretched curves are the selected control polygons; their
  // generated polylines stayed out of the selection.
  std::vector<int> curves;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = doc->records()[p.index];
    const int kind = r.type() == geometry::OBJ_POLYLINE ? Get(&r, f::polyline::polyid) : 0;
    if (kind >= 2 && kind <= 4 && (r.flag() & geometry::kFlagSelected)) curves.push_back(p.index);
  }
  // The curves are gathered first because deleting and generating polylines changes the records
  // being walked. Records are fetched by index each time rather than held by pointer across those
  // calls.
  for (int curve : curves) {
    const int number = Get(doc->RecordAt(curve), f::polyline::refno);
    // Deleted polylines may still carry the number, so the search goes on past them to a live one.
    // A curve with number 0 or without a live polyline is left as it is.
    int old = number != 0 ? doc->FindGeneratedPolyline(number, 0) : -1;
    while (old >= 0 && !geometry::IsLive(*doc->RecordAt(old)))
      old = doc->FindGeneratedPolyline(number, old + 1);
    if (old < 0) continue;
    doc->DrawPrimitive(old, 0);
    doc->DeletePrimitive(old, 1);
    const int made = doc->GenerateCurve(curve);
    if (made < 0) return false;
    // The new polyline takes over the number, or the next stretch would not find it from its
    // control polygon.
    Set(doc->RecordAt(made), f::polyline::refno, number);
    doc->MarkPrimitiveCreated(made, 1);
    doc->DrawPrimitive(made, 1);
  }
  return true;
}

bool CStretch::ApplyStretch(double dx, double dy, double dz) {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return false;
  RedrawSelection(doc, false);
  doc->BeginUndoStep();
  // From here on the copies, which run from first to the end of the used records, are edited in
  // place of the selected originals.
  const int first = doc->CloneSelectionForEdit();
  if (first < 0) {
    RedrawSelection(doc, true);
    EndWithMessage(kMessageFull);
    return false;
  }
  const int used = doc->used_count();
  // Dragging the preview also sets this when it deforms an annotation, so it is cleared before the
  // real stretch.
  annotations_changed_ = false;
  std::vector<std::uint8_t> flags;
  // The flags are computed afresh for the run of copies, as flags_ belongs to the snapshot. This
  // must be done before the first record moves, because moved points would be tested at their new
  // places.
  ComputeFlags(doc->records() + first, used - first, &flags);
  std::vector<LinkedLength> linked;
  const bool old_style_texts = !three_d_ && (s_.Dim == 1 || s_.Dim == 2);
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(doc->records() + first, used - first)) {
    PrimitiveRecord* r = doc->records() + first + p.index;
    if (!geometry::IsLive(*r) || !(r->flag() & geometry::kFlagSelected)) continue;
    std::vector<LinkedFigure> figures;
    // The lengths are taken before the stretch and completed after it, so that the text tied to
    // each figure can be matched against both states. Untouched primitives are skipped.
    if (old_style_texts && flags[p.index] != 0) figures = LinkedFigures(r, p.count, false);
    StretchPrimitive(doc->records() + first, p.index, p.count, used - first, flags.data(),
                     {dx, dy, dz}, true);
    // The figures as stretched, before any clean-up.
    for (LinkedFigure& figure : figures) {
      const PrimitiveRecord* now = r + figure.offset;
      figure.length.after.assign(now, now + figure.length.before.size());
      linked.push_back(std::move(figure.length));
    }
  }
  // Segments that collapsed are removed; a polyline or 3D polyline left
  // without any is freed.
  geometry::RecordBuffer work;
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(doc->records() + first, used - first)) {
    const int index = first + p.index;
    PrimitiveRecord* r = doc->records() + index;
    const bool plain_polyline =
        r->type() == geometry::OBJ_POLYLINE && Get(r, f::polyline::polyid) == 0;
    const int type = r->type();
    if (!geometry::IsLive(*r) ||
        (!plain_polyline && type != geometry::OBJ_3DPOLY && type != geometry::OBJ_LEADER))
      continue;
    // The clean-up works on a copy that is put back only if it became shorter. Without memory for
    // the copy the primitive simply keeps its collapsed segments.
    if (!AllocRecordBuffer(&work, p.count + 1)) continue;
    std::memcpy(work.data(), r, sizeof(PrimitiveRecord) * p.count);
    if (plain_polyline)
      RemoveDegenerateSegments(work.data());
    else if (type == geometry::OBJ_3DPOLY)
      RemoveDegenerate3DSegments(work.data());
    else
      RemoveDegenerateLeaderLines(work.data());
    const int kept = work[0].type() == geometry::EMARK ? 0 : geometry::RecordStep(work[0]);
    if (kept == p.count) continue;
    std::memcpy(r, work.data(), sizeof(PrimitiveRecord) * kept);
    // The records left over become one free record, so that a walk can step over the gap. With 6
    // records of which 4 are kept, records 4 and 5 are cleared and record 4 becomes a free one of
    // length 2; with none kept, the whole primitive turns free.
    for (int i = kept; i < p.count; ++i) r[i].Clear();
    r[kept].set_type(geometry::OBJ_FREE);
    r[kept].set_nrec(static_cast<std::uint16_t>(p.count - kept));
  }
  FreeWorkBuffer(&work);
  // Closing the gaps moves records, so first, used and the flags are not valid after this. The
  // linked lengths hold their own copies and can still be used.
  doc->Compact();
  if (!RegenerateStretchedCurves(doc)) {
    // The whole stretch is taken back rather than left half done.
    doc->UndoStep();
    // Without this, Redo could bring back the half-done stretch that was just undone.
    doc->DiscardRedo();
    EndWithMessage(kMessageFull);
    return false;
  }
  if (annotations_changed_) {
    // Deformed dimensions and leaders get display packages of their new
    // shape, whatever their size.
    int moved = 0, moved_count = 0;
    // The selection is gathered at the end of the records so that both calls below can be given
    // just the index where it begins.
    if (doc->MoveSelectionToEnd(&moved, &moved_count) == 1) {
      doc->RegenerateDimensions(moved);
      doc->RegenerateLeaders(moved);
      doc->CountSelected();
    }
  }
  // The list is empty unless old-style dimension texts are considered, so s_.Dim is 1 or 2
  // whenever the loop runs.
  for (const LinkedLength& l : linked) {
    if (ReplaceLinkedLengthText(*doc, view_, l, s_.Dim)) continue;
    // The whole stretch is taken back rather than left half done.
    doc->UndoStep();
    doc->DiscardRedo();
    EndWithMessage(kMessageFull);
    return false;
  }
  doc->NoteRecordsChanged();
  doc->SetModifiedFlag(true);
  if (KeepSelOn()) {
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, 0);
  } else {
    DropSelection(doc);
  }
  return true;
}

command::Point3d CStretch::CalcDisplacement(const command::CommandView* view,
                                            command::Point3d base, command::Point3d second,
                                            bool typed) const {
  // In 2D the Z part is 0 whatever height the points have. A typed point in 3D gives the plain
  // difference, while one picked in a view is interpreted by that view.
  command::Point3d d{second.x - base.x, second.y - base.y, three_d_ ? second.z - base.z : 0.0};
  if (!three_d_ || typed || !view) return d;
  return DisplacementInView(view, base, second);
}

void CStretch::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    switch (step_) {
      case 0:
        draw::BackFromFirstStep(*this, true);
        return;
      case 1:
        step_ = 0;
        break;
      case 2:
        // The snapshot belongs to the window that is being given up; the next one makes its own.
        ClearWork();
        step_ = 0;
        if (!KeepSelOn() && doc_) DropSelection(doc_);
        break;
      default:
        // The selection was hidden when the base point was given, so it is shown again while a new
        // one is asked for.
        if (s_.Drag && doc_) doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, 0);
        step_ = 2;
        break;
    }
    BeginStep();
    return;
  }
  if (r.button != 1 || !doc_) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  switch (step_) {
    case 0:
      corner1_ = p;
      corner1_world_ = r.world;
      step_ = 1;
      BeginStep();
      return;
    case 1:
      TakeWindow(view, r.world);
      return;
    case 2:
      base_ = {r.world.x, r.world.y, r.world.z};
      // An earlier drag may have left the preview stretched, as when the user stepped back from
      // the second point, so it starts again from the snapshot.
      if (!snapshot_.empty())
        std::memcpy(preview_.data(), snapshot_.data(),
                    sizeof(PrimitiveRecord) * (snapshot_.count() + 1));
      step_ = 3;
      // While the stretched copy follows the cursor the selection is hidden.
      if (s_.Drag) RedrawSelection(doc_, false);
      BeginStep();
      return;
    default: {
      const command::Point3d w = r.world;
      // A second point equal to the base would move nothing, so it is refused and the base point
      // is asked for again. The heights are compared in 3D only, since 2D ignores them.
      const bool same =
          w.x == base_.x && w.y == base_.y && (!three_d_ || w.z == base_.z);
      if (same) {
        platform::ErrorBeep();
        step_ = 2;
        BeginStep();
        return;
      }
      const command::Point3d d = CalcDisplacement(view ? view : view_, base_, w, r.key != 0);
      if (ApplyStretch(d.x, d.y, d.z)) AfterStretch();
      return;
    }
  }
}

}  // namespace commands::edit
