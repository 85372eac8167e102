/*
 * Turns a status pane click into a modeless picker, and the user's answer into a change of the
 * drawing. StatusPickers::Open builds a dialog from the document's current values; the dialog
 * copies what it lists, creates its window and, on OK, leaves the choice in its result fields. Its
 * report reaches SendNotify, which takes the dialog out of its slot and hands it to Apply only
 * when the answer was OK. The dialogs themselves only read the document. PickerKind is the common
 * index into the templates, the messages and the slots, so all of them must keep the enum's order.
 */
#include "app/attribute_pickers.h"

#include <cmath>
#include <cstring>

#include "app/status_panes.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "platform/cp932.h"

namespace app {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using ui::DialogTemplate;

ControlDecl List(int id, int width, int height) {
  ControlDecl control;
  control.kind = ControlKind::ListBox;
  control.id = id;
  control.width = width;
  control.height = height;
  return control;
}

ControlDecl Entry(int id, int width) {
  ControlDecl control;
  control.kind = ControlKind::Edit;
  control.id = id;
  control.width = width;
  control.max_chars = 127;
  return control;
}

// Indexed by PickerKind, so the rows follow the enum and not the ids: the group entry sits between
// the two entry-scale pickers. Each row needs at least one control, because PickerControl reads
// the first one without checking.
const DialogTemplate kTemplates[kPickerKindCount] = {
    {kLayerPickerTemplate, "ﾚｲﾔ", {List(kLayerPickerList, 24, 14)}},
    {kColorPickerTemplate, "ｶﾗｰ", {List(kColorPickerList, 16, 14)}},
    {kLineTypePickerTemplate, "線種", {List(kLineTypePickerList, 16, 14)}},
    {kWidthPickerTemplate, "線幅", {List(kWidthPickerList, 14, 14)}},
    {kEntryScalePickerTemplate, "記入縮尺", {List(kEntryScalePickerList, 10, 14)}},
    {kGroupEntryTemplate, "ｸﾞﾙｰﾌﾟ", {Entry(kGroupEntryEdit, 10)}},
    {kEntryScaleEntryTemplate, "記入縮尺", {Entry(kEntryScaleEntryEdit, 10)}},
    {kMaterialPickerTemplate, "材質", {List(kMaterialPickerList, 30, 14)}},
};

// Indexed by PickerKind as well. Positions 4 and 6 hold the same message, so a message alone does
// not identify an entry-scale picker; SendNotify has to look at the windows to tell them apart.
constexpr unsigned kNotifyMessages[kPickerKindCount] = {
    kNotifyLayerPicked,      kNotifyColorPicked, kNotifyLineTypePicked,
    kNotifyWidthPicked,      kNotifyEntryScalePicked, kNotifyGroupPicked,
    kNotifyEntryScalePicked, kNotifyMaterialPicked};

// Always returns kAttributeTableSize entries, default ones when the document has no table, so the
// pickers can index the copy by attribute number without a null check. A table that is given must
// hold at least that many entries.
std::vector<document::AttributeEntry> CopyTable(const document::AttributeEntry* table) {
  if (!table) return std::vector<document::AttributeEntry>(document::kAttributeTableSize);
  return {table, table + document::kAttributeTableSize};
}

// The list item to preselect: the index when the list has it, else none.
int ClampedIndex(int index, int count) { return index >= 0 && index < count ? index : -1; }

}  // namespace

const ui::DialogTemplate& PickerTemplate(PickerKind kind) {
  return kTemplates[static_cast<int>(kind)];
}

unsigned PickerNotifyMessage(PickerKind kind) { return kNotifyMessages[static_cast<int>(kind)]; }

int PickerControl(PickerKind kind) { return PickerTemplate(kind).controls.front().id; }

// Works by exclusion: a kind added to the enum counts as filling the client area unless it is
// named here.
bool PickerControlFillsClient(PickerKind kind) {
  return kind != PickerKind::Layer && kind != PickerKind::Color && kind != PickerKind::Material;
}

// --- The pickers.

CAttributePickerDlg::CAttributePickerDlg(PickerKind kind, document::COrvaneDoc* doc,
                                         int anchor_x, int anchor_y)
    : ui::CCommandDialog(PickerTemplate(kind)),
      kind_(kind),
      doc_(doc),
      anchor_x_(anchor_x),
      anchor_y_(anchor_y) {}

CAttributePickerDlg::~CAttributePickerDlg() = default;

void CAttributePickerDlg::CreatePicker() { Create(nullptr); }

// Does nothing without a host application, or when this dialog is already the current one.
void CAttributePickerDlg::MakeCurrent() {
  ui::CommandDialogApp* app = ui::CommandDialogHostApp();
  if (app && app->CurrentOptionDialog() != this) app->SetCurrentOptionDialog(this);
}

// Nothing is loaded when save is false, because the list pickers fill their control in
// OnInitDialog. The two text entries override this method and so never reach StoreResult.
bool CAttributePickerDlg::ExchangeData(bool save) {
  if (save) StoreResult();
  return true;
}

void CAttributePickerDlg::OnOK() {
  MakeCurrent();
  ui::CCommandDialog::OnOK();
}

void CAttributePickerDlg::OnCancel() {
  MakeCurrent();
  ui::CCommandDialog::OnCancel();
}

CLayerPickerDlg::CLayerPickerDlg(document::COrvaneDoc* doc, int current_layer, int anchor_x,
                                 int anchor_y)
    : CAttributePickerDlg(PickerKind::Layer, doc, anchor_x, anchor_y),
      table_(CopyTable(doc->layer_table())),
      current_(current_layer) {
  // Called from the derived constructor's body, where virtual calls already reach this class's
  // OnInitDialog. From the base constructor they would not, and table_ would not exist yet.
  CreatePicker();
}

// The table is indexed by layer number and entry 0 is not listed, so row r shows layer r + 1. The
// names are converted from CP932 to UTF-8 for the list.
void CLayerPickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (int layer = 1; layer <= 255; ++layer) {
    items.push_back(LayerPickerText(layer, platform::Cp932ToUtf8(table_[layer].name())));
  }
  SetItems(kLayerPickerList, std::move(items));
  // Number to row: layer 7 selects row 6 and layer 255 row 254, while 0 or 256 gives -1, which
  // selects nothing.
  SetSelection(kLayerPickerList, ClampedIndex(current_ - 1, 255));
}

// Row back to number, the inverse of the preselection. A selection of -1 becomes 0, which Apply
// ignores because layers start at 1.
void CLayerPickerDlg::StoreResult() { result_number = Selection(kLayerPickerList) + 1; }

CColorPickerDlg::CColorPickerDlg(document::COrvaneDoc* doc, int current_color, int anchor_x,
                                 int anchor_y)
    : CAttributePickerDlg(PickerKind::Color, doc, anchor_x, anchor_y),
      table_(CopyTable(doc->color_table())),
      current_(current_color) {
  CreatePicker();
}

// Reads the copy taken at opening, so later changes to the drawing's colours do not show here.
// Numbers outside the table give 0.
std::uint32_t CColorPickerDlg::color_value(int number) const {
  if (number < 0 || number >= document::kAttributeTableSize) return 0;
  return table_[number].Get<std::uint32_t>(document::color_entry::kColor);
}

void CColorPickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  // The row text is only the number; the colour itself is available through color_value.
  for (int color = 1; color <= 252; ++color) items.push_back(NumberPrefix(color));
  SetItems(kColorPickerList, std::move(items));
  SetSelection(kColorPickerList, ClampedIndex(current_ - 1, 252));
}

void CColorPickerDlg::StoreResult() { result_number = Selection(kColorPickerList) + 1; }

CLineTypePickerDlg::CLineTypePickerDlg(document::COrvaneDoc* doc, int current_ltype,
                                       int anchor_x, int anchor_y)
    : CAttributePickerDlg(PickerKind::LineType, doc, anchor_x, anchor_y),
      table_(CopyTable(doc->ltype_table())),
      current_(current_ltype) {
  CreatePicker();
}

// Returns -1 for a number outside the table, since 0 is already a valid kind.
int CLineTypePickerDlg::pattern_kind(int number) const {
  if (number < 0 || number >= document::kAttributeTableSize) return -1;
  return table_[number].Get<std::int16_t>(document::ltype_entry::kClass);
}

void CLineTypePickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (int ltype = 1; ltype <= 32; ++ltype) items.push_back(NumberPrefix(ltype));
  SetItems(kLineTypePickerList, std::move(items));
  SetSelection(kLineTypePickerList, ClampedIndex(current_ - 1, 32));
}

void CLineTypePickerDlg::StoreResult() { result_number = Selection(kLineTypePickerList) + 1; }

CWidthPickerDlg::CWidthPickerDlg(document::COrvaneDoc* doc, int current_width, int anchor_x,
                                 int anchor_y)
    : CAttributePickerDlg(PickerKind::Width, doc, anchor_x, anchor_y),
      table_(CopyTable(doc->width_table())),
      current_(current_width) {
  CreatePicker();
}

void CWidthPickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  // Entry 0 of the table is skipped here too; each row combines the width's number with the pen
  // width stored in the copied entry.
  for (int width = 1; width <= 16; ++width) {
    items.push_back(WidthPickerText(
        width, table_[width].Get<std::uint16_t>(document::width_entry::kPenWidth)));
  }
  SetItems(kWidthPickerList, std::move(items));
  SetSelection(kWidthPickerList, ClampedIndex(current_ - 1, 16));
}

void CWidthPickerDlg::StoreResult() { result_number = Selection(kWidthPickerList) + 1; }

CMaterialPickerDlg::CMaterialPickerDlg(document::COrvaneDoc* doc, std::vector<std::string> names,
                                       int current_material, int anchor_x, int anchor_y)
    : CAttributePickerDlg(PickerKind::Material, doc, anchor_x, anchor_y),
      names_(std::move(names)),
      current_(current_material) {
  // Pads a short list with empty names and cuts a long one, so OnInitDialog can index every
  // material up to 200. This has to happen before CreatePicker, which fills the list.
  names_.resize(kPickerMaterialCount);
  CreatePicker();
}

void CMaterialPickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (int material = 0; material < kPickerMaterialCount; ++material) {
    items.push_back(MaterialPickerText(material, platform::Cp932ToUtf8(names_[material])));
  }
  SetItems(kMaterialPickerList, std::move(items));
  // Materials count from 0, so the number is the row itself, without the shift by one that the
  // layer, colour, line type and width pickers need.
  SetSelection(kMaterialPickerList, ClampedIndex(current_, kPickerMaterialCount));
}

void CMaterialPickerDlg::StoreResult() { result_number = Selection(kMaterialPickerList); }

CEntryScalePickerDlg::CEntryScalePickerDlg(document::COrvaneDoc* doc, double entry_factor,
                                           int anchor_x, int anchor_y)
    : CAttributePickerDlg(PickerKind::EntryScaleList, doc, anchor_x, anchor_y),
      drawing_scale_(doc->page_settings().drawing_scale),
      factor_(entry_factor) {
  // Until OK replaces it, the result is the factor the picker was opened with, not the field's
  // default of 1.0.
  result_factor = factor_;
  CreatePicker();
}

void CEntryScalePickerDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (int denominator : EntryScaleDenominators()) items.push_back(std::to_string(denominator));
  SetItems(kEntryScalePickerList, std::move(items));
  SetSelection(kEntryScalePickerList, EntryScalePreselection(drawing_scale_, factor_));
}

// Here result_number is a row of the denominator list, not a denominator. Apply uses only
// result_factor, which is worked out from that row and the drawing scale read at opening.
void CEntryScalePickerDlg::StoreResult() {
  result_number = Selection(kEntryScalePickerList);
  result_factor = EntryScaleFactorForItem(result_number, drawing_scale_, factor_);
}

CEntryScaleEntryDlg::CEntryScaleEntryDlg(document::COrvaneDoc* doc, double entry_factor,
                                         int anchor_x, int anchor_y)
    : CAttributePickerDlg(PickerKind::EntryScaleEntry, doc, anchor_x, anchor_y),
      drawing_scale_(doc->page_settings().drawing_scale),
      factor_(entry_factor) {
  // The text has to be ready before the window is created, because the edit is filled from
  // result_text.
  result_text = EntryScaleEntryText(drawing_scale_, factor_);
  CreatePicker();
}

// Only moves the text between the edit and result_text. It is not checked here: any text lets OK
// through, and Apply parses it later.
bool CEntryScaleEntryDlg::ExchangeData(bool save) {
  ExchangeText(save, kEntryScaleEntryEdit, &result_text);
  return true;
}

CGroupEntryDlg::CGroupEntryDlg(document::COrvaneDoc* doc, int current_group, int anchor_x,
                               int anchor_y)
    : CAttributePickerDlg(PickerKind::GroupEntry, doc, anchor_x, anchor_y),
      current_(current_group) {
  result_text = std::to_string(current_);
  CreatePicker();
}

// As with the entry-scale text, the raw string is kept, so forms such as "*" survive until Apply
// parses them.
bool CGroupEntryDlg::ExchangeData(bool save) {
  ExchangeText(save, kGroupEntryEdit, &result_text);
  return true;
}

std::vector<std::string> MaterialNames(const document::COrvaneDoc& doc) {
  // Each material record begins with its 32-bit kind, then a 32-byte name.
  const document::RenderTables& tables = doc.reference_expansion().tables;
  std::vector<std::string> names;
  for (int material = 0; material < kPickerMaterialCount; ++material) {
    const char* name = reinterpret_cast<const char*>(tables.material(material) + 4);
    // The length is capped at 32 because a name that fills its field has no terminator; strnlen
    // then stops at the field's end instead of running on into the record.
    names.emplace_back(name, strnlen(name, 32));
  }
  return names;
}

// --- Applying a choice.

void SetEntryScaleFactor(document::COrvaneDoc& doc, double factor, PickerHost* host) {
  document::PageSettings& page = doc.page_settings();
  // An equal factor leaves the grids alone.
  if (factor == page.annotation_ratio) return;
  // The host may be null: the scale still changes, just without the grid calls. The erase must
  // come before SetAnnotationScale, while the drawing still has the scale the grids were drawn
  // with.
  if (host) host->ShowGrids(&doc, false);
  SetAnnotationScale(doc, factor);
  if (host) host->ShowGrids(&doc, true);
}

// The host is kept by reference, so it must outlive every call made on this object.
StatusPickers::StatusPickers(PickerHost& host) : host_(host) {}

// Closes the windows while this object is still whole, since each open picker holds it as
// notify_window.
StatusPickers::~StatusPickers() {
  for (int kind = 0; kind < kPickerKindCount; ++kind) Close(static_cast<PickerKind>(kind));
}

// Empties the slot first, so picker(kind) is already null while the window goes down. The caller
// becomes the owner and the dialog object stays readable after its window is gone. A picker that
// has reported has no window left, and an empty slot gives null.
std::unique_ptr<CAttributePickerDlg> StatusPickers::Take(PickerKind kind) {
  std::unique_ptr<CAttributePickerDlg> picker = std::move(pickers_[static_cast<int>(kind)]);
  if (picker && picker->window_exists()) {
    picker->ShowWindow(false);
    picker->DestroyWindow();
  }
  return picker;
}

void StatusPickers::Close(PickerKind kind) {
  // The dialog's destructor clears the application's reference to it when
  // it is still the current option dialog.
  Take(kind).reset();
}

// The old picker of this kind is closed before any check, so a call that returns null still leaves
// that kind closed. The returned pointer stays owned by the slot and is valid only until that
// picker is closed, replaced or has reported.
CAttributePickerDlg* StatusPickers::Open(PickerKind kind, int anchor_x, int anchor_y) {
  Close(kind);
  document::COrvaneDoc* doc = host_.ActiveDocument();
  if (!doc) return nullptr;
  const bool entry_scale =
      kind == PickerKind::EntryScaleList || kind == PickerKind::EntryScaleEntry;
  if (entry_scale && host_.EntryScaleLocked()) return nullptr;
  const document::CurrentAttributes& current = doc->current_attributes();
  const double factor = doc->page_settings().annotation_ratio;
  std::unique_ptr<CAttributePickerDlg> picker;
  // Every case has to set picker, because it is dereferenced right after the switch; a new kind
  // needs a case here.
  switch (kind) {
    case PickerKind::Layer:
      picker = std::make_unique<CLayerPickerDlg>(doc, current.layer, anchor_x, anchor_y);
      break;
    case PickerKind::Color:
      picker = std::make_unique<CColorPickerDlg>(doc, current.color, anchor_x, anchor_y);
      break;
    case PickerKind::LineType:
      picker = std::make_unique<CLineTypePickerDlg>(doc, current.ltype, anchor_x, anchor_y);
      break;
    case PickerKind::Width:
      picker = std::make_unique<CWidthPickerDlg>(doc, current.width, anchor_x, anchor_y);
      break;
    case PickerKind::EntryScaleList:
      picker = std::make_unique<CEntryScalePickerDlg>(doc, factor, anchor_x, anchor_y);
      break;
    case PickerKind::GroupEntry:
      picker = std::make_unique<CGroupEntryDlg>(doc, current.group, anchor_x, anchor_y);
      break;
    case PickerKind::EntryScaleEntry:
      picker = std::make_unique<CEntryScaleEntryDlg>(doc, factor, anchor_x, anchor_y);
      break;
    case PickerKind::Material:
      picker = std::make_unique<CMaterialPickerDlg>(doc, MaterialNames(*doc), current.material,
                                                    anchor_x, anchor_y);
      break;
  }
  // The report target is set before the window is shown, so the user cannot answer a picker that
  // has nowhere to report.
  picker->notify_window = this;
  picker->notify_message = PickerNotifyMessage(kind);
  picker->ShowWindow(true);
  // Taken before the move, which leaves the local pointer null. The slot is filled before on_shown
  // runs, so the callback can already find the dialog through picker(kind).
  CAttributePickerDlg* shown = picker.get();
  pickers_[static_cast<int>(kind)] = std::move(picker);
  if (on_shown) on_shown(*shown);
  return shown;
}

bool StatusPickers::TakeNextFreeGroup() {
  document::COrvaneDoc* doc = host_.ActiveDocument();
  if (!doc) return false;
  const int group = doc->GetFreeGroup(doc->current_attributes().group);
  // The group is stored in 16 bits: 65536 would wrap to 0, so anything outside 0-65535 is refused
  // and the current group stays as it is.
  if (group < 0 || group > 65535) return false;
  doc->current_attributes().group = static_cast<std::uint16_t>(group);
  host_.AttributesChanged(doc);
  return true;
}

bool StatusPickers::ResetEntryScale() {
  document::COrvaneDoc* doc = host_.ActiveDocument();
  if (!doc || host_.EntryScaleLocked()) return false;
  // Returns early when the factor is already 1.0; the panes are still told to repaint and the call
  // still reports success.
  SetEntryScaleFactor(*doc, 1.0, &host_);
  host_.AttributesChanged(doc);
  return true;
}

void StatusPickers::SendNotify(unsigned message, long wparam, long /*lparam*/) {
  PickerKind kind;
  switch (message) {
    case kNotifyLayerPicked: kind = PickerKind::Layer; break;
    case kNotifyColorPicked: kind = PickerKind::Color; break;
    case kNotifyLineTypePicked: kind = PickerKind::LineType; break;
    case kNotifyWidthPicked: kind = PickerKind::Width; break;
    case kNotifyGroupPicked: kind = PickerKind::GroupEntry; break;
    case kNotifyMaterialPicked: kind = PickerKind::Material; break;
    case kNotifyEntryScalePicked: {
      // Both entry-scale pickers report with this message; the one that
      // reported has already lost its window. The list wins when neither
      // tells them apart.
      CAttributePickerDlg* list = picker(PickerKind::EntryScaleList);
      CAttributePickerDlg* entry = picker(PickerKind::EntryScaleEntry);
      // The entry is taken as the reporter only if its window is gone and the list's is not. With
      // both windows gone this is false and the list is chosen; with no list open, the next
      // statement picks the entry regardless.
      const bool entry_reported =
          entry && !entry->window_exists() && !(list && !list->window_exists());
      kind = (list && !entry_reported) ? PickerKind::EntryScaleList
                                       : PickerKind::EntryScaleEntry;
      break;
    }
    default:
      return;
  }
  // The picker leaves its slot on Cancel as well as on OK. The local pointer keeps it alive while
  // Apply reads its results and deletes it when this method returns.
  std::unique_ptr<CAttributePickerDlg> reported = Take(kind);
  if (kind == PickerKind::EntryScaleList || kind == PickerKind::EntryScaleEntry) {
    // Both pickers show the same value, so an answer in one also closes the other. The one that
    // reported is already out of its slot, and closing an empty slot does nothing.
    Close(PickerKind::EntryScaleList);
    Close(PickerKind::EntryScaleEntry);
  }
  if (!reported || wparam != 1) return;
  Apply(*reported, kind);
}

void StatusPickers::Apply(CAttributePickerDlg& picker, PickerKind kind) {
  // The target is the drawing the picker was opened for, which need not be the active one now. The
  // pointer must not be dereferenced until IsDocumentOpen has confirmed it.
  document::COrvaneDoc* doc = picker.document();
  // The drawing may have closed while the picker was open.
  if (!doc || !host_.IsDocumentOpen(doc)) return;
  document::CurrentAttributes& current = doc->current_attributes();
  // The cases below repeat each list's own range, so a missing choice (0, or -1 for materials)
  // leaves the attribute unchanged. The ranges also keep the casts lossless: 252 and 200 both fit
  // in 8 bits.
  const int number = picker.result_number;
  switch (kind) {
    case PickerKind::Layer:
      if (number >= 1 && number <= 255) current.layer = static_cast<std::uint16_t>(number);
      break;
    case PickerKind::Color:
      if (number >= 1 && number <= 252) current.color = static_cast<std::uint8_t>(number);
      break;
    case PickerKind::LineType:
      if (number >= 1 && number <= 32) current.ltype = static_cast<std::uint8_t>(number);
      break;
    case PickerKind::Width:
      if (number >= 1 && number <= 16) current.width = static_cast<std::uint8_t>(number);
      break;
    case PickerKind::Material:
      if (number >= 0 && number < kPickerMaterialCount) {
        current.material = static_cast<std::uint8_t>(number);
      }
      break;
    case PickerKind::EntryScaleList:
      // This factor was fixed at OK from the drawing scale read at opening, whereas the typed
      // denominator below is parsed against the drawing's scale at this moment.
      SetEntryScaleFactor(*doc, picker.result_factor, &host_);
      break;
    case PickerKind::EntryScaleEntry:
      if (auto factor = ParseEntryScaleEntry(picker.result_text,
                                             doc->page_settings().drawing_scale)) {
        SetEntryScaleFactor(*doc, *factor, &host_);
      }
      break;
    case PickerKind::GroupEntry:
      // The parser gets the free-group search as a callback, so it can resolve the "*" forms
      // against this drawing. When it returns nothing, the current group stays.
      if (auto group = ParseGroupEntry(picker.result_text,
                                       [doc](int start) { return doc->GetFreeGroup(start); })) {
        current.group = static_cast<std::uint16_t>(*group);
      }
      break;
  }
  // Reached for every kind, even when the choice was out of range or did not parse, so the panes
  // are repainted after each confirmed picker whose drawing is still open.
  host_.AttributesChanged(doc);
}

}  // namespace app
