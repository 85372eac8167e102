#include "commands/layer/attribute_commands.h"

#include <algorithm>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_attributes.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

using document::COrvaneDoc;

void RefreshFrameAttributes() {
  if (command::CommandApp* app = command::TheCommandApp())
    if (command::CommandFrame* frame = app->Frame()) frame->RefreshAttributes();
}

void PostFrameCommand(int id) {
  if (command::CommandApp* app = command::TheCommandApp())
    if (command::CommandFrame* frame = app->Frame()) frame->PostCommand(id);
}

// The boxes show the drawing's tables as they are when the dialog opens.
void FillBoxes(AttributeBoxes& boxes, COrvaneDoc& doc) {
  boxes.document = &doc;
  boxes.tables = AttributeBoxTables::FromDocument(doc);
}

}  // namespace

AttributeSetHandover& TheAttributeSetHandover() {
  static AttributeSetHandover handover;
  return handover;
}

AttributeValues ValuesOf(const document::CurrentAttributes& current) {
  AttributeValues v;
  v.layer = current.layer;
  v.color = current.color;
  v.line_type = current.ltype;
  v.width = current.width;
  v.group = current.group;
  v.fill_color = current.fillcolor;
  v.fill_rgb = current.fillrgb;
  v.material = current.material;
  return v;
}

void WriteValues(const AttributeValues& v, document::CurrentAttributes* current) {
  current->layer = static_cast<std::uint16_t>(v.layer);
  current->color = static_cast<std::uint8_t>(v.color);
  current->ltype = static_cast<std::uint8_t>(v.line_type);
  current->width = static_cast<std::uint8_t>(v.width);
  current->group = static_cast<std::uint16_t>(v.group);
  current->fillcolor = static_cast<std::uint8_t>(v.fill_color);
  current->fillrgb = v.fill_rgb;
  current->material = static_cast<std::uint8_t>(v.material);
}

AttributeValues ValuesOfPrimitive(const COrvaneDoc& doc, int index, int member, std::uint32_t fill_rgb) {
  AttributeValues v;
  v.fill_rgb = fill_rgb;
  if (index < 0 || index >= doc.used_count()) return v;
  const geometry::PrimitiveRecord& record = doc.records()[index];
  v.layer = record.layer() & 0xFFF;
  v.group = record.group();
  const bool package = record.type() == geometry::OBJ_PACKAGE;
  const int source = package && member >= 0 && member < doc.used_count() ? member : index;
  const geometry::PrimitiveRecord& values = doc.records()[source];
  v.color = values.color();
  v.line_type = values.ltype();
  v.width = values.width();
  v.material = values.material();
  v.fill_color = 0;
  const bool fillable = record.type() == geometry::OBJ_CIRCLE || record.type() == geometry::OBJ_POLYLINE;
  if (!package && fillable && (record.bytes[17] & 0x01)) {
    std::uint8_t fill = 0;
    std::uint32_t rgb = fill_rgb;
    geometry::GetRecordFill(&record, doc.used_count() - index, &fill, &rgb);
    v.fill_color = fill;
    v.fill_rgb = rgb;
  }
  return v;
}

// --- ATRBSET.

int CAttribSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CAttribSetDlg>();
  RequestOptionDialog();
  return 0;
}

int CAttribSet::ShowOptionDialog() {
  if (!document()) return 0;
  FillBoxes(dialog_->boxes, *document());
  AttributeSetHandover& handover = TheAttributeSetHandover();
  if (handover.pending) {
    // Back from the attribute list: the values the dialog had, or the row
    // chosen there; the fill RGB value stays the dialog's own.
    handover.pending = false;
    const std::uint32_t fill_rgb = dialog_->boxes.values.fill_rgb;
    dialog_->boxes.values = handover.values;
    dialog_->boxes.values.fill_rgb = fill_rgb;
  } else {
    dialog_->boxes.values = ValuesOf(document()->current_attributes());
  }
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CAttribSet::OptionDialogClosed(int result) {
  if (result == 1 && document()) {
    if (dialog_->attribute_list) {
      AttributeSetHandover& handover = TheAttributeSetHandover();
      handover.values = dialog_->values();
      handover.pending = true;
      End();
      PostFrameCommand(kAtrbListId);
      return 0;
    }
    WriteValues(dialog_->values(), &document()->current_attributes());
    document()->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- ATRBACT.

int CAttribActive::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  mode_ = mode;
  target_ = document;
  if (!dialog_) dialog_ = std::make_unique<CAttribActiveDlg>();
  // Mode 1 comes with the primitive picked by the middle button; without
  // one the command asks for it as from the menu.
  if (mode == 1 && picked_ >= 0) {
    RequestOptionDialog();
  } else {
    picked_ = member_ = -1;
    BeginStep();
  }
  return 0;
}

void CAttribActive::BeginStep() {
  InitInputRequest(&request_);
  request_.input_kind = command::kKindReferencePoint;
  request_.prompt = command::PromptText(47000);
  StartInput(&request_);
}

void CAttribActive::OnPoint(command::CommandView* view) {
  if (request_.button == 2 || request_.key == 27) {
    End();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  const int picked = view->PickEntityAt(request_.cursor.x, request_.cursor.y);
  if (picked < 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  target_ = view->Document();
  picked_ = picked;
  member_ = -1;
  RequestOptionDialog();
}

int CAttribActive::ShowOptionDialog() {
  if (!target_) return 0;
  FillBoxes(dialog_->boxes, *target_);
  dialog_->boxes.values = ValuesOfPrimitive(*target_, picked_, member_, dialog_->boxes.values.fill_rgb);
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CAttribActive::OptionDialogClosed(int result) {
  // A later start by the middle button brings its own pick.
  picked_ = member_ = -1;
  if (result == 1) {
    COrvaneDoc* target = target_;
    if (COrvaneApp* app = TheApp(); app && app->ActiveCommandDocument()) target = app->ActiveCommandDocument();
    if (target) {
      WriteValues(dialog_->values(), &target->current_attributes());
      target->SetModifiedFlag();
    }
    RefreshFrameAttributes();
    End();
    return 0;
  }
  if (mode_ == 1) {
    End();
  } else {
    BeginStep();
  }
  return 0;
}

// --- ATRBLIST.

int CAttribList::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CAttribListDlg>();
  RequestOptionDialog();
  return 0;
}

int CAttribList::ShowOptionDialog() {
  COrvaneApp* app = TheApp();
  if (!document() || !app) return 0;
  dialog_->list.chosen_row = -1;
  dialog_->list.row_count = kAttributeSetCount;
  std::copy(app->settings.AttribSets.begin(), app->settings.AttribSets.end(), dialog_->list.table.begin());
  std::array<std::uint32_t, 256> colors{};
  const AttributeBoxTables tables = AttributeBoxTables::FromDocument(*document());
  colors = tables.colors;
  dialog_->list.colors = colors;
  dialog_->list.Rebuild();
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CAttribList::OptionDialogClosed(int result) {
  COrvaneApp* app = TheApp();
  AttributeSetHandover& handover = TheAttributeSetHandover();
  if (result == 1 && app && document()) {
    std::copy(dialog_->list.table.begin(), dialog_->list.table.end(), app->settings.AttribSets.begin());
    app->SaveAttributeSets();
    if (const AttributeSetRecord* row = dialog_->ChosenRecord()) {
      const bool use_group = dialog_->list.use_group();
      if (handover.pending) {
        handover.values.layer = row->layer;
        handover.values.color = row->color;
        handover.values.line_type = row->line_type;
        handover.values.width = row->width;
        if (use_group) handover.values.group = row->group;
        handover.values.material = row->material;
      } else {
        document::CurrentAttributes& current = document()->current_attributes();
        current.layer = static_cast<std::uint16_t>(row->layer);
        current.color = static_cast<std::uint8_t>(row->color);
        current.ltype = static_cast<std::uint8_t>(row->line_type);
        current.width = static_cast<std::uint8_t>(row->width);
        if (use_group) current.group = static_cast<std::uint16_t>(row->group);
        current.material = static_cast<std::uint8_t>(row->material);
      }
    }
    document()->SetModifiedFlag();
  }
  End();
  if (handover.pending) PostFrameCommand(kAtrbSetId);
  return 0;
}

// --- LAYERSET.

int CLayerSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CLayerSettingDlg>();
  RequestOptionDialog();
  return 0;
}

int CLayerSet::ShowOptionDialog() {
  COrvaneDoc* doc = document();
  if (!doc || !doc->layer_table()) return 0;
  doc->MarkUsedLayers(1);
  for (int layer = 1; layer <= kLayerRows; ++layer) dialog_->table[layer] = doc->layer_table()[layer];
  dialog_->current = std::clamp<int>(doc->current_attributes().layer, 1, kLayerRows);
  if (COrvaneApp* app = TheApp()) dialog_->attribute_sets = &app->settings.AttribSets;
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CLayerSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = document();
  if (result == 1 && doc && doc->layer_table()) {
    for (int layer = 1; layer <= kLayerRows; ++layer) doc->layer_table()[layer] = dialog_->table[layer];
    doc->current_attributes().layer = static_cast<std::uint16_t>(dialog_->current);
    document::DocumentApplication().RepaintMainFrame();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- LTYPESET.

int CLTypeSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CLineTypeDlg>();
  RequestOptionDialog();
  return 0;
}

int CLTypeSet::ShowOptionDialog() {
  COrvaneDoc* doc = document();
  if (!doc || !doc->ltype_table()) return 0;
  std::copy(doc->ltype_table(), doc->ltype_table() + document::kAttributeTableSize, dialog_->table.begin());
  dialog_->current = std::clamp<int>(doc->current_attributes().ltype, 1, kLineTypeCount);
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CLTypeSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = document();
  if (result == 1 && doc && doc->ltype_table()) {
    std::copy(dialog_->table.begin(), dialog_->table.end(), doc->ltype_table());
    doc->current_attributes().ltype = static_cast<std::uint8_t>(dialog_->current);
    document::DocumentApplication().RepaintMainFrame();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- Registration.

namespace {
template <typename T>
void Register(std::string_view keyword) {
  RegisterCommandClass(keyword, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterLayerCommands() {
  Register<CAttribSet>("ATRBSET");
  Register<CAttribActive>("ATRBACT");
  Register<CAttribList>("ATRBLIST");
  Register<CLayerSet>("LAYERSET");
  Register<CLTypeSet>("LTYPESET");
}

}  // namespace commands::layer
