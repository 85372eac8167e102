/*
 * Shows the drawing's blocks in a list from which they are deleted, written, loaded, imported or
 * placed, and runs the import dialog that copies blocks from another drawing. The list dialog
 * works directly on the document's block table and finds blocks by name, because its rows are
 * sorted and do not match table positions. The import dialog works on deep copies of both tables;
 * its OK moves the finished target list into the document, and the list dialog then regenerates
 * the references. Previews hold bare pointers into a table or a working list, so they have to be
 * reset or rebuilt whenever that storage changes.
 */
#include "commands/layer/blocks/block_list_dialogs.h"

#include <algorithm>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "fileio/block_files.h"
#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::layer {

namespace {

using ui::ControlKind;
constexpr unsigned kSame = ui::kControlSameRow;
constexpr unsigned kReadOnly = ui::kControlReadOnly;

// The template is built at the first call and shared by later dialogs, since the static lives
// until the program ends.
const ui::DialogTemplate& ListTemplate() {
  static const ui::DialogTemplate t = [] {
    using D = CBlockListDlg;
    ui::DialogTemplate d{D::kTemplateId, "ブロックリスト", {}};
    d.controls = {
        {ControlKind::ListBox, D::kList, "", "the blocks of the drawing (several may be selected)",
         0, 24, 10},
        {ControlKind::Picture, D::kPreview, "", "the current block", kSame, 24, 10},
        {ControlKind::Label, -1, "ﾃﾞｰﾀ数："},
        {ControlKind::Edit, D::kCount, "", "records of the current block", kReadOnly, 10},
        {ControlKind::Label, -1, "Ｘ最小値："},
        {ControlKind::Edit, D::kMinX, "", "smallest x from the base point", kReadOnly, 10},
        {ControlKind::Label, -1, "Ｙ最小値：", "", kSame},
        {ControlKind::Edit, D::kMinY, "", "smallest y from the base point", kReadOnly, 10},
        {ControlKind::Label, -1, "Ｘ最大値："},
        {ControlKind::Edit, D::kMaxX, "", "largest x from the base point", kReadOnly, 10},
        {ControlKind::Label, -1, "Ｙ最大値：", "", kSame},
        {ControlKind::Edit, D::kMaxY, "", "largest y from the base point", kReadOnly, 10},
        {ControlKind::Button, D::kLoad, "読込(&L)...", "register drawing files as blocks"},
        {ControlKind::Button, D::kWrite, "書出(&S)...", "write the selected blocks to files",
         kSame},
        {ControlKind::Button, D::kImport, "ｲﾝﾎﾟｰﾄ(&I)...", "copy blocks of another drawing",
         kSame},
        {ControlKind::Button, D::kDelete, "削除(&D)", "delete the selected unused blocks"},
        {ControlKind::Button, D::kPlace, "配置(&H)", "place the current block", kSame},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return d;
  }();
  return t;
}

const ui::DialogTemplate& ImportTemplate() {
  static const ui::DialogTemplate t = [] {
    using D = CBlockImportDlg;
    ui::DialogTemplate d{D::kTemplateId, "ﾌﾞﾛｯｸのｲﾝﾎﾟｰﾄ", {}};
    d.controls = {
        {ControlKind::Button, D::kOpen, "ﾌｧｲﾙを開く(&O)...", "choose the drawing to copy from"},
        {ControlKind::Label, D::kPath, "Import file name", "", kSame},
        {ControlKind::Label, -1, "ｺﾋﾟｰ元ﾌﾞﾛｯｸ(&S)："},
        {ControlKind::ListBox, D::kSourceList, "", "the blocks of the chosen drawing", 0, 20, 8},
        {ControlKind::Picture, D::kSourcePreview, "", "the chosen source block", kSame, 20, 8},
        {ControlKind::Button, D::kCopy, "> コピー(&C) >", "copy the selected block"},
        {ControlKind::Button, D::kCopyAll, ">> すべて(&A) >>",
         "copy every block, replacing blocks of the same name", kSame},
        {ControlKind::Label, -1, "現在のﾌﾞﾛｯｸ(&D)："},
        {ControlKind::ListBox, D::kTargetList, "", "the blocks this drawing will have", 0, 20, 8},
        {ControlKind::Picture, D::kTargetPreview, "", "the chosen block", kSame, 20, 8},
        {ControlKind::Button, 1, "閉じる", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return d;
  }();
  return t;
}

const ui::DialogTemplate& RenameTemplate() {
  static const ui::DialogTemplate t = [] {
    using D = CBlockRenameDlg;
    ui::DialogTemplate d{D::kTemplateId, "ﾌﾞﾛｯｸのｲﾝﾎﾟｰﾄ", {}};
    d.controls = {
        {ControlKind::Label, -1, "新しいブロック名(&N)："},
        {ControlKind::EditCombo, D::kName, "", "the name the copied block takes", kSame, 24},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return d;
  }();
  return t;
}

// The sorted names of a working list.
std::vector<std::string> SortedNames(const BlockWorkList& list) {
  std::vector<std::string> names;
  for (const BlockWorkEntry& e : list) {
    // An entry without a name gets no row, so the names can be fewer than the entries and a row is
    // never an index into the list.
    std::string n = document::BlockName(e.entry);
    if (!n.empty()) names.push_back(std::move(n));
  }
  SortBlockNames(&names);
  return names;
}

// Gives -1 for a name that has no row; SetRows drops such a row, so callers pass the result on
// unchecked.
int RowOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (document::SameBlockName(names[i], name)) return static_cast<int>(i);
  return -1;
}

// The state points at the entry and records inside the list. After an insertion or removal it has
// to be made anew, because the vector may have moved its elements.
BlockPreviewState PreviewOf(const BlockWorkList& list, std::string_view name, int view_projection) {
  BlockPreviewState state;
  state.projection = 0;
  const int index = FindWorkEntry(list, name);
  if (index < 0) return state;
  const BlockWorkEntry& e = list[static_cast<std::size_t>(index)];
  state.entry = &e.entry;
  state.records = &e.records;
  state.projection = PreviewProjectionFor(e.entry, view_projection);
  return state;
}

void ShowNoMemory() {
  platform::ShowMessage(CBlockImportDlg::kMessageNoMemory,
                        platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

// ===== Working lists

bool CopyBlockWorkEntry(const document::BlockDefinition& entry,
                        const geometry::RecordBuffer* records, BlockWorkEntry* copy) {
  // The count in the definition is limited to what the buffer holds, and no buffer counts as none.
  // With 12 in the definition and 10 records in the buffer, 10 are copied into room for 12.
  const int count =
      records ? std::clamp(document::BlockRecordCount(entry), 0, records->count()) : 0;
  geometry::RecordBuffer held;
  // Room for the records, the end marker and one more.
  if (!held.Reallocate(count + 2)) return false;
  // Skipped for an empty block, as records may be null then.
  if (count > 0) std::memcpy(held.data(), records->data(), sizeof(geometry::PrimitiveRecord) * count);
  // The count is set before the end marker is appended, so that the marker comes after the copied
  // records.
  held.set_count(count);
  if (!held.AppendEndMarker()) return false;
  // The result is written only after every step that can fail, so a false return leaves the
  // caller's entry as it was.
  copy->entry = entry;
  copy->records = std::move(held);
  return true;
}

// The copies are gathered aside and moved over at the end, so a failure leaves the list empty and
// not half filled. They own their records, which lets the source drawing be closed afterwards.
bool CopyBlockTable(const document::BlockTable& table, BlockWorkList* list) {
  list->clear();
  BlockWorkList copies;
  copies.reserve(static_cast<std::size_t>(table.count()));
  for (int i = 0; i < table.count(); ++i) {
    BlockWorkEntry e;
    if (!CopyBlockWorkEntry(*table.entry(i), table.records(i), &e)) return false;
    copies.push_back(std::move(e));
  }
  *list = std::move(copies);
  return true;
}

// Gives the position of the first entry SameBlockName accepts, or -1. The position holds only
// until the list is next changed.
int FindWorkEntry(const BlockWorkList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (document::SameBlockName(document::BlockName(list[i].entry), name))
      return static_cast<int>(i);
  return -1;
}

bool ReplaceBlockTable(document::BlockTable& table, BlockWorkList&& list) {
  const int count = static_cast<int>(list.size());
  // Growing is the one step that can fail and comes before anything is cleared, so on false both
  // table and list are untouched. For 30 blocks a capacity of 70 is raised to 80, while one of 100
  // stays.
  if (table.capacity() < count + 50 && !table.Resize(count + 50)) return false;
  // All old entries are emptied, not just those about to be overwritten: going from 10 blocks to
  // 4, entries 4 to 9 would otherwise keep their records beyond the new count.
  for (int i = 0; i < table.count(); ++i) {
    table.records(i)->Release();
    *table.entry(i) = document::BlockDefinition{};
  }
  for (int i = 0; i < count; ++i) {
    *table.entry(i) = list[static_cast<std::size_t>(i)].entry;
    *table.records(i) = std::move(list[static_cast<std::size_t>(i)].records);
  }
  table.set_count(count);
  list.clear();
  return true;
}

// ===== 30743

CBlockListDlg::CBlockListDlg() : ui::CCommandDialog(ListTemplate()) { place_at_cursor = 0; }

// The flag is cleared for each run, or an earlier placement would still count after a plain OK.
// The list is filled before SelectName, which searches the names gathered there.
void CBlockListDlg::OnInitDialog() {
  place = false;
  // Before any block is chosen the preview has the 3D camera.
  preview_ = BlockPreviewState{};
  FillList();
  SelectName();
}

// Rows are indices into the sorted names, so the old ones mean nothing once the names are read
// again. The caller selects anew afterwards.
void CBlockListDlg::FillList() {
  names_ = SortedBlockNames(doc);
  SetItems(kList, Utf8Names(names_));
  rows_.clear();
}

// Takes the first name BlockNameBeginsWith accepts, which need not be an equal one. An empty name
// selects nothing, and a name that is not found is cleared.
void CBlockListDlg::SelectName() {
  int found = -1;
  for (std::size_t i = 0; i < names_.size() && found < 0 && !name.empty(); ++i)
    if (BlockNameBeginsWith(names_[i], name)) found = static_cast<int>(i);
  if (found < 0) {
    name.clear();
    SetRows({}, -1);
  } else {
    SetRows({found}, found);
  }
  UpdateSelection();
}

// Brings the rows into order: in range, sorted, without duplicates, and with the focus on one of
// them or -1. With 5 names, rows {5, 2, 2, -1} and focus 3 become {2} with focus 2. The preview
// and buttons are not touched, so callers follow with UpdateSelection.
void CBlockListDlg::SetRows(std::vector<int> rows, int focus) {
  const int n = static_cast<int>(names_.size());
  rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }),
             rows.end());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (std::find(rows.begin(), rows.end(), focus) == rows.end())
    focus = rows.empty() ? -1 : rows.front();
  rows_ = std::move(rows);
  SetSelection(kList, focus);
  if (on_rows_changed) on_rows_changed();
}

// Takes a whole set of rows at once, where OnControlChanged learns of a single row only.
void CBlockListDlg::UserSelectRows(std::vector<int> rows, int focus) {
  SetRows(std::move(rows), focus);
  UpdateSelection();
}

void CBlockListDlg::OnControlChanged(int id) {
  if (id != kList) return;
  // A single choice; a choice among the selected rows moves the focus only.
  const int at = Selection(kList);
  // With rows {1, 3} selected, choosing 3 keeps both and moves the focus, while choosing 2 leaves
  // {2} alone.
  if (at < 0)
    rows_.clear();
  else if (std::find(rows_.begin(), rows_.end(), at) == rows_.end())
    rows_ = {at};
  UpdateSelection();
}

// Brings the buttons, figures, preview and name into line with the rows and the focus. Everything
// is blanked first, so a focus without a block leaves no old figures behind; the name then keeps
// its last value.
void CBlockListDlg::UpdateSelection() {
  const bool any = !rows_.empty();
  for (int id : {kPlace, kDelete, kWrite}) SetEnabled(id, any);
  // The preview never keeps an entry the table may have dropped.
  preview_.entry = nullptr;
  preview_.records = nullptr;
  for (int id : {kCount, kMinX, kMinY, kMaxX, kMaxY}) SetText(id, "");
  const int focus = Selection(kList);
  if (any && doc && focus >= 0 && focus < static_cast<int>(names_.size())) {
    name = names_[static_cast<std::size_t>(focus)];
    const document::BlockTable& table = doc->block_table();
    const int index = table.Find(name);
    if (index >= 0) {
      const document::BlockDefinition& entry = *table.entry(index);
      preview_.entry = &entry;
      preview_.records = table.records(index);
      // Without a view the projection falls back to 0.
      preview_.projection = PreviewProjectionFor(entry, view ? view->Projection() : 0);
      SetText(kCount, std::to_string(document::BlockRecordCount(entry)));
      double box[6];
      document::GetBlockExtents(entry, box);
      const int digits = TheAppSettings() ? TheAppSettings()->nDigit : 3;
      const int ids[] = {kMinX, kMinY, kMaxX, kMaxY};
      // The box holds three minimum values and then three maximum values, so the largest x and y
      // are at 3 and 4; the third value of each group is not shown.
      const double values[] = {box[0], box[1], box[3], box[4]};
      for (int k = 0; k < 4; ++k) SetText(ids[k], geometry::FormatDoubleString(values[k], digits));
    }
  }
  // Called without a block too, so that the picture is cleared.
  if (on_preview_changed) on_preview_changed();
}

void CBlockListDlg::OnCommand(int id) {
  switch (id) {
    case kDelete: DeleteSelected(); return;
    case kWrite: WriteSelected(); return;
    case kLoad: LoadFiles(); return;
    case kImport: Import(); return;
    case kPlace:
      // This button and OK both end through OnOK; the flag is what tells them apart afterwards.
      place = true;
      OnOK();
      return;
    default: return;
  }
}

// The name follows the focused row; without one the earlier name is kept.
bool CBlockListDlg::ExchangeData(bool save) {
  if (!save) return true;
  const int focus = Selection(kList);
  if (focus >= 0 && focus < static_cast<int>(names_.size()))
    name = names_[static_cast<std::size_t>(focus)];
  return true;
}

void CBlockListDlg::DeleteSelected() {
  if (!doc || rows_.empty()) return;
  // The names are taken before anything is deleted, because they stay valid when the list is
  // filled again and the rows do not.
  std::vector<std::string> chosen;
  for (int r : rows_) chosen.push_back(names_[static_cast<std::size_t>(r)]);
  std::vector<std::string> kept;
  for (const std::string& n : chosen)
    if (!doc->DeleteBlockIfUnused(n)) kept.push_back(n);
  // The drawing counts as changed only if at least one block went. With 3 chosen and 1 in use, 1
  // is kept, the drawing is marked, the message for several is shown and that one stays selected.
  if (kept.size() < chosen.size()) doc->SetModifiedFlag(true);
  if (!kept.empty())
    platform::ShowMessage(chosen.size() == 1 ? kMessageNotDeleted : kMessageSomeNotDeleted,
                          platform::kMbOk | platform::kMbIconExclamation);
  // The blocks still in use stay selected.
  const int focus = Selection(kList);
  // Read before FillList replaces the names. If the focused block was deleted, RowOf gives -1 and
  // SetRows puts the focus on the first block kept.
  const std::string focus_name =
      focus >= 0 && focus < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(focus)] : "";
  FillList();
  std::vector<int> rows;
  for (const std::string& n : kept) rows.push_back(RowOf(names_, n));
  SetRows(std::move(rows), RowOf(names_, focus_name));
  UpdateSelection();
}

void CBlockListDlg::WriteSelected() {
  if (!doc) return;
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  for (int r : rows_) {
    const std::string& n = names_[static_cast<std::size_t>(r)];
    // A failure is reported with the block's name and the loop goes on to the next one. Without
    // installed services each block is reported this way.
    if (services && fileio::SaveBlockAsFile(*doc, *services, n)) continue;
    platform::UserServices().MessageBox(
        ui::FormatMessage(kMessageWriteFailed, platform::Cp932ToUtf8(n)), "",
        platform::kMbOk | platform::kMbIconExclamation);
  }
}

void CBlockListDlg::LoadFiles() {
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  if (!doc || !services) return;
  std::string last;
  int index = -1, replaced = 0;
  fileio::LoadBlockFiles(*doc, *services, &last, &index, &replaced);
  FillList();
  if (names_.empty()) name.clear();
  // The block chosen before is looked up by name again, as new names may have shifted its row.
  SelectName();
}

void CBlockListDlg::Import() {
  if (!doc) return;
  CBlockImportDlg import;
  import.doc = doc;
  import.view_projection = view ? view->Projection() : 0;
  // The preview must not hold an entry of the table the import replaces.
  preview_ = BlockPreviewState{};
  if (on_preview_changed) on_preview_changed();
  // On any result but 1 the references are not regenerated; the names and rows still hold, and
  // only the preview emptied above has to be rebuilt.
  if (import.DoModal() != 1) {
    UpdateSelection();
    return;
  }
  // Every reference shows its block as imported.
  doc->RemoveGeneratedBlockPackages(0);
  // The order matters: the packages made from the old definitions go first, the document is
  // compacted, and only then are new ones generated.
  doc->Compact();
  doc->RegenerateBlockReferences(0);
  FillList();
  name.clear();
  SetRows({}, -1);
  UpdateSelection();
  if (view) view->InvalidateView();
}

// ===== 30801

CBlockRenameDlg::CBlockRenameDlg() : ui::CCommandDialog(RenameTemplate()) {}

// The list offers the names already in the target, so the user can see what is taken.
void CBlockRenameDlg::OnInitDialog() {
  SetItems(kName, Utf8Names(names));
  SetText(kName, platform::Cp932ToUtf8(name));
}

bool CBlockRenameDlg::ExchangeData(bool save) {
  if (save) name = platform::Utf8ToCp932(Text(kName));
  return true;
}

// ===== 30800

CBlockImportDlg::CBlockImportDlg() : ui::CCommandDialog(ImportTemplate()) { place_at_cursor = 4; }

// Starts with an empty source and a copy of the drawing's own blocks as the target. The source
// path is cleared with the source list, or choosing the same file again would be taken as already
// loaded. If the copy fails, lists_made_ stays false, which disables the buttons and makes OK end
// like Cancel.
void CBlockImportDlg::OnInitDialog() {
  source_.clear();
  source_path_.clear();
  source_preview_ = target_preview_ = BlockPreviewState{};
  source_preview_.projection = target_preview_.projection = 0;
  lists_made_ = doc && CopyBlockTable(doc->block_table(), &target_);
  if (!lists_made_) {
    target_.clear();
    ShowNoMemory();
    return;
  }
  FillSource();
  FillTarget(-1);
}

void CBlockImportDlg::FillSource() {
  source_names_ = SortedNames(source_);
  SetItems(kSourceList, Utf8Names(source_names_));
  ShowSource();
}

// The row counts in the sorted names made here, not in the working list; -1 selects none.
void CBlockImportDlg::FillTarget(int select_row) {
  target_names_ = SortedNames(target_);
  SetItems(kTargetList, Utf8Names(target_names_));
  SetSelection(kTargetList, select_row);
  ShowTarget();
}

// Looks the block up by name and points the preview at its entry, so it has to run again whenever
// the source list is refilled.
void CBlockImportDlg::ShowSource() {
  const int at = Selection(kSourceList);
  source_preview_ = at >= 0 && at < static_cast<int>(source_names_.size())
                        ? PreviewOf(source_, source_names_[static_cast<std::size_t>(at)], view_projection)
                        : BlockPreviewState{nullptr, nullptr, 0};
  if (on_preview_changed) on_preview_changed();
}

void CBlockImportDlg::ShowTarget() {
  const int at = Selection(kTargetList);
  target_preview_ = at >= 0 && at < static_cast<int>(target_names_.size())
                        ? PreviewOf(target_, target_names_[static_cast<std::size_t>(at)], view_projection)
                        : BlockPreviewState{nullptr, nullptr, 0};
  if (on_preview_changed) on_preview_changed();
}

void CBlockImportDlg::OnControlChanged(int id) {
  if (id == kSourceList) ShowSource();
  if (id == kTargetList) ShowTarget();
}

void CBlockImportDlg::OnCommand(int id) {
  if (!lists_made_) return;
  switch (id) {
    case kOpen: OpenSource(); return;
    case kCopy: CopyOne(); return;
    case kCopyAll: CopyAll(); return;
    default: return;
  }
}

void CBlockImportDlg::OpenSource() {
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  if (!services) return;
  platform::Profile& profile = platform::AppProfile();
  fileio::BlockOpenRequest request;
  request.filter = std::string(platform::MessageText(40001));
  request.filter_index = 1;
  request.default_pattern = "*.mpz";
  // Whether comments are shown in the file dialog is remembered in the profile, and written back
  // only when a file was chosen.
  request.show_comment = profile.GetInt("General", "bDispCommentOnOpen", 0) != 0;
  std::string chosen;
  bool show_comment = request.show_comment;
  if (!services->ChooseFiles(request, &chosen, &show_comment)) return;
  profile.WriteInt("General", "bDispCommentOnOpen", show_comment ? 1 : 0);
  const std::vector<std::string> paths = fileio::SplitChosenFileNames(chosen);
  if (paths.empty()) return;
  // One drawing is the source at a time, so only the first chosen file counts.
  const std::string& path = paths.front();
  // The drawing already loaded is not read again; the comparison ignores case.
  if (!source_path_.empty() && platform::EqualsCp932NoCase(path, source_path_)) {
    SetText(kPath, path);
    return;
  }
  // A drawing open in the program is read from its file as it is there.
  fileio::WindowlessDrawing hidden = services->OpenHidden(path);
  // Checked before the old source is dropped, so an unreadable file leaves the lists as they were.
  if (!hidden.doc) {
    platform::ShowMessage(kMessageUnreadable, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // The old source is emptied and its preview redrawn first, so that the preview does not point at
  // entries that are gone while the new ones are copied.
  source_.clear();
  source_names_.clear();
  SetItems(kSourceList, {});
  ShowSource();
  if (!CopyBlockTable(hidden.doc->block_table(), &source_)) {
    ShowNoMemory();
    return;
  }
  source_path_ = path;
  FillSource();
  SetText(kPath, path);
}

// Copies the selected source block into the target. If the name is taken, Yes replaces the block
// there, No asks for another name and any other answer copies nothing.
void CBlockImportDlg::CopyOne() {
  const int at = Selection(kSourceList);
  const int from = at >= 0 && at < static_cast<int>(source_names_.size())
                       ? FindWorkEntry(source_, source_names_[static_cast<std::size_t>(at)])
                       : -1;
  if (from < 0) {
    platform::ErrorBeep();
    return;
  }
  const BlockWorkEntry& source = source_[static_cast<std::size_t>(from)];
  std::string new_name = document::BlockName(source.entry);
  const int clash = FindWorkEntry(target_, new_name);
  if (clash >= 0) {
    // The block in the way is selected and previewed before the question, so the user sees what
    // Yes would replace.
    SetSelection(kTargetList, RowOf(target_names_, new_name));
    ShowTarget();
    const int answer = platform::UserServices().MessageBox(
        std::string(platform::MessageText(kMessageSameName)), "",
        platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdYes) {
      target_.erase(target_.begin() + clash);
    } else if (answer == platform::kIdNo) {
      rename_.name = new_name;
      rename_.names = target_names_;
      if (rename_.DoModal() != 1) return;
      // Checked as it will be stored, so that no longer name slips past the
      // check and ends up equal to an existing one.
      const std::string cut = document::StoredBlockName(rename_.name);
      // An empty name is refused, and so is one that BlockNameBeginsWith matches to a target
      // block, a different test from the SameBlockName search above. A refusal beeps and ends the
      // copy; the name is not asked again.
      const bool taken = cut.empty() || std::any_of(target_.begin(), target_.end(),
                                                    [&cut](const BlockWorkEntry& e) {
                                                      return BlockNameBeginsWith(
                                                          document::BlockName(e.entry), cut);
                                                    });
      if (taken) {
        platform::ErrorBeep();
        return;
      }
      new_name = cut;
    } else {
      return;
    }
  }
  BlockWorkEntry copy;
  if (!CopyBlockWorkEntry(source.entry, &source.records, &copy)) {
    ShowNoMemory();
    return;
  }
  // Only the copy is renamed; the source keeps its name and can be copied again under another.
  document::SetBlockName(&copy.entry, new_name);
  target_.push_back(std::move(copy));
  // Refreshed here because RowOf needs the new name in the list before FillTarget runs.
  target_names_ = SortedNames(target_);
  FillTarget(RowOf(target_names_, new_name));
  // The next click copies the next block.
  SetSelection(kSourceList, at + 1 < static_cast<int>(source_names_.size()) ? at + 1 : -1);
  ShowSource();
}

// Replaces blocks of the same name without asking. From source A, B and target B, C the target
// becomes C, A, B; the order does not matter to the list, which FillTarget sorts. If memory runs
// out, the blocks copied so far stay.
void CBlockImportDlg::CopyAll() {
  for (const BlockWorkEntry& source : source_) {
    const int same = FindWorkEntry(target_, document::BlockName(source.entry));
    if (same >= 0) target_.erase(target_.begin() + same);
    BlockWorkEntry copy;
    if (!CopyBlockWorkEntry(source.entry, &source.records, &copy)) {
      ShowNoMemory();
      break;
    }
    target_.push_back(std::move(copy));
  }
  FillTarget(-1);
}

// Both previews are reset, the target's as well, because OnOK and OnCancel empty the target list
// right after this.
void CBlockImportDlg::Discard() {
  source_.clear();
  source_names_.clear();
  source_path_.clear();
  source_preview_ = BlockPreviewState{nullptr, nullptr, 0};
  target_preview_ = BlockPreviewState{nullptr, nullptr, 0};
  if (on_preview_changed) on_preview_changed();
}

void CBlockImportDlg::OnOK() {
  Discard();
  // The target is empty here, and putting it into the drawing would delete every block. Ending
  // with 2 also keeps the list dialog from regenerating the references.
  if (!lists_made_ || !doc) {
    // Without working lists the drawing's blocks are left alone.
    target_.clear();
    EndDialog(2);
    return;
  }
  // The list is passed by reference and emptied only if the replacement succeeds, which is also
  // the only case that marks the drawing as changed.
  if (ReplaceBlockTable(doc->block_table(), std::move(target_)))
    doc->SetModifiedFlag(true);
  target_.clear();
  target_names_.clear();
  SetItems(kTargetList, {});
  ui::CCommandDialog::OnOK();
}

// Dropping the working lists is enough to undo everything, since the buttons change only the
// copies and not the drawing's table.
void CBlockImportDlg::OnCancel() {
  Discard();
  target_.clear();
  target_names_.clear();
  ui::CCommandDialog::OnCancel();
}

}  // namespace commands::layer
