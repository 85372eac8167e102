#include "commands/layer/blocks/block_commands.h"
#include "commands/layer/blocks/symbol_commands.h"

#include <cmath>
#include <string_view>

#include "app/command_dispatch.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/explode_command.h"
#include "commands/edit/package_commands.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::layer {

using geometry::PrimitiveRecord;

namespace {

constexpr int kReferenceNumber = 20;  // of an OBJ_BLOCK: its package's number

const ui::DialogTemplate& RegistTemplate() {
  static const ui::DialogTemplate t = [] {
    using ui::ControlKind;
    using D = CBlockRegistDlg;
    ui::DialogTemplate d{D::kTemplateId, "ブロックの登録", {}};
    d.controls = {
        {ControlKind::Label, -1, "ブロック名(&N)"},
        {ControlKind::EditCombo, D::kName, "", "the block's name", ui::kControlSameRow, 24, 0,
         D::kMaxNameChars},
        {ControlKind::CheckBox, D::kKeep, "登録した図形を残す(&R)",
         "keep the registered figures in the drawing"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return d;
  }();
  return t;
}

// The number of characters of a UTF-8 text.
int CharacterCount(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Message `id` with its "%s" replaced by `text`.
std::string MessageWith(int id, std::string_view text) {
  std::string message(platform::MessageText(id));
  const std::size_t at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, text);
  return message;
}

void FillOverrideBoxes(CInsertFileAttribDlg& d, const edit::AttributeOverrides& o,
                       document::COrvaneDoc* doc) {
  if (doc) d.boxes.tables = AttributeBoxTables::FromDocument(*doc);
  d.boxes.document = doc;
  d.boxes.values = AttributeValues{o.Layer, o.Color, o.LType, o.Width, o.Group, o.FillColor,
                                   static_cast<std::uint32_t>(o.FillRGB), o.Material};
  d.boxes.steps = {o.LayerInc, o.ColorInc, o.LTypeInc, o.WidthInc,
                   o.GroupInc, o.FillColorInc, o.MaterialInc};
  d.flags = {o.LayerChange != 0, o.ColorChange != 0,     o.LTypeChange != 0,
             o.WidthChange != 0, o.GroupChange != 0,     o.FillColorChange != 0,
             o.MaterialChange != 0};
  d.group_each = o.GroupEach != 0;
}

void TakeOverrideBoxes(const CInsertFileAttribDlg& d, edit::AttributeOverrides* o) {
  const AttributeValues& v = d.boxes.values;
  o->Layer = v.layer, o->Color = v.color, o->LType = v.line_type, o->Width = v.width;
  o->Group = v.group, o->FillColor = v.fill_color, o->FillRGB = static_cast<int>(v.fill_rgb);
  o->Material = v.material;
  int* const changes[] = {&o->LayerChange, &o->ColorChange,     &o->LTypeChange,
                          &o->WidthChange, &o->GroupChange,     &o->FillColorChange,
                          &o->MaterialChange};
  for (int k = 0; k < kAttributeBoxCount; ++k) *changes[k] = d.flags[static_cast<std::size_t>(k)];
  o->GroupEach = d.group_each ? 1 : 0;
}

}  // namespace

namespace {

// A reference left out of the selection keeps the package it shows: the
// package was selected with it and went into the block frozen as the
// reference's figures, but deleting it with the registered figures would
// leave the reference in the drawing showing nothing.
void KeepPackagesOfStayingReferences(document::COrvaneDoc& doc) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() != geometry::OBJ_BLOCK || (r.flag() & geometry::kFlagSelected)) continue;
    const int number = r.Get<std::uint16_t>(kReferenceNumber);
    const int package = number != 0 ? doc.FindBlockPackage(number, 0) : -1;
    if (package >= 0) doc.SetPrimitiveFlags(package, geometry::kFlagSelected, 0);
  }
  doc.CountSelected();
}

}  // namespace

// ===== 416

CBlockRegistDlg::CBlockRegistDlg() : ui::CCommandDialog(RegistTemplate()) { place_at_cursor = 0; }

void CBlockRegistDlg::OnInitDialog() {
  std::vector<std::string> names;
  if (doc) {
    const document::BlockTable& table = doc->block_table();
    for (int i = 0; i < table.count(); ++i) {
      const std::string n = document::BlockName(*table.entry(i));
      if (!n.empty()) names.push_back(platform::Cp932ToUtf8(n));
    }
  }
  SetItems(kName, std::move(names));
  SetText(kName, platform::Cp932ToUtf8(name));
  SetChecked(kKeep, keep_figures);
}

bool CBlockRegistDlg::ExchangeData(bool save) {
  if (!save) return true;
  const std::string typed = Text(kName);
  if (CharacterCount(typed) > kMaxNameChars)
    return Refuse(kName, ui::kMsgTextTooLong, std::to_string(kMaxNameChars));
  name = platform::Utf8ToCp932(typed);
  keep_figures = Checked(kKeep);
  return true;
}

// ===== BLOCK

CBLRegist::CBLRegist() : dialog_(std::make_unique<CBlockRegistDlg>()) {}
CBLRegist::~CBLRegist() = default;

int CBLRegist::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  RequestOptionDialog();
  return 1;
}

int CBLRegist::End() {
  if (doc_ && !edit::KeepSelOn()) doc_->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CBLRegist::ShowOptionDialog() {
  CBlockRegistDlg& d = *dialog_;
  d.doc = doc_;
  d.keep_figures = keep_figures_;
  d.name.clear();
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CBLRegist::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  // The name as the table will store it, so that the replace question asks
  // about the block the registration would replace.
  name_ = document::StoredBlockName(dialog_->name);
  keep_figures_ = dialog_->keep_figures;
  if (name_.empty()) {
    platform::ErrorBeep();
    RequestOptionDialog();
    return 1;
  }
  if (!doc_ || doc_->selected_count() <= 0) {
    RequestSelection();
    return 1;
  }
  AskReplaceThenBase();
  return 1;
}

int CBLRegist::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    view_ = view ? view : view_;
    doc_ = doc;
    AskReplaceThenBase();
    return 1;
  }
  if (result == 2)
    RequestOptionDialog();
  else
    RequestSelection();
  return 1;
}

void CBLRegist::ClearSelectionOrEnd() {
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  edit::DropSelection(doc_);
  RequestSelection();
}

void CBLRegist::AskReplaceThenBase() {
  if (doc_->HasBlock(name_)) {
    const int answer = platform::UserServices().MessageBox(
        MessageWith(kMessageReplace, platform::Cp932ToUtf8(name_)), "",
        platform::kMbYesNo | platform::kMbIconQuestion);
    if (answer != platform::kIdYes) {
      if (edit::KeepSelOn()) {
        End();
        return;
      }
      edit::DropSelection(doc_);
      RequestOptionDialog();
      return;
    }
  }
  BeginStep();
}

void CBLRegist::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.prompt = kPromptBase;
  row.only_this_document = true;
  draw::PostStep(*this, &request_, row, doc_);
}

void CBLRegist::OnPoint(command::CommandView* /*view*/) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (edit::KeepSelOn()) {
      RequestOptionDialog();
      return;
    }
    edit::DropSelection(doc_);
    RequestSelection();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  Register(r.world);
}

void CBLRegist::Register(command::Point3d base) {
  document::COrvaneDoc& doc = *doc_;
  int first = 0, count = 0;
  if (!doc.MoveSelectionToEnd(&first, &count)) {
    platform::ErrorBeep();
    first = 0;
  }
  // Embedded-item rectangles and block references never enter a block: they
  // leave the selection and stay where they are.
  bool has_2d = false, has_3d = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count(), first)) {
    const PrimitiveRecord& r = doc.records()[p.index];
    if (!(r.flag() & geometry::kFlagSelected)) continue;
    if (r.type() == geometry::OBJ_RECTITEM || r.type() == geometry::OBJ_BLOCK) {
      doc.SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
      continue;
    }
    switch (edit::DimensionOfMember(r)) {
      case edit::MemberDimension::k2D: has_2d = true; break;
      case edit::MemberDimension::k3D: has_3d = true; break;
      default: break;
    }
  }
  doc.CountSelected();
  if (has_2d && has_3d) {
    platform::ShowMessage(kMessageMixed, platform::kMbOk | platform::kMbIconExclamation);
    ClearSelectionOrEnd();
    return;
  }
  if (has_2d) base.z = 0;
  doc.DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
  const int registered = doc.selected_count() > 0
                             ? doc.RegisterBlockFromSelection(name_, base.x, base.y, base.z,
                                                              has_3d ? 1 : 0)
                             : 0;
  if (!registered) {
    platform::ShowMessage(kMessageNotRegistered, platform::kMbOk | platform::kMbIconExclamation);
    edit::DropSelection(doc_);
    RequestOptionDialog();
    return;
  }
  if (!keep_figures_) {
    KeepPackagesOfStayingReferences(doc);
    doc.BeginUndoStep();
    doc.DeleteSelection();
  } else {
    doc.DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  doc.SelectAll(0, 0, 1);
  doc.set_selected_count(0);
  doc.SetModifiedFlag(true);
  RequestOptionDialog();
}

// ===== BINSERT

CBLInsert::CBLInsert()
    : place_dialog_(std::make_unique<CBlockPlaceDlg>()),
      attribute_dialog_(std::make_unique<CInsertFileAttribDlg>()) {}
CBLInsert::~CBLInsert() = default;

int CBLInsert::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartPlacing(view, document, mode)) return 0;
  attribute_pending_ = false;
  RequestOptionDialog();
  return 1;
}

int CBLInsert::End() {
  ReleaseFileBlock();
  attribute_pending_ = false;
  return CBlockPlacingCommand::End();
}

void CBLInsert::ReleaseFileBlock() {
  file_block_ = fileio::FileBlock();
}

int CBLInsert::ShowOptionDialog() {
  s_.Load();
  if (attribute_pending_) {
    FillOverrideBoxes(*attribute_dialog_, s_, doc_);
    return draw::ShowCommandDialog(*this, *attribute_dialog_) ? 1 : 0;
  }
  from_file_ = false;
  ReleaseFileBlock();
  CBlockPlaceDlg& d = *place_dialog_;
  FillOverrideBoxes(d, s_, doc_);
  d.name = name_;
  d.doc = doc_;
  d.view_projection = view_ ? view_->Projection() : 0;
  d.choice = choice_;
  d.insert_line = s_.InsertLine != 0;
  d.from_file = false;
  d.file_block = &file_block_;
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CBLInsert::OptionDialogClosed(int result) {
  if (result != 1) {
    if (attribute_pending_) {
      // The placed primitives keep their own attributes.
      ReleaseFileBlock();
      attribute_pending_ = false;
      RequestOptionDialog();
      return 1;
    }
    End();
    return 0;
  }
  if (attribute_pending_) {
    TakeOverrideBoxes(*attribute_dialog_, &s_);
    s_.ClampValues();
    s_.Save();
    attribute_pending_ = false;
    if (doc_ && first_placed_ >= 0 && first_placed_ < doc_->used_count()) {
      DrawPlaced(*doc_, first_placed_, false);
      ApplyOverrides(first_placed_);
      DrawPlaced(*doc_, first_placed_, true);
      doc_->SetModifiedFlag(true);
    }
    ReleaseFileBlock();
    RequestOptionDialog();
    return 1;
  }
  const CBlockPlaceDlg& d = *place_dialog_;
  name_ = d.name;
  from_file_ = d.from_file;
  choice_ = d.choice;
  TakeOverrideBoxes(d, &s_);
  s_.InsertLine = d.insert_line ? 1 : 0;
  s_.ClampValues();
  ctrl_turn_ = 0;
  s_.Save();
  if (!from_file_ && name_.empty()) {
    RequestOptionDialog();
    return 1;
  }
  const document::BlockDefinition* block = doc_ ? doc_->FindBlock(name_) : nullptr;
  is_3d_ = !from_file_ && block && (document::BlockFlags(*block) & 1);
  BeginStep();
  return 1;
}

const document::BlockDefinition* CBLInsert::Definition(const PrimitiveRecord** records,
                                                       int* count) const {
  if (from_file_) {
    *records = file_block_.records.data();
    *count = file_block_.records.count();
    return &file_block_.entry;
  }
  return CBlockPlacingCommand::Definition(records, count);
}

BlockPlacement CBLInsert::Placement() const {
  return PlacementValues(choice_, ctrl_turn_, doc_, view_);
}

void CBLInsert::BackToDialog() {
  ReleaseFileBlock();
  from_file_ = false;
  RequestOptionDialog();
}

// ===== Placing at clicks

int CBlockPlacingCommand::Prompt() const { return CBLInsert::kPromptInsert; }

bool CBlockPlacingCommand::StartPlacing(command::CommandView* view,
                                        document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return false;
  }
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  return true;
}

int CBlockPlacingCommand::End() {
  drag_box_.Release();
  return command::CCommand::End();
}

const document::BlockDefinition* CBlockPlacingCommand::Definition(const PrimitiveRecord** records,
                                                                  int* count) const {
  if (!doc_) return nullptr;
  const int index = doc_->FindBlockIndex(name_);
  if (index < 0) return nullptr;
  const document::BlockTable& table = doc_->block_table();
  const geometry::RecordBuffer* held = table.records(index);
  *records = held ? held->data() : nullptr;
  *count = held ? std::min(document::BlockRecordCount(*table.entry(index)), held->count()) : 0;
  return table.entry(index);
}

void CBlockPlacingCommand::BuildDragBox() {
  drag_box_.Release();
  const PrimitiveRecord* records = nullptr;
  int count = 0;
  const document::BlockDefinition* block = Definition(&records, &count);
  if (!block || !doc_) return;
  double box[6];
  document::GetBlockExtents(*block, box);
  drag_box_ = layer::BuildDragBox(*doc_, box, box_at_, Placement(), Is3D());
}

void CBlockPlacingCommand::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint2D;
  row.prompt = Prompt();
  row.only_this_document = true;
  row.ctrl_accepts_unsnapped = true;
  box_ratio_ = edit::EntryScaleRatio(doc_);
  box_drafter_ = view_ && view_->DrafterOn();
  box_drafter_angle_ = view_ ? view_->DrafterAngle() : 0.0;
  BuildDragBox();
  if (!drag_box_.empty()) {
    row.preview = drag_box_.data();
    row.preview_count = drag_box_.count();
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CBlockPlacingCommand::UpdateRubberBand() {
  if (drag_box_.empty()) return;
  const command::Point3d old = box_at_;
  box_at_ = request_.world;
  const double ratio = edit::EntryScaleRatio(doc_);
  const bool drafter = view_ && view_->DrafterOn();
  const double drafter_angle = view_ ? view_->DrafterAngle() : 0.0;
  if (ratio == box_ratio_ && drafter == box_drafter_ && drafter_angle == box_drafter_angle_) {
    geometry::MovePrimitives(drag_box_.data(), drag_box_.count(), box_at_.x - old.x,
                             box_at_.y - old.y, box_at_.z - old.z);
    return;
  }
  box_ratio_ = ratio;
  box_drafter_ = drafter;
  box_drafter_angle_ = drafter_angle;
  BuildDragBox();
  request_.rubber_records = drag_box_.data();
  request_.rubber_count = drag_box_.count();
}

void CBlockPlacingCommand::OnPoint(command::CommandView* /*view*/) {
  const command::InputRequest& r = request_;
  const bool ctrl = draw::CtrlHeld(r);
  if (draw::StepsBack(r)) {
    if (!ctrl) {
      BackToDialog();
      return;
    }
    box_at_ = r.world;
    ctrl_turn_ = edit::CtrlTurn(ctrl_turn_, true);
    geometry::NormalizeAngleDeg(&ctrl_turn_);
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  box_at_ = r.world;
  if (ctrl) {
    // A Ctrl click turns the box and places nothing.
    ctrl_turn_ = edit::CtrlTurn(ctrl_turn_, false);
    geometry::NormalizeAngleDeg(&ctrl_turn_);
    BeginStep();
    return;
  }
  PlaceAt(r.world);
}

void CBLInsert::PlaceAt(command::Point3d at) {
  if (!doc_) return;
  document::COrvaneDoc& doc = *doc_;
  doc.Compact();
  const BlockPlacement place = Placement();
  if (!from_file_ && !s_.InsertLine) {
    // A block that is not found places nothing; the next point is asked.
    PlaceBlockReference(doc, name_, at, place, is_3d_);
    doc.SetModifiedFlag(true);
    BeginStep();
    return;
  }
  const PrimitiveRecord* records = nullptr;
  int count = 0;
  if (!Definition(&records, &count) || count <= 0) {
    BeginStep();
    return;
  }
  const int first = PlaceBlockPrimitives(doc, records, count, at, place, is_3d_, &used_groups_);
  if (first < 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  first_placed_ = first;
  if (from_file_ && !s_.InsertLine) {
    DrawPlaced(doc, first, true);
    attribute_pending_ = true;
    doc.SetModifiedFlag(true);
    RequestOptionDialog();
    return;
  }
  ApplyOverrides(first);
  DrawPlaced(doc, first, true);
  doc.SetModifiedFlag(true);
  BeginStep();
}

void CBLInsert::ApplyOverrides(int first) {
  if (!doc_) return;
  edit::ApplyAttributeChanges(*doc_, first, s_, used_groups_.empty() ? nullptr : used_groups_.data());
}

// ===== BLIST

CBLList::CBLList() : dialog_(std::make_unique<CBlockListDlg>()) {}
CBLList::~CBLList() = default;

int CBLList::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  RequestOptionDialog();
  return 1;
}

int CBLList::ShowOptionDialog() {
  CBlockListDlg& d = *dialog_;
  d.name = name_;
  d.doc = doc_;
  d.view = view_;
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CBLList::OptionDialogClosed(int result) {
  if (result != 1 || !dialog_->place) {
    // OK without "配置" simply closes the list.
    End();
    return 0;
  }
  name_ = dialog_->name;
  if (name_.empty()) {
    dialog_->place = false;
    RequestOptionDialog();
    return 1;
  }
  ctrl_turn_ = 0;
  BeginStep();
  return 1;
}

BlockPlacement CBLList::Placement() const {
  // No options: scale 1 and no rotation of its own.
  return PlacementValues(BlockChoice{}, ctrl_turn_, doc_, view_);
}

bool CBLList::Is3D() const {
  const document::BlockDefinition* block = doc_ ? doc_->FindBlock(name_) : nullptr;
  return block && (document::BlockFlags(*block) & 1);
}

void CBLList::PlaceAt(command::Point3d at) {
  if (doc_) {
    doc_->Compact();
    // A block that is not found places nothing; the next point is asked.
    if (PlaceBlockReference(*doc_, name_, at, Placement(), Is3D()) >= 0)
      doc_->SetModifiedFlag(true);
  }
  BeginStep();
}

// ===== BEXPLODE

int CBLExplode::RunPass() {
  if (!doc_) return 0;
  edit::CExplode explode;
  explode.Bind(view_, doc_);
  explode.kinds() = edit::ExplodeKinds{};
  explode.kinds().bBlock = 1;
  explode.ExplodeAll();
  return 1;
}

// ===== Registration

void RegisterBlockCommands() {
  RegisterCommandClass("BLOCK", [] { return std::make_unique<CBLRegist>(); });
  RegisterCommandClass("BINSERT", [] { return std::make_unique<CBLInsert>(); });
  RegisterCommandClass("BLIST", [] { return std::make_unique<CBLList>(); });
  RegisterCommandClass("BEXPLODE", [] { return std::make_unique<CBLExplode>(); });
  RegisterSymbolCommands();
}

}  // namespace commands::layer
