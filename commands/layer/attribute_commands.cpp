/*
 * Implements the commands that edit the current attributes, the attribute tables, the saved
 * attribute sets and the attributes of selected primitives. Most follow one path: Start keeps the
 * document and requests the dialog, ShowOptionDialog copies the document's state into it, and
 * OptionDialogClosed copies the result back when the result is 1 and then ends the command.
 * CAttribActive and CAtrChg also take picks from a view and can return to their dialog or to
 * picking. CAttribSet and CAttribList are separate commands that pass values to each other through
 * one shared handover object.
 */
#include "commands/layer/attribute_commands.h"

#include <algorithm>
#include <cstring>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "commands/layer/attribute_import.h"
#include "commands/layer/layer_commands.h"
#include "commands/layer/layer_isolation.h"
#include "commands/layer/layer_preview_window.h"
#include "commands/layer/layer_states.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "document/view_redraw.h"
#include "fileio/drawing_documents.h"
#include "geometry/primitive_record.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "platform/messages.h"

namespace commands::layer {
namespace {

using document::COrvaneDoc;

// Does nothing while there is no application or no frame.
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
  // Sets only the document and a copy of its tables; each caller still has to assign the values
  // before it creates the dialog.
  boxes.document = &doc;
  boxes.tables = AttributeBoxTables::FromDocument(doc);
}

}  // namespace

AttributeSetHandover& TheAttributeSetHandover() {
  // One object lives for the whole program, so the values outlast the command that stored them and
  // are there when the other command starts.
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

// The casts keep only the low bits, so values should be in range already: group 70000 would be
// stored as 4464, and colour 256 as 0.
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
  // An index outside the used records gives the default attributes with the caller's fill RGB
  // value.
  if (index < 0 || index >= doc.used_count()) return v;
  const geometry::PrimitiveRecord& record = doc.records()[index];
  // Only the low 12 bits are taken as the layer number: 0x1005 gives 5.
  v.layer = record.layer() & 0xFFF;
  v.group = record.group();
  const bool package = record.type() == geometry::OBJ_PACKAGE;
  // A package supplies its own layer and group, but colour, line type, width and material come
  // from the given member. Without a valid member the package's own record is used.
  const int source = package && member >= 0 && member < doc.used_count() ? member : index;
  const geometry::PrimitiveRecord& values = doc.records()[source];
  v.color = values.color();
  v.line_type = values.ltype();
  v.width = values.width();
  v.material = values.material();
  v.fill_color = 0;
  const bool fillable = record.type() == geometry::OBJ_CIRCLE || record.type() == geometry::OBJ_POLYLINE;
  // Only a circle or polyline with bit 0 of byte 17 set is asked for its fill; anything else
  // reports fill 0.
  if (!package && fillable && (record.bytes[17] & 0x01)) {
    std::uint8_t fill = 0;
    // Starts from the caller's value, so that value stands if the lookup does not write one.
    std::uint32_t rgb = fill_rgb;
    // The count passed is the number of records from this one to the end: index 10 of 12 used
    // records gives 2.
    geometry::GetRecordFill(&record, doc.used_count() - index, &fill, &rgb);
    v.fill_color = fill;
    v.fill_rgb = rgb;
  }
  return v;
}

// --- ATRBSET.

int CAttribSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  // The dialog is created once per command object and reused, so its last fill RGB value is still
  // there at the next opening.
  if (!dialog_) dialog_ = std::make_unique<CAttribSetDlg>();
  RequestOptionDialog();
  return 0;
}

int CAttribSet::ShowOptionDialog() {
  if (!doc_) return 0;
  FillBoxes(dialog_->boxes, *doc_);
  AttributeSetHandover& handover = TheAttributeSetHandover();
  if (handover.pending) {
    // Back from the attribute list: the values the dialog had, or the row
    // chosen there; the fill RGB value stays the dialog's own.
    handover.pending = false;
    // Saved first, because the next assignment replaces the whole set, including the RGB value.
    const std::uint32_t fill_rgb = dialog_->boxes.values.fill_rgb;
    dialog_->boxes.values = handover.values;
    dialog_->boxes.values.fill_rgb = fill_rgb;
  } else {
    dialog_->boxes.values = ValuesOf(doc_->current_attributes());
  }
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

// A result of 1 has two meanings here: go to the attribute list, or accept the values. Only
// accepting writes to the document; any other result just ends the command.
int CAttribSet::OptionDialogClosed(int result) {
  if (result == 1 && doc_) {
    if (dialog_->attribute_list) {
      AttributeSetHandover& handover = TheAttributeSetHandover();
      handover.values = dialog_->values();
      // While this flag is set, the list command writes a chosen row into the handover and not
      // into the document.
      handover.pending = true;
      // This command ends before the list command is posted, so the two do not overlap.
      End();
      PostFrameCommand(kAtrbListId);
      return 0;
    }
    WriteValues(dialog_->values(), &doc_->current_attributes());
    doc_->SetModifiedFlag();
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
    // Forgets any earlier pick, so the dialog cannot open on a primitive from a previous run.
    picked_ = member_ = -1;
    BeginStep();
  }
  return 0;
}

// Each round initialises the request again, since OnPoint reads the button, key and cursor from
// this same member.
void CAttribActive::BeginStep() {
  InitInputRequest(&request_);
  request_.input_kind = command::kKindReferencePoint;
  request_.prompt = command::PromptText(47000);
  StartInput(&request_);
}

void CAttribActive::OnPoint(command::CommandView* view) {
  // Button 2 or key 27 ends the command. Any other input that is not button 1 in a view simply
  // asks again, and so does a click that hits nothing, after a beep.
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
  // The click may land in a view of another drawing, so the target follows the view.
  target_ = view->Document();
  picked_ = picked;
  // With no member given, a picked package shows the attributes of its own record.
  member_ = -1;
  RequestOptionDialog();
}

int CAttribActive::ShowOptionDialog() {
  if (!target_) return 0;
  FillBoxes(dialog_->boxes, *target_);
  // The dialog's previous fill RGB value is passed in, so it survives when the picked primitive
  // has no fill.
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
    // The active command document takes precedence over the picked one, so attributes read in one
    // drawing can become current in another.
    if (COrvaneApp* app = TheApp(); app && app->ActiveCommandDocument()) target = app->ActiveCommandDocument();
    if (target) {
      WriteValues(dialog_->values(), &target->current_attributes());
      target->SetModifiedFlag();
    }
    RefreshFrameAttributes();
    End();
    return 0;
  }
  // Cancelling after a start in mode 1 ends the command; in other modes it goes back to picking.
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
  // Cleared so that a row chosen in an earlier run is not taken again.
  dialog_->list.chosen_row = -1;
  dialog_->list.row_count = kAttributeSetCount;
  // The dialog edits a copy of the saved sets, so cancelling leaves the application's sets
  // untouched.
  std::copy(app->settings.AttribSets.begin(), app->settings.AttribSets.end(), dialog_->list.table.begin());
  std::array<std::uint32_t, 256> colors{};
  const AttributeBoxTables tables = AttributeBoxTables::FromDocument(*document());
  colors = tables.colors;
  dialog_->list.colors = colors;
  // Comes after the rows, row count and colours are in place, because the list is built from them.
  dialog_->list.Rebuild();
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CAttribList::OptionDialogClosed(int result) {
  COrvaneApp* app = TheApp();
  AttributeSetHandover& handover = TheAttributeSetHandover();
  if (result == 1 && app && document()) {
    // Edited sets are stored and saved on OK even when no row was chosen.
    std::copy(dialog_->list.table.begin(), dialog_->list.table.end(), app->settings.AttribSets.begin());
    app->SaveAttributeSets();
    if (const AttributeSetRecord* row = dialog_->ChosenRecord()) {
      const bool use_group = dialog_->list.use_group();
      // With a handover pending the row goes to the waiting dialog's values and the document's
      // current attributes stay as they are. Neither branch touches the fill, and the group is
      // taken only when the list says so.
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
  // Runs after OK and cancel alike, so the attribute dialog comes back either way. The flag stays
  // set here and is cleared when that dialog opens.
  if (handover.pending) PostFrameCommand(kAtrbSetId);
  return 0;
}

// --- LAYERSET.

int CLayerSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (!dialog_) dialog_ = std::make_unique<CLayerSettingDlg>();
  RequestOptionDialog();
  return 0;
}

int CLayerSet::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  if (!doc || !doc->layer_table()) return 0;
  // Called before the rows are copied, so the dialog gets the table as it stands after this call.
  doc->MarkUsedLayers(1);
  // Rows are indexed by layer number from 1; entry 0 is neither copied here nor written back on
  // OK.
  for (int layer = 1; layer <= kLayerRows; ++layer) dialog_->table[layer] = doc->layer_table()[layer];
  // A current layer outside the rows is moved to the nearest one, so the dialog always starts on a
  // row it has.
  dialog_->current = std::clamp<int>(doc->current_attributes().layer, 1, kLayerRows);
  if (COrvaneApp* app = TheApp()) dialog_->attribute_sets = &app->settings.AttribSets;
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CLayerSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = doc_;
  if (result == 1 && doc && doc->layer_table()) {
    for (int layer = 1; layer <= kLayerRows; ++layer) doc->layer_table()[layer] = dialog_->table[layer];
    doc->current_attributes().layer = static_cast<std::uint16_t>(dialog_->current);
    // The views update only after both the table and the current layer are in place.
    doc->UpdateAllViewsForLayers();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- COLORSET.

int BackgroundLuminance(std::uint32_t color) {
  // In thousandths, so that a grey of 128 gives exactly 128 (the floating
  // sum of the weights falls just short of 1).
  return (299 * RedOf(color) + 587 * GreenOf(color) + 114 * BlueOf(color)) / 1000;
}

// The input order is background, highlight, frame. The return value reports a change of background
// only; a new highlight or frame colour is stored without being reported.
bool ApplyDisplayColors(const std::array<std::uint32_t, 3>& dialog_colors, int use_document_frame,
                        DisplayColorSettings* settings) {
  const std::uint32_t back = MakePaletteColor(dialog_colors[0]);
  // Compared before the old value is overwritten, and after conversion to a palette colour, so
  // both sides have the same form.
  const bool changed = back != settings->back;
  settings->back = back;
  settings->highlight = MakePaletteColor(dialog_colors[1]);
  settings->frame = MakePaletteColor(dialog_colors[2]);
  settings->use_document_frame = use_document_frame;
  // The limit counts as light: a grey of 128 gives 128000 / 1000 = 128 and is light, while 127 is
  // dark.
  const bool light = BackgroundLuminance(back) >= 128;
  // A highlight equal to the background could not be seen.
  if (settings->highlight == back) settings->highlight = light ? 0x02000000u : 0x02FFFFFFu;
  // The cursor colour follows from the background alone: black on light, white on dark.
  settings->cursor = light ? 0x02000000u : 0x02FFFFFFu;
  return changed;
}

int CColorSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (!dialog_) dialog_ = std::make_unique<ui::ColorTableDialog>();
  RequestOptionDialog();
  return 0;
}

int CColorSet::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  if (!doc || !doc->color_table()) return 0;
  // The whole table is copied as raw bytes, so the dialog's buffer must hold every entry at its
  // full size.
  std::memcpy(dialog_->table.bytes().data(), doc->color_table(),
              document::kAttributeTableSize * document::kAttributeEntrySize);
  dialog_->current_number = doc->current_attributes().color;
  // Without an application object the dialog keeps the display colours it already had.
  if (const COrvaneApp* app = TheApp()) {
    dialog_->display_colors = {app->settings.BackColor, app->settings.HighlightColor, app->settings.WakuColor};
    dialog_->paper_frame_flag = app->settings.bUseDocWakuColor;
  }
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CColorSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = doc_;
  if (result == 1 && doc && doc->color_table()) {
    std::memcpy(doc->color_table(), dialog_->table.bytes().data(),
                document::kAttributeTableSize * document::kAttributeEntrySize);
    // Clamped before the cast, because a number above 255 would otherwise wrap in the 8-bit field.
    doc->current_attributes().color = static_cast<std::uint8_t>(std::clamp(dialog_->current_number, 0, 255));
    bool background_changed = false;
    if (COrvaneApp* app = TheApp()) {
      AppSettings& s = app->settings;
      // The settings are gathered into a plain struct for the calculation and written back field
      // by field below.
      DisplayColorSettings colors{s.BackColor, s.HighlightColor, s.WakuColor, s.CursorColor, s.bUseDocWakuColor};
      background_changed = ApplyDisplayColors(dialog_->display_colors, dialog_->paper_frame_flag, &colors);
      s.BackColor = colors.back, s.HighlightColor = colors.highlight, s.WakuColor = colors.frame;
      s.CursorColor = colors.cursor, s.bUseDocWakuColor = colors.use_document_frame;
      // Storing and reading the section back keeps the profile in step and
      // recomputes the cursor's exclusive-or colour from the new pair.
      app->SaveGeneralSettings();
      app->LoadGeneralSettings();
      // The pens are made after the reload, so they are built from the stored and recomputed
      // colours.
      app->CreateColorPens();
      app->CreateDefaultRubberBandPens();
    }
    // The drawing's views draw again in the new colours; the frame repaints.
    // The background is the program's: every open drawing shows it.
    if (COrvaneApp* app = TheApp(); app && background_changed) {
      // The other visible drawings are redrawn only for a new background. The edited document is
      // skipped because it is updated just below in any case.
      for (const auto& drawing : app->drawing_documents().drawings())
        if (drawing && drawing->doc && drawing->visible && drawing->doc.get() != doc)
          document::RedrawViewsOf(*drawing->doc);
    }
    doc->UpdateAllViewsForLayers();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- LTYPESET.

int CLTypeSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (!dialog_) dialog_ = std::make_unique<CLineTypeDlg>();
  RequestOptionDialog();
  return 0;
}

int CLTypeSet::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  if (!doc || !doc->ltype_table()) return 0;
  // Copies all entries of the table, including those beyond the line types the dialog can select.
  std::copy(doc->ltype_table(), doc->ltype_table() + document::kAttributeTableSize, dialog_->table.begin());
  // Moves a current line type outside 1 to kLineTypeCount to the nearest end.
  dialog_->current = std::clamp<int>(doc->current_attributes().ltype, 1, kLineTypeCount);
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CLTypeSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = doc_;
  if (result == 1 && doc && doc->ltype_table()) {
    std::copy(dialog_->table.begin(), dialog_->table.end(), doc->ltype_table());
    doc->current_attributes().ltype = static_cast<std::uint8_t>(dialog_->current);
    // Table and current line type are both written by now, so the redraw uses the new pair.
    doc->UpdateAllViewsForLayers();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

int CWidthSet::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (!dialog_) dialog_ = std::make_unique<CLineWidthTableDlg>();
  RequestOptionDialog();
  return 0;
}

int CWidthSet::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  if (!doc || !doc->width_table()) return 0;
  // The dialog works on a copy, which OptionDialogClosed writes back only for result 1.
  std::copy(doc->width_table(), doc->width_table() + document::kAttributeTableSize, dialog_->table.begin());
  dialog_->current = std::clamp<int>(doc->current_attributes().width, 1, kWidthCount);
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CWidthSet::OptionDialogClosed(int result) {
  COrvaneDoc* doc = doc_;
  if (result == 1 && doc && doc->width_table()) {
    std::copy(dialog_->table.begin(), dialog_->table.end(), doc->width_table());
    // Clamped again on the way out, so the document receives a width number from 1 to kWidthCount
    // whatever the dialog holds.
    doc->current_attributes().width = static_cast<std::uint8_t>(std::clamp(dialog_->current, 1, kWidthCount));
    doc->UpdateAllViewsForLayers();
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

// --- ACHANGE.

namespace {

// The custom fill's RGB value into the selected primitives that the
// attribute change gave fill 253 (live, selected, on shown layers).
void SetSelectionFillRgb(COrvaneDoc& doc, std::uint32_t rgb, int start) {
  geometry::PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  // The loop has no increment of its own: a primitive can span several records, and RecordStep at
  // the bottom moves to the next one. A negative start is treated as 0.
  for (int i = std::max(start, 0); i < used;) {
    geometry::PrimitiveRecord& r = records[i];
    // The end mark stops the walk even if used records follow.
    if (r.type() == geometry::EMARK) break;
    if (geometry::TakesAttributes(r.type()) && (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r) &&
        !doc.IsLayerHidden(r.layer())) {
      // Passes the number of records left from this one, so the callee knows how far it may look.
      geometry::SetRecordFill(&r, used - i, 1, 253, rgb);
    }
    i += geometry::RecordStep(r);
  }
}

constexpr const char* kChangeSection = "AtrbChange";
// The two profile keys of one box: its value and whether the box is ticked.
struct ChangeKey {
  const char* value;
  const char* flag;
};
// By AttributeBox kind.
constexpr ChangeKey kChangeKeys[kAttributeBoxCount] = {
    {"Layer", "LayerFlag"}, {"Color", "ColorFlag"},         {"Ltype", "LtypeFlag"},      {"Width", "WidthFlag"},
    {"Group", "GroupFlag"}, {"FillColor", "FillColorFlag"}, {"Material", "MaterialFlag"}};

// Lets the load and save loops reach the fields by AttributeBox kind. The pointer leads into `v`
// and is valid only as long as `v` is; `kind` must lie within the enum.
int* ValueOf(AttributeValues& v, int kind) {
  int* fields[kAttributeBoxCount] = {&v.layer, &v.color, &v.line_type, &v.width, &v.group, &v.fill_color, &v.material};
  return fields[kind];
}
}  // namespace

// These serve as defaults for keys the profile lacks; material starts at 1 here, where
// AttributeValues has 0.
CAtrChg::CAtrChg() {
  values_.material = 1;
  values_.fill_color = 0;
}

CAtrChg::~CAtrChg() = default;

// Each key falls back to the member's present value, so a missing key changes nothing.
void CAtrChg::LoadSettings() {
  const platform::Profile& p = platform::AppProfile();
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    int* value = ValueOf(values_, k);
    *value = p.GetInt(kChangeSection, kChangeKeys[k].value, *value);
    flags_[k] = p.GetInt(kChangeSection, kChangeKeys[k].flag, flags_[k] ? 1 : 0) != 0;
  }
  // The profile holds integers, so the RGB value is cast to int when saved and back to unsigned
  // here.
  values_.fill_rgb = static_cast<std::uint32_t>(
      p.GetInt(kChangeSection, "FillRGB", static_cast<int>(values_.fill_rgb)));
  group_continue_ = p.GetInt(kChangeSection, "bGroupCont", group_continue_ ? 1 : 0) != 0;
  layer_continue_ = p.GetInt(kChangeSection, "bLayerCont", layer_continue_ ? 1 : 0) != 0;
  // Stored values out of their ranges never reach the drawing.
  values_.layer = std::clamp(values_.layer, 1, kMaxLayer);
  values_.color = std::clamp(values_.color, 1, kMaxColor);
  values_.line_type = std::clamp(values_.line_type, 1, kMaxLineType);
  values_.width = std::clamp(values_.width, 1, kMaxWidth);
  // Group, fill and material may be 0, while the other attributes start at 1.
  values_.group = std::clamp(values_.group, 0, kMaxGroup);
  values_.fill_color = std::clamp(values_.fill_color, 0, 253);
  values_.material = std::clamp(values_.material, 0, kMaxMaterial);
}

void CAtrChg::SaveSettings() const {
  platform::Profile& p = platform::AppProfile();
  // ValueOf needs a modifiable object, which this const method cannot offer for its member, so it
  // reads from a copy.
  AttributeValues v = values_;
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    p.WriteInt(kChangeSection, kChangeKeys[k].value, *ValueOf(v, k));
    p.WriteInt(kChangeSection, kChangeKeys[k].flag, flags_[k] ? 1 : 0);
  }
  p.WriteInt(kChangeSection, "FillRGB", static_cast<int>(values_.fill_rgb));
  p.WriteInt(kChangeSection, "bGroupCont", group_continue_ ? 1 : 0);
  p.WriteInt(kChangeSection, "bLayerCont", layer_continue_ ? 1 : 0);
}

int CAtrChg::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  target_ = document;
  if (!document) return 0;
  if (!dialog_) dialog_ = std::make_unique<CAtrChgDlg>();
  if (!list_) list_ = std::make_unique<CAttribListDlg>();
  state = 0;
  pick_ = list_open_ = false;
  LoadSettings();
  // Must follow LoadSettings. These working numbers are where the search for the next free layer
  // or group begins, and they advance without altering the stored values.
  working_layer_ = values_.layer;
  working_group_ = values_.group;
  // Without a dialog the stored settings are applied at once to an existing selection; if nothing
  // is selected, the user is asked for one first.
  if (!no_dialog()) {
    RequestOptionDialog();
  } else if (document->CountSelected() > 0) {
    ApplyToSelection();
    AfterApply();
  } else {
    RequestSelection();
  }
  return 0;
}

int CAtrChg::ShowOptionDialog() {
  if (!target_) return 0;
  // One command serves two dialogs, and list_open_ decides which of them this call shows and which
  // one OptionDialogClosed evaluates.
  if (list_open_) {
    COrvaneApp* app = TheApp();
    list_->list.chosen_row = -1;
    list_->list.row_count = kAttributeSetCount;
    if (app) std::copy(app->settings.AttribSets.begin(), app->settings.AttribSets.end(), list_->list.table.begin());
    list_->list.colors = AttributeBoxTables::FromDocument(*target_).colors;
    list_->list.Rebuild();
    list_->Create(this);
    list_->ShowWindow(true);
    return 0;
  }
  FillBoxes(dialog_->boxes, *target_);
  dialog_->boxes.values = values_;
  dialog_->flags = flags_;
  dialog_->layer_continue = layer_continue_;
  dialog_->group_continue = group_continue_;
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CAtrChg::OptionDialogClosed(int result) {
  if (list_open_) {
    // Cleared before the next request, so that request opens the main dialog again.
    list_open_ = false;
    const AttributeSetRecord* row = result == 1 ? list_->ChosenRecord() : nullptr;
    if (row) {
      // The row changes the values only; the ticks stay as they were, and a row carries no fill.
      values_.layer = row->layer;
      values_.color = row->color;
      values_.line_type = row->line_type;
      values_.width = row->width;
      if (list_->list.use_group()) values_.group = row->group;
      values_.material = row->material;
    }
    // The main dialog returns whether a row was chosen or the list was cancelled.
    RequestOptionDialog();
    return 0;
  }
  // Cancelling the main dialog ends the command before anything is taken from it or saved.
  if (result != 1 || !target_) {
    End();
    return 0;
  }
  values_ = dialog_->values();
  flags_ = dialog_->flags;
  layer_continue_ = dialog_->layer_continue;
  group_continue_ = dialog_->group_continue;
  working_layer_ = values_.layer;
  working_group_ = values_.group;
  // Saved before the branches, so the settings are kept even if the following pick, list or
  // selection is abandoned.
  SaveSettings();
  if (dialog_->pick) {
    // Tells OnInputDone that the point it receives is meant for reading attributes.
    pick_ = true;
    RequestPoints(1, 0);
  } else if (dialog_->list) {
    list_open_ = true;
    RequestOptionDialog();
  } else if (target_->CountSelected() > 0) {
    ApplyToSelection();
    AfterApply();
  } else {
    RequestSelection();
  }
  return 0;
}

void CAtrChg::OnInputDone(int result, command::CommandView* view) {
  // Cancelled input, or input without a usable view, reopens the dialog with the values unchanged.
  if (result != 1 || !pick_ || !view || !view->Document()) {
    pick_ = false;
    RequestOptionDialog();
    return;
  }
  const command::Point2i at = view->CursorPosition();
  const int picked = view->PickEntityAt(at.x, at.y);
  if (picked < 0) {
    platform::ErrorBeep();
    // pick_ stays set, so the next point is handled as another try.
    RequestPoints(1, 0);
    return;
  }
  const AttributeValues seen = ValuesOfPrimitive(*view->Document(), picked, -1, values_.fill_rgb);
  // Only the low 8 bits are used, then held to the valid range: 0x105 becomes 5, while 0x100
  // becomes 0 and is raised to 1.
  values_.layer = std::clamp(seen.layer & 0xFF, 1, kMaxLayer);
  values_.group = seen.group;
  values_.color = seen.color;
  values_.line_type = seen.line_type;
  values_.width = seen.width;
  values_.material = seen.material;
  values_.fill_color = seen.fill_color;
  values_.fill_rgb = seen.fill_rgb;
  pick_ = false;
  // The picked values are only shown for now; they reach the working numbers and the profile when
  // the dialog is accepted.
  RequestOptionDialog();
}

int CAtrChg::OnSelectionDone(int result, command::CommandView* view) {
  // A selection made in another drawing's view is applied there; the starting document is only the
  // fallback.
  COrvaneDoc* doc = view && view->Document() ? view->Document() : target_;
  if (!doc || doc->CountSelected() == 0) {
    // With nothing selected, result 2 goes back to the dialog, or ends the command when it runs
    // without one. Any other result asks for a selection again.
    if (result == 2) {
      if (no_dialog()) {
        End();
      } else {
        RequestOptionDialog();
      }
    } else {
      RequestSelection();
    }
    return 0;
  }
  target_ = doc;
  ApplyToSelection();
  AfterApply();
  return 0;
}

// When selections are kept, one application ends the command. Otherwise the selection has been
// cleared, and a new one is requested so the same change can be repeated.
void CAtrChg::AfterApply() {
  const COrvaneApp* app = TheApp();
  if (app && app->settings.KeepSel == 1) {
    End();
    return;
  }
  state = 0;
  RequestSelection();
}

void CAtrChg::ApplyToSelection() {
  COrvaneDoc* doc = target_;
  if (!doc) return;
  const COrvaneApp* app = TheApp();
  // AfterApply tests the same setting, so whether the selection is cleared here and whether the
  // command goes on must stay in agreement.
  const bool keep = app && app->settings.KeepSel == 1;
  const bool highlight = app && app->settings.HighLight != 0;
  constexpr int kCopyPen = 13;
  // Drawn once before the change and once after it, with the second argument going from 0 to 1.
  // Every normal way out below has to deal with that second half.
  doc->DrawSelection(highlight ? 1 : 0, 0, 0, kCopyPen);
  // With no box ticked nothing changes: no undo step (Ctrl+Z would take
  // back nothing the user could see) and no change to mark.
  bool ticked = false;
  for (int box = 0; box < kAttributeBoxCount; ++box) ticked = ticked || flags_[box];
  if (!ticked) {
    // The closing draw is needed here too, because the opening one has already run.
    doc->DrawSelection(keep && highlight ? 1 : 0, 1, 0, kCopyPen);
    if (!keep) doc->SelectAll(0, 0, 1);
    return;
  }
  // The undo step is opened before the copies are made, so that they belong to it.
  doc->BeginUndoStep();
  // Returns the index of the first copy; the later calls work from there on and leave the
  // originals before it alone.
  int first = doc->CloneSelectionForEdit();
  if (first < 0) {
    platform::ShowMessage(51300, platform::kMbOk);
    // Without copies the originals are about to be overwritten, so the undo data is dropped.
    doc->ClearUndo();
    first = 0;  // changed in place, from the start
  }
  if (group_continue_) {
    // The search starts from the number used last. If it starts at 5 and returns 6, this run
    // writes 6 and the next search starts at 6. A negative result keeps the old number.
    const int free = doc->GetFreeGroup(working_group_);
    if (free >= 0) working_group_ = free;
  }
  if (layer_continue_) {
    const int free = doc->GetFreeLayer(working_layer_);
    if (free >= 0) working_layer_ = free;
  }
  // This array and the next follow the order of the geometry attributes, where material comes
  // before group, unlike in AttributeBox. Both must keep the same order, or a tick would apply to
  // the wrong value.
  const int on[geometry::kAttrCount] = {flags_[kBoxLayer], flags_[kBoxColor], flags_[kBoxLineType],
                                        flags_[kBoxWidth], flags_[kBoxMaterial], flags_[kBoxGroup]};
  const int values[geometry::kAttrCount] = {working_layer_, values_.color, values_.line_type,
                                            values_.width, values_.material, working_group_};
  // The fill travels outside the arrays, with its own flag and number.
  doc->SetSelectionAttributes(on, flags_[kBoxFill] ? 1 : 0, values, static_cast<std::uint8_t>(values_.fill_color),
                              first);
  // The RGB value is written in a separate pass, over the same range of records and only for the
  // custom fill.
  if (flags_[kBoxFill] && values_.fill_color == 253) SetSelectionFillRgb(*doc, values_.fill_rgb, first);
  // Dimensions and leaders take the colour into their generated packages,
  // also when the change was made in place.
  if (flags_[kBoxColor]) {
    // Has to follow the attribute change, since the packages are generated from the new colour.
    doc->RegenerateDimensions(first);
    doc->RegenerateLeaders(first);
  }
  const bool vanished = flags_[kBoxLayer] && doc->IsLayerHidden(values_.layer);
  if (!vanished) doc->DrawSelection(keep && highlight ? 1 : 0, 1, 0, kCopyPen);
  // Clearing comes last, because the calls above find their primitives through the selection.
  if (!keep) doc->SelectAll(0, 0, 1);
  doc->SetModifiedFlag();
}

// --- Registration.

namespace {
// The factory makes a new command object each time it is called. The class needs a constructor
// without arguments.
template <typename T>
void Register(std::string_view keyword) {
  RegisterCommandClass(keyword, [] { return std::make_unique<T>(); });
}
}  // namespace

// Links each keyword to its command class; a new command in this group needs a line here to be
// reachable by keyword.
void RegisterLayerCommands() {
  Register<CAttribSet>("ATRBSET");
  Register<CAttribActive>("ATRBACT");
  Register<CAtrChg>("ACHANGE");
  Register<CAttribList>("ATRBLIST");
  Register<CLayerSet>("LAYERSET");
  Register<CColorSet>("COLORSET");
  Register<CLTypeSet>("LTYPESET");
  Register<CWidthSet>("WIDTHSET");
  Register<CAtrbImport>("AIMPORT");
  Register<CLayerOn>("LAYERON");
  Register<CLayerOnKey>("LAYERONKEY");
  Register<CLayerOff>("LAYEROFF");
  Register<CLayerOffKey>("LAYEROFFKEY");
  Register<CLayerLock>("LAYERLOCK");
  Register<CLayerUnlock>("LAYERUNLOCK");
  Register<CLayerSave>("LSTORE");
  Register<CLayerLight>("LAYERLIGHT");
  Register<CLayerUnLockLayer>("UNLOCKLAYER");
  Register<CLayerPreview>("LPREVIEW");
}

}  // namespace commands::layer
