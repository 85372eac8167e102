/*
 * Runs the master-list command as a chain of dialogs, point picks and selections: a step requests
 * the next input and returns, and the callback for that input carries on. Which callback branch
 * applies is decided by list_shown_, dialog_id_ and pick_, so they must be set before the request
 * is made. The attributes in values_ are the common ground: settings, a master item, a picked
 * figure or an attribute-list row fill them, and the item dialog and ApplyAttributes use them.
 * Edits gather in master_.items and reach the drawing only through SaveMasters.
 */
#include "analysis/takeoff/adding_master.h"

#include <algorithm>
#include <filesystem>

#include "analysis/takeoff/adding_count.h"
#include "analysis/takeoff/takeoff_count.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "app/command_dispatch.h"
#include "analysis/takeoff/takeoff_settings.h"
#include "app/orvane_app.h"
#include "command/command_picks.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "commands/layer/attribute_list.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "fileio/file_hooks.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace analysis::takeoff {

namespace {

// Setting names, in the same order as the slots of ValueSlot; ReadSettings and WriteSettings pair
// the two by index, so reordering one alone would store a value under another's name.
constexpr const char* kValueKeys[8] = {"Layer", "Color", "Ltype", "Width",
                                       "Group", "FillColor", "FillRGB", "Material"};
// Eight values share seven flags: FillColorFlag governs both the fill colour and its RGB value.
constexpr const char* kFlagKeys[7] = {"LayerFlag", "ColorFlag", "LtypeFlag", "WidthFlag",
                                      "GroupFlag", "FillColorFlag", "MaterialFlag"};
// The match-flag bit of each of the seven flags, in their order.
constexpr std::uint32_t kFlagBits[7] = {kMatchLayer, kMatchColor, kMatchLineType, kMatchWidth,
                                        kMatchGroup, kMatchFill, kMatchMaterial};

// Gives the settings loops one way to reach eight separate fields. The index is not checked and
// must be 0 to 7; 5 gives fill_color, for example.
int* ValueSlot(CAddingMaster::Attributes& a, int i) {
  int* slots[8] = {&a.layer, &a.color, &a.line_type, &a.width,
                   &a.group, &a.fill_color, &a.fill_rgb, &a.material};
  return slots[i];
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// CAttribListDlg, and the unique_ptr needs the complete type to delete it.
CAddingMaster::CAddingMaster() : list_(std::make_unique<commands::layer::CAttribListDlg>()) {}
CAddingMaster::~CAddingMaster() = default;

// The present value is handed over as the default for its key, so a setting that was never stored
// leaves the member's initial value, such as layer 1, in place.
void CAddingMaster::ReadSettings() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  platform::Profile& p = app->profile();
  for (int i = 0; i < 8; ++i) *ValueSlot(values_, i) = p.GetInt(kTakeOffSection, kValueKeys[i], *ValueSlot(values_, i));
  for (int i = 0; i < 7; ++i) values_.flags[i] = p.GetInt(kTakeOffSection, kFlagKeys[i], values_.flags[i]);
  group_cont_ = p.GetInt(kTakeOffSection, "bGroupCont", group_cont_);
  layer_cont_ = p.GetInt(kTakeOffSection, "bLayerCont", layer_cont_);
}

// Called when the item dialog is accepted, also when that acceptance leads on to a figure pick or
// the attribute list, so the next run starts from those values and flags.
void CAddingMaster::WriteSettings() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  platform::Profile& p = app->profile();
  for (int i = 0; i < 8; ++i) p.WriteInt(kTakeOffSection, kValueKeys[i], *ValueSlot(values_, i));
  for (int i = 0; i < 7; ++i) p.WriteInt(kTakeOffSection, kFlagKeys[i], values_.flags[i]);
  p.WriteInt(kTakeOffSection, "bGroupCont", group_cont_);
  p.WriteInt(kTakeOffSection, "bLayerCont", layer_cont_);
}

int CAddingMaster::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Without a drawing there is nothing to load or save, so the base class's End is called
  // directly, passing over the saving in this class's End.
  if (!document) {
    platform::ErrorBeep();
    return CCommand::End();
  }
  // Both loads come before the request, since the dialogs are filled from values_ and master_.
  ReadSettings();
  LoadMasters();
  dialog_id_ = CTakeOffMasterDlg::kTemplateId;
  pick_ = 0;
  RequestOptionDialog();
  return 0;
}

// Also reached when the master window closes with a result other than 1, so leaving the window
// that way still stores the edited list and marks the drawing as modified.
int CAddingMaster::End() {
  SaveMasters();
  if (document()) document()->SetModifiedFlag(true);
  return CCommand::End();
}

// Shows the dialog that dialog_id_ still names. The list in master_ is kept as it was and not read
// from the drawing again.
int CAddingMaster::Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  RequestOptionDialog();
  return 0;
}

void CAddingMaster::LoadMasters() {
  if (!document()) return;
  // The namespace must be spelled out: inside the class the plain name finds the member function,
  // which hides the free function of the same name. SaveMasters has the same need.
  TakeOffMasters masters = takeoff::LoadMasters(*document());
  master_.items = std::move(masters.items);
  // A drawing with no stored category starts at the root, "/", so new items get a category that is
  // not empty.
  master_.category = masters.category.empty() ? "/" : masters.category;
}

void CAddingMaster::SaveMasters() {
  if (!document()) return;
  TakeOffMasters masters{master_.items, master_.category};
  takeoff::SaveMasters(*document(), masters);
}

int CAddingMaster::ShowOptionDialog() {
  // Tested before dialog_id_, which still holds the item dialog's id while the attribute list is
  // on show. OptionDialogClosed tests in the same order, so a result goes to the dialog that gave
  // it.
  if (list_shown_) {
    commands::annotation::ShowAttributeList(*this, *list_, document());
    return 0;
  }
  if (dialog_id_ == CTakeOffItemDlg::kTemplateId) {
    // Only the drawing and the attributes are refilled on each showing. Name, id, unit and kind
    // stay in item_, so what was typed survives a trip to the figure pick or the attribute list.
    item_.drawing = document();
    item_.layer = values_.layer;
    item_.color = values_.color;
    item_.line_type = values_.line_type;
    item_.width = values_.width;
    item_.group = values_.group;
    item_.fill_color = values_.fill_color;
    item_.fill_rgb = values_.fill_rgb;
    item_.material = values_.material;
    std::copy(std::begin(values_.flags), std::end(values_.flags), item_.checks);
    // Cleared on each showing; a mark left from the last trip would send a plain OK off to the
    // pick or the list again instead of storing the item.
    item_.from_figure = item_.from_attribute_list = 0;
    if (item_.Create(this)) item_.ShowWindow(true);
    return 0;
  }
  // No row counts as chosen until the window sets one; OnWindowClosed takes -1 as no item.
  master_.selected_item = -1;
  master_.drawing_title = takeoff::ReportDrawingTitle(document());
  if (master_.Create(this)) master_.ShowWindow(true);
  return 0;
}

int CAddingMaster::OptionDialogClosed(int result) {
  if (list_shown_) {
    OnAttributeListClosed(result);
    return 0;
  }
  if (dialog_id_ == CTakeOffItemDlg::kTemplateId) {
    OnItemDialogClosed(result);
    return 0;
  }
  // Only result 1 carries a window command to act on; any other result ends the whole command.
  if (result != 1) {
    End();
    return 0;
  }
  OnWindowClosed();
  return 0;
}

// Copies the values whether or not the item matches by them, and turns its match bits into 0 or 1
// flags. An item with only kMatchLayer and kMatchWidth gives flags 1, 0, 0, 1, 0, 0, 0.
void CAddingMaster::TakeItemAttributes(const TakeOffMasterItem& item) {
  values_.layer = item.layer;
  values_.color = item.color;
  values_.line_type = item.line_type;
  values_.width = item.width;
  values_.group = item.group;
  values_.fill_color = item.fill_color;
  values_.fill_rgb = item.fill_rgb;
  values_.material = item.material;
  for (int i = 0; i < 7; ++i) values_.flags[i] = (item.match_flags & kFlagBits[i]) ? 1 : 0;
}

// Carries out the command the master window closed with. Branches that return have requested
// another input, called another command or ended this one; those that break fall through to
// showing the window again.
void CAddingMaster::OnWindowClosed() {
  const int index = master_.selected_item;
  const bool valid = index >= 0 && index < static_cast<int>(master_.items.size());
  // Points into master_.items, so it must not be used after the list has grown or shrunk.
  const TakeOffMasterItem* item = valid ? &master_.items[index] : nullptr;
  changed_item_ = index;
  switch (master_.command_id) {
    case CTakeOffMasterDlg::kChangeAttributes: {
      if (!item) break;
      TakeItemAttributes(*item);
      COrvaneApp* app = TheApp();
      // An existing selection is changed at once. With KeepSel the command then ends; otherwise it
      // asks for further selections, to which OnSelectionDone gives the same values_.
      if (document() && document()->CountSelected() > 0) {
        ApplyAttributes();
        if (app && app->settings.KeepSel) {
          End();
          return;
        }
      }
      RequestSelection();
      return;
    }
    case CTakeOffMasterDlg::kCount:
      SaveMasters();
      if (document()) document()->SetModifiedFlag(true);
      CallCommand(CAddingCount::kCommandId, 0, 0);
      return;
    case CTakeOffMasterDlg::kImport:
      ImportFromMpzFile(master_.import_path);
      break;
    case CTakeOffMasterDlg::kDrawWithItem:
      if (item && item->draw_command > 0) {
        DrawWithItem(*item);
        return;
      }
      break;
    case CTakeOffMasterDlg::kAddItem:
    case CTakeOffMasterDlg::kChangeItem:
      // A change request without a valid row is treated as an addition. The value -1 in
      // changed_item_ is what later makes OnItemDialogClosed append rather than overwrite.
      if (master_.command_id == CTakeOffMasterDlg::kAddItem || !item) {
        changed_item_ = -1;
        item_.name.clear();
        item_.id.clear();
        item_.unit.clear();
        // The dialog's kind index counts from 0 and count_kind from 1, so -1 here means no kind
        // chosen. A stored kind of 2 is shown as index 1 and comes back as 2.
        item_.kind_index = -1;
        item_.unit_code = item_.draw_command = item_.classify = 0;
      } else {
        item_.name = item->name;
        item_.id = item->id;
        item_.unit = item->unit;
        item_.kind_index = item->count_kind - 1;
        item_.unit_code = item->unit_code;
        item_.draw_command = item->draw_command;
        item_.classify = item->classify;
        TakeItemAttributes(*item);
      }
      dialog_id_ = CTakeOffItemDlg::kTemplateId;
      RequestOptionDialog();
      return;
    case CTakeOffMasterDlg::kShowMatches:
      if (item) ShowMatches(*item);
      break;
    default:
      break;
  }
  dialog_id_ = CTakeOffMasterDlg::kTemplateId;
  RequestOptionDialog();
}

// A cancelled dialog returns to the master window with the list unchanged. An accepted one is a
// finished item only if neither from_figure nor from_attribute_list is set; otherwise the
// attributes are fetched first and the dialog comes back.
void CAddingMaster::OnItemDialogClosed(int result) {
  if (result != 1) {
    dialog_id_ = CTakeOffMasterDlg::kTemplateId;
    RequestOptionDialog();
    return;
  }
  values_.layer = item_.layer;
  values_.color = item_.color;
  values_.line_type = item_.line_type;
  values_.width = item_.width;
  values_.group = item_.group;
  values_.fill_color = item_.fill_color;
  values_.fill_rgb = item_.fill_rgb;
  values_.material = item_.material;
  std::copy(std::begin(item_.checks), std::end(item_.checks), values_.flags);
  WriteSettings();
  if (item_.from_figure) {
    pick_ = 1;
    RequestPoints(1, 0);
    return;
  }
  if (item_.from_attribute_list) {
    list_shown_ = true;
    RequestOptionDialog();
    return;
  }
  TakeOffMasterItem item;
  const bool change = changed_item_ >= 0 && changed_item_ < static_cast<int>(master_.items.size());
  if (change) {
    // Starting from the stored item keeps the fields the dialog does not set, its category among
    // them. A new item takes the category open in the window.
    item = master_.items[changed_item_];
  } else {
    item.Clear();
    item.category = master_.category;
  }
  item.name = item_.name;
  item.id = item_.id;
  item.count_kind = item_.kind_index + 1;
  item.unit = item_.unit;
  item.unit_code = item_.unit_code;
  item.draw_command = item_.draw_command;
  item.classify = item_.classify;
  // Rebuilt from zero, so that a flag switched off in the dialog also loses its bit in a changed
  // item.
  item.match_flags = 0;
  for (int i = 0; i < 7; ++i)
    if (values_.flags[i]) item.match_flags |= kFlagBits[i];
  item.layer = values_.layer;
  item.color = values_.color;
  item.line_type = values_.line_type;
  item.width = values_.width;
  item.material = values_.material;
  item.group = values_.group;
  item.fill_color = values_.fill_color;
  item.fill_rgb = values_.fill_rgb;
  if (change) {
    master_.items[changed_item_] = item;
  } else {
    master_.items.push_back(item);
  }
  dialog_id_ = CTakeOffMasterDlg::kTemplateId;
  RequestOptionDialog();
}

// Returns to the item dialog whatever the result. A chosen row replaces the values but not the
// match flags; the fill is left alone, and the group is taken only if the list uses groups.
void CAddingMaster::OnAttributeListClosed(int result) {
  list_shown_ = false;
  const commands::layer::AttributeSetRecord* row = result == 1 ? list_->ChosenRecord() : nullptr;
  if (row) {
    values_.layer = row->layer;
    values_.color = row->color;
    values_.line_type = row->line_type;
    values_.width = row->width;
    values_.material = row->material;
    if (list_->list.use_group()) values_.group = row->group;
  }
  dialog_id_ = CTakeOffItemDlg::kTemplateId;
  RequestOptionDialog();
}

// Ends the figure pick begun in OnItemDialogClosed. A miss beeps and asks for the point again with
// pick_ still set; any other outcome leads back to the item dialog.
void CAddingMaster::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : this->view();
  if (result == 1 && pick_) {
    COrvaneApp* app = TheApp();
    command::CommandPicks* picks = v ? v->Picks() : nullptr;
    document::COrvaneDoc* doc = v ? v->Document() : document();
    int member = -1;
    const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
    const int index =
        picks && doc ? picks->PickEntity(command::ShownPointOfDrawing(*v, {p.x, p.y}), &member) : -1;
    // A missing view, pick service or drawing gives index -1 above, so the first test also guards
    // the use of doc in the second.
    if (index < 0 || index >= doc->used_count()) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    const geometry::PrimitiveRecord* head = doc->RecordAt(index);
    values_.layer = head->bytes[2];
    values_.group = head->group();
    const geometry::PrimitiveRecord* source = head;
    // Layer and group come from the head record, the other attributes from the member that was
    // hit. With index 40 and member 3 in a package, records 40 and 43 are read.
    if (head->type() == geometry::OBJ_PACKAGE && member > 0 && index + member < doc->used_count())
      source = head + member;
    values_.color = source->color();
    values_.line_type = source->ltype();
    values_.width = source->width();
    values_.material = source->material();
    std::uint8_t fill = 0;
    std::uint32_t rgb = 0;
    // The count is the number of records from source to the end of the used ones: with 100 in use
    // and source at 43, it is 57.
    geometry::GetRecordFill(source, doc->used_count() - static_cast<int>(source - doc->records()),
                            &fill, &rgb);
    values_.fill_color = fill;
    values_.fill_rgb = static_cast<int>(rgb);
  }
  pick_ = 0;
  dialog_id_ = CTakeOffItemDlg::kTemplateId;
  RequestOptionDialog();
}

int CAddingMaster::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : document();
  // What is selected counts, not the result code: a selection is changed even if the input ended
  // otherwise. With nothing selected, result 2 goes back to the master window and any other result
  // asks again.
  if (doc && doc->CountSelected() > 0) {
    if (view) {
      // ApplyAttributes works on document(), so the command must first move to the drawing in
      // which the selection was made.
      SetView(view);
      SetDocument(doc);
    }
    ApplyAttributes();
    COrvaneApp* app = TheApp();
    if (app && app->settings.KeepSel) {
      End();
    } else {
      RequestSelection();
    }
    return 0;
  }
  if (result == 2) {
    dialog_id_ = CTakeOffMasterDlg::kTemplateId;
    RequestOptionDialog();
  } else {
    RequestSelection();
  }
  return 0;
}

void CAddingMaster::ApplyAttributes() {
  document::COrvaneDoc* doc = document();
  COrvaneApp* app = TheApp();
  if (!doc) return;
  const bool highlight = app && app->settings.HighLight;
  const bool keep = app && app->settings.KeepSel == 1;
  doc->DrawSelection(highlight ? 1 : 0, 0, 0, 0);
  // The undo step must be open, and the selection cloned into it, before the first record changes.
  // If cloning fails the user is told and the undo data is cleared, but the change still goes
  // ahead.
  doc->BeginUndoStep();
  if (doc->CloneSelectionForEdit() < 0) {
    platform::ShowMessage(kMessageUndoLost, platform::kMbOk);
    doc->ClearUndo();
  }
  int layer = values_.layer, group = values_.group;
  // With the two settings on, the target moves to a free group or layer found from the chosen
  // number. Group 0 is accepted as free, layer 0 is not; if none is found, the chosen number
  // stands.
  if (group_cont_) {
    const int free = doc->GetFreeGroup(group);
    if (free >= 0) group = free;
  }
  if (layer_cont_) {
    const int free = doc->GetFreeLayer(layer);
    if (free > 0) layer = free;
  }
  // Reordered from the flags' order to the one SetRecordAttributes takes: material (flag 6) comes
  // before group (flag 4) here, and the values in v must follow the same order.
  const int on[geometry::kAttrCount] = {values_.flags[0], values_.flags[1], values_.flags[2],
                                        values_.flags[3], values_.flags[6], values_.flags[4]};
  const int v[geometry::kAttrCount] = {layer, values_.color, values_.line_type, values_.width,
                                       values_.material, group};
  // Records and count are read after the cloning, so the walk covers the records as the cloning
  // left them.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    geometry::PrimitiveRecord* head = doc->RecordAt(p.index);
    // Selected primitives on a hidden layer are left unchanged.
    if (!(head->flag() & geometry::kFlagSelected) || doc->IsLayerHidden(head->layer())) continue;
    geometry::SetRecordAttributes(head, p.count, on, v);
    // The fill has no slot in the arrays above, so its flag 5 is handled by a call of its own.
    if (values_.flags[5])
      geometry::SetRecordFill(head, p.count, 1, static_cast<std::uint8_t>(values_.fill_color),
                              static_cast<std::uint32_t>(values_.fill_rgb));
  }
  // Not redrawn if the primitives have just been moved to a hidden layer.
  if (!(values_.flags[0] && doc->IsLayerHidden(layer))) doc->DrawSelection(keep && highlight, 1, 0, 0);
  if (!keep) doc->SelectAll(0, 1, 1);
  doc->SetModifiedFlag(true);
}

// Selects everything, strips the selected flag from what does not match, and lets the drawing
// highlight the rest while the message is open. The selection is empty afterwards, so one made
// earlier is lost.
void CAddingMaster::ShowMatches(const TakeOffMasterItem& item) {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  doc->SelectAll(1, 0, 0);
  // Narrowed by the item's attributes alone, whatever its count kind.
  TakeOffMasterItem by_attributes = item;
  int found = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    geometry::PrimitiveRecord* head = doc->RecordAt(p.index);
    if (!(head->flag() & geometry::kFlagSelected)) continue;
    PrimitiveAttributes a;
    // Takes the lowest count kind the primitive's type allows, so that the kind cannot be what
    // rejects it. Allowed bits 110 in binary give kind 2; no bits leave 0, and the primitive is
    // dropped.
    by_attributes.count_kind = 0;
    for (int kind = 1; kind <= 3 && !by_attributes.count_kind; ++kind)
      if (AllowedCountKinds(head->type()) & (1 << (kind - 1))) by_attributes.count_kind = kind;
    if (by_attributes.count_kind && GetPrimitiveAttributes(head, p.count, &a) &&
        MatchPrimitive(by_attributes, head, p.count)) {
      ++found;
    } else {
      head->bytes[1] &= static_cast<std::uint8_t>(~geometry::kFlagSelected);
    }
  }
  if (found == 0) {
    platform::UserServices().MessageBox("該当する図形はありません.", "", platform::kMbOk);
  } else {
    doc->DrawSelection(1, 1, 0, 0);
    platform::ShowMessage(kMessageConfirm, platform::kMbOk);
    doc->DrawSelection(0, 1, 0, 0);
  }
  doc->SelectAll(0, 1, 1);
}

void CAddingMaster::DrawWithItem(const TakeOffMasterItem& item) {
  COrvaneApp* app = TheApp();
  document::COrvaneDoc* doc = document();
  // Checked before anything is touched: if the item's command does not exist, the drawing's
  // current attributes stay as they were and the window returns.
  if (!app || !doc || !app->GetCommandById(item.draw_command)) {
    platform::ErrorBeep();
    dialog_id_ = CTakeOffMasterDlg::kTemplateId;
    RequestOptionDialog();
    return;
  }
  document::CurrentAttributes& current = doc->current_attributes();
  // Only attributes the item matches by are set; the others keep the drawing's current values. The
  // RGB value is taken over only when the fill colour is the one that stands for RGB.
  const std::uint32_t f = item.match_flags;
  if (f & kMatchLayer) current.layer = static_cast<std::uint16_t>(item.layer);
  if (f & kMatchColor) current.color = static_cast<std::uint8_t>(item.color);
  if (f & kMatchLineType) current.ltype = static_cast<std::uint8_t>(item.line_type);
  if (f & kMatchWidth) current.width = static_cast<std::uint8_t>(item.width);
  if (f & kMatchGroup) current.group = static_cast<std::uint16_t>(item.group);
  if (f & kMatchFill) {
    current.fillcolor = static_cast<std::uint8_t>(item.fill_color);
    if (item.fill_color == kRgbFillColor) current.fillrgb = static_cast<std::uint32_t>(item.fill_rgb);
  }
  if (f & kMatchMaterial) current.material = static_cast<std::uint8_t>(item.material & 0xFF);
  SaveMasters();
  doc->SetModifiedFlag(true);
  CallCommand(item.draw_command, 0, 0);
}

void CAddingMaster::ImportFromMpzFile(const std::string& utf8_path) {
  COrvaneApp* app = TheApp();
  if (!app || !document() || utf8_path.empty()) return;
  const std::filesystem::path path(utf8_path);
  std::error_code error;
  // The form with an error code does not throw; a path that cannot be examined is treated like one
  // that does not exist, and the import ends without a message.
  if (!std::filesystem::exists(path, error)) return;
  fileio::DrawingDocuments& documents = app->drawing_documents();
  if (fileio::OpenedDrawing* open = documents.FindUserDrawing(path)) {
    // A drawing the user has open is read where it is and stays open.
    if (open->doc && open->doc.get() != document()) AppendStoredItems(*open->doc, &master_.items);
    return;
  }
  fileio::OpenedDrawing* opened = nullptr;
  {
    // Hidden and quiet: no dialogs, no recent-file entry, no text styles
    // merged into the application's.
    const fileio::QuietOpen quiet;
    opened = documents.OpenDocumentByPath(path, false, false, false, 0);
  }
  if (!opened || !opened->doc) {
    platform::ShowMessage(kMessageReadFailed, platform::kMbOk);
    return;
  }
  document::COrvaneDoc* other = opened->doc.get();
  if (other == document()) return;
  other->Compact();
  // The items are first collected in a list held here, so that they remain at hand once the
  // drawing opened for this purpose has been closed.
  TakeOffMasterItemArray read;
  AppendStoredItems(*other, &read);
  documents.CloseDrawing(other);
  for (TakeOffMasterItem& item : read) master_.items.push_back(std::move(item));
}

void RegisterTakeOffCommands() {
  RegisterCommandClass("ADMASTER", [] { return std::make_unique<CAddingMaster>(); });
  RegisterCommandClass("ADCOUNT", [] { return std::make_unique<CAddingCount>(); });
}

}  // namespace analysis::takeoff
