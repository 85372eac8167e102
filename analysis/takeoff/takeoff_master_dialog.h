// Window 30937 "数量集計マスター管理": the master list being edited, shown
// as a tree of the categories its items name and the list of the current
// category's items (ordered by ID). Commands that only change the list or
// the categories are handled here; those that act on the drawing close the
// window with OK and their command id, which ADMASTER carries out before
// showing the window again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/takeoff/takeoff_item.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace analysis::takeoff {

// A node of the category tree; node 0 is the root.
struct CategoryNode {
  std::string label;  // CP932
  int parent = -1;
  std::vector<int> children;
};

class CTakeOffMasterDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30937;
  static constexpr int kFrame = 1000;
  static constexpr int kToolBarId = 332, kMenuId = 497, kItemMenuId = 499;
  // Commands of menu 497 and the tool bar.
  static constexpr int kNewMaster = 33324, kReadAttributeList = 33340,
                       kWriteAttributeList = 33341, kImport = 33321, kExport = 33322,
                       kClose = 33323, kCut = 57635, kCopy = 57634, kPaste = 57637,
                       kSelectAll = 33333, kAddCategory = 33328, kRenameCategory = 33326,
                       kDeleteCategory = 33325, kAddItem = 33329, kChangeItem = 33331,
                       kDeleteItem = 33330, kChangeAttributes = 32834, kDrawWithItem = 33327,
                       kShowMatches = 33334, kCount = 33320;
  static constexpr int kRootLabelMessage = 44256, kNewCategoryMessage = 44257,
                       kSelectOneMessage = 44258;
  static constexpr const char* kImportFilter =
      "VEL-MOR4ﾌｧｲﾙ (*.mpz)|*.mpz|ﾀﾌﾞ区切りﾌｧｲﾙ (*.txt)|*.txt|ｶﾝﾏ区切りﾌｧｲﾙ "
      "(*.csv)|*.csv|すべてのﾌｧｲﾙ (*.*)|*.*||";
  static constexpr const char* kExportFilter =
      "ﾀﾌﾞ区切りﾌｧｲﾙ (*.txt)|*.txt|ｶﾝﾏ区切りﾌｧｲﾙ (*.csv)|*.csv|HTMLﾌｧｲﾙ "
      "(*.htm;*.html)|*.htm; *.html|すべてのﾌｧｲﾙ (*.*)|*.*||";
  static const ui::DialogTemplate& Template();

  CTakeOffMasterDlg();
  // The window goes first: its hiding hands the layout back to members.
  ~CTakeOffMasterDlg() override { DestroyWindow(); }

  // The master list and the current category; the item handed to the
  // command (-1 none), the command the window closed with, and the drawing
  // chosen for import.
  TakeOffMasterItemArray items;
  std::string category = "/";
  int selected_item = -1;
  int command_id = 0;
  std::string import_path;   // UTF-8
  std::string drawing_title; // CP932, for the HTML page

  // Which pane the window's commands act on (the pane last clicked).
  enum class Pane { Tree, List };
  Pane active_pane = Pane::Tree;

  // --- The category tree.
  const std::vector<CategoryNode>& nodes() const { return nodes_; }
  int selected_node() const { return selected_node_; }
  // Builds the tree from the items' paths and selects the node of the
  // current category (or the deepest existing part of it).
  void RebuildTree();
  std::string PathOf(int node) const;
  // Makes the node's category current and refills the list.
  void SelectNode(int node);
  // A new child of the selected node named "新規分類#n"; its index, or -1.
  int AddCategory();
  // The end of a label edit: moves the items of the node's category and of
  // its sub-categories. A label holding "/" or a double quote is refused
  // with a message (false).
  bool RenameCategory(int node, std::string_view label);
  // Deletes the selected category with its items; the root and nodes with
  // children are refused with a message.
  bool DeleteCategory();

  // --- The item list: item indices of the current category by ID.
  const std::vector<int>& rows() const { return rows_; }
  std::vector<int> selected_rows;  // positions in rows()
  void RefillList();
  void DeleteSelected();
  void CopySelected();
  void Paste();
  void SelectAllRows();
  // The texts of row r's eleven columns (CP932).
  std::vector<std::string> RowTexts(int row) const;

  // A command of the menus, the tool bar or the keys.
  void RunCommand(int id) { OnCommand(id); }

  // Import and export of files and the attribute list (see OnCommand).
  void ImportFile(const std::string& utf8_path);
  bool ExportFile(const std::string& utf8_path);

  // The window's layout, read from the settings on opening: the widths of
  // the item list's columns and of the tree and list panes. The window side
  // shows them and hands back what the user made of them with SaveLayout,
  // which also keeps the window rectangle for the next showing.
  std::vector<int> column_widths;
  int tree_width = 200, list_width = 200;
  void SaveLayout(const ui::Rect& window);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  int FindChild(int parent, std::string_view label) const;
  int AddNode(int parent, std::string label);
  // The one selected row's item, or -1 after message 44258.
  int SingleSelectedItem(bool complain);
  void CloseWith(int id, int item);

  std::vector<CategoryNode> nodes_;
  int selected_node_ = 0;
  std::vector<int> rows_;
  ui::Rect kept_rect_;
};

// The column captions of the item list.
std::vector<std::string> ItemListCaptions();

}  // namespace analysis::takeoff
