/*
 * Copies the layer, colour, line-type and width tables of a chosen drawing into the drawing the
 * command was started on. Start loads the last check-box states and requests the dialog, and
 * ShowOptionDialog fills the command's buffers and lends them to the dialog by raw pointer.
 * ChooseSource replaces the buffer contents, ShowTable displays copies of them, and nothing
 * reaches the drawing until OptionDialogClosed sees OK. End frees the buffers and clears the
 * dialog's pointer, so the dialog object can outlive a run and be lent new ones.
 */
#include "commands/layer/attribute_import.h"

#include <algorithm>

#include "app/orvane_app.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/color_table.h"

namespace commands::layer {
namespace {

using document::AttributeEntry;
using document::COrvaneDoc;

constexpr const char* kSection = "AtrbImport";
// Both arrays are indexed by ImportTable, so their order must follow that enum; a swapped entry
// would tie a check box or stored setting to the wrong table.
constexpr const char* kFlagKeys[kImportTableCount] = {"Layer", "Color", "LType", "Width"};
constexpr int kImportBoxes[kImportTableCount] = {kImportLayers, kImportColors, kImportLineTypes, kImportWidths};
constexpr int kReadFailedMessage = 47081;

// Any index beyond the first three falls to the width table. The result may be null, which callers
// have to check.
const AttributeEntry* TableOf(const COrvaneDoc& doc, int table) {
  switch (table) {
    case kLayerTable: return doc.layer_table();
    case kColorTable: return doc.color_table();
    case kLineTypeTable: return doc.ltype_table();
    default: return doc.width_table();
  }
}

// Shares the mapping of the const overload. The static_cast is what selects that overload; without
// it the call would resolve to this function again and recurse without end.
AttributeEntry* TableOf(COrvaneDoc& doc, int table) {
  return const_cast<AttributeEntry*>(TableOf(static_cast<const COrvaneDoc&>(doc), table));
}

}  // namespace

const ui::DialogTemplate& AtrbImportTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  constexpr unsigned kSame = ui::kControlSameRow;
  static const ui::DialogTemplate t{
      kAtrbImportTemplate,
      "ｲﾝﾎﾟｰﾄする属性",
      {
          ControlDecl{ControlKind::CheckBox, kImportLayers, "レイヤ(&L)", "import the layer table"},
          ControlDecl{ControlKind::Button, kShowLayers, "表示(&1)", "show the source's layer table", kSame},
          ControlDecl{ControlKind::CheckBox, kImportColors, "カラー(&C)", "import the colour table"},
          ControlDecl{ControlKind::Button, kShowColors, "表示(&2)", "show the source's colour table", kSame},
          ControlDecl{ControlKind::CheckBox, kImportLineTypes, "線種(&W)", "import the line-type table"},
          ControlDecl{ControlKind::Button, kShowLineTypes, "表示(&3)", "show the source's line-type table", kSame},
          ControlDecl{ControlKind::CheckBox, kImportWidths, "線幅(&T)", "import the width table"},
          ControlDecl{ControlKind::Button, kShowWidths, "表示(&4)", "show the source's width table", kSame},
          ControlDecl{ControlKind::Button, kChooseSource, "ﾌｧｲﾙ指定(&F)", "choose the drawing to import from"},
          ControlDecl{ControlKind::Label, -1, "ﾌｧｲﾙ名：", ""},
          ControlDecl{ControlKind::Label, kSourcePath, "", "the chosen drawing", kSame, 40},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

AttributeTableBuffers AttributeTableBuffers::From(const COrvaneDoc& doc) {
  AttributeTableBuffers buffers;
  // A drawing that lacks a table leaves an empty vector in its slot. The import then copies
  // nothing for it, and ShowTable beeps instead of opening a viewer.
  for (int t = 0; t < kImportTableCount; ++t) {
    const AttributeEntry* table = TableOf(doc, t);
    buffers.tables[t] = table ? Table(table, table + document::kAttributeTableSize) : Table();
  }
  return buffers;
}

void ImportAttributeTables(const AttributeTableBuffers& source, const ImportFlags& flags, COrvaneDoc* doc) {
  namespace ce = document::color_entry;
  for (int t = 0; t < kImportTableCount; ++t) {
    AttributeEntry* target = TableOf(*doc, t);
    const AttributeTableBuffers::Table& from = source.tables[t];
    // An unticked table, or one the target drawing does not have, is skipped without affecting the
    // others.
    if (!flags[t] || !target) continue;
    // A short source overwrites only the leading entries and leaves the rest of the target alone;
    // an empty one gives a count of 0.
    const int count = std::min<int>(static_cast<int>(from.size()), document::kAttributeTableSize);
    for (int n = 0; n < count; ++n) {
      if (t != kColorTable) {
        target[n] = from[n];
        continue;
      }
      // The drawing keeps how its colours print: pen width and output colour.
      const auto pen = target[n].Get<std::uint16_t>(ce::kPenWidth);
      const auto output = target[n].Get<std::uint32_t>(ce::kColorCopy);
      // This assignment replaces the whole entry, including the two printing fields, so they have
      // to be read before it and put back after it.
      target[n] = from[n];
      target[n].Set<std::uint16_t>(ce::kPenWidth, pen);
      target[n].Set<std::uint32_t>(ce::kColorCopy, output);
    }
  }
}

// On every false return *out is left untouched, because it is assigned only once a document has
// been found.
bool ReadSourceTables(const std::filesystem::path& path, AttributeTableBuffers* out) {
  COrvaneApp* app = TheApp();
  if (!app) return false;
  fileio::DrawingDocuments& documents = app->drawing_documents();
  if (const fileio::OpenedDrawing* open = documents.FindUserDrawing(path); open && open->doc) {
    *out = AttributeTableBuffers::From(*open->doc);
    return true;
  }
  // Opened quietly and hidden, only to be read, then closed again.
  fileio::OpenedDrawing* hidden = documents.OpenDocumentByPath(path, false, false, false, 0);
  if (!hidden || !hidden->doc) return false;
  *out = AttributeTableBuffers::From(*hidden->doc);
  // Closing comes after the copy: From has put the entries into vectors of its own, so the buffers
  // do not depend on the closed document.
  documents.CloseDrawing(hidden->doc.get());
  return true;
}

// --- The dialog.

CAtrbImportDlg::CAtrbImportDlg() : ui::CCommandDialog(AtrbImportTemplate()) { place_at_cursor = 0; }
// Defined here, where the viewer classes are complete types; the header only forward-declares
// them, and unique_ptr needs the full type to delete its object.
CAtrbImportDlg::~CAtrbImportDlg() = default;

// The viewers are built anew at each opening, so nothing set in them during an earlier opening
// carries over.
void CAtrbImportDlg::OnInitDialog() {
  layer_viewer_ = std::make_unique<CLayerSettingDlg>();
  color_viewer_ = std::make_unique<ui::ColorTableDialog>();
  line_type_viewer_ = std::make_unique<CLineTypeDlg>();
  width_viewer_ = std::make_unique<CLineWidthTableDlg>();
  UpdateData(false);
}

// After this the viewer accessors return null until the next OnInitDialog, and ShowTable answers
// with a beep.
void CAtrbImportDlg::DestroyWindow() {
  layer_viewer_.reset();
  color_viewer_.reset();
  line_type_viewer_.reset();
  width_viewer_.reset();
  ui::CCommandDialog::DestroyWindow();
}

// The flags travel both ways, but the path only goes out to its label, since ChooseSource is what
// changes it.
bool CAtrbImportDlg::ExchangeData(bool save) {
  for (int t = 0; t < kImportTableCount; ++t) ExchangeCheck(save, kImportBoxes[t], &flags[t]);
  if (!save) SetText(kSourcePath, path);
  return true;
}

void CAtrbImportDlg::OnCommand(int id) {
  switch (id) {
    case kChooseSource: ChooseSource(); break;
    case kShowLayers: ShowTable(kLayerTable); break;
    case kShowColors: ShowTable(kColorTable); break;
    case kShowLineTypes: ShowTable(kLineTypeTable); break;
    case kShowWidths: ShowTable(kWidthTable); break;
    default: break;
  }
}

void CAtrbImportDlg::ChooseSource() {
  // An installed choose_file takes precedence over the common file chooser. An empty result means
  // the user cancelled, and nothing changes.
  const std::optional<std::filesystem::path> chosen =
      choose_file ? choose_file() : ChooseDrawingFileToImport();
  if (!chosen) return;
  AttributeTableBuffers read;
  // The tables are read into a local first, so a failed read cannot leave the shared buffers half
  // replaced. A missing buffer pointer or reader function ends in the same message as an
  // unreadable file.
  if (!buffers || !read_tables || !read_tables(*chosen, &read)) {
    // The buffers and the path shown stay as they were.
    platform::ShowMessage(kReadFailedMessage, platform::kMbOk);
    return;
  }
  *buffers = std::move(read);
  path = chosen->string();
  SetText(kSourcePath, path);
}

// The viewer pointer stays null when there are no buffers, when the table is empty or when the
// viewer does not exist, and that one test after the switch decides between the beep and opening.
void CAtrbImportDlg::ShowTable(ImportTable table) {
  const AttributeTableBuffers::Table* source = buffers ? &buffers->tables[table] : nullptr;
  ui::CCommandDialog* viewer = nullptr;
  if (source && !source->empty()) {
    const int count = std::min<int>(static_cast<int>(source->size()), document::kAttributeTableSize);
    switch (table) {
      case kLayerTable:
        if ((viewer = layer_viewer_.get())) {
          std::copy_n(source->begin(), count, layer_viewer_->table.begin());
          layer_viewer_->current = 1;
        }
        break;
      case kColorTable:
        if ((viewer = color_viewer_.get())) {
          std::vector<std::uint8_t>& bytes = color_viewer_->table.bytes();
          // The colour viewer keeps its table as raw bytes, so the length is entries times entry
          // size. This relies on AttributeEntry occupying exactly kAttributeEntrySize bytes.
          std::copy_n(reinterpret_cast<const std::uint8_t*>(source->data()), count * document::kAttributeEntrySize,
                      bytes.begin());
          color_viewer_->current_number = 1;
          color_viewer_->display_colors = {0xFFFFFF, 0, 0};
          color_viewer_->paper_frame_flag = 0;
        }
        break;
      case kLineTypeTable:
        if ((viewer = line_type_viewer_.get())) {
          std::copy_n(source->begin(), count, line_type_viewer_->table.begin());
          line_type_viewer_->current = 1;
        }
        break;
      default:
        if ((viewer = width_viewer_.get())) {
          std::copy_n(source->begin(), count, width_viewer_->table.begin());
          width_viewer_->current = 1;
        }
        break;
    }
  }
  if (!viewer) {
    platform::ErrorBeep();
    return;
  }
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  // The host frame is disabled while the modal viewer runs and must be enabled again afterwards,
  // or it would stay blocked. The viewer's result is ignored and its table is not copied back.
  if (frame) frame->EnableFrame(false);
  viewer->DoModal();
  if (frame) frame->EnableFrame(true);
}

// --- The command.

CAtrbImport::CAtrbImport() : dialog_(std::make_unique<CAtrbImportDlg>()) {}
CAtrbImport::~CAtrbImport() = default;

int CAtrbImport::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  // End drops the buffers, so each run needs new ones before the dialog can be shown.
  buffers_ = std::make_unique<AttributeTableBuffers>();
  const platform::Profile& p = platform::AppProfile();
  // The present flag serves as the default, so a key that was never stored leaves the box as it
  // was, ticked at first.
  for (int t = 0; t < kImportTableCount; ++t) flags_[t] = p.GetInt(kSection, kFlagKeys[t], flags_[t]);
  RequestOptionDialog();
  return 0;
}

int CAtrbImport::ShowOptionDialog() {
  COrvaneDoc* doc = doc_;
  // After End the buffers are gone, so a late request to show the dialog does nothing.
  if (!doc || !buffers_) return 0;
  // Until a file is chosen the buffers hold the drawing's own tables.
  *buffers_ = AttributeTableBuffers::From(*doc);
  dialog_->buffers = buffers_.get();
  // The dialog works on a copy of the flags. They come back only on OK, so cancelling loses the
  // ticks made in it.
  dialog_->flags = flags_;
  dialog_->path.clear();
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CAtrbImport::OptionDialogClosed(int result) {
  // 1 and 2 are the ids of the OK and cancel buttons. Any other result keeps the command running
  // and asks for the dialog again.
  if (result != 1 && result != 2) {
    RequestOptionDialog();
    return 0;
  }
  COrvaneDoc* doc = doc_;
  if (result == 1 && doc && buffers_) {
    flags_ = dialog_->flags;
    platform::Profile& p = platform::AppProfile();
    for (int t = 0; t < kImportTableCount; ++t) p.WriteInt(kSection, kFlagKeys[t], flags_[t]);
    // If no file was chosen, this writes back the tables as they were when the dialog opened. The
    // views and the frame's attribute display are refreshed only after it, so that they show the
    // new entries.
    ImportAttributeTables(*buffers_, flags_, doc);
    doc->UpdateAllViewsForLayers();
    doc->SetModifiedFlag();
    if (command::CommandApp* app = command::TheCommandApp())
      if (command::CommandFrame* frame = app->Frame()) frame->RefreshAttributes();
  }
  End();
  return 0;
}

int CAtrbImport::End() {
  buffers_.reset();
  // The dialog object lives on after the command ends, so its pointer to the freed buffers has to
  // be cleared.
  if (dialog_) dialog_->buffers = nullptr;
  return CCommand::End();
}

}  // namespace commands::layer
