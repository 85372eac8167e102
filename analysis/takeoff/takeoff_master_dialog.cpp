/*
 * Shows the master items as a category tree and a list of the items in the chosen category, and
 * runs the commands that edit, import and export them. The items array is the data; nodes_ and
 * rows_ are views derived from it and refer to nodes and items by index, so they must be rebuilt
 * when it changes. RebuildTree ends in SelectNode, which sets the category and calls RefillList.
 * Deleting an item clears its name instead of erasing it, which keeps the indexes valid. Commands
 * that need another dialog close this one through CloseWith, leaving command_id and selected_item
 * for the caller.
 */
#include "analysis/takeoff/takeoff_master_dialog.h"

#include <algorithm>
#include <filesystem>

#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/takeoff_report.h"
#include "analysis/takeoff/takeoff_result_dialog.h"
#include "analysis/takeoff/takeoff_settings.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/string_utils.h"

namespace analysis::takeoff {

namespace {

// Empty pieces are dropped: "/A//B/" gives A and B, and "/" gives none, which stands for the root.
// Searching bytes for '/' works on CP932 text because the second byte of a double-byte character
// is never that value.
std::vector<std::string> PathPieces(std::string_view path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) pieces.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return pieces;
}

void Message(std::string_view utf8) {
  platform::UserServices().MessageBox(utf8, "", platform::kMbOk | platform::kMbIconExclamation);
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for the negative values that
  // bytes above 127 have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// The eleven captions, the cells from RowTexts and the default column widths in OnInitDialog go
// together by position. A new column needs a place in all three.
std::vector<std::string> ItemListCaptions() {
  std::vector<std::string> captions;
  for (const char* c : {"ID", "名前", "種別", "単位", "ﾚｲﾔ", "ｶﾗｰ", "線種", "線幅", "ｸﾞﾙｰﾌﾟ",
                        "塗りｶﾗｰ", "材質"})
    captions.push_back(platform::Utf8ToCp932(c));
  return captions;
}

const ui::DialogTemplate& CTakeOffMasterDlg::Template() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "数量集計マスター管理";
    // The tool bar, the menus and the split tree and list are drawn by
    // the window side in the frame control; the commands reach RunCommand.
    t.controls = {
        {K::Picture, kFrame, "", "category tree and item list", 0, 110, 24},
    };
    return t;
  }();
  return t;
}

// The base class sees the window rectangle through this pointer, so what OnInitDialog loads into
// kept_rect_ and SaveLayout stores there is the same rectangle.
CTakeOffMasterDlg::CTakeOffMasterDlg() : ui::CCommandDialog(Template()) { window_rect = &kept_rect_; }

void CTakeOffMasterDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The defaults are set before loading, so there is a width for each column to start from.
  column_widths = {50, 150, 100, 100, 50, 50, 50, 50, 50, 50, 50};
  LoadColumnWidths("ListColumn", &column_widths);
  if (const platform::Profile* p = TakeOffSettings()) {
    // A negative stored width is raised to 0.
    tree_width = std::max(0, p->GetInt(kTakeOffSection, "TreeWidth", 200));
    list_width = std::max(0, p->GetInt(kTakeOffSection, "ListWidth", 200));
  }
  LoadWindowRect("Dialog", &kept_rect_);
  // Clears the command of the previous showing, so that closing the dialog without a command is
  // not taken for it.
  command_id = 0;
  RebuildTree();
  RefillList();
}

void CTakeOffMasterDlg::SaveLayout(const ui::Rect& window) {
  SaveColumnWidths("ListColumn", column_widths);
  if (platform::Profile* p = TakeOffSettings()) {
    p->WriteInt(kTakeOffSection, "TreeWidth", tree_width);
    p->WriteInt(kTakeOffSection, "ListWidth", list_width);
  }
  // An empty rectangle does not replace the position kept in memory.
  if (!window.IsEmpty()) kept_rect_ = window;
  SaveWindowRect("Dialog", window);
}

// --- The tree ----------------------------------------------------------------

int CTakeOffMasterDlg::FindChild(int parent, std::string_view label) const {
  // An empty label matches nothing. Labels are compared byte for byte and case matters. The parent
  // must be a valid index, as it is not checked here.
  if (label.empty()) return -1;
  for (int child : nodes_[parent].children)
    if (nodes_[child].label == label) return child;
  return -1;
}

int CTakeOffMasterDlg::AddNode(int parent, std::string label) {
  // The push can move the whole array, so the parent is passed as an index and looked up again
  // afterwards; a reference taken before would dangle.
  nodes_.push_back({std::move(label), parent, {}});
  const int node = static_cast<int>(nodes_.size()) - 1;
  nodes_[parent].children.push_back(node);
  return node;
}

// Builds the tree from the paths of the live items alone, so a category without items disappears
// here. "/A/B" creates A below the root and B below A; "/A/C" then reuses A. Node 0 is the root
// and has parent -1.
void CTakeOffMasterDlg::RebuildTree() {
  nodes_.clear();
  nodes_.push_back({platform::Utf8ToCp932(platform::MessageText(kRootLabelMessage)), -1, {}});
  for (const TakeOffMasterItem& item : items) {
    if (!item.live()) continue;
    int node = 0;
    for (std::string& piece : PathPieces(item.category)) {
      const int child = FindChild(node, piece);
      node = child >= 0 ? child : AddNode(node, std::move(piece));
    }
  }
  // Follows the current category as deep as it still exists. If "/A/B" is gone but "/A" is there,
  // "/A" gets selected; with nothing left it is the root.
  int node = 0;
  for (const std::string& piece : PathPieces(category)) {
    const int child = FindChild(node, piece);
    if (child < 0) break;
    node = child;
  }
  SelectNode(node);
}

// The reverse of PathPieces: climbs from the node to the root and puts each label in front. The
// root, and an index out of range, give "/".
std::string CTakeOffMasterDlg::PathOf(int node) const {
  if (node <= 0 || node >= static_cast<int>(nodes_.size())) return "/";
  std::string path;
  for (int n = node; n > 0; n = nodes_[n].parent) path = "/" + nodes_[n].label + path;
  return path;
}

// Keeps the selected node, the category path and the rows in step, so change the selection through
// here. An invalid index changes nothing.
void CTakeOffMasterDlg::SelectNode(int node) {
  if (node < 0 || node >= static_cast<int>(nodes_.size())) return;
  selected_node_ = node;
  category = PathOf(node);
  RefillList();
}

int CTakeOffMasterDlg::AddCategory() {
  const int parent = selected_node_;
  if (parent < 0 || parent >= static_cast<int>(nodes_.size())) return -1;
  const std::string format(platform::MessageText(kNewCategoryMessage));
  // Puts the number in place of "%d" by hand, so the message text is not used as a printf format.
  // It is converted to CP932 to compare with the labels in the tree.
  auto label = [&](int n) {
    std::string text = format;
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return platform::Utf8ToCp932(text);
  };
  // Takes the lowest number not used below the same parent: with 1 and 2 present it is 3. The
  // limit ends the search even if the text has no "%d" and all the labels come out equal.
  int n = 1;
  while (n < 32767 && FindChild(parent, label(n)) >= 0) ++n;
  return AddNode(parent, label(n));
}

// Returns true only if the label changed. The root, an empty label and the same label are turned
// down silently; text that cannot be stored is turned down with a message.
bool CTakeOffMasterDlg::RenameCategory(int node, std::string_view new_label) {
  if (node <= 0 || node >= static_cast<int>(nodes_.size())) return false;
  if (new_label.empty() || new_label == nodes_[node].label) return false;
  if (!IsStorableText(new_label, TextRole::CategoryLabel)) {
    Message(RefusedTextMessage(TextRole::CategoryLabel));
    return false;
  }
  // The old path must be taken before the label changes, since PathOf reads the labels.
  const std::string old_path = PathOf(node);
  nodes_[node].label = std::string(new_label);
  const std::string new_path = PathOf(node);
  for (TakeOffMasterItem& item : items) {
    // Moves the items in the category and those below it. Renaming "/A" to "/Z" turns "/A/x" into
    // "/Z/x", while the test for '/' leaves "/AB" alone.
    if (item.category == old_path) {
      item.category = new_path;
    } else if (item.category.size() > old_path.size() &&
               item.category.compare(0, old_path.size(), old_path) == 0 &&
               item.category[old_path.size()] == '/') {
      item.category = new_path + item.category.substr(old_path.size());
    }
  }
  // If the selection is the renamed node or lies below it, its category text is out of date.
  // SelectNode works it out again from the new labels and refills the rows.
  if (selected_node_ == node || category.rfind(old_path + "/", 0) == 0 || category == old_path)
    SelectNode(selected_node_);
  return true;
}

bool CTakeOffMasterDlg::DeleteCategory() {
  const int node = selected_node_;
  if (node < 0 || node >= static_cast<int>(nodes_.size())) return false;
  if (node == 0) {
    Message("ルートアイテムは削除できません.");
    return false;
  }
  // Only a category without children can go, so no node is left hanging below a removed one.
  if (!nodes_[node].children.empty()) {
    Message("子アイテムがあるので削除できません.");
    return false;
  }
  // The rows are those of the selected node, so selecting them all and deleting clears exactly
  // this category's items.
  SelectAllRows();
  DeleteSelected();
  const int parent = nodes_[node].parent;
  auto& siblings = nodes_[parent].children;
  // Only the link from the parent is removed. The node stays in nodes_ until the next RebuildTree,
  // because erasing it would shift the indexes of the nodes after it.
  siblings.erase(std::find(siblings.begin(), siblings.end(), node));
  SelectNode(parent);
  return true;
}

// --- The list ----------------------------------------------------------------

void CTakeOffMasterDlg::RefillList() {
  // Rows hold indexes into items, and selected_rows holds positions in rows_. Both start afresh,
  // as old positions mean nothing in the new list.
  rows_.clear();
  selected_rows.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i].live() && items[i].category == category) rows_.push_back(i);
  // IDs are compared as text, so "10" comes before "9". The stable sort leaves items with equal
  // IDs in their order in the array.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [&](int a, int b) { return items[a].id < items[b].id; });
  // ListIndex names an item, not a row: 7 with rows {3, 7, 9} selects row 1. It is used once and
  // reset to -1, even if the item is not in this category.
  if (platform::Profile* p = TakeOffSettings()) {
    const int last = p->GetInt(kTakeOffSection, "ListIndex", -1);
    if (last >= 0) {
      const auto at = std::find(rows_.begin(), rows_.end(), last);
      if (at != rows_.end()) selected_rows = {static_cast<int>(at - rows_.begin())};
      p->WriteInt(kTakeOffSection, "ListIndex", -1);
    }
  }
}

// The cells follow the order of ItemListCaptions. The row is not checked, so it must be a position
// in rows_.
std::vector<std::string> CTakeOffMasterDlg::RowTexts(int row) const {
  const TakeOffMasterItem& item = items[rows_[row]];
  std::vector<std::string> texts = {item.id, item.name, CountKindName(item.count_kind), item.unit};
  for (std::uint32_t flag : {kMatchLayer, kMatchColor, kMatchLineType, kMatchWidth, kMatchGroup,
                             kMatchFill, kMatchMaterial})
    texts.push_back(AttributeCellText(item, flag));
  return texts;
}

void CTakeOffMasterDlg::SelectAllRows() {
  selected_rows.clear();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) selected_rows.push_back(r);
}

// Clears the names and keeps the array as it is. The refill has to wait until the loop is done,
// since it rewrites both rows_ and selected_rows.
void CTakeOffMasterDlg::DeleteSelected() {
  for (int r : selected_rows)
    if (r >= 0 && r < static_cast<int>(rows_.size())) items[rows_[r]].name.clear();
  RefillList();
}

void CTakeOffMasterDlg::CopySelected() {
  // Sorts a copy, so the items reach the clipboard in the order shown and not in the order they
  // were selected. If nothing valid is selected, the clipboard keeps its content.
  std::vector<int> rows = selected_rows;
  std::sort(rows.begin(), rows.end());
  TakeOffMasterItemArray copied;
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(rows_.size())) copied.push_back(items[rows_[r]]);
  if (copied.empty()) return;
  platform::WriteClipboardText(ItemsToClipboardText(copied));
}

void CTakeOffMasterDlg::Paste() {
  std::string text;
  // A clipboard that cannot be read or has no text changes nothing.
  if (!platform::ReadClipboardText(&text) || text.empty()) return;
  PasteItems(text, category, &items);
  RefillList();
}

// Turns the selection into an index into items, or -1 unless exactly one valid row is selected.
// The message appears only if the caller asks for it.
int CTakeOffMasterDlg::SingleSelectedItem(bool complain) {
  if (selected_rows.size() != 1) {
    if (complain) platform::ShowMessage(kSelectOneMessage);
    return -1;
  }
  const int r = selected_rows[0];
  return r >= 0 && r < static_cast<int>(rows_.size()) ? rows_[r] : -1;
}

void CTakeOffMasterDlg::CloseWith(int id, int item) {
  // Both results are set before OnOK, which ends the dialog; the caller reads them afterwards. An
  // item of -1 means that the command concerns no particular item.
  selected_item = item;
  command_id = id;
  OnOK();
}

// --- Files ---------------------------------------------------------------------

void CTakeOffMasterDlg::ImportFile(const std::string& utf8_path) {
  const std::string extension = Lower(std::filesystem::path(utf8_path).extension().string());
  // This kind of file is not read here: the path is kept in import_path and the dialog closes with
  // kImport, leaving the reading to the caller.
  if (extension == ".mpz") {
    import_path = utf8_path;
    CloseWith(kImport, -1);
    return;
  }
  if (extension == ".xls") {
    platform::UserServices().MessageBox("Microsoft Excel files may be not read.", "",
                                        platform::kMbOk);
    return;
  }
  // The extension alone decides the separator, in upper or lower case. Any other extension ends
  // the import without a message.
  const int kind = extension == ".txt" ? kTabLine : extension == ".csv" ? kCommaLine : 0;
  if (!kind) return;
  std::string text;
  if (text::ReadTextFile(utf8_path, &text) != 0) {
    platform::ShowMessage(47081);
    return;
  }
  AppendItemsFromText(text, kind, &items);
  // The added items can bring new categories, so refilling the list would not be enough.
  RebuildTree();
}

// Writes the whole master, not just the category shown. The content is built before the file is
// touched, so an unsupported extension leaves an existing file as it is.
bool CTakeOffMasterDlg::ExportFile(const std::string& utf8_path) {
  const std::string extension = Lower(std::filesystem::path(utf8_path).extension().string());
  std::string bytes;
  if (extension == ".txt") {
    bytes = MastersToText(items, kTabLine);
  } else if (extension == ".csv") {
    bytes = MastersToText(items, kCommaLine);
  } else if (extension == ".htm" || extension == ".html") {
    bytes = BuildMasterHtml(items, drawing_title);
  } else {
    if (extension == ".xls")
      platform::UserServices().MessageBox("Microsoft Excel files may be not write.", "",
                                          platform::kMbOk);
    return false;
  }
  if (text::WriteTextFile(utf8_path, bytes) != 0) {
    Message("ファイル " + utf8_path + " を書き込めませんでした.");
    return false;
  }
  return true;
}

// --- Commands ----------------------------------------------------------------

void CTakeOffMasterDlg::OnCommand(int id) {
  // The editing commands work on the pane that is active; in the other pane they do nothing.
  const bool list = active_pane == Pane::List;
  const bool tree = active_pane == Pane::Tree;
  switch (id) {
    case kNewMaster:
      items.clear();
      // The category goes back to the root before RebuildTree, which reads it to choose the node
      // to select.
      category = "/";
      RebuildTree();
      return;
    case kReadAttributeList:
      if (command::CommandApp* app = command::TheCommandApp()) {
        const bool use_group = app->CommandProfile().GetInt("AtrList", "bUseGroup", 0) != 0;
        ReadFromAttributeList(TheAppSettings()->AttribSets, use_group, category, &items);
        RebuildTree();
      }
      return;
    case kWriteAttributeList:
      if (command::CommandApp* app = command::TheCommandApp())
        WriteToAttributeList(items, &TheAppSettings()->AttribSets);
      return;
    case kImport:
    case kExport: {
      TakeOffFileDialogs* dialogs = TheTakeOffFileDialogs();
      platform::Profile* p = TakeOffSettings();
      const std::string folder = p ? p->GetString(kTakeOffSection, "SavePath", "") : "";
      std::string path;
      const bool chosen =
          dialogs && (id == kImport ? dialogs->ChooseOpenFile(kImportFilter, "csv", folder, &path)
                                    : dialogs->ChooseSaveFile(kExportFilter, "csv", folder, &path));
      if (!chosen) return;
      // The folder is remembered as soon as a file is chosen, whether or not the import or export
      // then succeeds.
      if (p) p->WriteString(kTakeOffSection, "SavePath", FolderOfPath(path));
      if (id == kImport) {
        ImportFile(path);
      } else {
        ExportFile(path);
      }
      return;
    }
    case kClose: OnCancel(); return;
    case kCut:
      if (list) {
        // Copy first: DeleteSelected clears the names and the selection that the copy needs.
        CopySelected();
        DeleteSelected();
      }
      return;
    case kCopy:
      if (list) CopySelected();
      return;
    case kPaste:
      if (list) Paste();
      return;
    case kSelectAll:
      if (list) SelectAllRows();
      return;
    case kAddCategory:
      if (tree) AddCategory();
      return;
    case kRenameCategory:
      return;  // the tree view starts its label edit; RenameCategory ends it
    case kDeleteCategory:
      if (tree) DeleteCategory();
      return;
    case kAddItem:
      CloseWith(kAddItem, -1);
      return;
    case kChangeItem:
    case kChangeAttributes:
    case kDrawWithItem:
    case kShowMatches: {
      // kShowMatches works from either pane and gives up quietly without a single selected row.
      // The other three need the list pane and show a message.
      if (!list && id != kShowMatches) return;
      const int item = SingleSelectedItem(id != kShowMatches);
      if (item < 0) return;
      // An item without a drawing command, stored as 0, has nothing to start, so the dialog stays
      // open.
      if (id == kDrawWithItem && items[item].draw_command <= 0) return;
      if (id == kChangeItem)
        if (platform::Profile* p = TakeOffSettings()) p->WriteInt(kTakeOffSection, "ListIndex", item);
      CloseWith(id, item);
      return;
    }
    case kDeleteItem:
      if (list) DeleteSelected();
      return;
    case kCount:
      // Passes the present selected_item on unchanged, so counting does not depend on the rows
      // selected in the list.
      CloseWith(kCount, selected_item);
      return;
    default:
      ui::CCommandDialog::OnCommand(id);
  }
}

}  // namespace analysis::takeoff
