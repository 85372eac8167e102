/*
 * Runs the option dialog of the block insert: it fills a sorted list from the drawing's block
 * table, previews the chosen row and hands the settings back on OK. The caller's values go into
 * the controls when the dialog opens and return through ExchangeData, which takes over rotation,
 * scale and switches only after the edits are accepted. Names are kept in Shift-JIS in the order
 * of the rows, so a row number indexes the name list, while the controls get UTF-8 copies.
 * Registering files refills the list; placing a file fills the caller's block and then closes by
 * way of OK.
 */
#include "commands/layer/blocks/block_place_dialog.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace commands::layer {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
constexpr unsigned kSame = ui::kControlSameRow;

// Built on first use and shared by every instance of the dialog afterwards.
const ui::DialogTemplate& PlaceTemplate() {
  static const ui::DialogTemplate t = [] {
    using D = CBlockPlaceDlg;
    ui::DialogTemplate d{D::kTemplateId, "ブロックの配置", {}};
    d.controls = {
        {ControlKind::ListBox, D::kList, "", "the blocks of the drawing", 0, 24, 8},
        {ControlKind::Picture, D::kPreview, "", "the chosen block", kSame, 24, 8},
        {ControlKind::CheckBox, D::kRotateOn, "回転:(&R)", "turn the block"},
        {ControlKind::Edit, D::kRotate, "", "angle in degrees", kSame, 10},
        {ControlKind::CheckBox, D::kScaleOn, "拡大(&S)", "scale the block"},
        {ControlKind::Edit, D::kScale, "", "scale factor", kSame, 10},
        {ControlKind::Button, D::kPlaceFile, "ﾌｧｲﾙから配置(&H)", "place the contents of a drawing file"},
        {ControlKind::Button, D::kLoadFiles, "ﾌｧｲﾙから登録(&K)", "register drawing files as blocks",
         kSame},
        {ControlKind::CheckBox, D::kInsertLine, "線分に分解して配置(&D)",
         "place the block's primitives instead of a reference"},
    };
    // The attribute rows go between the dialog's own controls and the two closing buttons;
    // ShowAttributes later walks the same rows by id.
    for (ControlDecl& row : InsertFileAttribRows()) d.controls.push_back(row);
    d.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    d.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""});
    return d;
  }();
  return t;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

}  // namespace

// Compares upper-cased copies, so the names themselves keep their spelling; names that differ only
// in ASCII case stay in the order they came in.
void SortBlockNames(std::vector<std::string>* names) {
  std::stable_sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) {
    return UpperAscii(a) < UpperAscii(b);
  });
}

std::vector<std::string> SortedBlockNames(const document::COrvaneDoc* doc) {
  std::vector<std::string> names;
  if (doc) {
    const document::BlockTable& table = doc->block_table();
    for (int i = 0; i < table.count(); ++i) {
      // Entries without a name get no row, so a row number can differ from the table index even
      // before sorting.
      std::string n = document::BlockName(*table.entry(i));
      if (!n.empty()) names.push_back(std::move(n));
    }
  }
  SortBlockNames(&names);
  return names;
}

std::vector<std::string> Utf8Names(const std::vector<std::string>& cp932_names) {
  std::vector<std::string> shown;
  shown.reserve(cp932_names.size());
  for (const std::string& n : cp932_names) shown.push_back(platform::Cp932ToUtf8(n));
  return shown;
}

bool BlockNameBeginsWith(std::string_view name, std::string_view start) {
  return name.size() >= start.size() && platform::EqualsCp932NoCase(name.substr(0, start.size()), start);
}

// Bit 0 of the flags marks a 3D block. Flags 3 with view projection 2 give 6; flags 2, or view
// projection 0, give 0.
int PreviewProjectionFor(const document::BlockDefinition& entry, int view_projection) {
  return (document::BlockFlags(entry) & 1) && view_projection != 0 ? 6 : 0;
}

CBlockPlaceDlg::CBlockPlaceDlg() : CInsertFileAttribDlg(PlaceTemplate()) {}

void CBlockPlaceDlg::OnInitDialog() {
  CInsertFileAttribDlg::OnInitDialog();
  SetChecked(kRotateOn, choice.rotate_on != 0);
  SetChecked(kScaleOn, choice.scale_on != 0);
  ExchangeDouble(false, kRotate, &choice.rotation);
  ExchangeDouble(false, kScale, &choice.scale);
  SetChecked(kInsertLine, insert_line);
  preview_ = BlockPreviewState{};
  from_file = false;
  FillList(false);
  ShowAttributes(insert_line);
}

// With `select_first` row 0 is chosen; otherwise the first row that begins with `name`. For "door"
// and the rows "Desk", "DOOR", "DOOR-1" that is row 1: a full match sorts ahead of its longer
// variants. Without a match the selection is -1 and `name` stays as given.
void CBlockPlaceDlg::FillList(bool select_first) {
  names_ = SortedBlockNames(doc);
  SetItems(kList, Utf8Names(names_));
  if (names_.empty()) {
    name.clear();
    ShowSelected();
    return;
  }
  int chosen = 0;
  if (!select_first) {
    chosen = -1;
    for (std::size_t i = 0; i < names_.size() && chosen < 0; ++i)
      if (BlockNameBeginsWith(names_[i], name)) chosen = static_cast<int>(i);
  }
  SetSelection(kList, chosen);
  ShowSelected();
}

void CBlockPlaceDlg::ShowSelected() {
  const int at = Selection(kList);
  preview_ = BlockPreviewState{};
  if (doc && at >= 0 && at < static_cast<int>(names_.size())) {
    name = names_[static_cast<std::size_t>(at)];
    // The rows are sorted, so the table index has to be found again by name. The preview then
    // points into the table and does not own the entry or its records.
    const int index = doc->block_table().Find(name);
    if (index >= 0) {
      preview_.entry = doc->block_table().entry(index);
      preview_.records = doc->block_table().records(index);
      preview_.projection = PreviewProjectionFor(*preview_.entry, view_projection);
    }
  }
  if (on_preview_changed) on_preview_changed();
}

void CBlockPlaceDlg::ShowAttributes(bool on) {
  attributes_shown_ = on;
  for (const ControlDecl& row : InsertFileAttribRows()) {
    // Rows with a negative id are skipped and stay as they are.
    if (row.id < 0) continue;
    SetVisible(row.id, on);
    SetEnabled(row.id, on);
  }
}

void CBlockPlaceDlg::OnControlChanged(int id) {
  switch (id) {
    case kList:
      ShowSelected();
      return;
    case kInsertLine:
      ShowAttributes(Checked(kInsertLine));
      return;
    // These values are read only on OK, so a change needs no action here and is not passed to the
    // base class.
    case kRotateOn:
    case kScaleOn:
    case kRotate:
    case kScale:
      return;
    default:
      CInsertFileAttribDlg::OnControlChanged(id);
  }
}

void CBlockPlaceDlg::OnCommand(int id) {
  if (id == kPlaceFile) {
    PlaceFile();
    return;
  }
  if (id == kLoadFiles) {
    LoadFiles();
    return;
  }
  CInsertFileAttribDlg::OnCommand(id);
}

bool CBlockPlaceDlg::ExchangeData(bool save) {
  if (!save) return true;
  // The edits are read into a copy, so a refused angle, scale or attribute leaves `choice` and
  // `insert_line` unchanged.
  BlockChoice taken = choice;
  if (!ExchangeDouble(true, kRotate, &taken.rotation)) return false;
  if (!ExchangeDouble(true, kScale, &taken.scale)) return false;
  taken.rotate_on = Checked(kRotateOn) ? 1 : 0;
  taken.scale_on = Checked(kScaleOn) ? 1 : 0;
  if (!CInsertFileAttribDlg::ExchangeData(true)) return false;
  choice = taken;
  insert_line = Checked(kInsertLine);
  const int at = Selection(kList);
  // With a file's contents chosen, `name` keeps its value; otherwise it becomes the selected row's
  // name, or empty without a selection.
  if (!from_file)
    name = at >= 0 && at < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(at)]
                                                            : std::string();
  return true;
}

void CBlockPlaceDlg::LoadFiles() {
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  if (!doc || !services) return;
  std::string last;
  int index = -1, replaced = 0;
  fileio::LoadBlockFiles(*doc, *services, &last, &index, &replaced);
  // Refilling also renews the preview, whose pointers were taken from the table before the files
  // were loaded into it.
  FillList(true);
}

void CBlockPlaceDlg::PlaceFile() {
  fileio::BlockFileServices* services = fileio::InstalledBlockFileServices();
  if (!doc || !services || !file_block) return;
  std::vector<std::string> paths;
  if (!fileio::ChooseBlockFiles(*services, &paths) || paths.empty()) return;
  // Only the first of the chosen files is placed.
  const std::string& path = paths.front();
  if (fileio::IsOpenDrawing(*services, path)) {
    platform::ShowMessage(kMessageEdited, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  if (!fileio::ReadBlockFile(*services, path, file_block)) {
    *file_block = fileio::FileBlock();
    platform::ShowMessage(kMessageUnreadable, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // Must be set before OnOK, because ExchangeData looks at it to decide whether `name` comes from
  // the list.
  from_file = true;
  OnOK();
  // A refused value keeps the dialog open; the file's contents wait for
  // the next OK.
}

}  // namespace commands::layer
